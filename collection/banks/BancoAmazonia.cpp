/*
 * Works out the nosso número, check digit, barcode, printed fields and remittance file name for
 * Banco da Amazônia titles, and supplies the occurrence and motive tables for its returns. The
 * carteira and the payee's convênio steer nearly everything: together they set the width of the
 * number, and carteira 001 takes its own barcode form and prints no check digit. The barcode and
 * the check digit instead use TamanhoMaximoNossoNum, which the constructor sets to 16, as it
 * stands when they are called. Numbers pass through ajustado(), which refuses one that does not
 * fit instead of cutting it.
 */
#include "collection/banks/BancoAmazonia.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFileInfo>

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// Compared as an exact string, so a title whose carteira is "1" or "01" is handled as one of the
// other carteiras.
const QString kCarteiraLivre = QStringLiteral("001");

// The number with zeros on the left to the width; significant digits beyond it would name
// another title and are refused.
QString ajustado(const QString &numero, int width, const QString &where)
{
    // Zeros are dropped just until the number fits, then added back if it is short. With width 4,
    // "0001234" becomes "1234", "12" becomes "0012", and "12345" throws.
    QString n = numero;
    while (n.size() > width && n.startsWith('0'))
        n.remove(0, 1);
    if (n.size() > width) {
        throw Error(QStringLiteral("O nosso número %1 do %2 tem mais de %3 dígitos.")
                        .arg(numero, where)
                        .arg(width));
    }
    return n.rightJustified(width, '0');
}

// Banco do Brasil's CNAB 400 occurrences, but for code 03, which is an entry refused, and
// code 09, which this bank does not send.
const Code kOcorrencias400[] = {
    {3, toRetornoRegistroRecusado, "03-Comando recusado"},
    Occurrences::semCodigo(9),
};

// In CNAB 400 a write-off for protest reads "Protestado"; in CNAB 240, the bank's write-off
// motive 15 is an excluded title.
const Motive kBaixaProtesto400[] = {
    {15, "15-Protestado"},
};

} // namespace

TTucaBancoAmazonia::TTucaBancoAmazonia(TTucaBanco *owner) : BancoBrasilFamily(owner)
{
    // These widths feed the barcode as well as the screens: agency 3, its digit 1, convênio 4,
    // number 16 and the closing "8" make the 25 positions of the free field. Changing one of them
    // changes the barcode's length.
    Numero = 3;
    Digito = 5;
    Nome = QStringLiteral("Banco da Amazônia");
    TamanhoMaximoNossoNum = 16;
    TamanhoConta = 7;
    TamanhoAgencia = 3;
    TamanhoCarteira = 3;
    CodigosMoraAceitos = QStringLiteral("123");
    Codigos = AmazoniaCodes::tabelas();
    // remessa240() returns a reference to a function-local static, so the pointer stays valid for
    // the life of the program and is shared by every instance.
    Remessa240 = &remessa240();
}

// The last two parameters are ignored: the convênio comes from the payee, whatever the caller
// passes. It is required even for carteira 001, whose width does not depend on it. Otherwise a
// convênio of up to four characters gives 16 digits and a longer one gives 10.
int TTucaBancoAmazonia::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &,
                                                     const QString &)
{
    const QString convenio = cedente().Convenio.trimmed();
    if (convenio.isEmpty()) {
        throw Error(QStringLiteral(
            "Banco da Amazonia requer que o número do convênio seja informado."));
    }
    if (carteira == kCarteiraLivre)
        return 20;
    return convenio.size() <= 4 ? 16 : 10;
}

QString TTucaBancoAmazonia::MontarNossoNumeroCompleto(const TTucaTitulo &titulo)
{
    // The width is worked out again on each call, so a change of carteira or convênio takes effect
    // at once. A missing convênio throws from here.
    const int tamanho =
        CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), QString());
    return ajustado(titulo.NossoNumero(), tamanho, recordOf(titulo));
}

