// The NF-e conversations of events, CSC administration, distribution and the generic send.

#include "dfe/services/nfe/WebServices.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/DFeSSLXmlSignClass.h"
#include "dfe/services/security/XmlDSig.h"
#include "platform/Format.h"

#include <QRegularExpression>
#include <algorithm>

using XmlDSig::kDSig;

namespace {

// Occurrence n (from 1) of the element, tags included; empty when there is none.
QString elementoN(const QString &texto, const QString &tag, int n)
{
    // The mark has no closing bracket, so elements that carry attributes are found as well as bare
    // ones.
    const QString abre = QLatin1Char('<') + tag;
    const QString fecha = QLatin1String("</") + tag + QLatin1Char('>');
    qsizetype de = 0;
    for (int i = 1;; ++i) {
        qsizetype inicio = texto.indexOf(abre, de);
        // Skip longer names that start the same ("<infEventoX").
        while (inicio >= 0) {
            const qsizetype depois = inicio + abre.size();
            if (depois < texto.size()
                && (texto.at(depois) == QLatin1Char('>') || texto.at(depois).isSpace()
                    || texto.at(depois) == QLatin1Char('/')))
                break;
            inicio = texto.indexOf(abre, depois);
        }
        if (inicio < 0)
            return QString();
        // The element ends at the first closing tag of its name, so the method suits elements that
        // do not nest inside themselves. An opening without a closing tag gives the empty string
        // too.
        const qsizetype fim = texto.indexOf(fecha, inicio);
        if (fim < 0)
            return QString();
        if (i == n)
            return texto.mid(inicio, fim + fecha.size() - inicio);
        // The next search starts past the closing tag, so each turn of the outer loop accounts for
        // one whole element.
        de = fim + fecha.size();
    }
}

// Splits the event types between the state's authorizer (true) and the national environment
// (false). DefinirURL relies on it for both the address and the layout. A type missing from the
// list, teNaoMapeado included, counts as national, so a new event handled by the states has to be
// added here.
bool eventoNoEstado(TpcnTpEvento tipo)
{
    switch (tipo) {
    case teCCe: case teCancelamento: case tePedProrrog1: case tePedProrrog2:
    case teCanPedProrrog1: case teCanPedProrrog2: case teCancSubst:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- events ------------------------------------------------------------------------------

TNFeEnvEvento::TNFeEnvEvento(TTucaNFe *AOwner, TEventoNFe &AEvento)
    : TNFeWebService(AOwner), FEvento(AEvento)
{
    // The call is qualified because virtual dispatch inside a constructor does not reach a derived
    // class; each class of this file sets its own defaults this way.
    TNFeEnvEvento::Clear();
}

void TNFeEnvEvento::Clear()
{
    // The base runs first, so that the values set below stand over whatever it assigns.
    TNFeWebService::Clear();
    FPStatus = stNFeEvento;
    FPLayout = LayNFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    cStat = 0;
    xMotivo.clear();
    FCNPJ.clear();
    TpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    // An empty answer object is put in place at once because GerarMsgLog reads it without a null
    // check, even when no answer has come.
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

// Settles the address, and with it FCNPJ, TpAmb and FPLayout, from the first event alone. The
// batch should therefore hold events of one destination and one environment. It has to run before
// DefinirDadosMsg, which stamps TpAmb on the events and picks the schema by FPLayout, and before
// pastaEventos, which uses FCNPJ. An empty batch is refused here by exception.
void TNFeEnvEvento::DefinirURL()
{
    if (FEvento.Evento.Count() == 0)
        throw ETucaNFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const TInfEvento &primeiro = FEvento.Evento[0].InfEvento;
    FCNPJ = primeiro.CNPJ;
    TpAmb = primeiro.tpAmb;
    // The model is read from the access key of the event, not from the configuration: a key of
    // model 65 selects the NFCe addresses, any other the NFe ones.
    const QString modelo = ModeloDaChave(primeiro.chNFe) == QLatin1String("65")
        ? QStringLiteral("NFCe")
        : QStringLiteral("NFe");
    QString autorizador = autorizadorPorEmissao(FPConfiguracoesNFe.Geral().FormaEmissao(),
                                                CodigoUFToSiglaUF(CodigoUFDaChave(primeiro.chNFe)));
    // This case is tested before eventoNoEstado because teEPECNFe is not on that list and would
    // otherwise be sent to the national environment. It keeps the authorizer found above and
    // changes the layout alone.
    if (primeiro.tpEvento == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35
        && FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe) {
        FPLayout = LayNFCeEPEC;
    } else if (!eventoNoEstado(primeiro.tpEvento)) {
        // Manifestations, the NF-e's EPEC and the other national events go to the national
        // environment.
        FPLayout = LayNFeEventoAN;
        autorizador = QStringLiteral("AN");
    } else {
        FPLayout = LayNFeEvento;
    }
    lerServico(modelo, autorizador, TpAmb, VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

// Version 4.00 has its own service name and passes an action suffix; the earlier versions use the
// plain name with an empty suffix.
void TNFeEnvEvento::DefinirServicoEAction()
{
    const TpcnVersaoDF versao = FPConfiguracoesNFe.Geral().VersaoDF();
    const QString ns = GetUrlWsd();
    if (versao == ve400)
        definirServico(4, ns + QLatin1String("NFeRecepcaoEvento4"),
                       QStringLiteral("/nfeRecepcaoEvento"));
    else
        definirServico(VersaoDFToDbl(versao), ns + QLatin1String("RecepcaoEvento"), QString());
}

void TNFeEnvEvento::DefinirParamsIntegrador()
{
    TNFeWebService::DefinirParamsIntegrador();
    ZODAvOvevivadud *integrador = FPDFeOwner->Integrador();
    // The extra parameters go out when the batch opens with a cancellation and at least one
    // document is loaded. They are taken from the first loaded document, so that must be the one
    // being cancelled. A total of 10.5 is written as "10.50" and the date as fourteen digits
    // without separators.
    if (integrador && FEvento.Evento.Count() > 0
        && FEvento.Evento[0].InfEvento.tpEvento == teCancelamento
        && FPNFe->NotasFiscais().Count() > 0) {
        const TNFe &primeira = FPNFe->NotasFiscais().Items(0).NFe();
        integrador->Parametros
            << QStringLiteral("versaoDados=1.00")
            << QLatin1String("NumeroNFCe=") + Format::onlyDigits(primeira.infNFe.ID)
            << QLatin1String("DataHoraNFCeGerado=")
                + primeira.Ide.dEmi.toString(QStringLiteral("yyyyMMddHHmmss"))
            << QLatin1String("ValorNFCe=")
                + QString::number(primeira.Total.ICMSTot.vNF.toDouble(), 'f', 2);
    }
    // This stands outside the condition, so the method name is set for every kind of event.
    definirMetodoIntegrador(QStringLiteral("RecepcaoEvento"));
}

// Builds the message in four steps: copy the events into a local batch, generate its XML, sign the
// events one by one and join them again, then check the result against the schema. The caller's
// FEvento is left alone until the last loop, which hands the generated ids back.
void TNFeEnvEvento::DefinirDadosMsg()
{
    TEventoNFe lote;
    lote.idLote = idLote;
    for (const TInfEventoCollectionItem &origem : FEvento.Evento) {
        const TInfEvento &e = origem.InfEvento;
        TInfEvento &novo = lote.Evento.New()->InfEvento;
        // The environment comes from the batch, as DefinirURL took it from the first event, and
        // not from each event's own tpAmb.
        novo.tpAmb = TpAmb;
        novo.CNPJ = e.CNPJ;
        novo.SetcOrgao(e.cOrgao());
        novo.chNFe = e.chNFe;
        novo.dhEvento = e.dhEvento;
        novo.tpEvento = e.tpEvento;
        novo.nSeqEvento = e.nSeqEvento;
        novo.versaoEvento = e.versaoEvento;
        const TDetEvento &d = e.detEvento;
        TDetEvento &n = novo.detEvento;
        // Just the details that belong to the type are copied, so a stray value left in another
        // field of the caller's event does not reach the XML. Types without a case go out with the
        // common fields above and default details. A new event type with details of its own needs
        // a case here, or they are silently dropped.
        switch (e.tpEvento) {
        case teCCe:
            n.xCorrecao = d.xCorrecao;
            n.SetxCondUso(d.xCondUso());
            break;
        case teCancelamento:
            n.nProt = d.nProt;
            n.xJust = d.xJust;
            break;
        case teManifDestOperNaoRealizada:
            n.xJust = d.xJust;
            break;
        case teEPECNFe:
            n.cOrgaoAutor = d.cOrgaoAutor;
            n.tpAutor = d.tpAutor;
            n.verAplic = d.verAplic;
            n.dhEmi = d.dhEmi;
            n.tpNF = d.tpNF;
            n.IE = d.IE;
            n.dest = d.dest;
            n.vNF = d.vNF;
            n.vICMS = d.vICMS;
            n.vST = d.vST;
            break;
        case tePedProrrog1: case tePedProrrog2:
            n.nProt = d.nProt;
            n.itemPedido = d.itemPedido;
            break;
        case teCanPedProrrog1: case teCanPedProrrog2:
            n.idPedidoCancelado = d.idPedidoCancelado;
            n.nProt = d.nProt;
            break;
        case teCancSubst:
            n.cOrgaoAutor = d.cOrgaoAutor;
            n.tpAutor = d.tpAutor;
            n.verAplic = d.verAplic;
            n.nProt = d.nProt;
            n.xJust = d.xJust;
            n.chNFeRef = d.chNFeRef;
            break;
        default:
            break;
        }
    }
    lote.Versao = FPVersaoServico;
    AplicarOpcoesGerador(lote.Gerador.Opcoes);
    lote.GerarXML();
    const QString gerado = lote.Gerador.ArquivoFormatoXML;

    // Each event is signed on its own: the authority checks every signature apart.
    const QString marca = QStringLiteral("<evento ");
    // All that precedes the first event is kept as the header. With no event the position is -1
    // and the signing loop does not run.
    const qsizetype primeiro = gerado.indexOf(marca);
    QString cabecalho = primeiro < 0 ? gerado : gerado.left(primeiro);
    const QString fecho = QStringLiteral("</evento>");
    QString assinados;
    QString declaracao;
    qsizetype de = primeiro;
    while (de >= 0) {
        const qsizetype fim = gerado.indexOf(fecho, de);
        if (fim < 0)
            break;
        const QString parte = gerado.mid(de, fim + fecho.size() - de);
        // AssinarMensagem leaves the signed text in FPDadosMsg, which serves as scratch space
        // during this loop. It has to be read before the next turn overwrites it.
        AssinarMensagem(parte, QStringLiteral("evento"), QStringLiteral("infEvento"),
                        QStringLiteral("Falha ao assinar o Envio de Evento "));
        QString assinado = FPDadosMsg;
        const QString decl = ObterDeclaracaoXML(assinado);
        // An XML declaration may stand only at the very start of a document. Any that signing put
        // before a single event is cut out and remembered, and one copy goes back in front of the
        // header below if the header has none.
        if (!decl.isEmpty() && assinado.trimmed().startsWith(decl)) {
            declaracao = decl;
            assinado.remove(assinado.indexOf(decl), decl.size());
        }
        assinados += assinado;
        // The search goes on in the generated text, not in the signed one, so the lengths added by
        // the signatures do not disturb the positions.
        de = gerado.indexOf(marca, fim + fecho.size());
    }
    if (!declaracao.isEmpty() && !cabecalho.contains(QLatin1String("?>")))
        cabecalho.prepend(declaracao);
    // The closing tag is written by hand because the loop copies up to the last event's end and
    // leaves out what followed it.
    FPDadosMsg = cabecalho + assinados + QLatin1String("</envEvento>");

    // A batch the schema refuses still goes out: the authority's answer says what is wrong.
    FPMsg.clear();
    // Both a refusal by the schema and an exception raised on the way end up as text in FPMsg, and
    // neither stops the sending. The text lasts until TratarResposta replaces it with the
    // authority's reason.
    try {
        const QString schema = FPNFe->GerarNomeArqSchema(FPLayout, FPNFe->TextoParaVersao(
                                                                       FPVersaoServico));
        QString erro;
        // An empty schema name skips the check and leaves FPMsg empty, which therefore does not
        // prove that the batch was validated.
        if (!schema.isEmpty() && !FPDFeOwner->SSL()->Validar(FPDadosMsg, schema, erro))
            FPMsg = erro;
    } catch (const std::exception &e) {
        // The library's own error carries its text as a QString; for any other exception what() is
        // read as UTF-8.
        const auto *erro = dynamic_cast<const Error *>(&e);
        FPMsg = erro ? erro->message() : QString::fromUtf8(e.what());
    }

    // The ids were not copied into the local batch, so they are those it holds after generation.
    // TratarResposta names the proof files by them. Both lists share the same order, which makes
    // the index enough to pair them.
    for (int i = 0; i < FEvento.Evento.Count() && i < lote.Evento.Count(); ++i)
        FEvento.Evento[i].InfEvento.id = lote.Evento[i].InfEvento.id;
}

// Folder for the logs of the whole batch, chosen by the first event's type and by FCNPJ. The
// proofs do not use it: TratarResposta asks for a folder for each event.
QString TNFeEnvEvento::pastaEventos()
{
    const TpcnTpEvento tipo = FEvento.Evento.Count() > 0 ? FEvento.Evento[0].InfEvento.tpEvento
                                                         : teNaoMapeado;
    QString pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(tipo, FCNPJ);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

void TNFeEnvEvento::SalvarEnvio()
{
    // The two switches are independent: the general one keeps the bare message, the web service
    // one keeps the full SOAP envelope. SalvarResposta follows the same rule, and the shared
    // prefix keeps a request and its answer side by side.
    const QString prefixo = GerarPrefixoArquivo();
    if (FPConfiguracoesNFe.Geral().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1String("-ped-eve.xml"), FPDadosMsg, pastaEventos());
    if (FPConfiguracoesNFe.WebServices().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1String("-ped-eve-soap.xml"), FPEnvelopeSoap,
                           pastaEventos());
}

void TNFeEnvEvento::SalvarResposta()
{
    const QString prefixo = GerarPrefixoArquivo();
    if (FPConfiguracoesNFe.Geral().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1String("-eve.xml"), FPRetWS, pastaEventos());
    if (FPConfiguracoesNFe.WebServices().Salvar())
        FPDFeOwner->Gravar(prefixo + QLatin1String("-eve-soap.xml"),
                           QString::fromUtf8(FPRetornoWS), pastaEventos());
}

// Reads the answer, copies each result to the event it belongs to and builds the proof of the
// registered ones. True means that the batch was taken, not that every event was: the caller has
// to look at the cStat in each event's RetInfEvento.
bool TNFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    LocalizarRetorno({QStringLiteral("nfeRecepcaoEventoResult"),
                      QStringLiteral("nfeRecepcaoEventoNFResult"),
                      QStringLiteral("nfeResultMsg")});
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
    TRetEventoNFe &r = *FEventoRetorno;
    const QString resposta = RetornoDecodificado();
    r.Leitor.Arquivo = resposta;
    r.XML = resposta;
    r.LerXml();
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    FPMsg = xMotivo;
    TpAmb = r.tpAmb;
    // Any other batch code ends the work here, with the RetInfEvento of the events sent left as
    // they were.
    if (cStat != 128)
        return false;

    const QString versao = FPNFe->LerVersaoDeParams(LayNFeEvento);
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem &enviado = FEvento.Evento[i];
        // Results are paired by access key, not by position, and the first one with the same key
        // is taken. An event whose key is not in the answer keeps its earlier RetInfEvento.
        for (int j = 0; j < r.retEvento.Count(); ++j) {
            TRetInfEvento &resultado = r.retEvento[j].RetInfEvento;
            if (resultado.chNFe != enviado.InfEvento.chNFe)
                continue;
            TRetInfEvento &destino = enviado.RetInfEvento;
            destino.tpAmb = resultado.tpAmb;
            destino.nProt = resultado.nProt;
            destino.dhRegEvento = resultado.dhRegEvento;
            destino.cStat = resultado.cStat;
            destino.xMotivo = resultado.xMotivo;
            // Cleared first, so that an event refused now does not show the proof of an earlier
            // sending.
            destino.XML.clear();

            // These are the three event codes that earn a proof; with any other the code and
            // reason are copied and XML stays empty.
            if (resultado.cStat == 135 || resultado.cStat == 136 || resultado.cStat == 155) {
                // elementoN counts from 1 while the lists count from 0. If the event at i = 0 is
                // answered at j = 1, the proof joins the first infEvento sent with the second
                // infEvento received.
                const int n = i + 1;
                // The signed pieces are cut from the message as it was sent rather than generated
                // again, because a change in their content would invalidate the signature. One
                // number n serves all four elements since every event carries its own signature.
                const QString prova =
                    QLatin1String("<procEventoNFe versao=\"") + versao
                    + QLatin1String("\" xmlns=\"") + NAME_SPACE_NFE + QLatin1String("\">")
                    + QLatin1String("<evento versao=\"") + versao + QLatin1String("\">")
                    + elementoN(FPDadosMsg, QStringLiteral("infEvento"), n)
                    + QLatin1String("<Signature xmlns=\"") + kDSig + QLatin1String("\">")
                    + elementoN(FPDadosMsg, QStringLiteral("SignedInfo"), n)
                    + elementoN(FPDadosMsg, QStringLiteral("SignatureValue"), n)
                    + elementoN(FPDadosMsg, QStringLiteral("KeyInfo"), n)
                    + QLatin1String("</Signature></evento>") + QLatin1String("<retEvento versao=\"")
                    + versao + QLatin1String("\">")
                    + elementoN(FPRetWS, QStringLiteral("infEvento"), j + 1)
                    + QLatin1String("</retEvento></procEventoNFe>");
                // The switch governs the file alone. The proof is stored in XML in both cases,
                // while NomeArquivo is filled only when a file is written.
                if (FPConfiguracoesNFe.Arquivos().Salvar()) {
                    QString pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(
                        enviado.InfEvento.tpEvento, enviado.InfEvento.CNPJ);
                    if (!pasta.endsWith(QLatin1Char('/')))
                        pasta += QLatin1Char('/');
                    const QString nome = pasta + Format::onlyDigits(enviado.InfEvento.id)
                        + QLatin1String("-procEventoNFe.xml");
                    FPDFeOwner->Gravar(nome, prova);
                    resultado.NomeArquivo = nome;
                    destino.NomeArquivo = nome;
                }
                resultado.XML = prova;
                destino.XML = prova;
            }
            break;
        }
    }
    return true;
}

QString TNFeEnvEvento::GerarMsgLog()
{
    // The arguments are passed in one call, so Qt fills the places in a single pass and a percent
    // sign in the authority's text is not taken for another place.
    QString texto = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: "
                                   "%3 \r\nStatus Código: %4 \r\nStatus Descrição: %5 \r\n")
                        .arg(FEventoRetorno->versao, codigoAmbiente(FEventoRetorno->tpAmb),
                             FEventoRetorno->verAplic, QString::number(cStat), xMotivo);
    // Only the first result's registration time is logged, even for a batch of several events.
    if (FEventoRetorno->retEvento.Count() > 0)
        texto += QStringLiteral("Recebimento: %1 \r\n")
                     .arg(dataHoraLog(FEventoRetorno->retEvento[0].RetInfEvento.dhRegEvento));
    return texto;
}

QString TNFeEnvEvento::GerarPrefixoArquivo()
{
    // The logs of an event are named by its document's key, its type and its sequence, as its
    // proof is: the batch number is the document's number, which another series or model
    // repeats, and one document's log would overwrite another's.
    if (FEvento.Evento.Count() > 0) {
        const TInfEvento &ev = FEvento.Evento[0].InfEvento;
        const QString chave = Format::onlyDigits(ev.chNFe);
        // The sequence is raised to at least 1 and padded to two digits, so 0 gives "01" and 3
        // gives "03". A key without digits falls through to the batch number.
        if (!chave.isEmpty())
            return ev.TipoEvento() + chave
                   + QStringLiteral("%1").arg(std::max(1, ev.nSeqEvento), 2, 10, QLatin1Char('0'));
    }
    return QString::number(idLote);
}

// ---- CSC ---------------------------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    TAdministrarCSCNFCe::Clear();
}

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stAdmCSCNFCe;
    FPLayout = LayAdministrarCSCNFCe;
    FPArqEnv = QStringLiteral("ped-csc");
    FPArqResp = QStringLiteral("csc");
    // GerarMsgLog reads this object unchecked, so it must exist before the first answer.
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QLatin1String("CscNFCe");
    FPSoapAction = FPServico + QLatin1String("/admCscNFCe");
}

// Turns the public fields of the request into XML as they stand. Nothing is signed or checked
// here, so the caller must have filled what the chosen indOP needs.
void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe pedido;
    AplicarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    pedido.raizCNPJ = RaizCNPJ;
    pedido.indOP = indOP;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    pedido.Versao = FPVersaoServico;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg")});
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
    FretAdmCSCNFCe->Leitor.Arquivo = RetornoDecodificado();
    FretAdmCSCNFCe->LerXml();
    FPMsg = FretAdmCSCNFCe->xMotivo;
    // Codes 150 to 153, both ends included, count as success; the reason is in FPMsg either way.
    return FretAdmCSCNFCe->cStat >= 150 && FretAdmCSCNFCe->cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog()
{
    const TRetAdmCSCNFCe &r = *FretAdmCSCNFCe;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\n")
        .arg(r.versao, codigoAmbiente(r.tpAmb), QString::number(r.cStat), r.xMotivo);
}

// The error received is ignored: whatever failed, the text is the same.
QString TAdministrarCSCNFCe::GerarMsgErro(const Error &)
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n"
                          "- Inativo ou Inoperante tente novamente.");
}

