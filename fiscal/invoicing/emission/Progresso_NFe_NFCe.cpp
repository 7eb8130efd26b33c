#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "dfe/services/security/DFeSSL.h"

#include "fiscal/invoicing/emission/DestinatarioNFe.h"
#include "dfe/services/dfe/ServiceAddressTable.h"

#include "core/Utilities.h"
#include "data/DMServer.h"
#include "data/StoredSecrets.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/NotaFiscal.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "fiscal/invoicing/emission/StatusSEFAZ.h"
#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/NFe.h"
#include "dfe/model/TaxCodeTables.h"
#include "fiscal/printing/sat/TucaSAT.h"
#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoFortes.h"
#include "platform/Format.h"
#include "platform/devices/TucaPosPrinter.h"
#include "dfe/services/DFeUtilities.h"
#include "dfe/services/dfe/DFeWebService.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/nfe/WebServices.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "fiscal/invoicing/VendaFiscal.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/TaxData.h"
#include "data/ClientSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QSet>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

TfProgresso_NFe_NFCe *fProgresso_NFe_NFCe = nullptr;

// The tax-authority conversations show an outcome, when their settings ask for it, in the
// program's message box.
static const bool registeredDFeVisualizador =
    (TDFeWebService::SetVisualizador([](const QString &texto) { Messages::information(texto); }),
     true);

namespace {

const QString kJustContingencia = QStringLiteral("Site Receita fora do ar / sem internet.");

// Whether the situation answer holds a cancellation the authority registered: an old-style
// cancellation homologated, or a cancellation event (also by substitution) with its own code
// of acceptance.
bool cancelamentoRegistrado(const TNFeConsulta &consulta)
{
    if (CstatCancelada(consulta.retCancNFe.cStat))
        return true;
    for (const TRetEventoNFeCollectionItem &item : consulta.procEventoNFe) {
        for (const TRetInfEventoCollectionItem &ret : item.RetEventoNFe.retEvento) {
            const TRetInfEvento &info = ret.RetInfEvento;
            if ((info.tpEvento == teCancelamento || info.tpEvento == teCancSubst)
                && VendaFiscal::CancelamentoAceito(info.cStat))
                return true;
        }
    }
    return false;
}

// The clear text of a secret of the issuer settings, opened where it is used. One that cannot
// be opened is told (with the setting to type again) and the job stops: nothing goes to the
// authority or the mail server without it; `processoOk`, when given, is made false.
QString segredoDoEmissor(const QString &guardado, StoredSecrets::Secret qual,
                         bool *processoOk = nullptr)
{
    try {
        return StoredSecrets::reveal(guardado, qual);
    } catch (const Error &e) {
        if (processoOk)
            *processoOk = false;
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\r") + e.message());
        abortSilently();
    }
}

QString semCaracteres(QString texto, const QString &remover)
{
    for (const QChar ch : remover)
        texto.remove(ch);
    return texto;
}

// A decimal text of the caller ("12.50" or "12,50"); a bad text stops the job.
double numero(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

int inteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um número inteiro válido").arg(texto));
    return v;
}

Currency moeda(double v)
{
    return Currency::fromDouble(v);
}

double campo(ClientDataSet *ds, const char *nome)
{
    Field *f = ds->findField(QString::fromLatin1(nome));
    return f ? f->asFloat() : 0.0;
}

// A number of a row of the dataset, without moving its cursor; 0 when the column is missing.
double celula(ClientDataSet *ds, int linha, const char *nome)
{
    Field *f = ds->findField(QString::fromLatin1(nome));
    return f ? ds->valueAt(linha, f).toDouble() : 0.0;
}

// The authority's proof of a cancellation (the procEventoNFe of event 110111) within a query's
// answer; empty when the answer holds none.
QString provaDeCancelamentoNaResposta(const QString &resposta)
{
    static const QString kFecho = QStringLiteral("</procEventoNFe>");
    qsizetype i = 0;
    while ((i = resposta.indexOf(QLatin1String("<procEventoNFe"), i)) >= 0) {
        const qsizetype fim = resposta.indexOf(kFecho, i);
        if (fim < 0)
            break;
        const QString proc = resposta.mid(i, fim + kFecho.size() - i);
        if (proc.contains(QLatin1String("<tpEvento>110111</tpEvento>")))
            return proc;
        i = fim;
    }
    return QString();
}

// The totals of the document as the sums of what its items carry (the items outside the
// total left out), and the document's value from them.
void SomarTotaisDosItens(TNFe &n)
{
    TICMSTot t;
    const bool simples = n.Emit.CRT == crtSimplesNacional;
    for (const TDetCollectionItem &det : n.Det) {
        if (det.Prod.IndTot != itSomaTotalNFe)
            continue;
        const TICMS &icms = det.Imposto.ICMS;
        t.vBC += icms.vBC;
        t.vICMS += icms.vICMS;
        t.vICMSDeson += icms.vICMSDeson;
        if (comFCPProprio(icms, simples))
            t.vFCP += icms.vFCP;
        t.vBCST += icms.vBCST;
        t.vST += icms.vICMSST;
        t.vFCPST += icms.vFCPST;
        t.vFCPSTRet += icms.vFCPSTRet;
        t.vProd += det.Prod.vProd;
        t.vFrete += det.Prod.vFrete;
        t.vSeg += det.Prod.vSeg;
        t.vDesc += det.Prod.vDesc;
        t.vOutro += det.Prod.vOutro;
        t.vII += det.Imposto.II.vII;
        t.vIPI += det.Imposto.IPI.vIPI;
        t.vIPIDevol += det.vIPIDevol;
        t.vPIS += det.Imposto.PIS.vPIS;
        t.vCOFINS += det.Imposto.COFINS.vCOFINS;
        t.vFCPUFDest += det.Imposto.ICMSUFDest.vFCPUFDest;
        t.vICMSUFDest += det.Imposto.ICMSUFDest.vICMSUFDest;
        t.vICMSUFRemet += det.Imposto.ICMSUFDest.vICMSUFRemet;
        t.vTotTrib += det.Imposto.vTotTrib;
    }
    t.vNF = t.vProd - t.vDesc - t.vICMSDeson + t.vST + t.vFCPST + t.vFrete + t.vSeg + t.vOutro
        + t.vII + t.vIPI + t.vIPIDevol;
    n.Total.ICMSTot = t;
}

// A payment row's form: the payment types carry the form's fiscal code (1 cash, 3 credit
// card, 10 food voucher, 99 other); a number that is no code is the form's position in the
// code list, as older rows have it.
TpcnFormaPagamento formaDePagamento(int codigo)
{
    bool ok = false;
    const TpcnFormaPagamento forma =
        StrToFormaPagamento(ok, QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')));
    return ok ? forma : TpcnFormaPagamento(qBound(0, codigo - 1, int(fpOutro)));
}

// The column's text, empty where the set has no such column.
QString textoDoCampo(ClientDataSet *ds, const char *nome)
{
    Field *f = ds->findField(QString::fromLatin1(nome));
    return f ? f->asString() : QString();
}

// The payments as the customer made them. A card (credit or debit) carries its card group:
// paid on a terminal apart from the system, with the operator's CNPJ, the brand and the
// authorisation where the payment has them. What was handed over beyond the document's value
// is the change given back.
void lancarPagamentos(TNFe &n, ClientDataSet *pagamentos)
{
    for (pagamentos->first(); !pagamentos->eof(); pagamentos->next()) {
        TpagCollectionItem &pag = *n.pag.New();
        pag.tPag = formaDePagamento(int(campo(pagamentos, "tPag")));
        pag.vPag = moeda(campo(pagamentos, "vPag"));
        if (pag.tPag != fpCartaoCredito && pag.tPag != fpCartaoDebito)
            continue;
        pag.tpIntegra = tiPagNaoIntegrado;
        pag.CNPJ = Format::onlyDigits(textoDoCampo(pagamentos, "CNPJ"));
        // The brand as the payment type keeps it; none (0) is no brand of the layout.
        const int bandeira = int(campo(pagamentos, "tBand"));
        bool ok = false;
        const TpcnBandeiraCartao b =
            StrToBandeiraCartao(ok, QStringLiteral("%1").arg(bandeira, 2, 10, QLatin1Char('0')));
        if (bandeira > 0 && ok) {
            pag.tBand = b;
            pag.tBandInformada = true;
        }
        pag.cAut = textoDoCampo(pagamentos, "cAut").trimmed();
    }
    Currency pago;
    for (const TpagCollectionItem &pag : n.pag)
        pago += pag.vPag;
    n.pag.vTroco = pago > n.Total.ICMSTot.vNF ? pago - n.Total.ICMSTot.vNF : Currency();
}

} // namespace

// ---- window --------------------------------------------------------------------------------

TfProgresso_NFe_NFCe::TfProgresso_NFe_NFCe(QWidget *owner)
    : EmissionStepsWindow(owner, QStringLiteral("fProgresso_NFe_NFCe"), QStringLiteral("Processo NF-e")),
      m_nfe(std::make_unique<TTucaNFe>()), m_danfe(std::make_unique<TTucaNFeDANFeRL>()),
      m_mail(std::make_unique<TDAVeZivo>())
{
    m_danfe->setObjectName(QStringLiteral("TucaNFeDANFeRL1"));
    m_danfe->SetTucaNFe(m_nfe.get());
    // The component's fixed settings; the rest is set before each job.
    m_mail->Host = QStringLiteral("127.0.0.1");
    m_mail->Port = QStringLiteral("25");
    m_mail->Attempts = 3;
    // The window's DANFE design: 0.7 cm margins, quantities and unit values with two places,
    // no invoice block.
    m_danfe->MargemSuperior = m_danfe->MargemInferior = 0.7;
    m_danfe->MargemEsquerda = m_danfe->MargemDireita = 0.7;
    m_danfe->CasasDecimais().SetqCom(2);
    m_danfe->CasasDecimais().SetvUnCom(2);
    m_danfe->CasasDecimais().MaskqCom = QStringLiteral(",0.00");
    m_danfe->CasasDecimais().MaskvUnCom = QStringLiteral(",0.00");
    m_danfe->ExibeCampoFatura = false;
    m_nfe->SetMAIL(m_mail.get());
    m_nfe->Configuracoes().Geral().SetValidarDigest(false);
    m_nfe->Configuracoes().Geral().SetVersaoQRCode(veqr000);
    m_nfe->Configuracoes().WebServices().SetQuebradeLinha(QStringLiteral("|"));
    m_nfe->OnStatusChange = [this] { TucaNFeStatusChange(); };
    m_nfe->WebServices().Aguardar = [this](uint ms) { pausa(int(ms)); };

    montarTela();
    criarTabelasEmMemoria();
    criarSAT();

    // FormCreate
    bExecutar_OnActivate_Form = true;
    bProcesso_Geracao_OK = false;
    WS_cStat = 0;
}

TfProgresso_NFe_NFCe::~TfProgresso_NFe_NFCe()
{
    m_nfe->SetMAIL(nullptr);
    if (fProgresso_NFe_NFCe == this)
        fProgresso_NFe_NFCe = nullptr;
}

void TfProgresso_NFe_NFCe::criarTabelasEmMemoria()
{
    auto tabela = [this](const char *nome, const std::vector<FieldDef> &campos) {
        auto *ds = new ClientDataSet(QString::fromLatin1(nome), this);
        for (const FieldDef &c : campos)
            ds->addField(c);
        ds->createDataSet();
        return ds;
    };
    auto def = [](const char *nome, FieldType tipo, int tamanho = 0) {
        FieldDef d;
        d.name = QString::fromLatin1(nome);
        d.type = tipo;
        d.size = tamanho;
        return d;
    };
    cdsCobranca = tabela("cdsCobranca", {def("id", FieldType::Integer),
                                         def("Vencimento", FieldType::Date),
                                         def("Valor", FieldType::Float),
                                         def("NumeroDoc", FieldType::String, 20)});
    cdsPagamentos = tabela("cdsPagamentos", {def("tPag", FieldType::Integer),
                                             def("vPag", FieldType::Float),
                                             def("CNPJ", FieldType::String, 14),
                                             def("tBand", FieldType::Integer),
                                             def("cAut", FieldType::String, 60)});
    // The stored names of the declaration's own columns end with one blank.
    cdsDecImportacao = tabela(
        "cdsDecImportacao",
        {def("nDI ", FieldType::String, 12), def("dDI ", FieldType::Date),
         def("xLocDesemb ", FieldType::String, 60), def("UFDesemb ", FieldType::String, 2),
         def("dDesemb ", FieldType::String, 10), def("tpViaTransp ", FieldType::Integer),
         def("vAFRMM ", FieldType::Float), def("tpIntermedio ", FieldType::Integer),
         def("CNPJ ", FieldType::String, 14), def("UFTerceiro ", FieldType::String, 2),
         def("cExportador ", FieldType::String, 60), def("ID_NF_CUP", FieldType::Integer),
         def("ID_ITEM_NF_CUP", FieldType::Integer), def("ID", FieldType::Integer)});
    cdsAdicao = tabela("cdsAdicao", {def("nAdicao ", FieldType::Integer),
                                     def("nSeqAdic ", FieldType::Integer),
                                     def("cFabricante ", FieldType::String, 60),
                                     def("vDescDI ", FieldType::Float),
                                     def("nDraw ", FieldType::String, 60),
                                     def("ID_DI", FieldType::Integer)});
}

void TfProgresso_NFe_NFCe::pausa(int ms)
{
    if (Aguardar)
        Aguardar(ms);
}

void TfProgresso_NFe_NFCe::montarTela()
{
    resize(760, 560);
    auto *raiz = new QVBoxLayout(this);
    paginas = new QStackedWidget(this);
    raiz->addWidget(paginas);

    // Page "Processos"
    tbsProcessos = new QWidget(paginas);
    tbsProcessos->setObjectName(QStringLiteral("tbsProcessos"));
    auto *proc = new QVBoxLayout(tbsProcessos);

    auto *topo = new QHBoxLayout;
    ImageNFe = figura(tbsProcessos, QStringLiteral("ImageNFe"), QStringLiteral("NF-e"),
                      QStringLiteral("#1b5e20"));
    ImageNFCe = figura(tbsProcessos, QStringLiteral("ImageNFCe"), QStringLiteral("NFC-e"),
                       QStringLiteral("#0d47a1"));
    ImageNFe_Danfe = figura(tbsProcessos, QStringLiteral("ImageNFe_Danfe"),
                            QStringLiteral("DANFE"), QStringLiteral("#5d4037"));
    imageNFCe_Danfe = figura(tbsProcessos, QStringLiteral("imageNFCe_Danfe"),
                             QStringLiteral("DANFE\nNFC-e"), QStringLiteral("#5d4037"));
    ImageNFe_txt = figura(tbsProcessos, QStringLiteral("ImageNFe_txt"), QStringLiteral("TXT"),
                          QStringLiteral("#455a64"));
    for (QLabel *l : {ImageNFe, ImageNFCe, ImageNFe_Danfe, imageNFCe_Danfe, ImageNFe_txt}) {
        l->hide();
        topo->addWidget(l);
    }
    topo->addStretch();
    JvGIFAnimatorProgresso = new BusyAnimation(tbsProcessos);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setFixedSize(180, 24);
    JvGIFAnimatorProgresso->hide();
    topo->addWidget(JvGIFAnimatorProgresso);
    proc->addLayout(topo);

    proc->addLayout(montarPassos(tbsProcessos));
    proc->addLayout(montarChave(tbsProcessos));

    pDadosCancelamento = new QWidget(tbsProcessos);
    pDadosCancelamento->setObjectName(QStringLiteral("pDadosCancelamento"));
    auto *canc = new QHBoxLayout(pDadosCancelamento);
    canc->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(QStringLiteral("Justificativa para o Cancelamento :"), pDadosCancelamento);
    Label2->setObjectName(QStringLiteral("Label2"));
    EditJustificativa = new QLineEdit(pDadosCancelamento);
    EditJustificativa->setObjectName(QStringLiteral("EditJustificativa"));
    canc->addWidget(Label2);
    canc->addWidget(EditJustificativa, 1);
    pDadosCancelamento->hide();
    proc->addWidget(pDadosCancelamento);

    lblCaminhoSaldoTxt = new QLabel(tbsProcessos);
    lblCaminhoSaldoTxt->setObjectName(QStringLiteral("lblCaminhoSaldoTxt"));
    lblCaminhoSaldoTxt->hide();
    proc->addWidget(lblCaminhoSaldoTxt);

    MemoInfo = new QPlainTextEdit(tbsProcessos);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    proc->addWidget(MemoInfo, 1);

    PanelStatusWS = new QWidget(tbsProcessos);
    PanelStatusWS->setObjectName(QStringLiteral("PanelStatusWS"));
    auto *status = new QHBoxLayout(PanelStatusWS);
    status->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Status Serviço"), PanelStatusWS);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbl_Ambiente = new QLabel(PanelStatusWS);
    lbl_Ambiente->setObjectName(QStringLiteral("lbl_Ambiente"));
    lbl_Status_Servico = new QLabel(PanelStatusWS);
    lbl_Status_Servico->setObjectName(QStringLiteral("lbl_Status_Servico"));
    lblStatus = new QLabel(PanelStatusWS);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    status->addWidget(Label1);
    status->addWidget(lbl_Ambiente);
    status->addWidget(lbl_Status_Servico);
    status->addWidget(lblStatus, 1);
    proc->addWidget(PanelStatusWS);

    auto *botoes = new QHBoxLayout;
    auto botao = [&](QPushButton *&b, const char *nome, const QString &texto) {
        b = new QPushButton(texto, tbsProcessos);
        b->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(b);
    };
    botao(bbDANFE, "bbDANFE", QStringLiteral("Visualizar DANFE"));
    botao(bbEnviarEmail, "bbEnviarEmail", QStringLiteral("Enviar e-mail"));
    botao(bbCancelarNFe, "bbCancelarNFe", QStringLiteral("Cancelar Nf-e"));
    botao(btnInutilizar, "btnInutilizar", QStringLiteral("Inutilizar NF-e"));
    botao(btnAbortar, "btnAbortar", QStringLiteral("Abortar proc. Lote"));
    botoes->addStretch();
    botao(bbFechar, "bbFechar", QStringLiteral("&Fechar"));
    btnInutilizar->setEnabled(false);
    proc->addLayout(botoes);
    paginas->addWidget(tbsProcessos);

    // Page "Status"
    tbsStatus = new QWidget(paginas);
    tbsStatus->setObjectName(QStringLiteral("tbsStatus"));
    auto *st = new QGridLayout(tbsStatus);
    int r = 0;
    auto rotuloStatus = [&](QLabel *&l, const char *nome, const QString &legenda) {
        st->addWidget(new QLabel(legenda, tbsStatus), r, 0);
        l = new QLabel(tbsStatus);
        l->setObjectName(QString::fromLatin1(nome));
        st->addWidget(l, r++, 1);
    };
    rotuloStatus(verAplic, "verAplic", QStringLiteral("Versão:"));
    rotuloStatus(cStat, "cStat", QStringLiteral("Status código:"));
    rotuloStatus(xMotivo, "xMotivo", QStringLiteral("Status motivo:"));
    rotuloStatus(cUF, "cUF", QStringLiteral("UF:"));
    rotuloStatus(dhRecbto, "dhRecbto", QStringLiteral("Data/Hora recebimento:"));
    rotuloStatus(tMed, "tMed", QStringLiteral("Tempo médio:"));
    rotuloStatus(dhRetorno, "dhRetorno", QStringLiteral("Data/Hora retorno:"));
    tMed->hide();
    MemoRetornoWSObs = new QPlainTextEdit(tbsStatus);
    MemoRetornoWSObs->setObjectName(QStringLiteral("MemoRetornoWSObs"));
    MemoRetornoWSObs->setReadOnly(true);
    st->addWidget(MemoRetornoWSObs, r++, 0, 1, 2);
    auto *painel = new QWidget(tbsStatus);
    painel->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QHBoxLayout(painel);
    lbl_Ambiente2 = new QLabel(painel);
    lbl_Ambiente2->setObjectName(QStringLiteral("lbl_Ambiente2"));
    lbl_Status_Servico2 = new QLabel(painel);
    lbl_Status_Servico2->setObjectName(QStringLiteral("lbl_Status_Servico2"));
    lblStatus2 = new QLabel(painel);
    lblStatus2->setObjectName(QStringLiteral("lblStatus2"));
    img_Status_WS_OK = marca(painel, QStringLiteral("img_Status_WS_OK"), QStringLiteral("✔"),
                             QStringLiteral("#2e7d32"));
    img_Status_WS_Nao = marca(painel, QStringLiteral("img_Status_WS_Nao"), QStringLiteral("✖"),
                              QStringLiteral("#c62828"));
    JvGIFAnimatorStatus = new BusyAnimation(painel);
    JvGIFAnimatorStatus->setObjectName(QStringLiteral("JvGIFAnimatorStatus"));
    JvGIFAnimatorStatus->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{img_Status_WS_OK, img_Status_WS_Nao,
                                                        lbl_Ambiente2, lbl_Status_Servico2,
                                                        lblStatus2, JvGIFAnimatorStatus})
        pl->addWidget(w);
    pl->addStretch();
    st->addWidget(painel, r++, 0, 1, 2);
    BitBtn1 = new QPushButton(QStringLiteral("&Fechar"), tbsStatus);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    st->addWidget(BitBtn1, r++, 1, Qt::AlignRight);
    st->setColumnStretch(1, 1);
    paginas->addWidget(tbsStatus);

