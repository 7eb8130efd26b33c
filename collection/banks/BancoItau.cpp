/*
 * Turns titles into what Itaú expects and reads back what it returns: the nosso número's check
 * digit, the barcode, the printed fields and the 400-column records. Each record is a table of
 * columns whose getters read one small struct, Header or Detalhe, filled just before writing. The
 * text and byte routes for a title both end in writeTitle400, which prepares the values, picks the
 * records for the carteira and numbers them. That numbering comes from the size of the remittance
 * list, so the header must go in first and each record must take one entry. On the return side,
 * LerRetorno400 checks the bank and the payee before it makes a title from each detail line.
 */
#include "collection/banks/BancoItau.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <initializer_list>

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A carteira of three digits as its number, or -1 for any other text (no list holds it).
int itauCarteiraNumber(QStringView carteira)
{
    // The length is tested on the text as given, so blanks count: "109 " has four characters and
    // yields -1.
    if (carteira.size() != 3)
        return -1;
    int n = 0;
    for (const QChar c : carteira) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge value and the one
        // test against 9 refuses both sides of the digit range.
        const unsigned d = unsigned(c.unicode()) - u'0';
        if (d > 9)
            return -1;
        // "109" goes 1, 10, 109. Three digits at most, so the int cannot overflow.
        n = n * 10 + int(d);
    }
    return n;
}

bool itauCarteiraIn(QStringView carteira, std::initializer_list<int> list)
{
    const int n = itauCarteiraNumber(carteira);
    // The test of n keeps -1 from being looked up, whatever a list might hold.
    return n >= 0 && std::find(list.begin(), list.end(), n) != list.end();
}

// Carteiras whose nosso-número digit is computed without agency and account.
bool carteiraSemConta(QStringView carteira)
{
    return itauCarteiraIn(carteira, {116, 117, 119, 134, 135, 136, 104, 147, 105, 112, 212, 166,
                                     113, 126, 131, 145, 146, 150, 168});
}

// Carteiras whose free field carries the payer's document number and the payee's client
// code instead of the agency and account.
bool carteiraComSeuNumero(QStringView carteira)
{
    return itauCarteiraIn(carteira, {106, 107, 122, 142, 143, 195, 196, 198});
}

// Carteiras of direct mail, sent with records 61 and 62.
bool carteiraDireta(QStringView carteira)
{
    // 107 and 196 are also in the list of carteiraComSeuNumero, so their titles take both the
    // special free field in the barcode and these records.
    return itauCarteiraIn(carteira, {102, 103, 107, 172, 173, 196});
}

QString tipoPessoa400(TTucaPessoa p)
{
    // There is no default case, so a compiler that checks enum switches can point out a new kind
    // of person; until it is listed it goes as 99.
    switch (p) {
    case TTucaPessoa::pFisica: return QStringLiteral("01");
    case TTucaPessoa::pJuridica: return QStringLiteral("02");
    case TTucaPessoa::pOutras: break;
    }
    return QStringLiteral("99");
}

// Gives the two-digit occurrence of record 1. An occurrence type without a case of its own goes
// out as 01, so a new instruction has to be added here to reach the bank as itself.
QString instrucao400(TTucaTipoOcorrencia tipo)
{
    using enum TTucaTipoOcorrencia;
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarUsoEmpresa: return QStringLiteral("07");
    case toRemessaAlterarSeuNumero: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaNaoProtestar: return QStringLiteral("10");
    case toRemessaProtestoFinsFalimentares: return QStringLiteral("11");
    case toRemessaSustarProtesto: return QStringLiteral("18");
    case toRemessaOutrasAlteracoes: return QStringLiteral("31");
    case toRemessaBaixaporPagtoDiretoCedente: return QStringLiteral("34");
    case toRemessaCancelarInstrucao: return QStringLiteral("35");
    case toRemessaAlterarVencSustarProtesto: return QStringLiteral("37");
    case toRemessaCedenteDiscordaSacado: return QStringLiteral("38");
    case toRemessaCedenteSolicitaDispensaJuros: return QStringLiteral("47");
    default: return QStringLiteral("01");
    }
}

