/*
 * Sends invoice batches, receipt queries and service status queries to the web services of the
 * Brazilian tax authority, and writes the answers back into the loaded documents. TNFeWebService
 * holds what the services share: finding URL and SOAP action, saving and restoring connection
 * settings, and applying a protocol to a document. Each service overrides the steps that build its
 * message and read its answer, and these steps rely on fields set by earlier ones:
 * InicializarServico fixes the version, DefinirURL the layout, and DefinirServicoEAction picks the
 * service from both. TWebServices owns one object per service. Its Envia sends a batch through
 * Enviar and, when the answer is only a receipt, hands that receipt to Retorno, which polls until
 * the protocols arrive.
 */
#include "dfe/services/nfe/WebServices.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/ProcNFe.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/documents/NotasFiscaisTextos.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/security/DFeSSL.h"
#include "platform/Format.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <zlib.h>

using NotasFiscaisTextos::kCRLF;

namespace {

// Compresses in a single deflate call. This works because deflateBound gives the worst-case output
// size, so Z_FINISH must end in Z_STREAM_END, and any other result is an error.
QByteArray gzip(const QByteArray &dados)
{
    // In zlib, 15 is the largest window and adding 16 asks for a gzip header and trailer instead
    // of the zlib ones.
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        throw ETucaNFeException(QStringLiteral("Erro ao compactar o lote"));
    QByteArray saida(int(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // Released before the result is checked, so the throw below does not leak the zlib state. The
    // byte count in total_out stays readable afterwards.
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw ETucaNFeException(QStringLiteral("Erro ao compactar o lote"));
    saida.resize(qsizetype(z.total_out));
    return saida;
}

// Raised when a host marked the oversized-batch error handled: the batch still does not go.
struct LoteRecusado
{
};

// Only 65 gives moNFCe. Any other number, including 0 from a document with no model filled in, is
// handled as moNFe.
TpcnModeloDF modeloDoNumero(int modelo)
{
    return modelo == 65 ? moNFCe : moNFe;
}

} // namespace

// ---- the NF-e layer ----------------------------------------------------------------------

TNFeWebService::TNFeWebService(TTucaNFe *AOwner)
    : TDFeWebService(AOwner), FPConfiguracoesNFe(AOwner->Configuracoes()), FPNFe(AOwner)
{
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPNFe->SetStatus(stIdle);
    FPDFeOwner->SSL()->SetUseCertificateHTTP(true);
}

// Keeps the current SSL type and header element so that FinalizarServico can put them back. The
// header has to be saved before the 4.00 branch empties it, or the old value would be lost.
void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    FOldSSLType = FPDFeOwner->SSL()->SSLType();
    FOldHeaderElement = FPHeaderElement;
    // Layout 4.00 sends no SOAP header.
    if (FPConfiguracoesNFe.Geral().VersaoDF() == ve400)
        FPHeaderElement.clear();
    FPNFe->SetStatus(FPStatus);
}

// The old values are emptied first, so a lookup that finds nothing cannot leave the address or
// action of an earlier call in place. definirServico also depends on this, because it tests for
// empty fields.
void TNFeWebService::DefinirURL()
{
    double versao = 0;
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    FPNFe->LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FPNFe->VersaoParaTexto(versao);
}

void TNFeWebService::DefinirParamsIntegrador()
{
    TDFeWebService::DefinirParamsIntegrador();
    if (ZODAvOvevivadud *integrador = FPDFeOwner->Integrador())
        integrador->NomeComponente = FPNFe->GetNomeModeloDFe().toUpper();
}

// The second argument is true in the homologation environment and false in any other.
void TNFeWebService::definirMetodoIntegrador(const QString &metodo)
{
    if (ZODAvOvevivadud *integrador = FPDFeOwner->Integrador())
        integrador->SetNomeMetodo(metodo,
                                  FPConfiguracoesNFe.WebServices().Ambiente() == taHomologacao);
}

void TNFeWebService::informarVersaoDadosAoIntegrador()
{
    if (ZODAvOvevivadud *integrador = FPDFeOwner->Integrador())
        integrador->Parametros << QLatin1String("versaoDados=")
                + VersaoDFToStr(FPConfiguracoesNFe.Geral().VersaoDF());
}

// Does the lookup for an explicit model, authorizer, environment and version, where DefinirURL
// uses just the layout. FPLayout must already hold the right layout, since the service to look up
// is derived from it.
void TNFeWebService::lerServico(const QString &modelo, const QString &autorizador,
                                TpcnTipoAmbiente ambiente, double versao)
{
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    FPNFe->LerServicoDeParams(modelo, autorizador, ambiente, LayOutToServico(FPLayout), versao,
                              FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FPNFe->VersaoParaTexto(versao);
}

// The first document decides the version for the whole batch, and the configured version is used
// only when the batch is empty. Services call this from their own InicializarServico, so the base
// version is named explicitly below; an unqualified call would come back here without end.
void TNFeWebService::inicializarServicoDoLote(const TNotasFiscais &notas,
                                              TpcnVersaoDF &versaoDF)
{
    versaoDF = notas.Count() > 0 ? VersaoDFDoNumero(notas.Items(0).NFe().infNFe.Versao())
                                 : FPConfiguracoesNFe.Geral().VersaoDF();
    TNFeWebService::InicializarServico();
    // The base step chose the header by the configured version, and this chooses again by the
    // batch version. With 4.00 configured and a 3.10 batch, the base step empties the header and
    // this line brings it back from FOldHeaderElement.
    FPHeaderElement = versaoDF < ve400 ? FOldHeaderElement : QString();
}

// Model and state code come from the first document when there is one, otherwise from the
// configuration. The caller passes two layouts and EhAutorizacao picks between them for this
// version, model and state. That choice must come before lerServico, which reads FPLayout.
void TNFeWebService::definirURLDoLote(const TNotasFiscais &notas, TpcnVersaoDF versaoDF,
                                      TLayOut autorizacao, TLayOut recepcao,
                                      TpcnTipoAmbiente &tpAmb)
{
    TpcnModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    int codigoUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    if (notas.Count() > 0) {
        const TNFe &primeira = notas.Items(0).NFe();
        modelo = modeloDoNumero(primeira.Ide.modelo);
        codigoUF = primeira.Ide.cUF;
    }
    tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    FPLayout = FPNFe->EhAutorizacao(versaoDF, modelo, codigoUF) ? autorizacao : recepcao;
    lerServico(ModeloDFToPrefixo(modelo),
               autorizadorPorEmissao(FPConfiguracoesNFe.Geral().FormaEmissao(),
                                     CodigoUFToSiglaUF(codigoUF)),
               tpAmb, VersaoDFToDbl(versaoDF));
}

// Falls back to the version configured for the layout when no lookup has filled FPVersaoServico
// yet, and keeps it for later use.
QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPNFe->LerVersaoDeParams(FPLayout);
    return QLatin1String("<versaoDados>") + FPVersaoServico + QLatin1String("</versaoDados>");
}

void TNFeWebService::EnviarDados()
{
    // The payment integrator serves the NFC-e only.
    ZODAvOvevivadud *integrador = FPDFeOwner->Integrador();
    // For an NF-e the integrator is taken off the owner during the send and put back on both the
    // normal and the failing path. Without the restore in the catch block, one failed NF-e would
    // leave later NFC-e sends without their integrator.
    const bool desligar = integrador && FPConfiguracoesNFe.Geral().ModeloDF() == moNFe;
    if (desligar)
        FPDFeOwner->SetIntegrador(nullptr);
    try {
        TDFeWebService::EnviarDados();
    } catch (...) {
        if (desligar)
            FPDFeOwner->SetIntegrador(integrador);
        throw;
    }
    if (desligar)
        FPDFeOwner->SetIntegrador(integrador);
}

// Undoes InicializarServico, so it needs the values saved there.
void TNFeWebService::FinalizarServico()
{
    FPDFeOwner->SSL()->SetSSLType(FOldSSLType);
    FPHeaderElement = FOldHeaderElement;
    FPNFe->SetStatus(stIdle);
}

// For 4.00, a service or action already found by the URL lookup wins and the arguments are only
// defaults. For earlier versions the arguments always replace what was found. The small tolerance
// keeps a 4.0 that went through floating-point arithmetic on the 4.00 side.
void TNFeWebService::definirServico(double versao, const QString &servico, const QString &acao)
{
    const bool v400 = versao >= 4.0 - 1e-9;
    if (!v400 || FPServico.isEmpty())
        FPServico = servico;
    // The action is built on FPServico rather than on the argument, so a service name that came
    // from the lookup is carried into it. An empty acao means the action equals the service name.
    if (!v400 || FPSoapAction.isEmpty())
        FPSoapAction = acao.isEmpty() ? FPServico : FPServico + acao;
}

QString TNFeWebService::codigoAmbiente(TpcnTipoAmbiente ambiente) const
{
    return TipoAmbienteToStr(ambiente);
}

QString TNFeWebService::dataHoraLog(const QDateTime &valor)
{
    return isEmptyDateTime(valor) ? QString()
                                  : valor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Copies a protocol into the document and, if its status counts as processed, joins the signed XML
// and the protocol into one new XML. The digest is compared before anything is changed, so a
// mismatch throws and leaves the document as it was. A protocol without a digest skips the
// comparison.
void TNFeWebService::AplicarProtocolo(NotaFiscal &nota, const TProtocoloNFe &p,
                                      const QString &xmlProtocolo)
{
    TNFe &nfe = nota.NFe();
    if (FPConfiguracoesNFe.Geral().ValidarDigest() && !p.digVal.isEmpty()
        && p.digVal != nfe.signature.DigestValue)
        throw ETucaNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID()
                                + QStringLiteral(" não confere."));

    TProcNFe &proc = nfe.procNFe;
    proc.tpAmb = p.tpAmb;
    proc.verAplic = p.verAplic;
    proc.chNFe = p.chNFe;
    proc.dhRecbto = p.dhRecbto;
    proc.nProt = p.nProt;
    proc.digVal = p.digVal;
    proc.cStat = p.cStat;
    proc.xMotivo = p.xMotivo;
    // Any other status still leaves its code and reason in procNFe for the caller to report, but
    // the XML and the files on disk stay untouched.
    if (!CstatProcessado(p.cStat))
        return;

    QString assinado = nota.XMLAssinado();
    const QString declaracao = ObterDeclaracaoXML(assinado);
    // The signed XML becomes an inner part of a larger document, and XML allows a declaration only
    // at the very start.
    if (!declaracao.isEmpty())
        assinado.remove(assinado.indexOf(declaracao), declaracao.size());
    TProcNFe processada;
    processada.XML_NFe = assinado;
    processada.XML_prot = xmlProtocolo;
    // FPVersaoServico is the version of the service just called, so the version lookup must have
    // run before a protocol is applied.
    processada.Versao = FPVersaoServico;
    AplicarOpcoesGerador(processada.Gerador.Opcoes);
    processada.GerarXML();
    nota.SetXMLOriginal(processada.Gerador.ArquivoFormatoXML);
    RegravarNota(nota);
}

// Writes the XML back to the file the document came from, if that still exists, and also to its
// default path. When both are the same file it is written once. Nothing is written when saving is
// off, or when only processed documents are to be saved and this one is not.
void TNFeWebService::RegravarNota(NotaFiscal &nota)
{
    const TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    if (!arquivos.Salvar() || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada()))
        return;
    QString gravado;
    if (!nota.NomeArq.isEmpty() && QFileInfo::exists(nota.NomeArq)) {
        FPDFeOwner->Gravar(nota.NomeArq, nota.XMLOriginal());
        gravado = nota.NomeArq;
    }
    const QString padrao = nota.CalcularNomeArquivoCompleto();
    // Absolute paths are compared so that a relative and a full name for the same file count as
    // equal. An empty gravado means nothing has been written yet, so the default file is always
    // made.
    if (QFileInfo(padrao).absoluteFilePath() != QFileInfo(gravado).absoluteFilePath()
        || gravado.isEmpty())
        nota.GravarXML();
}

