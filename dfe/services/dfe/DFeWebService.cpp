/*
 * Runs one SOAP call to a web service from start to end, with Executar fixing the order of the
 * steps. The message in FPDadosMsg is wrapped into FPEnvelopeSoap and sent, the raw answer lands
 * in FPRetornoWS, and the part that matters is cut out into FPRetWS. A concrete service supplies
 * the URL, the service and action, the message and the answer handling; the versions here only
 * report that they are not implemented. Settings, logging, saving of files, the clock and error
 * reporting come from the owner component, which must outlive the service.
 */
#include "dfe/services/dfe/DFeWebService.h"

#include "dfe/model/TimeZoneConf.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/dfe/Configuracoes.h"
#include "dfe/services/dfe/TucaDFe.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"

#include <QHash>
#include <QRegularExpression>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>
#include <utility>

namespace {

// Finds the start of an opening tag in either case, so a message counts as signed without being
// parsed. SalvarEnvio and EnviarDados rely on this to choose how the text is treated.
bool temAssinatura(const QString &texto)
{
    return texto.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

} // namespace

// Copies the text piece by piece, replacing the entities listed in the table. Names are
// case-sensitive, so "&aacute;" and "&Aacute;" give different letters, while "&LT;" is not in the
// table and stays.
QString DecodificarEntidadesResposta(const QString &texto)
{
    static const QHash<QString, QString> entidades = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("#39"), QStringLiteral("'")},
        {QStringLiteral("aacute"), QStringLiteral("á")},
        {QStringLiteral("Aacute"), QStringLiteral("Á")},
        {QStringLiteral("acirc"), QStringLiteral("â")},
        {QStringLiteral("Acirc"), QStringLiteral("Â")},
        {QStringLiteral("atilde"), QStringLiteral("ã")},
        {QStringLiteral("Atilde"), QStringLiteral("Ã")},
        {QStringLiteral("agrave"), QStringLiteral("à")},
        {QStringLiteral("Agrave"), QStringLiteral("À")},
        {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("Eacute"), QStringLiteral("É")},
        {QStringLiteral("ecirc"), QStringLiteral("ê")},
        {QStringLiteral("Ecirc"), QStringLiteral("Ê")},
        {QStringLiteral("iacute"), QStringLiteral("í")},
        {QStringLiteral("Iacute"), QStringLiteral("Í")},
        {QStringLiteral("oacute"), QStringLiteral("ó")},
        {QStringLiteral("Oacute"), QStringLiteral("Ó")},
        {QStringLiteral("otilde"), QStringLiteral("õ")},
        {QStringLiteral("Otilde"), QStringLiteral("Õ")},
        {QStringLiteral("ocirc"), QStringLiteral("ô")},
        {QStringLiteral("Ocirc"), QStringLiteral("Ô")},
        {QStringLiteral("uacute"), QStringLiteral("ú")},
        {QStringLiteral("Uacute"), QStringLiteral("Ú")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},
        {QStringLiteral("Uuml"), QStringLiteral("Ü")},
        {QStringLiteral("ccedil"), QStringLiteral("ç")},
        {QStringLiteral("Ccedil"), QStringLiteral("Ç")},
    };
    static const QRegularExpression entidade(QStringLiteral("&(#39|[A-Za-z]+);"));
    // One pass, so that "&amp;lt;" stays "&lt;".
    QString saida;
    // Start of the text not yet copied, counted in texto and not in saida.
    qsizetype de = 0;
    for (auto it = entidade.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto achada = entidades.constFind(m.captured(1));
        // An unknown entity does not move the start, so it is copied along with the next piece. In
        // "a&lt;b&foo;c" the first match gives "a<" and moves the start to 5; the rest, "b&foo;c",
        // is added at the end.
        if (achada == entidades.constEnd())
            continue;
        saida += texto.mid(de, m.capturedStart() - de) + *achada;
        de = m.capturedEnd();
    }
    return saida + texto.mid(de);
}