// ---- distribution ------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    TDistribuicaoDFe::Clear();
}

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDistDFeInt;
    FPLayout = LayDistDFeInt;
    FPArqEnv = QStringLiteral("con-dist-dfe");
    FPArqResp = QStringLiteral("dist-dfe");
    FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
    // The header element is emptied after the base's Clear, so a name set there does not survive.
    FPHeaderElement.clear();
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    // The file names of the previous query go too, or they would be mixed up with the next one's.
    FListaArqs.clear();
    FNomeArq.clear();
}

// Distribution is asked of the national environment whatever the state or the form of emission, so
// the authorizer is fixed.
void TDistribuicaoDFe::DefinirURL()
{
    lerServico(FPNFe->GetNomeModeloDFe(), QStringLiteral("AN"),
               FPConfiguracoesNFe.WebServices().Ambiente(),
               VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF()));
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QLatin1String("NFeDistribuicaoDFe");
    FPSoapAction = FPServico + QLatin1String("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt pedido(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO, QStringLiteral("nfeDadosMsg"),
                       QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    AplicarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    // The three search values are trimmed, so one made up of blanks counts as empty. All are
    // handed over together, and choosing among them is left to the request's generator.
    pedido.ultNSU = ultNSU.trimmed();
    pedido.NSU = NSU.trimmed();
    pedido.Chave = chNFe.trimmed();
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// Reads the answer twice. The first reading, of FPRetWS, names and saves the documents; the
// second, of the decoded text, leaves the object that callers and GerarMsgLog see. FListaArqs
// keeps the result of the first.
bool TDistribuicaoDFe::TratarResposta()
{
    LocalizarRetorno({QStringLiteral("nfeDistDFeInteresseResult"),
                      QStringLiteral("nfeResultMsg")});
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FretDistDFeInt->Leitor.Arquivo = FPRetWS;
    FretDistDFeInt->LerXml();

    TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    FListaArqs.clear();
    for (TdocZipCollectionItem &doc : FretDistDFeInt->docZip) {
        // Emptied on each turn, so that a document without a usable name cannot inherit the
        // previous one's and overwrite its file.
        FNomeArq.clear();
        if (doc.XML.isEmpty())
            continue;
        // Names come only from the digits of a whole access key or an event id: nothing
        // else an answer says becomes part of a path.
        const QString chave = Format::onlyDigits(doc.resDFe.chDFe);
        switch (doc.schema) {
        case schresNFe:
            if (chave.size() == 44)
                FNomeArq = chave + QLatin1String("-resNFe.xml");
            break;
        case schresEvento: {
            const QString chaveEvento = Format::onlyDigits(doc.resEvento.chDFe);
            // The name joins type, key and a sequence padded to two digits, so sequence 1 ends in
            // "01". A key that does not have 44 digits leaves the name empty and the document is
            // passed over.
            if (chaveEvento.size() == 44)
                FNomeArq = Format::onlyDigits(TpEventoToStr(doc.resEvento.tpEvento) + chaveEvento
                                   + QString::number(doc.resEvento.nSeqEvento)
                                         .rightJustified(2, QLatin1Char('0')))
                    + QLatin1String("-resEventoNFe.xml");
            break;
        }
        case schprocNFe:
            if (chave.size() == 44)
                FNomeArq = chave + QLatin1String("-nfe.xml");
            break;
        case schprocEventoNFe: {
            const QString id = Format::onlyDigits(doc.procEvento.Id);
            // Unlike the keys above, the id is not held to a length; one digit is enough for a
            // name.
            if (!id.isEmpty())
                FNomeArq = id + QLatin1String("-procEventoNFe.xml");
            break;
        }
        default:
            break;
        }
        if (FNomeArq.isEmpty())
            continue;
        // The name is listed before the switches are looked at, so the list also holds documents
        // that were not written to disk.
        FListaArqs << FNomeArq;

        if (!arquivos.Salvar())
            continue;
        const bool evento = doc.schema == schresEvento || doc.schema == schprocEventoNFe;
        // Events need a second switch besides the general one; the documents themselves depend on
        // the first alone.
        if (evento && !arquivos.SalvarEvento)
            continue;
        // The current time is the fallback. With EmissaoPathNFe on, the first filled date among
        // summary, event summary and full event replaces it, and if all three are empty the
        // current time stays.
        QDateTime data = FPDFeOwner->Agora();
        if (arquivos.EmissaoPathNFe) {
            if (!isEmptyDateTime(doc.resDFe.dhEmi))
                data = doc.resDFe.dhEmi;
            else if (!isEmptyDateTime(doc.resEvento.dhEvento))
                data = doc.resEvento.dhEvento;
            else if (!isEmptyDateTime(doc.procEvento.dhEvento))
                data = doc.procEvento.dhEvento;
        }
        QString pasta;
        if (doc.schema == schresEvento)
            pasta = arquivos.GetPathEvento(doc.resEvento.tpEvento, doc.resEvento.CNPJCPF, data);
        else if (doc.schema == schprocEventoNFe)
            pasta = arquivos.GetPathEvento(doc.procEvento.tpEvento, doc.procEvento.CNPJ, data);
        else
            pasta = arquivos.GetPathDownload(doc.resDFe.xNome, doc.resDFe.CNPJCPF, data);
        FPDFeOwner->Gravar(FNomeArq, doc.XML, pasta);
    }

    // The new object replaces the one the loop walked through, so nothing stored in a doc during
    // the loop would survive this line.
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FretDistDFeInt->Leitor.Arquivo = RetornoDecodificado();
    FretDistDFeInt->LerXml();
    FPMsg = FretDistDFeInt->xMotivo;
    // Both codes count as success, so true alone does not tell the caller that documents came.
    return FretDistDFeInt->cStat == 137 || FretDistDFeInt->cStat == 138;
}

QString TDistribuicaoDFe::GerarMsgLog()
{
    const TRetDistDFeInt &r = *FretDistDFeInt;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nResposta: %6 \r\n"
                          "Último NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(r.versao, codigoAmbiente(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo,
             dataHoraLog(r.dhResp), r.ultNSU, r.maxNSU);
}

