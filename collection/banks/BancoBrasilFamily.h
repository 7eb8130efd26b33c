#pragma once

#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/PlainTrailer400.h"

#include <initializer_list>
#include <span>

// What Banco da Amazônia shares with Banco do Brasil: the CNAB 400 return readers (one for
// convênios of up to six digits, one for seven), the reading of a CNAB 240 segment T, and the
// bank's code tables, which Banco da Amazônia answers with as well.
class BancoBrasilFamily : public PlainTrailer400
{
public:
    // The payee that the header of a CNAB 400 return in Banco do Brasil's layout names (name
    // at 47, agency and account with their digits at 27 to 40), with the convênio the caller
    // reads as its code; the file's number (101) and date (95) go into the component. CrediSIS
    // writes the same header.
    static PayeeFromFile payeeOfHeader400(const Cnab::ReturnLine &header, TTucaBoleto &boleto,
                                          const QString &convenio);
    // The account that header names, for the account check: its convênio stands as the code
    // only when the payee is taken from the file.
    static PayeeFromFile contaDoCabecalho400(const PayeeFromFile &cabecalho);

    using PlainTrailer400::PlainTrailer400;

protected:
    // The record builder for layouts declared in parts (Cnab::buildRecordParts).
    template <class Ctx>
    using Part = Cnab::Part<Ctx>;
    template <class Ctx>
    static QString buildRecordParts(std::initializer_list<Part<Ctx>> parts, const Ctx &ctx,
                                    int length, const QString &where)
    {
        return Cnab::buildRecordParts<Ctx>(parts, ctx, length, where);
    }

    // Where a bank of the family puts what differs in its CNAB 400 return details.
    struct Return400Layout
    {
        bool convenio7;       // convênio of seven digits: details of type "7" or "1"
        int nossoNumeroStart; // the nosso número, read through the title's writer
        int nossoNumeroWidth;
    };
    // The whole CNAB 400 return: the bank's number in the header, the payee check, and one
    // title per detail. The payee's convênio decides nothing here: the caller chose the layout.
    void readReturn400(const Cnab::ReturnFile &aRetorno, const Return400Layout &layout);

    // What the family's CNAB 240 remittances lay over the standard's records before their
    // own rows: agency and account digits of one character ("0" when there is none), the
    // payee's agency and account as stored in segment P, the interest and discount dates
    // the bank works out, the payer's kind "2" for a company and "1" for anyone else, and
    // the zeros of the batch trailer's totals.
    static const Cnab240::Rows kArquivoHeader240;
    static const Cnab240::Rows kLoteHeader240;
    static const Cnab240::Rows kSegmentoP240;
    static const Cnab240::Rows kSegmentoQ240;
    static const Cnab240::Rows kLoteTrailer240;
    // Whether the bank numbers the title itself: a carteira of the bank's (11, 12, 15, 17,
    // 31, 51), a slip the bank issues and a title without a number of its own.
    bool bancoNumera240(const TTucaTitulo &titulo) const;
    // The interest and discount dates of segment P: zeros without an amount or a date.
    static void datasJurosDesconto240(Cnab240::Record &r);

    // Segment T of the family's CNAB 240 return: the standard's, with the tariff named as the
    // bank names it and motives that must be numbers. Each bank places the nosso número.
    static Cnab::SegmentT segmentoT240();

    // A motive code of a return line: blanks read as 0, anything else that is not a number
    // fails the reading of the line.
    static int motiveCode(const Cnab::ReturnLine &line, int start);

    // A payee's agency or account as a number without its leading zeros ("0" when zero). A
    // text that is not a number cannot go into a barcode or a file field: it is refused,
    // named by `what` ("A conta").
    static QString numberOf(const QString &value, const QString &what);

    // The remittance code of an instruction in a table of the bank's codes, "01" (register)
    // for an instruction the table lacks.
    static QString codigoRemessa(Occurrences::Table table, TTucaTipoOcorrencia tipo);
};

// Banco do Brasil's code tables, by layout. Banco da Amazônia answers with the same texts.
namespace BancoBrasilCodes {

extern const std::span<const Occurrences::Code> kOcorrencias240;
extern const std::span<const Occurrences::Code> kOcorrencias400;
// Remittance commands of CNAB 400 and movements of CNAB 240.
extern const std::span<const Occurrences::Code> kComandos400;
extern const std::span<const Occurrences::Code> kMovimentos240;

// CNAB 400: rejection motives of a refused command; settlement motives; change of collection
// type and payment by cheque.
extern const std::span<const Occurrences::Motive> kRecusa400;
extern const std::span<const Occurrences::Motive> kLiquidacao400;
extern const std::span<const Occurrences::Motive> kTipoCobranca400;
// CNAB 240: settlement and write-off channels; tariffs; rejection motives of an entry; the
// write-off motives and the entry motives that a second reading gives.
extern const std::span<const Occurrences::Motive> kLiquidacaoBaixa240;
extern const std::span<const Occurrences::Motive> kTarifas240;
extern const std::span<const Occurrences::Motive> kRecusa240;
extern const std::span<const Occurrences::Motive> kBaixa240;
extern const std::span<const Occurrences::Motive> kEntrada240;

} // namespace BancoBrasilCodes

// The end of the CNAB 400 detail of the cooperatives that follow Banco do Brasil's (Cecred,
// CrediSIS), from the payer's district (315) to the sequence (395). The detail's context gives
// the title as t, the payer as s(), the days for protest and the record's number.
template <class D>
inline const Cnab::Field<D> kFimDetalheCooperativa400[] = {
    {315, 12, Cnab::AT, "Bairro do pagador", [](const D &d) { return d.s().Bairro.trimmed(); }},
    {327, 8, Cnab::AR, "CEP do pagador", [](const D &d) { return Cnab::digits(d.s().CEP); }},
    {335, 15, Cnab::AT, "Cidade do pagador", [](const D &d) { return d.s().Cidade.trimmed(); }},
    {350, 2, Cnab::A, "UF do pagador", [](const D &d) { return d.s().UF; }},
    {352, 40, Cnab::AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {392, 2, Cnab::AR, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, Cnab::A},
    {395, 6, Cnab::N, "Sequencial", [](const D &d) { return QString::number(d.sequencia); }},
};