// FPLayout is tested first because definirURLDoLote may have chosen the older reception layout,
// and only then does the version decide between the two authorization services.
void TNFeWebService::definirServicoDoRecibo(TpcnVersaoDF versaoDF)
{
    const QString ns = GetUrlWsd();
    const double versao = VersaoDFToDbl(versaoDF);
    if (FPLayout == LayNfeRetRecepcao)
        definirServico(versao, ns + QLatin1String("NfeRetRecepcao2"), QString());
    else if (versaoDF == ve400)
        definirServico(versao, ns + QLatin1String("NFeRetAutorizacao4"),
                       QStringLiteral("/nfeRetAutorizacaoLote"));
    else
        definirServico(versao, ns + QLatin1String("NfeRetAutorizacao"), QString());
}

// The result element has a different name depending on service and version, so all the accepted
// names are listed. The caller's previous answer object is destroyed and replaced, so references
// into the old one must not be kept across this call.
void TNFeWebService::lerRetornoDoRecibo(std::unique_ptr<TRetConsReciDFe> &retorno)
{
    LocalizarRetorno({QStringLiteral("nfeRetAutorizacaoResult"),
                      QStringLiteral("nfeRetAutorizacaoLoteResult"),
                      QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    retorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
    retorno->Leitor.Arquivo = RetornoDecodificado();
    retorno->LerXML();
}

// ---- service status ----------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    // The class is named explicitly because a virtual call in a constructor would not reach a
    // further derived class anyway.
    TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeStatusServico;
    FPLayout = LayNfeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    TMed = 0;
    dhRecbto = QDateTime();
    dhRetorno = QDateTime();
    // Environment and state start from the configuration and are overwritten by the answer.
    tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    // This local hides the member versao, which holds the version text of the answer.
    const TpcnVersaoDF versao = FPConfiguracoesNFe.Geral().VersaoDF();
    const QString ns = GetUrlWsd();
    if (versao == ve400) {
        definirServico(4, ns + QLatin1String("NFeStatusServico4"),
                       QStringLiteral("/nfeStatusServicoNF"));
    } else if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29
               && FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && versao == ve310
               && FPConfiguracoesNFe.Geral().FormaEmissao() == teNormal) {
        definirServico(3.1, ns + QLatin1String("NfeStatusServico"),
                       QStringLiteral("/NfeStatusServicoNF"));
    } else {
        definirServico(VersaoDFToDbl(versao), ns + QLatin1String("NfeStatusServico2"), QString());
    }
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ cons(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO);
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    cons.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cons.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeStatusServico::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("NfeStatusServico2Soap12"));
    informarVersaoDadosAoIntegrador();
}

