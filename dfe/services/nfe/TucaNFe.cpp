/*
 * Turns the component's loaded documents and pending events into exchanges with the tax authority,
 * and builds the addresses and keys printed on NFC-e and contingency documents. The event
 * operations share one batch, FEventoNFe: EnviarCartaCorrecao and Cancelamento empty and refill
 * it, then go through EnviarEvento, so whatever a host had put there is lost. Results stay in the
 * conversation objects of FWebServices and in the batch items, where they are read after the call.
 * Errors raised with GerarException can return control when the host marks them handled, so the
 * code after such a call must cope with going on; a missing report or CSC throws directly.
 */
#include "dfe/services/nfe/TucaNFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/NFe.h"
#include "dfe/services/NFeNamespace.h"
#include "dfe/services/dfe/ServiceAddressTable.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/WebServices.h"
#include "dfe/services/reports/TucaDFeDANFeReport.h"
#include "platform/Format.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <cmath>


// The denied codes 110, 301, 302 and 303 count as processed too. A caller that needs a valid
// invoice must also test CstatDenegada, which leaves 100 and 150.
bool CstatProcessado(int cStat)
{
    switch (cStat) {
    case 100: case 110: case 150: case 301: case 302: case 303:
        return true;
    default:
        return false;
    }
}

bool CstatConfirmada(int cStat)
{
    return CstatProcessado(cStat);
}

bool CstatCancelada(int cStat)
{
    return cStat == 101 || cStat == 151 || cStat == 155;
}

bool CstatDenegada(int cStat)
{
    return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303;
}

// Only the two SVC forms change the authority. Other contingency forms, such as teFSDA, still
// resolve to the state passed in.
QString autorizadorPorEmissao(TpcnTipoEmissao forma, const QString &uf)
{
    switch (forma) {
    case teSVCAN: return QStringLiteral("SVC-AN");
    case teSVCRS: return QStringLiteral("SVC-RS");
    default: return uf;
    }
}

TpcnTipoEmissao emissaoEmContingencia(const QString &uf)
{
    const QString svc = ServiceAddressTable::contingencyAuthority(uf);
    // A state with no entry stops here, because the return below would otherwise turn an empty
    // answer into teSVCAN.
    if (svc.isEmpty())
        throw ETucaNFeException(
            QStringLiteral("Não há serviço de contingência (SVC) para a UF \"%1\".").arg(uf));
    return svc == QLatin1String("SVC-RS") ? teSVCRS : teSVCAN;
}

// Thresholds are tested from the highest down, so a number between two versions falls to the lower
// one: 3.05 gives ve300. The 1e-9 margin lets a 3.1 or 4.0 that arithmetic left slightly short
// still reach its own version.
TpcnVersaoDF VersaoDFDoNumero(double versao)
{
    if (versao >= 4.0 - 1e-9)
        return ve400;
    if (versao >= 3.1 - 1e-9)
        return ve310;
    if (versao >= 3.0 - 1e-9)
        return ve300;
    return ve200;
}

// The factory makes the base class hold a TConfiguracoesNFe. The static_cast in Configuracoes()
// depends on that, so the type created here and the type cast to must change together.
TTucaNFe::TTucaNFe(QObject *AOwner)
    : TTucaDFe(AOwner, [](TTucaDFe *dono) { return std::make_unique<TConfiguracoesNFe>(dono); })
{
    // The virtual call is resolved to this class's own override, since the base part is already
    // built when this body runs.
    SSL()->SetNameSpaceURI(GetNameSpaceURI());
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FEventoNFe = std::make_unique<TEventoNFe>();
    FInutNFe = std::make_unique<TinutNFe>();
    FWebServices = std::make_unique<TWebServices>(this);
}

TTucaNFe::~TTucaNFe()
{
    // The report outlives this object if the host owns it, so its back link is cut first, while
    // the component is still whole.
    if (FDANFE)
        FDANFE->ligarComponente(nullptr);
    // The explicit resets set the order: the conversations go last. Left to the compiler,
    // FWebServices would go first, being the last member declared.
    FNotasFiscais.reset();
    FCartaCorrecao.reset();
    FEventoNFe.reset();
    FInutNFe.reset();
    FWebServices.reset();
}