// AOwner is dereferenced in the initializers and must not be null. The "soap12" prefix has to
// match the xmlns:soap12 declared in the envelope attributes, or the envelope would use an
// undeclared prefix.
TDFeWebService::TDFeWebService(TTucaDFe *AOwner)
    : FPSoapVersion(QStringLiteral("soap12")),
      FPSoapEnvelopeAtributtes(QStringLiteral(
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"")),
      FPHeaderElement(QStringLiteral("nfeCabecMsg")),
      FPBodyElement(QStringLiteral("nfeDadosMsg")),
      FPConfiguracoes(AOwner->Configuracoes()),
      FPDFeOwner(AOwner)
{
    TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

// Takes the dynamic type, so log and error texts carry the name of the concrete service. Any scope
// before the last "::" is cut off, and a name that cannot be demangled is returned as it is.
QString TDFeWebService::NomeClasse() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    char *nome = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString resultado = QString::fromLatin1(status == 0 && nome ? nome : mangled);
    // The demangler allocates its result with malloc, so it is released with free; free accepts
    // null when demangling failed.
    std::free(nome);
    const qsizetype escopo = resultado.lastIndexOf(QLatin1String("::"));
    return escopo >= 0 ? resultado.mid(escopo + 2) : resultado;
}

// Empties the messages and answers of the previous run, and the integrator's state if there is
// one. The URL, service and action are left for InicializarServico to set again.
void TDFeWebService::Clear()
{
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
    if (ZODAvOvevivadud *integrador = FPDFeOwner->Integrador())
        integrador->Clear();
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes &Opcoes) const
{
    const TGeralConf &geral = FPConfiguracoes.Geral();
    Opcoes.FormatoAlerta = geral.FormatoAlerta();
    Opcoes.RetirarAcentos = geral.RetirarAcentos();
    Opcoes.RetirarEspacos = geral.RetirarEspacos();
    Opcoes.IdentarXML = geral.IdentarXML();
    Opcoes.QuebraLinha = FPConfiguracoes.WebServices().QuebradeLinha();
    // Reaches beyond Opcoes: the time zone settings are global, so this changes them for the other
    // code that uses them as well.
    TimeZoneConfGlobal().Assign(FPConfiguracoes.WebServices().TimeZoneConf());
}

// ---- the run ---------------------------------------------------------------------------

bool TDFeWebService::Executar()
{
    FazerLog(QLatin1String("Inicio ") + NomeClasse(), false);
    // Outside the try block, so a failure while setting up leaves without calling
    // FinalizarServico.
    InicializarServico();

    bool resultado = false;
    try {
        // Errors in building or saving the request skip GerarMsgErro and go straight to the outer
        // handler, which finishes the service and throws them on.
        DefinirDadosMsg();
        if (FPDFeOwner->Integrador())
            DefinirParamsIntegrador();
        DefinirEnvelopeSoap();
        SalvarEnvio();
        auto tratar = [&](const Error &E) {
            // TratarResposta may already have returned true when logging or saving fails, so the
            // result is set back to false. It reaches the caller only if GerarException returns;
            // if that throws, the outer handler finishes the service first.
            resultado = false;
            GerarException(GerarMsgErro(E), &E);
        };
        try {
            EnviarDados();
            resultado = TratarResposta();
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
        } catch (const Error &E) {
            // An Error is handed on as it is; other standard exceptions are wrapped in one,
            // because GerarMsgErro and GerarException take an Error.
            tratar(E);
        } catch (const std::exception &e) {
            tratar(Error(QString::fromUtf8(e.what())));
        }
    } catch (...) {
        FinalizarServico();
        throw;
    }
    FinalizarServico();
    return resultado;
}

namespace {

// One viewer shared by all services, created on first use.
TDFeWebService::Visualizador &visualizadorDosServicos()
{
    static TDFeWebService::Visualizador visualizador;
    return visualizador;
}

} // namespace

// Returns the previous viewer so that a caller can put it back later. An empty one turns the
// display off, since FazerLog tests it before calling.
TDFeWebService::Visualizador TDFeWebService::SetVisualizador(Visualizador mostrar)
{
    return std::exchange(visualizadorDosServicos(), std::move(mostrar));
}

void TDFeWebService::FazerLog(const QString &Msg, bool Exibir)
{
    if (Msg.isEmpty())
        return;
    bool tratado = false;
    FPDFeOwner->FazerLog(Msg, tratado);
    // The viewer is the last resort: it runs only when the owner has not marked the message as
    // handled, the caller asked for display and the settings allow it.
    if (!tratado && Exibir && FPConfiguracoes.WebServices().Visualizar()
        && visualizadorDosServicos())
        visualizadorDosServicos()(Msg);
}

