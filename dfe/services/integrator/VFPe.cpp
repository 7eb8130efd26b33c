/*
 * Translates the requests and answers of the VFP-e component between objects and XML text; sending
 * is left to others. A request's AsXMLString lists its fields as named text parameters and has
 * GerarXMLComando wrap them with the session number and the validator key. An answer's SetXML
 * keeps the raw text, picks fields out of it by tag name through Campos and lets LerResposta fill
 * the integrator header. Each Clear assigns a newly built object, so the defaults are those of the
 * class declaration, and the methods that read XML call it first so that nothing from an earlier
 * text remains.
 */
#include "dfe/services/integrator/VFPe.h"

#include "dfe/model/Leitor.h"
#include "platform/Format.h"

#include <QLocale>

namespace {

const QString kVFPe = QStringLiteral("VFP-e");

QString texto(int valor)
{
    return QString::number(valor);
}

QString duasCasas(double valor)
{
    return Format::roundedText(valor, 2);
}

// Flags travel as the lowercase words true and false, not as digits.
QString logico(bool valor)
{
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

// Reads fields anywhere in an answer, by tag name without regard to case.
class Campos
{
public:
    // Setting Grupo to the whole text lets rCampo search all of it without an rExtrai beforehand,
    // so a field is found at whatever depth it stands.
    explicit Campos(const QString &xml) { m_leitor.Arquivo = xml; m_leitor.Grupo = xml; }
    QString str(const char *tag) { return m_leitor.rCampo(tcStr, QLatin1String(tag)).toString(); }
    int inteiro(const char *tag) { return m_leitor.rCampo(tcInt, QLatin1String(tag)).toInt(); }
    double decimal(const char *tag)
    {
        return m_leitor.rCampo(tcDe2, QLatin1String(tag)).toDouble();
    }

private:
    TLeitor m_leitor;
};

// Whether an answer has the integrator's envelope or a result element at all; an answer
// without either is taken whole as the result.
bool temRetornoOuIntegrador(const QString &xml)
{
    // A plain substring test, not a parse: either word in any case and at any place counts, also
    // as part of a longer tag such as IntegradorResposta. The bare text 4711 has neither and gives
    // false.
    return xml.contains(QLatin1String("retorno"), Qt::CaseInsensitive)
        || xml.contains(QLatin1String("Integrador"), Qt::CaseInsensitive);
}

} // namespace

// A validator key of this program's own choosing; installations whose validator wants the
// total as text set theirs.
QString TEnviarPagamento::ChaveValidadorValorTexto =
    QStringLiteral("6E6E6F3B-1D2C-4E8F-9A7B-2C3D4E5F6A7B");

// ---- requests --------------------------------------------------------------------------

void TEnviarPagamento::Clear()
{
    *this = TEnviarPagamento();
}

QString TEnviarPagamento::AsXMLString() const
{
    // Under this one key the total is written in its shortest form with a decimal comma: 10.5
    // becomes 10,5 and 1234.0 becomes 1234. QString::number ignores the locale, so the point to
    // replace is sure to be there when decimals are. Other keys get the total rounded to two
    // places, as IcmsBase is in both cases. The key is compared on each call, so a changed
    // ChaveValidadorValorTexto takes effect with the next request.
    const QString valorTotal = ChaveAcessoValidador == ChaveValidadorValorTexto
        ? QString::number(ValorTotalVenda, 'f', QLocale::FloatingPointShortest)
              .replace(QLatin1Char('.'), QLatin1Char(','))
        : duasCasas(ValorTotalVenda);
    // The names in this list are the parameter names the integrator receives, and the list order
    // is the order in the file. The key is passed by address, so the Construtor group is written
    // even when the key is empty.
    return GerarXMLComando(Identificador, kVFPe, QStringLiteral("EnviarPagamento"),
                           {{QStringLiteral("ChaveRequisicao"), ChaveRequisicao},
                            {QStringLiteral("Estabelecimento"), Estabelecimento},
                            {QStringLiteral("SerialPos"), SerialPOS},
                            {QStringLiteral("Cnpj"), CNPJ},
                            {QStringLiteral("IcmsBase"), duasCasas(IcmsBase)},
                            {QStringLiteral("ValorTotalVenda"), valorTotal},
                            {QStringLiteral("HabilitarMultiplosPagamentos"),
                             logico(HabilitarMultiplosPagamentos)},
                            {QStringLiteral("HabilitarControleAntiFraude"),
                             logico(HabilitarControleAntiFraude)},
                            {QStringLiteral("CodigoMoeda"), CodigoMoeda},
                            {QStringLiteral("EmitirCupomNFCE"), logico(EmitirCupomNFCE)},
                            {QStringLiteral("OrigemPagamento"), OrigemPagamento}},
                           &ChaveAcessoValidador);
}

void TEnviarPagamento::SetAsXMLString(const QString &AValue)
{
    // Fields not read below, such as CodigoMoeda and the three flags, are left at their defaults
    // by this call. AValue must not refer to a string inside this object, because Clear would
    // reset it before it is read.
    Clear();
    Campos c(AValue);
    Identificador = c.inteiro("identificador");
    ChaveAcessoValidador = c.str("chaveAcessoValidador");
    ChaveRequisicao = c.str("chaveRequisicao");
    Estabelecimento = c.str("Estabelecimento");
    CNPJ = c.str("CNPJ");
    SerialPOS = c.str("SerialPOS");
    IcmsBase = c.decimal("IcmsBase");
    ValorTotalVenda = c.decimal("ValorTotalVenda");
}

void TStatusPagamento::Clear()
{
    *this = TStatusPagamento();
}

QString TStatusPagamento::AsXMLString() const
{
    // The method name sent is EnviarStatusPagamento, which differs from the class name. Parameters
    // are text, so the whole numbers pass through texto and the amount is rounded to two places.
    return GerarXMLComando(
        Identificador, kVFPe, QStringLiteral("EnviarStatusPagamento"),
        {{QStringLiteral("CodigoAutorizacao"), CodigoAutorizacao},
         {QStringLiteral("Bin"), Bin},
         {QStringLiteral("DonoCartao"), DonoCartao},
         {QStringLiteral("DataExpiracao"), DataExpiracao},
         {QStringLiteral("InstituicaoFinanceira"), InstituicaoFinanceira},
         {QStringLiteral("Parcelas"), texto(Parcelas)},
         {QStringLiteral("CodigoPagamento"), CodigoPagamento},
         {QStringLiteral("ValorPagamento"), duasCasas(ValorPagamento)},
         {QStringLiteral("idFila"), texto(IDFila)},
         {QStringLiteral("Tipo"), Tipo},
         {QStringLiteral("UltimosQuatroDigitos"), texto(UltimosQuatroDigitos)}},
        &ChaveAcessoValidador);
}

void TVerificarStatusValidador::Clear()
{
    *this = TVerificarStatusValidador();
}

QString TVerificarStatusValidador::AsXMLString() const
{
    // Parameter names are spelled per method: the same field goes out as cnpj here, as Cnpj in
    // EnviarPagamento and as CNPJ in RespostaFiscal. Keep each spelling when moving code between
    // requests.
    return GerarXMLComando(Identificador, kVFPe, QStringLiteral("VerificarStatusValidador"),
                           {{QStringLiteral("idFila"), texto(IDFila)},
                            {QStringLiteral("cnpj"), CNPJ}},
                           &ChaveAcessoValidador);
}

void TRespostaFiscal::Clear()
{
    *this = TRespostaFiscal();
}

QString TRespostaFiscal::AsXMLString() const
{
    // Apart from the queue number, the fields go out exactly as the caller filled them, with no
    // formatting here.
    return GerarXMLComando(Identificador, kVFPe, QStringLiteral("RespostaFiscal"),
                           {{QStringLiteral("idFila"), texto(IDFila)},
                            {QStringLiteral("ChaveAcesso"), ChaveAcesso},
                            {QStringLiteral("Nsu"), Nsu},
                            {QStringLiteral("NumerodeAprovacao"), NumerodeAprovacao},
                            {QStringLiteral("Bandeira"), Bandeira},
                            {QStringLiteral("Adquirente"), Adquirente},
                            {QStringLiteral("CNPJ"), CNPJ},
                            {QStringLiteral("ImpressaoFiscal"), ImpressaoFiscal},
                            {QStringLiteral("NumeroDocumento"), NumeroDocumento}},
                           &ChaveAcessoValidador);
}

// ---- answers ---------------------------------------------------------------------------

void TRespostaPagamento::Clear()
{
    *this = TRespostaPagamento();
}

void TRespostaPagamento::SetXML(const QString &AValue)
{
    // Clear has to come before FXML is stored, since it resets that field too. It also matters for
    // the header: LerResposta leaves old values standing when the text has no Integrador element.
    Clear();
    FXML = AValue;
    Campos c(AValue);
    IDPagamento = c.inteiro("IDPagamento");
    Mensagem = c.str("Mensagem");
    StatusPagamento = c.str("StatusPagamento");
    Retorno = c.str("retorno");
    IntegradorResposta.LerResposta(AValue);
}

void TRespostaStatusPagamento::Clear()
{
    *this = TRespostaStatusPagamento();
}

void TRespostaStatusPagamento::SetXML(const QString &AValue)
{
    Clear();
    FXML = AValue;
    // EnviaComando normally hands back the bare content of the result element, so a text such as
    // 987 becomes Retorno unchanged and the header keeps its defaults. A whole answer, as returned
    // for the code EE, goes on to the tag search below.
    if (!temRetornoOuIntegrador(AValue)) {
        Retorno = AValue;
        return;
    }
    Retorno = Campos(AValue).str("retorno");
    IntegradorResposta.LerResposta(AValue);
}

void TRespostaVerificarStatusValidador::Clear()
{
    *this = TRespostaVerificarStatusValidador();
}

void TRespostaVerificarStatusValidador::SetXML(const QString &AValue)
{
    Clear();
    FXML = AValue;
    // No test for a bare result is needed here: the fields are looked up by tag in the whole text,
    // so they are found both in a full answer and in the content cut out of its result element.
    Campos c(AValue);
    CodigoAutorizacao = c.str("CodigoAutorizacao");
    Bin = c.str("Bin");
    DonoCartao = c.str("DonoCartao");
    DataExpiracao = c.str("DataExpiracao");
    InstituicaoFinanceira = c.str("InstituicaoFinanceira");
    Parcelas = c.inteiro("Parcelas");
    UltimosQuatroDigitos = c.inteiro("UltimosQuatroDigitos");
    CodigoPagamento = c.str("CodigoPagamento");
    ValorPagamento = c.decimal("ValorPagamento");
    IDFila = c.inteiro("idFila");
    Tipo = c.str("Tipo");
    Retorno = c.str("retorno");
    // Fills the header when the text still has its Integrador envelope; with a bare result it
    // stays at zero and empty strings.
    IntegradorResposta.LerResposta(AValue);
}

void TRetornoRespostaFiscal::Clear()
{
    *this = TRetornoRespostaFiscal();
}

void TRetornoRespostaFiscal::SetXML(const QString &AValue)
{
    Clear();
    FXML = AValue;
    // The result of this method is a single identifier. Without an envelope the text 4711 is
    // itself the IdRespostaFiscal; otherwise it is taken from the retorno element and the header
    // is read as well.
    if (!temRetornoOuIntegrador(AValue)) {
        IdRespostaFiscal = AValue;
        return;
    }
    IdRespostaFiscal = Campos(AValue).str("retorno");
    IntegradorResposta.LerResposta(AValue);
}
