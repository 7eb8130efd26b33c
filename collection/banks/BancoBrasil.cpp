/*
 * Builds the Banco do Brasil nosso número, barcode, printed fields and CNAB 400 remittance
 * records, and prepares the reading of the CNAB 400 return. The length of the payee's convênio,
 * read again from the payee at each use, sizes the number and picks one of two record layouts.
 * MontarNossoNumeroCompleto is the common root: the check digit, the barcode, the printed number
 * and the detail record start from its result. Records are tables of fields filled from a struct
 * of prepared values. The header has to enter aRemessa before the titles, because a detail takes
 * its sequence number from the size of the list.
 */
#include "collection/banks/BancoBrasil.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

// The part of the nosso número that the convênio leaves, with zeros on the left. A number with
// more significant digits than that would be cut and name another title: it is refused.
QString sequencia(const QString &nossoNumero, int width, const QString &where)
{
    // Works on a copy, so that the message below shows the number as the title has it.
    QString n = nossoNumero;
    // Zeros are dropped only while the number is too long: with width 5, "0000123" becomes
    // "00123", and a number of zeros alone still keeps five of them.
    while (n.size() > width && n.startsWith('0'))
        n.remove(0, 1);
    if (n.size() > width) {
        throw Error(QStringLiteral("O nosso número %1 do %2 não cabe nas %3 posições que o "
                                   "convênio do cedente deixa para ele.")
                        .arg(nossoNumero, where)
                        .arg(width));
    }
    // A short number is filled up: "123" with width 5 gives "00123", and an empty one gives
    // "00000".
    return n.rightJustified(width, '0');
}

// Values for the one header record. It is filled by position, so the order of the fields here must
// match the braces in GerarRegistroHeader400; agencia, conta and hoje are all strings, and a swap
// between them would still compile.
struct Header400
{
    // A reference to the payee, which must outlive the struct; the struct lives only within one
    // call.
    const TTucaCedente &c;
    QString convenio;
    // Sends the convênio to positions 130-136 when true and to 41-46 when false; the other field
    // gets empty text.
    bool v7;
    QString agencia;
    QString conta;
    QString hoje;
    int numeroRemessa;
};

// The convênio goes in positions 41-46 when it has up to six digits, and in 130-136 when it
// has seven.
const Field<Header400> kHeader400[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 4, N, "Agência", [](const Header400 &h) { return h.agencia; }},
    {31, 1, A, "Dígito da agência", [](const Header400 &h) { return h.c.AgenciaDigito; }},
    {32, 8, N, "Conta", [](const Header400 &h) { return h.conta; }},
    {40, 1, A, "Dígito da conta", [](const Header400 &h) { return h.c.ContaDigito; }},
    {41, 6, N, "Convênio", [](const Header400 &h) { return h.v7 ? QString() : h.convenio; }},
    {47, 30, AT, "Nome do beneficiário", [](const Header400 &h) { return h.c.Nome; }},
    {77, 3, Lit, "001"},
    {80, 15, Lit, "BANCO DO BRASIL"},
    {95, 6, A, "Data de gravação", [](const Header400 &h) { return h.hoje; }},
    {101, 7, N, "Número da remessa",
     [](const Header400 &h) { return QString::number(h.numeroRemessa); }},
    {108, 22, A},
    {130, 7, A, "Convênio de 7 dígitos",
     [](const Header400 &h) { return h.v7 ? h.convenio : QString(); }},
    {137, 258, A},
    {395, 6, Lit, "000001"},
};

// Values of a title prepared once for its detail and fine records.
struct Detalhe400
{
    // The title and the payee are held by reference and come first, since the struct is created
    // from just these two; the rest is filled in afterwards.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    QString convenio{};
    QString agencia{};
    QString conta{};
    // The full number with the convênio, or zeros or empty text when the bank numbers the title.
    QString nossoNumero{};
    QString digito{};
    QString tipoCobranca{};
    QString comando{};
    QString especie{};
    // Two instructions of two digits each, side by side: "0600" is 06 followed by 00.
    QString instrucoes{};
    QString diasProtesto{};
    QString dataDesconto{};
    QString tipoCedente{};
    QString tipoSacado{};
    QString codigoMulta{};
    QString dataMulta{};
    // A percentage or an amount, as codigoMulta tells, times one hundred; it stays empty when
    // there is no fine.
    QString valorMulta{};
    // Line number of the detail in the file, counted from 1; the fine record right after it uses
    // this number plus one.
    int sequencia = 0;
};
using D = Detalhe400;

