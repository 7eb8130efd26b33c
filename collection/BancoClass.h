#pragma once

#include "collection/BoletoTypes.h"
#include "collection/CalcDigito.h"
#include "collection/OccurrenceTable.h"
#include "collection/ReturnFile.h"
#include "platform/Currency.h"

#include <array>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace Cnab {
class ReturnLine;
struct MotiveColumns;
struct SegmentT;
} // namespace Cnab
namespace Cnab240 {
struct Record;
struct Remittance;
} // namespace Cnab240
class TTucaBanco;
class TTucaBoleto;
class TTucaCedente;
class TTucaTitulo;

// The bank layout interface. Each bank is a subclass that sets its identity in its
// constructor and overrides the operations (slots) it needs; the rest keep the behaviour
// given here. The boleto component reaches a layout only through its bank selector
// (TTucaBanco), which creates it for TTucaBanco::setTipoCobranca().
//
// Adding a bank: write only what the bank does differently, as data wherever it can be.
//  - Constructor: run this base constructor with the selector (or the family's, below), then
//    set Numero, Digito, Nome and the sizes that differ (TamanhoMaximoNossoNum,
//    TamanhoAgencia, TamanhoConta, TamanhoCarteira, codes accepted, layout versions).
//  - Codes: set Codigos (Occurrences::BankCodes, OccurrenceTable.h) to the bank's tables and
//    slots 7 to 10, 12 and 13 answer from them: return occurrences of each layout and of both,
//    remittance instructions read back and written, motives of each layout. A return code
//    missing from the tables reads as BankCodes::codigoDesconhecido, and an occurrence
//    without a row has no code and no text: the title then describes itself as
//    "<code read>-Ocorrência desconhecida" rather than borrowing another occurrence's text.
//    Where two banks' tables are the same, one declares them and the other takes them (see
//    BradescoCodes::tabelas(), ClassicCnab400, BaneseBanestes, CaixaSicobCodes). A bank whose
//    table differs from a shared one in a few rows states only those rows, laid over it: an
//    Occurrences::Layers {own rows, shared table} (its row replaces the shared row of the same
//    code from code to occurrence and back; Occurrences::semCodigo takes a code away; see
//    Caixa SICOB over Caixa, Banco da Amazônia over Banco do Brasil, Bic and Unicred over
//    ClassicCnab400), and for motives a MotiveTable {occurrence, own rows, shared rows}
//    (Occurrences::semMotivo takes one away; see CrediSIS, Unicred400). Keep a row the
//    shared table has when its order matters (the first row of an occurrence gives its code).
//    Override a code slot only for a rule a table cannot hold.
//  - Families: a bank that collects through Bradesco's CNAB 400 derives BradescoFamily400,
//    which holds the check digit, barcode frame, detail (Detalhe400: its differences as
//    data), message record, trailer and return reading; a Banco do Brasil layout derives
//    BancoBrasilFamily. A bank whose CNAB 400 trailer is only "9", blanks and the sequence
//    number derives PlainTrailer400 (the families do) instead of writing it again.
//  - CNAB 240 remittance: do not override slots 20, 22 and 24. Declare the bank's file once
//    as a Cnab240::Remittance (Cnab240.h) and point Remessa240 at it in the constructor: each
//    record is the standard's table (Cnab240::kArquivoHeader ... kArquivoTrailer) with only
//    the rows the bank moves or fills its own way laid over it, the segments a title gets
//    (each with its condition), the numbering, and the movement codes as a table over the
//    standard's (Cnab240::kMovimentos). What the bank works out in code (nosso número, codes
//    of kind, interest, protest, write-off) goes in prepareTitle240 (and prepareHeader240 for
//    the headers), which sets it in the Cnab240::Record the rows read. See
//    BancoBradesco240.cpp or BancoBanese240.cpp for a bank close to the standard. Only a file
//    that is not the standard's batch (SICOOB through Banco do Brasil: one header, one
//    trailer) overrides the slots.
//  - CNAB 240 return: what the FEBRABAN standard fixes is in Cnab240Return.h: the file header
//    and the walk over segments T and U with Cnab::Return240, segment T as a Cnab::SegmentT
//    read by readSegmentT240, the amounts and dates of segment U in kSegmentoUValores /
//    kSegmentoUDatas (readSegmentU), and segment W's motive through readSegmentW240. Do not
//    read a segment T field by field: declare a Cnab::SegmentT, whose defaults are the
//    standard's positions, and set only what the bank moves (nosso número, carteira, document
//    number), how it keeps a text (trimmed, without leading zeros), its motive columns
//    (Cnab::MotiveColumns: how many, how an unused one looks, how a code is described) and
//    whether it gives the payer or the receiving bank. A rule no position holds (Caixa's
//    settlement, a document number taken from the nosso número) goes in code after the
//    reader. See BancoBradesco240.cpp for a bank close to the standard, BancoBrasil240.cpp
//    for a nosso número that depends on the line and BancoBrasilSICOOB.cpp for a segment
//    whose fields all move.
//  - Remittance records are tables of fields (Cnab.h) walked by Cnab::buildRecord, which
//    refuses a value too long for its field and proves that each record has its full length.
//    A whole number (an amount in cents, a sequence) is given by the row's number getter
//    (Cnab::centsOf), which writes it without making a text; so are a date in a zero-filled
//    row (Cnab::ddmmyy, ddmmyyyy, yyyymmdd) and the digits of a CNPJ/CPF (Cnab::digitsNumber).
//    A title's record may pass the title as the record's name (buildRecord(..., titulo)),
//    which is made into text only when a field is refused. CNAB 400: slots 19, 21 and 23
//    append their records to the list, each turned to capitals with Cnab::upperAscii, the
//    sequence number being the list's count + 1; the records already in the list have been
//    written to the file and let go (empty texts): a layout reads only its count. CNAB 240:
//    slots 20, 22 and 24 return one text of one or more records joined by "\r\n"; the
//    standard's trailer reads only the count of the list, and only a layout that overrides
//    slot 24 (and declares no Remessa240) gets the records themselves.
//    A record written for every title is best made ready once (Cnab::RecordLayout: each
//    record a copy of its fixed part, the values laid over it), with texts the title keeps
//    read where they lie (a row's view getter). The remittance writer takes the titles of a
//    declared CNAB 240 file straight in the file's bytes (Cnab240::Layout::writeBytesInto),
//    and those of a CNAB 400 layout that overrides writeTitle400Bytes (BancoItau.cpp): the
//    bytes are those of the records' texts encoded, and the list keeps empty entries for the
//    count.
//  - No state from one file to the next: a counter or a total kept between the calls of one
//    remittance is reset by the header slot (19 or 20), which always starts a file; a reader
//    that needs another nosso-número size while it reads uses NossoNumSizeDuring, which puts
//    the configured size back however the reading ends; nothing is kept in globals.
//  - Writers never store anything back into a title (they receive it const): writing the same
//    titles twice gives the same file.
//  - Return readers (slots 25, 26) get every line of the file; they refuse another bank's
//    file, check the payee with ValidarDadosRetorno (which passes when the component's
//    LeCedenteRetorno asks to take the payee from the file, and only then fill the payee from
//    the file, but for what a layout takes from every file), create one title per detail
//    record with novoTitulo(line), set its occurrence with applyReturnOccurrence() and read
//    fields through Cnab::ReturnLine, which fails the whole reading with the line's number
//    when a line is short or a number field is not a number.
//    Cnab::lineAt gives line n of the file (failing when it is missing) and Cnab::readFields
//    fills the plain text, amount and date properties of a title from a table of positions;
//    the CNAB 400 amounts most banks give at the same places are Cnab::creditos400(),
//    despesasECreditos400() and despesas400(). The payee goes in through takePayee() (with
//    payeeOfFirstDetail400() for a file that names it in the first detail), and the motives of
//    Bradesco's layout at 319 through readMotivesAt319(). A reader gives the title what the
//    line holds without making texts of it where the title can keep it: the characters of
//    the document number, own number, nosso número and occurrence code (keepNumeroDocumento,
//    keepSeuNumero, keepNossoNumero, keepCodeRead, or a TextField row with a keep method), the
//    payer's kind, document and name (keepSacado), each motive with keepMotivo (codes through
//    Cnab::code2) and the carteira as the line's view.
//  - A part of a record two banks write alike is one table, joined to each bank's own rows
//    with Cnab::buildRecordParts (kPagadorUnicred400, kTituloBradesco400,
//    kFimDetalheCooperativa400, SafraRecords::trailer); a rule two banks share is one
//    function (LayoutRules::dataDesconto400, BradescoFamily400::instrucoes400).
//  - Register the class in the factory table of Banco.cpp. A class that overrides slot 10
//    adds "using TTucaBancoClass::CodMotivoRejeicaoToDescricao;" to keep slot 11.
class TTucaBancoClass
{
public:
    // Forgets the answers kept during the last return read: a new reading begins.
    void beginReturnReading()
    {
        m_tipoLido.fill(-1);
        m_motivoLidoTipo = m_motivoLidoCodigo = -1;
        m_motivoLidoTexto = QString();
        m_contaDoArquivo = QString();
        m_contaLida = false;
    }

