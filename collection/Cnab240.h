#pragma once

#include "collection/BoletoTypes.h"
#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"
#include "collection/Titulo.h"

#include <QDateTime>
#include <QString>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TTucaBancoClass;
class TTucaCedente;

// The FEBRABAN CNAB 240 remittance as the standard fixes it, for the banks to write theirs
// from. A bank describes its file once, as data (a Cnab240::Remittance), and the layout base
// (TTucaBancoClass, slots 20, 22 and 24) writes it:
//
//  - every record is the standard's table of fields (kArquivoHeader, kLoteHeader,
//    kSegmentoP ... kArquivoTrailer below) with the bank's own rows laid over it: a row of
//    the bank takes the place of every standard row it overlaps, so a bank states only the
//    positions it moves or fills its own way. A family of banks can lay its rows between the
//    standard and its members' (Layout takes the layers in order);
//  - the segments of a title are a list, each with the condition under which it goes;
//  - what a bank works out in code (its nosso número, its codes of kind, interest or protest)
//    it sets in a Record before the records are written (the layout's prepareTitle240), and
//    its rows or the standard's read them from there.
//
// A record is always written whole or refused whole: the builder proves that the rows tile
// the 240 positions and refuses a value too long for its field (Cnab.h).
namespace Cnab240 {

// What one record of a CNAB 240 remittance is written from: the payee and the file, and for
// a detail segment the title with the values the bank prepared for it.
struct Record
{
    const TTucaBancoClass &layout;
    const TTucaCedente &c;
    const TTucaTitulo *titulo = nullptr;

    // The file
    QString banco{};       // the layout's number, made once for all the records of a title
    QString nomeBanco{};   // the layout's name in capitals
    QDateTime agora{};     // when the file is written (headers only)
    int numeroRemessa = 0;
    int versaoArquivo = 0; // the layout's LayoutVersaoArquivo and LayoutVersaoLote
    int versaoLote = 0;
    bool homologacao = false;

    // A detail segment
    QString where{};      // the record as the layout's errors name it, when not a title's
    int registro = 0;     // the segment's number in the batch
    int tituloNoLote = 0; // the title's number in the batch, from 1