// Copies the answer into the public fields, corrects the receipt time where needed and returns
// true only for status 107.
bool TNFeStatusServico::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("nfeStatusServicoNF2Result"),
                      QStringLiteral("NfeStatusServicoNFResult"),
                      QStringLiteral("nfeResultMsg")});
    TRetConsStatServ retorno;
    retorno.Leitor.Arquivo = RetornoDecodificado();
    retorno.LerXml();
    versao = retorno.versao;
    tpAmb = retorno.tpAmb;
    verAplic = retorno.verAplic;
    cStat = retorno.cStat;
    xMotivo = retorno.xMotivo;
    cUF = retorno.cUF;
    dhRecbto = retorno.dhRecbto;
    TMed = retorno.tMed;
    dhRetorno = retorno.dhRetorno;
    xObs = retorno.xObs;

    // The virtual authority of Rio Grande do Sul answered an hour ahead outside summer
    // time; a receipt time far from now is taken back by that hour.
    if (FPURL.contains(QLatin1String("svrs.rs.gov.br"), Qt::CaseInsensitive)
        && !isEmptyDateTime(dhRecbto)) {
        // The division drops the seconds, so a gap of 50 minutes 59 seconds counts as 50 and is
        // left alone. With a receipt time of 15:00 and a local time of 14:00 the gap is 60, and
        // outside summer time the receipt becomes 14:00.
        const qint64 minutos = qAbs(dhRecbto.secsTo(FPDFeOwner->Agora())) / 60;
        if (minutos > 50 && !EhHorarioDeVerao(CodigoUFToSiglaUF(cUF), dhRecbto))
            dhRecbto = dhRecbto.addSecs(-3600);
    }

    FPMsg = xMotivo + kCRLF + xObs;
    // The average time is taken as seconds and stored as milliseconds, so 2 becomes 2000.
    // TNFeRetRecepcao::Executar later uses this setting as its wait before the first query, so a
    // status query can change the pace of the next batch.
    if (FPConfiguracoesNFe.WebServices().AjustaAguardaConsultaRet())
        FPConfiguracoesNFe.WebServices().SetAguardarConsultaRet(uint(TMed) * 1000);
    return cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog()
{
    // The first arg call fills markers 1 to 9 together. The second fills the lowest marker left,
    // which is number 10.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4\r\nStatus Descrição: %5\r\nUF: %6\r\n"
                          "Recebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, codigoAmbiente(tpAmb), verAplic, QString::number(cStat), xMotivo,
             CodigoUFToSiglaUF(cUF), dataHoraLog(dhRecbto), QString::number(TMed),
             dataHoraLog(dhRetorno))
        .arg(xObs);
}