QString TTucaNFe::GetNomeModeloDFe() const
{
    return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString TTucaNFe::GetNameSpaceURI() const
{
    return NAME_SPACE_NFE;
}

// ok tells an unknown service name from a valid layout; the unknown name gives an empty string
// instead of the schema of whatever layout came back.
QString TTucaNFe::SchemaDoServico(const QString &NomeServico) const
{
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

void TTucaNFe::EnviarEmail(const QString &sPara, const QString &sAssunto,
                           const QStringList &sMensagem, const QStringList &sCC,
                           const QStringList &Anexos, QIODevice *StreamNFe,
                           const QString &NomeArq, const QStringList &sReplyTo)
{
    SetStatus(stNFeEmail);
    // The status must return to stIdle on both paths, or the host would go on showing an e-mail in
    // progress after a failure. The exception itself is passed on unchanged.
    try {
        TTucaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq,
                              sReplyTo);
    } catch (...) {
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}

void TTucaNFe::LerServicoDeParams(TLayOut LayOutServico, double &Versao, QString &URL,
                                  QString &Servico, QString &SoapAction)
{
    const TConfiguracoesNFe &conf = Configuracoes();
    const QString autorizador =
        autorizadorPorEmissao(conf.Geral().FormaEmissao(), conf.WebServices().UF());
    // Versao enters the lookup already holding the configured layout version, while the three
    // texts are emptied so that nothing from a caller's earlier lookup can remain in them.
    Versao = VersaoDFToDbl(conf.Geral().VersaoDF());
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    LerServicoDeParams(GetNomeModeloDFe(), autorizador, conf.WebServices().Ambiente(),
                       LayOutToServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

// Looks under the configured state even when the emission form is an SVC contingency, unlike
// LerServicoDeParams, which switches the authority.
QString TTucaNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    const TConfiguracoesNFe &conf = Configuracoes();
    return VersaoParaTexto(LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                             conf.WebServices().Ambiente(),
                                             LayOutToServico(LayOutServico),
                                             VersaoDFToDbl(conf.Geral().VersaoDF())));
}

QString TTucaNFe::GerarNomeArqSchema(TLayOut layOut, double VersaoServico)
{
    const QString stem = SchemaNFeToStr(LayOutToSchema(layOut));
    if (stem.isEmpty())
        return QString();
    return LocalizarArquivoSchema(stem, VersaoServico);
}

void TTucaNFe::SetStatus(TStatusTucaNFe AValue)
{
    if (AValue == FStatus)
        return;
    // The field changes before the callback, so a handler that reads Status() sees the new value.
    // Setting the same status again does not notify.
    FStatus = AValue;
    if (OnStatusChange)
        OnStatusChange();
}

// Keeps both ends of the link in step: a report serves one component at a time, and a component
// has one report at most. Null just detaches the current one.
void TTucaNFe::SetDANFE(TTucaDFeDANFeReport *AValue)
{
    if (AValue == FDANFE)
        return;
    if (FDANFE) {
        TTucaDFeDANFeReport *anterior = FDANFE;
        // Cleared before the old report is told, so that a call coming back here with null stops
        // at the equality test above. The test on TucaNFe() leaves alone a report that has
        // meanwhile been linked to another component.
        FDANFE = nullptr;
        if (anterior->TucaNFe() == this)
            anterior->ligarComponente(nullptr);
    }
    FDANFE = AValue;
    if (AValue) {
        // A report taken from another component is first released there; otherwise that component
        // would keep pointing at a report that no longer answers to it.
        if (TTucaNFe *outro = AValue->TucaNFe(); outro && outro != this)
            outro->SetDANFE(nullptr);
        AValue->ligarComponente(this);
    }
}

// Throws directly instead of using GerarException, so the callers can use FDANFE right after it
// without a test of their own.
void TTucaNFe::exigirDANFE() const
{
    if (!FDANFE)
        throw ETucaNFeException(QStringLiteral("Componente DANFE não associado."));
}

// ---- sending -----------------------------------------------------------------------------

bool TTucaNFe::Enviar(qint64 ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

bool TTucaNFe::Enviar(const QString &ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // Answers of the previous batch are dropped before the checks, so even a batch refused for its
    // size leaves no old result behind.
    FWebServices->Enviar->Clear();
    FWebServices->Retorno->Clear();

    // A host that marks these errors handled still gets no empty or oversized batch sent.
    const int quantidade = FNotasFiscais->Count();
    if (quantidade <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return false;
    }
    if (quantidade > 50) {
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) "
                                      "excedido. Quantidade atual: ")
                       + QString::number(quantidade));
        return false;
    }

    // Signing comes first, so that what is validated is the signed document that will be sent.
    FNotasFiscais->Assinar();
    FNotasFiscais->Validar();

    const bool resultado = FWebServices->Envia(ALote, Sincrono, Zipado);

    // Printing is decided by each document's own status and not by resultado, so the authorised
    // documents of a partly rejected batch are still printed.
    if (FDANFE) {
        for (const auto &nota : *FNotasFiscais) {
            // A denied document is kept, never printed: no goods travel with it.
            if (!nota->Confirmada() || CstatDenegada(nota->cStat()) || !Imprimir)
                continue;
            nota->Imprimir();
            // That layout prints the whole list in one go.
            if (FDANFE->NomeClasse() == QLatin1String("TTucaNFeDANFERaveCB"))
                break;
        }
    }
    return resultado;
}