struct EspecieItau
{
    const char *especie;
    int codigo;
};
// Read in both directions: especie400 goes from letters to code and especieDoRetorno from code to
// letters. Both take the first match, so letters and codes must each stay unique.
const EspecieItau kEspecies400[] = {{"DM", 1}, {"NP", 2}, {"NS", 3}, {"ME", 4},  {"RC", 5},
                                     {"CT", 6}, {"CS", 7}, {"DS", 8}, {"LC", 9},  {"ND", 13},
                                     {"DD", 15}, {"EC", 16}, {"PS", 17}, {"DV", 99}};

// The code of the kind of title, 0 for one the bank does not list.
int especie400(const QString &especieDoc)
{
    // Blanks around the text are ignored but case is not: " DM " finds 1, while "dm" finds nothing
    // and gives 0.
    const QStringView e = QStringView(especieDoc).trimmed();
    for (const EspecieItau &r : kEspecies400) {
        if (e == QLatin1StringView(r.especie))
            return r.codigo;
    }
    return 0;
}

QString especieDoRetorno(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("99");
    // Compared as a number, so "02" finds NP. Text that is no number becomes -1, which no row
    // holds, and ends as DV like an unlisted code.
    const int n = toIntOr(codigo, -1);
    for (const EspecieItau &r : kEspecies400) {
        if (r.codigo == n)
            return QString::fromLatin1(r.especie);
    }
    return QStringLiteral("DV");
}

struct Header
{
    // A reference, not a copy: the payee must outlive the struct, which is made and used up within
    // GerarRegistroHeader400.
    const TTucaCedente &c;
    int banco;
    QString hoje{};
};

// Each row gives a start, a width, a kind and then a fixed text or a name with its getter. Starts
// count from 1 and each is the previous start plus its width (1 + 11 = 12, 12 + 15 = 27), up to
// 395 + 6 - 1 = 400. Changing one width therefore moves every later start. The last column is
// fixed at 000001, which holds only while the header is the first record.
const Field<Header> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, N, "Agência", [](const Header &h) { return digits(h.c.Agencia()); }},
    {31, 2, Lit, "00"},
    {33, 5, N, "Conta", [](const Header &h) { return h.c.Conta(); }},
    {38, 1, N, "Dígito da conta", [](const Header &h) { return h.c.ContaDigito; }},
    {39, 8, A},
    {47, 30, AT, "Nome do beneficiário", [](const Header &h) { return h.c.Nome; }},
    {77, 3, N, "Banco", [](const Header &h) { return QString::number(h.banco); }},
    {80, 15, Lit, "BANCO ITAU SA"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 294, A},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its CNAB 400 records.
struct Detalhe
{
    // The title and payee are held by reference and must outlive the struct. The values after them
    // start empty or zero and are filled by writeTitle400 before any layout reads them.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int banco;
    // Already padded to eight digits, so the records and the check digit below work from the same
    // text.
    QString nossoNumero{};
    QString digito{};
    QString instrucao{};
    int especie = 0;
    QString diasProtesto{};
    QString localPagamento{};
    // The record's number within the whole file, raised after each record of the title is written.
    int sequencia = 0;

    const TTucaSacado &p() const { return t.Sacado(); }
    const TTucaSacadoAvalista &a() const { return t.Sacado().SacadoAvalista(); }
    QString aceite() const
    {
        // Anything other than an explicit yes goes as N.
        return t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
    }
    // A title may have fewer messages than record 62 has places; an index past the end gives empty
    // text instead of reading outside the list.
    QString mensagem(int i) const { return i < t.Mensagem().size() ? t.Mensagem().at(i) : QString(); }
};
using D = Detalhe;