    explicit TTucaBancoClass(TTucaBanco *owner);
    virtual ~TTucaBancoClass();
    TTucaBancoClass(const TTucaBancoClass &) = delete;
    TTucaBancoClass &operator=(const TTucaBancoClass &) = delete;

    int Digito = 0;
    QString Nome = QStringLiteral("Não definido");
    int Numero = 0;
    TTucaCalcDigito Modulo;
    int TamanhoAgencia = 4;
    int TamanhoCarteira = 0;
    int TamanhoConta = 10;
    int TamanhoMaximoNossoNum = 10;
    QStringList OrientacoesBanco;
    QString CodigosMoraAceitos = QStringLiteral("12");
    QString CodigosGeracaoAceitos = QStringLiteral("0123456789");
    int NumeroCorrespondente = 0;
    int LayoutVersaoArquivo = 0;
    int LayoutVersaoLote = 0;
    int CasasDecimaisMoraJuros = 2;
    // Where each detail of a CNAB 400 return names the payee's agency and account (first and
    // last positions), in the layouts whose reader takes them from the first detail; 0 where
    // only the header names them. A CNAB 240 return's segments T name them at 18-37.
    struct Columns
    {
        int first = 0;
        int last = 0;
    };
    Columns ContaNoDetalhe400;
    // Whether each segment T of a CNAB 240 return names the payee's agency (18-22) and account
    // (24-35) as the standard has it: read on an account, the first one is held to it
    // (checkAccount), and every other to the first.
    bool ContaNoSegmentoT240 = false;
    // Whether each detail of a CNAB 400 return gives the nosso número as a number filling its
    // field, zeros on the left: a blank after its digits stands where a digit was. Other
    // layouts (and CNAB 240, where the field is text, left-aligned) allow blanks after it.
    bool NossoNumeroNumerico400 = false;