    Handlers::connect(bbFechar, &QPushButton::clicked, this, [this] { bbFecharClick(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { bbFecharClick(); });
    Handlers::connect(btnAbortar, &QPushButton::clicked, this, [this] { btnAbortarClick(); });
    Handlers::connect(bbDANFE, &QPushButton::clicked, this, [this] { bbDANFEClick(); });
    Handlers::connect(bbEnviarEmail, &QPushButton::clicked, this,
                      [this] { bbEnviarEmailClick(); });
    Handlers::connect(bbCancelarNFe, &QPushButton::clicked, this,
                      [this] { bbCancelarNFeClick(); });
    Handlers::connect(btnInutilizar, &QPushButton::clicked, this,
                      [this] { btnInutilizarClick(); });
}

void TfProgresso_NFe_NFCe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The job runs once the window is on screen.
    QTimer::singleShot(0, this, [this] { Handlers::run([this] { FormActivate(); }); });
}

void TfProgresso_NFe_NFCe::closeEvent(QCloseEvent *event)
{
    LiberarMemoria();
    sChaveAcessoNFe = EditChave->text();
    QDialog::closeEvent(event);
}

void TfProgresso_NFe_NFCe::bbFecharClick()
{
    bAbortarLote = false;
    sChaveAcessoNFe = EditChave->text();
    close();
}

void TfProgresso_NFe_NFCe::btnAbortarClick()
{
    bAbortarLote = true;
    close();
}

// ---- dispatch ------------------------------------------------------------------------------

void TfProgresso_NFe_NFCe::FormActivate()
{
    if (!bExecutar_OnActivate_Form)
        return;
    bExecutar_OnActivate_Form = false;

    paginas->setCurrentWidget(tbsProcessos);
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);
    btnAbortar->setEnabled(false);
    Messages::bringApplicationToFront();
    QCoreApplication::processEvents();

    const bool impressao = NFe_Executar == obImprimirDANFE
        || NFe_Executar == obImprimirDANFECancel || NFe_Executar == obImprimirCCe;
    const bool jobSAT = NFe_Executar == obTestar_SAT || NFe_Executar == obConsultarStatus
        || NFe_Executar == obEnviarSAT || NFe_Executar == obReimprimirSAT
        || NFe_Executar == obCancelar_SAT;
    // The SAT component is configured for the SAT jobs only; NF-e jobs keep the NF-e one
    // configured whatever the sale's kind.
    if (jobSAT) {
        if (bSAT)
            ConfigurarSAT();
    } else if (!impressao) {
        ConfigurarNFe();
    }

    switch (NFe_Executar) {
    case obStatusWService:
        paginas->setCurrentWidget(tbsStatus);
        QCoreApplication::processEvents();
        ExecutarStatusServico();
        return;
    case obArquivoTxt:
        GerarArquivoTXTTuca();
        return;
    case obPreVisualizarDANFE:
        PreVisualizarDANFE();
        return;
    case obVerificarNFe_a:
        VerificarNFe();
        return;
    case obImprimirDANFE:
    case obImprimirCCe:
        PrepararReimpressao();
        return;
    case obInutilizarNFe:
        PrepararInutilizacao();
        return;
    case obInutilizarFaixaNfe:
        InutilizarFaixa();
        return;
    case obCartaCorrecaoNFe:
        repaint();
        EnviarCCe();
        Messages::bringApplicationToFront();
        return;
    case obTestar_SAT:
        TestarSAT();
        return;
    case obConsultarStatus:
        ConsultarStatusSAT();
        return;
    case obEnviarSAT:
        EnviarSAT();
        return;
    case obReimprimirSAT:
        ReimprimirSAT();
        return;
    case obCancelar_SAT:
        CancelarSAT();
        return;
    default:
        break;
    }

    // Transmission and cancellation ask the authority's status service first: its answer is
    // what lets the document go, whatever the workstation's Internet probe says. The probe only
    // tells why the authority did not answer.
    JvGIFAnimatorProgresso->show();
    JvGIFAnimatorProgresso->start();
    if (bUsarVinco_DLL) {
        // The integrator's library sends the document: the probe only warns.
        if (!internetDisponivel()) {
            Messages::bringApplicationToFront();
            Messages::warning(QStringLiteral("Sem conexão com a Internet.\rGerar NFe em Contingência."));
            img_assinar_nao->show();
            img_resposta_nao->show();
            ImageNFe->show();
            lbl_assinar->setText(QStringLiteral("Sem comunição com Web Service."));
            lbl_assinar->show();
            lbl_RespostaSEFAZ->setText(QStringLiteral("Sem Internet."));
            lbl_RespostaSEFAZ->show();
            pausa(1000);
            JvGIFAnimatorProgresso->stop();
        }
    } else {
        QString semResposta;
        if (!sefazResponde(&semResposta)) {
            JvGIFAnimatorProgresso->stop();
            img_validando_nao->show();
            lbl_assinar->setText(QStringLiteral("Sem comunição com Web Service."));
            lbl_assinar->show();
            lbl_RespostaSEFAZ->setText(m_nfe->WebServices().StatusServico->xMotivo.isEmpty()
                                           ? QStringLiteral("Sem resposta da SEFAZ.")
                                           : m_nfe->WebServices().StatusServico->xMotivo);
            lbl_RespostaSEFAZ->show();
            if (NFe_Executar != obTransmitir) {
                bbFechar->setEnabled(true);
                Messages::bringApplicationToFront();
                Messages::warning(semResposta);
                abortSilently();
            }
            // A state whose authoriser registers the NFC-e of a contingency beforehand (EPEC)
            // refuses one issued off-line: nothing is offered that the state would refuse.
            if (Tipo_Geracao_NF == obNFCe && !contingenciaOffLineAceita()) {
                bbFechar->setEnabled(true);
                Messages::bringApplicationToFront();
                Messages::warning(semResposta
                                  + QStringLiteral("\rA SEFAZ-%1 não aceita NFC-e emitida em "
                                                   "contingência off-line: transmita a NFC-e "
                                                   "quando o serviço voltar.")
                                        .arg(ufDoAutorizador()));
                abortSilently();
            }
            if (!Messages::confirm(semResposta + QStringLiteral("\rDeseja o DANFE em Contigência ?")))
                abortSilently();
            // The document keeps its purpose (a complement stays a complement, a return a
            // return, with its reference): only the way it is sent changes. An NFC-e in
            // contingency is issued off-line: signed and printed now, sent later. An NF-e goes
            // to the contingency service that serves the state, at once.
            if (Tipo_Geracao_NF == obNFCe) {
                NFe_TipoEmissao = obteOffLine;
            } else {
                NFe_TipoEmissao = ContingenciaDoEmissor();
                m_nfe->Configuracoes().Geral().SetFormaEmissao(
                    TpcnTipoEmissao(int(NFe_TipoEmissao)));
            }
        }
    }

    if (NFe_Executar == obCancelaNFe) {
        PrepararCancelamento();
    } else if (NFe_Executar == obTransmitir) {
        if (Tipo_Geracao_NF == obNFe)
            TransmitirNFe();
        else
            TransmitirNFCe();
    } else if (NFe_Executar == obImprimirDANFECancel) {
        GerarArquivoTXTTuca();
    }
}

// ---- configuration -------------------------------------------------------------------------

QString TfProgresso_NFe_NFCe::ufDoAutorizador()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    const QString uf = r->WebService_UF.trimmed().isEmpty() ? r->Emit_UF : r->WebService_UF;
    return uf.trimmed().toUpper();
}

TNFe_TipoEmissao TfProgresso_NFe_NFCe::ContingenciaDoEmissor()
{
    return emissaoEmContingencia(ufDoAutorizador()) == teSVCRS ? obteSVCRS : obteSVCAN;
}

void TfProgresso_NFe_NFCe::PrepararCertificadoDoEmissor()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    if (TSSLCryptLib(r->CryptLib) == cryNone || r->Certificado_Digital_Caminho.trimmed().isEmpty())
        return;
    QFile arquivo(r->Certificado_Digital_Caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    try {
        const QByteArray senha =
            StoredSecrets::reveal(r->Certificado_Digital_Senha, StoredSecrets::Secret::CertificadoSenha)
                .toUtf8();
        TDFeSSL::PrepararAssinaturaAoLado(arquivo.readAll(), senha);
    } catch (const Error &) {
        // The emission opens the password again and says why it cannot.
    }
}

bool TfProgresso_NFe_NFCe::contingenciaOffLineAceita()
{
    return !ServiceAddressTable::nfceContingencyByEpec(ufDoAutorizador());
}

int TfProgresso_NFe_NFCe::CodigoContingenciaDoEmissor()
{
    return TipoEmissaoToStr(TpcnTipoEmissao(int(ContingenciaDoEmissor()))).toInt();
}

void TfProgresso_NFe_NFCe::ConfigurarNFe()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TConfiguracoesNFe &conf = m_nfe->Configuracoes();
    sCaminhoXML = r->Caminho_Salvar_XML;
    const QString X = sCaminhoXML;
    conf.Arquivos().SetPathSalvar(X);
    if (!r->Caminho_SCHEMAS.trimmed().isEmpty())
        conf.Arquivos().SetPathSchemas(r->Caminho_SCHEMAS);
    conf.Certificados().SetArquivoPFX(r->Certificado_Digital_Caminho);
    // The preview and the TXT file are neither signed nor sent: they need no password.
    const bool semCertificado =
        NFe_Executar == obArquivoTxt || NFe_Executar == obPreVisualizarDANFE;
    conf.Certificados().SetSenha(
        semCertificado ? QByteArray()
                       : segredoDoEmissor(r->Certificado_Digital_Senha,
                                          StoredSecrets::Secret::CertificadoSenha,
                                          &bProcesso_Geracao_OK)
                             .toUtf8());
    conf.Geral().SetSSLLib(TSSLLib(r->SSLLib));
    conf.Geral().SetSSLCryptLib(TSSLCryptLib(r->CryptLib));
    conf.Geral().SetSSLHttpLib(TSSLHttpLib(r->HttpLib));
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib(r->XMLSignLib));
    conf.WebServices().SetSSLType(TSSLType(r->SSLType));
    conf.Geral().SetAtualizarXMLCancelado(true);
    conf.Geral().SetExibirErroSchema(true);
    conf.Geral().SetRetirarAcentos(true);
    conf.Geral().SetFormatoAlerta(
        QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    // The services of the authority that takes the document: the state's own, or the
    // contingency service (SVC) an NF-e in contingency is sent to.
    const bool svc = NFe_TipoEmissao == obteSVCAN || NFe_TipoEmissao == obteSVCRS;
    conf.Geral().SetFormaEmissao(svc ? TpcnTipoEmissao(int(NFe_TipoEmissao)) : teNormal);
    conf.Geral().SetModeloDF(moNFe);
    conf.Geral().SetVersaoDF(ve400);
    conf.Geral().SetIdCSC(QString());
    conf.Geral().SetCSC(QString());
    conf.Geral().SetSalvar(true);
    // Production authorities refuse a retail sale of goods under substitution without the
    // substitute's ICMS (938): it is written, as zero when unknown.
    conf.Geral().SetForcarGerarTagRejeicao938(fgtSomenteProducao);
    conf.WebServices().SetUF(r->WebService_UF);
    conf.WebServices().SetAmbiente(r->WebService_AMBIENTE == 1 ? taProducao : taHomologacao);
    conf.WebServices().SetVisualizar(r->WebService_Visualizar == QLatin1String("S"));
    conf.WebServices().SetSalvar(true);
    conf.WebServices().SetAjustaAguardaConsultaRet(false);
    conf.WebServices().SetAguardarConsultaRet(5000);
    conf.WebServices().SetTentativas(5);
    conf.WebServices().SetIntervaloTentativas(0);
    conf.WebServices().SetProxyHost(QString());
    conf.WebServices().SetProxyPort(QString());
    conf.WebServices().SetProxyUser(QString());
    conf.WebServices().SetProxyPass(QString());
    // The workstation's ICP-Brasil authorities, beside the system's, for the authority's
    // servers (the same file the received notas' signatures are checked against).
    const QString autoridades = VendaFiscal::arquivoAutoridades();
    if (!autoridades.isEmpty())
        conf.WebServices().SetArquivoCAs(autoridades);

    for (const char *sub : {"Logs", "Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log",
                            "Autorizada"})
        QDir().mkpath(X + QLatin1Char('/') + QString::fromLatin1(sub));

    conf.Arquivos().SetSalvar(r->Salvar_XML == QLatin1String("S"));
    conf.Arquivos().SetSepararPorMes(false);
    conf.Arquivos().SetAdicionarLiteral(false);
    conf.Arquivos().SetSepararPorCNPJ(false);
    conf.Arquivos().SetSepararPorModelo(false);
    conf.Arquivos().EmissaoPathNFe = true;
    conf.Arquivos().SalvarEvento = true;
    conf.Arquivos().PathNFe = X;
    conf.Arquivos().PathInu = X + QStringLiteral("/Inutilizado");
    conf.Arquivos().PathEvento = X + QStringLiteral("/NFe/Evento_Log");
    if (m_nfe->DANFE() == m_danfe.get()) {
        m_danfe->SetTipoDANFE(TpcnTipoImpressao(qBound(0, r->Formato_Impressao_Danfe, 5)));
        m_danfe->Logo = r->Caminho_Logomarca;
    }
}

// ---- recipient, items, validation -----------------------------------------------------------

