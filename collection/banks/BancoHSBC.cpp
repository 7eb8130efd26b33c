/*
 * Builds the printed fields, the barcode and the CNAB 400 header and detail records of HSBC
 * titles. The carteira decides the path: CSB and CNR titles differ in their nosso número, payee
 * code and free field, and a detail record is refused for a title that is not CSB.
 * MontarCampoNossoNumero feeds the CSB barcode and the detail record as well as the slip, so a
 * change to it reaches all three. Values that need work are put in a struct first, and a table of
 * positions then turns the struct into a line. Details are numbered from the list's size, so the
 * header goes in first.
 */
#include "collection/banks/BancoHSBC.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/ClassicCnab400Codes.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const LayoutRules::Especie kEspecies[] = {
    {"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
    {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"},
};

// Agency and account as the bank's records carry them: four agency digits, and the account
// digits followed by the account's check digit in seven positions.
struct Conta
{
    QString agencia;
    QString conta;
};

Conta contaCedente(const TTucaCedente &c, const QString &where)
{
    // The account and its check digit are joined before padding, so the zeros go in front of both:
    // account 123 with digit 45 gives 0012345.
    return {LayoutRules::digitsField(c.Agencia(), 4, QStringLiteral("Agência"), where),
            zeroPad(digits(c.Conta()) + c.ContaDigito, 7, QStringLiteral("Conta e dígito"),
                    where)};
}

struct Header
{
    const TTucaCedente &c;
    Conta conta;
    QString hoje{};
};

// The rows adjoin from position 1 to 400, so a changed width moves the rows after it. Positions 34
// to 44 hold the full account: the agency again, then the seven digits of account and check digit.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 1, Lit, "0"},
    {28, 4, N, "Agência", [](const Header &h) { return h.conta.agencia; }},
    {32, 2, Lit, "55"},
    {34, 4, N, "Agência", [](const Header &h) { return h.conta.agencia; }},
    {38, 7, N, "Conta", [](const Header &h) { return h.conta.conta; }},
    {45, 2, A},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "399"},
    {80, 15, Lit, "HSBC"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 5, Lit, "01600"},
    {106, 3, Lit, "BPI"},
    {109, 2, A},
    {111, 7, Lit, "LANCV08"},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail record.
struct Detalhe
{
    // The title and the payee are held by reference, so a Detalhe must not outlive the call that
    // builds its record.
    const TTucaTitulo &t;
    const TTucaCedente &c;
    Conta conta;
    QString nossoNumero{};
    QString dataDesconto{};
    QString ocorrencia{};
    QString especie{};
    QString multaAbatimento{};
    QString cep{};
    QString diasProtesto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado(); }
};
using D = Detalhe;