void TDFeWebService::GerarException(const QString &Msg, const Error *E)
{
    FPDFeOwner->GerarException(Msg, E);
}

void TDFeWebService::falhaNaoImplementada(const char *operacao)
{
    GerarException(QLatin1String(operacao) + QStringLiteral(" não implementado para: ")
                   + NomeClasse());
}

// Clears the old state first and then lets the service fill in its address. The checks stop an
// incomplete service before any message is built.
void TDFeWebService::InicializarServico()
{
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + NomeClasse());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + NomeClasse());
    if (FPSoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + NomeClasse());
    // "*" lets a service pass the checks above and post without any action.
    if (FPSoapAction == QLatin1String("*"))
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    falhaNaoImplementada("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL()
{
    falhaNaoImplementada("DefinirURL");
}

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    falhaNaoImplementada("DefinirDadosMsg");
}

void TDFeWebService::DefinirParamsIntegrador()
{
    ZODAvOvevivadud *integrador = FPDFeOwner->Integrador();
    if (!integrador)
        return;
    // Cleared again so that the list holds just this call's parameters; transmitir later appends
    // the message itself as "dados=".
    integrador->Clear();
    integrador->Parametros << QLatin1String("versaoDados=") + FPVersaoServico
                           << QLatin1String("cUF=")
            + QString::number(FPConfiguracoes.WebServices().UFCodigo());
}

// Joins the envelope as text. FPDadosMsg goes in without escaping, so it must already be
// well-formed XML and carry no XML declaration of its own. FPServico becomes the default namespace
// of both the header and the body element.
void TDFeWebService::DefinirEnvelopeSoap()
{
    const QString &p = FPSoapVersion;
    const QString ns = QLatin1String(" xmlns=\"") + FPServico + QLatin1String("\">");
    QString envelope = QLatin1Char('<') + p + QLatin1String(":Envelope ")
        + FPSoapEnvelopeAtributtes + QLatin1Char('>');
    // An empty header element drops the whole header, and GerarCabecalhoSoap is then not called,
    // so such a service needs no GerarVersaoDadosSoap.
    if (!FPHeaderElement.isEmpty())
        envelope += QLatin1Char('<') + p + QLatin1String(":Header>") + QLatin1Char('<')
            + FPHeaderElement + ns + GerarCabecalhoSoap() + QLatin1String("</")
            + FPHeaderElement + QLatin1String("></") + p + QLatin1String(":Header>");
    envelope += QLatin1Char('<') + p + QLatin1String(":Body>") + QLatin1Char('<') + FPBodyElement
        + ns + FPDadosMsg + QLatin1String("</") + FPBodyElement + QLatin1String("></") + p
        + QLatin1String(":Body></") + p + QLatin1String(":Envelope>");
    FPEnvelopeSoap = envelope;
}

// Runs before the sending, so the request is on disk even if transmission fails. The message and
// the envelope have separate switches, and an empty FPArqEnv turns both files off.
void TDFeWebService::SalvarEnvio()
{
    if (FPArqEnv.isEmpty())
        return;
    const QString prefixo = GerarPrefixoArquivo();
    // A signed message must keep its bytes as signed.
    const bool utf8 = temAssinatura(FPDadosMsg);
    if (FPConfiguracoes.Geral().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QLatin1String(".xml"),
                           FPDadosMsg, QString(), utf8);
    if (FPConfiguracoes.WebServices().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QLatin1String("-soap.xml"),
                           FPEnvelopeSoap, QString(), utf8);
}