bool TfProgresso_NFe_NFCe::PreencherDestinatario()
{
    try {
        const QString tabela = Modulo_Emissao_Sistema == mVendaCupom ? QStringLiteral("CLIENTE")
                                                                     : QStringLiteral("FORNECEDOR");
        invoicingData().Selecionar_ClienteFonrecedor_Dest_NFe(
            tabela, QStringLiteral(" And CF.ID=") + QString::number(iID_Destinatario));
        ClientDataSet *d = DMServer->sdsClienteFornecedor_Dest_NFe;
        const QString pfpj = textoDoCampo(d, "PF_PJ").trimmed();
        const bool juridica = pfpj == QLatin1String("J");
        Dest_xNome = juridica ? textoDoCampo(d, "RAZAOSOCIAL") : textoDoCampo(d, "NOMEFANTASIA");
        const QString uf = textoDoCampo(d, "UF");
        if (uf == QLatin1String("EX"))
            Dest_CNPJCPF = textoDoCampo(d, "DOC_IDENTIDADE");
        else if (juridica)
            Dest_CNPJCPF = semCaracteres(textoDoCampo(d, "CNPJ"), QStringLiteral(".-"));
        else
            Dest_CNPJCPF = semCaracteres(textoDoCampo(d, "CPF"), QStringLiteral("/.-"));
        if (juridica)
            Dest_IE = semCaracteres(textoDoCampo(d, "IE"), QStringLiteral(".-"));
        Dest_ISUF.clear();
        Dest_EnderDest_Fone = semCaracteres(textoDoCampo(d, "FONE1"), QStringLiteral("().-"));
        Dest_EnderDest_CEP = semCaracteres(textoDoCampo(d, "CEP"), QStringLiteral(".-"));
        Dest_EnderDest_xLgr = textoDoCampo(d, "ENDERECO");
        Dest_EnderDest_nro = textoDoCampo(d, "ENDERECONUM");
        Dest_EnderDest_xCpl = textoDoCampo(d, "COMPLEMENTO");
        Dest_EnderDest_xBairro = textoDoCampo(d, "BAIRRO");
        Dest_EnderDest_cMun = textoDoCampo(d, "CODIGOCIDADE");
        Dest_EnderDest_xMun = textoDoCampo(d, "CIDADE");
        Dest_EnderDest_UF = uf;
        Dest_EnderDest_cPais = textoDoCampo(d, "CODIGOPAIS");
        Dest_EnderDest_xPais = textoDoCampo(d, "NOMEPAIS");
        Dest_email = textoDoCampo(d, "EMAIL1");
        Dest_PessaoFJ = pfpj;
        return true;
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro ao preencher destinatário:\r")
                        + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TfProgresso_NFe_NFCe::SelecionarItens()
{
    try {
        if (Modulo_Emissao_Sistema == mNotaSaida)
            return invoicingData().Selecionar_Cupom_NotaFiscal_Dest_NFe(
                QStringLiteral("NOTAFISCAL_ITEM"),
                QStringLiteral(" And I.ID_NOTAFISCAL=") + QString::number(iID_Nota_ou_Cupom));
        return invoicingData().Selecionar_Cupom_NotaFiscal_Dest_NFe(
            QStringLiteral("CUPOMITEM"),
            QStringLiteral(" And I.IDCUPOM=") + QString::number(iID_Nota_ou_Cupom)
                + QStringLiteral(" and I.ID_EMPRESA=")
                + QString::number(clientSession().idEmpresa_DM));
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro ao preencher Item Produtos Nota:\r")
                        + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TfProgresso_NFe_NFCe::ValidarDados()
{
    bool ok = true;
    auto falha = [&](const QString &linha) {
        MemoInfo->appendPlainText(linha);
        ok = false;
    };
    const bool estrangeiro = Dest_EnderDest_UF.trimmed().toUpper() == QLatin1String("EX");
    const QString doc = Dest_CNPJCPF.trimmed();
    static const QStringList invalidos = {QStringLiteral("99999999999"),
                                          QStringLiteral("00000000000"),
                                          QStringLiteral("00000000000000"),
                                          QStringLiteral("99999999999999"), QString()};
    // Goods brought in from abroad need neither the foreign party's document (the layout lets
    // it go empty) nor a place of shipment out of the country.
    const bool exportacao = estrangeiro && Tipo_Operacao_NF == obSaida;
    if (m_validandoNFCe) {
        // The consumer of an NFC-e is named only by a document, and only when the law asks for
        // it or the consumer gave one: no name, no address is required. A document given is
        // checked as the authority checks it.
        const QString digitos = Format::onlyDigits(doc);
        if (!ConsumidorNFCe::Identifica(doc)) {
            const double valorNota = QString(Total_ICMSTot_vNF).replace(QLatin1Char(','),
                                                                        QLatin1Char('.'))
                                         .trimmed()
                                         .toDouble();
            if (ConsumidorNFCe::ExigeIdentificacao(valorNota))
                falha(QStringLiteral("Validação: ")
                      + ConsumidorNFCe::MensagemSemIdentificacao(valorNota)
                            .replace(QLatin1Char('\r'), QLatin1Char(' ')));
        } else if (!estrangeiro
                   && (digitos.size() == 11 ? !ValidarCPF(digitos)
                                            : digitos.size() != 14 || !ValidarCNPJ(digitos))) {
            falha(QStringLiteral("Validação: Campo CPF/CNPJ Destinatário  inválido. ->") + doc);
        }
    } else if (invalidos.contains(doc)) {
        if (!estrangeiro)
            falha(QStringLiteral("Validação: Campo CPF/CNPJ Destinatário  inválido. ->") + doc);
        else if (doc.isEmpty() && exportacao)
            falha(QStringLiteral("Alerta:> Validação: Estrangeiro Documento Vazio...Campo "
                                 "CPF/CNPJ Destinatário  inválido. ->"));
    }
    // An address abroad has no CEP.
    const QString cepExigido = estrangeiro ? QStringLiteral("-") : Dest_EnderDest_CEP;
    const std::pair<const QString *, const char *> destinatario[] = {
        {&Dest_xNome, "Validação: Campo Nome Destinatário vazio."},
        {&cepExigido, "Validação: Campo CEP Destinatário vazio."},
        {&Dest_EnderDest_xLgr, "Validação: Campo Endereço do Destinatário vazio."},
        {&Dest_EnderDest_nro, "Validação: Campo Numero Endereço do Destinatário vazio."},
        {&Dest_EnderDest_xBairro, "Validação: Campo Bairro do Destinatário vazio."},
        {&Dest_EnderDest_cMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&Dest_EnderDest_xMun, "Validação: Campo Código Municipio do Destinatário vazio."},
        {&Dest_EnderDest_UF, "Validação: Campo UF Municipio do Destinatário vazio."},
        {&Dest_EnderDest_cPais, "Validação: Campo Código Pais do Destinatário vazio."},
        {&Dest_EnderDest_xPais, "Validação: Campo Pais do Destinatário vazio."},
    };
    if (!m_validandoNFCe)
        for (const auto &[valor, linha] : destinatario)
            if (valor->trimmed().isEmpty())
                falha(QString::fromUtf8(linha));
    const std::pair<const QString *, const char *> vazios[] = {
        {&Total_ICMSTot_vBC, "Validação: Campo Base de Calculo ICMS vazio."},
        {&Total_ICMSTot_vICMS, "Validação: Campo Total ICMS vazio."},
        {&Total_ICMSTot_vBCST, "Validação: Campo Base Calculo ICMS ST vazio."},
        {&Total_ICMSTot_vST, "Validação: Campo Total ST vazio."},
        {&Total_ICMSTot_vProd, "Validação: Campo Total Produto vazio."},
        {&Total_ICMSTot_vFrete, "Validação: Campo Total Frete vazio."},
        {&Total_ICMSTot_vSeg, "Validação: Campo Total Seguro vazio."},
        {&Total_ICMSTot_vDesc, "Validação: Campo Total Desconto vazio."},
        {&Total_ICMSTot_vIPI, "Validação: Campo Total IPI vazio."},
        {&Total_ICMSTot_vPIS, "Validação: Campo Total PIS vazio."},
        {&Total_ICMSTot_vCOFINS, "Validação: Campo Total COFINS vazio."},
        {&Total_ICMSTot_vOutro, "Validação: Campo Total Outros vazio."},
        {&Total_ICMSTot_vNF, "Validação: Campo Total Nota vazio."},
    };
    for (const auto &[valor, linha] : vazios)
        if (valor->trimmed().isEmpty())
            falha(QString::fromUtf8(linha));
    if (exportacao) {
        if (exporta_UFembarq.trimmed().isEmpty())
            falha(QStringLiteral("Validação: Campo UF Embarque do Destinatário vazio "
                                 "(Exportação/Venda para estrangeiro."));
        if (exporta_xLocEmbarq.trimmed().isEmpty())
            falha(QStringLiteral("Validação: Campo Endereço de Embarque do Destinatário vazio "
                                 "(Exportação/Venda para estrangeiro."));
    }
    return ok;
}

// ---- filling ---------------------------------------------------------------------------------

void TfProgresso_NFe_NFCe::preencherCabecalho(NotaFiscal &nota, bool nfce)
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TNFe &n = nota.NFe();
    const bool estrangeiro = Dest_EnderDest_UF.trimmed().toUpper() == QLatin1String("EX");

    const DestinatarioNFe quem =
        ClassificarDestinatario(Dest_PessaoFJ, Dest_IE, estrangeiro, Dest_UsoConsumo);

    TIde &ide = n.Ide;
    ide.natOp = sCFOPCompleta;
    ide.indPres = pcPresencial;
    switch (Indicador_Pagamento) {
    case obVista: ide.indPag = ipVista; break;
    case obPrazo: ide.indPag = ipPrazo; break;
    case obOutras: ide.indPag = ipOutras; break;
    case obNenhum: ide.indPag = ipNenhum; break;
    }
    ide.modelo = nfce ? 65 : 55;
    ide.verProc = r->Versao_Processo_Emissao;
    ide.serie = iSerie;
    ide.nNF = inteiro(sNumNF);
    // Never the number itself: the key must not be guessed from the number, and the same
    // document sent again keeps its key.
    ide.cNF = codigoNumerico(ide.nNF);
    ide.dEmi = dtDataEntrada;
    if (!nfce) {
        ide.dSaiEnt = dtDataSaida;
        ide.hSaiEnt = m_nfe->Agora();
    }
    ide.tpNF = Tipo_Operacao_NF == obEntrada ? tnEntrada : tnSaida;
    ide.tpEmis = TpcnTipoEmissao(int(NFe_TipoEmissao));
    ide.tpAmb = r->WebService_AMBIENTE == 1 ? taProducao : taHomologacao;
    ide.cUF = UFToCodigoUF(r->Emit_UF);
    ide.cMunFG = r->Emit_CodigoCidade;
    switch (NFe_Finalidade) {
    case obNormal: ide.finNFe = fnNormal; break;
    case obComplementar: ide.finNFe = fnComplementar; break;
    case obAjuste: ide.finNFe = fnAjuste; break;
    case obDevolucao: ide.finNFe = fnDevolucao; break;
    case obContingencia: break;
    }
    if (nfce) {
        // A consumer invoice: final consumer, inside the state, printed as an NFC-e.
        ide.indFinal = cfConsumidorFinal;
        ide.idDest = doInterna;
        ide.tpImp = tiNFCe;
        // Only a document in contingency says when and why it entered it (a normal one that
        // says so is refused).
        if (ide.tpEmis != teNormal) {
            ide.dhCont = m_nfe->Agora();
            ide.xJust = kJustContingencia;
        }
    } else {
        ide.indFinal = quem.consumidorFinal ? cfConsumidorFinal : cfNao;
        ide.idDest = estrangeiro ? doExterior
            : Dest_EnderDest_UF != r->Emit_UF ? doInterestadual
                                             : doInterna;
        ide.tpImp = TpcnTipoImpressao(qBound(0, r->Formato_Impressao_Danfe, 5));
        if (NFe_TipoEmissao != obteNormal) {
            ide.dhCont = m_nfe->Agora();
            ide.xJust = kJustContingencia;
        }
    }

    if (!nfce) {
        switch (NFe_Referencia) {
        case obOutraNFe:
            n.Ide.NFref.New()->refNFe = semCaracteres(RefnNFe, QStringLiteral("-"));
            break;
        case obModelo1A: {
            TNFrefCollectionItem &ref = *n.Ide.NFref.New();
            ref.RefNF.cUF = UFToCodigoUF(RefUF);
            ref.RefNF.AAMM = RefAAMM;
            ref.RefNF.CNPJ = Format::onlyDigits(RefCNPJ);
            ref.RefNF.modelo = inteiro(Refmodelo);
            ref.RefNF.serie = inteiro(Refserie);
            ref.RefNF.nNF = inteiro(RefnNF);
            // One referenced document per entry: a paper nota is no electronic one.
            if (!RefnNFe.trimmed().isEmpty())
                n.Ide.NFref.New()->refNFe = semCaracteres(RefnNFe, QStringLiteral("-"));
            break;
        }
        case obECF_COO:
            n.Ide.NFref.New()->RefECF.modelo = ECFModRef2B;
            break;
        case obProd_Rural: {
            TNFrefCollectionItem &ref = *n.Ide.NFref.New();
            ref.RefNFP.serie = 1;
            break;
        }
        case obSemReferencia:
            break;
        }
    }

    TEmit &e = n.Emit;
    e.CNPJCPF = r->Emit_CNPJ;
    e.IE = r->Emit_IE;
    e.xNome = r->Emit_Razao;
    e.xFant = r->Emit_Fantsia;
    e.EnderEmit.fone = r->Emit_Telefone;
    e.EnderEmit.CEP = Format::onlyDigits(r->Emit_CEP).toInt();
    e.EnderEmit.xLgr = r->Emit_Logradouro;
    e.EnderEmit.nro = r->Emit_Logra_numero;
    e.EnderEmit.xCpl = r->Emit_Logra_Complemento;
    e.EnderEmit.xBairro = r->Emit_Bairro;
    e.EnderEmit.cMun = r->Emit_CodigoCidade;
    e.EnderEmit.xMun = r->Emit_Cidade;
    e.EnderEmit.UF = r->Emit_UF;
    e.EnderEmit.cPais = r->Emit_CodigoPais;
    e.EnderEmit.xPais = r->Emit_Pais;
    e.IEST = r->Emit_IE_ST;
    e.IM = r->Emit_IM;
    e.CNAE = r->Emit_CNAE;
    if (r->Emit_TipoRegime == QLatin1String("S"))
        e.CRT = crtSimplesNacional;
    else if (r->Emit_TipoRegime == QLatin1String("P"))
        e.CRT = crtSimplesExcessoReceita;
    else if (r->Emit_TipoRegime == QLatin1String("R"))
        e.CRT = crtRegimeNormal;

    // The recipient's registration as the layout defines it: a contributor with its
    // registration, one exempt from registration without any, a non-contributor (a person, a
    // company without registration, a party abroad) without any.
    TDest &d = n.Dest;
    if (nfce) {
        preencherConsumidor(d, estrangeiro);
        return;
    }
    if (!estrangeiro) {
        d.CNPJCPF = Dest_CNPJCPF;
    } else {
        d.CNPJCPF.clear();
        d.idEstrangeiro = Dest_CNPJCPF;
    }
    d.indIEDest = quem.indIEDest;
    d.IE = quem.IE;
    d.ISUF = Dest_ISUF;
    d.xNome = Dest_xNome;
    d.Email = Dest_email;
    d.EnderDest.fone = Dest_EnderDest_Fone;
    // An address abroad has no CEP: its country says where it is.
    d.EnderDest.CEP = estrangeiro ? 0 : inteiro(Dest_EnderDest_CEP);
    d.EnderDest.xLgr = Dest_EnderDest_xLgr;
    d.EnderDest.nro = Dest_EnderDest_nro;
    d.EnderDest.xCpl = Dest_EnderDest_xCpl;
    d.EnderDest.xBairro = Dest_EnderDest_xBairro;
    // Abroad the layout's municipality is "EXTERIOR", 9999999, in the state "EX".
    d.EnderDest.cMun = estrangeiro ? 9999999 : inteiro(Dest_EnderDest_cMun);
    d.EnderDest.xMun = estrangeiro ? QStringLiteral("EXTERIOR") : Dest_EnderDest_xMun;
    d.EnderDest.UF = estrangeiro ? QStringLiteral("EX") : Dest_EnderDest_UF;
    d.EnderDest.cPais = inteiro(Dest_EnderDest_cPais);
    d.EnderDest.xPais = Dest_EnderDest_xPais;
}

void TfProgresso_NFe_NFCe::preencherConsumidor(TDest &d, bool estrangeiro)
{
    // A consumer the shop does not identify has no recipient group; one named by a document
    // has it with the document alone, and the address only when it is whole. A consumer is
    // not an ICMS contributor.
    d = TDest();
    d.indIEDest = inNaoContribuinte;
    if (!ConsumidorNFCe::Identifica(Dest_CNPJCPF))
        return;
    if (estrangeiro)
        d.idEstrangeiro = Dest_CNPJCPF.trimmed();
    else
        d.CNPJCPF = Format::onlyDigits(Dest_CNPJCPF);
    d.xNome = Dest_xNome.trimmed();
    d.Email = Dest_email.trimmed();
    const bool endereco = ConsumidorNFCe::EnderecoCompleto(
        Dest_EnderDest_xLgr, Dest_EnderDest_nro, Dest_EnderDest_xBairro,
        estrangeiro ? QStringLiteral("9999999") : Dest_EnderDest_cMun,
        estrangeiro ? QStringLiteral("EXTERIOR") : Dest_EnderDest_xMun,
        estrangeiro ? QStringLiteral("EX") : Dest_EnderDest_UF);
    if (!endereco)
        return;
    d.EnderDest.fone = Dest_EnderDest_Fone;
    const QString cep = Format::onlyDigits(Dest_EnderDest_CEP);
    d.EnderDest.CEP = !estrangeiro && cep.size() == 8 ? cep.toInt() : 0;
    d.EnderDest.xLgr = Dest_EnderDest_xLgr;
    d.EnderDest.nro = Dest_EnderDest_nro;
    d.EnderDest.xCpl = Dest_EnderDest_xCpl;
    d.EnderDest.xBairro = Dest_EnderDest_xBairro;
    d.EnderDest.cMun = estrangeiro ? 9999999 : Format::onlyDigits(Dest_EnderDest_cMun).toInt();
    d.EnderDest.xMun = estrangeiro ? QStringLiteral("EXTERIOR") : Dest_EnderDest_xMun;
    d.EnderDest.UF = estrangeiro ? QStringLiteral("EX") : Dest_EnderDest_UF;
    d.EnderDest.cPais = Format::onlyDigits(Dest_EnderDest_cPais).toInt();
    d.EnderDest.xPais = Dest_EnderDest_xPais;
}

void TfProgresso_NFe_NFCe::preencherItens(NotaFiscal &nota, bool nfce)
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TNFe &n = nota.NFe();
    const bool estrangeiro = Dest_EnderDest_UF.trimmed().toUpper() == QLatin1String("EX");
    const bool simples = r->Emit_TipoRegime == QLatin1String("S");
    const bool consumidorFinal = n.Ide.indFinal == cfConsumidorFinal;
    // Goods brought in from abroad keep the import taxes the nota worked out (customs value,
    // import tax and the ICMS on them); every other item is taxed here as the law computes it.
    const bool importacao = estrangeiro && Tipo_Operacao_NF == obEntrada;
    // The destination's share is due on a sale to a final consumer of another state who pays
    // no ICMS; a contributor pays the difference itself.
    const bool difalPossivel = !nfce && consumidorFinal && n.Ide.idDest == doInterestadual
        && n.Dest.indIEDest == inNaoContribuinte;
    const bool incidePisCofins = sIncide_PIS_Confins == QLatin1String("S");
    // A consumer invoice stays in the issuer's state.
    const QString ufDestinoST = nfce ? r->Emit_UF : Dest_EnderDest_UF;
    const RegrasTributarias::Destino destino =
        RegrasTributarias::DestinoDaOperacao(r->Emit_UF, Dest_EnderDest_UF);
    // A complementary document of a tax carries the complemented base and tax its items keep,
    // with no quantity nor value of goods; a return of goods bought gives back the IPI it was
    // charged apart from the IPI of a sale.
    const bool complementar = !nfce && NFe_Finalidade == obComplementar;
    const bool devolucaoDeCompra =
        !nfce && NFe_Finalidade == obDevolucao && Tipo_Operacao_NF == obSaida;
    const QString longa = Modulo_Emissao_Sistema == mVendaCupom ? r->UsarDescr_Longa_Cupom
                                                                : r->UsarDescr_Longa_NF;
    ClientDataSet *itens = DMServer->sdsItem_Produto_NFe;
    const int total = itens->active() ? itens->recordCount() : 0;

    // The document's taxes, worked out over all its items at once: the note's freight,
    // insurance, other expenses, discount and surcharge are shared over the items.
    TNotaFiscal calculo;
    calculo.Inicializar();
    RegrasTributarias::Emitente(calculo, *r);
    calculo.DestinatarioNF.Estado = Dest_EnderDest_UF.trimmed().toUpper();
    calculo.AliquotasDoItem = true;
    calculo.ConsumidorFinal = consumidorFinal;
    calculo.Exterior = estrangeiro;
    calculo.Devolucao = NFe_Finalidade == obDevolucao;
    calculo.DevolucaoCompra = devolucaoDeCompra;
    calculo.IncidePisCofins = incidePisCofins;
    // A sale's lines keep the product's rates: the operation gives them those of the NCM and
    // the states, as the nota screen's panel proposes them for its own lines.
    RegrasTributarias::Operacao operacao;
    operacao.ufEmitente = r->Emit_UF;
    operacao.ufDestino = ufDestinoST;
    operacao.consumidor = nfce;
    operacao.taxasDoNCM = Modulo_Emissao_Sistema == mVendaCupom;
    double descontosItens = 0, acrescimosItens = 0;
    for (int i = 0; i < total; ++i) {
        descontosItens += celula(itens, i, "VALORDESCONTO");
        acrescimosItens += celula(itens, i, "VALORACRESCIMO");
    }
    // The note's own discount and surcharge: given apart, or what the whole leaves beside the
    // items' own.
    const double descontoNota = Total_Desc_Global > 0
        ? Total_Desc_Global
        : std::max(0.0, Format::roundHalfAway(Total_Desc_Geral - descontosItens, 2));
    const double acrescimoNota = Total_Acresc_Global > 0
        ? Total_Acresc_Global
        : std::max(0.0, Format::roundHalfAway(Total_Acresc_Geral - acrescimosItens, 2));
    TValoresNF &valores = calculo.ValoresNF;
    valores.VL_FRETE = moeda(numero(Total_ICMSTot_vFrete));
    valores.VL_SEGURO = moeda(numero(Total_ICMSTot_vSeg));
    valores.VL_DESPACESS = moeda(numero(Total_ICMSTot_vOutro));
    valores.VL_DESCONTO_GLOBAL = moeda(descontoNota);
    valores.VL_ACRESCIMO_GLOBAL = moeda(acrescimoNota);
    if (total > 0)
        itens->first();
    for (; total > 0 && !itens->eof(); itens->next()) {
        ItemDocumento d;
        d.item = int(campo(itens, "SEQUENCIA"));
        d.quantidade = campo(itens, "QUANTIDADE");
        d.valorUnitario = campo(itens, "VALOR_UNITARIO");
        d.valorDesconto = campo(itens, "VALORDESCONTO");
        d.valorAcrescimo = campo(itens, "VALORACRESCIMO");
        d.valorOutros = campo(itens, "VALOR_OUTRO");
        d.cst = textoDoCampo(itens, "CST").trimmed();
        d.cstIPI = textoDoCampo(itens, "CST_IPI").trimmed();
        d.aliquotaICMS = campo(itens, "TAXA_ICMS");
        d.reducaoBaseRestante = campo(itens, "REDUCAO_BASE_CALC_ICMS");
        d.aliquotaICMSST = campo(itens, "TAXA_ICMS_ST");
        d.mva = campo(itens, "MVA_IVA");
        // A consumer invoice carries no IPI.
        d.aliquotaIPI = nfce || importacao ? 0 : campo(itens, "TAXA_IPI");
        d.aliquotaPIS = campo(itens, "TAXA_PIS");
        d.aliquotaCOFINS = campo(itens, "TAXA_COFINS");
        if (!importacao)
            RegrasTributarias::AplicarOperacao(d, int(campo(itens, "ID_PRODUTO")), operacao);
        d.difal = difalPossivel && campo(itens, "ALIQUOTA_ICMS_DEST") > 0;
        if (d.difal) {
            d.aliquotaInternaDestino = campo(itens, "ALIQUOTA_ICMS_DEST");
            d.aliquotaFCPDestino = campo(itens, "ALIQUOTA_FCP");
            d.aliquotaInterestadual = campo(itens, "ALIQUOTA_ICMS_INTER");
            d.partilhaDestino = campo(itens, "ALIQUOTA_ICMS_PART");
        }
        AdicionarItem(calculo, d);
    }
    // No credit the shop did not declare: the document waits for its rate.
    if (const QString recusa = RegrasTributarias::RecusaSemAliquotaDeCredito(calculo);
        !recusa.isEmpty())
        recusarDocumento(recusa);
    const std::vector<TItemNF::Valores> valoresItens = calculo.CalcularItens();

    QHash<int, InvoicingData::AliquotasIBPT> aliquotasIBPT;
    int indice = 0;
    if (total > 0)
        itens->first();
    while (total > 0 && !itens->eof()) {
        const TItemNF &entrada = calculo.ItensNF[indice];
        const TItemNF::Valores &v = valoresItens[size_t(indice)];
        ++indice;
        TDetCollectionItem &det = *n.Det.New();
        TProd &p = det.Prod;
        p.nItem = indice;
        p.cProd = nfce ? QStringLiteral("%1").arg(int(campo(itens, "ID_PRODUTO")), 4, 10,
                                                  QLatin1Char('0'))
                       : textoDoCampo(itens, "CODBAR");
        p.cEAN = QStringLiteral("SEM GTIN");
        p.cEANTrib = QStringLiteral("SEM GTIN");
        const QString descLonga = textoDoCampo(itens, "DESCRICAOLONGA");
        p.xProd = longa == QLatin1String("S") ? descLonga.left(119) : textoDoCampo(itens, "DESCRICAOECF");
        if (!nfce && descLonga.size() > 119)
            det.infAdProd = descLonga;
        p.NCM = Format::onlyDigits(nfce ? textoDoCampo(itens, "NCM_SH") : textoDoCampo(itens, "NCM_DIRETO_ITEM"));
        // The operation's CFOP for where the goods go: another state's 6.xxx, abroad 7.xxx.
        p.CFOP = Format::onlyDigits(
            nfce ? (Modulo_Emissao_Sistema == mVendaCupom ? sCFOP : textoDoCampo(itens, "CFOP_ITEM"))
                 : RegrasTributarias::CfopDoDestino(textoDoCampo(itens, "CFOP_ITEM"), destino));
        const QString un = textoDoCampo(itens, "UN_MED_ABREVIATURA").trimmed();
        p.uCom = un.size() <= 2 ? un + QLatin1Char('.') : un;
        p.uTrib = un.size() <= 2 ? un + QLatin1Char('x') : un;
        const double qtd = campo(itens, "QUANTIDADE");
        p.qCom = moeda(qtd);
        p.qTrib = moeda(qtd);
        // The surcharges are part of the product's value: the unit price carries them, so
        // quantity times unit price stays the product's value.
        p.vProd = v.produto;
        p.vUnCom = v.produto == v.brt || qtd == 0 ? campo(itens, "VALOR_UNITARIO")
                                                  : v.produto.toDouble() / qtd;
        p.vUnTrib = p.vUnCom;
        p.vFrete = v.freteProp;
        p.vSeg = v.segurProp;
        p.vOutro = v.outros;
        p.vDesc = v.desconto;

        // ICMS: the item's own situation and the values the law gives it.
        TICMS &icms = det.Imposto.ICMS;
        const QString cst = textoDoCampo(itens, "CST").trimmed();
        bool ok = false;
        // The goods' origin is the situation's first digit; goods brought in by the nota
        // itself are of direct import.
        icms.orig = oeNacional;
        if (importacao) {
            icms.orig = oeEstrangeiraImportacaoDireta;
        } else {
            const TpcnOrigemMercadoria origem = StrToOrigemMercadoria(ok, cst.left(1));
            if (ok)
                icms.orig = origem;
        }
        icms.modBC = dbiValorOperacao;
        icms.modBCST = dbisMargemValorAgregado;
        const auto substituicao = [&] {
            icms.pMVAST = moeda(v.pcMva);
            icms.pRedBCST = moeda(entrada.ReducaoICMSST);
            icms.vBCST = v.bcIcmsSt;
            icms.pICMSST = moeda(entrada.AliquotaICMSST);
            icms.vICMSST = v.vlIcmsSt;
            if (v.vlFcpSt > Currency()) {
                icms.vBCFCPST = v.bcFcpSt;
                icms.pFCPST = moeda(entrada.AliquotaFCPST);
                icms.vFCPST = v.vlFcpSt;
            }
        };
        // An item of a complement of tax: no goods, the tax the item keeps.
        const bool complementoDeImposto =
            complementar && qtd == 0 && campo(itens, "VALOR_TOTAL") == 0;
        const auto operacaoPropria = [&] {
            if (complementoDeImposto) {
                icms.vBC = moeda(campo(itens, "BASE_ICMS"));
                icms.pICMS = moeda(campo(itens, "TAXA_ICMS"));
                icms.vICMS = moeda(campo(itens, "VALOR_ICMS"));
                return;
            }
            icms.pRedBC = moeda(entrada.ReducaoICMS);
            icms.vBC = v.bcIcmsOp;
            icms.pICMS = moeda(entrada.AliquotaICMS);
            icms.vICMS = v.vlIcmsOp;
            if (v.vlFcp > Currency()) {
                icms.vBCFCP = v.bcFcp;
                icms.pFCP = moeda(entrada.AliquotaFCP);
                icms.vFCP = v.vlFcp;
            }
        };
        // What a retail sale of goods whose ST was charged before carries: the rate the
        // consumer bears; the retained amounts are not kept, and go as zero where required.
        const auto retido = [&] { icms.pST = moeda(entrada.AliquotaICMSST); };
        // The open codes (90, 900) carry whatever applies.
        const auto aberta = [&] {
            if (v.bcIcmsOp > Currency() || (complementoDeImposto && campo(itens, "VALOR_ICMS") > 0))
                operacaoPropria();
            if (v.bcIcmsSt > Currency())
                substituicao();
        };
        if (simples) {
            const TpcnCSOSNIcms c = StrToCSOSNIcms(ok, CsosnTexto(entrada.CSOSN));
            icms.CSOSN = ok ? c : csosn102;
            switch (entrada.CSOSN) {
            case TCSOSN::csosn101:
            case TCSOSN::csosn201:
                icms.pCredSN = moeda(calculo.EmitenteNF.ALiqCSOSN);
                icms.vCredICMSSN = v.creditoCsosn;
                if (entrada.CSOSN == TCSOSN::csosn201)
                    substituicao();
                break;
            case TCSOSN::csosn202:
            case TCSOSN::csosn203:
                substituicao();
                break;
            case TCSOSN::csosn500:
                retido();
                break;
            case TCSOSN::csosn900:
                aberta();
                break;
            default:
                break;
            }
        } else {
            const TpcnCSTIcms c = StrToCSTIcms(ok, CstIcmsTexto(entrada.CST_ICMS));
            icms.CST = ok ? c : cst00;
            if (importacao) {
                if (campo(itens, "VALOR_ICMS") > 0) {
                    icms.vBC = moeda(campo(itens, "BASE_ICMS"));
                    icms.pICMS = moeda(campo(itens, "TAXA_ICMS"));
                    icms.vICMS = moeda(campo(itens, "VALOR_ICMS"));
                }
            } else {
                switch (entrada.CST_ICMS) {
                case TCST_ICMS::cst00:
                case TCST_ICMS::cst20:
                    operacaoPropria();
                    break;
                case TCST_ICMS::cst10:
                case TCST_ICMS::cst70:
                    operacaoPropria();
                    substituicao();
                    break;
                case TCST_ICMS::cst30:
                    substituicao();
                    break;
                case TCST_ICMS::cst51:
                    // The whole ICMS of the operation is deferred.
                    if (v.bcIcmsOp > Currency()) {
                        operacaoPropria();
                        icms.vICMSOp = v.vlIcmsDiferido;
                        icms.pDif = moeda(100);
                        icms.vICMSDif = v.vlIcmsDiferido;
                    }
                    break;
                case TCST_ICMS::cst60:
                    retido();
                    break;
                case TCST_ICMS::cst90:
                    aberta();
                    break;
                default:
                    break;
                }
            }
        }

        // IPI: not on a consumer invoice.
        if (!nfce) {
            TIPI &ipi = det.Imposto.IPI;
            const QString cfop = textoDoCampo(itens, "CFOP_ITEM");
            ipi.cEnq = QStringLiteral("999");
            if (taxData().SelecionaCFOP_CST_IPI_PorEmpresa(cfop, clientSession().idEmpresa_DM)) {
                const QString cenq = textoDoCampo(taxData().cdsCFOP_CST_IPI, "CENQ").trimmed();
                if (!cenq.isEmpty())
                    ipi.cEnq = cenq;
            }
            // An exit writes an exit situation, whatever path stored the item: an entry code, or
            // none, becomes the taxed exit where the item bears IPI and the untaxed one where not.
            const QString cstIpi = Tipo_Operacao_NF == obSaida
                ? SituacaoIpiSaida(textoDoCampo(itens, "CST_IPI"), entrada.AliqIPI)
                : textoDoCampo(itens, "CST_IPI").trimmed();
            const TpcnCstIpi c = StrToCstIpi(ok, cstIpi);
            if (ok)
                ipi.CST = c;
            if (importacao) {
                if (campo(itens, "VALOR_IPI") > 0) {
                    ipi.vBC = moeda(campo(itens, "VALOR_TOTAL") + campo(itens, "VALOR_IMPOSTO_IMPORT"));
                    ipi.pIPI = moeda(campo(itens, "TAXA_IPI"));
                    ipi.vIPI = moeda(campo(itens, "VALOR_IPI"));
                }
                det.Imposto.II.vBc = moeda(campo(itens, "BASE_IMPOSTO_IMPORT"));
                det.Imposto.II.vII = moeda(campo(itens, "VALOR_IMPOSTO_IMPORT"));
                det.Imposto.II.vDespAdu = moeda(campo(itens, "VALOR_ADUANEIRAS"));
                det.Imposto.II.vIOF = moeda(campo(itens, "VALOR_IOF_IMPOSTO_IMPORT"));
            } else if (complementoDeImposto) {
                const double aliquota = campo(itens, "TAXA_IPI");
                const double valor = campo(itens, "VALOR_IPI");
                if (valor > 0 && aliquota > 0) {
                    ipi.vBC = moeda(Format::roundHalfAway(valor * 100 / aliquota, 2));
                    ipi.pIPI = moeda(aliquota);
                    ipi.vIPI = moeda(valor);
                }
            } else if (devolucaoDeCompra) {
                // The IPI returned is not the issuer's: it goes in its own group, with the share
                // of the goods bought that goes back (the quantity of the product in the notas
                // referred to; all of it when they are not at hand).
                ipi = TIPI();
                if (v.vlIpi > Currency()) {
                    const double comprada = invoicingData().QuantidadeNasNotasReferidas(
                        iID_Nota_ou_Cupom, int(campo(itens, "ID_PRODUTO")));
                    const double parte = comprada > 0 && qtd < comprada
                        ? Format::roundHalfAway(qtd / comprada * 100, 2)
                        : 100;
                    det.pDevol = moeda(parte);
                    det.vIPIDevol = v.vlIpi;
                }
            } else if (v.vlIpi > Currency()) {
                ipi.vBC = v.bcIpi;
                ipi.pIPI = moeda(entrada.AliqIPI);
                ipi.vIPI = v.vlIpi;
            }
        }

        // PIS and COFINS, on the base their values come from.
        TPIS &pis = det.Imposto.PIS;
        TCOFINS &cofins = det.Imposto.COFINS;
        if (simples) {
            pis.CST = pis99;
            cofins.CST = cof99;
        } else if (importacao) {
            // PIS and COFINS on imports, on the customs value, as the declaration charged
            // them: an entry with the credit the operation gives, or another entry.
            pis.CST = incidePisCofins ? pis50 : pis98;
            cofins.CST = incidePisCofins ? cof50 : cof98;
            pis.vBC = moeda(campo(itens, "VALOR_TOTAL"));
            pis.pPIS = moeda(campo(itens, "TAXA_PIS"));
            pis.vPIS = moeda(campo(itens, "VALOR_PIS"));
            cofins.vBC = pis.vBC;
            cofins.pCOFINS = moeda(campo(itens, "TAXA_COFINS"));
            cofins.vCOFINS = moeda(campo(itens, "VALOR_COFINS"));
        } else if (incidePisCofins) {
            pis.CST = pis01;
            cofins.CST = cof01;
            pis.vBC = v.bcPis;
            pis.pPIS = moeda(entrada.AliquotaPIS);
            pis.vPIS = v.vlPis;
            cofins.vBC = v.bcCofins;
            cofins.pCOFINS = moeda(entrada.AliquotaCOFINS);
            cofins.vCOFINS = v.vlCofins;
        } else {
            pis.CST = pis49;
            cofins.CST = cof49;
        }

        // The approximate taxes a consumer bears (Lei 12.741), on what the item is sold for,
        // at the rates of its NCM: the federal one by the goods' origin.
        if (consumidorFinal && Tipo_Operacao_NF == obSaida) {
            const int produto = int(campo(itens, "ID_PRODUTO"));
            if (!aliquotasIBPT.contains(produto))
                aliquotasIBPT.insert(produto, InvoicingData::AliquotasIBPTProduto(produto));
            const double vendido = (v.produto - v.desconto + v.outros).toDouble();
            const QString origem = QString::number(int(icms.orig));
            det.Imposto.vTotTrib = moeda(Format::roundHalfAway(
                aliquotasIBPT.value(produto).doItem(origem, vendido).total(), 2));
        }

        // Interstate sale to a final consumer: the difference due to the destination.
        if (v.bcUFDest > Currency()) {
            TICMSUFDest &u = det.Imposto.ICMSUFDest;
            u.vBCUFDest = v.bcUFDest;
            u.vBCFCPUFDest = entrada.AliquotaFCPDestino > 0 ? v.bcUFDest : Currency();
            u.pFCPUFDest = moeda(entrada.AliquotaFCPDestino);
            u.pICMSUFDest = moeda(entrada.AliquotaInternaDestino);
            u.pICMSInter = moeda(entrada.AliquotaInterestadual);
            u.pICMSInterPart = moeda(entrada.PartilhaDestino);
            u.vFCPUFDest = v.vlFcpUFDest;
            u.vICMSUFDest = v.vlIcmsUFDest;
            u.vICMSUFRemet = v.vlIcmsUFRemet;
        }

        // Import declarations of the item.
        if (!nfce && cdsDecImportacao && cdsDecImportacao->active()
            && !cdsDecImportacao->isEmpty()) {
            cdsDecImportacao->setFilter(QStringLiteral(" ID_NF_CUP = %1 and ID_ITEM_NF_CUP = %2")
                                            .arg(iID_Nota_ou_Cupom)
                                            .arg(int(campo(itens, "SEQUENCIA"))));
            cdsDecImportacao->setFiltered(true);
            for (cdsDecImportacao->first(); !cdsDecImportacao->eof(); cdsDecImportacao->next()) {
                TDICollectionItem &di = *p.DI.New();
                // The number as the clerk typed it from the declaration.
                di.nDi = textoDoCampo(cdsDecImportacao, "nDI ").trimmed();
                di.dDi = cdsDecImportacao->fieldByName(QStringLiteral("dDI "))->asDateTime();
                di.xLocDesemb = textoDoCampo(cdsDecImportacao, "xLocDesemb ");
                di.UFDesemb = textoDoCampo(cdsDecImportacao, "UFDesemb ");
                di.dDesemb = QDateTime(
                    QDate::fromString(textoDoCampo(cdsDecImportacao, "dDesemb ").trimmed(),
                                      QStringLiteral("dd/MM/yyyy")),
                    QTime());
                const TpcnTipoViaTransp via = StrToTipoViaTransp(
                    ok, QString::number(int(campo(cdsDecImportacao, "tpViaTransp "))));
                if (ok)
                    di.tpViaTransp = via;
                di.vAFRMM = moeda(campo(cdsDecImportacao, "vAFRMM "));
                const TpcnTipoIntermedio inter = StrToTipoIntermedio(
                    ok, QString::number(int(campo(cdsDecImportacao, "tpIntermedio "))));
                if (ok)
                    di.tpIntermedio = inter;
                di.CNPJ = textoDoCampo(cdsDecImportacao, "CNPJ ");
                di.UFTerceiro = textoDoCampo(cdsDecImportacao, "UFTerceiro ");
                di.cExportador = textoDoCampo(cdsDecImportacao, "cExportador ");
                if (cdsAdicao && cdsAdicao->active()) {
                    cdsAdicao->setFilter(QStringLiteral(" ID_DI = %1")
                                             .arg(int(campo(cdsDecImportacao, "ID"))));
                    cdsAdicao->setFiltered(true);
                    for (cdsAdicao->first(); !cdsAdicao->eof(); cdsAdicao->next()) {
                        TAdiCollectionItem &adi = *di.adi.New();
                        adi.nAdicao = int(campo(cdsAdicao, "nAdicao "));
                        adi.nSeqAdi = int(campo(cdsAdicao, "nSeqAdic "));
                        adi.cFabricante = textoDoCampo(cdsAdicao, "cFabricante ");
                        adi.vDescDI = moeda(campo(cdsAdicao, "vDescDI "));
                    }
                    cdsAdicao->setFiltered(false);
                }
            }
            cdsDecImportacao->setFiltered(false);
        }
        itens->next();
    }
    if (!nfce) {
        if (cdsDecImportacao && cdsDecImportacao->active())
            cdsDecImportacao->emptyDataSet();
        if (cdsAdicao && cdsAdicao->active())
            cdsAdicao->emptyDataSet();
    }

    // Every total is the sum of what the items carry.
    SomarTotaisDosItens(n);

    n.InfAdic.infCpl = InfAdic_infCpl;
    n.InfAdic.infAdFisco = InfAdic_infAdFisco;
}

bool TfProgresso_NFe_NFCe::PreencherNFeTuca()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TConfiguracoesNFe &conf = m_nfe->Configuracoes();
    conf.Geral().SetModeloDF(moNFe);
    TpcnVersaoDF versao = ve310;
    double numeroVersao = 3.10;
    if (r->Versao_Processo_Emissao == QLatin1String("2.00")) {
        versao = ve200;
        numeroVersao = 2.00;
    } else if (r->Versao_Processo_Emissao == QLatin1String("3.00")) {
        versao = ve300;
        numeroVersao = 3.00;
    } else if (r->Versao_Processo_Emissao == QLatin1String("4.00")) {
        versao = ve400;
        numeroVersao = 4.00;
    }
    conf.Geral().SetVersaoDF(versao);
    NotaFiscal &nota = m_nfe->NotasFiscais().Add();
    TNFe &n = nota.NFe();
    n.infNFe.SetVersao(numeroVersao);
    preencherCabecalho(nota, false);
    preencherItens(nota, false);

    // Transport.
    switch (Modalidade_Frete) {
    case 0: n.Transp.modFrete = mfContaEmitente; break;
    case 1: n.Transp.modFrete = mfContaDestinatario; break;
    case 2: n.Transp.modFrete = mfContaTerceiros; break;
    default: n.Transp.modFrete = mfSemFrete; break;
    }
    if (Transp_Possui_Transp.trimmed() == QLatin1String("S")) {
        QString doc = semCaracteres(Transp_Transporta_CNPJCPF, QStringLiteral("./-"));
        if (doc == QLatin1String("00000000000000"))
            doc.clear();
        TTransporta &tr = n.Transp.Transporta;
        tr.CNPJCPF = doc;
        tr.xNome = Transp_Transporta_xNome;
        // An exempt carrier is written as the layout spells it ("ISENTA" is refused).
        tr.IE = Transp_Transporta_IE.trimmed().toUpper().startsWith(QLatin1String("ISENT"))
            ? QStringLiteral("ISENTO")
            : Transp_Transporta_IE;
        tr.xEnder = Transp_Transporta_xEnder;
        tr.xMun = Transp_Transporta_xMun;
        tr.UF = Transp_Transporta_UF;
        n.Transp.veicTransp.placa = Transp_veicTransp_placa;
        n.Transp.veicTransp.UF = Transp_veicTransp_UF;
        n.Transp.veicTransp.RNTC = Transp_veicTransp_RNTC;
        TVolCollectionItem &vol = *n.Transp.Vol.New();
        vol.qVol = Volume_Quantidade;
        vol.esp = Volume_Especie;
        vol.marca = Volume_Marca;
        vol.nVol = Volume_Numeracao;
        vol.pesoL = moeda(Volume_Peso_Liquido);
        vol.pesoB = moeda(Volume_Peso_Bruto);
    }

    // Billing.
    if (cdsCobranca && cdsCobranca->active()) {
        if (!cdsCobranca->isEmpty()) {
            // The invoice is the document's value: its original value less its discount
            // is what the instalments add up to.
            n.Cobr.Fat.nFat = sNumNF;
            n.Cobr.Fat.vOrig = n.Total.ICMSTot.vNF + n.Total.ICMSTot.vDesc;
            n.Cobr.Fat.vDesc = n.Total.ICMSTot.vDesc;
            n.Cobr.Fat.vLiq = n.Total.ICMSTot.vNF;
            for (cdsCobranca->first(); !cdsCobranca->eof(); cdsCobranca->next()) {
                TDupCollectionItem &dup = *n.Cobr.Dup.New();
                dup.nDup = textoDoCampo(cdsCobranca, "NumeroDoc");
                dup.dVenc = cdsCobranca->fieldByName(QStringLiteral("Vencimento"))->asDateTime();
                dup.vDup = moeda(campo(cdsCobranca, "Valor"));
            }
        }
        cdsCobranca->emptyDataSet();
    }

    // Payments (layout 4.00).
    if (r->Versao_Processo_Emissao == QLatin1String("4.00")) {
        if (NFe_Finalidade == obAjuste || NFe_Finalidade == obDevolucao
            || Indicador_Pagamento == obNenhum) {
            TpagCollectionItem &pag = *n.pag.New();
            pag.tPag = fpSemPagamento;
        } else if (cdsPagamentos && cdsPagamentos->active()) {
            lancarPagamentos(n, cdsPagamentos);
        }
        if (cdsPagamentos && cdsPagamentos->active())
            cdsPagamentos->emptyDataSet();
    }

    // Export: the goods leave the country where the nota says they are shipped.
    if (Dest_EnderDest_UF.trimmed().toUpper() == QLatin1String("EX") && Tipo_Operacao_NF == obSaida) {
        const QString uf = exporta_UFembarq.trimmed().toUpper();
        const QString local = exporta_xLocEmbarq.trimmed();
        n.exporta.UFSaidaPais = uf;
        n.exporta.UFembarq = uf;
        n.exporta.xLocExporta = local;
        n.exporta.xLocEmbarq = local;
        n.exporta.xLocDespacho = local;
    }

    nota.GerarXML();
    EditChave->setText(n.infNFe.ID);
    return true;
}

void TfProgresso_NFe_NFCe::configurarModeloNFCe()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    if (r->Codigo_CSC.trimmed().isEmpty() || r->Codigo_CSC_IdToken.trimmed().isEmpty()) {
        bProcesso_Geracao_OK = false;
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rO CSC (código de segurança do contribuinte) "
                                         "e seu identificador devem ser informados na "
                                         "configuração da NFC-e: \"Código CSC Token NFC-e\" e "
                                         "\"ID CSC NFC-e\" em ")
                          + TConfiguracao_NFe_NFCe::TelaDaEmpresa(
                              QStringLiteral("Configura Dados NF-e"))
                          + QLatin1Char('.'));
        abortSilently();
    }
    const QString csc =
        segredoDoEmissor(r->Codigo_CSC, StoredSecrets::Secret::CodigoCSC, &bProcesso_Geracao_OK);
    const QString idCsc = segredoDoEmissor(r->Codigo_CSC_IdToken,
                                           StoredSecrets::Secret::CodigoCSCIdToken,
                                           &bProcesso_Geracao_OK);
    TConfiguracoesNFe &conf = m_nfe->Configuracoes();
    conf.Geral().SetModeloDF(moNFCe);
    conf.Geral().SetVersaoDF(ve400);
    conf.Geral().SetCSC(csc);
    conf.Geral().SetIdCSC(idCsc);
    conf.Geral().SetVersaoQRCode(veqr200);
}

