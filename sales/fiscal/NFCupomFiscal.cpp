// The sale screen's fiscal controls: which emission window each button uses, the controls'
// state for the sale shown, and the sale's correction-letter list.

#include "sales/NFCupom.h"
#include "core/ScreenRights.h"

#include "data/ClientSession.h"
#include "data/DMClient.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/import/ImportaXMLNfe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "core/SaleRecords.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent owns the button, so nothing here deletes it. The object name can differ from the C++
// field: btnEmitirNFCe carries "sbEmitirNFCe", so search by the name passed here when looking a
// control up at run time.
QPushButton *botaoFiscal(const QString &texto, QWidget *parent, const char *nome)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Reads one column of the sale's row, trimmed. A closed or empty dataset gives an empty string
// instead of an error, so callers can compare the result with a status letter without first
// testing that a sale is loaded.
QString campoVenda(const char *nome)
{
    ClientDataSet *cab = saleRecords().cdsCupomFiscal;
    if (!cab->active() || cab->isEmpty())
        return QString();
    return cab->fieldByName(QString::fromLatin1(nome))->asString().trimmed();
}

// The document a sale already has, by the model its stored key names ("55" NF-e, "65" NFC-e),
// and whether it was issued off-line or in contingency (the key's emission type): one
// authorised, denied or issued off-line and waiting to be sent; empty otherwise (a key kept
// from a refused or unsent document, whose number may go again).
struct DocumentoDaVenda
{
    // Empty when the sale has no document that counts. The other two fields mean something only
    // when this one is filled, so test it first, as umDocumentoPorVenda does.
    QString modelo;
    bool contingencia = false;
    QString numero;
};

DocumentoDaVenda documentoDaVenda()
{
    DocumentoDaVenda d;
    const QString chave = campoVenda("CHAVE_ACESSO");
    const QString situacao = campoVenda("NFE_SITUACAO");
    // 43 characters are enough, because the sale keeps the check digit apart and the last position
    // read below is 34. The status must be A, D or X: a key left on a sale with status R or E
    // gives an empty result and does not block another document.
    if (chave.size() < 43
        || !(situacao == QLatin1String("A") || situacao == QLatin1String("D")
             || situacao == QLatin1String("X")))
        return d;
    // Positions count from 0 in the access key: state 2, year and month 4, CNPJ 14, then the model
    // at 20, series 3, number 9, and the emission type at 34. A key with "65" at 20 and "9" at 34
    // is an NFC-e issued off-line; "1" at 34 is normal emission.
    d.modelo = chave.mid(20, 2);
    d.contingencia = chave.mid(34, 1) != QLatin1String("1");
    d.numero = campoVenda("NUMERO");
    return d;
}

// The captions of the fiscal status box.
QString legendaSituacao(const QString &letra)
{
    // Static, so the table is built once, on the first call. A letter that is not in it, or an
    // empty status, gives an empty caption and the label goes blank.
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("E"), QStringLiteral("E- Em digitação")},
        {QStringLiteral("A"), QStringLiteral("A- Autorizada")},
        {QStringLiteral("C"), QStringLiteral("C- Cancelada")},
        {QStringLiteral("D"), QStringLiteral("D- Denegada")},
        {QStringLiteral("R"), QStringLiteral("R- Rejeitada")},
        {QStringLiteral("X"), QStringLiteral("X- Contigência")},
        {QStringLiteral("I"), QStringLiteral("I- Integra txt SEFAZ")},
        {QStringLiteral("L"), QStringLiteral("L- Lote em Proc.")},
        {QStringLiteral("N"), QStringLiteral("N- Inutilizada")}};
    return legendas.value(letra);
}

// Tells a button which window to use: 0 leads to the Integrador variant, any other number to the
// Tuca one. The settings are opened if needed and read from their first row. With no settings row
// the answer is 0, so the Integrador is the default.
int formaEmitir(const char *coluna)
{
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    geral->first();
    return geral->isEmpty() ? 0 : geral->fieldByName(QString::fromLatin1(coluna))->asInteger();
}

} // namespace

