// The NF-e conversations that ask about a document, void numbers and read the taxpayer
// registry.

#include "dfe/services/nfe/WebServices.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "platform/Format.h"

#include <QFileInfo>

// ---- situation ---------------------------------------------------------------------------

TNFeConsulta::TNFeConsulta(TTucaNFe *AOwner, TNotasFiscais &ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    // The qualified name runs this class's own Clear; inside a constructor a virtual call would
    // not reach a further derived class anyway.
    TNFeConsulta::Clear();
}

// Resets the answer's fields and takes the environment and state from the configuration. FNFeChave
// stays, so a key set before Clear is still the one asked about.
void TNFeConsulta::Clear()
{
    // The base goes first so that the status, layout and file suffixes set below are the ones that
    // stand.
    TNFeWebService::Clear();
    FPStatus = stNFeConsulta;
    FPLayout = LayNfeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    Protocolo.clear();
    XMotivo.clear();
    versao.clear();
    verAplic.clear();
    DhRecbto = QDateTime();
    cStat = 0;
    RetNFeDFe.clear();
    protNFe = TProcNFe();
    retCancNFe = TRetCancNFe();
    procEventoNFe.Clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

// Stores the key as bare digits, so a key typed with spaces or dots is accepted. The check comes
// before the assignment: when it raises, the previous key is still in place.
void TNFeConsulta::SetNFeChave(const QString &AValue)
{
    if (AValue == FNFeChave)
        return;
    const QString chave = Format::onlyDigits(AValue);
    if (!ValidarChaveAcesso(chave))
        throw ETucaNFeException(QStringLiteral("Chave \"") + AValue
                                + QStringLiteral("\" inválida."));
    FNFeChave = chave;
}

// Takes the model and state from the access key rather than from the configuration, so a document
// of another state is asked about where its key points. GerarUFSoap and DefinirDadosMsg use the
// FcUFChave and TpAmb set here and depend on this having run.
void TNFeConsulta::DefinirURL()
{
    const QString modelo = ModeloDaChave(FNFeChave) == QLatin1String("65") ? QStringLiteral("NFCe")
                                                                           : QStringLiteral("NFe");
    FcUFChave = CodigoUFDaChave(FNFeChave);
    // The first loaded document decides the environment, whether or not it is the one the key
    // names; the configured environment counts when nothing is loaded.
    TpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe().Ide.tpAmb
                                      : FPConfiguracoesNFe.WebServices().Ambiente();
    // The authority depends on the configured form of emission as well as on the key's state,
    // while the layout version comes from the configuration alone.
    lerServico(modelo,
               autorizadorPorEmissao(FPConfiguracoesNFe.Geral().FormaEmissao(),
                                     CodigoUFToSiglaUF(FcUFChave)),
               TpAmb, VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

// Layout 4.00 has a service and an action of its own. Of the older layouts, 3.10 for state code 29
// with model moNFe and normal emission uses NfeConsulta, and the remaining combinations use
// NfeConsulta2.
void TNFeConsulta::DefinirServicoEAction()
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    const QString ns = GetUrlWsd();
    if (geral.VersaoDF() == ve400)
        definirServico(4, ns + QLatin1String("NFeConsultaProtocolo4"),
                       QStringLiteral("/nfeConsultaNF"));
    else if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe
             && geral.VersaoDF() == ve310 && geral.FormaEmissao() == teNormal)
        definirServico(3.1, ns + QLatin1String("NfeConsulta"), QString());
    else
        definirServico(VersaoDFToDbl(geral.VersaoDF()), ns + QLatin1String("NfeConsulta2"),
                       QString());
}

// Sends the state of the key, the same one DefinirURL used to pick the authority, instead of the
// configured state that cUF starts with.
QString TNFeConsulta::GerarUFSoap()
{
    return QLatin1String("<cUF>") + QString::number(FcUFChave) + QLatin1String("</cUF>");
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe cons;
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    // This is the environment DefinirURL settled, so the message and the address it is posted to
    // agree.
    cons.tpAmb = TpAmb;
    cons.chNFe = FNFeChave;
    cons.Versao = FPVersaoServico;
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

// The method name given to the integrator is the same for each layout; the layout in use reaches
// it through versaoDados.
void TNFeConsulta::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("NfeConsulta2Soap12"));
    informarVersaoDadosAoIntegrador();
}