// A column takes its value from one of three getters, in this order: a text made on the spot, a
// number, or a view of text that already exists; {} skips a slot. A view getter must point into
// the title, the payee or Detalhe itself. aceite() and tipoPessoa400() return new strings, so they
// belong in the first slot: a view of them would dangle.
const Field<D> kRegistro1[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário",
     [](const D &d) { return tipoPessoa400(d.c.TipoInscricao); }},
    {4, 14, N, "CNPJ/CPF do beneficiário", {},
     [](const D &d) { return digitsNumber(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return digits(d.c.Agencia()); }},
    {22, 2, Lit, "00"},
    {24, 5, N, "Conta", [](const D &d) { return digits(d.c.Conta()); }},
    {29, 1, A, "Dígito da conta", {}, {},
     [](const D &d) -> QStringView { return d.c.ContaDigito; }},
    {30, 4, A},
    {34, 4, Lit, "0000"},
    {38, 25, A, "Seu número", {}, {}, [](const D &d) -> QStringView { return d.t.SeuNumero(); }},
    {63, 8, N, "Nosso número", {}, {}, [](const D &d) -> QStringView { return d.nossoNumero; }},
    {71, 13, N},
    {84, 3, AR, "Carteira", {}, {}, [](const D &d) -> QStringView { return d.t.Carteira(); }},
    {87, 21, A},
    {108, 1, Lit, "I"},
    {109, 2, A, "Ocorrência", {}, {}, [](const D &d) -> QStringView { return d.instrucao; }},
    {111, 10, A, "Número do documento", {}, {},
     [](const D &d) -> QStringView { return d.t.NumeroDocumento(); }},
    // Dates as the digits of their "ddmmyy" (zeros for none), written without a text.
    {121, 6, N, "Vencimento", {}, [](const D &d) { return ddmmyy(d.t.Vencimento()); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, N, "Banco", {}, [](const D &d) -> int64_t { return d.banco; }},
    {143, 5, N},
    {148, 2, N, "Espécie do título", {}, [](const D &d) -> int64_t { return d.especie; }},
    {150, 1, A, "Aceite", [](const D &d) { return d.aceite(); }},
    {151, 6, N, "Data de emissão", {}, [](const D &d) { return ddmmyy(d.t.DataDocumento()); }},
    {157, 2, N, "Instrução 1", {}, {},
     [](const D &d) { return QStringView(d.t.Instrucao1()).trimmed(); }},
    {159, 2, N, "Instrução 2", {}, {},
     [](const D &d) { return QStringView(d.t.Instrucao2()).trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, N, "Data do desconto", {},
     [](const D &d) -> int64_t {
         // The date goes only with a discount above zero; otherwise the column is zeros, even if
         // the title has a discount date stored.
         return d.t.ValorDesconto > Currency() ? ddmmyy(d.t.DataDesconto()) : 0;
     }},
    {180, 13, N, "Valor do desconto", {},
     [](const D &d) { return centsIfAnyOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return tipoPessoa400(d.p().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", {},
     [](const D &d) { return digitsNumber(d.p().CNPJCPF); }},
    {235, 30, AT, "Nome do pagador", {}, {},
     [](const D &d) -> QStringView { return d.p().NomeSacado; }},
    {265, 10, A},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return joinAddress(d.p().Logradouro, d.p().Numero, d.p().Complemento); }},
    {315, 12, AT, "Bairro do pagador", {}, {},
     [](const D &d) -> QStringView { return d.p().Bairro; }},
    {327, 8, N, "CEP do pagador", {}, [](const D &d) { return digitsNumber(d.p().CEP); }},
    {335, 15, AT, "Cidade do pagador", {}, {},
     [](const D &d) -> QStringView { return d.p().Cidade; }},
    {350, 2, A, "UF do pagador", {}, {}, [](const D &d) -> QStringView { return d.p().UF; }},
    {352, 30, AT, "Sacador/avalista", {}, {},
     [](const D &d) -> QStringView { return d.a().NomeAvalista; }},
    {382, 4, A},
    {386, 6, N, "Data de juros", {},
     [](const D &d) -> int64_t {
         // Same rule as for the discount: without interest no interest date is sent.
         return d.t.ValorMoraJuros > Currency() ? ddmmyy(d.t.DataMoraJuros()) : 0;
     }},
    {392, 2, N, "Dias para protesto", {}, {},
     [](const D &d) -> QStringView { return d.diasProtesto; }},
    {394, 1, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// The fine: a fixed amount in cents, or a percentage with two decimals.
const Field<D> kRegistro2[] = {
    {1, 1, Lit, "2"},
    {2, 1, A, "Tipo de multa",
     [](const D &d) { return d.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }},
    {3, 8, N, "Data da multa", {}, [](const D &d) { return ddmmyyyy(d.t.DataMulta()); }},
    {11, 13, N, "Multa",
     {}, [](const D &d) { return roundHalfEven(d.t.PercentualMulta() * 100.0); }},
    {24, 371, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Sent after record 1, and after record 2 when there is a fine. The sacador/avalista's name is not
// here but in record 1, at column 352, so it travels even when this record does not.
const Field<D> kRegistro5[] = {
    {1, 1, Lit, "5"},
    {2, 120, A, "E-mail do sacador/avalista", [](const D &d) { return d.a().Email; }},
    {122, 2, A, "Tipo de inscrição", [](const D &d) { return tipoPessoa400(d.p().Pessoa); }},
    {124, 14, N, "CNPJ/CPF do sacador/avalista", [](const D &d) { return digits(d.a().CNPJCPF); }},
    {138, 40, AT, "Endereço do sacador/avalista",
     [](const D &d) { return joinAddress(d.a().Logradouro, d.a().Numero, d.a().Complemento); }},
    {178, 12, AT, "Bairro do sacador/avalista", [](const D &d) { return d.a().Bairro; }},
    {190, 8, N, "CEP do sacador/avalista", [](const D &d) { return digits(d.a().CEP); }},
    {198, 15, AT, "Cidade do sacador/avalista", [](const D &d) { return d.a().Cidade; }},
    {213, 2, A, "UF do sacador/avalista", [](const D &d) { return d.a().UF; }},
    {215, 180, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Takes the place of record 1 for direct mail, with its own columns for many of the same values,
// so a change in how such a value is sent usually concerns both tables. It also carries what
// record 1 lacks: the nosso número's digit and the place of payment.
const Field<D> kRegistro61[] = {
    {1, 2, Lit, "61"},
    {3, 4, N, "Agência", [](const D &d) { return digits(d.c.Agencia()); }},
    {7, 2, Lit, "00"},
    {9, 5, N, "Conta", [](const D &d) { return digits(d.c.Conta()); }},
    {14, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {15, 3, AR, "Carteira", [](const D &d) { return d.t.Carteira(); }},
    {18, 8, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {26, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {27, 1, Lit, "0"},
    {28, 4, Lit, "R$"},
    {32, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {45, 10, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {55, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {61, 2, N, "Espécie do título", {}, [](const D &d) -> int64_t { return d.especie; }},
    {63, 1, A, "Aceite", [](const D &d) { return d.aceite(); }},
    {64, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {70, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return tipoPessoa400(d.p().Pessoa); }},
    {72, 15, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.p().CNPJCPF); }},
    {87, 30, AT, "Nome do pagador", [](const D &d) { return d.p().NomeSacado; }},
    {117, 9, A},
    {126, 40, AT, "Endereço do pagador",
     [](const D &d) { return joinAddress(d.p().Logradouro, d.p().Numero, d.p().Complemento); }},
    {166, 12, AT, "Bairro do pagador", [](const D &d) { return d.p().Bairro; }},
    {178, 8, N, "CEP do pagador", [](const D &d) { return digits(d.p().CEP); }},
    {186, 15, AT, "Cidade do pagador", [](const D &d) { return d.p().Cidade; }},
    {201, 2, A, "UF do pagador", [](const D &d) { return d.p().UF; }},
    {203, 30, AT, "Sacador/avalista", [](const D &d) { return d.a().NomeAvalista; }},
    {233, 4, A},
    {237, 55, A, "Local de pagamento", [](const D &d) { return d.localPagamento; }},
    {292, 55, A},
    {347, 2, Lit, "01"},
    {349, 15, NR, "CNPJ/CPF do sacador/avalista", [](const D &d) { return digits(d.a().CNPJCPF); }},
    {364, 31, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Message i, counted from 0, starts at column 3 + 69 * i, so the fifth ends at 347. Messages after
// the fifth are not sent.
const Field<D> kRegistro62[] = {
    {1, 2, Lit, "62"},
    {3, 69, AT, "Mensagem 1", [](const D &d) { return d.mensagem(0); }},
    {72, 69, AT, "Mensagem 2", [](const D &d) { return d.mensagem(1); }},
    {141, 69, AT, "Mensagem 3", [](const D &d) { return d.mensagem(2); }},
    {210, 69, AT, "Mensagem 4", [](const D &d) { return d.mensagem(3); }},
    {279, 69, AT, "Mensagem 5", [](const D &d) { return d.mensagem(4); }},
    {348, 47, A},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

} // namespace

TTucaBancoItau::TTucaBancoItau(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 341;
    Digito = 7;
    Nome = QStringLiteral("Banco Itau");
    // The same eight digits that nossoNumero8 pads to; the two must change together.
    TamanhoMaximoNossoNum = 8;
    ContaNoSegmentoT240 = true;
    // The agency, account and carteira sizes (4, 5 and 3) are those of the columns in the CNAB 400
    // tables and of the 25-digit free field in the barcode.
    TamanhoAgencia = 4;
    TamanhoConta = 5;
    TamanhoCarteira = 3;
    Codigos = ItauCodes::tabelas();
    // Only the address is kept, so remessa240() has to return an object that lives as long as the
    // bank does.
    Remessa240 = &remessa240();
}

// Fills with zeros on the left: 123 becomes 00000123. The digit, the barcode, the printed field
// and the CNAB 400 records all take the number from here, which keeps them in agreement.
QString TTucaBancoItau::nossoNumero8(const TTucaTitulo &titulo) const
{
    // The title is named only in a refusal (a number of more than eight digits).
    const QString &numero = titulo.NossoNumero();
    return zeroPad(numero, 8, QStringLiteral("Nosso número"),
                   numero.size() > 8 ? recordOf(titulo) : QString());
}

QString TTucaBancoItau::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // Pads first, then computes. writeTitle400 already has the padded number and calls
    // digitoNossoNumero directly, which saves padding it twice.
    return digitoNossoNumero(titulo, nossoNumero8(titulo));
}

QString TTucaBancoItau::digitoNossoNumero(const TTucaTitulo &titulo, const QString &nosso8)
{
    // Modulo 10 of the carteira and nosso número, after the agency and account for most
    // carteiras: the base made at its length at once.
    const QString &carteira = titulo.Carteira();
    const bool semConta = carteiraSemConta(carteira);
    const QString &agencia = cedente().Agencia();
    const QString &conta = cedente().Conta();
    QString base;
    base.reserve((semConta ? 0 : agencia.size() + conta.size()) + carteira.size()
                 + nosso8.size());
    // The order counts, because modulo 10 weighs digits by position. Agency 1234, account 56789,
    // carteira 109 and number 00000123 give the 20-digit base 12345678910900000123; for carteira
    // 112 the base is just 11200000123.
    if (!semConta)
        base.append(agencia).append(conta);
    base.append(carteira).append(nosso8);
    return digitText(modulo10(base));
}

QString TTucaBancoItau::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    const QString carteira = titulo.Carteira();
    // The bank's own part of the barcode, 25 digits in either branch: 3 + 8 + 7 + 5 + 1 + 1 for
    // the special carteiras, 3 + 8 + 1 + 4 + 5 + 1 + 3 for the others.
    QString campoLivre;
    if (carteiraComSeuNumero(carteira.trimmed())) {
        // Carteira, nosso número, the document number (7), the client code (5), the
        // modulo-10 digit of those 23 digits and a zero: the bank refuses the ordinary field.
        const QString documento = digits(titulo.NumeroDocumento());
        // Tested after keeping only the digits, so a document number made of letters alone counts
        // as missing too.
        if (documento.isEmpty()) {
            throw Error(QStringLiteral("O código de barras da carteira %1 do Itaú leva o número "
                                       "do documento: informe-o no %2.")
                            .arg(carteira, where));
        }
        const QString cliente = digits(c.CodigoCedente);
        // The client code belongs to the payee and not to the title, so this message points to the
        // payee's registration and names no title.
        if (cliente.isEmpty()) {
            throw Error(QStringLiteral("O código de barras da carteira %1 do Itaú leva o código "
                                       "do cliente do beneficiário: informe-o no cadastro do "
                                       "beneficiário.")
                            .arg(carteira));
        }
        // With carteira 198, number 123, document 4567 and client 89 the base is 198 00000123
        // 0004567 00089, the 23 digits the modulo-10 digit is taken over.
        const QString base = carteira + nossoNumero8(titulo)
                             + zeroPad(documento, 7, QStringLiteral("Número do documento"), where)
                             + zeroPad(cliente, 5, QStringLiteral("Código do cliente"), where);
        campoLivre = base + QString::number(modulo10(base)) + QLatin1Char('0');
    } else {
        campoLivre = carteira + nossoNumero8(titulo) + CalcularDigitoVerificador(titulo)
                     + digits(c.Agencia() + c.Conta() + c.ContaDigito) + QStringLiteral("000");
    }
    // Four fixed digits, four of due-date factor, ten of amount in cents (150.00 is 0000015000)
    // and the 25 of the free field make 43; the check digit over them completes the 44 of the
    // barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("3419") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoItau::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    // For carteira 109 and number 123 this prints 109/00000123- followed by the check digit.
    return titulo.Carteira() + '/' + nossoNumero8(titulo) + '-'
           + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoItau::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    // Made from the payee alone, such as 1234/56789-0, so it is the same for every title.
    const TTucaCedente &c = cedente();
    return c.Agencia() + '/' + c.Conta() + '-' + c.ContaDigito;
}

void TTucaBancoItau::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    // The remittance number passed in is not used, as the header layout has no column for it. The
    // date comes from the clock of the TTucaBoleto object, not straight from the system.
    const Header h{cedente(), Numero, date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(
        buildRecord<Header>(kHeader400, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoItau::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    // The result can be ignored: without a byte buffer writeTitle400 either returns true or
    // throws.
    writeTitle400(titulo, aRemessa, nullptr);
}

bool TTucaBancoItau::writeTitle400Bytes(const TTucaTitulo &titulo, QStringList &aRemessa,
                                        QByteArray &out)
{
    // On false neither the list nor the buffer has changed, so the title can still be written as
    // text into the same list.
    return writeTitle400(titulo, aRemessa, &out);
}

bool TTucaBancoItau::writeTitle400(const TTucaTitulo &titulo, QStringList &aRemessa,
                                   QByteArray *bytes)
{
    // The records' layouts made ready once (each record a copy of their fixed part).
    static const RecordLayout<D> kLayout1({kRegistro1}, 400);
    static const RecordLayout<D> kLayout2({kRegistro2}, 400);
    static const RecordLayout<D> kLayout5({kRegistro5}, 400);
    static const RecordLayout<D> kLayout61({kRegistro61}, 400);
    static const RecordLayout<D> kLayout62({kRegistro62}, 400);

    // Filled in this order because the check digit needs the padded number.
    D d{titulo, cedente(), Numero};
    d.nossoNumero = nossoNumero8(titulo);
    d.digito = digitoNossoNumero(titulo, d.nossoNumero);
    d.instrucao = instrucao400(titulo.OcorrenciaOriginal.Tipo);
    d.especie = especie400(titulo.EspecieDoc);
    const QDate venc = titulo.Vencimento();
    // Counted from the due date: due on the 10th with protest on the 15th gives 5. A missing
    // protest date, or one on or before the due date, gives 00.
    d.diasProtesto = titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc
                         ? QString::number(daysBetween(venc, titulo.DataProtesto()))
                         : QStringLiteral("00");
    // The list holds one entry per record already made, so with only the header in it the title's
    // first record is number 2.
    d.sequencia = int(aRemessa.size()) + 1;

    // The records that go, in order.
    const RecordLayout<D> *layouts[3] = {};
    // Three is the most a title can take (records 1, 2 and 5); direct mail takes two at most.
    // Another optional record means enlarging this array and the records array of the text route
    // below.
    int count = 0;
    if (carteiraDireta(QStringView(titulo.Carteira()).trimmed())) {
        // Only record 61 has a column for the place of payment, so it is prepared in this branch
        // alone.
        d.localPagamento = removeAccents(titulo.LocalPagamento);
        layouts[count++] = &kLayout61;
        if (!titulo.Mensagem().isEmpty())
            layouts[count++] = &kLayout62;
    } else {
        layouts[count++] = &kLayout1;
        // PercentualMulta holds both kinds of fine, and record 2 multiplies either by 100: 2.5
        // percent goes as 250, a fixed 10.00 as 1000 cents.
        if (titulo.PercentualMulta() > 0)
            layouts[count++] = &kLayout2;
        if (!titulo.Sacado().SacadoAvalista().Email.isEmpty())
            layouts[count++] = &kLayout5;
    }

    // The title is named (recordOf) only when a field is refused; every record is made
    // before any goes into the list, so a refused one leaves nothing of the title. Records go
    // in capitals.
    if (bytes) {
        // The buffer may already hold other titles, so this mark is where a failed title is cut
        // off and where the capitals start.
        const qsizetype at = bytes->size();
        try {
            for (int i = 0; i < count; ++i) {
                // Line ends go only between the records of this title; none is put before the
                // first or after the last.
                if (i > 0)
                    bytes->append("\r\n", 2);
                if (!layouts[i]->writeBytesInto(d, *bytes, titulo)) {
                    // Records of this title written before the one that failed go too, so the
                    // caller never keeps half a title. The list needs no undoing, as it has not
                    // been touched yet.
                    bytes->truncate(at);
                    return false;
                }
                // A title with records 1, 2 and 5 that starts at 2 gets 2, 3 and 4.
                ++d.sequencia;
            }
        } catch (...) {
            // A refused field throws from the writer; the buffer is put back before the error goes
            // on to the caller.
            bytes->truncate(at);
            throw;
        }
        upperAsciiInBytes(bytes->data() + at, bytes->size() - at);
        // The content is in the buffer, but the list still needs one entry per record: its size
        // numbers the records of the next title.
        for (int i = 0; i < count; ++i)
            aRemessa << QString();
        return true;
    }
    QString records[3];
    for (int i = 0; i < count; ++i) {
        records[i] = upperAscii(layouts[i]->write(d, titulo));
        ++d.sequencia;
    }
    for (int i = 0; i < count; ++i)
        aRemessa << std::move(records[i]);
    return true;
}

void TTucaBancoItau::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    // Columns count from 1. A bank code that cannot be read becomes -1 and is refused like that of
    // another bank.
    if (header.integerOr(77, 3, -1) != 341) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    const QString nome = header.at(47, 30).trimmed();
    const QString agencia = header.at(27, 4).trimmed();
    const QString conta = header.at(33, 5).trimmed();
    const QString digitoConta = header.at(38, 1);
    boleto->NumeroArquivo = header.integerOr(109, 5, 0);
    boleto->DataArquivo = header.date(95, "ddmmyy");
    boleto->DataCreditoLanc = header.date(114, "ddmmyy");

    // The first detail line supplies the payee's document number. The name, agency, account and
    // digit are then set from the header, replacing whatever came from the detail.
    PayeeFromFile payee = payeeOfFirstDetail400(lineAt(aRetorno, 2));
    payee.nome = nome;
    payee.agencia = agencia;
    payee.conta = conta;
    payee.contaDigito = digitoConta;
    // Has to come before takePayee: afterwards the payee would already hold the file's data and
    // the check would compare the file with itself.
    ValidarDadosRetorno(agencia, conta, payee.documento);
    // A file that passed the payee check (or any file, when the payee is taken from it) gives
    // the payee what it names of it.
    takePayee(payee);

    // A row names either a member to fill or, after nullptr, a method of the title to call with
    // the text.
    static const TextField kTexts[] = {
        {38, 25, nullptr, &TTucaTitulo::keepSeuNumero},
        {117, 10, nullptr, &TTucaTitulo::keepNumeroDocumento},
        {393, 2, &TTucaTitulo::CodigoLiquidacao},
    };
    // Each row fills a different member, so their order does not matter.
    static const AmountField kAmounts[] = {
        {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
        {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
        {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
        {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
        {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
        {254, 13, &TTucaTitulo::ValorRecebido, "Valor pago"},
        {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };
    // Column 111 is read twice on purpose of the table: the one date serves as both the occurrence
    // date and the write-off date.
    static const DateField kDates[] = {
        {111, "ddmmyy", &TTucaTitulo::DataOcorrencia},
        {296, "ddmmyy", &TTucaTitulo::DataCredito},
        {111, "ddmmyy", &TTucaTitulo::DataBaixa},
    };

    // Starts after the header and stops before the last line, the trailer: in a file of five lines
    // it reads 2, 3 and 4.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        // Blank lines and records of other types are passed over, which also covers a trailer
        // followed by an extra line.
        if (line.length() == 0 || line.charAt(1) != QLatin1Char('1'))
            continue;
        TTucaTitulo &t = novoTitulo(line);
        readFields(t, line, kTexts, kAmounts, kDates);
        t.setCarteira(line.field(83, 3));
        // Must run before tipo is read below, since the choice of motive columns and the motive
        // texts depend on the occurrence.
        applyReturnOccurrence(t, line, 109);
        t.EspecieDoc = especieDoRetorno(line.at(174, 2));
        t.setVencimento(line.date(147, "ddmmyy"));
        t.setValorDocumento(line.cents(153, 13, "Valor do título"));
        t.keepNossoNumero(line.field(63, 8));

        using enum TTucaTipoOcorrencia;
        const TTucaTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        const auto addMotive = [&](int start, int width) {
            // Read in place: most columns are blank or zero, and no text is made of them.
            const int n = line.integerOr(start, width, 0);
            if (n == 0)
                return;
            // The code and its description are added together, so the same index in both lists
            // refers to one motive. The code keeps the file's text, such as "03", while the lookup
            // uses the number 3.
            t.MotivoRejeicaoComando() << line.at(start, width);
            t.DescricaoMotivoRejeicaoComando() << CodMotivoRejeicaoToDescricao(tipo, n);
        };
        // Payer claims and protest and instruction results carry one four-digit motive.
        if (tipo == toRetornoAlegacaoDoSacado || tipo == toRetornoInstrucaoCancelada
            || tipo == toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
            addMotive(302, 4);
        } else {
            // Up to four motives of two digits, at columns 378, 380, 382 and 384: "03150000" gives
            // 03 and 15, and the two zero pairs are skipped.
            for (int i = 0; i < 4; ++i)
                addMotive(378 + 2 * i, 2);
        }
    }
}