// Creates the fiscal controls and wires them. It builds on TabInfoAdicionais, ToolBar,
// tbsTributacao, DBEditNUMERO and btnVisualizarCCe, which it does not create, so those must exist
// first. It must also run before AjustarTelaConfigNFe, which uses the buttons made here.
void TfNFCupom::construirFiscal()
{
    // --- the document buttons, on the additional-information page ----------------------------
    auto *grupo = new QGroupBox(QStringLiteral(" NF-e / NFC-e "), TabInfoAdicionais);
    grupo->setObjectName(QStringLiteral("gbDocumentoFiscal"));
    auto *g = new QGridLayout(grupo);
    lblSituacaoNFe = new QLabel(grupo);
    lblSituacaoNFe->setObjectName(QStringLiteral("lblSituacaoNFe"));
    lblSituacaoNFe->setStyleSheet(QStringLiteral("font-weight: bold"));
    // The emission buttons head the document's actions: a closed sale's NFC-e or NF-e is
    // issued where its status, preview and DANFE are.
    btnEmitirNFCe = botaoFiscal(QStringLiteral("Emitir NFC-e - F8"), grupo, "sbEmitirNFCe");
    btnEmitirNFe = botaoFiscal(QStringLiteral("Emitir NF-e - F10"), grupo, "sbEmitirNFe");
    btnEmitirNFeContigencia = botaoFiscal(QStringLiteral("Emitir NF-e Contingência"), grupo,
                                          "btnEmitirNFeContigencia");
    btnLoteProc = botaoFiscal(QStringLiteral("Verificar NF-e"), grupo, "btnLoteProc");
    btnPreVisualizar = botaoFiscal(QStringLiteral("Pré Visualizar NFe"), grupo, "btnPreVisualizar");
    bbReimprimirDANFE = botaoFiscal(QStringLiteral("Visualizar DANFE"), grupo, "bbReimprimirDANFE");
    bbCancelarNFe = botaoFiscal(QStringLiteral("Cancelar NF-e"), grupo, "bbCancelarNFe");
    btnInutilizar = botaoFiscal(QStringLiteral("Inutilizar NF-e"), grupo, "btnInutilizar");
    btnFuncAdm = botaoFiscal(QStringLiteral("Funções Admin da NFe"), grupo, "btnFuncAdm");
    g->addWidget(new QLabel(QStringLiteral("Status SEFAZ :"), grupo), 0, 0);
    g->addWidget(lblSituacaoNFe, 0, 1, 1, 3);
    // The emission buttons on a row of their own: a company that issues neither has it hidden
    // whole, with no gap among the other actions.
    g->addWidget(btnEmitirNFCe, 1, 0);
    g->addWidget(btnEmitirNFe, 1, 1);
    // Four buttons to a row, starting at row 2: index 3 (bbReimprimirDANFE) lands on row 2, column
    // 3, and index 4 (bbCancelarNFe) on row 3, column 0. The notice label is fixed on row 4, so a
    // list of more than eight buttons would run into it.
    const QList<QPushButton *> botoes = {btnEmitirNFeContigencia, btnLoteProc, btnPreVisualizar,
                                         bbReimprimirDANFE, bbCancelarNFe, btnInutilizar, btnFuncAdm};
    for (int i = 0; i < botoes.size(); ++i)
        g->addWidget(botoes[i], 2 + i / 4, i % 4);
    // Where the emission is switched on, for a company that issues neither document yet.
    lblEmissorNaoConfigurado = new QLabel(
        QStringLiteral("A empresa ainda não emite NF-e nem NFC-e: escolha \"Sim\" em \"Usar NFC-e na venda "
                       "ao Cliente\" ou em \"Usar NF-e direto ( sem integração )\" no Cadastro da Empresa, "
                       "aba \"Configurações NF-e / NFC-e ( Funcional Vendas )\"."),
        grupo);
    lblEmissorNaoConfigurado->setObjectName(QStringLiteral("lblEmissorNaoConfigurado"));
    lblEmissorNaoConfigurado->setWordWrap(true);
    lblEmissorNaoConfigurado->setStyleSheet(QStringLiteral("color: #a51d2d"));
    // Starts hidden; AjustarTelaConfigNFe decides whether it shows, once the issuer settings are
    // read.
    lblEmissorNaoConfigurado->setVisible(false);
    g->addWidget(lblEmissorNaoConfigurado, 4, 0, 1, 4);
    if (auto *form = qobject_cast<QFormLayout *>(TabInfoAdicionais->layout()))
        form->addRow(grupo);

    // The number field's menu, also behind "Funções Admin da NFe".
    auto *menuNumero = new QMenu(this);
    menuNumero->setObjectName(QStringLiteral("PopupMenuNumero"));
    AjustarnmerodessaNFeSeroprximovalordasequencia1 = menuNumero->addAction(
        QStringLiteral("Ajustar número dessa NF-e (Será o próximo valor da sequência)"));
    AjustarnmerodessaNFeSeroprximovalordasequencia1->setObjectName(
        QStringLiteral("AjustarnmerodessaNFeSeroprximovalordasequencia1"));
    // The same menu serves two places. As the button's own menu it opens on a click, which is why
    // btnFuncAdm has no entry in the click table below; the number field pops it up on a right
    // click.
    btnFuncAdm->setMenu(menuNumero);
    DBEditNUMERO->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point relative to the field, while popup wants screen coordinates.
    connect(DBEditNUMERO, &QWidget::customContextMenuRequested, this,
            [this, menuNumero](const QPoint &p) { menuNumero->popup(DBEditNUMERO->mapToGlobal(p)); });

    // --- "Exp / Imp" of the toolbar -----------------------------------------------------------
    auto *menuExpImp = new QMenu(this);
    menuExpImp->setObjectName(QStringLiteral("PopupMenuExpImp"));
    ac_GerarNFe = new QAction(QStringLiteral("Gerar NF-e em texto Integração"), this);
    ac_GerarNFe->setObjectName(QStringLiteral("ac_GerarNFe"));
    menuExpImp->addAction(ac_GerarNFe);
    GerartextoNFeVriasNotas1 = menuExpImp->addAction(QStringLiteral("Gerar NF-e em texto Várias Notas"));
    GerartextoNFeVriasNotas1->setObjectName(QStringLiteral("GerartextoNFeVriasNotas1"));
    ImportarXMLNFe1 = menuExpImp->addAction(QStringLiteral("Importar XML/TXT NF-e"));
    ImportarXMLNFe1->setObjectName(QStringLiteral("ImportarXMLNFe1"));
    tbtnExpImp = new QToolButton(ToolBar);
    tbtnExpImp->setObjectName(QStringLiteral("tbtnExpImp"));
    tbtnExpImp->setText(QStringLiteral("Exp / Imp"));
    tbtnExpImp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button has no action of its own, so a plain click opens the menu at once.
    tbtnExpImp->setPopupMode(QToolButton::InstantPopup);
    tbtnExpImp->setMenu(menuExpImp);
    ToolBar->addWidget(tbtnExpImp);

    // --- the correction letters, on the totals page -----------------------------------------
    auto *cce = new QGroupBox(QStringLiteral("  Carta de Correção Eletrônica (CC-e)  "), tbsTributacao);
    cce->setObjectName(QStringLiteral("gbCCe"));
    auto *cl = new QGridLayout(cce);
    GridCCe = new DataGrid(cce);
    GridCCe->setObjectName(QStringLiteral("GridCCe"));
    GridCCe->setReadOnly(true);
    // The grid and edtCCe share this dataset, so the text box shows and edits the letter of the
    // current grid row, and the change and delete buttons act on that same row.
    GridCCe->setDataSet(invoicingData().cdsCupomFiscalCCE);
    GridCCe->dataModel()->setColumns({QStringLiteral("NUMERO"), QStringLiteral("CARTA_CORRECAO")},
                                     {QStringLiteral("Nº"), QStringLiteral("Correção")});
    GridCCe->horizontalHeader()->setStretchLastSection(true);
    edtCCe = new QPlainTextEdit(cce);
    edtCCe->setObjectName(QStringLiteral("edtCCe"));
    edtCCe->setPlaceholderText(QStringLiteral("Texto da correção"));
    edtCCe->setReadOnly(true);
    edtCCe->setMaximumHeight(90);
    FieldBinding::bind(edtCCe, invoicingData().cdsCupomFiscalCCE, QStringLiteral("CARTA_CORRECAO"));
    BtnInserirCCe = botaoFiscal(QStringLiteral("Inserir"), cce, "BtnInserirCCe");
    btnAlterarCCe = botaoFiscal(QStringLiteral("Alterar"), cce, "btnAlterarCCe");
    btnExcluirCCe = botaoFiscal(QStringLiteral("Excluir"), cce, "btnExcluirCCe");
    sbSalvarCCe = botaoFiscal(QStringLiteral("Salvar"), cce, "sbSalvarCCe");
    sbCancelarCCe = botaoFiscal(QStringLiteral("Cancelar"), cce, "sbCancelarCCe");
    ebEnviarCCe = botaoFiscal(QStringLiteral("Enviar CC-e"), cce, "ebEnviarCCe");
    // This button is not created here. It is renamed, and cb->addWidget further down moves it into
    // the group's button row.
    btnVisualizarCCe->setObjectName(QStringLiteral("spbVisualizarCCE"));
    cl->addWidget(GridCCe, 0, 0, 1, 3);
    cl->setRowStretch(0, 1);
    cl->addWidget(new QLabel(QStringLiteral("Texto da correção :"), cce), 1, 0, 1, 3);
    cl->addWidget(edtCCe, 2, 0, 1, 3);
    auto *cb = new QHBoxLayout;
    for (QPushButton *b : {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, sbSalvarCCe, sbCancelarCCe})
        cb->addWidget(b);
    cb->addStretch(1);
    cb->addWidget(ebEnviarCCe);
    cb->addWidget(btnVisualizarCCe);
    cl->addLayout(cb, 3, 0, 1, 3);
    // rowCount() is read before the group is added, so the group takes the first row below the
    // existing ones and spans the full width.
    if (auto *trib = qobject_cast<QGridLayout *>(tbsTributacao->layout()))
        trib->addWidget(cce, trib->rowCount(), 0, 1, trib->columnCount());
    // Sets the state of the correction-letter buttons through their fields, so it has to come
    // after they are all created.
    modoEdicaoCCe(false);

    // --- events -------------------------------------------------------------------------------
    const std::pair<QPushButton *, void (TfNFCupom::*)()> cliques[] = {
        {btnEmitirNFe, &TfNFCupom::sbEmitirNFeClick},
        {btnEmitirNFCe, &TfNFCupom::sbEmitirNFCeClick},
        {btnEmitirNFeContigencia, &TfNFCupom::btnEmitirNFeContigenciaClick},
        {btnLoteProc, &TfNFCupom::btnLoteProcClick},
        {btnPreVisualizar, &TfNFCupom::btnPreVisualizarClick},
        {bbReimprimirDANFE, &TfNFCupom::bbReimprimirDANFEClick},
        {bbCancelarNFe, &TfNFCupom::bbCancelarNFeClick},
        {btnInutilizar, &TfNFCupom::btnInutilizarClick},
        {ebEnviarCCe, &TfNFCupom::ebEnviarCCeClick},
        {btnVisualizarCCe, &TfNFCupom::spbVisualizarCCEClick},
        {BtnInserirCCe, &TfNFCupom::BtnInserirCCeClick},
        {btnAlterarCCe, &TfNFCupom::btnAlterarCCeClick},
        {btnExcluirCCe, &TfNFCupom::btnExcluirCCeClick},
        {sbSalvarCCe, &TfNFCupom::sbSalvarCCeClick},
        {sbCancelarCCe, &TfNFCupom::sbCancelarCCeClick}};
    // The init-capture copies the member pointer. A structured binding cannot be captured directly
    // in C++17, and a reference into cliques would dangle, since that array ends with this method
    // while the handlers live on.
    for (const auto &[b, metodo] : cliques)
        Handlers::connect(b, &QPushButton::clicked, this, [this, m = metodo] { (this->*m)(); });
    Handlers::onTriggered(ac_GerarNFe, this, &TfNFCupom::ac_GerarNFeExecute);
    Handlers::onTriggered(GerartextoNFeVriasNotas1, this, &TfNFCupom::GerartextoNFeVriasNotas1Click);
    Handlers::onTriggered(ImportarXMLNFe1, this, &TfNFCupom::ImportarXMLNFe1Click);
    Handlers::onTriggered(AjustarnmerodessaNFeSeroprximovalordasequencia1, this,
                          &TfNFCupom::AjustarnmerodessaNFeSeroprximovalordasequencia1Click);
}