// Weights 7, 8, 9, 2 ... 9 on the first eleven digits of the number as the barcode pads it.
QString TTucaBancoAmazonia::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // For carteira 001 the number is set to the left and filled with spaces, which add nothing to
    // the sum. "12345678901" gives 7+16+27+8+15+24+35+48+63+0+9 = 252, remainder 10, digit "1".
    // For the other carteiras zeros fill the left, so the weights fall on the padded positions
    // first.
    static constexpr int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    const QString numero = digits(titulo.NossoNumero());
    const int w = TamanhoMaximoNossoNum;
    const QString s = titulo.Carteira() == kCarteiraLivre ? numero.leftJustified(w, ' ', true)
                                                          : numero.rightJustified(w, '0', true);
    int soma = 0;
    for (int i = 0; i < 11 && i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= '0' && c <= '9')
            soma += (c.unicode() - '0') * kPesos[i];
    }
    const int r = soma % 11;
    if (r == 0)
        return QStringLiteral("0");
    if (r == 1)
        return QStringLiteral("X");
    // The remainder is 2 to 10 here, so the result is one digit from 9 down to 1. Remainders 0 and
    // 1 would give 11 and 10, hence the two cases above.
    return QString::number(11 - r);
}

QString TTucaBancoAmazonia::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    QString campoLivre;
    // Both branches must yield 25 characters: 3+1+7+6+8 here and 3+1+4+16+1 below. Here a number
    // with more than seven significant digits throws in ajustado(), although the carteira itself
    // allows twenty.
    if (titulo.Carteira() == kCarteiraLivre) {
        // Agency, the last seven digits of the number and the due date.
        campoLivre = zeroPad(c.Agencia(), 3, QStringLiteral("Agência"), where)
                     + zeroPad(c.AgenciaDigito, 1, QStringLiteral("Dígito da agência"), where)
                     + ajustado(digits(titulo.NossoNumero()), 7, where)
                     + date(titulo.Vencimento(), "ddmmyy") + QStringLiteral("00000000");
    } else {
        // Agency, convênio and the number padded to the bank's width.
        campoLivre =
            zeroPad(digits(c.Agencia()), TamanhoAgencia, QStringLiteral("Agência"), where)
            + zeroPad(digits(c.AgenciaDigito), 1, QStringLiteral("Dígito da agência"), where)
            + zeroPad(digits(c.Convenio), 4, QStringLiteral("Convênio"), where)
            + ajustado(digits(titulo.NossoNumero()), TamanhoMaximoNossoNum, where)
            + QStringLiteral("8");
    }
    // Bank 003 and currency 9, four digits of due date factor, ten of amount and the free field
    // make 43 digits; the check digit completes the 44 of the barcode.
    return barcodeWithCheckDigit(
        QStringLiteral("0039") + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + campoLivre);
}

QString TTucaBancoAmazonia::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    const QString nc = MontarNossoNumeroCompleto(titulo);
    // The digit is printed for a convênio of exactly four characters outside carteira 001. The
    // test matches the 16-digit form, but a shorter convênio has that width too and prints no
    // digit.
    if (cedente().Convenio.trimmed().size() == 4 && titulo.Carteira() != kCarteiraLivre)
        return nc + '.' + CalcularDigitoVerificador(titulo);
    return nc;
}

QString TTucaBancoAmazonia::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    return c.Agencia() + '-' + c.AgenciaDigito + QStringLiteral(" / ")
           + numberOf(c.Conta(), QStringLiteral("A conta")) + '-' + c.ContaDigito;
}