    TTucaBanco *TucaBanco() const { return m_banco; }
    TTucaBoleto *TucaBoleto() const;
    QString LocalPagamento() { return GetLocalPagamento(); }

    // ---- the 29 slots, in their fixed order
    /* 0 */ virtual QString GetLocalPagamento();
    /* 1 */ virtual QString CalcularFatorVencimento(const QDate &vencimento);
    /* 2 */ virtual QString CalcularDigitoCodigoBarras(const QString &codigoBarras43);
    /* 3 */ virtual QString FormatarMoraJurosRemessa(int width, const TTucaTitulo &titulo);
    /* 4 */ virtual QString CalcularDigitoVerificador(const TTucaTitulo &titulo);
    /* 5 */ virtual int CalcularTamMaximoNossoNumero(const QString &carteira,
                                                     const QString &nossoNumero,
                                                     const QString &convenio);
    /* 6 */ virtual QString TipoDescontoToString(TTucaTipoDesconto value);
    /* 7 */ virtual QString TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo);
    /* 8 */ virtual TTucaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia);
    /* 9 */ virtual QString TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo);
    /* 10 */ virtual QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo);
    /* 11 */ virtual QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                          const QString &codMotivo);
    /* 12 */ virtual TTucaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia);
    /* 13 */ virtual QString TipoOcorrenciaToCodRemessa(TTucaTipoOcorrencia tipo);
    /* 14 */ virtual QString MontarCodigoBarras(const TTucaTitulo &titulo);
    /* 15 */ virtual QString MontarCampoNossoNumero(const TTucaTitulo &titulo);
    /* 16 */ virtual QString MontarLinhaDigitavel(const QString &codigoBarras,
                                                  const TTucaTitulo &titulo);
    /* 17 */ virtual QString MontarCampoCodigoCedente(const TTucaTitulo &titulo);
    /* 18 */ virtual QString MontarCampoCarteira(const TTucaTitulo &titulo);
    /* 19 */ virtual void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa);
    /* 20 */ virtual QString GerarRegistroHeader240(int numeroRemessa);
    /* 21 */ virtual void GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                    QStringList &aRemessa);
    /* 22 */ virtual QString GerarRegistroTransacao240(const TTucaTitulo &titulo);
    /* 23 */ virtual void GerarRegistroTrailler400(QStringList &aRemessa);
    /* 24 */ virtual QString GerarRegistroTrailler240(const QStringList &aRemessa);
    /* 25 */ virtual void LerRetorno400(const Cnab::ReturnFile &aRetorno);
    /* 26 */ virtual void LerRetorno240(const Cnab::ReturnFile &aRetorno);
    /* 27 */ virtual QString CalcularNomeArquivoRemessa();
    /* 28 */ virtual bool ValidarDadosRetorno(const QString &aAgencia,
                                              const QString &aContaCedente,
                                              const QString &aCNPJCPF = QString(),
                                              bool aValidaCodCedente = false);

    // Whether the CNAB 240 remittance is written from the bank's declared file (Remessa240):
    // its trailer reads only how many records come before it, so the records need not be
    // kept until the trailer. A layout that declares its file does not override slot 24.
    bool trailer240CountsOnly() const { return Remessa240 != nullptr; }
    // Slot 22 of such a layout written straight in the file's bytes (Windows-1252): the
    // title's segments, joined by CR LF, appended to `out` (nothing for a layout without its
    // declared file). The remittance writer takes this way, which makes no text of the
    // records; the bytes are those of slot 22's text encoded.
    void GerarRegistroTransacao240(const TTucaTitulo &titulo, QByteArray &out);
    // Slot 21 written straight in the file's bytes, by a layout that can: the title's records
    // (joined by CR LF) appended to `out` and an empty entry for each put in the list, for the
    // count of the records after them. False, with nothing written, when the layout writes the
    // title through slot 21 (the default), which the remittance writer then calls.
    virtual bool writeTitle400Bytes(const TTucaTitulo &titulo, QStringList &aRemessa,
                                    QByteArray &out);

    // Raises "Função <label> não implementada  para o banco <Nome>".
    [[noreturn]] void ErroNaoImplementado(const QString &label) const;