bool TfProgresso_NFe_NFCe::PreencherNFCeTuca()
{
    configurarModeloNFCe();
    NotaFiscal &nota = m_nfe->NotasFiscais().Add();
    TNFe &n = nota.NFe();
    n.infNFe.SetVersao(4.00);
    preencherCabecalho(nota, true);
    preencherItens(nota, true);
    n.Transp.modFrete = mfSemFrete;
    if (cdsPagamentos && cdsPagamentos->active() && !cdsPagamentos->isEmpty()) {
        lancarPagamentos(n, cdsPagamentos);
        cdsPagamentos->emptyDataSet();
    } else {
        TpagCollectionItem &pag = *n.pag.New();
        pag.tPag = fpDinheiro;
        pag.vPag = n.Total.ICMSTot.vNF;
    }
    if (Dest_EnderDest_UF.trimmed().toUpper() == QLatin1String("EX")) {
        n.exporta.UFembarq = exporta_UFembarq.trimmed().toUpper();
        n.exporta.xLocEmbarq = exporta_xLocEmbarq.trimmed();
    }
    nota.GerarXML();
    EditChave->setText(n.infNFe.ID);
    return true;
}

// ---- steps -----------------------------------------------------------------------------------

void TfProgresso_NFe_NFCe::prepararNFe(bool repintar)
{
    if (!abrirDocumento(false)) {
        passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."), img_validando,
              img_validado, img_validando_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta : analisar os erros apontados acima. NFe:") + sNumNF,
                      QStringLiteral("**** Dados do Emissor/Destinatário/Itens NF com problemas ***")});
    }
    if (repintar)
        QCoreApplication::processEvents();
    m_nfe->NotasFiscais().Clear();
    m_nfe->Configuracoes().Geral().SetModeloDF(moNFe);
    PreencherNFeTuca();
}

