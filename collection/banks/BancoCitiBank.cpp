// Citibank: nosso número and its digit, the barcode and the CNAB 240 remittance.
#include "collection/banks/BancoCitiBank.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;

// Movements of the remittance; any other occurrence registers the title ("01").
const Occurrences::Code kMovimentos[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {11, toRemessaSustarProtesto, nullptr},
};

using Cnab240::Row;
using R = Cnab240::Record;

// The payee is identified by CodigoCedente alone: the columns from 53 to 58 and 71 to 72 are fixed
// zeros or have no value, whatever branch and account the payee has.
const Row kArquivoHeader[] = {
    {33, 20, A, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente; }},
    {53, 5, Lit, "00000"},
    {58, 1, A},
    {71, 2, A},
    {164, 3, Lit, "040"},
    {167, 5, Lit, "01600"},
};

// The payee's fields repeat those of the file header one column later: 33 becomes 34, 53 becomes
// 54, 58 becomes 59 and 71 becomes 72.
const Row kLoteHeader[] = {
    {14, 3, Lit, "030"},
    {34, 20, A, "Código do beneficiário", [](const R &r) { return r.c.CodigoCedente; }},
    {54, 5, Lit, "00000"},
    {59, 1, A},
    {72, 2, A},
    {184, 8, Lit, "00000000"},
};

// The Cosmos account without the agency, the nosso número with its digit, the carteira's
// modality and who prints the slip.
const Row kSegmentoP[] = {
    {18, 5, Lit, "00000"},
    {23, 1, A},
    {36, 2, A},
    {38, 12, A, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {50, 8, A},
    {58, 1, A, "Modalidade", [](const R &r) { return r.c.Modalidade.left(1); }},
    {60, 1, A},
    {61, 1, A, "Emissão do boleto", [](const R &r) { return r.emissao; }},
    {62, 1, A},
    {63, 10, A, "Número do documento", [](const R &r) { return r.t().NumeroDocumento(); }},
    {73, 5, A},
    {118, 1, Lit, "1"},
    {119, 8, Lit, "00000000"},
    {127, 15, N, "Juros de mora", {}, [](const R &r) { return centsOf(r.t().ValorMoraJuros); }},
    {142, 1, Lit, "1"},
    {143, 8, A, "Data do desconto",
     [](const R &r) {
         // A discount is granted up to the due date. Without one the date is eight zeros, in step
         // with the zero amount in the next field.
         return r.t().ValorDesconto.isZero() ? QStringLiteral("00000000")
                                             : date(r.t().Vencimento(), "ddmmyyyy");
     }},
    {151, 15, N, "Valor do desconto", {}, [](const R &r) { return centsOf(r.t().ValorDesconto); }},
    {196, 25, A, "Identificação do título", [](const R &r) { return r.t().NumeroDocumento(); }},
    {225, 3, A},
};

const Row kSegmentoQ[] = {
    {74, 40, AT, "Endereço do pagador",
     [](const R &r) {
         QString endereco = r.p().Logradouro;
         // The comma is added only together with a number: "Rua das Flores" with "120" gives "Rua
         // das Flores, 120", and without a number the street stands alone.
         if (!r.p().Numero.isEmpty())
             endereco += QStringLiteral(", ") + r.p().Numero;
         return endereco.trimmed();
     }},
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const R &r) {
         // A guarantor's number of zeros only is no guarantor.
         if (LayoutRules::withoutLeadingZeros(digits(r.a().CNPJCPF)).isEmpty())
             return QStringLiteral("0");
         // Pessoa counts only once a real document is present, since it holds some value even on a
         // title without a guarantor.
         return LayoutRules::tipoInscricao(r.a().Pessoa);
     }},
    {210, 9, N},
    {219, 22, A},
};

// The batch counts two records a title and the two headers of the remittance's entries.
const Row kLoteTrailer[] = {
    {18, 6, N, "Registros do lote", [](const R &r) { return QString::number(r.entradas * 2); }},
    {24, 6, N, "Títulos do lote", [](const R &r) { return QString::number(r.entradas - 1); }},
};

// The value entradas is the number of titles plus one. With 10 titles it is 11: the batch trailer
// reports 22 records (20 segments, the batch header and trailer) and 10 titles, and this one
// reports 24, adding the file's own header and trailer.
const Row kArquivoTrailer[] = {
    {24, 6, N, "Registros do arquivo",
     [](const R &r) { return QString::number(r.entradas * 2 + 2); }},
};

} // namespace