// Completes the events of FEventoNFe in place and sends them as one batch of 1 to 20. A true
// result speaks for the batch; callers that need the fate of an event read its RetInfEvento.
bool TTucaNFe::EnviarEvento(int idLote)
{
    const int quantidade = FEventoNFe->Evento.Count();
    if (quantidade <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (quantidade > 20) {
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) "
                                      "excedido. Quantidade atual: ")
                       + QString::number(quantidade));
        return false;
    }

    TWebServices &ws = *FWebServices;
    ws.EnvEvento->idLote = idLote;
    for (TInfEventoCollectionItem &item : FEventoNFe->Evento) {
        TInfEvento &evento = item.InfEvento;
        // Zero means the caller gave no sequence, so the event is taken as the first of its kind.
        // A second correction letter for the same key must bring its own number.
        if (evento.nSeqEvento == 0)
            evento.nSeqEvento = 1;
        // The configured environment replaces whatever the event carried, so test and production
        // cannot be mixed within a batch.
        evento.tpAmb = Configuracoes().WebServices().Ambiente();

        // With documents loaded, an event is matched to its document by key, and an event without
        // a key is taken to concern the first one. Only blank fields are filled in, so values set
        // by the caller win.
        if (FNotasFiscais->Count() > 0) {
            const QString chave = Format::onlyDigits(evento.chNFe);
            NotaFiscal *nota = nullptr;
            if (!chave.isEmpty()) {
                nota = FNotasFiscais->notaDaChave(chave);
                if (!nota) {
                    GerarException(QStringLiteral("Não existe NFe com a chave [") + chave
                                   + QStringLiteral("] carregada"));
                    continue;
                }
            } else {
                nota = &FNotasFiscais->Items(0);
            }
            if (evento.CNPJ.trimmed().isEmpty())
                evento.CNPJ = nota->NFe().Emit.CNPJCPF;
            if (chave.isEmpty())
                evento.chNFe = nota->NumID();
            if (evento.tpEvento == teCancelamento && evento.detEvento.nProt.trimmed().isEmpty())
                evento.detEvento.nProt = nota->NFe().procNFe.nProt;
        }

        // Last source of the protocol a cancellation needs: the event's own value comes first,
        // then the loaded document's, and only then a query to the authority by key.
        if (evento.tpEvento == teCancelamento && evento.detEvento.nProt.trimmed().isEmpty()) {
            ws.Consulta->SetNFeChave(evento.chNFe);
            if (!ws.Consulta->Executar())
                GerarException(ws.Consulta->Msg());
            evento.detEvento.nProt = ws.Consulta->Protocolo;
        }
    }

    const bool resultado = ws.EnvEvento->Executar();
    if (!resultado)
        GerarException(ws.EnvEvento->Msg());
    return resultado;
}