// --- the controls for the sale shown -------------------------------------------------------------

void TfNFCupom::AjustarTelaConfigNFe()
{
    // The state is worked out in layers: closing state, then issuer settings and status, then the
    // two vetoes at the end. A later layer overrules an earlier one, so a rule that must win
    // belongs after the issuer block. Only type "C" gets its emission buttons enabled here.
    const bool venda = vTipoCupomCouT == QLatin1String("C");
    const bool fechada = campoVenda("VALIDADO") == QLatin1String("S");
    const QString situacao = campoVenda("NFE_SITUACAO");

    // Closing state.
    ImageValidadorOK->setVisible(fechada);
    ImageValidadorNao->setVisible(!fechada);
    ac_reimpressao->setEnabled(fechada);
    tbtnAuxiliar->setEnabled(fechada);
    btnFecharCupom->setVisible(!fechada);
    btnReabrirCupom->setVisible(fechada);
    if (!fechada) {
        btnEmitirNFCe->setEnabled(false);
        btnEmitirNFe->setEnabled(false);
    } else if (venda) {
        btnEmitirNFCe->setEnabled(true);
        btnEmitirNFe->setEnabled(true);
    }

    // Issuer settings: an NFC-e issuer first, then a direct NF-e issuer.
    TConfiguracao_NFe_NFCe *cfg = TConfiguracao_NFe_NFCe::GetInstance();
    // A negative index means the grid has no such column; in that case only the filter's label and
    // box are switched.
    const int colunaSituacao = Grid->dataModel()->columnOf(QStringLiteral("xStatusNFe"));
    auto filtroSefaz = [&](bool visivel) {
        lbl_FiltroSEFAZ->setVisible(visivel);
        cboxFiltroSEFAZ->setVisible(visivel);
        if (colunaSituacao >= 0)
            Grid->setColumnHidden(colunaSituacao, !visivel);
    };
    if (lblEmissorNaoConfigurado)
        lblEmissorNaoConfigurado->setVisible(cfg->Emit_Usar_NFCe() != QLatin1String("S")
                                             && cfg->Emit_Usar_NFe_Direto() != QLatin1String("S"));
    // This setting is tested first, so a company with both settings at "S" takes this branch and
    // the direct NF-e rules below do not apply to it. Status A closes NFC-e emission and opens
    // reprint and cancellation.
    if (cfg->Emit_Usar_NFCe() == QLatin1String("S")) {
        filtroSefaz(true);
        if (venda)
            btnEmitirNFCe->setVisible(true);
        if (situacao == QLatin1String("A")) {
            btnEmitirNFCe->setEnabled(false);
            bbReimprimirDANFE->setEnabled(true);
            bbCancelarNFe->setEnabled(true);
            bbCancelarNFe->setText(QStringLiteral("Cancelar NFC-e"));
        }
    } else if (cfg->Emit_Usar_NFe_Direto() == QLatin1String("S")) {
        filtroSefaz(true);
        btnEmitirNFCe->setVisible(false);
        if (venda)
            btnEmitirNFe->setVisible(true);
        // Sets both emission buttons together, although the NFC-e one is hidden in this branch, so
        // their states cannot drift apart.
        auto emitir = [&](bool sim) {
            btnEmitirNFCe->setEnabled(sim);
            btnEmitirNFe->setEnabled(sim);
        };
        // With D or R there is no authorised document to print or cancel, so those buttons close,
        // while a sale of type "C" gets its emission buttons back.
        if (situacao == QLatin1String("D") || situacao == QLatin1String("R")) {
            bbReimprimirDANFE->setEnabled(false);
            bbCancelarNFe->setEnabled(false);
            if (venda)
                emitir(true);
            btnInutilizar->setEnabled(false);
        } else if (situacao == QLatin1String("E") || situacao == QLatin1String("I")) {
            if (venda) {
                bbReimprimirDANFE->setEnabled(false);
                bbCancelarNFe->setEnabled(false);
                emitir(true);
            }
        } else if (situacao == QLatin1String("A")) {
            // The authorised document exists, so it can be printed or cancelled; emitting,
            // previewing and voiding the number close.
            bbReimprimirDANFE->setEnabled(true);
            bbCancelarNFe->setEnabled(true);
            emitir(false);
            btnPreVisualizar->setEnabled(false);
            btnInutilizar->setEnabled(false);
        } else if (situacao == QLatin1String("C") || situacao == QLatin1String("N")) {
            bbReimprimirDANFE->setEnabled(false);
            bbCancelarNFe->setEnabled(false);
            emitir(false);
            btnPreVisualizar->setEnabled(false);
            btnInutilizar->setEnabled(false);
            // A voided number also closes the status query and the contingency button. A cancelled
            // document (C) leaves these two as they were.
            if (situacao == QLatin1String("N")) {
                btnLoteProc->setEnabled(false);
                btnEmitirNFeContigencia->setEnabled(false);
            }
        }
    } else {
        filtroSefaz(false);
        btnEmitirNFCe->setVisible(false);
        btnEmitirNFe->setVisible(false);
    }

    // An open sale never emits, whatever its status.
    if (!fechada) {
        // Needed although the closing block did the same. An open sale of type "C" with status E
        // is disabled up there, enabled again by emitir(true) in the direct NF-e branch, and ends
        // disabled here.
        btnEmitirNFCe->setEnabled(false);
        btnEmitirNFe->setEnabled(false);
    }
    // A sale whose NFC-e was issued off-line has its document: no NF-e in contingency for it.
    if (documentoDaVenda().modelo == QLatin1String("65"))
        btnEmitirNFeContigencia->setEnabled(false);
    lblSituacaoNFe->setText(legendaSituacao(situacao));
}