QString TDistribuicaoDFe::GerarMsgErro(const Error &)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n"
                          "- Inativo ou Inoperante tente novamente.");
}

// ---- generic send ------------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TTucaNFe *AOwner) : TNFeWebService(AOwner)
{
    TNFeEnvioWebService::Clear();
}

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stEnvioWebService;
    // The prefixes for the log files are left empty, since the content of this sending is unknown
    // beforehand.
    FPArqEnv.clear();
    FPArqResp.clear();
    FVersao.clear();
}

// Takes the address from the caller and the version from the XML to be sent. GerarVersaoDadosSoap
// depends on the FVersao set here, so this has to run first.
void TNFeEnvioWebService::DefinirURL()
{
    FPURL = URLEnvio;
    const qsizetype inicio = XMLEnvio.indexOf(QLatin1String("versao=\""));
    if (inicio >= 0) {
        // Eight is the length of the text searched for, so de falls on the first character of the
        // value: versao="4.00" gives 4.00. An empty or unclosed value gives an empty version, and
        // without the attribute FVersao keeps what it had.
        const qsizetype de = inicio + 8;
        const qsizetype fim = XMLEnvio.indexOf(QLatin1Char('"'), de);
        FVersao = fim > de ? XMLEnvio.mid(de, fim - de) : QString();
    }
    FPVersaoServico = FVersao;
}