// Copies the letters of CartaCorrecao into the shared event batch and sends them. True requires
// that each letter was registered, not just that the batch was accepted.
bool TTucaNFe::EnviarCartaCorrecao(int idLote)
{
    FEventoNFe->Evento.Clear();
    // The letters are copied and not moved, so CartaCorrecao keeps them after sending and a second
    // call would send them again unless the host clears it.
    for (const TInfEventoCollectionItem &carta : FCartaCorrecao->CCe.Evento) {
        const TInfEvento &origem = carta.InfEvento;
        TInfEvento &evento = FEventoNFe->Evento.New()->InfEvento;
        evento.id = origem.id;
        evento.SetcOrgao(origem.cOrgao());
        evento.tpAmb = origem.tpAmb;
        evento.CNPJ = origem.CNPJ;
        evento.chNFe = origem.chNFe;
        evento.dhEvento = origem.dhEvento;
        evento.nSeqEvento = origem.nSeqEvento;
        evento.versaoEvento = origem.versaoEvento;
        evento.detEvento.versao = origem.detEvento.versao;
        evento.detEvento.descEvento = origem.detEvento.descEvento;
        evento.detEvento.SetxCondUso(origem.detEvento.xCondUso());
        evento.detEvento.xCorrecao = origem.detEvento.xCorrecao;
        // The type is imposed here whatever the letter carried, since this path sends correction
        // letters only.
        evento.tpEvento = teCCe;
        // The consumer's invoice (model 65, characters 21 and 22 of the key) has no
        // correction letter.
        if (Format::onlyDigits(origem.chNFe).mid(20, 2) == QLatin1String("65")) {
            // One consumer's invoice stops the whole call: sending happens after the loop, so
            // letters already copied do not go out either.
            GerarException(QStringLiteral("A Carta de Correção não se aplica à NFC-e (modelo "
                                          "65): ")
                           + Format::onlyDigits(origem.chNFe));
            return false;
        }
    }
    if (!EnviarEvento(idLote))
        return false;
    // The batch was processed (128); each letter is registered only by its own result.
    for (const TInfEventoCollectionItem &item : FEventoNFe->Evento) {
        const int cStat = item.RetInfEvento.cStat;
        if (cStat != 135 && cStat != 136)
            return false;
    }
    return true;
}

// Cancels the loaded documents one at a time, each as a batch of one event. It stops at the first
// refusal, and the documents handled before that stay cancelled.
bool TTucaNFe::Cancelamento(const QString &AJustificativa, int ALote)
{
    if (FNotasFiscais->Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
        return true;
    }
    TWebServices &ws = *FWebServices;
    for (const auto &nota : *FNotasFiscais) {
        // The query comes first because its answer supplies the protocol, and also the key from
        // which the issuer and the state are taken.
        ws.Consulta->SetNFeChave(nota->NumID());
        if (!ws.Consulta->Executar())
            GerarException(ws.Consulta->Msg());

        FEventoNFe->Evento.Clear();
        TInfEvento &evento = FEventoNFe->Evento.New()->InfEvento;
        const QString chave = Format::onlyDigits(ws.Consulta->NFeChave());
        // The key holds the state in its first 2 digits, then 4 for year and month, then the 14 of
        // the issuer's CNPJ, hence offset 6. A key starting with 35 gives orgao 35.
        evento.CNPJ = chave.mid(6, 14);
        bool ok = false;
        const int orgao = chave.left(2).toInt(&ok);
        evento.SetcOrgao(ok ? orgao : 0);
        evento.dhEvento = Agora();
        evento.tpEvento = teCancelamento;
        evento.chNFe = ws.Consulta->NFeChave();
        evento.detEvento.nProt = ws.Consulta->Protocolo;
        evento.detEvento.xJust = AJustificativa;
        // A failed sending is reported again with the reason the authority gave for the batch. If
        // the host handles that error, the check below still decides the result.
        try {
            EnviarEvento(ALote);
        } catch (const std::exception &) {
            GerarException(ws.EnvEvento->EventoRetorno().xMotivo);
        }
        // 128 only says the batch was processed; the cancellation is the event's own result.
        const TRetInfEvento &resultado = FEventoNFe->Evento[0].RetInfEvento;
        // The event's own reason is preferred; the batch's reason serves when the event brought
        // none.
        if (resultado.cStat != 135 && resultado.cStat != 136 && resultado.cStat != 155) {
            GerarException(resultado.xMotivo.isEmpty() ? ws.EnvEvento->EventoRetorno().xMotivo
                                                       : resultado.xMotivo);
            return false;
        }
    }
    return true;
}