// Copies the answer into the fields, settles which protocol to report, and then updates the loaded
// document with the same key, if there is one, and its files. The result is true for a processed
// or a cancelled document. A digest mismatch raises instead of returning.
bool TNFeConsulta::TratarResposta()
{
    // The element that wraps the answer has a different name from one service version to another,
    // hence the several candidates.
    LocalizarRetorno({QStringLiteral("NfeConsultaNF2Result"),
                      QStringLiteral("NfeConsultaNFResult"), QStringLiteral("nfeResultMsg")});
    TRetConsSitNFe r;
    r.Leitor.Arquivo = RetornoDecodificado();
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    XMotivo = r.xMotivo;
    cUF = r.cUF;
    // This general reason is a starting value; a cancellation event or the authorisation protocol
    // below replaces it with its own text.
    FPMsg = XMotivo;

    // Remembers that a cancellation supplied Protocolo and DhRecbto. A cancellation event read
    // later overrides the values of retCancNFe, and the authorisation protocol is used when
    // neither is present.
    bool cancelamento = false;
    if (r.retCancNFe.cStat >= 1) {
        retCancNFe = r.retCancNFe;
        Protocolo = r.retCancNFe.nProt;
        DhRecbto = r.retCancNFe.dhRecbto;
        cancelamento = true;
    }
    protNFe = r.protNFe;

    if (r.procEventoNFe.Count() > 0) {
        procEventoNFe = r.procEventoNFe;
        for (const TRetEventoNFeCollectionItem &item : r.procEventoNFe) {
            for (const TRetInfEventoCollectionItem &ret : item.RetEventoNFe.retEvento) {
                const TRetInfEvento &info = ret.RetInfEvento;
                // Other events, such as a correction letter, do not change the reported protocol.
                // With several cancellation events the last one in the answer wins.
                if (info.tpEvento != teCancelamento && info.tpEvento != teCancSubst)
                    continue;
                Protocolo = info.nProt;
                DhRecbto = info.dhRegEvento;
                FPMsg = info.xMotivo;
                cancelamento = true;
            }
        }
    }
    // Without the flag, a cancelled document that still carries its authorisation protocol would
    // report that number and date instead of those of the cancellation.
    if (!cancelamento && !r.protNFe.nProt.isEmpty()) {
        Protocolo = r.protNFe.nProt;
        DhRecbto = r.protNFe.dhRecbto;
        FPMsg = r.protNFe.xMotivo;
    }

    const bool resultado = CstatProcessado(cStat) || CstatCancelada(cStat);

    // The query also works for a document that is not loaded: the fields above are then filled,
    // but no XML is built and no file is written.
    NotaFiscal *nota = FNotasFiscais.notaDaChave(FNFeChave);
    if (!nota)
        return resultado;

    // A cancelled document still carries its authorisation protocol (100): that protocol
    // must not turn it back into an authorised one unless the host asked for the update.
    bool atualizar = !r.XMLprotNFe.isEmpty();
    // The order of the two tests matters. With a cancelled cStat, a protNFe status of 100 and
    // AtualizarXMLCancelado off, the first branch gives false and the second is not reached; the
    // other way round the 100 would switch the update back on.
    if (CstatCancelada(cStat) && !FPConfiguracoesNFe.Geral().AtualizarXMLCancelado())
        atualizar = false;
    else if (CstatProcessado(r.protNFe.cStat))
        atualizar = true;

    TNFe &nfe = nota->NFe();
    // Compares the digest only when the answer and the loaded signature both have one. The check
    // stands before the first change to the document, so a mismatch leaves the document as it was,
    // although this object's fields already hold the answer.
    if (FPConfiguracoesNFe.Geral().ValidarDigest() && !r.protNFe.digVal.isEmpty()
        && !nfe.signature.DigestValue.isEmpty()
        && r.protNFe.digVal.compare(nfe.signature.DigestValue, Qt::CaseInsensitive) != 0)
        throw ETucaNFeException(QStringLiteral("DigestValue do documento ") + nota->NumID()
                                + QStringLiteral(" não confere."));

    // Recorded even when the update is off, so a cancelled document shows its new status while the
    // rest of its stored protocol stays. When the update takes the second branch below, the
    // protocol's own status replaces it.
    nfe.procNFe.cStat = cStat;
    if (atualizar) {
        TProcNFe &proc = nfe.procNFe;
        // Here the document is to show the cancellation: number and date come from the values
        // settled above, status and reason from the answer as a whole, and just the digest and
        // version from the authorisation protocol. Its XML is then generated again.
        if (CstatCancelada(cStat) && FPConfiguracoesNFe.Geral().AtualizarXMLCancelado()) {
            proc.tpAmb = TpAmb;
            proc.verAplic = verAplic;
            proc.chNFe = FNFeChave;
            proc.dhRecbto = DhRecbto;
            proc.nProt = Protocolo;
            proc.digVal = r.protNFe.digVal;
            proc.cStat = cStat;
            proc.xMotivo = XMotivo;
            proc.Versao = r.protNFe.Versao;
            nota->GerarXML();
        } else {
            proc.tpAmb = r.protNFe.tpAmb;
            proc.verAplic = r.protNFe.verAplic;
            proc.chNFe = r.protNFe.chNFe;
            proc.dhRecbto = r.protNFe.dhRecbto;
            proc.nProt = r.protNFe.nProt;
            proc.digVal = r.protNFe.digVal;
            proc.cStat = r.protNFe.cStat;
            proc.xMotivo = r.protNFe.xMotivo;
            proc.Versao = r.protNFe.Versao;
            // Joins the original text and the protocol as received instead of generating the
            // document again, because its signature covers the text as it was signed.
            TProcNFe processada;
            // An XML declaration may stand only at the start of a document, so it has to go before
            // this text is nested in another element.
            processada.XML_NFe = SemDeclaracaoXML(nota->XMLOriginal());
            processada.XML_prot = r.XMLprotNFe;
            // A protocol without a version falls back to the version of the service used for the
            // query.
            processada.Versao = r.protNFe.Versao.isEmpty() ? FPVersaoServico : r.protNFe.Versao;
            AplicarOpcoesGerador(processada.Gerador.Opcoes);
            // If the joined XML cannot be generated, the document keeps its previous original XML.
            if (processada.GerarXML())
                nota->SetXMLOriginal(processada.Gerador.ArquivoFormatoXML);
        }
    }

    // Builds the NFeDFe text, document plus events, when the answer has events. It comes after the
    // update so that XMLOriginal already holds an nfeProc joined above.
    RetNFeDFe.clear();
    const QString resultadoXml = RetornoDecodificado();
    const qsizetype eventos = resultadoXml.indexOf(QLatin1String("<procEventoNFe"));
    if (eventos >= 0) {
        const QString original = nota->XMLOriginal();
        const qsizetype inicioProc = original.indexOf(QLatin1String("<nfeProc"));
        const QString fechoProc = QStringLiteral("</nfeProc>");
        const qsizetype fimProc = original.indexOf(fechoProc, inicioProc);
        // A document without a complete nfeProc gives an empty string, and procNFe is then written
        // empty. The length includes the closing tag, so the piece is well formed by itself.
        const QString nfeProc = inicioProc >= 0 && fimProc > inicioProc
            ? original.mid(inicioProc, fimProc + fechoProc.size() - inicioProc)
            : QString();
        const qsizetype fimEventos = resultadoXml.indexOf(QLatin1String("</retConsSitNFe"), eventos);
        // Takes everything from the first event up to the end of the answer element, several
        // events included. With the events at 500 and the closing tag at 900 this is 400
        // characters; when the closing tag is not found, -1 makes mid take the rest.
        const QString textoEventos = resultadoXml.mid(eventos, fimEventos < 0 ? -1 : fimEventos - eventos);
        RetNFeDFe = kDeclaracaoUTF8 + QLatin1String("<NFeDFe><procNFe versao=\"") + versao
            + QLatin1String("\">") + nfeProc + QLatin1String("</procNFe><procEventoNFe versao=\"")
            + versao + QLatin1String("\">") + textoEventos
            + QLatin1String("</procEventoNFe></NFeDFe>");
    }

    // Files are written when the document is processed or cancelled, the update was applied and
    // file saving is on. A cancelled document left alone by the configuration is therefore not
    // written again here.
    if (resultado && atualizar && FPConfiguracoesNFe.Arquivos().Salvar()) {
        TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
        // EmissaoPathNFe files the document by its emission date; otherwise the component's
        // current time decides the folder.
        const QDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : FPDFeOwner->Agora();
        const QString pasta = arquivos.GetPathNFe(data, nfe.Emit.CNPJCPF, nfe.Ide.modelo);
        if (!RetNFeDFe.isEmpty())
            FPDFeOwner->Gravar(FNFeChave + QLatin1String("-NFeDFe.xml"), RetNFeDFe, pasta);
        RegravarNota(*nota);
    }
    return resultado;
}