void TNFeEnvioWebService::DefinirServicoEAction()
{
    // The caller's action serves as service name too, which is why GerarMsgErro shows it to the
    // user.
    FPSoapAction = SoapActionEnvio;
    FPServico = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    // The XML goes out exactly as received: signing and checking it are up to the caller.
    FPDadosMsg = XMLEnvio;
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap()
{
    return QLatin1String("<versaoDados>") + FVersao + QLatin1String("</versaoDados>");
}

// Takes what stands inside the SOAP Body as the answer, without looking at its meaning. True says
// that there is some content, and a SOAP fault in the Body is content as well.
bool TNFeEnvioWebService::TratarResposta()
{
    const QString resposta = QString::fromUtf8(FPRetornoWS);
    static const QRegularExpression abertura(QStringLiteral("<([A-Za-z0-9_]+:)?Body[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = abertura.match(resposta);
    if (m.hasMatch()) {
        // The captured prefix includes its colon, so an opening soap:Body looks for a closing
        // soap:Body, and one without a prefix looks for a plain Body. Case is ignored in both
        // searches.
        const QString fecho = QLatin1String("</") + m.captured(1) + QLatin1String("Body>");
        const qsizetype fim = resposta.indexOf(fecho, m.capturedEnd(), Qt::CaseInsensitive);
        // Without a closing tag, or without a Body at all, FPRetWS keeps its earlier value, and
        // that value decides the result.
        if (fim >= 0)
            FPRetWS = resposta.mid(m.capturedEnd(), fim - m.capturedEnd()).trimmed();
    }
    return !FPRetWS.isEmpty();
}

QString TNFeEnvioWebService::GerarMsgErro(const Error &)
{
    return QLatin1String("WebService: ") + FPServico
        + QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}