// A key given by the caller takes precedence and empties the document list before the query;
// without one, each loaded document is queried in turn. The result of Executar is not passed on,
// so the outcome has to be read from the Consulta conversation.
bool TTucaNFe::Consultar(const QString &AChave)
{
    const QString chave = AChave.trimmed();
    if (FNotasFiscais->Count() == 0 && chave.isEmpty()) {
        GerarException(
            QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
        return true;
    }
    TWebServices &ws = *FWebServices;
    if (!chave.isEmpty()) {
        FNotasFiscais->Clear();
        ws.Consulta->SetNFeChave(chave);
        ws.Consulta->Executar();
    } else {
        for (int i = 0; i < FNotasFiscais->Count(); ++i) {
            ws.Consulta->SetNFeChave(FNotasFiscais->Items(i).NumID());
            ws.Consulta->Executar();
        }
    }
    return true;
}

bool TTucaNFe::Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int AAno,
                          int ASerie, int ANumInicial, int ANumFinal)
{
    // The model is not a parameter: it comes from the configuration, which must be set to NF-e or
    // NFC-e before voiding a range of numbers.
    FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(),
                            ASerie, ANumInicial, ANumFinal);
    return true;
}

bool TTucaNFe::AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                              const QString &ACodigoCSC)
{
    TAdministrarCSCNFCe &csc = *FWebServices->AdministrarCSCNFCe;
    csc.RaizCNPJ = ARaizCNPJ;
    csc.indOP = AIndOP;
    csc.idCsc = AIdCSC;
    csc.codigoCsc = ACodigoCSC;
    const bool resultado = csc.Executar();
    if (!resultado)
        GerarException(csc.Msg());
    return resultado;
}

// The conversation object is reused between calls, so all three selectors are written each time.
// The wrappers below fill one and blank the others, which keeps a key or NSU of an earlier query
// out of the new one.
bool TTucaNFe::DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU,
                               const QString &ANSU, const QString &AchNFe)
{
    TDistribuicaoDFe &dist = *FWebServices->DistribuicaoDFe;
    dist.cUFAutor = AcUFAutor;
    dist.CNPJCPF = ACNPJCPF;
    dist.ultNSU = AultNSU;
    dist.NSU = ANSU;
    dist.chNFe = AchNFe;
    const bool resultado = dist.Executar();
    if (!resultado)
        GerarException(dist.Msg());
    return resultado;
}

bool TTucaNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF,
                                        const QString &AultNSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool TTucaNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool TTucaNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF,
                                          const QString &AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

// ---- printing and e-mail -----------------------------------------------------------------

void TTucaNFe::ImprimirEvento()
{
    exigirDANFE();
    FDANFE->ImprimirEVENTO();
}

void TTucaNFe::ImprimirEventoPDF()
{
    exigirDANFE();
    FDANFE->ImprimirEVENTOPDF();
}

