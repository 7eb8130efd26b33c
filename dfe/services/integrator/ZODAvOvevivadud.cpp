/*
 * Sends commands to the payment integrator through one TComandoIntegrador and logs both
 * directions. Generic commands go through Enviar, which turns the name, component and parameter
 * lines into XML and splits the reply; the typed payment operations share enviarVFPe, which parses
 * the reply into an answer object. Both paths draw a session number first and keep it in
 * FNumeroSessao. Log text, errors included, passes through DoLog, where card data is masked before
 * the hook or the log file receives it.
 */
#include "dfe/services/integrator/ZODAvOvevivadud.h"

#include "dfe/services/integrator/VFPe.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Session numbers run from 0 to this value less one.
constexpr int kLimiteSessao = 999999;

const QString kMascara = QStringLiteral("****");

} // namespace

QString MascararDadosCartao(const QString &ATexto)
{
    // Group 1 keeps everything up to the value and group 2 the closing tag, so only the text
    // between is replaced: <Nome>Bin</Nome><Valor>123456</Valor> becomes
    // <Nome>Bin</Nome><Valor>****</Valor>.
    static const QRegularExpression parametro(
        QStringLiteral("(<Nome>\\s*(?:Bin|DonoCartao|DataExpiracao|UltimosQuatroDigitos)\\s*"
                       "</Nome>\\s*<Valor>)[^<]*(</Valor>)"),
        QRegularExpression::CaseInsensitiveOption);
    // Here the element name is itself group 2, so that the closing tag must repeat it; the closing
    // tag is therefore group 3. Attributes are accepted only after white space, which keeps longer
    // names starting with Bin from matching.
    static const QRegularExpression elemento(
        QStringLiteral("(<(Bin|DonoCartao|DataExpiracao|UltimosQuatroDigitos)(?:\\s[^>]*)?>)"
                       "[^<]*(</\\2>)"),
        QRegularExpression::CaseInsensitiveOption);
    QString texto = ATexto;
    texto.replace(parametro, QLatin1String("\\1") + kMascara + QLatin1String("\\2"));
    texto.replace(elemento, QLatin1String("\\1") + kMascara + QLatin1String("\\3"));
    return texto;
}

ZODAvOvevivadud::ZODAvOvevivadud(QObject *AOwner)
    : QObject(AOwner), FComandoIntegrador(std::make_unique<TComandoIntegrador>(this))
{
    // The integrator's two folders; the installation points them where its program runs.
    SetPastaInput(QStringLiteral("/Integrador/Input/"));
    SetPastaOutput(QStringLiteral("/Integrador/Output/"));
}

ZODAvOvevivadud::~ZODAvOvevivadud() = default;

void ZODAvOvevivadud::Clear()
{
    FNumeroSessao = 0;
    NomeMetodo.clear();
    NomeComponente.clear();
    Parametros.clear();
}

void ZODAvOvevivadud::SetNomeMetodo(const QString &ANomeMetodo, bool Homologacao)
{
    NomeMetodo = Homologacao ? QLatin1Char('H') + ANomeMetodo : ANomeMetodo;
}

int ZODAvOvevivadud::GerarNumeroSessao()
{
    const int sorteado = int(QRandomGenerator::system()->bounded(kLimiteSessao));
    int numero = sorteado;
    // The hook receives the drawn number and may change it in place. The result can still be 0,
    // because the draw itself includes 0.
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(numero);
    if (numero <= 0)
        numero = sorteado;
    FNumeroSessao = numero;
    return numero;
}

void ZODAvOvevivadud::raise(const QString &Msg)
{
    // Logged before the throw, so the error leaves a trace even when a caller catches the
    // exception.
    DoLog(QLatin1String("EIntegradorException: ") + Msg);
    throw EIntegradorException(Msg);
}