void TfProgresso_NFe_NFCe::falhaDoPasso(const QStringList &linhasMemo)
{
    for (const QString &l : linhasMemo)
        MemoInfo->appendPlainText(l);
    MemoInfo->show();
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    bbFechar->setEnabled(true);
    abortSilently();
}

void TfProgresso_NFe_NFCe::validarRegrasDeNegocio(bool nfce)
{
    QString erros;
    if (m_nfe->NotasFiscais().ValidarRegrasdeNegocios(erros))
        return;
    bProcesso_Geracao_OK = false;
    passo(lbl_validar,
          nfce ? QStringLiteral("NFC-e recusada nas regras da SEFAZ.")
               : QStringLiteral("NF-e recusada nas regras da SEFAZ."),
          img_validando, img_validado, img_validando_nao, 2);
    QStringList linhas{QStringLiteral("Alerta : o documento seria rejeitado pela SEFAZ; "
                                      "corrija os pontos abaixo. NFe:")
                       + sNumNF};
    linhas << erros.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    falhaDoPasso(linhas);
}

bool TfProgresso_NFe_NFCe::abrirDocumento(bool nfce)
{
    ImageNFe->setVisible(!nfce);
    ImageNFe_Danfe->setVisible(!nfce);
    ImageNFCe->setVisible(nfce);
    imageNFCe_Danfe->setVisible(nfce);
    JvGIFAnimatorProgresso->show();
    JvGIFAnimatorProgresso->start();
    MemoInfo->clear();
    MemoInfo->appendPlainText(QStringLiteral("\"Informções para Validação\""));
    passo(lbl_validar, nfce ? QStringLiteral("Validando NFC-e...") : QStringLiteral("Validando NF-e..."),
          img_validando, img_validado, img_validando_nao, 0);
    pausa(100);
    QCoreApplication::processEvents();
    PreencherDestinatario();
    pausa(100);
    QCoreApplication::processEvents();
    SelecionarItens();
    pausa(100);
    QCoreApplication::processEvents();
    m_validandoNFCe = nfce;
    return ValidarDados();
}

QString TfProgresso_NFe_NFCe::pastaAutorizada() const
{
    return sCaminhoXML + QStringLiteral("/NFe/Autorizada/");
}

QString TfProgresso_NFe_NFCe::chaveDoBox() const
{
    return chave44(EditChave->text());
}

void TfProgresso_NFe_NFCe::DescricaoRetornoSEFAZ(int codigo, const QString &motivo)
{
    QString descricao = TextoStatusSEFAZ(codigo, motivo);
    if (descricao.isEmpty())
        descricao = QStringLiteral("Código:") + QString::number(codigo)
            + QStringLiteral(" - consultar tabela.");
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ") + descricao);
    lbl_RespostaSEFAZ->show();
    lblStatus2->setText(descricao);
    img_Resposta->show();
}

void TfProgresso_NFe_NFCe::gravarAutorizada(const QString &chave, NotaFiscal &nota)
{
    sNomeCaminhoArquivoXML = pastaAutorizada() + chave + QStringLiteral("-procNFe.xml");
    if (!nota.GravarXML(chave + QStringLiteral("-procNFe.xml"), pastaAutorizada()))
        MemoInfo->appendPlainText(
            QStringLiteral("Atenção: Não foi possível salvar o xml no diretorio: ")
            + sNomeCaminhoArquivoXML);
}

void TfProgresso_NFe_NFCe::TransmitirNFe()
{
    prepararNFe(true);

    m_nfe->NotasFiscais().GerarNFe();
    validarRegrasDeNegocio(false);
    bProcesso_Geracao_OK = true;
    passo(lbl_validar, QStringLiteral("NF-e Validada."), img_validando, img_validado,
          img_validando_nao, 1);
    passo(lbl_assinar, QStringLiteral("Assiando NF-e..."), img_assinando, img_assinado,
          img_assinar_nao, 0);
    pausa(100);
    QCoreApplication::processEvents();

    bool assinada = false;
    if (m_nfe->NotasFiscais().Count() > 0) {
        m_nfe->NotasFiscais().Assinar();
        NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
        nota.GravarXML();
        EditChave->setText(nota.NFe().infNFe.ID);
        assinada = nota.Alertas().isEmpty();
    }
    bProcesso_Geracao_OK = assinada;
    if (!assinada) {
        passo(lbl_assinar, QStringLiteral("Problemas na assinatura."), img_assinando,
              img_assinado, img_assinar_nao, 2);
        const QString alertas = m_nfe->NotasFiscais().Count() > 0
            ? m_nfe->NotasFiscais().Items(0).Alertas()
            : QString();
        falhaDoPasso({QStringLiteral("Alerta : Erro ao Validar Assinatura NFe:") + sNumNF,
                      QStringLiteral("Erro: ") + (alertas.isEmpty()
                                                      ? QStringLiteral("nenhum documento gerado")
                                                      : QStringLiteral("o documento tem alertas")),
                      QStringLiteral("Alertas: ") + alertas, QStringLiteral(" ")});
    }
    passo(lbl_assinar, QStringLiteral("NF-e Assinada."), img_assinando, img_assinado,
          img_assinar_nao, 1);
    QCoreApplication::processEvents();
    passo(lbl_transmitir, QStringLiteral("Transmitindo NF-e..."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 0);
    QCoreApplication::processEvents();

    // Signed is not authorised: a sending that stops half way has not succeeded.
    bProcesso_Geracao_OK = false;
    bool enviado = false;
    // Sent before without an answer: the authority may hold it already.
    bool recuperada = consultarAntesDeEnviar();
    if (!recuperada) {
        if (m_nfe->NotasFiscais().Count() > 0)
            guardarEnviada(m_nfe->NotasFiscais().Items(0));
        try {
            enviado = m_nfe->Enviar(Format::onlyDigits(sNumNF).toLongLong(), true, false, false);
        } catch (...) {
            // A document the authority refused stops the sending; its verdict stays for the
            // caller.
            guardarRecusa();
            recuperada = recuperarAutorizacao();
            if (!recuperada) {
                esquecerEnviadaRecusada();
                throw;
            }
        }
        if (!recuperada && !(enviado && m_nfe->NotasFiscais().Items(0).Confirmada()))
            recuperada = recuperarAutorizacao();
        if (!recuperada && !(enviado && m_nfe->NotasFiscais().Items(0).Confirmada()))
            esquecerEnviadaRecusada();
    }
    if (CstatDenegada(m_nfe->NotasFiscais().Items(0).cStat())) {
        if (!recuperada)
            MemoInfo->setPlainText(m_nfe->WebServices().Retorno->RetWS());
        registrarDenegacao(m_nfe->NotasFiscais().Items(0), false);
    }
    if (recuperada) {
        passo(lbl_transmitir, QStringLiteral("NF-e Transmitida."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 1);
        img_Resposta->hide();
        img_resposta_ok->show();
    }
    QCoreApplication::processEvents();
    pausa(500);
    TNFeRetRecepcao &retorno = *m_nfe->WebServices().Retorno;
    TNFeRecepcao &envio = *m_nfe->WebServices().Enviar;
    NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
    const QString chave = chave44(nota.NFe().infNFe.ID);
    if (!recuperada) {
        // A batch refused at once has no batch result: its own answer tells why.
        const bool temRetorno = !retorno.RetWS().isEmpty();
        MemoInfo->setPlainText(temRetorno ? retorno.RetWS() : envio.RetWS());
        WS_cStat = temRetorno ? retorno.cStat : envio.cStat;
        const QString xMotivoLote = temRetorno ? retorno.xMotivo : envio.xMotivo;
        DescricaoRetornoSEFAZ(WS_cStat, xMotivoLote);
        sRespostaSEFAZ = QString::number(temRetorno ? retorno.cMsg : 0) + QStringLiteral(" - ")
            + (temRetorno ? retorno.xMsg : QString());
        sWS_Protocolo = temRetorno ? retorno.Protocolo : QString();
        // Was the document itself authorised?
        bProcesso_Geracao_OK = enviado && nota.Confirmada();
        if (enviado && !bProcesso_Geracao_OK && nota.cStat() != 0) {
            WS_cStat = nota.cStat();
            DescricaoRetornoSEFAZ(WS_cStat, nota.Msg());
        }
        if (!bProcesso_Geracao_OK) {
            passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir."), img_transmitindo,
                  img_transmitido, img_transmitir_nao, 2);
            if (!xMotivoLote.isEmpty())
                MemoInfo->appendPlainText(QString::number(WS_cStat) + QStringLiteral(" - ")
                                          + (nota.Msg().isEmpty() ? xMotivoLote : nota.Msg()));
            falhaDoPasso({QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "),
                          QStringLiteral(" ")});
        }
        passo(lbl_transmitir, QStringLiteral("NF-e Transmitida."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 1);
        passo(lbl_RespostaSEFAZ, QStringLiteral("Aguardando Resposta SEFAZ..."), img_Resposta,
              img_resposta_ok, img_resposta_nao, 0);
        pausa(500);

        EditChave->setText(nota.NFe().infNFe.ID);
        sChaveAcessoNFe = EditChave->text();
        // The authority's own record of the document confirms it.
        TNFeConsulta &consulta = *m_nfe->WebServices().Consulta;
        consulta.SetNFeChave(chave);
        const bool consultou = consulta.Executar();
        MemoInfo->setPlainText(consulta.RetWS());
        DescricaoRetornoSEFAZ(WS_cStat);
        sWS_Protocolo = nota.NFe().procNFe.nProt.isEmpty() ? sWS_Protocolo : nota.NFe().procNFe.nProt;
        bProcesso_Geracao_OK = consultou;
        if (!consultou) {
            passo(lbl_RespostaSEFAZ, QStringLiteral("Problemas NF-e."), img_Resposta,
                  img_resposta_ok, img_resposta_nao, 2);
            falhaDoPasso({QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "),
                          QStringLiteral(" ")});
        }
        img_Resposta->hide();
        img_resposta_ok->show();
    }

    // The document with its protocol, as signed and sent.
    gravarAutorizada(chave, nota);
    // Its DANFE as PDF beside it, made from the stored document.
    auto gerarPDF = [this, &chave] {
        m_nfe->NotasFiscais().Clear();
        m_danfe->SetPathPDF(pastaAutorizada());
        m_nfe->NotasFiscais().LoadFromFile(pastaAutorizada() + chave + QStringLiteral("-procNFe.xml"));
        m_nfe->NotasFiscais().ImprimirPDF();
    };
    gerarPDF();

    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->show();
    lbl_ok->setText(QStringLiteral("NF-e gerada com sucesso!!!"));
    lbl_ok->show();
    bProcesso_Geracao_OK = true;
    lbl_ChaveAcesso->show();
    EditChave->show();
    EditChave->setReadOnly(true);
    bbDANFE->show();
    bbDANFE->setEnabled(true);
    bbEnviarEmail->setEnabled(true);
    bbCancelarNFe->setEnabled(false);

    bbEnviarEmailClick();
    // The stored XML and PDF must exist whatever the mail did.
    if (!QFileInfo::exists(pastaAutorizada() + chave + QStringLiteral("-procNFe.xml"))
        && m_nfe->NotasFiscais().Count() > 0) {
        gravarAutorizada(chave, m_nfe->NotasFiscais().Items(0));
        gerarPDF();
    }
    if (!QFileInfo::exists(pastaAutorizada() + chave + QStringLiteral("-nfe.pdf")))
        gerarPDF();
}

void TfProgresso_NFe_NFCe::TransmitirNFCe()
{
    ImageNFe->hide();
    ImageNFe_Danfe->hide();
    if (!abrirDocumento(true)) {
        passo(lbl_validar, QStringLiteral("Problemas na validação."), img_validando, img_validado,
              img_validando_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta : analisar os erros apontados. NFe:") + sNumNF});
    }
    m_nfe->NotasFiscais().Clear();
    passo(lbl_validar, QStringLiteral("NFC-e Validada."), img_validando, img_validado,
          img_validando_nao, 1);
    passo(lbl_assinar, QStringLiteral("Assiando NFC-e..."), img_assinando, img_assinado,
          img_assinar_nao, 0);
    // An NFC-e of this number issued off-line and not sent yet is the document: it goes out
    // as it was signed and printed, never as a second document of the same number.
    const QString pendente = contingenciaPendente();
    if (!pendente.isEmpty()) {
        configurarModeloNFCe();
        m_nfe->NotasFiscais().LoadFromFile(pendente);
        MemoInfo->appendPlainText(QStringLiteral("NFC-e emitida em contingência off-line: "
                                                 "transmitindo o documento impresso."));
    } else {
        PreencherNFCeTuca();
        m_nfe->NotasFiscais().GerarNFe();
        validarRegrasDeNegocio(true);
        m_nfe->NotasFiscais().Assinar();
    }
    NotaFiscal &assinada = m_nfe->NotasFiscais().Items(0);
    if (pendente.isEmpty())
        assinada.GravarXML();
    EditChave->setText(assinada.NFe().infNFe.ID);
    if (!assinada.Alertas().isEmpty()) {
        bProcesso_Geracao_OK = false;
        passo(lbl_assinar, QStringLiteral("Problemas na assinatura."), img_assinando,
              img_assinado, img_assinar_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta : Erro ao Validar Assinatura NFe:") + sNumNF,
                      QStringLiteral("Alertas: ") + assinada.Alertas(), QStringLiteral(" ")});
    }
    passo(lbl_assinar, QStringLiteral("NFC-e Assinada."), img_assinando, img_assinado,
          img_assinar_nao, 1);

    if (pendente.isEmpty() && assinada.NFe().Ide.tpEmis == teOffLine) {
        // Off-line: kept as pending and printed with its off-line QR code; the authority
        // gets it when the verification or a new sending of this sale runs.
        const QString chave = chaveDoBox();
        QDir().mkpath(pastaContingencia());
        if (!assinada.GravarXML(chave + QStringLiteral("-nfe.xml"), pastaContingencia()))
            throw Error(QStringLiteral("Não foi possível gravar a NFC-e em contingência em ")
                        + pastaContingencia());
        sNomeCaminhoArquivoXML = pastaContingencia() + chave + QStringLiteral("-nfe.xml");
        sChaveAcessoNFe = EditChave->text();
        WS_cStat = 0;
        sWS_Protocolo.clear();
        sRespostaSEFAZ = QStringLiteral("NFC-e emitida em contingência off-line, pendente de "
                                        "transmissão à SEFAZ.");
        MemoInfo->appendPlainText(sRespostaSEFAZ);
        bProcesso_Geracao_OK = true;
        imprimirDANFCe();
        concluirNFCe(true);
        return;
    }

    passo(lbl_transmitir, QStringLiteral("Transmitindo NFC-e..."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 0);
    QCoreApplication::processEvents();
    // Signed is not authorised: a sending that fails (an HTTP error, no answer) fails the job.
    bProcesso_Geracao_OK = false;
    bool enviado = false;
    // Sent before without an answer: the authority may hold it already.
    bool recuperada = consultarAntesDeEnviar();
    if (!recuperada) {
        guardarEnviada(m_nfe->NotasFiscais().Items(0));
        try {
            enviado = m_nfe->Enviar(Format::onlyDigits(sNumNF).toLongLong(), false, true, false);
        } catch (...) {
            // A synchronous refusal keeps its protocol off the document: the answer tells it.
            guardarRecusa();
            recuperada = recuperarAutorizacao();
            if (!recuperada) {
                esquecerEnviadaRecusada();
                passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir."),
                      img_transmitindo, img_transmitido, img_transmitir_nao, 2);
                bbFechar->setEnabled(true);
                throw;
            }
        }
    }
    if (CstatDenegada(m_nfe->NotasFiscais().Items(0).cStat())) {
        if (!recuperada)
            MemoInfo->setPlainText(m_nfe->WebServices().Enviar->RetWS());
        registrarDenegacao(m_nfe->NotasFiscais().Items(0), true);
    }
    NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
    if (!recuperada) {
        TNFeRecepcao &envio = *m_nfe->WebServices().Enviar;
        MemoInfo->setPlainText(envio.RetWS());
        QString motivo;
        WS_cStat = codigoDoEnvio(&motivo);
        DescricaoRetornoSEFAZ(WS_cStat, motivo);
        sRespostaSEFAZ = QString::number(WS_cStat) + QStringLiteral(" - ") + motivo;
        bProcesso_Geracao_OK = enviado && nota.Confirmada();
        if (!bProcesso_Geracao_OK)
            recuperada = recuperarAutorizacao();
        if (!bProcesso_Geracao_OK && !recuperada)
            esquecerEnviadaRecusada();
    }
    if (recuperada)
        bProcesso_Geracao_OK = true;
    if (!bProcesso_Geracao_OK) {
        passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "),
                      QStringLiteral(" ")});
    }
    passo(lbl_transmitir, QStringLiteral("NFC-e Transmitida."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 1);
    NotaFiscal &autorizada = m_nfe->NotasFiscais().Items(0);
    sWS_Protocolo = autorizada.NFe().procNFe.nProt;
    EditChave->setText(autorizada.NFe().infNFe.ID);
    sChaveAcessoNFe = EditChave->text();
    gravarAutorizada(chaveDoBox(), autorizada);
    // Sent at last: no longer pending.
    if (!pendente.isEmpty() && QFileInfo::exists(sNomeCaminhoArquivoXML))
        QFile::remove(pendente);
    concluirNFCe(false);
}

void TfProgresso_NFe_NFCe::concluirNFCe(bool contingencia)
{
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->show();
    lbl_ok->setText(contingencia ? QStringLiteral("NFC-e emitida em contingência off-line!!!")
                                 : QStringLiteral("NFC-e gerada com sucesso!!!"));
    lbl_ok->show();
    lbl_ChaveAcesso->show();
    EditChave->show();
    bbEnviarEmail->setEnabled(!contingencia);
    bbFechar->setEnabled(true);
}

int TfProgresso_NFe_NFCe::codigoNumerico(qint64 numero)
{
    SqlConnection *conexao = DMServer ? DMServer->Conexao : nullptr;
    if (!conexao || iID_Nota_ou_Cupom <= 0)
        return SortearCodigoNumerico(numero);
    const bool venda = Modulo_Emissao_Sistema == mVendaCupom;
    const QString tabela = venda ? QStringLiteral("CUPOMFISCAL") : QStringLiteral("NOTAFISCAL");
    const QString onde = venda ? QStringLiteral("IDCUPOM = :pa0 and ID_EMPRESA = :pa1")
                               : QStringLiteral("ID = :pa0");
    QVariantList chave{iID_Nota_ou_Cupom};
    if (venda)
        chave << clientSession().idEmpresa_DM;
    bool ok = false;
    const int guardado =
        conexao->value(QStringLiteral("select CODIGO_NUMERICO_NFE from %1 where %2").arg(tabela, onde),
                       chave)
            .toInt(&ok);
    if (ok && CodigoNumericoValido(guardado, numero))
        return guardado;
    const int novo = SortearCodigoNumerico(numero);
    QVariantList params{novo};
    params << chave;
    QString ondeAtualizar = onde;
    ondeAtualizar.replace(QStringLiteral(":pa1"), QStringLiteral(":pa2"))
        .replace(QStringLiteral(":pa0"), QStringLiteral(":pa1"));
    conexao->execute(QStringLiteral("update %1 set CODIGO_NUMERICO_NFE = :pa0 where %2")
                         .arg(tabela, ondeAtualizar),
                     params);
    return novo;
}

QString TfProgresso_NFe_NFCe::pastaContingencia() const
{
    return sCaminhoXML + QStringLiteral("/NFCe/Contingencia/");
}

QStringList TfProgresso_NFe_NFCe::arquivosDoNumero(const QString &pasta, int modelo, int serie,
                                                  qint64 numero)
{
    // The key's issuer, model, series and number: characters 7-20, 21-22, 23-25 and 26-34.
    const QString cnpj = Format::onlyDigits(TConfiguracao_NFe_NFCe::GetInstance()->atual()->Emit_CNPJ);
    const QString parte = cnpj + QStringLiteral("%1%2%3")
                                     .arg(modelo, 2, 10, QLatin1Char('0'))
                                     .arg(serie, 3, 10, QLatin1Char('0'))
                                     .arg(numero, 9, 10, QLatin1Char('0'));
    QStringList arquivos;
    QDirIterator it(pasta, {QStringLiteral("*-nfe.xml")}, QDir::Files);
    while (it.hasNext()) {
        const QString chave = it.next().section(QLatin1Char('/'), -1).left(44);
        if (chave.size() == 44 && chave.mid(6, 28) == parte)
            arquivos << it.filePath();
    }
    arquivos.sort();
    return arquivos;
}

QString TfProgresso_NFe_NFCe::contingenciaPendente() const
{
    const QStringList pendentes = arquivosDoNumero(
        pastaContingencia(), 65, iSerie, Format::onlyDigits(sNumNF).toLongLong());
    return pendentes.isEmpty() ? QString() : pendentes.first();
}

bool TfProgresso_NFe_NFCe::NumeroJaEnviado(int modelo, int serie, qint64 numero)
{
    const QString pasta = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML
        + QStringLiteral("/NFe/Enviadas/");
    return numero > 0 && !arquivosDoNumero(pasta, modelo, serie, numero).isEmpty();
}

void TfProgresso_NFe_NFCe::guardarEnviada(const NotaFiscal &nota)
{
    const QString chave = chave44(nota.NFe().infNFe.ID);
    const QByteArray digest = QByteArray::fromBase64(nota.NFe().signature.DigestValue.toLatin1());
    if (chave.isEmpty() || digest.isEmpty())
        return;
    const QString pasta = pastaEnviadas();
    QDir().mkpath(pasta);
    const QString arquivo = pasta + chave + QLatin1Char('-') + QString::fromLatin1(digest.toHex())
        + QStringLiteral("-nfe.xml");
    if (QFileInfo::exists(arquivo))
        return;
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly))
        f.write(nota.XMLOriginal().toUtf8());
}