QString TNFeStatusServico::GerarMsgErro(const Error &)
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n"
                          "- Inativo ou Inoperante tente novamente.");
}

// ---- batch -------------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    TNFeRecepcao::Clear();
}

// The batch number and the synchronous and zip flags are not reset here, so a caller sets them
// after Clear, as Envia does. Both answer objects are created anew because TratarResposta fills
// one or the other.
void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecepcao;
    FPLayout = LayNfeAutorizacao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    TMed = 0;
    dhRecbto = QDateTime();
    FRecibo.clear();
    FchNFe.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>();
    FNFeRetorno = std::make_unique<TretEnvNFe>();
}

void TNFeRecepcao::InicializarServico()
{
    inicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRecepcao::DefinirURL()
{
    // Checked before any address is looked up, so a batch whose first document is for one
    // environment is never sent to the other. Only the first document is compared.
    if (FNotasFiscais.Count() > 0
        && FNotasFiscais.Items(0).NFe().Ide.tpAmb != FPConfiguracoesNFe.WebServices().Ambiente())
        throw ETucaNFeException(QStringLiteral(
            "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
            "(Configuracoes.WebServices.Ambiente)"));
    definirURLDoLote(FNotasFiscais, FVersaoDF, LayNfeAutorizacao, LayNfeRecepcao, TpAmb);
}

void TNFeRecepcao::DefinirServicoEAction()
{
    const QString ns = GetUrlWsd();
    const double versao = VersaoDFToDbl(FVersaoDF);
    if (FPLayout == LayNfeRecepcao)
        definirServico(versao, ns + QLatin1String("NfeRecepcao2"), QString());
    else if (FVersaoDF == ve400)
        definirServico(versao, ns + QLatin1String("NFeAutorizacao4"),
                       QStringLiteral("/nfeAutorizacaoLote"));
    else
        definirServico(versao, ns + QLatin1String("NfeAutorizacao"), QString());
    // The suffix goes onto the action that definirServico has just set, so it must come after
    // those calls. For 3.10 the action ends as NfeAutorizacaoLoteZip, and for 4.00 the default one
    // ends as nfeAutorizacaoLoteZIP.
    if (Zipado) {
        FPSoapAction += FVersaoDF == ve400 ? QLatin1String("ZIP") : QLatin1String("LoteZip");
        FPBodyElement = QStringLiteral("nfeDadosMsgZip");
    } else {
        FPBodyElement = QStringLiteral("nfeDadosMsg");
    }
}

// Builds the batch by joining strings rather than through an XML generator, so each signed
// document goes in exactly as it was signed. Reformatting it could break its signature.
void TNFeRecepcao::DefinirDadosMsg()
{
    QString indSinc;
    if (FPLayout == LayNfeAutorizacao || FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe
        || FVersaoDF >= ve310)
        indSinc = QLatin1String("<indSinc>") + (Sincrono ? QLatin1Char('1') : QLatin1Char('0'))
            + QLatin1String("</indSinc>");

    QString documentos;
    for (const auto &nota : FNotasFiscais) {
        const QString assinado = nota->XMLAssinado();
        // Cuts out just the NFe element, leaving behind a declaration or an outer element. The
        // search is case sensitive, so an opening nfeProc tag does not match. A document without a
        // complete NFe element adds nothing to the batch.
        const qsizetype inicio = assinado.indexOf(QLatin1String("<NFe"));
        const QString fecho = QStringLiteral("</NFe>");
        const qsizetype fim = assinado.indexOf(fecho, inicio);
        if (inicio >= 0 && fim > inicio)
            documentos += assinado.mid(inicio, fim + fecho.size() - inicio);
    }

    FPDadosMsg = QLatin1String("<enviNFe xmlns=\"") + NAME_SPACE_NFE
        + QLatin1String("\" versao=\"") + FPVersaoServico + QLatin1String("\"><idLote>")
        + FLote + QLatin1String("</idLote>") + indSinc + documentos
        + QLatin1String("</enviNFe>");
    if (Zipado)
        FPDadosMsg = QString::fromLatin1(gzip(FPDadosMsg.toUtf8()).toBase64());

    // Measured after compression, so the limit applies to the text that is really sent. The limit
    // is 512000 characters, and a message of exactly that length still passes.
    if (FPDadosMsg.size() > 500 * 1024) {
        FPMsg = QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")
            + QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes");
        GerarException(FPMsg);
        // Reached only if GerarException returns instead of throwing. The exception leaves the
        // send from inside this step, and Executar turns it into a plain false.
        throw LoteRecusado();
    }
    FRecibo.clear();
}

// The batch data given to the integrator is taken from the first document only. The version is
// written with two decimals, so 4 becomes 4.00, and the ID is reduced to its digits.
void TNFeRecepcao::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    ZODAvOvevivadud *integrador = FPDFeOwner->Integrador();
    if (integrador && FNotasFiscais.Count() > 0) {
        const TNFe &primeira = FNotasFiscais.Items(0).NFe();
        integrador->Parametros
            << QLatin1String("versaoDados=") + QString::number(primeira.infNFe.Versao(), 'f', 2)
            << QLatin1String("NumeroNFCe=") + Format::onlyDigits(primeira.infNFe.ID)
            << QLatin1String("DataHoraNFCeGerado=")
                + primeira.Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss"))
            << QLatin1String("ValorNFCe=")
                + QString::number(primeira.Total.ICMSTot.vNF.toDouble(), 'f', 2);
    }
    definirMetodoIntegrador(QStringLiteral("NfeAutorizacaoLote12"));
}