QString TNFeConsulta::GerarMsgLog()
{
    // Eleven places are filled in two steps: the first call takes the nine lowest numbers and the
    // second the two that remain, %10 and %11. The key appears twice on purpose of the text, as
    // identifier and as access key.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\n"
                          "Versão Aplicativo: %4 \r\nStatus Código: %5 \r\n"
                          "Status Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(versao, FNFeChave, codigoAmbiente(TpAmb), verAplic, QString::number(cStat),
             XMotivo, CodigoUFToSiglaUF(cUF), FNFeChave, dataHoraLog(DhRecbto))
        .arg(Protocolo, protNFe.digVal);
}

QString TNFeConsulta::GerarPrefixoArquivo()
{
    return FNFeChave.trimmed();
}

// ---- voiding -----------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    TNFeInutilizacao::Clear();
}

// Resets what an answer fills in. The request data (CNPJ, Modelo, Serie, Ano, the number range and
// the justification) is kept, so it can be set before or after Clear.
void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeInutilizacao;
    FPLayout = LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    Protocolo.clear();
    cStat = 0;
    dhRecbto = QDateTime();
    XML_ProcInutNFe.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeInutilizacao::SetJustificativa(const QString &AValue)
{
    // Trimming comes before the length check, so padding does not count: ten letters followed by
    // ten spaces measure 10 and are refused, while exactly 15 characters pass.
    const QString texto = AValue.trimmed();
    if (texto.isEmpty()) {
        GerarException(QStringLiteral(
            "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    } else if (texto.size() < 15) {
        GerarException(QStringLiteral(
            "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter "
            "no minimo 15 caracteres"));
    }
    FJustificativa = texto;
}

// The model comes from the request, not from the configuration. Anything but 55 or 65, including
// the initial 0, raises before an address is looked up.
void TNFeInutilizacao::DefinirURL()
{
    QString modelo;
    if (Modelo == 55)
        modelo = QStringLiteral("NFe");
    else if (Modelo == 65)
        modelo = QStringLiteral("NFCe");
    else
        throw ETucaNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    lerServico(modelo, FPConfiguracoesNFe.WebServices().UF(), TpAmb,
               VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    const QString ns = GetUrlWsd();
    if (geral.VersaoDF() == ve400) {
        definirServico(4, ns + QLatin1String("NFeInutilizacao4"),
                       QStringLiteral("/nfeInutilizacaoNF"));
    } else if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe
               && geral.VersaoDF() == ve310 && geral.FormaEmissao() == teNormal) {
        // This case does not go through definirServico because its action is built from the
        // service name. A service already set is kept, and the action follows it: a service ending
        // in NfeInutilizacao gives an action ending in NfeInutilizacao/NfeInutilizacao.
        if (FPServico.isEmpty())
            FPServico = ns + QLatin1String("NfeInutilizacao");
        FPSoapAction = FPServico + QLatin1String("/NfeInutilizacao");
    } else {
        definirServico(VersaoDFToDbl(geral.VersaoDF()), ns + QLatin1String("NfeInutilizacao2"),
                       QString());
    }
}

// Builds the request from the public fields and signs it. The signature refers to infInut inside
// inutNFe, so each value has to be in place before the XML is generated and must not change after
// signing.
void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe pedido;
    AplicarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    pedido.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    pedido.ano = Ano;
    pedido.CNPJ = CNPJ;
    pedido.modelo = Modelo;
    pedido.serie = Serie;
    pedido.nNFIni = NumeroInicial;
    pedido.nNFFin = NumeroFinal;
    pedido.xJust = FJustificativa;
    pedido.Versao = FPVersaoServico;
    pedido.GerarXML();
    AssinarMensagem(pedido.Gerador.ArquivoFormatoXML, QStringLiteral("inutNFe"),
                    QStringLiteral("infInut"),
                    QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    // Kept because GerarPrefixoArquivo names the files from it; the request, answer and proof
    // files therefore need this method to have run first.
    ID = pedido.ID;
}

void TNFeInutilizacao::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("NfeInutilizacao2Soap12"));
    informarVersaoDadosAoIntegrador();
}