// The rows adjoin from position 1 to 400. A text getter stands in the fourth place after the kind
// of field; amounts and the sequence number leave it empty and give an integer through the last
// one. The discount date and value are written three times (from 74, 91 and 174), each time from
// the same source, so that the copies agree.
const Field<D> kDetalhe[] = {
    {1, 3, Lit, "102"},
    {4, 14, N, "CNPJ/CPF do cedente", [](const D &d) { return digits(d.c.CNPJCPF()); }},
    {18, 1, Lit, "0"},
    {19, 4, N, "Agência", [](const D &d) { return d.conta.agencia; }},
    {23, 2, Lit, "55"},
    {25, 4, N, "Agência", [](const D &d) { return d.conta.agencia; }},
    {29, 7, N, "Conta", [](const D &d) { return d.conta.conta; }},
    {36, 2, A},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero(); }},
    {63, 11, N, "Nosso número", [](const D &d) { return d.nossoNumero; }},
    {74, 6, A, "Data do desconto", [](const D &d) { return d.dataDesconto; }},
    {80, 11, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {91, 6, A, "Data do desconto", [](const D &d) { return d.dataDesconto; }},
    {97, 11, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {108, 1, Lit, "1"},
    {109, 2, N, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento(); }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", {}, [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
    {140, 3, Lit, "399"},
    {143, 5, Lit, "00000"},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, Lit, "N"},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento(), "ddmmyy"); }},
    {157, 2, N, "Instrução 1", [](const D &d) { return d.t.Instrucao1().trimmed(); }},
    {159, 2, N, "Instrução 2", [](const D &d) { return d.t.Instrucao2().trimmed(); }},
    {161, 13, N, "Juros de mora", {}, [](const D &d) { return centsOf(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", {}, [](const D &d) { return centsOf(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", {}, [](const D &d) { return centsOf(d.t.ValorIOF); }},
    {206, 13, A, "Multa ou abatimento", [](const D &d) { return d.multaAbatimento; }},
    {219, 2, A, "Tipo de inscrição do sacado",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do sacado", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do sacado", [](const D &d) { return d.s().NomeSacado; }},
    {275, 38, AT, "Endereço do sacado",
     [](const D &d) {
         return joinAddress(d.s().Logradouro, d.s().Numero, d.s().Complemento).trimmed();
     }},
    {313, 2, A},
    {315, 12, AT, "Bairro do sacado", [](const D &d) { return d.s().Bairro; }},
    {327, 5, N, "CEP do sacado", [](const D &d) { return d.cep.left(5); }},
    {332, 3, N, "Sufixo do CEP do sacado", [](const D &d) { return d.cep.mid(5); }},
    {335, 15, AT, "Cidade do sacado", [](const D &d) { return d.s().Cidade; }},
    {350, 2, A, "UF do sacado", [](const D &d) { return d.s().UF; }},
    {352, 39, AT, "Sacador/avalista", [](const D &d) { return d.s().Avalista(); }},
    {391, 1, A, "Emissão do boleto",
     [](const D &d) {
         return d.c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QString()
                                                                    : QStringLiteral("S");
     }},
    {392, 2, A, "Dias para protesto", [](const D &d) { return d.diasProtesto; }},
    {394, 1, Lit, "9"},
    {395, 6, N, "Sequencial", {}, [](const D &d) -> int64_t { return d.sequencia; }},
};

// Positions 206-218: the rebate of a rebate instruction, else the fine that the first
// instruction asks for, in the form that instruction takes.
QString multaAbatimento(const TTucaTitulo &t, const QString &ocorrencia, const QString &where)
{
    const auto pad = [&where](const QString &v, int width, const char *field) {
        return zeroPad(v, width, QString::fromUtf8(field), where);
    };
    // A rebate instruction whose amount is zero does not stop here: it goes on to the rules for
    // the fine.
    if ((ocorrencia == QLatin1String("04") || ocorrencia == QLatin1String("05"))
        && t.ValorAbatimento > Currency())
        return pad(cents(t.ValorAbatimento), 13, "Valor do abatimento");
    const double m = t.PercentualMulta();
    const QString instrucao = t.Instrucao1().trimmed();
    // No fine gives thirteen zeros, and so does a fine whose first instruction is none of those
    // tested below.
    if (m <= 0)
        return QString(13, '0');
    // Four digits with two decimals: 2 percent goes as 0200, and 99.99 is the highest that fits.
    const auto percentual = [&] {
        return pad(LayoutRules::hundredths(m), 4, "Percentual de multa");
    };
    const auto valorMulta = [&] {
        // The percentage is applied to the amount in whole cents and a half cent goes to the even
        // side: 2 percent of 150.25 is 2 * 15025 / 100 = 300.5, which becomes 300 and is written
        // as 0000000300.
        const double centavos = double(scaledHalfEven(t.ValorDocumento(), 2));
        return pad(QString::number(roundHalfEven(m * centavos / 100.0)), 10, "Valor da multa");
    };
    const auto diasMulta = [&] {
        return pad(QString::number(daysBetween(t.DataMoraJuros(), t.Vencimento())), 3,
                   "Dias para a multa");
    };
    // Each form has to fill the thirteen positions exactly. Here that is a six-digit date, four
    // digits of percentage and three blanks; the blanks are possible because the field is
    // alphanumeric in kDetalhe.
    if (instrucao == QLatin1String("15") || instrucao == QLatin1String("16"))
        return date(t.DataMoraJuros(), "ddmmyy") + percentual() + QStringLiteral("   ");
    // Ten digits of value and three of days: a fine of 3.00 with ten days gives 0000000300
    // followed by 010.
    if (instrucao == QLatin1String("22"))
        return valorMulta() + diasMulta();
    if (instrucao == QLatin1String("24"))
        return valorMulta() + QStringLiteral("000");
    // Six blanks stand where instructions 15 and 16 put the date, so the percentage keeps its
    // place, and the days take the last three positions.
    if (instrucao == QLatin1String("73") || instrucao == QLatin1String("74"))
        return QStringLiteral("      ") + percentual() + diasMulta();
    return QString(13, '0');
}

} // namespace