void TfNFCupom::dbFinalidadeChange()
{
    // The complement type belongs to the second entry of cbFinalidade alone. Any other index hides
    // it, including -1 when nothing is chosen.
    const bool complementar = cbFinalidade->currentIndex() == 1;
    cbTipoComplemento->setVisible(complementar);
    lblTipoComplemento->setVisible(complementar);
}

// --- dispatch ------------------------------------------------------------------------------------

bool TfNFCupom::conferirDadosDaEmissao()
{
    // What a document needs before any window (or number) is taken for it, named where the
    // user sets it: the company's NF-e settings, and the sale's purpose.
    // (Read on the server's dataset: the company registry may have its own open for editing.)
    if (!DMClient->Selecionar_Config_NFe_SDS(QStringLiteral(" and ID_EMPRESA=%1").arg(DMClient->idEmpresa_DM))) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rA empresa não tem as configurações da NF-e: "
                                         "cadastre-as no Cadastro da Empresa, aba \"Configura Dados NF-e\"."));
        return false;
    }
    // An empty or non-numeric purpose converts to 0 and is refused together with everything
    // outside 1 to 4, so a missing value needs no test of its own. With no sale loaded campoVenda
    // gives an empty string, which ends here too.
    const QString finalidade = campoVenda("FINALIDADE");
    if (finalidade.toInt() < 1 || finalidade.toInt() > 4) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\rA venda está sem a Finalidade da NF-e: escolha-a na aba "
                                         "\"Informações Adicionais NFe\"."));
        return false;
    }
    return true;
}