protected:
    // The bank's code tables, from which slots 7 to 10, 12 and 13 answer. A layout sets
    // them in its constructor; a layout without tables keeps the answers of a bank that
    // reports nothing (no code, no text, every code a registration).
    Occurrences::BankCodes Codigos;
    // Whether the component works with CNAB 240 files (else CNAB 400): the code tables and
    // motives of that layout are the ones that answer.
    bool reading240() const;
    // The return occurrences of that layout.
    Occurrences::Layers codigosRetornoLayout() const;
    // The row whose code and text an occurrence takes in slots 7 and 9 (nullptr for none).
    const Occurrences::Code *linhaDaOcorrencia(TTucaTipoOcorrencia tipo) const;

    // The bank's CNAB 240 remittance, from which slots 20, 22 and 24 write the file
    // (Cnab240.h); a layout without one writes no CNAB 240 file. Before the records are
    // written the layout puts its own values in the record: prepareHeader240 for the file
    // and batch headers, prepareTitle240 for the segments of a title (a refusal there
    // writes nothing of the title).
    const Cnab240::Remittance *Remessa240 = nullptr;
    virtual void prepareHeader240(Cnab240::Record &record);
    virtual void prepareTitle240(Cnab240::Record &record);

    // Helpers for layouts.
    TTucaCedente &cedente() const;
    // The title as the component's list holds it, for a layout whose remittance writes a
    // value back into the title it sends; nullptr for a title the list does not hold.
    TTucaTitulo *tituloDaLista(const TTucaTitulo &titulo) const;
    // A text of the bank's tables (UTF-8) as text, made once for the layout and shared after:
    // a return describes thousands of occurrences and motives with a few dozen texts. Null
    // for no text.
    QString tableText(const char *text) const;
    // The payee as a return file gives it, taken when the component's LeCedenteRetorno asks
    // for it (or from every file, in a layout that says so). A null text is a value the file
    // does not give, which stays as it is, and so does the kind of person when the file does
    // not tell it (nullopt).
    struct PayeeFromFile
    {
        std::optional<TTucaPessoa> tipoInscricao = TTucaPessoa::pJuridica;
        QString documento{};
        // A document the payee's writer refuses is left out instead of stopping the reading.
        bool ignoreInvalidDocument = true;
        QString codigo{};
        QString nome{};
        QString agencia{};
        QString agenciaDigito{};
        QString conta{};
        QString contaDigito{};
        QString convenio{};
    };
    // A file read on an account (the payee not taken from it) is first checked to be that
    // account's (checkAccount).
    void takePayee(const PayeeFromFile &payee);
    // For a layout whose file gives the payee's kind of person in every case: the kind from
    // every file that passed the payee check, the rest of the payee only when LeCedenteRetorno
    // asks for it. The file is first checked to be the account's (checkAccount).
    void takeKindOrPayee(const PayeeFromFile &payee);
    // A return is of one account: read on an account (the payee not taken from the file), the
    // account the file names (`arquivo`, as the file gives it, null where the layout reads
    // none: its agency and account; where it names no account, the payee's code; where
    // neither, the convênio) must be the payee's, compared as numbers where both are numbers.
    // A file of another account of the same company and bank, or one that leaves blank what
    // the layout reads, fails the reading naming both. Every reader passes the payee as its
    // header (or first detail) names it, through takePayee, takeKindOrPayee or this;
    // novoTitulo holds every detail to the first one.
    void checkAccount(const PayeeFromFile &arquivo) const;
    // The payee's kind and document as the first detail of a CNAB 400 return gives them
    // (2-3: "01" a CPF at 7-17, else a CNPJ at 4-17), as Itaú and Santander write it: a document
    // the payee's writer refuses fails the reading, and the agency's digit is "0".
    static PayeeFromFile payeeOfFirstDetail400(const Cnab::ReturnLine &first);
    // The payee as a CNAB 240 file header gives it: the kind at 18 ("1" a person, else a
    // company), the CNPJ/CPF's digits at 19-32, the name at 73-102, the agency at 53-57 and the
    // account at 59-70 with their digits at 58 and 71, all trimmed; a document the payee's
    // writer refuses fails the reading. The convênio is each bank's own.
    static PayeeFromFile payeeOfHeader240(const Cnab::ReturnLine &header);
    // The motives of a CNAB 400 return detail in Bradesco's layout, which HSBC and the banks
    // that collect through Bradesco share. Occurrence 19 carries at 295 whether the protest was accepted ("A") or not. Any other
    // occurrence carries five two-digit motives at 319-328: the first is always recorded for
    // the occurrences 02, 06, 09, 10, 15 and 17, and as "00" "Sem Motivo" when zero for the
    // others; the other four only when not zero. Blank motives read as "00" only when the bank
    // leaves them blank (blanksAreZero); otherwise a motive that is not a number fails the
    // reading of the line.
    void readMotivesAt319(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code,
                          bool blanksAreZero);
    // A new title appended to the component's list (return readers: one per detail), knowing
    // the line of the file its detail starts at. A return is of one account: a detail that
    // names another agency and account than the file's first one (ContaNoDetalhe400, or 18-37
    // of a CNAB 240 segment T) fails the reading at its line.
    TTucaTitulo &novoTitulo(const Cnab::ReturnLine &line) const;
    // A new title from a CNAB 240 return's segment T, its fields where `layout` puts them
    // (Cnab240Return.h), its occurrence and motives read through the bank's code slots.
    TTucaTitulo &readSegmentT240(const Cnab::ReturnLine &line, const Cnab::SegmentT &layout);
    // The motive columns of a return detail into the title, described for its occurrence.
    void readMotives(TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                     const Cnab::MotiveColumns &columns);
    // A segment W after the title's segment T: the motive at 29-30 of the occurrence at
    // 16-17, whose code must be a number (`motivoLabel` names it when it is not).
    void readSegmentW240(TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                         const char *motivoLabel = "Motivo");
    // The description of a motive as CodMotivoRejeicaoToDescricao gives it, asked of the
    // bank once for a run of titles with the same motive.
    QString motiveDescription(TTucaTipoOcorrencia tipo, int codigo);
    // Sets the title's occurrence from the return code at the given positions (through slot
    // 8) and keeps the code as read, so that a code the bank's table lacks is described as
    // unknown. A code that is not a number fails the reading of the line.
    void applyReturnOccurrence(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int start,
                               int width = 2);
    // Slot 16's modulo-10 check digit of a typeable-line field.
    int modulo10(const QString &digits);
    // The 44-digit barcode from the 43 digits without the general check digit, which goes in
    // after the fourth; anything but 43 digits is refused.
    QString barcodeWithCheckDigit(const QString &codigoBarras43);

    // Changes the maximum nosso-número size while it lives and restores the configured one
    // when it ends (normally or by an error).
    class NossoNumSizeDuring
    {
    public:
        NossoNumSizeDuring(TTucaBancoClass &layout, int size)
            : m_layout(layout), m_saved(layout.TamanhoMaximoNossoNum)
        {
            layout.TamanhoMaximoNossoNum = size;
        }
        ~NossoNumSizeDuring() { m_layout.TamanhoMaximoNossoNum = m_saved; }
        NossoNumSizeDuring(const NossoNumSizeDuring &) = delete;
        NossoNumSizeDuring &operator=(const NossoNumSizeDuring &) = delete;

    private:
        TTucaBancoClass &m_layout;
        int m_saved;
    };