int TfProgresso_NFe_NFCe::codigoDoEnvio(QString *motivo) const
{
    if (m_nfe->NotasFiscais().Count() > 0) {
        const NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
        if (nota.cStat() != 0) {
            if (motivo)
                *motivo = nota.Msg();
            return nota.cStat();
        }
    }
    // The batch's result when it was asked for (a batch refused whole), else the sending's.
    const TNFeRetRecepcao &retorno = *m_nfe->WebServices().Retorno;
    if (retorno.cStat != 0) {
        if (motivo)
            *motivo = retorno.xMotivo;
        return retorno.cStat;
    }
    const TNFeRecepcao &envio = *m_nfe->WebServices().Enviar;
    if (motivo)
        *motivo = envio.xMotivo;
    return envio.cStat;
}

QString TfProgresso_NFe_NFCe::pastaEnviadas() const
{
    return sCaminhoXML + QStringLiteral("/NFe/Enviadas/");
}

QString TfProgresso_NFe_NFCe::copiaEnviada(const QString &chave, const QString &digestHex) const
{
    QDirIterator it(pastaEnviadas(),
                    {chave + QLatin1Char('-') + digestHex + QStringLiteral("*-nfe.xml")},
                    QDir::Files);
    return it.hasNext() ? it.next() : QString();
}

bool TfProgresso_NFe_NFCe::recuperarAutorizacao()
{
    if (m_nfe->NotasFiscais().Count() == 0)
        return false;
    const NotaFiscal &enviada = m_nfe->NotasFiscais().Items(0);
    QString motivo;
    const int codigo = codigoDoEnvio(&motivo);
    // 204 duplicate, 205 already denied, 539 duplicate under another key: the authority
    // may hold this very document from a sending whose answer was lost.
    if (codigo != 204 && codigo != 205 && codigo != 539)
        return false;
    QString chave = chave44(enviada.NFe().infNFe.ID);
    if (codigo == 539) {
        // The authority holds this number under another key: ours only when this program
        // sent a document of that key.
        const QRegularExpression re(QStringLiteral("chNFe\\s*:?\\s*(\\d{44})"));
        const QRegularExpressionMatch m = re.match(motivo);
        if (!m.hasMatch())
            return false;
        chave = m.captured(1);
        const QString copia = copiaEnviada(chave, QString());
        if (copia.isEmpty())
            return false;
        m_nfe->NotasFiscais().Clear();
        m_nfe->NotasFiscais().LoadFromFile(copia);
    }
    MemoInfo->appendPlainText(QStringLiteral("%1 - %2").arg(codigo).arg(motivo));
    return confirmarPelaConsulta(chave);
}

bool TfProgresso_NFe_NFCe::consultarAntesDeEnviar()
{
    if (m_nfe->NotasFiscais().Count() == 0)
        return false;
    const TNFe &documento = m_nfe->NotasFiscais().Items(0).NFe();
    const QString chave = chave44(documento.infNFe.ID);
    // This key first, then the others of the number.
    QStringList chaves;
    if (!copiaEnviada(chave, QString()).isEmpty())
        chaves << chave;
    for (const QString &arquivo : arquivosDoNumero(pastaEnviadas(), documento.Ide.modelo,
                                                   documento.Ide.serie, documento.Ide.nNF)) {
        const QString outra = arquivo.section(QLatin1Char('/'), -1).left(44);
        if (!chaves.contains(outra))
            chaves << outra;
    }
    if (chave.isEmpty() || chaves.isEmpty())
        return false;
    const QString assinada = m_nfe->NotasFiscais().Items(0).XMLOriginal();
    for (const QString &enviada : std::as_const(chaves)) {
        MemoInfo->appendPlainText(QStringLiteral("O nº %1 já foi enviado à SEFAZ e a resposta não "
                                                 "chegou: consultando a chave %2 antes de "
                                                 "enviá-lo de novo.")
                                      .arg(sNumNF, enviada));
        QCoreApplication::processEvents();
        if (confirmarPelaConsulta(enviada))
            return true;
        // The document sent now is the one just signed, with nothing of the query's answer
        // on it (a "not found" read as its verdict would hide the sending's own).
        m_nfe->NotasFiscais().Clear();
        m_nfe->NotasFiscais().LoadFromString(assinada);
    }
    return false;
}

bool TfProgresso_NFe_NFCe::confirmarPelaConsulta(const QString &chave)
{
    TNFeConsulta &consulta = *m_nfe->WebServices().Consulta;
    // A query that cannot be made leaves the refusal as the answer.
    const auto consultar = [&] {
        try {
            consulta.SetNFeChave(chave);
            return consulta.Executar();
        } catch (const Error &e) {
            MemoInfo->appendPlainText(e.message());
            return false;
        }
    };
    if (!consultar()
        || (consulta.cStat != 100 && consulta.cStat != 150 && !CstatDenegada(consulta.cStat)))
        return false;
    // The protocol belongs to the version the authority authorised: the copy of that digest
    // when the document was sent more than once. A digest this program never sent is another
    // document of the same key: the refusal stands.
    const QString digestAutorizado = QString::fromLatin1(
        QByteArray::fromBase64(consulta.protNFe.digVal.toLatin1()).toHex());
    const NotaFiscal &atual = m_nfe->NotasFiscais().Items(0);
    const QString digestAtual = QString::fromLatin1(
        QByteArray::fromBase64(atual.NFe().signature.DigestValue.toLatin1()).toHex());
    if (digestAutorizado.isEmpty())
        return false;
    if (digestAutorizado != digestAtual || chave44(atual.NFe().infNFe.ID) != chave) {
        const QString copia = copiaEnviada(chave, digestAutorizado);
        if (copia.isEmpty())
            return false;
        m_nfe->NotasFiscais().Clear();
        m_nfe->NotasFiscais().LoadFromFile(copia);
        if (!consultar())
            return false;
    }
    NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
    if (!nota.Confirmada())
        return false;
    // A document denied on that sending: its denial is the verdict the caller records.
    if (CstatDenegada(nota.cStat())) {
        MemoInfo->appendPlainText(QStringLiteral("O documento já havia sido recebido pela SEFAZ "
                                                 "em um envio anterior, cuja resposta se perdeu."));
        return true;
    }
    WS_cStat = nota.NFe().procNFe.cStat;
    DescricaoRetornoSEFAZ(WS_cStat);
    sWS_Protocolo = nota.NFe().procNFe.nProt;
    sRespostaSEFAZ = QString::number(WS_cStat) + QStringLiteral(" - ")
        + nota.NFe().procNFe.xMotivo;
    EditChave->setText(nota.NFe().infNFe.ID);
    sChaveAcessoNFe = EditChave->text();
    const QString aviso = QStringLiteral("O documento já havia sido autorizado pela SEFAZ em um "
                                         "envio anterior, cuja resposta se perdeu.\rChave: %1\r"
                                         "Protocolo: %2")
                              .arg(chave, sWS_Protocolo);
    MemoInfo->appendPlainText(aviso);
    Messages::bringApplicationToFront();
    Messages::information(aviso);
    return true;
}

void TfProgresso_NFe_NFCe::esquecerEnviadaRecusada()
{
    if (m_nfe->NotasFiscais().Count() == 0)
        return;
    // No answer, a batch received or still in process, an authorisation, a denial or a
    // duplicate: the authority may hold the document, and its copy stays.
    static const QSet<int> talvez{0, 100, 103, 104, 105, 110, 150, 204, 205, 301, 302, 303, 539};
    if (talvez.contains(codigoDoEnvio()))
        return;
    const NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
    const QString digest = QString::fromLatin1(
        QByteArray::fromBase64(nota.NFe().signature.DigestValue.toLatin1()).toHex());
    const QString chave = chave44(nota.NFe().infNFe.ID);
    if (chave.isEmpty() || digest.isEmpty())
        return;
    const QString copia = copiaEnviada(chave, digest);
    if (!copia.isEmpty())
        QFile::remove(copia);
}

void TfProgresso_NFe_NFCe::guardarRecusa()
{
    QString motivo;
    const int codigo = codigoDoEnvio(&motivo);
    if (codigo == 0)
        return;
    WS_cStat = codigo;
    DescricaoRetornoSEFAZ(WS_cStat);
    sRespostaSEFAZ = QString::number(codigo) + QStringLiteral(" - ") + motivo;
}

void TfProgresso_NFe_NFCe::registrarDenegacao(NotaFiscal &nota, bool nfce)
{
    const QString modelo = nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    const TProcNFe &protocolo = nota.NFe().procNFe;
    bProcesso_Geracao_OK = false;
    WS_cStat = protocolo.cStat;
    sWS_Protocolo = protocolo.nProt;
    sRespostaSEFAZ = QString::number(protocolo.cStat) + QStringLiteral(" - ") + protocolo.xMotivo;
    EditChave->setText(nota.NFe().infNFe.ID);
    sChaveAcessoNFe = EditChave->text();
    // The number is spent: the document with its denial protocol is kept, apart from the
    // authorised ones, for the tax office and the books.
    const QString chave = chaveDoBox();
    const QString pasta = sCaminhoXML + QStringLiteral("/NFe/Denegada/");
    sNomeCaminhoArquivoXML = pasta + chave + QStringLiteral("-procNFe.xml");
    if (!nota.GravarXML(chave + QStringLiteral("-procNFe.xml"), pasta))
        MemoInfo->appendPlainText(
            QStringLiteral("Atenção: Não foi possível salvar o xml no diretorio: ")
            + sNomeCaminhoArquivoXML);

    passo(lbl_transmitir, modelo + QStringLiteral(" Transmitida."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 1);
    passo(lbl_RespostaSEFAZ, QString(), img_Resposta, img_resposta_ok, img_resposta_nao, 2);
    DescricaoRetornoSEFAZ(WS_cStat, protocolo.xMotivo);
    img_Resposta->hide();
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->hide();
    img_ok_nao->show();
    lbl_ok->setText(QStringLiteral("Uso da %1 DENEGADO pela SEFAZ").arg(modelo));
    lbl_ok->show();
    lbl_ChaveAcesso->show();
    EditChave->show();
    EditChave->setReadOnly(true);
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);
    bbFechar->setEnabled(true);
    const QString aviso =
        QStringLiteral("Atenção...\rO uso da %1 nº %2 foi DENEGADO pela SEFAZ.\r"
                       "Motivo: %3\rProtocolo: %4\r"
                       "O número não pode mais ser usado e a nota não tem validade para "
                       "acompanhar as mercadorias: nada foi enviado ao destinatário.\r"
                       "O XML com o protocolo de denegação foi guardado em %5")
            .arg(modelo, sNumNF, sRespostaSEFAZ, sWS_Protocolo, sNomeCaminhoArquivoXML);
    MemoInfo->appendPlainText(QString(aviso).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    MemoInfo->show();
    Messages::bringApplicationToFront();
    Messages::warning(aviso);
    abortSilently();
}

void TfProgresso_NFe_NFCe::VerificarNFe()
{
    if (Tipo_Geracao_NF == obNFCe) {
        // An NFC-e issued off-line and still pending is transmitted now.
        if (!contingenciaPendente().isEmpty()) {
            TransmitirNFCe();
            return;
        }
        if (!abrirDocumento(true)) {
            passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."),
                  img_validando, img_validado, img_validando_nao, 2);
            falhaDoPasso({QStringLiteral("Alerta : analisar os erros apontados acima. NFe:")
                          + sNumNF});
        }
        m_nfe->NotasFiscais().Clear();
        PreencherNFCeTuca();
    } else {
        // A document issued in contingency is rebuilt under the key of its emission type and
        // asked for at the contingency service that took it.
        const QString guardada = chave44(sChaveAcessoNFe);
        if (guardada.size() == 44
            && (guardada.at(34) == QLatin1Char('6') || guardada.at(34) == QLatin1Char('7'))) {
            NFe_TipoEmissao = guardada.at(34) == QLatin1Char('6') ? obteSVCAN : obteSVCRS;
            m_nfe->Configuracoes().Geral().SetFormaEmissao(
                TpcnTipoEmissao(int(NFe_TipoEmissao)));
        }
        prepararNFe(false);
    }
    m_nfe->NotasFiscais().GerarNFe();
    passo(lbl_validar, QStringLiteral("NF-e Validada."), img_validando, img_validado,
          img_validando_nao, 1);
    NotaFiscal &reconstruida = m_nfe->NotasFiscais().Items(0);
    const QString chaveReconstruida = chave44(reconstruida.NFe().infNFe.ID);
    // The copy the component kept of the document signed at transmission.
    const QString copia = reconstruida.CalcularNomeArquivoCompleto();
    QString chave = chave44(sChaveAcessoNFe);
    if (chave.isEmpty())
        chave = chaveReconstruida;
    passo(lbl_transmitir, QStringLiteral("Consultando NF-e..."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 0);
    m_nfe->NotasFiscais().Clear();
    const bool temCopia = QFileInfo::exists(copia) && chave == chaveReconstruida;
    if (temCopia)
        m_nfe->NotasFiscais().LoadFromFile(copia);
    EditChave->setText(QStringLiteral("NFe") + chave);
    sChaveAcessoNFe = EditChave->text();
    passo(lbl_RespostaSEFAZ, QStringLiteral("Aguardando Resposta SEFAZ..."), img_Resposta,
          img_resposta_ok, img_resposta_nao, 0);
    pausa(500);
    TNFeConsulta &consulta = *m_nfe->WebServices().Consulta;
    consulta.SetNFeChave(chave);
    consulta.Executar();
    MemoInfo->setPlainText(consulta.RetWS());
    WS_cStat = consulta.cStat;
    sRespostaSEFAZ = QString::number(consulta.cStat) + QStringLiteral(" - ") + consulta.XMotivo;
    // A cancellation the authority registered makes the document cancelled, whatever code the
    // answer opens with: the caller is told so (101), with the cancellation's protocol.
    if (!CstatCancelada(WS_cStat) && cancelamentoRegistrado(consulta)) {
        WS_cStat = 101;
        sRespostaSEFAZ = QStringLiteral("101 - Cancelamento de NF-e homologado");
    }
    // The cancellation's proof the answer brings is kept as the cancellation's own would be.
    if (CstatCancelada(WS_cStat)) {
        sProvaCancelamento = provaDeCancelamentoNaResposta(consulta.RetWS());
        VendaFiscal::GuardarProvaDeCancelamento(chave, sProvaCancelamento);
    }
    DescricaoRetornoSEFAZ(WS_cStat);
    sWS_Protocolo = consulta.Protocolo;
    bProcesso_Geracao_OK = WS_cStat == 100 || WS_cStat == 150;
    // 217: the authority has no document of this key; no sending of it is awaited any more.
    if (consulta.cStat == 217) {
        QDirIterator it(pastaEnviadas(), {chave + QStringLiteral("-*-nfe.xml")}, QDir::Files);
        while (it.hasNext())
            QFile::remove(it.next());
    }
    if (CstatDenegada(consulta.cStat) && temCopia && m_nfe->NotasFiscais().Count() > 0
        && m_nfe->NotasFiscais().Items(0).cStat() == consulta.cStat)
        registrarDenegacao(m_nfe->NotasFiscais().Items(0), Tipo_Geracao_NF == obNFCe);
    passo(lbl_transmitir, QStringLiteral("NF-e Consultada."), img_transmitindo, img_transmitido,
          img_transmitir_nao, 1);
    if (!bProcesso_Geracao_OK) {
        passo(lbl_RespostaSEFAZ, QStringLiteral("Problemas NF-e."), img_Resposta,
              img_resposta_ok, img_resposta_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "),
                      QStringLiteral(" ")});
    }
    DescricaoRetornoSEFAZ(WS_cStat);
    img_Resposta->hide();
    img_resposta_ok->show();
    if (temCopia && m_nfe->NotasFiscais().Count() > 0) {
        gravarAutorizada(chave, m_nfe->NotasFiscais().Items(0));
    } else {
        MemoInfo->appendPlainText(
            QStringLiteral("Atenção: o XML assinado na transmissão não foi encontrado; o "
                           "documento autorizado não foi gravado."));
    }
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->show();
    lbl_ok->setText(QStringLiteral("NF-e gerada com sucesso!!!"));
    lbl_ok->show();
    lbl_ChaveAcesso->show();
    EditChave->show();
    bbEnviarEmail->setEnabled(true);
    bbFechar->setEnabled(true);
}

void TfProgresso_NFe_NFCe::PreVisualizarDANFE()
{
    prepararNFe(true);
    // The unsigned document in the preview: nothing is sent or stored.
    m_nfe->NotasFiscais().Imprimir();
    // The preview was made: the caller keeps the number it drew for it.
    bProcesso_Geracao_OK = true;
    JvGIFAnimatorProgresso->stop();
}

void TfProgresso_NFe_NFCe::GerarArquivoTXTTuca()
{
    ImageNFe->show();
    ImageNFe_Danfe->hide();
    lblStatus->hide();
    PanelStatusWS->hide();
    ImageNFe_txt->show();
    JvGIFAnimatorProgresso->show();
    JvGIFAnimatorProgresso->start();
    MemoInfo->clear();
    MemoInfo->appendPlainText(QStringLiteral("\"Informções para Validação\""));
    passo(lbl_validar, QStringLiteral("Validando NF-e..."), img_validando, img_validado,
          img_validando_nao, 0);
    pausa(100);
    PreencherDestinatario();
    pausa(100);
    SelecionarItens();
    pausa(100);
    bProcesso_Geracao_OK = ValidarDados();
    if (!bProcesso_Geracao_OK) {
        passo(lbl_validar, QStringLiteral("Problemas com dados do emissor."), img_validando,
              img_validado, img_validando_nao, 2);
        MemoInfo->appendPlainText(QStringLiteral("Alerta : analisar os erros apontados. NFe:")
                                  + sNumNF);
        MemoInfo->show();
        bbFechar->setEnabled(true);
        abortSilently();
    }
    passo(lbl_validar, QStringLiteral("Dados do emissor - OK."), img_validando, img_validado,
          img_validando_nao, 1);
    passo(lbl_assinar, QStringLiteral("Criar NF-e..."), img_assinando, img_assinado,
          img_assinar_nao, 1);
    m_nfe->NotasFiscais().Clear();
    m_nfe->Configuracoes().Geral().SetModeloDF(moNFe);
    pausa(100);
    PreencherNFeTuca();
    pausa(100);
    passo(lbl_assinar, QStringLiteral("NF-e Criada."), img_assinando, img_assinado,
          img_assinar_nao, 1);
    passo(lbl_transmitir, QStringLiteral("Salvar Txt - NF-e..."), img_transmitindo,
          img_transmitido, img_transmitir_nao, 0);
    pausa(100);

    const QDate saida = dtDataSaida.date();
    sNomeArquivoTxtGerado = QStringLiteral("IntegracaoNFe_") + sNumNF + QLatin1Char('_')
        + saida.toString(QStringLiteral("ddMMyy"));
    const QString P = sCaminho_integracao_nfe + QLatin1Char('/') + sNomeArquivoTxtGerado;
    sNomeArquivoTxtGerado += QStringLiteral(".txt");
    QFile::remove(P + QStringLiteral(".xml"));
    m_nfe->NotasFiscais().GerarNFe();
    NotaFiscal &nota = m_nfe->NotasFiscais().Items(0);
    EditChave->setText(nota.NFe().infNFe.ID);
    QFile::remove(P + QStringLiteral(".txt"));
    bool gravou = false;
    try {
        gravou = nota.GravarTXT(P + QStringLiteral(".txt"));
    } catch (const Error &) {
        gravou = false;
    }
    lblCaminhoSaldoTxt->setText(P + QStringLiteral(".txt"));
    pausa(500);
    bProcesso_Geracao_OK = gravou && QFileInfo::exists(P + QStringLiteral(".txt"));
    if (!bProcesso_Geracao_OK) {
        passo(lbl_transmitir, QStringLiteral("Problemas ao Salvar txt."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "),
                      QStringLiteral(" ")});
    }
    passo(lbl_transmitir, QStringLiteral("NF-e txt Salvo."), img_transmitindo, img_transmitido,
          img_transmitir_nao, 1);
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->show();
    lbl_ok->setText(QStringLiteral("(Arquivo.txt) NF-e gerada com sucesso!!!"));
    lbl_ok->show();
    ImageNFe_txt->show();
    lblCaminhoSaldoTxt->show();
    lbl_ChaveAcesso->show();
    EditChave->show();
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);
    bbFechar->setEnabled(true);
    QCoreApplication::processEvents();
    repaint();
}