// Gives the voiding folder, by CNPJ when the configuration separates them. The closing slash is
// guaranteed because callers append a file name directly: "x/Inu" becomes "x/Inu/".
QString TNFeInutilizacao::pastaInutilizacao()
{
    TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    QString pasta = arquivos.GetPathInu(arquivos.SepararPorCNPJ() ? CNPJ : QString());
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

// Adds a copy of the signed request in the voiding folder to whatever the base saves. The general
// Salvar option governs this copy and that of the answer, while the proof in TratarResposta
// follows the option of Arquivos.
void TNFeInutilizacao::SalvarEnvio()
{
    TNFeWebService::SalvarEnvio();
    if (FPConfiguracoesNFe.Geral().Salvar())
        FPDFeOwner->Gravar(GerarPrefixoArquivo() + QLatin1String("-ped-inu.xml"), FPDadosMsg,
                           pastaInutilizacao());
}

void TNFeInutilizacao::SalvarResposta()
{
    TNFeWebService::SalvarResposta();
    if (!FPConfiguracoesNFe.Geral().Salvar())
        return;
    // The first answer (the voiding itself) is kept; a later one goes beside it.
    QString nome = GerarPrefixoArquivo() + QLatin1String("-inu.xml");
    if (QFileInfo::exists(pastaInutilizacao() + nome))
        nome = GerarPrefixoArquivo() + QLatin1String("-")
            + FPDFeOwner->Agora().toString(QStringLiteral("yyyyMMddHHmmss"))
            + QLatin1String("-inu.xml");
    FPDFeOwner->Gravar(nome, FPRetWS, pastaInutilizacao());
}

// Reads the answer and, for status 102 or 563, joins request and answer into the ProcInutNFe
// proof. Only 102 counts as success, so a 563 leaves a proof text behind and still returns false.
bool TNFeInutilizacao::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("nfeInutilizacaoNF2Result"),
                      QStringLiteral("nfeInutilizacaoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetInutNFe r;
    r.Leitor.Arquivo = RetornoDecodificado();
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    FPMsg = xMotivo;

    // With another status NomeArquivo is not touched and no proof is built.
    if (cStat == 102 || cStat == 563) {
        // Cuts the answer element out of its SOAP envelope, closing tag included. With the start
        // at 200 and the 13-character closing tag at 900, the piece is 713 characters long. If the
        // element is not found whole, the full answer is used.
        const qsizetype inicio = FPRetWS.indexOf(QLatin1String("<retInutNFe"));
        const QString fecho = QStringLiteral("</retInutNFe>");
        const qsizetype fim = FPRetWS.indexOf(fecho, inicio);
        const QString resultado = inicio >= 0 && fim > inicio
            ? FPRetWS.mid(inicio, fim + fecho.size() - inicio)
            : FPRetWS;
        // The proof holds the request exactly as signed, less its XML declaration, which may not
        // appear inside another element.
        XML_ProcInutNFe = kDeclaracaoUTF8 + QLatin1String("<ProcInutNFe versao=\"")
            + FPVersaoServico + QLatin1String("\" xmlns=\"") + NAME_SPACE_NFE
            + QLatin1String("\">") + SemDeclaracaoXML(FPDadosMsg) + resultado
            + QLatin1String("</ProcInutNFe>");
        NomeArquivo = pastaInutilizacao() + GerarPrefixoArquivo()
            + QLatin1String("-procInutNFe.xml");
        // A repeated request of a range already voided is refused (563) under the same name:
        // the voiding proof (102) there is the only one, the authority gives it no second
        // time, so it is never written over. The refusal is kept beside it.
        if (cStat == 563 && QFileInfo::exists(NomeArquivo))
            NomeArquivo = pastaInutilizacao() + GerarPrefixoArquivo()
                + QLatin1String("-563-procInutNFe.xml");
        // The option governs the writing alone; XML_ProcInutNFe and NomeArquivo are filled either
        // way, so a file name here does not prove that the file exists.
        if (FPConfiguracoesNFe.Arquivos().Salvar())
            FPDFeOwner->Gravar(NomeArquivo, XML_ProcInutNFe);
    }
    return cStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                          "Recebimento: %7 \r\n")
        .arg(versao, codigoAmbiente(TpAmb), verAplic, QString::number(cStat), xMotivo,
             CodigoUFToSiglaUF(cUF), dataHoraLog(dhRecbto));
}