// The sizes fit the layouts below: 11 digits of nosso número and the check digit fill the 12
// columns of segment P. The account size of 12 is also why MontarCodigoBarras has to strip zeros.
TTucaBancoCitiBank::TTucaBancoCitiBank(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 745;
    Digito = 5;
    Nome = QStringLiteral("CITIBANK");
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 12;
    TamanhoCarteira = 3;
    // Points to a static table shared by all objects of the class, so it stays valid and must not
    // be deleted.
    Remessa240 = &remessa240();
}

// The printed field, the barcode and segment P all take the digit from here, which keeps the three
// in agreement.
QString TTucaBancoCitiBank::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return QString::number(LayoutRules::modulo11(Modulo, titulo.NossoNumero()).digit);
}

QString TTucaBancoCitiBank::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

// A blank digit is left out together with its dash: branch 00001 without a digit and account
// 000123456789 with digit 0 give "00001/000123456789-0".
QString TTucaBancoCitiBank::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    const auto digito = [](const QString &d) {
        return d.trimmed().isEmpty() ? QString() : QStringLiteral("-") + d;
    };
    return c.Agencia().right(5) + digito(c.AgenciaDigito) + '/' + c.Conta()
           + digito(c.ContaDigito);
}

QString TTucaBancoCitiBank::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The Cosmos account is ten digits with its check digit; the barcode takes its last nine.
    // Zeros that the account size added in front are not part of it.
    const TTucaCedente &c = cedente();
    // Account 000123456789 with digit 0 gives 13 digits; the loop drops three zeros, leaving
    // 1234567890, and the barcode takes 234567890.
    QString cosmos = digits(c.Conta()) + digits(c.ContaDigito);
    // Stopping at ten digits keeps a zero that belongs to the account: 0000123456789 becomes
    // 0123456789. An account with more than ten significant digits is not shortened here and goes
    // on to zeroPad as it is.
    while (cosmos.size() > 10 && cosmos.startsWith('0'))
        cosmos.remove(0, 1);
    cosmos = zeroPad(cosmos, 10, QStringLiteral("Conta Cosmos"), where);
    // The parts add up to 43 digits: bank 3, currency 1, due factor 4, amount 10, the fixed "3",
    // carteira 3, account 9 and nosso número 12. barcodeWithCheckDigit supplies the 44th, so every
    // part must keep its exact width.
    const QString codigo =
        QStringLiteral("745") + '9' + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + '3'
        + LayoutRules::digitsField(titulo.Carteira(), 3, QStringLiteral("Carteira"), where)
        + cosmos.mid(1)
        + zeroPad(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 12,
                  QStringLiteral("Nosso número"), where);
    return barcodeWithCheckDigit(codigo);
}

// The order of the list is the order of the segments, P and then Q. Each bank table comes after
// the shared one for the same record.
const Cnab240::Remittance &TTucaBancoCitiBank::remessa240()
{
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kCepEmDuasPartes, kSegmentoQ}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .movimentos = kMovimentos,
        .numbering = Cnab240::Numbering::ByList,
    };
    return r;
}

// Works out the values that the segment tables and the shared rows take from the record, so it has
// to run for each title before its lines are written.
void TTucaBancoCitiBank::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    // Number and digit are joined without the dash that MontarCampoNossoNumero prints, because the
    // column holds only 12 characters.
    r.nossoNumero = titulo.NossoNumero() + CalcularDigitoVerificador(titulo);
    // Citibank prints the slip unless the payee does.
    r.emissao = r.c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                     : QStringLiteral("1");
    // Upper case first, so "dm" counts as "DM". Kinds other than DM and DMI, an empty one
    // included, go out as "99".
    const QString e = titulo.EspecieDoc.toUpper();
    r.especie = e == QLatin1String("DM") || e == QLatin1String("DMI") ? QStringLiteral("03")
                                                                      : QStringLiteral("99");
    const QDate venc = titulo.Vencimento();
    // The date must be later than the due date; protest on the due date itself counts as none.
    // Five days after it gives code "1" and "5" days.
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        r.codigoProtesto = QStringLiteral("1");
        r.diasProtesto = QString::number(daysBetween(venc, titulo.DataProtesto()));
    } else {
        // Code and days are set together in both branches, so that "no protest" never goes out
        // with a number of days.
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }
    // Like the protest, a write-off date counts only when it is valid and after the due date.
    r.codigoBaixa = titulo.DataBaixa.isValid() && titulo.DataBaixa > venc ? QStringLiteral("1")
                                                                          : QStringLiteral("2");
    // Segment Q writes the CEP in two parts, so it needs all eight digits: "01310-100" becomes
    // "01310100", and "1310100" gets its lost zero back. An empty CEP becomes eight zeros.
    r.cep = digits(titulo.Sacado().CEP).rightJustified(8, '0');
}