// ---- service status, DANFE, e-mail -------------------------------------------------------------

bool TfProgresso_NFe_NFCe::ConsultarStatusServico()
{
    TNFeStatusServico &s = *m_nfe->WebServices().StatusServico;
    const bool respondeu = s.Executar();
    MemoInfo->appendPlainText(QString());
    MemoInfo->appendPlainText(QStringLiteral("Status Serviço"));
    const int amb = s.tpAmb == taProducao ? 1 : 2;
    MemoInfo->appendPlainText(QStringLiteral("Ambiente: ") + QString::number(amb));
    MemoInfo->appendPlainText(QStringLiteral("Versão: ") + s.verAplic);
    MemoInfo->appendPlainText(QStringLiteral("Status código: ") + QString::number(s.cStat));
    MemoInfo->appendPlainText(QStringLiteral("Status Motivo: ") + s.xMotivo);
    MemoInfo->appendPlainText(QStringLiteral("UF: ") + QString::number(s.cUF) + QStringLiteral(" - ")
                              + CodigoUFToUF(s.cUF));
    MemoInfo->appendPlainText(QStringLiteral("Data/Hora Recebimento: ")
                              + s.dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    MemoInfo->appendPlainText(QStringLiteral("tMed: ") + QString::number(s.TMed));
    MemoInfo->appendPlainText(QStringLiteral("Data/Hora Retorno: ")
                              + s.dhRetorno.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    MemoInfo->appendPlainText(QStringLiteral("Observações: ") + s.xObs);
    verAplic->setText(s.verAplic);
    cStat->setText(QString::number(s.cStat));
    xMotivo->setText(s.xMotivo);
    cUF->setText(QString::number(s.cUF));
    dhRecbto->setText(s.dhRecbto.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    tMed->setText(QString::number(s.TMed));
    dhRetorno->setText(s.dhRetorno.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    MemoRetornoWSObs->setPlainText(s.xObs);
    const QString ambiente = amb == 1 ? QStringLiteral("Ambiente: Produção")
                                      : QStringLiteral("Ambiente: Homologação");
    lbl_Ambiente->setText(ambiente);
    lbl_Ambiente2->setText(ambiente);
    lbl_Status_Servico->setText(s.xMotivo);
    lbl_Status_Servico2->setText(s.xMotivo);
    WS_cStat = NFe_Executar == obStatusWService ? s.cStat : m_nfe->WebServices().Retorno->cStat;
    DescricaoRetornoSEFAZ(WS_cStat);
    img_Status_WS_OK->setVisible(respondeu);
    img_Status_WS_Nao->setVisible(!respondeu);
    JvGIFAnimatorStatus->stop();
    JvGIFAnimatorStatus->hide();
    QCoreApplication::processEvents();
    return respondeu;
}

void TfProgresso_NFe_NFCe::ExecutarStatusServico()
{
    MemoInfo->hide();
    paginas->setCurrentWidget(tbsStatus);
    for (QLabel *l : {verAplic, cStat, xMotivo, cUF, dhRecbto, tMed, dhRetorno})
        l->clear();
    MemoRetornoWSObs->clear();
    JvGIFAnimatorStatus->show();
    JvGIFAnimatorStatus->start();
    QCoreApplication::processEvents();
    pausa(300);
    // The authority is asked whatever the Internet probe says; when it does not answer, the
    // page says why, and where the service's settings are made.
    QString erro;
    try {
        ConsultarStatusServico();
        return;
    } catch (const std::exception &e) {
        const auto *falha = dynamic_cast<const Error *>(&e);
        erro = falha ? falha->message() : QString::fromUtf8(e.what());
    }
    const bool internet = internetDisponivel();
    Messages::bringApplicationToFront();
    img_Status_WS_OK->hide();
    img_Status_WS_Nao->show();
    lblStatus2->setText(internet ? QStringLiteral("Sem resposta da SEFAZ.")
                                 : QStringLiteral("Sem conexão com a Internet."));
    lblStatus2->show();
    QCoreApplication::processEvents();
    JvGIFAnimatorStatus->stop();
    JvGIFAnimatorStatus->hide();
    Messages::warning(semRespostaDaSefaz(erro, internet));
    abortSilently();
}

void TfProgresso_NFe_NFCe::TucaNFeStatusChange()
{
    static const QHash<int, QString> textos = {
        {stNFeStatusServico, QStringLiteral("Verificando Status do servico...")},
        {stNFeRecepcao, QStringLiteral("Enviando dados da NFe...")},
        {stNFeRetRecepcao, QStringLiteral("Recebendo dados da NFe...")},
        {stNFeConsulta, QStringLiteral("Consultando NFe...")},
        {stNFeCancelamento, QStringLiteral("Enviando cancelamento de NFe...")},
        {stNFeInutilizacao, QStringLiteral("Enviando pedido de Inutilização...")},
        {stNFeRecibo, QStringLiteral("Consultando Recibo de Lote...")},
        {stNFeCadastro, QStringLiteral("Consultando Cadastro...")},
        {stNFeEmail, QStringLiteral("Enviando Email...")},
        {stNFeCCe, QStringLiteral("Enviando Carta de Correção...")},
        {stNFeEvento, QStringLiteral("Enviando Evento...")},
    };
    const auto it = textos.constFind(int(m_nfe->Status()));
    if (it != textos.constEnd())
        lblStatus->setText(*it);
    QCoreApplication::processEvents();
}

void TfProgresso_NFe_NFCe::bbDANFEClick()
{
    // After a SAT job the two buttons have nothing to act on.
    if (NFe_Executar >= obTestar_SAT && NFe_Executar <= obCancelar_SAT)
        return;
    const QString chave = chaveDoBox();
    if (NFe_Executar == obImprimirDANFE) {
        m_nfe->NotasFiscais().Clear();
        const QString arquivo = pastaAutorizada() + chave + QStringLiteral("-procNFe.xml");
        if (!chave.isEmpty() && QFileInfo::exists(arquivo))
            m_nfe->NotasFiscais().LoadFromFile(arquivo);
        if (m_nfe->NotasFiscais().Count() == 0) {
            Messages::bringApplicationToFront();
            Messages::warning(QStringLiteral("Atenção...\rNão foi possível abrir o XML para imprimir "
                                             "o DANFE."));
            return;
        }
        const bool nfce = Tipo_Geracao_NF == obNFCe
            || m_nfe->NotasFiscais().Items(0).NFe().Ide.modelo == 65;
        if (nfce) {
            imprimirDANFCe();
        } else {
            m_nfe->NotasFiscais().Imprimir();
            m_nfe->NotasFiscais().ImprimirPDF();
        }
    } else if (NFe_Executar == obImprimirCCe) {
        m_nfe->Configuracoes().Arquivos().SetPathSalvar(sCaminhoXML);
        sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
        imprimirEvento(chave, sCaminhoXML + QStringLiteral("/NFe/CCe/110110") + chave + sIDCarta
                                  + QStringLiteral("-procEventoNFe.xml"),
                       QString(), true);
    }
}

QString TfProgresso_NFe_NFCe::imprimirEvento(const QString &chave, const QString &arquivoEvento,
                                             const QString &pastaPDF, bool imprimir)
{
    m_nfe->NotasFiscais().Clear();
    if (!pastaPDF.isEmpty())
        m_danfe->SetPathPDF(pastaPDF);
    const QString autorizada = pastaAutorizada() + chave + QStringLiteral("-procNFe.xml");
    if (QFileInfo::exists(autorizada))
        m_nfe->NotasFiscais().LoadFromFile(autorizada);
    m_nfe->EventoNFe().Evento.Clear();
    m_nfe->EventoNFe().LerXML(arquivoEvento);
    if (imprimir)
        m_nfe->ImprimirEvento();
    if (pastaPDF.isEmpty())
        return QString();
    m_nfe->ImprimirEventoPDF();
    return m_danfe->ArquivoPDF();
}

void TfProgresso_NFe_NFCe::bbEnviarEmailClick()
{
    if (NFe_Executar >= obTestar_SAT && NFe_Executar <= obCancelar_SAT)
        return;
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    auto para = [](const QString &texto) {
        Messages::bringApplicationToFront();
        Messages::warning(texto);
        abortSilently();
    };
    if (Dest_email.trimmed().isEmpty())
        para(QStringLiteral("Atenção...\rNenhum E-mail cadastrado para o destinatário."));
    if (r->Email_Servidor_SMTP.trimmed().isEmpty())
        para(QStringLiteral("Atenção...\rO Servidor SMTP deve ser informado."));
    if (r->Email_USUARIO.trimmed().isEmpty())
        para(QStringLiteral("Atenção...\rO Usuário SMTP deve ser informado."));
    if (r->Email_SENHA.trimmed().isEmpty())
        para(QStringLiteral("Atenção...\rA Senha SMTP deve ser informada."));
    // A password that cannot be opened is told before anything is prepared.
    segredoDoEmissor(r->Email_SENHA, StoredSecrets::Secret::EmailSenha);
    if (NFe_Executar == obTransmitir || NFe_Executar == obImprimirDANFE)
        EnviarEmailNFe();
    else if (NFe_Executar == obImprimirCCe) {
        const QString chave = chaveDoBox();
        sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
        EnviarEmailEvento(false, sCaminhoXML + QStringLiteral("/NFe/CCe/110110") + chave + sIDCarta
                                     + QStringLiteral("-procEventoNFe.xml"));
    }
}

void TfProgresso_NFe_NFCe::PrepararReimpressao()
{
    // The printing views do not configure the component: the folder comes from the issuer.
    sCaminhoXML = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Caminho_Salvar_XML;
    pausa(100);
    QCoreApplication::processEvents();
    PreencherDestinatario();
    pausa(100);
    QCoreApplication::processEvents();
    if (!SelecionarItens()) {
        passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."), img_validando,
              img_validado, img_validando_nao, 2);
        falhaDoPasso({QStringLiteral("Alerta : analisar os erros apontados acima. NFe:") + sNumNF,
                      QStringLiteral("**** Dados do Emissor/Destinatário/Itens NF com problemas ***")});
    }
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    PanelStatusWS->show();
    MemoInfo->hide();
    ImageNFe->show();
    ImageNFe_Danfe->show();
    ImageNFCe->hide();
    imageNFCe_Danfe->hide();
    lbl_validar->setText(QStringLiteral("Reimpressão do DANFE"));
    lbl_validar->show();
    EditChave->setText(sChaveAcessoNFe);
    EditChave->show();
    lbl_ChaveAcesso->show();
    lblStatus->clear();
    bbDANFE->show();
    bbDANFE->setEnabled(true);
    bbEnviarEmail->setEnabled(true);
    bbCancelarNFe->setEnabled(false);
    Label1->setText(bbDANFE->text());
    lbl_Ambiente->hide();
    lbl_Status_Servico->hide();
}

void TfProgresso_NFe_NFCe::configurarEmail()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TDAVeZivo &mail = *m_mail;
    mail.Host = r->Email_Servidor_SMTP;
    mail.Port = QString::number(r->Email_PORTA > 0 ? r->Email_PORTA : 25);
    mail.Username = r->Email_USUARIO;
    mail.Password = segredoDoEmissor(r->Email_SENHA, StoredSecrets::Secret::EmailSenha);
    mail.From = r->Emit_Email.trimmed().isEmpty() ? r->Email_USUARIO : r->Emit_Email;
    mail.FromName = r->Emit_Fantsia;
    mail.SetSSL = r->Email_Autentica_SSL == QLatin1String("S");
    // Unticked, the mail goes by STARTTLS whenever the server offers it, as every mail of the
    // program does; a server that does not offer it gets no login (the mail is refused before
    // the password is sent).
    mail.SetTLS = false;
    mail.TlsSetting = QStringLiteral(
        "Marque \"Autenticação SSL\" (com a porta SSL do servidor, em geral 465) na aba "
        "\"Configura Dados NF-e\" do cadastro da Empresa, ou use um servidor que ofereça "
        "STARTTLS.");
}

void TfProgresso_NFe_NFCe::EnviarEmailNFe()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    lbl_ok->setText(QStringLiteral("Aguarde... Enviando email ao destinatário!"));
    lbl_ok->show();
    QCoreApplication::processEvents();
    m_danfe->SetPathPDF(sCaminhoXML);
    if (NFe_Executar == obImprimirDANFE) {
        m_nfe->NotasFiscais().Clear();
        const QString chave = chaveDoBox();
        if (!chave.isEmpty())
            m_nfe->NotasFiscais().LoadFromFile(pastaAutorizada() + chave
                                               + QStringLiteral("-procNFe.xml"));
    }
    if (m_nfe->NotasFiscais().Count() == 0) {
        Messages::bringApplicationToFront();
        bbFechar->setEnabled(true);
        Messages::warning(QStringLiteral("Atenção...\rNão foi possível abrir o XML."));
        return;
    }
    configurarEmail();
    QString assunto = r->Email_Assunto.trimmed();
    if (assunto.isEmpty())
        assunto = QStringLiteral("NF-e ") + sNumNF + QStringLiteral(" - ") + r->Emit_Fantsia;
    const QStringList corpo =
        corpoDoEmail(QString(), chave44(m_nfe->NotasFiscais().Items(0).NFe().infNFe.ID));
    // The XML and its DANFE in PDF (an NFC-e has no A4 DANFE).
    m_nfe->NotasFiscais().Items(0).EnviarEmail(Dest_email.trimmed(), assunto, corpo,
                                               Tipo_Geracao_NF == obNFe);
    lblStatus->setText(QStringLiteral("Email enviado com sucesso!"));
    lblStatus->show();
    lbl_ok->setText(QStringLiteral("Processo concluído com sucesso!"));
    QCoreApplication::processEvents();
    bbFechar->setEnabled(true);
}

// ---- cancellation, correction letter, voiding -------------------------------------------------

bool TfProgresso_NFe_NFCe::internetDisponivel()
{
    // The probed address may be set per workstation.
    QString endereco = IniFile::read(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"),
                                     QStringLiteral("Internet"), QStringLiteral("TesteConexao"));
    if (endereco.trimmed().isEmpty())
        endereco = QStringLiteral("https://www.nfe.fazenda.gov.br");
    return VerificaConexaoInternet(endereco);
}

bool TfProgresso_NFe_NFCe::verificarConexaoDaVista()
{
    QString semResposta;
    if (!sefazResponde(&semResposta)) {
        JvGIFAnimatorProgresso->stop();
        JvGIFAnimatorProgresso->hide();
        img_validando_nao->show();
        img_resposta_nao->show();
        lbl_assinar->setText(QStringLiteral("Sem comunicação com Web Service."));
        lbl_assinar->show();
        lblStatus->setText(QStringLiteral("Sem comunicação"));
        lbl_RespostaSEFAZ->setText(m_nfe->WebServices().StatusServico->xMotivo.isEmpty()
                                       ? QStringLiteral("Sem resposta da SEFAZ.")
                                       : m_nfe->WebServices().StatusServico->xMotivo);
        lbl_RespostaSEFAZ->show();
        bbDANFE->setEnabled(false);
        bbEnviarEmail->setEnabled(false);
        bbCancelarNFe->setEnabled(false);
        bbFechar->setEnabled(true);
        Messages::bringApplicationToFront();
        Messages::warning(semResposta);
        abortSilently();
    }
    return true;
}

void TfProgresso_NFe_NFCe::conferirCertificado()
{
    // The certificate signs the document and opens the authority's service: a missing file or
    // a wrong password stops here, saying where both are given.
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    const QString onde = TConfiguracao_NFe_NFCe::TelaDaEmpresa(
        QStringLiteral("Configurações NF-e Tuca"));
    QString problema;
    const QString arquivo = r->Certificado_Digital_Caminho.trimmed();
    if (arquivo.isEmpty()) {
        problema = QStringLiteral("O certificado digital da empresa não foi informado.");
    } else if (!QFileInfo(arquivo).isFile()) {
        problema = QStringLiteral("O arquivo do certificado digital da empresa não foi "
                                  "encontrado: %1.")
                       .arg(arquivo);
    } else {
        try {
            m_nfe->SSL()->CarregarCertificadoSeNecessario();
        } catch (const std::exception &e) {
            const auto *falha = dynamic_cast<const Error *>(&e);
            QString motivo = falha ? falha->message() : QString::fromUtf8(e.what());
            problema = QStringLiteral("O certificado digital da empresa (%1) não pôde ser aberto: %2")
                           .arg(arquivo, motivo.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        }
    }
    if (problema.isEmpty())
        return;
    recusarDocumento(problema,
                     QStringLiteral("Informe o arquivo do certificado (.pfx) e a sua senha "
                                    "em %1, quadro \"Certificado Digital\".")
                         .arg(onde));
}

void TfProgresso_NFe_NFCe::recusarDocumento(const QString &problema, const QString &comoResolver)
{
    bProcesso_Geracao_OK = false;
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    bbFechar->setEnabled(true);
    MemoInfo->appendPlainText(problema);
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Atenção...\r") + problema
                      + (comoResolver.isEmpty() ? QString() : QStringLiteral("\r") + comoResolver));
    abortSilently();
}

bool TfProgresso_NFe_NFCe::sefazResponde(QString *semResposta)
{
    conferirCertificado();
    QString erro;
    bool respondeu = false;
    try {
        respondeu = ConsultarStatusServico();
    } catch (const std::exception &e) {
        const auto *falha = dynamic_cast<const Error *>(&e);
        erro = falha ? falha->message() : QString::fromUtf8(e.what());
    }
    if (respondeu)
        return true;
    if (semResposta)
        // The service answered that it is not running: that is its own answer. No answer at
        // all is explained by the probe and the settings that choose the service.
        *semResposta = !erro.isEmpty() ? semRespostaDaSefaz(erro, internetDisponivel())
            : m_nfe->WebServices().StatusServico->xMotivo.trimmed().isEmpty()
            ? QStringLiteral("Sem comunicação com Web Service do SEFAZ.")
            : QStringLiteral("Sem comunicação com Web Service do SEFAZ.\r")
                + m_nfe->WebServices().StatusServico->xMotivo.trimmed();
    return false;
}

QString TfProgresso_NFe_NFCe::semRespostaDaSefaz(const QString &erro, bool internet) const
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    const QString endereco = m_nfe->WebServices().StatusServico->URL().trimmed();
    const QString tabela = m_nfe->Configuracoes().Arquivos().IniServicos();
    const QString ambiente = r->WebService_AMBIENTE == 1 ? QStringLiteral("produção")
                                                         : QStringLiteral("homologação");
    QString texto = internet ? QStringLiteral("A SEFAZ-%1 não respondeu").arg(ufDoAutorizador())
                             : QStringLiteral("Sem conexão com a Internet: a SEFAZ-%1 não "
                                              "respondeu")
                                   .arg(ufDoAutorizador());
    texto += endereco.isEmpty() ? QStringLiteral(" (ambiente de %1).").arg(ambiente)
                                : QStringLiteral(" em %1 (ambiente de %2).").arg(endereco, ambiente);
    if (!erro.trimmed().isEmpty())
        texto += QStringLiteral("\r") + erro.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto += QStringLiteral("\rA UF do serviço e o ambiente (produção ou homologação) se escolhem "
                            "em %1, quadro \"Web Service\". Os endereços dos serviços são os da "
                            "tabela do programa%2. Os servidores da SEFAZ são conferidos pelas "
                            "autoridades certificadoras do sistema e, quando indicado, pelo "
                            "arquivo ArquivoCAs da seção [NFe] do ConfigCaminhos.ini desta "
                            "estação.")
                 .arg(TConfiguracao_NFe_NFCe::TelaDaEmpresa(QStringLiteral("Configura Dados NF-e")),
                      QFileInfo(tabela).isFile()
                          ? QStringLiteral(", trocados pelos do arquivo %1").arg(tabela)
                          : QString());
    return texto;
}