QString TTucaBancoAmazonia::CalcularNomeArquivoRemessa()
{
    const TTucaBoleto *boleto = TucaBoleto();
    const QString dir = boleto->DirArqRemessa;
    auto inFolder = [&dir](const QString &name) {
        return dir.isEmpty() ? name : QDir(dir).filePath(name);
    };
    // A name set by the caller is used as it is, even if the file exists. The search for a free
    // number below applies just to generated names.
    if (!boleto->NomeArqRemessa.isEmpty())
        return inFolder(boleto->NomeArqRemessa);
    const QString stem =
        QStringLiteral("VAN_AMZ") + date(boleto->now().date(), "yyyymmdd")
        + zeroPad(cedente().CodigoCedente, 10, QStringLiteral("Código do cedente"),
                  QStringLiteral("nome do arquivo de remessa"))
        + (boleto->LayoutRemessa == TTucaLayoutRemessa::c240 ? QStringLiteral("_CNAB240REM")
                                                             : QStringLiteral("_CNAB400REM"));
    // Three digits give 999 names a day; when all exist there is no name left to take.
    for (int s = 1; s <= 999; ++s) {
        // The first number without a file is taken, so a gap left by a deleted file is filled
        // again. Nothing is created here: two calls with no file written in between return the
        // same name.
        const QString path = inFolder(stem + '.' + QString::number(s).rightJustified(3, '0'));
        if (!QFileInfo::exists(path))
            return path;
    }
    throw Error(QStringLiteral("Não há nome livre para o arquivo de remessa de hoje: os "
                               "arquivos %1 a %2 já existem na pasta \"%3\". Informe o nome "
                               "do arquivo de remessa.")
                    .arg(stem + QStringLiteral(".001"), stem + QStringLiteral(".999"), dir));
}

// Banco do Brasil's texts, chosen by the occurrence alone.
QString TTucaBancoAmazonia::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                         int codMotivo)
{
    using namespace BancoBrasilCodes;
    static const MotiveTable kMotivos240[] = {
        {toRetornoComandoRecusado, kRecusa400},
        {toRetornoBaixado, kBaixa240},
        {toRetornoBaixaSolicitada, kBaixa240},
        {toRetornoDebitoEmConta, kBaixa240},
        {toRetornoDebitoTarifas, kTarifas240},
        {toRetornoLiquidado, kLiquidacao400},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacao400},
        {toRetornoLiquidadoEmCartorio, kLiquidacao400},
        {toRetornoLiquidadoPorConta, kLiquidacao400},
        {toRetornoLiquidadoSemRegistro, kLiquidacao400},
        {toRetornoTituloPagoEmCheque, kLiquidacao400},
        {toRetornoRegistroConfirmado, kEntrada240},
        {toRetornoTipoCobrancaAlterado, kTipoCobranca400},
    };
    // CNAB 400 reads the write-off motive 15 as a protest; the rest is the same.
    static const std::vector<MotiveTable> kMotivos400 = [] {
        // These rows repeat occurrence types that kMotivos240 also holds, so they must stay ahead
        // of it for motive 15 to be found as "15-Protestado" before the write-off text of CNAB
        // 240.
        std::vector<MotiveTable> v = {
            {toRetornoBaixado, kBaixaProtesto400},
            {toRetornoBaixaSolicitada, kBaixaProtesto400},
            {toRetornoDebitoEmConta, kBaixaProtesto400},
        };
        v.insert(v.end(), std::begin(kMotivos240), std::end(kMotivos240));
        return v;
    }();
    // The same motive number can read differently in the two layouts, so the result depends on
    // which return is being read at the time of the call.
    return reading240() ? Occurrences::motiveText(kMotivos240, tipo, codMotivo)
                        : Occurrences::motiveText(kMotivos400, tipo, codMotivo);
}

Occurrences::BankCodes AmazoniaCodes::tabelas()
{
    // The unqualified kOcorrencias400 is this bank's short table. It stands before Banco do
    // Brasil's so that its entries for codes 3 and 9 take precedence.
    return {.retorno400 = {kOcorrencias400, BancoBrasilCodes::kOcorrencias400},
            .retorno240 = BancoBrasilCodes::kOcorrencias240};
}