void TTucaNFe::ImprimirInutilizacao()
{
    exigirDANFE();
    FDANFE->ImprimirINUTILIZACAO();
}

void TTucaNFe::ImprimirInutilizacaoPDF()
{
    exigirDANFE();
    FDANFE->ImprimirINUTILIZACAOPDF();
}

// Prints the event to PDF first, then attaches that file to a copy of the caller's list.
void TTucaNFe::EnviarEmailEvento(const QString &sPara, const QString &sAssunto,
                                 const QStringList &sMensagem, const QStringList &sCC,
                                 const QStringList &Anexos, const QStringList &sReplyTo)
{
    QStringList anexos = Anexos;
    ImprimirEventoPDF();
    QString pasta = FDANFE->PathPDF();
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    // The file name is rebuilt from the digits of the event id, so it has to agree with the name
    // the report gives its PDF. With folder /pdf and id ID110111, the attachment is
    // /pdf/110111-procEventoNFe.pdf.
    const QString id = FEventoNFe->Evento.Count() > 0
        ? Format::onlyDigits(FEventoNFe->Evento[0].InfEvento.id)
        : QString();
    anexos << pasta + id + QLatin1String("-procEventoNFe.pdf");
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, nullptr, QString(), sReplyTo);
}

// ---- NFC-e addresses ---------------------------------------------------------------------

TpcnVersaoQrCode TTucaNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                               TpcnVersaoDF AVersaoXML) const
{
    // Both this test and the one below compare enumerators by position, so TpcnVersaoDF and
    // TpcnVersaoQrCode must stay declared in ascending order. A 3.10 document gives veqr000
    // whatever is configured, while a 4.00 one gets at least veqr100.
    if (AVersaoXML <= ve310)
        return veqr000;
    return AVersaoQRCode < veqr100 ? veqr100 : AVersaoQRCode;
}

bool TTucaNFe::EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo) const
{
    if (AVersao < ve310)
        return false;
    // Amazonas received the 3.10 NFC-e through the old batch service.
    return !(AVersao == ve310 && AModelo == moNFCe && AUFCodigo == 13);
}

QString TTucaNFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao)
{
    // Addresses are looked up by QR-code version and not by document version: 3.10 becomes ve310,
    // then veqr000, and that number selects the entry.
    const TpcnVersaoQrCode versaoQR =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode(), VersaoDFDoNumero(Versao));
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSiglaUF(CUF), TipoAmbiente,
                          QStringLiteral("URL-ConsultaNFCe"), VersaoQrCodeToDbl(versaoQR));
}