void TfNFCupom::sbEmitirNFeClick()
{
    if (!conferirDadosDaEmissao())
        return;
    // With 1 in FORMA_EMITIR_NFE the Tuca window runs; with 0, or without a settings row, the
    // Integrador does.
    if (formaEmitir("FORMA_EMITIR_NFE") != 0)
        EmitirNFeTuca();
    else
        EmitirNFeIntegrador();
}


// True lets the caller go on. Asking for the model the sale already has passes, so that document
// can be taken up again; only the other model is refused. With an off-line NFC-e on the sale
// modelo is "65", so a request for "55" warns and returns false.
bool TfNFCupom::umDocumentoPorVenda(const QString &modelo)
{
    // A sale is one document: an NFC-e issued off-line is the sale's, to be sent by "Verificar
    // NF-e", and an NF-e issued in contingency for it would sell the same goods twice (and
    // the reverse).
    const DocumentoDaVenda d = documentoDaVenda();
    if (d.modelo.isEmpty() || d.modelo == modelo)
        return true;
    const QString existente = d.modelo == QLatin1String("65") ? QStringLiteral("NFC-e")
                                                               : QStringLiteral("NF-e");
    // The wording for "55" speaks of contingency because, of the two callers here, the one passing
    // that model is btnEmitirNFeContigenciaClick.
    const QString pedido = modelo == QLatin1String("65") ? QStringLiteral("a NFC-e")
                                                          : QStringLiteral("a NF-e em contingência");
    Messages::bringApplicationToFront();
    // The five values go into a single arg call, so a percent sign inside one of them is not taken
    // for a place marker. Without contingency the third and fifth are empty and their places
    // simply vanish.
    Messages::warning(QStringLiteral("Atenção...\rEsta venda já tem a %1 nº %2%3: ela é o documento "
                                     "da venda e %4 não pode ser emitida para a mesma venda.%5")
                          .arg(existente, d.numero,
                               d.contingencia ? QStringLiteral(" emitida em contingência")
                                              : QString(),
                               pedido,
                               d.contingencia ? QStringLiteral("\rUse \"Verificar NF-e\" para "
                                                               "enviá-la.")
                                              : QString()));
    return false;
}