TTucaBancoHSBC::TTucaBancoHSBC(TTucaBanco *owner) : PlainTrailer400(owner)
{
    Numero = 399;
    Digito = 9;
    Nome = QStringLiteral("HSBC");
    TamanhoMaximoNossoNum = 13;
    TamanhoAgencia = 4;
    // Five account digits, which with a check digit of two make up the seven account positions of
    // the records.
    TamanhoConta = 5;
    TamanhoCarteira = 3;
    Codigos = HsbcCodes::tabelas();
}

bool TTucaBancoHSBC::isCSB(const TTucaTitulo &titulo)
{
    // The match is exact and case sensitive. Whatever fails it is handled as CNR in the printed
    // fields, while the barcode and the remittance refuse an unknown carteira.
    return titulo.Carteira() == QLatin1String("CSB");
}

int TTucaBancoHSBC::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &,
                                                 const QString &)
{
    const QString c = carteira.trimmed();
    // Without a carteira there is no way to choose between 5 and 13, so a blank one is an error.
    // Any carteira other than CSB gets 13 without complaint.
    if (c.isEmpty()) {
        throw Error(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do "
                                   "Nosso Número."));
    }
    // The size belongs to the carteira of the title at hand: a CSB title does not shrink the
    // CNR titles that follow it.
    return c == QLatin1String("CSB") ? 5 : TamanhoMaximoNossoNum;
}

// The first digit covers the thirteen-digit number alone. The second covers a sum: the number with
// the first digit and "4" appended, plus the payee code, plus the due date read as a number. If
// the first digit of number 1234 were 5, payee code 1234567 and a due date of 1 July 2025 would
// give 123454 + 1234567 + 10725 = 1368746. A changed due date therefore can change the printed
// number.
QString TTucaBancoHSBC::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const QString n = zeroPad(titulo.NossoNumero().right(13), 13, QStringLiteral("Nosso número"),
                              where);
    const int d1 = LayoutRules::modulo11(Modulo, n).digit;
    // The due date and the payee code take part in the second digit.
    const qint64 a = (n + QString::number(d1) + QStringLiteral("4")).toLongLong();
    const qint64 b = LayoutRules::requireNumber(cedente().CodigoCedente,
                                                QStringLiteral("O código do cedente"), where);
    // As a number the date loses its leading zero: 010725 counts as 10725. Text that is not a
    // number counts as 0.
    const qint64 c = date(titulo.Vencimento(), "ddmmyy").toLongLong();
    const int d2 = LayoutRules::modulo11(Modulo, QString::number(a + b + c)).digit;
    return QString::number(d1) + QStringLiteral("4") + QString::number(d2);
}

QString TTucaBancoHSBC::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    if (!isCSB(titulo))
        return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);

    const QString where = recordOf(titulo);
    const QString nn = titulo.NossoNumero();
    QString base;
    // A short number is only the title's own part and needs the payee's convênio in front:
    // convênio 12345 and number 678 give 1234500678. A longer one is not given the prefix.
    if (nn.size() <= 5) {
        base = zeroPad(cedente().Convenio.trimmed(), 5, QStringLiteral("Convênio"), where)
               + nn.rightJustified(5, '0');
    } else {
        // Only zeros may be left out of the ten positions.
        if (digits(nn.left(nn.size() - 10)).toLongLong() != 0 || !isNumber(nn)) {
            throw Error(QStringLiteral("O nosso número %1 do %2 não cabe nas 10 posições da "
                                       "carteira CSB do HSBC.")
                            .arg(nn, where));
        }
        // A twelve-digit 001234567890 gives 1234567890, but 011234567890 has been refused above,
        // since cutting it would lose a digit that tells titles apart.
        base = nn.right(10);
    }
    // The extra argument 7 sets this digit apart from those of CalcularDigitoVerificador, so one
    // cannot stand in for the other. Ten digits and this one fill the eleven positions that the
    // barcode and the detail record give the number.
    return base + QString::number(LayoutRules::modulo11(Modulo, base, 7).digit);
}

QString TTucaBancoHSBC::MontarCampoCodigoCedente(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    return isCSB(titulo) ? c.Agencia() + '-' + c.CodigoCedente : c.CodigoCedente;
}