// Builds the query text, hashes it together with the token id and the CSC, and appends id and hash
// to the state's address. The CSC enters only the hash and must not appear in the address.
QString TTucaNFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                               const QString &Destinatario, const QDateTime &DataHoraEmissao,
                               Currency ValorTotalNF, Currency ValorTotalICMS,
                               const QString &DigestValue, double Versao)
{
    const TGeralConfNFe &geral = Configuracoes().Geral();
    const TpcnVersaoQrCode versaoQR =
        AjustarVersaoQRCode(geral.VersaoQRCode(), VersaoDFDoNumero(Versao));
    const QString uf = CodigoUFToSiglaUF(CUF);
    const QString base = LerURLDeParams(QStringLiteral("NFCe"), uf, TipoAmbiente,
                                        QStringLiteral("URL-QRCode"),
                                        VersaoQrCodeToDbl(versaoQR));

    const QString chave = Format::onlyDigits(AChaveNFe);
    const QString destinatario = Destinatario.trimmed();
    // The time carries the offset of the issuing state on that date, since the hex text encodes
    // the full XML date and time.
    const QString dataHora = DataHoraToStrXML(DataHoraEmissao)
        + FusoHorarioDaUF(uf, DataHoraEmissao);
    QString dhEmiHex = QString::fromLatin1(dataHora.toUtf8().toHex().toUpper());
    QString digValHex = QString::fromLatin1(DigestValue.toUtf8().toHex().toUpper());
    // These states take the hex in lower case. The change must come before the query is put
    // together, because the hash depends on letter case.
    if (CUF == 35 || CUF == 41 || CUF == 50) {
        dhEmiHex = dhEmiHex.toLower();
        digValHex = digValHex.toLower();
    }

    // No token of our own: a QR code signed with anything but the configured CSC is refused
    // by the authority and tells the consumer nothing.
    const QString token = geral.CSC();
    if (token.isEmpty())
        throw ETucaNFeException(QStringLiteral(
            "CSC (Código de Segurança do Contribuinte) não informado nas configurações: "
            "impossível gerar o QR-Code da NFC-e"));
    bool ok = false;
    // Version 2 writes the token id without leading zeros and the older layouts pad it to six
    // digits: a configured 000001 becomes 1 or 000001. Text that is not a number counts as 0.
    const int idToken = geral.IdCSC().trimmed().toInt(&ok);
    const QString idCSC = versaoQR == veqr200
        ? QString::number(ok ? idToken : 0)
        : QString::number(ok ? idToken : 0).rightJustified(6, QLatin1Char('0'));
    // QString::number ignores the system locale, so the amounts have a point and two decimals, as
    // in 10.00, on a Brazilian machine too.
    const QString vNF = QString::number(ValorTotalNF.toDouble(), 'f', 2);
    const QString vICMS = QString::number(ValorTotalICMS.toDouble(), 'f', 2);
    const QString ambiente = TipoAmbienteToStr(TipoAmbiente);

    QString consulta;
    if (versaoQR == veqr200) {
        consulta = chave + QLatin1String("|2|") + ambiente + QLatin1Char('|');
        // Only a key issued offline (emission type 9) carries the day, total and digest. An online
        // key goes straight from the environment to the token id.
        if (TipoEmissaoDaChave(chave) == 9)
            consulta += DataHoraEmissao.toString(QStringLiteral("dd")) + QLatin1Char('|') + vNF
                + QLatin1Char('|') + digValHex + QLatin1Char('|');
    } else {
        consulta = QLatin1String("chNFe=") + chave + QLatin1String("&nVersao=100&tpAmb=")
            + ambiente;
        // A sale without an identified consumer leaves the parameter out altogether instead of
        // sending it empty.
        if (!destinatario.isEmpty())
            consulta += QLatin1String("&cDest=") + destinatario;
        consulta += QLatin1String("&dhEmi=") + dhEmiHex + QLatin1String("&vNF=") + vNF
            + QLatin1String("&vICMS=") + vICMS + QLatin1String("&digVal=") + digValHex
            + QLatin1String("&cIdToken=");
    }

    // The hash covers the exact characters sent, followed by the id and the CSC with no separator.
    // Any change to consulta after this point would make the hash wrong.
    const QByteArray hash = QCryptographicHash::hash(
        (consulta + idCSC + token).toLatin1(), QCryptographicHash::Sha1);
    const QString hashHex = QString::fromLatin1(hash.toHex().toUpper());

    if (versaoQR == veqr200) {
        QString url = base;
        // The configured address may already end in the parameter, so it is added only when
        // missing.
        if (!url.contains(QLatin1String("?p=")))
            url += QLatin1String("?p=");
        return url + consulta + idCSC + QLatin1Char('|') + hashHex;
    }
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
        + consulta + idCSC + QLatin1String("&cHashQRCode=") + hashHex;
}

// ---- contingency key and schema ----------------------------------------------------------