bool TNFeRecepcao::Executar()
{
    try {
        return TNFeWebService::Executar();
    } catch (const LoteRecusado &) {
        return false;
    }
}

// Decides how the answer is read, logged and named. Asking for synchronous sending is not enough:
// with the NF-e model and a batch below 3.10 the answer is still read as a receipt. The model
// comes from the configuration and the version from the batch.
bool TNFeRecepcao::leituraAssincrona() const
{
    return !Sincrono || (FPConfiguracoesNFe.Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("nfeAutorizacaoLoteResult"),
                      QStringLiteral("nfeAutorizacaoResult"),
                      QStringLiteral("nfeAutorizacaoLoteZipResult"),
                      QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRecepcaoLote2Result")});
    if (leituraAssincrona()) {
        TretEnvNFe &r = *FNFeRetorno;
        r.Leitor.Arquivo = RetornoDecodificado();
        r.LerXml();
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        dhRecbto = r.infRec.dhRecbto;
        TMed = r.infRec.tMed;
        FPMsg = xMotivo;
        FRecibo = r.infRec.nRec;
        // Success here means only that the batch was received. The documents have no result yet,
        // and FRecibo is what the later query needs.
        return cStat == 103;
    }

    // The synchronous answer carries the protocol as a situation answer does.
    QString texto = RetornoDecodificado();
    static const QRegularExpression envio(QStringLiteral("retEnviNFe"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression recibo(QStringLiteral("retConsReciNFe"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Renames the root element in both its opening and closing tags, so that the reader for
    // situation answers accepts the text.
    if (texto.contains(envio))
        texto.replace(envio, QStringLiteral("retConsSitNFe"));
    else if (texto.contains(recibo))
        texto.replace(recibo, QStringLiteral("retConsSitNFe"));
    TRetConsSitNFe &r = *FNFeRetornoSincrono;
    r.Leitor.Arquivo = texto;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cUF = r.cUF;
    FRecibo = r.nRec;
    dhRecbto = r.dhRecbto;
    FchNFe = r.protNFe.chNFe;
    // The protocol's own status and reason take the place of the batch's when present. With batch
    // status 104 and protocol status 100, cStat becomes 100.
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = r.protNFe.xMotivo.isEmpty() ? r.xMotivo : r.protNFe.xMotivo;
    FPMsg = xMotivo;
    // Tests r.cStat and not the member, which may already hold the protocol's status. Both levels
    // must agree: the batch was processed and the document's status counts as processed.
    const bool sucesso = r.cStat == 104 && CstatProcessado(r.protNFe.cStat);
    // The document is looked up by the digits of its key, and only on success, so a rejected one
    // keeps its old protocol data. If the key matches no loaded document, nothing is updated but
    // the result is still true.
    NotaFiscal *nota =
        sucesso ? FNotasFiscais.notaDaChave(Format::onlyDigits(r.protNFe.chNFe)) : nullptr;
    if (nota) {
        TProtocoloNFe p;
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.protNFe.chNFe;
        p.dhRecbto = r.protNFe.dhRecbto;
        p.nProt = r.protNFe.nProt;
        p.digVal = r.protNFe.digVal;
        p.cStat = r.protNFe.cStat;
        p.xMotivo = r.protNFe.xMotivo;
        AplicarProtocolo(*nota, p, r.XMLprotNFe);
    }
    return sucesso;
}

QString TNFeRecepcao::GerarMsgLog()
{
    if (!leituraAssincrona())
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                              "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                              "dhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(versao, codigoAmbiente(TpAmb), verAplic, QString::number(cStat), xMotivo,
                 CodigoUFToSiglaUF(cUF), dataHoraLog(dhRecbto), FchNFe);
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                          "Recibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(versao, codigoAmbiente(TpAmb), verAplic, QString::number(cStat), xMotivo,
             CodigoUFToSiglaUF(cUF), FRecibo, dataHoraLog(dhRecbto), QString::number(TMed));
}

// A synchronous answer is filed under its receipt number when there is one. In every other case
// the batch number is used.
QString TNFeRecepcao::GerarPrefixoArquivo()
{
    if (!leituraAssincrona() && !Recibo().isEmpty())
        return Recibo();
    return Lote();
}

// ---- receipt polling ---------------------------------------------------------------------

namespace {

// The polling and the single receipt query show the same fields of the answer.
template <typename Servico>
void limparRespostaDoRecibo(Servico &servico, const TWebServicesConf &conf)
{
    // Environment and state return to the configured values instead of being emptied, so they are
    // usable before any answer arrives.
    servico.versao.clear();
    servico.verAplic.clear();
    servico.xMotivo.clear();
    servico.xMsg.clear();
    servico.cStat = 0;
    servico.cMsg = 0;
    servico.TpAmb = conf.Ambiente();
    servico.cUF = conf.UFCodigo();
}

// Works for both receipt services because they use the same public field names, so renaming a
// field in one class must be done in the other too. The list of protocols is not copied and stays
// in the answer object.
template <typename Servico>
void copiarRespostaDoRecibo(const TRetConsReciDFe &r, Servico &servico)
{
    servico.versao = r.versao;
    servico.TpAmb = r.tpAmb;
    servico.verAplic = r.verAplic;
    servico.cStat = r.cStat;
    servico.cUF = r.cUF;
    servico.xMotivo = r.xMotivo;
    servico.cMsg = r.cMsg;
    servico.xMsg = r.xMsg;
}

} // namespace

TNFeRetRecepcao::TNFeRetRecepcao(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    // At this point FNFeRetorno is still null, so Clear skips its loop over the previous
    // protocols.
    TNFeRetRecepcao::Clear();
}

// Besides its own fields, this also resets documents in the shared list. That must happen before
// FNFeRetorno is replaced, since the old answer is the only record of which documents received a
// protocol. Keys that are no longer loaded are skipped.
void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetAutorizacao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    limparRespostaDoRecibo(*this, FPConfiguracoesNFe.WebServices());
    // The protocols of the previous answer leave the documents they were applied to.
    if (FNFeRetorno) {
        for (const TProtDFeCollectionItem &prot : FNFeRetorno->ProtDFe) {
            NotaFiscal *nota = FNotasFiscais.notaDaChave(Format::onlyDigits(prot.chDFe));
            if (!nota)
                continue;
            TProcNFe &p = nota->NFe().procNFe;
            p.verAplic.clear();
            p.chNFe.clear();
            p.dhRecbto = QDateTime();
            p.nProt.clear();
            p.digVal.clear();
            p.cStat = 0;
            p.xMotivo.clear();
        }
    }
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRetRecepcao::InicializarServico()
{
    inicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRetRecepcao::DefinirURL()
{
    definirURLDoLote(FNotasFiscais, FVersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao, TpAmb);
}

void TNFeRetRecepcao::DefinirServicoEAction()
{
    definirServicoDoRecibo(FVersaoDF);
}

void TNFeRetRecepcao::DefinirDadosMsg()
{
    TConsReciDFe cons(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO, QStringLiteral("NFe"));
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    // Uses the environment that definirURLDoLote stored, so the message and the address it goes to
    // agree.
    cons.tpAmb = TpAmb;
    cons.nRec = Recibo();
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeRetRecepcao::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
    informarVersaoDadosAoIntegrador();
}

// True means the batch is still being processed, not that the query succeeded. Executar uses the
// result to decide whether to repeat.
bool TNFeRetRecepcao::TratarResposta()
{
    lerRetornoDoRecibo(FNFeRetorno);
    copiarRespostaDoRecibo(*FNFeRetorno, *this);
    FPMsg = xMotivo;
    // 105: still in processing, ask again.
    return cStat == 105;
}

// Queries the receipt until the batch leaves processing or the attempts run out, then applies the
// protocols. The result is true when the batch was processed and at least one document was
// confirmed.
bool TNFeRetRecepcao::Executar()
{
    TWebServices &ws = FPNFe->WebServices();
    // The host can supply its own way of waiting through ws.Aguardar. Without it the calling
    // thread sleeps.
    const auto aguardar = [&ws](uint ms) {
        if (ws.Aguardar)
            ws.Aguardar(ms);
        else
            QThread::msleep(ms);
    };
    FPNFe->SetStatus(stNFeRetRecepcao);
    bool resultado = false;
    try {
        const TWebServicesConf &conf = FPConfiguracoesNFe.WebServices();
        if (conf.AguardarConsultaRet() > 0)
            aguardar(conf.AguardarConsultaRet());
        // The pause is never shorter than one second: a setting of 500 gives 1000, while 2500 is
        // kept.
        const uint intervalo = conf.IntervaloTentativas() > 1000 ? conf.IntervaloTentativas()
                                                                 : 1000;
        int repeticoes = 0;
        bool processando = TNFeWebService::Executar();
        // The first query is not counted as a repetition, so with Tentativas at 5 up to six
        // queries are sent. If the last one still answers 105, the status test below fails and the
        // result is false.
        while (processando && repeticoes < conf.Tentativas()) {
            aguardar(intervalo);
            ++repeticoes;
            processando = TNFeWebService::Executar();
        }
        // The status is compared before processarProtocolos runs, and that order matters because
        // the call overwrites cStat with the first protocol's status.
        resultado = cStat == 104 && processarProtocolos();
    } catch (...) {
        FPNFe->SetStatus(stIdle);
        throw;
    }
    FPNFe->SetStatus(stIdle);
    return resultado;
}

// Applies each protocol to its document, then goes over all loaded documents to list those not
// confirmed. An exception from AplicarProtocolo, such as a digest mismatch, ends the loop and
// leaves later documents without their protocol.
bool TNFeRetRecepcao::processarProtocolos()
{
    const TProtDFeCollection &protocolos = FNFeRetorno->ProtDFe;
    if (protocolos.Count() > 0) {
        FPMsg = protocolos[0].xMotivo;
        xMotivo = FPMsg;
    }
    for (const TProtDFeCollectionItem &prot : protocolos) {
        // Protocols whose key matches no loaded document are ignored.
        NotaFiscal *nota = FNotasFiscais.notaDaChave(Format::onlyDigits(prot.chDFe));
        if (!nota)
            continue;
        TProtocoloNFe p;
        p.tpAmb = prot.tpAmb;
        p.verAplic = prot.verAplic;
        p.chNFe = prot.chDFe;
        p.dhRecbto = prot.dhRecbto;
        p.nProt = prot.nProt;
        p.digVal = prot.digVal;
        p.cStat = prot.cStat;
        p.xMotivo = prot.xMotivo;
        AplicarProtocolo(*nota, p, prot.XMLprotDFe);
    }

    // This pass covers the loaded documents and not the protocols, so a document missing from the
    // answer is reported too. One confirmed document is enough for a true result, even when others
    // were rejected.
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    for (const auto &nota : FNotasFiscais) {
        if (nota->Confirmada()) {
            algumaConfirmada = true;
            continue;
        }
        // Each line has the form number->status-message, so document 12 with status 302 starts
        // with 12->302-.
        naoConfirmadas += QString::number(nota->NFe().Ide.nNF) + QLatin1String("->")
            + QString::number(nota->cStat()) + QLatin1Char('-') + nota->Msg() + kCRLF;
    }
    if (!naoConfirmadas.isEmpty())
        FPMsg += QStringLiteral("Nota(s) não confirmadas:") + kCRLF + naoConfirmadas;
    // From here on the public fields describe the first document of the answer and no longer the
    // batch.
    if (protocolos.Count() > 0) {
        ChaveNFe = protocolos[0].chDFe;
        Protocolo = protocolos[0].nProt;
        cStat = protocolos[0].cStat;
    }
    return algumaConfirmada;
}

// Differs from the base version by not setting the status to idle. This step may run once for each
// query, and Executar sets idle itself when the whole polling ends.
void TNFeRetRecepcao::FinalizarServico()
{
    FPDFeOwner->SSL()->SetSSLType(FOldSSLType);
    FPHeaderElement = FOldHeaderElement;
}

QString TNFeRetRecepcao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Recibo: %4 \r\nStatus Código: %5 \r\nStatus Descrição: %6 \r\n"
                          "UF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(versao, codigoAmbiente(TpAmb), verAplic, FNFeRetorno->nRec, QString::number(cStat),
             xMotivo, CodigoUFToSiglaUF(cUF), QString::number(cMsg), xMsg);
}

QString TNFeRetRecepcao::GerarPrefixoArquivo()
{
    return Recibo();
}

// ---- receipt query -----------------------------------------------------------------------

TNFeRecibo::TNFeRecibo(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRecibo;
    FPLayout = LayNfeRetAutorizacao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    limparRespostaDoRecibo(*this, FPConfiguracoesNFe.WebServices());
    // Only this service's own answer is dropped. Unlike the polling service, it does not touch
    // protocols already held by the documents.
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRecibo::InicializarServico()
{
    inicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRecibo::DefinirURL()
{
    definirURLDoLote(FNotasFiscais, FVersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao, TpAmb);
}

void TNFeRecibo::DefinirServicoEAction()
{
    definirServicoDoRecibo(FVersaoDF);
}

void TNFeRecibo::DefinirDadosMsg()
{
    TConsReciDFe cons(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO, QStringLiteral("NFe"));
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    cons.tpAmb = TpAmb;
    // Spaces around the receipt number are removed for the message, while the field keeps the text
    // as it was given.
    cons.nRec = Recibo.trimmed();
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeRecibo::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("NfeRetAutorizacaoLote12"));
    informarVersaoDadosAoIntegrador();
}

// Asks once and does not repeat: a batch still in processing gives false. The protocols stay in
// FNFeRetorno and are not applied to the documents, whose list serves here only to choose version
// and address.
bool TNFeRecibo::TratarResposta()
{
    lerRetornoDoRecibo(FNFeRetorno);
    copiarRespostaDoRecibo(*FNFeRetorno, *this);
    FPMsg = xMotivo;
    return cStat == 104;
}

QString TNFeRecibo::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Recibo: %4 \r\nStatus Código: %5 \r\nStatus Descrição: %6 \r\n"
                          "UF: %7 \r\n")
        .arg(versao, codigoAmbiente(TpAmb), verAplic, Recibo, QString::number(cStat), xMotivo,
             CodigoUFToSiglaUF(cUF));
}

// ---- the container -----------------------------------------------------------------------

TWebServices::TWebServices(TTucaNFe *AOwner) : TucaNFe(AOwner)
{
    // The services built with notas all work on the owner's single document list, so a protocol
    // applied by one is seen by the others.
    TNotasFiscais &notas = AOwner->NotasFiscais();
    StatusServico = std::make_unique<TNFeStatusServico>(AOwner);
    Enviar = std::make_unique<TNFeRecepcao>(AOwner, notas);
    Retorno = std::make_unique<TNFeRetRecepcao>(AOwner, notas);
    Recibo = std::make_unique<TNFeRecibo>(AOwner, notas);
    Consulta = std::make_unique<TNFeConsulta>(AOwner, notas);
    Inutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
    ConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
    EnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner->EventoNFe());
    AdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
    DistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
    EnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

// Both services are cleared first, because Clear would otherwise wipe results of this send, and
// Retorno must not keep a receipt answer from an earlier batch. A failure goes through
// GerarException, and false is returned if that call comes back.
bool TWebServices::Envia(const QString &ALote, bool ASincrono, bool AZipado)
{
    Enviar->Clear();
    Retorno->Clear();
    Enviar->SetLote(ALote);
    Enviar->Sincrono = ASincrono;
    Enviar->Zipado = AZipado;
    if (!Enviar->Executar()) {
        TucaNFe->GerarException(Enviar->Msg());
        return false;
    }
    // A synchronous send normally ends here with the protocol already applied. Polling goes on
    // only when the answer was a receipt with status 103, as happens with an NF-e batch below 3.10
    // that was sent as synchronous.
    if (ASincrono && (Enviar->Recibo().isEmpty() || Enviar->cStat != 103))
        return true;
    Retorno->SetRecibo(Enviar->Recibo());
    if (!Retorno->Executar()) {
        TucaNFe->GerarException(Retorno->Msg());
        return false;
    }
    return true;
}

// The CNPJ may come with punctuation, since only its digits are validated and sent. An invalid one
// throws at once, before any field of the service is changed, while a failed request is reported
// through GerarException.
void TWebServices::Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano,
                             int Modelo, int Serie, int NumeroInicial, int NumeroFinal)
{
    const QString cnpj = Format::onlyDigits(ACNPJ);
    if (!ValidarCNPJ(cnpj))
        throw ETucaNFeException(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));
    Inutilizacao->CNPJ = cnpj;
    Inutilizacao->Modelo = Modelo;
    Inutilizacao->Serie = Serie;
    Inutilizacao->Ano = Ano;
    Inutilizacao->NumeroInicial = NumeroInicial;
    Inutilizacao->NumeroFinal = NumeroFinal;
    Inutilizacao->SetJustificativa(AJustificativa);
    if (!Inutilizacao->Executar())
        TucaNFe->GerarException(Inutilizacao->Msg());
}