void TDFeWebService::EnviarDados()
{
    FPRetWS.clear();
    FPRetornoWS.clear();

    const TCertificadosConf &certificados = FPConfiguracoes.Certificados();
    const bool temCertificado = !certificados.NumeroSerie().isEmpty()
        || !certificados.DadosPFX().isEmpty() || !certificados.ArquivoPFX().isEmpty();
    // Without a configured certificate the SSL object is not asked for an expiry date. This test
    // stands before the sending loop, so an expired certificate is neither retried nor passed to
    // OnTransmitError.
    if (temCertificado && certificados.VerificarValidade()) {
        const QDateTime validade = FPDFeOwner->SSL()->CertDataVenc();
        if (FPDFeOwner->Agora() > validade)
            throw ETucaDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                    + validade.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // An unsigned XML envelope goes as UTF-8 with its declaration; a signed one as built.
    if ((FPMimeType.isEmpty() || FPMimeType.contains(QLatin1String("xml"), Qt::CaseInsensitive))
        && !temAssinatura(FPEnvelopeSoap) && !DeclaraUTF8(FPEnvelopeSoap))
        FPEnvelopeSoap = kDeclaracaoUTF8 + FPEnvelopeSoap;
    // Converted once, before the loop, so each retry sends the same bytes.
    const QByteArray envio = FPEnvelopeSoap.toUtf8();

    while (true) {
        // Reset on each attempt, so that a partial answer or an error code from a failed attempt
        // does not pass for the result of the next.
        FPRetWS.clear();
        FPRetornoWS.clear();
        int codigoHTTP = 0;
        int codigoInterno = 0;
        bool retentar = false;
        bool tratado = false;
        try {
            transmitir(envio, codigoHTTP, codigoInterno);
            return;
        } catch (const std::exception &) {
            // The handler decides what follows. A retry wins over "handled"; "handled" returns
            // normally, and Executar goes on to TratarResposta with whatever is in FPRetornoWS;
            // with neither, the error is thrown on. The number of attempts is up to the handler.
            if (FPDFeOwner->OnTransmitError)
                FPDFeOwner->OnTransmitError(codigoHTTP, codigoInterno, FPURL, envio,
                                            FPSoapAction, retentar, tratado);
            if (retentar)
                continue;
            if (tratado)
                return;
            throw;
        }
    }
}

// Picks one route: the OnTransmit callback first, then the integrator, then the SSL object.
// Failure is reported by throwing, with the codes already set for OnTransmitError where the route
// provides them.
void TDFeWebService::transmitir(const QByteArray &envio, int &codigoHTTP, int &codigoInterno)
{
    if (FPDFeOwner->OnTransmit) {
        FPDFeOwner->OnTransmit(envio, FPURL, FPSoapAction, FPMimeType, FPRetornoWS, codigoHTTP,
                               codigoInterno);
        // Only the internal code marks a failure of the callback; the HTTP code is passed along
        // but not tested here.
        if (codigoInterno != 0)
            throw ETucaDFeException(QStringLiteral("Erro ao Transmitir"));
        return;
    }
    if (ZODAvOvevivadud *integrador = FPDFeOwner->Integrador()) {
        integrador->Parametros << QLatin1String("dados=") + QString::fromLatin1(envio.toBase64());
        integrador->Enviar(true);
        const QStringList &respostas = integrador->Respostas;
        // With seven items or more, the seventh holds the answer in Base64. With three to six, the
        // third is used as the error text; fewer cannot be interpreted.
        if (respostas.size() >= 7)
            FPRetornoWS = QByteArray::fromBase64(respostas[6].toLatin1());
        else if (respostas.size() >= 3)
            throw ETucaDFeException(respostas[2]);
        else
            throw ETucaDFeException(QStringLiteral("Resposta do Integrador inválida"));
        return;
    }
    TDFeSSL *ssl = FPDFeOwner->SSL();
    try {
        FPRetornoWS = ssl->Enviar(envio, FPURL, FPSoapAction, FPMimeType);
    } catch (...) {
        // The codes are copied on the failing path too, since EnviarDados hands them to
        // OnTransmitError after the exception.
        codigoHTTP = ssl->HTTPResultCode();
        codigoInterno = ssl->InternalErrorCode();
        throw;
    }
    codigoHTTP = ssl->HTTPResultCode();
    codigoInterno = ssl->InternalErrorCode();
}

bool TDFeWebService::TratarResposta()
{
    falhaNaoImplementada("TratarResposta");
    // Reached only if the owner's GerarException returns instead of throwing.
    return false;
}

// Follows TratarResposta, which has to have filled FPRetWS by then. The first file gets that
// extracted part, the second the whole answer as received.
void TDFeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty())
        return;
    const QString prefixo = GerarPrefixoArquivo();
    if (FPConfiguracoes.Geral().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqResp + QLatin1String(".xml"),
                           FPRetWS, QString(), true);
    if (FPConfiguracoes.WebServices().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1Char('-') + FPArqResp + QLatin1String("-soap.xml"),
                           QString::fromUtf8(FPRetornoWS), QString(), true);
}