void TfProgresso_NFe_NFCe::prepararVistaDeEvento()
{
    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    MemoInfo->hide();
    ImageNFe->show();
    ImageNFe_Danfe->show();
    ImageNFCe->hide();
    imageNFCe_Danfe->hide();
    pDadosCancelamento->show();
    EditJustificativa->setFocus();
}

void TfProgresso_NFe_NFCe::PrepararCancelamento()
{
    if (!bUsarVinco_DLL)
        verificarConexaoDaVista();
    prepararVistaDeEvento();
    lbl_validar->setText(QStringLiteral("Cancelamento"));
    lbl_validar->show();
    img_validando->hide();
    EditChave->setText(sChaveAcessoNFe);
    EditChave->setReadOnly(true);
    EditChave->show();
    lbl_ChaveAcesso->show();
    lblStatus->clear();
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(true);
}

void TfProgresso_NFe_NFCe::bbCancelarNFeClick()
{
    if (EditJustificativa->text().trimmed().isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa "
                                         "para o Cancelamento da NF-e"));
        EditJustificativa->setFocus();
        abortSilently();
    }
    CancelarNFe();
}

void TfProgresso_NFe_NFCe::CancelarNFe()
{
    if (EditJustificativa->text().trimmed().isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa "
                                         "para o Cancelamento da NF-e"));
        EditJustificativa->setFocus();
        abortSilently();
    }
    // The key names files and goes into the event: its 44 digits and nothing else.
    const QString chave = chaveDoBox();
    if (chave.isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rA chave de acesso deve ter 44 dígitos."));
        abortSilently();
    }
    m_nfe->NotasFiscais().Clear();
    const QString autorizada = pastaAutorizada() + chave + QStringLiteral("-procNFe.xml");
    if (!QFileInfo::exists(autorizada) || !m_nfe->NotasFiscais().LoadFromFile(autorizada)
        || m_nfe->NotasFiscais().Count() == 0) {
        Messages::warning(QStringLiteral("Não foi possível carregar o XML da Nota Fiscal "
                                         "Eletrônica correspondente!"));
        Messages::bringApplicationToFront();
        bbFechar->setEnabled(true);
        Messages::warning(QStringLiteral("Atenção...\rNão foi possível abrir o XML para enviar o "
                                         "Cancelamento."));
        return;
    }
    if (Tipo_Geracao_NF != obNFe)
        return;

    TEventoNFe &eventos = m_nfe->EventoNFe();
    eventos.Evento.Clear();
    TInfEvento &ev = eventos.Evento.New()->InfEvento;
    ev.tpEvento = teCancelamento;
    ev.dhEvento = m_nfe->Agora();
    ev.chNFe = chave;
    ev.CNPJ = sCNPJ;
    ev.detEvento.xJust = EditJustificativa->text().trimmed();
    try {
        m_nfe->EnviarEvento(int(Format::onlyDigits(sNumNF).toLongLong()));
    } catch (const ETucaNFeException &) {
        // A refused event still carries its own code and reason, shown below.
        if (eventos.Evento.Count() == 0 || eventos.Evento.Items(0).RetInfEvento.cStat == 0)
            throw;
    }

    // The event's own result decides, not the batch's 128.
    const TRetInfEvento ret = eventos.Evento.Items(0).RetInfEvento;
    MemoInfo->setPlainText(m_nfe->WebServices().EnvEvento->RetWS());
    MemoInfo->show();
    WS_cStat = ret.cStat;
    DescricaoRetornoSEFAZ(WS_cStat);
    sRespostaSEFAZ = QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo;
    sWS_Protocolo = ret.nProt;

    const QString nome = QStringLiteral("110111") + chave + QStringLiteral("01-procEventoNFe.xml");
    const QString pastaCancelado = sCaminhoXML + QStringLiteral("/NFe/Cancelado/");
    QString prova = sCaminhoXML + QStringLiteral("/NFe/Evento_Log/") + nome;
    if (VendaFiscal::CancelamentoAceito(ret.cStat)) {
        lbl_ok->setText(QStringLiteral("NF-e cancelada com sucesso!!!"));
        lbl_ok->show();
        img_ok->show();
        img_ok_nao->hide();
        bbCancelarNFe->setEnabled(false);
        sNomeCaminhoArquivoXML = pastaCancelado + nome;
        // The proof is the document's record of its cancellation: kept whatever "Salvar XML"
        // says.
        sProvaCancelamento = ret.XML;
        VendaFiscal::GuardarProvaDeCancelamento(chave, ret.XML);
        if (!QFileInfo::exists(prova) && !ret.NomeArquivo.isEmpty())
            prova = ret.NomeArquivo;
        pausa(500);
        QDir().mkpath(pastaCancelado);
        if (!QFileInfo::exists(sNomeCaminhoArquivoXML))
            QFile::copy(prova, sNomeCaminhoArquivoXML);
        imprimirEvento(chave, prova, pastaCancelado, true);
        pausa(500);
        PreencherDestinatario();
        EnviarEmailEvento(true, sNomeCaminhoArquivoXML);
    } else if (ret.cStat == 573 && cancelamentoPelaConsulta(chave)) {
        // Cancelled before: its proof, when this workstation received it, is kept as after a
        // cancellation; it was printed and mailed when it came.
        lbl_ok->setText(QStringLiteral("NF-e cancelada com sucesso!!!"));
        lbl_ok->show();
        img_ok->show();
        img_ok_nao->hide();
        bbCancelarNFe->setEnabled(false);
        if (QFileInfo::exists(prova)) {
            QDir().mkpath(pastaCancelado);
            if (!QFileInfo::exists(pastaCancelado + nome))
                QFile::copy(prova, pastaCancelado + nome);
            sNomeCaminhoArquivoXML = pastaCancelado + nome;
        }
    } else {
        lbl_ok->setText(QStringLiteral("Não foi possível cancelar a NF-e"));
        lbl_ok->show();
        img_ok->hide();
        img_ok_nao->show();
        Messages::error(QStringLiteral("Ocorreu o seguinte erro ao cancelar a nota fiscal "
                                       "eletrônica:\r\nCódigo:%1\r\nMotivo: %2")
                            .arg(ret.cStat)
                            .arg(ret.xMotivo));
    }
}

bool TfProgresso_NFe_NFCe::cancelamentoPelaConsulta(const QString &chave)
{
    m_nfe->NotasFiscais().Clear();
    TNFeConsulta &consulta = *m_nfe->WebServices().Consulta;
    consulta.SetNFeChave(chave);
    try {
        consulta.Executar();
    } catch (const Error &e) {
        // No answer: the repeated event stays the result, as the authority gave it.
        MemoInfo->appendPlainText(e.message());
        return false;
    }
    MemoInfo->appendPlainText(consulta.RetWS());
    const bool cancelada = CstatCancelada(consulta.cStat);
    if (!cancelada && !cancelamentoRegistrado(consulta))
        return false;
    WS_cStat = cancelada ? consulta.cStat : 101;
    sRespostaSEFAZ = cancelada ? QString::number(consulta.cStat) + QStringLiteral(" - ") + consulta.XMotivo
                               : QStringLiteral("101 - Cancelamento de NF-e homologado");
    sWS_Protocolo = consulta.Protocolo;
    sProvaCancelamento = provaDeCancelamentoNaResposta(consulta.RetWS());
    VendaFiscal::GuardarProvaDeCancelamento(chave, sProvaCancelamento);
    DescricaoRetornoSEFAZ(WS_cStat);
    return true;
}

void TfProgresso_NFe_NFCe::EnviarCCe()
{
    JvGIFAnimatorProgresso->show();
    JvGIFAnimatorProgresso->start();
    lbl_RespostaSEFAZ->setText(QStringLiteral("Aguardando Resposta SEFAZ..."));
    lbl_RespostaSEFAZ->show();
    img_Resposta->show();
    Label2->setText(QStringLiteral("Texto da carta de correção:"));
    pDadosCancelamento->show();
    pausa(200);
    QCoreApplication::processEvents();
    // The letter's author is the company: checked before anything is sent, as a nota's data
    // are, since a letter without its CNPJ is refused by the layout's schema.
    const QString autor = Format::onlyDigits(sCNPJ);
    if (!(autor.size() == 14 && ValidarCNPJ(autor)) && !(autor.size() == 11 && ValidarCPF(autor))) {
        JvGIFAnimatorProgresso->stop();
        JvGIFAnimatorProgresso->hide();
        lbl_RespostaSEFAZ->hide();
        img_Resposta->hide();
        passo(lbl_validar, QStringLiteral("Problemas na carta de correção"), img_validando, img_validado,
              img_validando_nao, 2);
        lbl_ok->setText(QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
        lbl_ok->show();
        img_ok_nao->show();
        bbFechar->setEnabled(true);
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rO CNPJ do emitente não foi encontrado: confira o CNPJ "
                                         "e o município no cadastro da Empresa.\rA Carta de Correção não "
                                         "foi enviada à SEFAZ."));
        abortSilently();
    }
    QString chave;
    QString prova;
    QString nome;
    try {
        chave = chaveDoBox();
        if (chave.isEmpty())
            throw Error(QStringLiteral("A chave de acesso deve ter 44 dígitos."));
        // The consumer's invoice has no correction letter: the authority refuses the event.
        if (chave.mid(20, 2) == QLatin1String("65"))
            throw Error(QStringLiteral("A Carta de Correção não se aplica à NFC-e (modelo 65): "
                                       "nada foi enviado à SEFAZ."));
        TEventoNFe &eventos = m_nfe->EventoNFe();
        eventos.Evento.Clear();
        TInfEvento &ev = eventos.Evento.New()->InfEvento;
        ev.tpEvento = teCCe;
        ev.dhEvento = m_nfe->Agora();
        ev.chNFe = chave;
        ev.CNPJ = sCNPJ;
        ev.nSeqEvento = nIDCarta;
        ev.detEvento.xCorrecao = EditJustificativa->text();
        m_nfe->EnviarEvento(nIDCarta);
        const TRetInfEvento &ret = eventos.Evento.Items(0).RetInfEvento;
        if (ret.cStat == 135 || ret.cStat == 136) {
            // Registered: the result and the proof are recorded before anything else can fail.
            JvGIFAnimatorProgresso->stop();
            JvGIFAnimatorProgresso->hide();
            img_ok->show();
            lbl_ok->setText(ret.xMotivo);
            lbl_ok->show();
            bProcesso_Geracao_OK = true;
            WS_cStat = ret.cStat;
            sWS_Protocolo = ret.nProt;
            sRespostaSEFAZ = QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo;
            EditChave->show();
            EditChave->setReadOnly(true);
            lbl_ChaveAcesso->show();
            bbDANFE->setEnabled(true);
            bbEnviarEmail->setEnabled(true);
            bbCancelarNFe->setEnabled(false);
            sIDCarta = QStringLiteral("%1").arg(nIDCarta, 2, 10, QLatin1Char('0'));
            nome = QStringLiteral("110110") + chave + sIDCarta
                + QStringLiteral("-procEventoNFe.xml");
            prova = sCaminhoXML + QStringLiteral("/NFe/Evento_Log/") + nome;
            if (!QFileInfo::exists(prova) && !ret.NomeArquivo.isEmpty())
                prova = ret.NomeArquivo;
            const QString pastaCCe = sCaminhoXML + QStringLiteral("/NFe/CCe/");
            QDir().mkpath(pastaCCe);
            if (!QFileInfo::exists(pastaCCe + nome)) {
                // The proof the authority returned, kept whether or not the component saved
                // its own copy of it.
                if (QFileInfo::exists(prova)) {
                    QFile::copy(prova, pastaCCe + nome);
                } else if (!ret.XML.isEmpty()) {
                    QFile f(pastaCCe + nome);
                    if (f.open(QIODevice::WriteOnly))
                        f.write(ret.XML.toUtf8());
                }
            }
            if (QFileInfo::exists(pastaCCe + nome))
                prova = pastaCCe + nome;
            sNomeCaminhoArquivoXML = pastaCCe + nome;
        } else {
            MemoInfo->clear();
            passo(lbl_validar, QStringLiteral("Problemas na carta de correção"), img_validando,
                  img_validado, img_validando_nao, 2);
            MemoInfo->appendPlainText(
                QStringLiteral("Alerta : analisar os erros apontados abaixo. NFe:") + sNumNF);
            MemoInfo->appendPlainText(QStringLiteral("Alertas: ") + ret.xMotivo);
            MemoInfo->show();
            JvGIFAnimatorProgresso->stop();
            JvGIFAnimatorProgresso->hide();
            throw Error(QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo);
        }
    } catch (const std::exception &e) {
        JvGIFAnimatorProgresso->stop();
        JvGIFAnimatorProgresso->hide();
        img_Resposta->hide();
        img_resposta_nao->show();
        lbl_RespostaSEFAZ->setText(QStringLiteral("Erro...Exception."));
        bProcesso_Geracao_OK = false;
        WS_cStat = 0;
        sRespostaSEFAZ.clear();
        sWS_Protocolo.clear();
        lbl_ok->setText(QStringLiteral("Não foi possível enviar a Carta de Correção da NF-e"));
        lbl_ok->show();
        img_ok_nao->show();
        bbCancelarNFe->setEnabled(false);
        QCoreApplication::processEvents();
        repaint();
        Messages::bringApplicationToFront();
        bbFechar->setEnabled(true);
        Messages::error(QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\r")
                        + QStringLiteral("Retorno cStat:") + QString::number(WS_cStat)
                        + QStringLiteral("\r") + QStringLiteral("Retorno sWS_Protocolo:")
                        + sWS_Protocolo + QStringLiteral("\r") + QStringLiteral("Mensagem: ")
                        + QString::fromUtf8(e.what()));
        return;
    }

    // The letter is registered and recorded: printing and mailing it are extras whose failure
    // is told, never turned into a failed letter (the next one would repeat its number).
    try {
        const QString pastaCCe = sCaminhoXML + QStringLiteral("/NFe/CCe/");
        PreencherDestinatario();
        pausa(500);
        imprimirEvento(chave, prova, pastaCCe, true);
        pausa(500);
        EnviarEmailEvento(false, pastaCCe + nome);
    } catch (const AbortError &) {
        // a missing address or mail account, already told
    } catch (const std::exception &e) {
        MemoInfo->appendPlainText(QStringLiteral("Atenção: ") + QString::fromUtf8(e.what()));
        MemoInfo->show();
        bbFechar->setEnabled(true);
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rA Carta de Correção foi registrada na SEFAZ "
                                         "(protocolo %1), mas não foi possível enviá-la por "
                                         "e-mail ao destinatário:\r%2")
                              .arg(sWS_Protocolo, QString::fromUtf8(e.what())));
    }
    bbFechar->setEnabled(true);
}

void TfProgresso_NFe_NFCe::PrepararInutilizacao()
{
    verificarConexaoDaVista();
    prepararVistaDeEvento();
    lbl_validar->setText(QStringLiteral("Inutilizar NF-e"));
    lbl_validar->show();
    EditChave->hide();
    lbl_ChaveAcesso->hide();
    lblStatus->hide();
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);
    btnAbortar->setEnabled(false);
    btnInutilizar->setEnabled(true);
}

void TfProgresso_NFe_NFCe::btnInutilizarClick()
{
    const QString just = EditJustificativa->text().trimmed();
    if (just.isEmpty() || just.size() < 15) {
        Messages::bringApplicationToFront();
        Messages::warning(just.isEmpty()
                              ? QStringLiteral("Atenção...\rÉ necessário informar uma "
                                               "justificativa para Inutilização da NF-e")
                              : QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 "
                                               "caracteres na justificativa."));
        EditJustificativa->setFocus();
        abortSilently();
    }
    InutilizarNFe();
}

void TfProgresso_NFe_NFCe::InutilizarNFe()
{
    if (EditJustificativa->text().trimmed().isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rÉ necessário informar uma justificativa "
                                         "para a Inutilização da NF-e"));
        EditJustificativa->setFocus();
        abortSilently();
    }
    const int numero = inteiro(sNumNF);
    inutilizar(numero, numero);
}

void TfProgresso_NFe_NFCe::InutilizarFaixa()
{
    verificarConexaoDaVista();
    prepararVistaDeEvento();
    lbl_validar->setText(QStringLiteral("Inutilizar NF-e"));
    lbl_validar->show();
    EditChave->hide();
    lbl_ChaveAcesso->hide();
    lblStatus->hide();
    bbDANFE->setEnabled(false);
    bbEnviarEmail->setEnabled(false);
    bbCancelarNFe->setEnabled(false);
    btnAbortar->setEnabled(false);
    btnInutilizar->setEnabled(false);
    pDadosCancelamento->setEnabled(false);
    MemoInfo->clear();
    inutilizar(nNFInicial, nInicialFinal);
}

void TfProgresso_NFe_NFCe::inutilizar(int inicial, int final)
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TNFeInutilizacao &inut = *m_nfe->WebServices().Inutilizacao;
    inut.Clear();
    inut.CNPJ = r->Emit_CNPJ;
    inut.SetJustificativa(EditJustificativa->text());
    inut.Ano = dtDataEntrada.date().year();
    // The numbers of the document kind the job names: an NFC-e's are voided as model 65.
    inut.Modelo = Tipo_Geracao_NF == obNFCe ? 65 : 55;
    inut.Serie = iSerie;
    inut.NumeroInicial = inicial;
    inut.NumeroFinal = final;
    inut.Executar();
    MemoInfo->setPlainText(inut.xMotivo);
    WS_cStat = inut.cStat;
    DescricaoRetornoSEFAZ(WS_cStat);
    sRespostaSEFAZ = inut.xMotivo;
    MemoInfo->show();
    if (inut.cStat == 102) {
        lbl_ok->setText(QStringLiteral("NF-e inutilizada com sucesso!!!"));
        lbl_ok->show();
        img_ok->show();
    } else {
        lbl_ok->setText(QStringLiteral("Não foi possível inutilizar a NF-e"));
        lbl_ok->show();
        img_ok_nao->show();
        Messages::error(QStringLiteral("Resposta SEFAZ:") + sRespostaSEFAZ + QStringLiteral("\r")
                        + QStringLiteral("Retorno cStat:") + QString::number(WS_cStat));
    }
    bbCancelarNFe->setEnabled(false);
}

QStringList TfProgresso_NFe_NFCe::corpoDoEmail(const QString &titulo, const QString &chave) const
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    QStringList corpo;
    if (!titulo.isEmpty())
        corpo << titulo;
    corpo << QStringLiteral("Segue arquivo XML gerado pela Empresa : ") + r->Emit_Fantsia
          << QStringLiteral("Razão Social : ") + r->Emit_Razao
          << QStringLiteral("Chave de Acesso : ") + chave;
    // The company's own text closes the message, line by line as it was typed.
    if (!r->Email_Texto.trimmed().isEmpty()) {
        QString texto = r->Email_Texto;
        texto.remove(QLatin1Char('\r'));
        corpo << texto.split(QLatin1Char('\n'));
    }
    return corpo;
}

void TfProgresso_NFe_NFCe::EnviarEmailEvento(bool cancelamento, const QString &arquivoEvento)
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    // A recipient without an e-mail address is sent nothing, and that is no fault of the
    // event (the user's own "Enviar E-mail" still says why nothing went).
    if (Dest_email.trimmed().isEmpty())
        return;
    if (r->Email_Servidor_SMTP.trimmed().isEmpty()
        || r->Email_USUARIO.trimmed().isEmpty() || r->Email_SENHA.trimmed().isEmpty()) {
        bbEnviarEmailClick(); // tells what is missing
        return;
    }
    lbl_ok->setText(QStringLiteral("Aguarde... Enviando Email ao destinatário"));
    lbl_ok->show();
    lbl_RespostaSEFAZ->clear();
    QCoreApplication::processEvents();
    configurarEmail();
    QString assunto = r->Email_Assunto.trimmed();
    if (assunto.isEmpty())
        assunto = (cancelamento ? QStringLiteral("Cancelamento da NF-e ")
                                : QStringLiteral("Carta de Correção da NF-e "))
            + sNumNF;
    // The event file and its PDF, written again from the stored files.
    const QString chave = chaveDoBox();
    const QStringList corpo = corpoDoEmail(cancelamento ? QStringLiteral("Cancelamento de NF-e")
                                                        : QStringLiteral("Carta de Correção de NF-e"),
                                           chave);
    const QString pdf = imprimirEvento(chave, arquivoEvento, QFileInfo(arquivoEvento).path() + QLatin1Char('/'),
                                       false);
    QStringList anexos{arquivoEvento};
    if (!pdf.isEmpty())
        anexos << pdf;
    m_nfe->EnviarEmail(Dest_email.trimmed(), assunto, corpo, {Dest_email.trimmed()}, anexos);
    lblStatus->setText(QStringLiteral("Email enviado com sucesso!"));
    lblStatus->show();
    lbl_ok->setText(QStringLiteral("Processo concluído com sucesso!"));
    bbFechar->setEnabled(true);
}