QString seq(int n)
{
    return QString::number(n);
}

// Positions 1 to 101 of a detail for a convênio of seven digits...
const Field<D> kDetalhe400Convenio7[] = {
    {1, 1, Lit, "7"},
    {2, 2, A, "Tipo de inscrição do beneficiário", [](const D &d) { return d.tipoCedente; }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return d.agencia; }},
    {22, 1, A, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta", [](const D &d) { return d.conta; }},
    {31, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {32, 7, AR, "Convênio", [](const D &d) { return d.convenio; }},
    {39, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {64, 17, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {81, 4, Lit, "0000"},
    {85, 7, A},
    {92, 3, N, "Variação da carteira", [](const D &d) { return d.c.Modalidade.trimmed(); }},
    {95, 7, N},
};

// ...and for one of up to six, which carries the nosso-número digit.
const Field<D> kDetalhe400Convenio6[] = {
    {1, 1, Lit, "1"},
    {2, 2, A, "Tipo de inscrição do beneficiário", [](const D &d) { return d.tipoCedente; }},
    {4, 14, N, "CNPJ/CPF do beneficiário", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 4, N, "Agência", [](const D &d) { return d.agencia; }},
    {22, 1, A, "Dígito da agência", [](const D &d) { return d.c.AgenciaDigito; }},
    {23, 8, N, "Conta", [](const D &d) { return d.conta; }},
    {31, 1, A, "Dígito da conta", [](const D &d) { return d.c.ContaDigito; }},
    {32, 6, AR, "Convênio", [](const D &d) { return d.convenio; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 11, AR, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {74, 1, A, "Dígito do nosso número", [](const D &d) { return d.digito; }},
    {75, 4, Lit, "0000"},
    {79, 7, A},
    {86, 3, N, "Variação da carteira", [](const D &d) { return d.c.Modalidade.trimmed(); }},
    {89, 13, N},
};

// Positions 102 to 400, the same for both.
const Field<D> kDetalhe400[] = {
    {102, 5, A, "Tipo de cobrança", [](const D &d) { return d.tipoCobranca; }},
    {107, 2, N, "Carteira", [](const D &d) { return d.t.Carteira(); }},
    {109, 2, A, "Comando", [](const D &d) { return d.comando; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "001"},
    {143, 4, Lit, "0000"},
    {147, 1, A},
    {148, 2, N, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, A, "Aceite",
     [](const D &d) {
         // Anything other than atSim goes as not accepted.
         return d.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", {},
     [](const D &d) { return centsOf(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador", [](const D &d) { return d.tipoSacado; }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.t.Sacado().CNPJCPF); }},
    {235, 37, AT, "Nome do pagador", [](const D &d) { return d.t.Sacado().NomeSacado; }},
    {272, 3, A},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) {
         const TTucaSacado &s = d.t.Sacado();
         // Both commas are written even when a part is empty: "Rua A", "10" and no complement give
         // "Rua A, 10, ".
         return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed()
                + QStringLiteral(", ") + s.Complemento.trimmed();
     }},
    {315, 12, AT, "Bairro do pagador", [](const D &d) { return d.t.Sacado().Bairro.trimmed(); }},
    {327, 8, AR, "CEP do pagador", [](const D &d) { return digits(d.t.Sacado().CEP); }},
    {335, 15, AT, "Cidade do pagador", [](const D &d) { return d.t.Sacado().Cidade.trimmed(); }},
    {350, 2, A, "UF do pagador", [](const D &d) { return d.t.Sacado().UF; }},
    {352, 40, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem().isEmpty() ? QString() : d.t.Mensagem().first(); }},
    {392, 2, N, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, A},
    {395, 6, N, "Sequencial", [](const D &d) { return seq(d.sequencia); }},
};

// The fine follows every detail, with code 9 when there is none.
const Field<D> kMulta400[] = {
    {1, 1, Lit, "5"},
    {2, 2, Lit, "99"},
    {4, 1, A, "Código da multa", [](const D &d) { return d.codigoMulta; }},
    {5, 6, A, "Data da multa", [](const D &d) { return d.dataMulta; }},
    {11, 12, N, "Valor da multa", [](const D &d) { return d.valorMulta; }},
    {23, 372, A},
    {395, 6, N, "Sequencial", [](const D &d) { return seq(d.sequencia + 1); }},
};

// Looks the kind up by its exact text, capitals included. A kind outside the table gives empty
// text, not an error.
QString especie400(const QString &especieDoc)
{
    struct Row
    {
        const char *especie;
        const char *codigo;
    };
    static constexpr Row kRows[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                    {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    for (const Row &r : kRows) {
        if (especieDoc == QLatin1String(r.especie))
            return QString::fromLatin1(r.codigo);
    }
    return QString();
}

// Carteiras 11 and 17 say whether the title is bound, discounted or vendor.
QString tipoCobranca400(int carteira, TTucaCaracTitulo carac)
{
    if (carteira != 11 && carteira != 17)
        return QString();
    // There is no default: every kind is named, so that a compiler that warns about unhandled
    // values points here when one is added. Simple and pledged titles leave the field empty.
    switch (carac) {
    case TTucaCaracTitulo::tcVinculada: return QStringLiteral("02VIN");
    case TTucaCaracTitulo::tcDescontada: return QStringLiteral("04DSC");
    case TTucaCaracTitulo::tcVendor: return QStringLiteral("08VDR");
    case TTucaCaracTitulo::tcSimples:
    case TTucaCaracTitulo::tcCaucionada: break;
    }
    return QString();
}

// Turns the carteira into a number for the comparisons of the CNAB 400 detail, so that " 17 " and
// "17" are the same carteira.
int carteiraNumero(const TTucaTitulo &titulo)
{
    const QString k = titulo.Carteira().trimmed();
    // Checked first because toInt gives 0 for text that is not a number, and 0 would pass silently
    // as a carteira with no special rule.
    if (!isNumber(k)) {
        throw Error(QStringLiteral("A carteira \"%1\" do %2 não é um número.")
                        .arg(titulo.Carteira(), recordOf(titulo)));
    }
    return k.toInt();
}

} // namespace

TTucaBancoBrasil::TTucaBancoBrasil(TTucaBanco *owner) : BancoBrasilFamily(owner)
{
    Numero = 1;
    Digito = 9;
    Nome = QStringLiteral("Banco do Brasil");
    // No single size fits this bank: CalcularTamMaximoNossoNumero works it out from the convênio,
    // the carteira and the number itself.
    TamanhoMaximoNossoNum = 0;
    TamanhoConta = 12;
    TamanhoAgencia = 4;
    TamanhoCarteira = 2;
    CodigosMoraAceitos = QStringLiteral("123");
    Codigos = BancoBrasilTabelas::tabelas();
    // Points to a static object that lasts until the program ends, so instances share it and none
    // of them frees it.
    Remessa240 = &remessa240();
}

// Nothing is cached here: a convênio changed in the payee counts from the next call on, which
// LerRetorno400 relies on.
QString TTucaBancoBrasil::convenio() const
{
    return cedente().Convenio.trimmed();
}

// Gives the digits a title's own number may have, without the convênio. The convênio argument is
// ignored in favour of the payee's. An empty convênio, an empty carteira or a convênio of more
// than seven digits raises an error, checked in that order.
int TTucaBancoBrasil::CalcularTamMaximoNossoNumero(const QString &carteira,
                                                   const QString &nossoNumero, const QString &)
{
    const QString conv = convenio();
    if (conv.isEmpty()) {
        throw Error(
            QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    }
    const QString k = carteira.trimmed();
    if (k.isEmpty()) {
        throw Error(QStringLiteral("Banco do Brasil requer que a carteira seja informada antes "
                                   "do Nosso Número."));
    }
    const int c = int(conv.size());
    // The barcode holds the convênio and the number in 17 positions at most.
    if (c > 7) {
        throw Error(QStringLiteral("O convênio %1 do cedente tem %2 dígitos: o Banco do Brasil "
                                   "numera os títulos por convênios de até 7 dígitos.")
                        .arg(conv)
                        .arg(c));
    }
    // Matters only to a convênio of six digits, where these carteiras leave five positions for the
    // number.
    const bool carteiraCurta = k == QLatin1String("12") || k == QLatin1String("15")
                               || k == QLatin1String("17") || k == QLatin1String("18");
    // Ten is what remains for a convênio of seven digits; the shorter lengths are handled below.
    int tamanho = 10;
    if (c <= 4)
        tamanho = 7;
    else if (c == 5)
        tamanho = 5;
    else if (c == 6)
        tamanho = carteiraCurta ? 5 : 11;
    // Carteiras 16 and 18 also take a free number of 17 digits. A number that already fits
    // the convênio's own size is not one: writing a stored number again keeps its form.
    const bool livre = (c == 6 && (k == QLatin1String("16") || k == QLatin1String("18")))
                       || (c == 7 && k == QLatin1String("18"));
    // The length counts leading zeros too. With a six-digit convênio, carteira 18 has size 5 and a
    // threshold of 10, so a number of 11 characters gives 17; carteira 16 has size 11, so it takes
    // 12 characters to get there.
    if (livre && nossoNumero.trimmed().size() > std::max(10, tamanho))
        return 17;
    return tamanho;
}

bool TTucaBancoBrasil::nossoNumeroLivre(const TTucaTitulo &titulo)
{
    const QString k = titulo.Carteira().trimmed();
    // The tests before the sizing call rule out each case in which it raises an error, so this
    // method answers false for an empty or overlong convênio; keep them first.
    return convenio().size() == 6 && (k == QLatin1String("16") || k == QLatin1String("18"))
           && CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), QString())
                  == 17;
}

// Gives 17 digits for a free number or a seven-digit convênio and 11 for the shorter ones, lengths
// that the barcode and the detail layouts count on. A number too long for its space raises an
// error instead of being cut.
QString TTucaBancoBrasil::MontarNossoNumeroCompleto(const TTucaTitulo &titulo)
{
    const QString conv = convenio();
    const QString n = titulo.NossoNumero();
    const QString where = recordOf(titulo);
    // Sizes the number and refuses a convênio no barcode holds.
    CalcularTamMaximoNossoNumero(titulo.Carteira(), n, QString());
    // The free number already fills the 17 positions, so no convênio goes in front.
    if (nossoNumeroLivre(titulo))
        return zeroPad(n, 17, QStringLiteral("Nosso número"), where);
    const int c = int(conv.size());
    // Four and seven digits: convênio "1234" with number "56" gives "12340000056".
    if (c <= 4)
        return zeroPad(conv, 4, QStringLiteral("Convênio"), where) + sequencia(n, 7, where);
    // Six and five digits: convênio "12345" with number "789" gives "01234500789".
    if (c <= 6)
        return zeroPad(conv, 6, QStringLiteral("Convênio"), where) + sequencia(n, 5, where);
    // Exactly seven digits remain at this point, since the sizing above has refused an empty or
    // longer convênio; that is why it needs no zeros.
    return conv + sequencia(n, 10, where);
}

// The digit covers the convênio as well as the number, so the same title number has its own digit
// under each convênio. Modulo is state shared by the object, and is set up anew here before each
// calculation.
QString TTucaBancoBrasil::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    Modulo.CalculoPadrao();
    // Set after CalculoPadrao, so that nothing this call leaves in the multipliers counts.
    Modulo.MultiplicadorInicial = 9;
    Modulo.MultiplicadorFinal = 2;
    Modulo.Documento = MontarNossoNumeroCompleto(titulo);
    Modulo.Calcular();
    // The result is used as it stands, without subtracting it from 11: 7 prints "7", and 10, which
    // has no single digit, prints "X".
    const int r = Modulo.ModuloFinal;
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

// Joins "0019", the four-digit due date factor, the value in ten digits and a free field of 25: 43
// digits, which the check digit brings to 44. Each branch must therefore give exactly 25.
QString TTucaBancoBrasil::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    const QString nc = MontarNossoNumeroCompleto(titulo);
    const QString carteira = zeroPad(titulo.Carteira().trimmed(), 2, QStringLiteral("Carteira"),
                                     where);
    QString campoLivre;
    if (nossoNumeroLivre(titulo)) {
        // Six digits of convênio, 17 of the free number and a fixed "21", where the other two
        // forms end with the carteira.
        campoLivre = convenio() + nc + QStringLiteral("21");
    } else if (convenio().size() == 7) {
        // Six zeros, the 17 digits that already hold the convênio, and two of carteira: 25.
        campoLivre = QStringLiteral("000000") + nc + carteira;
    } else {
        // Here the full number has 11 digits; with four of agência, eight of account and two of
        // carteira it makes 25.
        campoLivre = nc
                     + zeroPad(numberOf(c.Agencia(), QStringLiteral("A agência")), 4,
                               QStringLiteral("Agência"), where)
                     + zeroPad(numberOf(c.Conta(), QStringLiteral("A conta")), 8,
                               QStringLiteral("Conta"), where)
                     + carteira;
    }
    return barcodeWithCheckDigit(
        QStringLiteral("0019") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoBrasil::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    const QString nc = MontarNossoNumeroCompleto(titulo);
    // A number of 17 digits is printed without a check digit. prepareTitle240 applies the same
    // test to the number it sends, so the two should change together.
    if (convenio().size() == 7 || nossoNumeroLivre(titulo))
        return nc;
    return nc + '-' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoBrasil::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    // Agência 1234 with digit 5 and account 67890 with digit 1 print "1234-5/67890-1".
    return c.Agencia() + '-' + c.AgenciaDigito + '/'
           + numberOf(c.Conta(), QStringLiteral("A conta")) + '-' + c.ContaDigito;
}

QString TTucaBancoBrasil::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    const QString &modalidade = cedente().Modalidade;
    // Carteira 17 with variation 019 prints "17/019"; with no variation it prints just "17".
    return modalidade.isEmpty() ? titulo.Carteira() : titulo.Carteira() + '/' + modalidade;
}

// Must be the first record of the file: its sequence number is fixed at 000001 in the table.
void TTucaBancoBrasil::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString conv = convenio();
    // The braces follow the order of the fields in Header400.
    const Header400 h{c,
                      conv,
                      conv.size() >= 7,
                      numberOf(c.Agencia(), QStringLiteral("A agência")),
                      numberOf(c.Conta(), QStringLiteral("A conta")),
                      date(TucaBoleto()->now().date(), "ddmmyy"),
                      numeroRemessa};
    aRemessa << upperAscii(
        buildRecord<Header400>(kHeader400, h, 400, QStringLiteral("registro header")));
}

// Adds two lines per title, the detail and its fine. Both are built before either is added, so an
// error while building them leaves aRemessa as it was.
void TTucaBancoBrasil::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                 QStringList &aRemessa)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    D d{titulo, c};
    d.convenio = convenio();
    // Picks the first 101 positions of the detail and, below, how an absent nosso número is
    // written.
    const bool v7 = d.convenio.size() >= 7;
    d.agencia = numberOf(c.Agencia(), QStringLiteral("A agência"));
    d.conta = numberOf(c.Conta(), QStringLiteral("A conta"));

    // In these carteiras the bank numbers the title itself.
    const int carteira = carteiraNumero(titulo);
    // Carteiras 11, 31 and 51 are numbered by the bank in every case; 12, 15 and 17 only when the
    // client does not issue the slip.
    const bool bancoNumera =
        carteira == 11 || carteira == 31 || carteira == 51
        || ((carteira == 12 || carteira == 15 || carteira == 17)
            && c.ResponEmissao != TTucaResponEmissao::tbCliEmite);
    if (bancoNumera) {
        // The title's own number is not composed in this branch, so one that would not fit raises
        // no error here.
        d.nossoNumero = v7 ? QString() : QString(11, '0');
        d.digito = QStringLiteral(" ");
    } else {
        d.nossoNumero = MontarNossoNumeroCompleto(titulo);
        // Only the layout for up to six digits has a place for this digit.
        d.digito = CalcularDigitoVerificador(titulo);
    }
    // The kind of collection is the payee's here, while prepareTitle240 takes it from the title.
    d.tipoCobranca = tipoCobranca400(carteira, c.CaracTitulo);
    d.comando = codigoRemessa(BancoBrasilCodes::kComandos400, titulo.OcorrenciaOriginal.Tipo);
    d.especie = especie400(titulo.EspecieDoc);

    // Brings an instruction to two digits, so that the pair fills its four positions: "7" becomes
    // "07" and an empty one "00".
    const auto two = [&where](const QString &v, const QString &field) {
        return zeroPad(v.trimmed(), 2, field, where);
    };
    const QString i1 = two(titulo.Instrucao1(), QStringLiteral("Instrução 1"));
    const QString i2 = two(titulo.Instrucao2(), QStringLiteral("Instrução 2"));
    const QDate venc = titulo.Vencimento();
    // These blanks stay when there is no protest, or when the instruction itself tells the days.
    d.diasProtesto = QStringLiteral("  ");
    // Instruction 88 in either place wins over the protest date: both instructions go as the title
    // has them, and the days come from DiasDeProtesto.
    if (titulo.Instrucao1() == QLatin1String("88") || titulo.Instrucao2() == QLatin1String("88")) {
        d.instrucoes = i1 + i2;
        d.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        // Protest in 3, 4 or 5 days has its own instruction; any other term is 06 + days.
        const int dias = daysBetween(venc, titulo.DataProtesto());
        QString k;
        if (dias >= 3 && dias <= 5) {
            k = two(QString::number(dias), QStringLiteral("Instrução de protesto"));
        } else {
            k = QStringLiteral("06");
            d.diasProtesto = QString::number(dias);
        }
        // An instruction of the title's own takes precedence over the derived one. With none, due
        // on the 10th and protest on the 14th give 4 days and "04" in front; protest on the 20th
        // gives "06" and 10 in the days field.
        d.instrucoes = titulo.Instrucao1().trimmed().isEmpty() || i1 == k ? k + i2 : i1 + i2;
    } else {
        // No protest: the first instruction is "do not protest", whatever the title says.
        d.instrucoes = QStringLiteral("07") + i2;
    }

    // The value is tested first, so a discount date without a discount is not sent. An unset date
    // compares as earlier than any real one, so a discount without a date ends in 777777.
    if (titulo.ValorDesconto <= Currency())
        d.dataDesconto = QStringLiteral("000000");
    else if (titulo.DataDesconto() > QDate(2000, 1, 1))
        d.dataDesconto = date(titulo.DataDesconto(), "ddmmyy");
    else
        d.dataDesconto = QStringLiteral("777777");

    // Any payee that is not a natural person goes as 02.
    d.tipoCedente = c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("01")
                                                            : QStringLiteral("02");
    d.tipoSacado = LayoutRules::inscricao(titulo.Sacado().Pessoa, "00");

    if (titulo.PercentualMulta() > 0) {
        d.codigoMulta = titulo.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
        // The fine runs from the day interest starts.
        d.dataMulta = date(titulo.DataMoraJuros(), "ddmmyy");
        // Two decimals without a point: 2.5 goes as 250. Rounding removes the tiny remainder that
        // the multiplication can leave.
        d.valorMulta = QString::number(roundHalfEven(titulo.PercentualMulta() * 100.0));
    } else {
        d.codigoMulta = QStringLiteral("9");
        d.dataMulta = QStringLiteral("000000");
    }

    d.sequencia = int(aRemessa.size()) + 1;
    const QString detalhe =
        v7 ? buildRecordParts<D>({kDetalhe400Convenio7, kDetalhe400}, d, 400, where)
           : buildRecordParts<D>({kDetalhe400Convenio6, kDetalhe400}, d, 400, where);
    // Built from the same values as the detail; its table adds one to the sequence number.
    const QString multa = buildRecord<D>(kMulta400, d, 400, where);
    aRemessa << upperAscii(detalhe) << upperAscii(multa);
}

void TTucaBancoBrasil::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    // Taking the payee from the file starts with its convênio, which chooses the layout.
    if (TucaBoleto()->LeCedenteRetorno) {
        const ReturnLine header = lineAt(aRetorno, 1);
        const QString curto = header.at(41, 6).trimmed();
        // Mirrors the header of the remittance: zeros or blanks in the six positions mean a
        // convênio of seven digits, read from 150-156.
        cedente().Convenio =
            toIntOr(curto, 0) != 0 ? curto : header.at(150, 7).trimmed();
    }
    // Computed after the assignment above, so it follows the file's convênio when the payee is
    // taken from the file and the configured one otherwise.
    const bool v7 = convenio().size() >= 7;
    // The positions skip the convênio, as the remittance layouts place it: the long number starts
    // at 64 and 64 + 7 is 71, with ten digits left; the short one starts at 63 and 63 + 6 is 69,
    // with five left.
    readReturn400(aRetorno, {v7, v7 ? 71 : 69, v7 ? 10 : 5});
}