// Empty hook for cleaning up; Executar calls it once after a successful setup, whether the run
// succeeds or fails.
void TDFeWebService::FinalizarServico() {}

// Throws when no part of the answer was extracted, adding the raw answer, if there is one, so that
// the server's own text reaches the user.
void TDFeWebService::VerificarRetorno()
{
    if (!FPRetWS.isEmpty())
        return;
    QString texto = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!FPRetornoWS.isEmpty())
        texto += QLatin1String("\r\n") + QString::fromUtf8(FPRetornoWS);
    throw ETucaDFeException(texto);
}

QString TDFeWebService::GetUrlWsd()
{
    return FPDFeOwner->GetNameSpaceURI() + QLatin1String("/wsdl/");
}

void TDFeWebService::AssinarMensagem(const QString &AXML, const QString &docElement,
                                     const QString &infElement, const QString &MsgErro,
                                     const QString &SignatureNode,
                                     const QString &SelectionNamespaces,
                                     const QString &IdSignature)
{
    try {
        // FPDadosMsg is replaced only once signing has succeeded; on failure it keeps its former
        // content.
        FPDadosMsg = FPDFeOwner->SSL()->Assinar(AXML, docElement, infElement, SignatureNode,
                                                SelectionNamespaces, IdSignature, QString());
    } catch (const std::exception &e) {
        QString texto = MsgErro;
        if (!texto.isEmpty())
            texto += QLatin1String("\r\n");
        // An Error gives its own message; for other exceptions the text comes from what(), read as
        // UTF-8.
        const auto *erro = dynamic_cast<const Error *>(&e);
        texto += erro ? erro->message() : QString::fromUtf8(e.what());
        GerarException(texto);
    }
}

// Empty by default, which FazerLog drops, so a service that does not build a text logs nothing
// after the answer.
QString TDFeWebService::GerarMsgLog()
{
    return QString();
}

QString TDFeWebService::GerarMsgErro(const Error &E)
{
    Q_UNUSED(E);
    return QString();
}

QString TDFeWebService::GerarCabecalhoSoap()
{
    // Fetched before the join, so a missing version is reported first; in the header the state
    // code still precedes it.
    const QString versao = GerarVersaoDadosSoap();
    return GerarUFSoap() + versao;
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    falhaNaoImplementada("GerarVersaoDadosSoap");
    return QString();
}

QString TDFeWebService::GerarUFSoap()
{
    return QLatin1String("<cUF>") + QString::number(FPConfiguracoes.WebServices().UFCodigo())
        + QLatin1String("</cUF>");
}

// Fourteen digits down to the second. The prefix is taken anew for the request and for the answer,
// so the two files of one call may carry different times.
QString TDFeWebService::GerarPrefixoArquivo()
{
    return FPDFeOwner->Agora().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// ---- answer handling -------------------------------------------------------------------

void TDFeWebService::LocalizarRetorno(const QStringList &Elementos)
{
    const QString resposta = QString::fromUtf8(FPRetornoWS);
    // The names are tried in order, and the first with both an opening and a closing tag wins. If
    // none fits, FPRetWS stays empty from EnviarDados and VerificarRetorno throws.
    for (const QString &nome : Elementos) {
        const qsizetype inicio = resposta.indexOf(QLatin1Char('<') + nome, 0, Qt::CaseInsensitive);
        if (inicio < 0)
            continue;
        const QString fecho = QLatin1Char('/') + nome + QLatin1Char('>');
        const qsizetype fim = resposta.indexOf(fecho, inicio, Qt::CaseInsensitive);
        if (fim < 0)
            continue;
        // Cuts from the opening bracket through the closing one. For the name "ret" with the
        // opening at 2 and the closing slash at 9, the length is 9 + 5 - 2 = 12.
        FPRetWS = resposta.mid(inicio, fim + fecho.size() - inicio).trimmed();
        break;
    }
    VerificarRetorno();
}

// Decodes into a copy; FPRetWS keeps the text as received, which is what SalvarResposta writes.
QString TDFeWebService::RetornoDecodificado() const
{
    return DecodificarEntidadesResposta(FPRetWS);
}