QString ZODAvOvevivadud::Enviar(bool AdicionarNumeroSessao)
{
    Respostas.clear();
    FComandoIntegrador->Clear();
    const int sessao = GerarNumeroSessao();
    // The session line goes into Parametros itself, ahead of the caller's lines, and remains there
    // after the call.
    if (AdicionarNumeroSessao)
        Parametros.prepend(QLatin1String("numeroSessao=") + QString::number(sessao));

    QList<TParametroIntegrador> parametros;
    for (const QString &linha : std::as_const(Parametros)) {
        // Only the first equals sign separates: "a=b=c" gives the name "a" and the value "b=c". A
        // line without one becomes a name with an empty value.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            parametros.append({linha, QString()});
        else
            parametros.append({linha.left(igual), linha.mid(igual + 1)});
    }
    const QString xml = GerarXMLComando(sessao, NomeComponente, NomeMetodo, parametros);
    // Nothing is sent without a method name, but by now Respostas is already empty and the session
    // number renewed.
    if (NomeMetodo.isEmpty())
        raise(QStringLiteral("NomeMetodo não definido"));

    DoLog(QStringLiteral("Sessão: %1, Dados: %2").arg(sessao).arg(xml));
    QString resultado = FComandoIntegrador->EnviaComando(
        sessao,
        NomeMetodo + QLatin1Char('-')
            + FComandoIntegrador->now().toString(QStringLiteral("yyyyMMddHHmmss")),
        xml, 0);
    DoLog(QStringLiteral("Sessão: %1, Resposta: %2").arg(sessao).arg(resultado));

    // An empty result counts as failure; the command's own error text is preferred over the
    // general message.
    if (resultado.isEmpty()) {
        const QString erro = FComandoIntegrador->Erro();
        raise(erro.isEmpty() ? QStringLiteral("Sem resposta do Integrador") : erro);
    }
    // Drops a leading backslash and quote, two characters, so that they do not end up in the first
    // entry of Respostas: \"12|ok gives "12" and "ok".
    if (resultado.startsWith(QLatin1String("\\\"")))
        resultado.remove(0, 2);
    Respostas << resultado.split(QLatin1Char('|'));
    return resultado;
}

// Common path of the four typed operations. It changes the caller's request: Identificador takes
// the new session number, and must do so before AsXMLString builds the text. The answer is parsed
// from Resposta(), not from the value EnviaComando returns, and unlike Enviar this method does not
// test for an empty reply itself.
template <typename Answer, typename Request>
std::unique_ptr<Answer> ZODAvOvevivadud::enviarVFPe(Request &request, const QString &metodo)
{
    auto resposta = std::make_unique<Answer>();
    const int sessao = GerarNumeroSessao();
    request.Identificador = sessao;
    const QString xml = request.AsXMLString();
    DoLog(metodo + QLatin1String("( ") + xml + QLatin1String(" )"));
    FComandoIntegrador->EnviaComando(sessao, metodo, xml, 0);
    resposta->SetXML(FComandoIntegrador->Resposta());
    return resposta;
}

std::unique_ptr<TRespostaPagamento> ZODAvOvevivadud::EnviarPagamento(TEnviarPagamento &Pagamento)
{
    return enviarVFPe<TRespostaPagamento>(Pagamento, QStringLiteral("EnviarPagamento"));
}

std::unique_ptr<TRespostaStatusPagamento> ZODAvOvevivadud::EnviarStatusPagamento(
    TStatusPagamento &Status)
{
    return enviarVFPe<TRespostaStatusPagamento>(Status, QStringLiteral("EnviarStatusPagamento"));
}

std::unique_ptr<TRespostaVerificarStatusValidador> ZODAvOvevivadud::VerificarStatusValidador(
    TVerificarStatusValidador &Verificar)
{
    return enviarVFPe<TRespostaVerificarStatusValidador>(
        Verificar, QStringLiteral("VerificarStatusValidador"));
}

std::unique_ptr<TRetornoRespostaFiscal> ZODAvOvevivadud::RespostaFiscal(TRespostaFiscal &Resposta)
{
    return enviarVFPe<TRetornoRespostaFiscal>(Resposta, QStringLiteral("RespostaFiscal"));
}

QString ZODAvOvevivadud::ConsultarNumeroSessaoIntegrador(int ANumeroSessao)
{
    DoLog(QStringLiteral("ConsultarNumeroSessaoIntegrador( %1 )").arg(ANumeroSessao));
    // Discards any generic command the caller had prepared. The session asked about travels as a
    // parameter, hence the false below; Enviar still draws a number of its own, and that is what
    // NumeroSessao() gives afterwards.
    Clear();
    NomeComponente = QStringLiteral("ConsultaNumeroSessao");
    NomeMetodo = QStringLiteral("numeroSessao");
    Parametros << QLatin1String("numeroSessao=") + QString::number(ANumeroSessao);
    return Enviar(false);
}

void ZODAvOvevivadud::DoLog(const QString &AString)
{
    // Masking comes first so that the hook and the file both get the masked line. Without a hook
    // tratado stays false and the file is used; a file that cannot be opened is skipped without an
    // error.
    const QString linha = MascararDadosCartao(AString);
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(linha, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    QFile arquivo(ArqLOG);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    arquivo.write(Cp1252::encode(
        FComandoIntegrador->now().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"))
        + QLatin1String(" - ") + linha + QLatin1String("\r\n")));
}