void TfNFCupom::sbEmitirNFCeClick()
{
    // Both checks tell the user themselves why they refuse, so a false only has to return.
    if (!conferirDadosDaEmissao())
        return;
    if (!umDocumentoPorVenda(QStringLiteral("65")))
        return;
    // An issuer that emits directly sends its NFC-e through the in-process window too.
    if (formaEmitir("FORMA_EMITIR_NFE") != 0)
        EmitirNFCeTuca();
    else
        EmitirNFCeIntegrador();
}

void TfNFCupom::btnEmitirNFeContigenciaClick()
{
    if (!conferirDadosDaEmissao())
        return;
    if (!umDocumentoPorVenda(QStringLiteral("55")))
        return;
    // The window follows FORMA_VISUALIZAR_PREDANFE, the setting the preview button also reads, so
    // this button can open a different window from the normal emission.
    if (formaEmitir("FORMA_VISUALIZAR_PREDANFE") != 0)
        EmitirNFeContingenciaTuca();
    else
        EmitirNFeContingenciaIntegrador();
}

void TfNFCupom::btnLoteProcClick()
{
    // Goes straight to the choice of window, without the checks made by the emission buttons, so
    // it also runs for a sale that has no purpose set.
    if (formaEmitir("FORMA_EMITIR_NFE") != 0)
        VerificarNFeTuca();
    else
        VerificarNFeIntegrador();
}