    // Values a bank works out in code, for its rows and the standard's to read
    QString movimento{};
    QString agencia{};
    QString conta{};
    QString nossoNumero{};
    QString digitoNossoNumero{};
    QString carteira{};
    QString modalidade{};
    QString emissao{};
    QString especie{};
    QString codigoJuros{};
    QString dataJuros{};
    QString valorJuros{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString valorDesconto{};
    QString codigoDesconto2{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};
    QString codigoMulta{};
    QString dataMulta{};
    QString valorMulta{};
    QString cep{};
    // Digits of the payee's codes that some banks compute (agency/account check digits).
    QString digitos[4]{};
    bool opcao = false; // a yes/no the bank decides once for its rows (its own meaning)
    // Whole numbers the bank works out for its rows (their own meaning).
    int64_t numeros[3]{};
    // Where a row joins its text from parts (the payer's address).
    mutable Cnab::JoinRoom room{};
    // Message lines of a segment S, when the bank prepares them; else the title's lines.
    QStringList mensagens{};

    // The trailers: entries of the remittance list (the headers and one per title), and
    // the detail segments, titles and amount written in the batch.
    int entradas = 0;
    int segmentos = 0;
    int titulos = 0;
    Currency total{};

    // How an error names the record: the title (Cnab::recordOf), made only when asked.
    QString whereText() const;
    const TTucaTitulo &t() const { return *titulo; }
    const TTucaSacado &p() const { return titulo->Sacado(); }
    const TTucaSacadoAvalista &a() const { return titulo->Sacado().SacadoAvalista(); }
    // Line i of the title's message (from 0), empty beyond the last.
    QString mensagem(int i) const;
    // Piece i of the lines the bank prepared for segment S, empty beyond the last.
    QString linha(int i) const { return i < mensagens.size() ? mensagens.at(i) : QString(); }
};

using Row = Cnab::Field<Record>;
using Rows = std::span<const Row>;

// One record's rows: the layers given, each later layer's rows in place of the earlier rows
// they overlap. A set of rows that leaves a gap or an overlap is a programming error, raised
// when the layout is made.
class Layout
{
public:
    Layout(std::initializer_list<Rows> layers);
    QString write(const Record &record, const QString &where) const;
    // The same record appended to `out`.
    void writeInto(const Record &record, const QString &where, QString &out) const;
    // The same for a title's segment, the title named only when a field is refused.
    void writeInto(const Record &record, const TTucaTitulo &titulo, QString &out) const;
    // The same in the file's bytes (Cnab::RecordLayout::writeBytesInto).
    bool writeBytesInto(const Record &record, const TTucaTitulo &titulo, QByteArray &out) const
    {
        return m_record.writeBytesInto(record, out, titulo);
    }

private:
    std::vector<Row> m_rows;
    std::shared_ptr<const std::deque<std::string>> m_texts;
    // The rows made ready once: each record a copy of their fixed part, the values over it.
    Cnab::RecordLayout<Record> m_record{{}, 240};
};

// A segment of a title, written when `when` is null or says so.
struct Segment
{
    Layout layout;
    bool (*when)(const Record &) = nullptr;
};

enum class Numbering : uint8_t {
    // Segments numbered on from the last one written since the file header.
    Running,
    // Segments numbered on from those of the titles before the title in the component's
    // list (as many as each earlier title's segments whose condition holds; conditions of
    // such a bank read only the title).
    ByList,
};

enum class Capitals : uint8_t { None, Headers, HeadersAndSegments };

// A bank's CNAB 240 remittance.
struct Remittance
{
    Layout arquivoHeader;
    Layout loteHeader;
    std::vector<Segment> segmentos;
    Layout loteTrailer;
    Layout arquivoTrailer;
    // The movement code of each occurrence: the bank's own rows, then the rows it shares
    // (kMovimentos, the standard's); an occurrence neither has registers the title ("01").
    Occurrences::Table movimentos{};
    Occurrences::Table movimentosComuns{};
    Numbering numbering = Numbering::Running;
    Capitals capitals = Capitals::None;
};

// ---- the standard's records
extern const Rows kArquivoHeader;
extern const Rows kLoteHeader;
extern const Rows kSegmentoP;
extern const Rows kSegmentoQ;
extern const Rows kSegmentoR;
// Segment S of five message lines of 40 (kind "3"), from Record::linha(0 ... 4).
extern const Rows kSegmentoS;
extern const Rows kLoteTrailer;
extern const Rows kArquivoTrailer;

// Rows that several banks lay over the standard's the same way:
// the payer's CEP from Record::cep (eight digits the bank checked), in its five and three;
extern const Rows kCepEmDuasPartes;
// no guarantor in segment Q (kind "0", zeros and blanks);
extern const Rows kSemSacadorAvalista;
// the first two lines of the title's message in segment R (100 and 140).
extern const Rows kMensagensNoSegmentoR;

// The standard's movements of a remittance: write-off (02), rebate granted (04) and
// cancelled (05), new due date (06), discount granted (07) and cancelled (08), protest (09),
// protest withdrawn with write-off (10) or keeping the title (11).
extern const Occurrences::Table kMovimentos;

// ---- values that several banks' rows share

// "1" for a natural person, "2" for any other (or "2" for a legal person, "1" for any other):
// the two ways banks read the kind of inscription that the standard gives as 1, 2 or 9.
QString fisicaOuJuridica(TTucaPessoa pessoa);
QString juridicaOuFisica(TTucaPessoa pessoa);
// Who issues and who sends the slip, in two positions: "22" the payee, "11" the bank, "41"
// the bank again, "52" the bank without sending it again.
QString emissaoDistribuicao(TTucaResponEmissao r);
// "REMESSA-TESTE" or "REMESSA-PRODUCAO", for the file header's use of the company.
QString ambiente(bool homologacao);
// The title's "A" (accepted) or "N".
QString aceite(const TTucaTitulo &t);
// A fine of the title: "0" none, "1" a fixed amount, "2" a percentage.
QString codigoMulta(const TTucaTitulo &t);
// The fine's percentage x 100 when there is a fine, else empty.
QString percentualMulta(const TTucaTitulo &t);
// The amount in cents when above zero, else empty (a zero-filled field).
QString centsIfAny(Currency valor);
// The FEBRABAN codes of the kinds of title ("CH" 01, "DM" 02 ... "CPR" 25), compared in
// capitals; "99" for any other.
QString especieFebraban(const QString &especieDoc);

} // namespace Cnab240