QString TTucaNFe::GerarChaveContingencia(const TNFe &FNFe) const
{
    // A recipient abroad has neither a Brazilian state nor a CNPJ, so 99 and fourteen zeros hold
    // those places.
    const bool exterior = FNFe.Dest.EnderDest.UF.trimmed() == UF_EXTERIOR;
    QString chave;
    if (exterior)
        chave = QStringLiteral("99");
    else if (FNFe.Ide.tpNF == tnSaida)
        chave = QString::number(FNFe.Dest.EnderDest.cMun).left(2);
    else
        chave = QString::number(FNFe.Emit.EnderEmit.cMun).left(2);

    switch (FNFe.Ide.tpEmis) {
    case teContingencia: case teFSDA: case teSVCAN: case teSVCRS:
        chave += TipoEmissaoToStr(FNFe.Ide.tpEmis);
        break;
    default:
        chave += QLatin1Char('0');
        break;
    }

    chave += exterior ? QStringLiteral("00000000000000")
                      : FNFe.Dest.CNPJCPF.trimmed().rightJustified(14, QLatin1Char('0'));
    // Rounding is needed because the product may fall just below the whole number: 1.15 times 100
    // is 114.99999999999999 in a double, which truncation would turn into 114. A total of 1234.56
    // becomes 00000000123456.
    const qint64 centavos = qint64(std::llround(FNFe.Total.ICMSTot.vNF.toDouble() * 100));
    chave += QString::number(centavos).rightJustified(14, QLatin1Char('0'));
    // The flags say whether there is tax at all: 1 when the amount is not zero, 2 when it is.
    chave += FNFe.Total.ICMSTot.vICMS.isZero() ? QLatin1Char('2') : QLatin1Char('1');
    chave += FNFe.Total.ICMSTot.vST.isZero() ? QLatin1Char('2') : QLatin1Char('1');
    chave += FNFe.Ide.dEmi.toString(QStringLiteral("dd"));

    // Weights for the 35 digits, running 2 to 9 from the right and starting over.
    static const QString pesos = QStringLiteral("43298765432987654329876543298765432");
    int digito = 0;
    // The length test keeps the loop from reading past the end, for instance when an invalid date
    // adds no day. A key that is too short or not numeric ends with check digit 0.
    bool numerico = chave.size() >= 35;
    int soma = 0;
    for (int i = 0; numerico && i < 35; ++i) {
        // isDigit also accepts digits of other scripts; the second test limits the key to 0 to 9.
        if (!chave.at(i).isDigit() || chave.at(i).unicode() > '9') {
            numerico = false;
            break;
        }
        soma += chave.at(i).digitValue() * pesos.at(i).digitValue();
    }
    if (numerico) {
        const int resto = soma % 11;
        // Modulo 11: a sum of 250 leaves 8, so the digit is 3. Remainders 0 and 1 would give 11
        // and 10, which do not fit one digit, and become 0.
        digito = resto <= 1 ? 0 : 11 - resto;
    }
    return chave + QString::number(digito);
}

// Tells the document by the first marker found, in this order. The markers have no closing
// bracket, so that tags with attributes match as well; text with none of them is taken for an
// NF-e.
TSchemaNFe TTucaNFe::IdentificaSchema(const QString &AXML) const
{
    if (AXML.contains(QLatin1String("<infNFe")))
        return schNfe;
    if (AXML.contains(QLatin1String("<infCanc")))
        return schcancNFe;
    if (AXML.contains(QLatin1String("<infInut")))
        return schInutNFe;
    if (AXML.contains(QLatin1String("<infEvento"))) {
        const QString abre = QStringLiteral("<tpEvento>");
        const qsizetype inicio = AXML.indexOf(abre);
        const qsizetype fim = AXML.indexOf(QLatin1String("</tpEvento>"), inicio);
        // Both tags must be present and in order; otherwise the type stays empty and the event
        // falls through to the correction letter, as any type not listed does.
        const QString tipo = inicio >= 0 && fim > inicio
            ? AXML.mid(inicio + abre.size(), fim - inicio - abre.size()).trimmed()
            : QString();
        if (tipo == QLatin1String("110111"))
            return schEnvEventoCancNFe;
        if (tipo == QLatin1String("210200") || tipo == QLatin1String("210210")
            || tipo == QLatin1String("210220") || tipo == QLatin1String("210240"))
            return schEnvConfRecebto;
        if (tipo == QLatin1String("110140"))
            return schEnvEPEC;
        return schEnvCCe;
    }
    return schNfe;
}