private:
    // The first segment's number of a title, less one.
    int segmentsBefore240(const TTucaTitulo &titulo);
    // Slot 22 of a layout with its declared file, as text or as bytes (one of the two).
    void writeTitle240(const TTucaTitulo &titulo, QString *text, QByteArray *bytes);

    TTucaBanco *m_banco;
    mutable QHash<const char *, QString> m_tableTexts;
    // What the bank answered during the return being read (forgotten as each reading
    // begins): the type of each occurrence code (-1 not asked yet) and the last motive
    // described, which the titles of a return repeat.
    std::array<qint32, 100> m_tipoLido = [] {
        std::array<qint32, 100> none;
        none.fill(-1);
        return none;
    }();
    int m_motivoLidoTipo = -1;
    int m_motivoLidoCodigo = -1;
    QString m_motivoLidoTexto;
    // The payee's agency and account as the first detail of the return being read names them.
    mutable QString m_contaDoArquivo;
    mutable bool m_contaLida = false;
    // The CNAB 240 batch being written: segments, titles and amount since the file header,
    // which starts every file from nothing.
    struct Batch240
    {
        int segmentos = 0;
        int titulos = 0;
        Currency total{};
        // Where the next title of the list is expected (titles are written in the list's
        // order, so the count of segments before a title is found without walking the list
        // again for each title), and, while a file is being written (from its header to its
        // trailer), the segments of the titles before it when the segments have conditions
        // (-1: not known).
        bool writing = false;
        int nextIndex = 0;
        int segmentsBeforeNext = -1;
        // The layout's number as the segments write it.
        QString banco{};
    } m_batch240;
};