void TfNFCupom::btnPreVisualizarClick()
{
    if (!conferirDadosDaEmissao())
        return;
    if (formaEmitir("FORMA_VISUALIZAR_PREDANFE") != 0)
        PreVisualizarDANFETuca();
    else
        PreVisualizarDANFEIntegrador();
}

void TfNFCupom::bbReimprimirDANFEClick()
{
    ReimprimirDANFE();
}

void TfNFCupom::ebEnviarCCeClick()
{
    // The right is asked before the list is even looked at. A closed or empty list then stops with
    // a warning, so neither window opens without a letter to send.
    ScreenRights::exigirEscrita(this, "ebEnviarCCe");
    ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
    if (!cartas->active() || cartas->isEmpty()) {
        Messages::warning(QStringLiteral("Não existe nenhum registro para ser enviado para o Sefaz!"));
        return;
    }
    if (formaEmitir("FORMA_EMITIR_NFE") != 0)
        EnviarCCeTuca();
    else
        EnviarCCeIntegrador();
}

void TfNFCupom::spbVisualizarCCEClick()
{
    VisualizarCCe();
}

void TfNFCupom::bbCancelarNFeClick()
{
    // The right comes before the cancellation, and the stock step only after CancelarNFe returns
    // true; a false leaves the sale shown as it was.
    ScreenRights::exigirEscrita(this, "bbCancelarNFe");
    // An accepted cancellation has given the stock and money back: the sale is shown so.
    if (CancelarNFe())
        RetornarEstoqueCupom();
}

void TfNFCupom::btnInutilizarClick()
{
    InutilizarNFe();
}

void TfNFCupom::GerartextoNFeVriasNotas1Click()
{
    // A hook that has to be filled in from elsewhere. While it is empty the user gets a notice
    // instead of a call through an empty function.
    if (AbrirGerarTXTVariasNotas)
        AbrirGerarTXTVariasNotas(this);
    else
        Messages::information(QStringLiteral("Geração de texto de várias notas não disponível."));
}

void TfNFCupom::ImportarXMLNFe1Click()
{
    // The hook is filled by registeredImportaXMLNfe at the end of these sources; the "C" passed
    // here ends up in the dialog's sTipoNota.
    if (AbrirImportaXMLNfe)
        AbrirImportaXMLNfe(this, QStringLiteral("C"));
    else
        Messages::information(QStringLiteral("Importação de XML/TXT de NF-e não disponível."));
}

