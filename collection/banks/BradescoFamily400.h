#pragma once

#include "collection/OccurrenceTable.h"
#include "collection/banks/PlainTrailer400.h"

#include <span>

namespace Cnab {
class ReturnLine;
}
class TTucaSacado;

// The layouts of the banks and cooperatives whose CNAB 400 collection follows Bradesco's: Cresol,
// Safra and SICOOB through Bradesco, Unicred RS and ES, and Uniprime. What they share lives here:
//  - the nosso-número check digit (modulo 11, weights 2 to 7 unless a bank says otherwise;
//    remainder 1 gives "P", remainder 0 gives "0", any other 11 minus the remainder);
//  - the barcode frame: bank number, "9", general check digit, due-date factor (the one that
//    starts over at 1000 on 22 February 2025), amount in cents and the bank's 25-digit free
//    field;
//  - the printed agency and account, the CNAB 400 trailer (the plain one, PlainTrailer400) and
//    the message record that carries lines 2 to 5 of a title's messages;
//  - the reading of the return's detail records (the same positions in every bank of the
//    family, save where the nosso número and the carteira are), the motives at 319-328 and the
//    payee taken from the file when the component asks for it;
// Each bank keeps in its own file what is its own: identity, free field, header and detail
// records, payee checks of the return and its code tables.
//
// None of these layouts keeps anything from one file to the next: records are numbered from
// the list they are written into, and a writer never changes the titles it writes.
class BradescoFamily400 : public PlainTrailer400
{
public:
    explicit BradescoFamily400(TTucaBanco *owner);

    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;

    // How a title is identified in the detail and message records: carteira (3), agency (5),
    // account (7) and its digit, nosso número (11) and its check digit.
    struct TitleControl
    {
        QString carteira;
        QString agencia;
        QString conta;
        QString contaDigito;
        QString nossoNumero;
        QString digito;
    };
    // A title's values for Bradesco's CNAB 400 detail record, worked out once, and how the
    // member fills it where the members differ.
    struct Detalhe400
    {
        const TTucaTitulo &t;
        TitleControl controle;
        QString percentualMulta{};
        QString ocorrencia{};
        QString especie{};
        QString instrucoes{}; // 157-160, blank when empty
        QString dataDesconto{};
        int sequencia = 0;
        // Cresol leaves blank what it does not use (positions 2-20, 63-65, 83-92, 140-147, 150
        // and the message at 335-394); Uniprime fills them: zeros in the free numbers, its
        // discount per day of anticipation, "N" for acceptance and the first message line.
        bool completo = true;

        const TTucaSacado &s() const;
        // Nothing (zeros) in a full detail, blanks of the width in one that leaves it free.
        QString livre(int width) const;
    };
    // The detail record "1": carteira, agency and account of the title's control, its
    // number, amounts, dates, codes and the payer, with the sequence number.
    static QString detailRecord(const Detalhe400 &detalhe, const QString &where);

    // The payer's address as these banks send it in one field: street, number, district, city
    // and state joined by single blanks.
    static QString fullAddress(const TTucaSacado &sacado);

protected:
    // The two instructions of a detail (157-160): a protest date asks for protest ("06") after
    // its days, an "other changes" occurrence (31) carries "9999", and otherwise the title's
    // first and second instructions, two digits each.
    static QString instrucoes400(const TTucaTitulo &titulo, const QString &ocorrencia,
                                 const QString &where);
    // ---- code tables (each bank's, in Codigos)

    // The remittance instructions that Bradesco's CNAB 400 writes (Cresol and Uniprime write
    // them as well): 02 write-off, 03 protest for bankruptcy purposes, 04 and 05 grant and
    // cancel a rebate, 06 new due date, 07 and 08 new control and title numbers, 09 protest,
    // 18 and 19 cancel a protest, 20 new amount, 23 and 24 portfolio transfers, 31 other
    // changes; any other occurrence registers the title ("01").
    static Occurrences::Table bradescoRemittanceInstructions();

    // ---- slip fields

    // Modulo 11 of the document with weights 2 to maxWeight from its rightmost digit;
    // remainder 1 gives "P", remainder 0 gives "0", any other 11 minus the remainder.
    QString nossoNumeroDigit(const QString &document, int maxWeight = 7);
    // The 44-digit barcode: bank number in three digits, "9", the general check digit, the
    // due-date factor, the amount in ten digits of cents and the bank's 25-digit free field.
    QString barcode(const TTucaTitulo &titulo, const QString &freeField);
    // Pieces of the free fields: the payee's agency digits in four positions and its account
    // digits in seven; a longer number is refused, never cut.
    QString agencyField(const TTucaTitulo &titulo) const;
    QString accountField(const TTucaTitulo &titulo) const;
    // The two-digit year of the title's document date, part of the nosso número of some of
    // these banks: it belongs to the title, so the same title keeps its number and digit in
    // any year. A title without a document date is refused.
    static QString documentYear(const TTucaTitulo &titulo);

    // ---- remittance

    // The carteira, agency and account as Bradesco's detail record has them (the carteira must
    // be a number), with the nosso número and its digit: eleven zeros and "0" for a title the
    // bank numbers (the payee's ResponEmissao is tbBancoEmite and the number is zero), "0" for
    // a title without number, else the number and CalcularDigitoVerificador.
    TitleControl bradescoControl(const TTucaTitulo &titulo);
    // The message record: "2", lines 2 to 5 of the title's messages (80 positions each, cut to
    // fit, blank when missing), positions 322-366 (zeros up to 359 when zerosBefore360),
    // the title's control block and the sequence number.
    QString messageRecord(const TTucaTitulo &titulo, const TitleControl &control,
                          bool zerosBefore360, int sequence) const;
    // ---- return

    // Refuses a return file whose header does not carry `numero` at 77-79:
    // "<return file name><text><bank name>".
    void checkReturnBank(const Cnab::ReturnLine &header, int numero, const char *text) const;

    // The CNAB 400 return of the cooperatives that collect through Bradesco (Cresol,
    // Uniprime): company code and name in the header, the payee's account in the first detail,
    // and the titles with the nosso número at 71-81 and the carteira at 22-24.
    void readCooperativeReturn400(const Cnab::ReturnFile &aRetorno);

    // The payee as the first detail of a return of the cooperatives that collect through
    // Bradesco gives it: the kind of person at 2-3 ("11" a CPF at 7-17, else a CNPJ at 4-17)
    // and the account's digit at 37, with the agency's digit "0", and the company's code, name,
    // agency and account that the caller reads.
    static PayeeFromFile payeeOfFirstDetail(const Cnab::ReturnLine &first, const QString &codigo,
                                            const QString &nome, const QString &agencia,
                                            const QString &conta);

    // Where a bank's return detail has the nosso número and the carteira; every other field
    // is at the same place in all the banks of the family.
    struct DetailPositions
    {
        int nossoNumero;
        int nossoNumeroWidth;
        int carteira;
        int carteiraWidth;
    };
    // One title per detail record (first character "1") from line 2 to the line before the
    // last, with its occurrence and motives.
    void readTitles400(const Cnab::ReturnFile &aRetorno, const DetailPositions &positions);
    // The motives of a detail record; by default those at 319-328 (readMotivesAt319).
    virtual void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code);
};