QString TTucaBancoHSBC::FormatarDataJuliana(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("0000");
    // The day comes first and the year last: 15 February 2024 is day 46 and gives 0464, and 31
    // December 2024 gives 3664.
    return QString::number(data.dayOfYear()).rightJustified(3, '0')
           + QString::number(data.year() % 10);
}

QString TTucaBancoHSBC::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString carteira = titulo.Carteira();
    // Tested before anything is built, because the else branch below would otherwise encode an
    // unknown carteira as CNR.
    if (carteira != QLatin1String("CSB") && carteira != QLatin1String("CNR")) {
        throw Error(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou "
                                   "\"2\""));
    }
    const QString where = recordOf(titulo);
    const TTucaCedente &c = cedente();
    // The CSB form goes into the barcode whole, check digit included. The CNR form has a hyphen
    // and three check characters, so its branch takes the bare number from the title.
    const QString nossoNumero = MontarCampoNossoNumero(titulo);
    QString campoLivre;
    if (isCSB(titulo)) {
        const QString digitoConta =
            LayoutRules::digitsField(c.ContaDigito, 2, QStringLiteral("Dígito da conta"), where);
        // The CSB free field has 11 + 4 + 5 + 2 + 3 = 25 positions.
        campoLivre = zeroPad(nossoNumero, 11, QStringLiteral("Nosso número"), where)
                     + LayoutRules::digitsField(c.Agencia(), 4, QStringLiteral("Agência"), where)
                     + LayoutRules::digitsField(c.Conta(), 5, QStringLiteral("Conta"), where)
                     + digitoConta + QStringLiteral("001");
    } else {
        // The CNR free field has 7 + 13 + 4 + 1 = 25 positions. A title with no due date keeps
        // that length, as the date part is then "0000".
        campoLivre = zeroPad(c.CodigoCedente.trimmed(), 7, QStringLiteral("Código do cedente"),
                             where)
                     + zeroPad(titulo.NossoNumero(), 13, QStringLiteral("Nosso número"), where)
                     + FormatarDataJuliana(titulo.Vencimento()) + QStringLiteral("2");
    }
    // Bank, currency, due factor, amount and free field make 3 + 1 + 4 + 10 + 25 = 43 digits, and
    // the check digit brings the barcode to 44.
    return barcodeWithCheckDigit(
        QString::number(Numero).rightJustified(3, '0') + QStringLiteral("9")
        + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

// The remittance number is ignored, as this header has no field for it.
void TTucaBancoHSBC::GerarRegistroHeader400(int, QStringList &aRemessa)
{
    const QString where = QStringLiteral("registro header");
    const Header h{cedente(), contaCedente(cedente(), where),
                   date(TucaBoleto()->now().date(), "ddmmyy")};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, where));
}

void TTucaBancoHSBC::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    // Titles of collection without registration are never sent to the bank.
    if (!isCSB(titulo)) {
        throw Error(QStringLiteral("O %1 é da carteira \"%2\": o arquivo de remessa do HSBC "
                                   "leva somente títulos da carteira CSB (cobrança "
                                   "registrada).")
                        .arg(where, titulo.Carteira()));
    }
    const TTucaCedente &c = cedente();
    D d{titulo, c, contaCedente(c, where)};
    d.nossoNumero = digits(MontarCampoNossoNumero(titulo));
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());
    d.ocorrencia =
        LayoutRules::remittanceCode(ClassicCnab400::instrucoes(), titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);
    // Needs the occurrence set above, since codes 04 and 05 can put a rebate here in place of a
    // fine.
    d.multaAbatimento = multaAbatimento(titulo, d.ocorrencia, where);
    // Taking out the hyphen lets the table split the code by position: 12345-678 becomes 12345 and
    // 678.
    d.cep = digits(titulo.Sacado().CEP);
    // Without a protest date the text stays empty, so the field goes blank and not as zero days.
    // Two positions hold up to 99 days.
    if (titulo.DataProtesto().isValid()) {
        d.diasProtesto =
            zeroPad(QString::number(daysBetween(titulo.Vencimento(), titulo.DataProtesto())), 2,
                    QStringLiteral("Dias para protesto"), where);
    }
    // Taken before the append, so the first title after the header gets 2.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
}