// --- correction letters --------------------------------------------------------------------------

void TfNFCupom::modoEdicaoCCe(bool editando)
{
    // While a letter is being typed only Salvar and Cancelar work, so no second row can be started
    // and nothing sent before the text is saved. This touches widgets only; the callers change the
    // dataset's own edit state.
    for (QPushButton *b : {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, ebEnviarCCe})
        b->setEnabled(!editando);
    sbSalvarCCe->setEnabled(editando);
    sbCancelarCCe->setEnabled(editando);
    edtCCe->setReadOnly(!editando);
}

namespace {

// Runs one correction-letter step and shows a std::exception as an error box, so a failing dataset
// call does not leave the click handler. The rest of the step after the throwing line is skipped,
// and other kinds of exception pass through.
template <typename Fn>
void guardaCCe(Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

void TfNFCupom::BtnInserirCCeClick()
{
    guardaCCe([this] {
        ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
        const int idCupom = DBEditIDCupom->text().trimmed().toInt();
        // The letters may not be loaded yet, and append needs an open dataset.
        if (!cartas->active())
            invoicingData().SelecionaCartaCorrecaoNFe(idCupom, clientSession().idEmpresa_DM);
        // Done before the row is appended, so the text box is already writable when it gets the
        // focus at the end.
        modoEdicaoCCe(true);
        cartas->append();
        cartas->fieldByName(QStringLiteral("IDCUPOM"))->setValue(idCupom);
        cartas->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        // Letters count up within the sale and company: a highest number of 2 makes this one 3.
        // The number is taken when the row is started, not when it is saved.
        cartas->fieldByName(QStringLiteral("NUMERO"))
            ->setValue(invoicingData().SelecionaMaxCartaCorrecaoNFe(idCupom, clientSession().idEmpresa_DM) + 1);
        edtCCe->setFocus();
    });
}

void TfNFCupom::btnAlterarCCeClick()
{
    guardaCCe([this] {
        ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
        // edit() needs a current row, so this returns before the mode changes and the buttons stay
        // as they were.
        if (!cartas->active() || cartas->isEmpty()) {
            Messages::information(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        modoEdicaoCCe(true);
        cartas->edit();
        edtCCe->setFocus();
    });
}

void TfNFCupom::btnExcluirCCeClick()
{
    // Asked outside guardaCCe, so whatever a refused right throws is not turned into an "Erro:"
    // box there.
    ScreenRights::exigirEscrita(this, "btnExcluirCCe");
    guardaCCe([this] {
        ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
        if (!cartas->active() || cartas->isEmpty()) {
            Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        // The deletion is sent at once rather than with a later save. Once the last letter is gone
        // there is nothing to view, so that button goes off.
        cartas->deleteRecord();
        cartas->applyUpdates(0);
        btnVisualizarCCe->setEnabled(!cartas->isEmpty());
    });
}

void TfNFCupom::sbSalvarCCeClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarCCe");
    guardaCCe([this] {
        ClientDataSet *cartas = invoicingData().cdsCupomFiscalCCE;
        modoEdicaoCCe(false);
        // post is called only while a row is open for editing; applyUpdates then sends the posted
        // change to the server.
        if (cartas->isEditing())
            cartas->post();
        cartas->applyUpdates(0);
        btnVisualizarCCe->setEnabled(!cartas->isEmpty());
    });
}

void TfNFCupom::sbCancelarCCeClick()
{
    guardaCCe([this] {
        modoEdicaoCCe(false);
        // Drops the unsaved text. After an insert the appended row goes too, so the next insert
        // can work out the same number again.
        invoicingData().cdsCupomFiscalCCE->cancel();
    });
}

namespace {

// The sale screen's "Importar XML/TXT NF-e".
const bool registeredImportaXMLNfe = [] {
    // The bool exists so that its initialiser runs at program start and fills the hook. The dialog
    // lives on the stack for the length of the modal run, and sTipoNota is set before exec so that
    // it is in place when the dialog opens.
    TfNFCupom::AbrirImportaXMLNfe = [](QWidget *owner, const QString &sTipoNota) {
        TfrmImportaXMLNfe tela(owner);
        tela.sTipoNota = sTipoNota;
        ModalRunner::exec(&tela);
    };
    return true;
}();

} // namespace