QString TNFeInutilizacao::GerarPrefixoArquivo()
{
    // Drops the letters of the identifier and keeps its digits, which tie the files of one request
    // together.
    return Format::onlyDigits(ID).trimmed();
}

// ---- taxpayer registry -------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    TNFeConsultaCadastro::Clear();
}

// Resets the answer; UF and the IE, CNPJ or CPF to search for stay.
void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeCadastro;
    FPLayout = LayNfeCadastro;
    FPArqEnv = QStringLiteral("ped-cad");
    FPArqResp = QStringLiteral("cad");
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    cStat = 0;
    DhCons = QDateTime();
    cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    // There is an object from construction on, so RetConsCad() can be dereferenced before the
    // first query. A reference taken earlier is no longer valid after this.
    FRetConsCad = std::make_unique<TRetConsCad>();
}

void TNFeConsultaCadastro::SetIE(const QString &AValue)
{
    FIE = AValue;
    // An empty value clears just its own field. A host can thus pass all three in turn, blanks
    // included: a CNPJ followed by an empty CPF still leaves the CNPJ set.
    if (!AValue.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCNPJ(const QString &AValue)
{
    FCNPJ = AValue;
    if (!AValue.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCPF(const QString &AValue)
{
    FCPF = AValue;
    if (!AValue.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
}

// Decides both the body element and the extra wrapper in DefinirDadosMsg; the two belong together,
// so they share this test. The state is compared in capitals, so "mt" matches too.
bool TNFeConsultaCadastro::corpoMT() const
{
    return FPConfiguracoesNFe.Geral().VersaoDF() == ve400
        && UF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::InicializarServico()
{
    TNFeWebService::InicializarServico();
    // Saved before it is replaced, so that FinalizarServico can put it back and the registry's
    // element name does not outlive the call.
    FOldBodyElement = FPBodyElement;
    // Mato Grosso's registry of layout 4.00 names its body after the operation.
    FPBodyElement = corpoMT() ? QStringLiteral("consultaCadastro") : QStringLiteral("nfeDadosMsg");
}

void TNFeConsultaCadastro::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    FPBodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL()
{
    // An empty UF becomes the configured state and is stored, because the message and the SOAP
    // header read the same field later.
    if (UF.isEmpty())
        UF = FPConfiguracoesNFe.WebServices().UF();
    lerServico(FPNFe->GetNomeModeloDFe(), UF, FPConfiguracoesNFe.WebServices().Ambiente(),
               VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    // This local hides the member of the same name, which holds the version text of the answer.
    const TpcnVersaoDF versao = FPConfiguracoesNFe.Geral().VersaoDF();
    const QString ns = GetUrlWsd();
    if (versao == ve400)
        definirServico(4, ns + QLatin1String("CadConsultaCadastro4"),
                       QStringLiteral("/consultaCadastro"));
    else
        definirServico(VersaoDFToDbl(versao), ns + QLatin1String("CadConsultaCadastro2"),
                       QString());
}

QString TNFeConsultaCadastro::GerarUFSoap()
{
    const int codigo = SiglaUFToCodigoUF(UF);
    // SiglaUFToCodigoUF may give a negative code; the header then carries 0 instead.
    return QLatin1String("<cUF>") + QString::number(codigo < 0 ? 0 : codigo)
        + QLatin1String("</cUF>");
}

// The setters leave at most one of IE, CNPJ and CPF filled, so the query searches by a single
// document.
void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad cons;
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    cons.UF = UF;
    cons.IE = FIE;
    cons.CNPJ = FCNPJ;
    cons.CPF = FCPF;
    cons.Versao = FPVersaoServico;
    cons.GerarXML();
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
    // For this state the body element is consultaCadastro, so the nfeDadosMsg that normally is the
    // body has to be added inside it.
    if (corpoMT())
        FPDadosMsg = QLatin1String("<nfeDadosMsg>") + FPDadosMsg + QLatin1String("</nfeDadosMsg>");
}

void TNFeConsultaCadastro::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    definirMetodoIntegrador(QStringLiteral("CadConsultaCadastro2Soap12"));
    informarVersaoDadosAoIntegrador();
}

bool TNFeConsultaCadastro::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("consultaCadastro2Result"), QStringLiteral("nfeResultMsg"),
                      QStringLiteral("consultaCadastro4Result")});
    // A new object for each answer keeps records of an earlier query from mixing with this one;
    // references from RetConsCad() to the old object end here.
    FRetConsCad = std::make_unique<TRetConsCad>();
    TRetConsCad &r = *FRetConsCad;
    r.Leitor.Arquivo = RetornoDecodificado();
    r.LerXML();
    versao = r.versao;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    DhCons = r.dhCons;
    cUF = r.cUF;
    FPMsg = xMotivo;
    // Any other status returns false, but the fields above are filled all the same and the reason
    // is in FPMsg.
    return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::GerarMsgLog()
{
    // The state shown is the one in the answer, which TratarResposta stored in cUF, not the UF
    // that was asked for.
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\nUF: %5 \r\nConsulta: %6 \r\n")
        .arg(versao, verAplic, QString::number(cStat), xMotivo, CodigoUFToSiglaUF(cUF),
             dataHoraLog(DhCons));
}
