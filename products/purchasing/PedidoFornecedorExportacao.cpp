// The purchase order screen's replication, its export to entry notas, the related items tab
// and the pre-billing tab.
#include "products/purchasing/PedidoFornecedor.h"

#include "core/ScreenRights.h"

#include "customers/ConsultaFornecedor.h"
#include "data/MessageWindow.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/AppLook.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/purchasing/PedidoCompraExportacao.h"
#include "products/purchasing/PurchasingData.h"
#include "products/purchasing/SaldarPedido.h"
#include "products/registry/ProductsData.h"
#include "products/warehouse/WarehouseData.h"
#include "screens/ConsultaProduto.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by replication and both exports, for when no order is open on the record page or none can
// be identified.
const QString kAbraPedido = QStringLiteral("Atenção...\rAbra o pedido para ser exportado.");

// The parent owns the button. For the delete and save buttons, the object name is the same text
// their handlers pass to ScreenRights::exigirEscrita.
QPushButton *botao(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A field the dataset does not have gives an empty text, so comparing it with "S" is simply false.
QString textoCampo(ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// Whole quantities are shown without decimals and the others with two: 3 gives "3" and 2.5 gives
// "2,50".
QString quantidadeTexto(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', v == std::floor(v) ? 0 : 2);
}

} // namespace

// Builds the toolbar entries, the search page's button and the two tabs of the record page, and
// connects them to their handlers. The toolbar, both pages and PaginaExtra with its original tabs
// must exist before it is called.
void TfPedidoFornecedor::criarAbasExportacao()
{
    // toolbar: replicate and the entry nota menu
    ac_replicar = new QAction(QStringLiteral("Replicar"), this);
    ac_replicar->setObjectName(QStringLiteral("ac_replicar"));
    ac_replicar->setToolTip(QStringLiteral("Replicar o pedido para outro fornecedor"));
    ac_replicar->setIcon(AppLook::icon(QStringLiteral("edit-copy")));
    // The existing tool button takes its text, icon and tooltip from the action, and a click on it
    // triggers the action. That is why only the action is connected.
    tbtnAuxiliar->setDefaultAction(ac_replicar);
    tbtnAuxiliar->setVisible(true);
    Handlers::connect(ac_replicar, &QAction::triggered, this, [this] { ac_replicarExecute(); });
    PopupMenuNFEntrada = new QMenu(this);
    PopupMenuNFEntrada->setObjectName(QStringLiteral("PopupMenuNFEntrada"));
    ParaNFEntradaTotal1 = PopupMenuNFEntrada->addAction(QStringLiteral("Exportar Para NF. Entrada (Total)"));
    ParaNFEntradaTotal1->setObjectName(QStringLiteral("ParaNFEntradaTotal1"));
    riNFEntrada = PopupMenuNFEntrada->addAction(QStringLiteral("Exportar Para NF. Entrada (Parcial)"));
    riNFEntrada->setObjectName(QStringLiteral("riNFEntrada"));
    Handlers::connect(ParaNFEntradaTotal1, &QAction::triggered, this, [this] { ParaNFEntradaTotal1Click(); });
    Handlers::connect(riNFEntrada, &QAction::triggered, this, [this] { riNFEntradaClick(); });
    tbtnNFEntrada = new QToolButton(ToolBar);
    tbtnNFEntrada->setObjectName(QStringLiteral("tbtnNFEntrada"));
    tbtnNFEntrada->setText(QStringLiteral("NF. Entrada"));
    tbtnNFEntrada->setToolTip(QStringLiteral("Exportar o pedido para a Nota Fiscal de Entrada"));
    tbtnNFEntrada->setMenu(PopupMenuNFEntrada);
    // With InstantPopup a click opens the menu straight away. The button has no action of its own;
    // the user must choose between the total and the partial export.
    tbtnNFEntrada->setPopupMode(QToolButton::InstantPopup);
    tbtnNFEntrada->setIcon(AppLook::icon(QStringLiteral("document-send")));
    tbtnNFEntrada->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Beside "Replicar", before "Sair".
    const QList<QAction *> lugares = ToolBar->actions();
    // The new button goes before the toolbar's last action, which is "Sair". On an empty toolbar
    // the null position makes insertWidget append instead.
    ToolBar->insertWidget(lugares.isEmpty() ? nullptr : lugares.last(), tbtnNFEntrada);

    // search page: the period summary of the billing forecasts
    sbRelResumoPeriodo = botao(painelConsRapida, "sbRelResumoPeriodo",
                               QStringLiteral("Relatório Detalhado do Pedido"));
    if (auto *barra = qobject_cast<QBoxLayout *>(painelConsRapida->layout()))
        barra->addWidget(sbRelResumoPeriodo);
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });

    // the record page's tabs: related items and pre-billing
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    // Created without a parent because insertTab below takes it over.
    tabProdRelac = new QWidget;
    tabProdRelac->setObjectName(QStringLiteral("tabProdRelac"));
    // A hidden tab keeps its index, so position 1 still counts the page hidden above.
    PaginaExtra->insertTab(1, tabProdRelac, QStringLiteral("Produtos Relacionados"));
    // The existing history page is reused for pre-billing: here it gets a new title, and further
    // down its layout and contents.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Pré Faturamento"));
    PaginaExtra->setMinimumHeight(230);

    auto *relac = new QVBoxLayout(tabProdRelac);
    auto *botoes = new QHBoxLayout;
    spbInserirRelac = botao(tabProdRelac, "spbInserirRelac", QStringLiteral("Inserir"));
    spbAlterarRelac = botao(tabProdRelac, "spbAlterarRelac", QStringLiteral("Alterar"));
    spbExcluirRelac = botao(tabProdRelac, "spbExcluirRelac", QStringLiteral("Excluir"));
    sbSalvarRelac = botao(tabProdRelac, "sbSalvarRelac", QStringLiteral("Salvar"));
    sbCancelarRelac = botao(tabProdRelac, "sbCancelarRelac", QStringLiteral("Cancelar"));
    for (QPushButton *b : {spbInserirRelac, spbAlterarRelac, spbExcluirRelac, sbSalvarRelac, sbCancelarRelac})
        botoes->addWidget(b);
    // The entry fields share one panel, so botoesRelac can enable or disable them with a single
    // call.
    panelRelac = new QWidget(tabProdRelac);
    panelRelac->setObjectName(QStringLiteral("panelRelac"));
    auto *painel = new QHBoxLayout(panelRelac);
    painel->setContentsMargins(12, 0, 0, 0);
    EdtCodBarRelac = new QLineEdit(panelRelac);
    EdtCodBarRelac->setObjectName(QStringLiteral("EdtCodBarRelac"));
    EdtCodBarRelac->setMaximumWidth(150);
    // Enter looks the barcode up instead of moving on.
    EdtCodBarRelac->setProperty("handlesEnter", true);
    CodeBox::install(EdtCodBarRelac, 14, QStringLiteral("-"));
    BitBtn1 = botao(panelRelac, "BitBtn1", QStringLiteral("..."));
    BitBtn1->setToolTip(QStringLiteral("Localizar produto"));
    BitBtn1->setMaximumWidth(32);
    labelDescricaoFornecedorRelac = new QLabel(panelRelac);
    labelDescricaoFornecedorRelac->setObjectName(QStringLiteral("labelDescricaoFornecedorRelac"));
    labelDescricaoFornecedorRelac->setMinimumWidth(260);
    edtQtdeRelac = new QLineEdit(panelRelac);
    edtQtdeRelac->setObjectName(QStringLiteral("edtQtdeRelac"));
    edtQtdeRelac->setMaximumWidth(80);
    edtQtdeRecebido = new QLineEdit(panelRelac);
    edtQtdeRecebido->setObjectName(QStringLiteral("edtQtdeRecebido"));
    edtQtdeRecebido->setMaximumWidth(80);
    // Both quantities get typed-number behaviour; sbSalvarRelacClick reads them back through
    // Format::typedValue.
    EntryBehaviour::typedNumber(edtQtdeRelac);
    EntryBehaviour::typedNumber(edtQtdeRecebido);
    painel->addWidget(new QLabel(QStringLiteral("Código de Barra"), panelRelac));
    painel->addWidget(EdtCodBarRelac);
    painel->addWidget(BitBtn1);
    painel->addWidget(labelDescricaoFornecedorRelac, 1);
    painel->addWidget(new QLabel(QStringLiteral("Quantidade"), panelRelac));
    painel->addWidget(edtQtdeRelac);
    painel->addWidget(new QLabel(QStringLiteral("Qtde. Recebida"), panelRelac));
    painel->addWidget(edtQtdeRecebido);
    botoes->addWidget(panelRelac, 1);
    relac->addLayout(botoes);
    GridRomaneio = new DataGrid(tabProdRelac);
    GridRomaneio->setObjectName(QStringLiteral("GridRomaneio"));
    GridRomaneio->setReadOnly(true);
    // The grid shows the query dataset, while inserts, changes and deletions go through a separate
    // one, cdsPedido_Item_Relac. After a write, recarregarRelacionados has to run for the grid to
    // show it.
    GridRomaneio->setDataSet(warehouseData().cdsConsPedidoItemRelac);
    // Fields and titles are matched by position, eight of each, so a column must be added or
    // removed in both lists at the same place.
    GridRomaneio->dataModel()->setColumns(
        {QStringLiteral("DESCRICAOLONGA"), QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("ESTOQUEMIN"),
         QStringLiteral("ESTOQUE"), QStringLiteral("QUANTIDADE"), QStringLiteral("BLOQUEADO_REQUISICAO"),
         QStringLiteral("xSaldo"), QStringLiteral("QTDE_RECEBIDO")},
        {QStringLiteral("Produto"), QStringLiteral("Unidade"), QStringLiteral("Est. Min."),
         QStringLiteral("Qtde. Dispon."), QStringLiteral("Qtde. Pedido"), QStringLiteral("Requisições"),
         QStringLiteral("Saldo"), QStringLiteral("Qtde. Recebido")});
    relac->addWidget(GridRomaneio, 1);
    // Puts the tab in its resting state. It must come after the buttons and entry fields are
    // created, since it touches them.
    botoesRelac(false);
    Handlers::connect(spbInserirRelac, &QPushButton::clicked, this, [this] { spbInserirRelacClick(); });
    Handlers::connect(spbAlterarRelac, &QPushButton::clicked, this, [this] { spbAlterarRelacClick(); });
    Handlers::connect(spbExcluirRelac, &QPushButton::clicked, this, [this] { spbExcluirRelacClick(); });
    Handlers::connect(sbSalvarRelac, &QPushButton::clicked, this, [this] { sbSalvarRelacClick(); });
    Handlers::connect(sbCancelarRelac, &QPushButton::clicked, this, [this] { sbCancelarRelacClick(); });
    Handlers::connect(EdtCodBarRelac, &QLineEdit::returnPressed, this, [this] { EdtCodBarRelacKeyPress(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    ClientDataSet *prev = purchasingData().cdsPEDIDO_COMPRA_PREV_FAT;
    // The format is applied only to fields the dataset already has; a missing one is skipped.
    for (const char *campo : {"VALOR", "VALOR_FATURADO"})
        if (Field *f = prev->findField(QString::fromLatin1(campo)))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    auto *hist = new QHBoxLayout(tshHistorio);
    auto *lista = new QVBoxLayout;
    JvDBUltimGrid2 = new DataGrid(tshHistorio);
    JvDBUltimGrid2->setObjectName(QStringLiteral("JvDBUltimGrid2"));
    JvDBUltimGrid2->setReadOnly(true);
    JvDBUltimGrid2->setDataSet(prev);
    JvDBUltimGrid2->dataModel()->setColumns(
        {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"),
         QStringLiteral("VALOR"), QStringLiteral("VALOR_FATURADO"), QStringLiteral("xSaldoAFaturar"),
         QStringLiteral("xTipoDoc")},
        {QStringLiteral("Vencimento"), QStringLiteral("Parcela"), QStringLiteral("De"),
         QStringLiteral("Valor Pré Fatura"), QStringLiteral("Já Faturado"),
         QStringLiteral("Saldo a Faturar"), QStringLiteral("Tipo Documento")});
    lista->addWidget(JvDBUltimGrid2, 1);
    auto *navegador = new QHBoxLayout;
    // Each button is paired with the dataset method it calls, so one loop creates and connects all
    // four.
    const std::pair<const char *, void (ClientDataSet::*)()> passos[] = {
        {"|<", &ClientDataSet::first}, {"<", &ClientDataSet::prior}, {">", &ClientDataSet::next},
        {">|", &ClientDataSet::last}};
    for (const auto &[texto, passo] : passos) {
        auto *b = new QPushButton(QString::fromLatin1(texto), tshHistorio);
        b->setMaximumWidth(36);
        navegador->addWidget(b);
        // The method pointer is copied into the lambda, because the loop variable is gone by the
        // time the button is clicked. The active test covers clicks made before any forecast has
        // been loaded.
        connect(b, &QPushButton::clicked, this, [prev, p = passo] {
            if (prev->active())
                (prev->*p)();
        });
    }
    navegador->addStretch(1);
    lista->addLayout(navegador);
    hist->addLayout(lista, 1);
    auto *alterar = new QGroupBox(QStringLiteral("Alterar a pré fatura selecionado"), tshHistorio);
    alterar->setObjectName(QStringLiteral("gbAlterarPreFatura"));
    auto *form = new QGridLayout(alterar);
    edtValorParcela = new QLineEdit(alterar);
    edtValorParcela->setObjectName(QStringLiteral("edtValorParcela"));
    // The three editors are bound to the same dataset as the grid, so they work on its current
    // row. Moving in the grid or with the arrow buttons chooses the instalment to change.
    FieldBinding::bind(edtValorParcela, prev, QStringLiteral("VALOR"));
    // The document types are a shared lookup, so they are opened only if nothing else has opened
    // them yet.
    if (!financeLookups().cdsTipoDocumento->active())
        financeLookups().cdsTipoDocumento->open();
    cbTipoDocumento = new QComboBox(alterar);
    cbTipoDocumento->setObjectName(QStringLiteral("cbTipoDocumento"));
    FieldBinding::bindLookup(cbTipoDocumento, prev, QStringLiteral("ID_TIPO_DOCUMENTO"),
                             financeLookups().cdsTipoDocumento, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    dtVencimento = new QDateEdit(alterar);
    dtVencimento->setObjectName(QStringLiteral("dtVencimento"));
    dtVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtVencimento->setCalendarPopup(true);
    FieldBinding::bind(dtVencimento, prev, QStringLiteral("DT_VENCIMENTO"));
    sbSalvarAlteacaoVencimentos = botao(alterar, "sbSalvarAlteacaoVencimentos", QStringLiteral("Salvar Alterações"));
    form->addWidget(new QLabel(QStringLiteral("Valor Parcela"), alterar), 0, 0);
    form->addWidget(edtValorParcela, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Tipo do Documento"), alterar), 1, 0);
    form->addWidget(cbTipoDocumento, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Vencimento "), alterar), 2, 0);
    form->addWidget(dtVencimento, 2, 1);
    form->addWidget(sbSalvarAlteacaoVencimentos, 3, 1);
    form->setRowStretch(4, 1);
    hist->addWidget(alterar);
    Handlers::connect(sbSalvarAlteacaoVencimentos, &QPushButton::clicked, this,
                      [this] { sbSalvarAlteacaoVencimentosClick(); });

    // The tabs read their rows when shown; the record page always shows them.
    Handlers::connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        // A tab change while the tabs are not visible loads nothing, which saves queries for pages
        // the user cannot see.
        if (!PaginaExtra->isVisible())
            return;
        if (PaginaExtra->currentWidget() == tabProdRelac)
            tabProdRelacShow();
        else if (PaginaExtra->currentWidget() == tshHistorio)
            tshHistorioShow();
    });
    // Runs on each change of the main page and acts only when the record page becomes current.
    connect(Paginas, &QTabWidget::currentChanged, this, [this] {
        if (Paginas->currentWidget() != pagCadastro)
            return;
        // Made visible before the tab is switched, because the handler above ignores changes while
        // PaginaExtra is hidden. If the hidden extra tab is still the current one, the related
        // items take its place.
        PaginaExtra->setVisible(true);
        if (PaginaExtra->currentWidget() == tshCadastroExtra)
            PaginaExtra->setCurrentWidget(tabProdRelac);
    });
}

// Tells which page is in front. pedidoDaTela uses it to decide where the order number comes from,
// and the export and replication handlers to decide what they allow.
bool TfPedidoFornecedor::naPesquisa() const
{
    return Paginas->currentWidget() == pagConsulta;
}

// Returns the order under the grid's cursor on the search page, or the one in the ID box on the
// record page. The result is 0 when the list is closed or empty or the box holds no number, so
// callers test for a positive value.
int TfPedidoFornecedor::pedidoDaTela() const
{
    if (naPesquisa()) {
        ClientDataSet *lista = Grid->dataSet();
        if (!lista || !lista->active() || lista->isEmpty())
            return 0;
        return lista->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    return DBEditID->text().trimmed().toInt();
}

// --- replication -----------------------------------------------------------------------------

void TfPedidoFornecedor::ac_replicarExecute()
{
    // Replication starts only from the record page. On the search page it merely warns, with one
    // text for an empty list and another asking the user to open the order.
    if (naPesquisa()) {
        ClientDataSet *lista = Grid->dataSet();
        if (!lista || !lista->active() || lista->isEmpty())
            Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
        else
            Messages::warning(kAbraPedido);
        return;
    }
    const int origem = pedidoDaTela();
    // A record page without a numbered order, such as one with an empty ID box, ends here.
    if (origem <= 0) {
        Messages::warning(kAbraPedido);
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja replicar este pedido ?")))
        return;
    // The order is selected by its own number, and replication stops quietly if this step reports
    // failure.
    if (!purchasingData().RelPedido({}, {}, QStringLiteral(" and pc.id = %1").arg(origem), false))
        return;
    TfConsultaFornecedor consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *fornecedores = partyLookups().cdsConsFornecedor;
    // Cancelling the supplier search ends the replication before anything is written, and the user
    // is taken back to the supplier code.
    if (!consulta.Confirmou) {
        DBEditIDFornecedor->setFocus();
        return;
    }
    if (!fornecedores->active() || fornecedores->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    // The ID is copied before the shared supplier dataset is closed, because the current row
    // cannot be read afterwards.
    const int fornecedor = fornecedores->fieldByName(QStringLiteral("ID"))->asInteger();
    fornecedores->close();
    // The message window follows the work once the supplier is chosen.
    MessageWindow espera(QStringLiteral("Aguarde... iniciando processo de replicação do pedido."));
    // The service reports its progress through the callback, which writes into the waiting window.
    // The window is a local object captured by reference, so it has to outlive the call.
    const int novo = PedidoCompraServico::ReplicarPedido(
        origem, fornecedor, [&espera](const QString &t) { espera.setText(t); });
    // A number of zero or less means that no replica was made; the screen then stays on the
    // original order.
    if (novo <= 0)
        return;
    espera.setText(QStringLiteral("PEDIDO REPLICADO COM SUCESSO NÚMERO: %1").arg(novo));
    // The replica is dated today: the day's orders with the replica under the cursor, and the
    // replica on the record page.
    espera.setText(QStringLiteral("Calcula registro tela..."));
    // The day comes from businessClock and not from the machine's date. The list is refreshed
    // first and the replica opened last, so the user ends up on the new order.
    listarDia(businessClock().agora().date(), novo);
    abrirPedido(novo);
}

// --- export to entry notas -------------------------------------------------------------------

void TfPedidoFornecedor::ParaNFEntradaTotal1Click()
{
    // The total export works only on the order open on the record page; the partial one also
    // accepts the row selected in the search.
    if (naPesquisa()) {
        Messages::warning(kAbraPedido);
        return;
    }
    // It makes an entry nota, as "Saldar Pedido" does: the entry notas' right to insert.
    ScreenRights::exigirDoCadastro(QStringLiteral("ac_mov_nfentrada"),
                                   ScreenRights::Operacao::Incluir);
    const int id = pedidoDaTela();
    // An empty text means that the order may be exported; anything else is the reason shown to the
    // user. Testing it first avoids asking for confirmation of an export that would be refused.
    const QString recusa = PedidoCompraServico::RecusaExportacao(id);
    if (!recusa.isEmpty()) {
        Messages::warning(recusa);
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente exportar para Nota Fiscal de Entrada?")))
        return;
    MessageWindow espera(QStringLiteral("Aguarde... iniciando processo de exportação do pedido."));
    // The export can still refuse after the earlier check. The reason then comes back in r.recusa,
    // while idNota is used only when that text is empty.
    const PedidoCompraServico::ResultadoExportacao r = PedidoCompraServico::ExportarPedidoTotal(
        id, [&espera](const QString &t) { espera.setText(t); });
    // The waiting window is closed explicitly so that it does not stay up behind the messages
    // below.
    espera.close();
    if (!r.recusa.isEmpty()) {
        Messages::warning(r.recusa);
        return;
    }
    // The order is read again so that the screen shows its state after the export, before the
    // number of the new nota is announced.
    abrirPedido(id);
    Messages::information(QStringLiteral("Pedido exportado para a Nota Fiscal de Entrada Número: %1")
                              .arg(r.idNota));
}

// Exports part of an order through the TFSaldarPedido dialog, for the order on either page. Right,
// refusal and confirmation are checked in the same order as in the total export.
void TfPedidoFornecedor::riNFEntradaClick()
{
    const int id = pedidoDaTela();
    if (id <= 0) {
        Messages::warning(kAbraPedido);
        return;
    }
    ScreenRights::exigirDoCadastro(QStringLiteral("ac_mov_nfentrada"),
                                   ScreenRights::Operacao::Incluir);
    const QString recusa = PedidoCompraServico::RecusaExportacao(id);
    if (!recusa.isEmpty()) {
        Messages::warning(recusa);
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente exportar para Nota Fiscal de Entrada?")))
        return;
    // The order's items are selected before the dialog is created, and the dialog receives the
    // order number before it is run.
    purchasingData().SelecionaPedidoItemID_PedidoSomenteComSaldo(id);
    TFSaldarPedido saldar(this);
    saldar.iIDPedido = id;
    ModalRunner::exec(&saldar);
    // The open record is read again whether or not the dialog was confirmed. From the search page
    // nothing is reopened, so the user stays on the list.
    if (!naPesquisa())
        abrirPedido(id);
    // The nota's number is read from the dialog object, which is still alive after it closes
    // because it is local to this method.
    if (saldar.bConfirmado)
        Messages::information(QStringLiteral("Pedido exportado para a Nota Fiscal de Entrada Número: %1")
                                  .arg(saldar.idNotaExportada));
}

// --- related items -----------------------------------------------------------------------------

void TfPedidoFornecedor::botoesRelac(bool entrando)
{
    // The tab has two states. While a row is being entered only Save, Cancel and the entry panel
    // are enabled; otherwise only Insert, Change and Delete. This keeps a second insert or change
    // from starting before the first one ends.
    spbInserirRelac->setEnabled(!entrando);
    spbAlterarRelac->setEnabled(!entrando);
    spbExcluirRelac->setEnabled(!entrando);
    sbSalvarRelac->setEnabled(entrando);
    sbCancelarRelac->setEnabled(entrando);
    panelRelac->setEnabled(entrando);
    // Leaving entry also clears it, so the next insert or change does not begin with values from
    // the previous one.
    if (!entrando) {
        EdtCodBarRelac->clear();
        // spbAlterarRelacClick disables the barcode on its own, so it has to be enabled again here
        // or the next insert could not use it.
        EdtCodBarRelac->setEnabled(true);
        edtQtdeRelac->setText(QStringLiteral("0"));
        edtQtdeRecebido->setText(QStringLiteral("0"));
        labelDescricaoFornecedorRelac->clear();
        // Zero means that no product has been chosen; sbSalvarRelacClick refuses to insert until a
        // lookup has set it.
        m_idProdutoRelac = 0;
    }
}

// Refills the dataset behind the grid. sbSalvarRelacClick walks the same dataset to decide whether
// the order is settled.
void TfPedidoFornecedor::recarregarRelacionados()
{
    warehouseData().ConsultaPedidoItemRelacPorPedido(pedidoDaTela(), QStringLiteral("  "));
}

void TfPedidoFornecedor::tabProdRelacShow()
{
    recarregarRelacionados();
}

void TfPedidoFornecedor::spbInserirRelacClick()
{
    // The related items belong to a written order.
    if (!serverConnections().Conexao->exists(
            QStringLiteral("SELECT 1 FROM PEDIDO_COMPRA WHERE ID = :pa0"), {pedidoDaTela()})) {
        Messages::warning(QStringLiteral("Atenção...\rGrave o pedido antes de incluir produtos relacionados."));
        return;
    }
    botoesRelac(true);
    // Tells sbSalvarRelacClick that the order, product and unit must be written too, and not just
    // the quantities.
    m_inserindoRelac = true;
    m_idProdutoRelac = 0;
    edtQtdeRelac->setText(QStringLiteral("1"));
    edtQtdeRecebido->setText(QStringLiteral("0"));
    // The order's rows are loaded into the editing dataset and a new one is appended. That row
    // stays pending until Save posts it or Cancel discards it.
    warehouseData().SelecionaPedidoItemRelacPorPedido(pedidoDaTela());
    warehouseData().cdsPedido_Item_Relac->append();
    EdtCodBarRelac->setFocus();
}

// Runs on Enter in the barcode. A product is accepted only if it is found, is not a service and is
// not inactive; its ID is then kept for saving and the quantity starts at 1.
void TfPedidoFornecedor::EdtCodBarRelacKeyPress()
{
    if (textoCampo(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido fechado, não pode ser alterado."));
        return;
    }
    const QString codbar = EdtCodBarRelac->text().trimmed();
    if (codbar.isEmpty())
        return;
    // The join ties the product to its stock row for the current company. A barcode registered
    // without such a row returns nothing and is reported as not found. The columns are read by
    // position below, so their order matters.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT P.ID, P.DESCRICAOECF, COALESCE(PE.ESTOQUE, 0), P.SERVICO, PE.ATIVO, "
                       "P.ID_UNIDADEMEDIDA FROM PRODUTO P JOIN PRODUTOESTOQUE PE ON "
                       "PE.ID_PRODUTO = P.ID AND PE.ID_EMPRESA = :pa0 WHERE P.CODBAR = :pa1"),
        {clientSession().idEmpresa_DM, codbar});
    // Returns nothing, so each test can warn, give the focus back to the barcode and leave the
    // method in one statement.
    const auto recusa = [this](const QString &texto) {
        Messages::warning(texto);
        EdtCodBarRelac->setFocus();
    };
    if (!q.next())
        return recusa(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
    if (q.value(3).toString().trimmed() == QLatin1String("S"))
        return recusa(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
    if (q.value(4).toString().trimmed() == QLatin1String("N"))
        return recusa(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
    // Set only after every test has passed, because saving an insert relies on this ID and not on
    // the text of the barcode.
    m_idProdutoRelac = q.value(0).toInt();
    labelDescricaoFornecedorRelac->setStyleSheet(QStringLiteral("background: white;"));
    labelDescricaoFornecedorRelac->setText(QStringLiteral("Produto: ") + q.value(1).toString().trimmed()
                                           + QStringLiteral("  | Estoque: ") + q.value(2).toString());
    edtQtdeRelac->setText(QStringLiteral("1"));
    edtQtdeRelac->setFocus();
}

// Chooses the product in the search dialog instead of by barcode. The ID is taken straight from
// the chosen row, so the item can be saved without pressing Enter in the barcode.
void TfPedidoFornecedor::BitBtn1Click()
{
    if (textoCampo(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido Validado, não pode ser alterado."));
        return;
    }
    TfConsultaProduto consulta(this);
    consulta.bNotaEntrada = true;
    ModalRunner::exec(&consulta);
    ClientDataSet *produtos = productsData().cdsConsProduto;
    if (consulta.Confirmou) {
        if (produtos->active() && !produtos->isEmpty()) {
            labelDescricaoFornecedorRelac->setText(
                QStringLiteral("Fornecedor: ") + textoCampo(produtos, "NOMEFANTASIA")
                + QStringLiteral("  Estoque: ") + textoCampo(produtos, "ESTOQUE"));
            EdtCodBarRelac->setText(textoCampo(produtos, "CODBAR"));
            m_idProdutoRelac = produtos->fieldByName(QStringLiteral("ID"))->asInteger();
            EdtCodBarRelac->setFocus();
        } else {
            EdtCodBarRelac->clear();
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // Reached whether the dialog was confirmed or cancelled, and only after the chosen row has
    // been read.
    produtos->close();
}

// Starts a change on the row under the grid's cursor. The fields are filled from the query
// dataset, and the stored row is then loaded by its ID into the editing dataset.
void TfPedidoFornecedor::spbAlterarRelacClick()
{
    ClientDataSet *lista = warehouseData().cdsConsPedidoItemRelac;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro para ser alterado!"));
        return;
    }
    botoesRelac(true);
    m_inserindoRelac = false;
    EdtCodBarRelac->setText(textoCampo(lista, "CODBAR"));
    // Saving a change writes only the two quantities, so the barcode is shown for reference and
    // locked; botoesRelac(false) unlocks it.
    EdtCodBarRelac->setEnabled(false);
    labelDescricaoFornecedorRelac->setText(QStringLiteral("Produto: ") + textoCampo(lista, "DESCRICAOLONGA"));
    edtQtdeRelac->setText(quantidadeTexto(lista->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat()));
    edtQtdeRecebido->setText(quantidadeTexto(lista->fieldByName(QStringLiteral("QTDE_RECEBIDO"))->asFloat()));
    warehouseData().SelecionaPedidoItemRelacPorID(
        lista->fieldByName(QStringLiteral("ID_PEDIDO_ITEM_RELAC"))->asInteger());
    // The row is put in edit state here because sbSalvarRelacClick assigns its fields directly and
    // then posts it.
    warehouseData().cdsPedido_Item_Relac->edit();
    edtQtdeRelac->setFocus();
}

void TfPedidoFornecedor::spbExcluirRelacClick()
{
    ScreenRights::exigirEscrita(this, "spbExcluirRelac");
    ClientDataSet *lista = warehouseData().cdsConsPedidoItemRelac;
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Nenhum registro para ser excluido!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este item?")))
        return;
    // A failure while deleting is shown to the user and goes no further, so the list is read again
    // in either case.
    try {
        warehouseData().SelecionaPedidoItemRelacPorID(
            lista->fieldByName(QStringLiteral("ID_PEDIDO_ITEM_RELAC"))->asInteger());
        ClientDataSet *relac = warehouseData().cdsPedido_Item_Relac;
        // The row may have been removed since the grid was filled. Then there is nothing to
        // delete, and the reload simply makes it disappear from the grid.
        if (!relac->isEmpty()) {
            relac->deleteRecord();
            relac->applyUpdates(0);
        }
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Ocorreu um erro ao excluir o item. Erro: ") + QString::fromUtf8(e.what()));
    }
    recarregarRelacionados();
}

// Saves the row being inserted or changed, then works out whether the whole order is settled and
// updates the order to match. The order number is taken once at the start and used for every step.
void TfPedidoFornecedor::sbSalvarRelacClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarRelac");
    ClientDataSet *relac = warehouseData().cdsPedido_Item_Relac;
    const int pedido = pedidoDaTela();
    if (m_inserindoRelac) {
        // The ID is still zero if no product was looked up. The method returns with the entry
        // open, so the user can supply the barcode and save again.
        if (m_idProdutoRelac <= 0) {
            Messages::warning(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
            EdtCodBarRelac->setFocus();
            return;
        }
        relac->fieldByName(QStringLiteral("ID_PEDIDO_COMPRA"))->setValue(pedido);
        relac->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(m_idProdutoRelac);
        // The unit is read from the product's record, with 0 standing in for a product that has
        // none.
        relac->fieldByName(QStringLiteral("ID_UNIDADEMEDIDA"))
            ->setValue(serverConnections().Conexao->value(
                QStringLiteral("SELECT COALESCE(ID_UNIDADEMEDIDA, 0) FROM PRODUTO WHERE ID = :pa0"),
                {m_idProdutoRelac}));
    }
    relac->fieldByName(QStringLiteral("QUANTIDADE"))->setValue(Format::typedValue(edtQtdeRelac->text().trimmed()));
    relac->fieldByName(QStringLiteral("QTDE_RECEBIDO"))->setValue(Format::typedValue(edtQtdeRecebido->text().trimmed()));
    // The pending row must be posted before applyUpdates sends it.
    relac->post();
    relac->applyUpdates(0);
    // Must come before the settlement check, which reads this dataset and would otherwise miss the
    // quantities just saved.
    recarregarRelacionados();
    Messages::information(QStringLiteral("Item salvo com sucesso!"));

    // Settled once every related item is received in full.
    ClientDataSet *lista = warehouseData().cdsConsPedidoItemRelac;
    // One row short of its quantity is enough to leave the order open. With rows received 10 of 10
    // and 3 of 5 the result is "N"; once the second reaches 5 it is "S". Receiving more than
    // ordered also counts as complete.
    bool recebido = true;
    for (lista->first(); !lista->eof(); lista->next())
        if (lista->fieldByName(QStringLiteral("QTDE_RECEBIDO"))->asFloat()
            < lista->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat())
            recebido = false;
    // The loop leaves the cursor at the end of the grid's dataset, so it is put back on the first
    // row.
    lista->first();
    const QString saldado = recebido ? QStringLiteral("S") : QStringLiteral("N");
    // Written on every save and in both directions, so an order marked as settled goes back to "N"
    // when a row with an open quantity is added.
    serverConnections().Conexao->execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET SALDADO = :pa0 WHERE ID = :pa1"),
                                         {saldado, pedido});
    ClientDataSet *ds = DsPrinc();
    // The order dataset is touched only if it holds this same order.
    if (ds->active() && !ds->isEmpty() && ds->fieldByName(QStringLiteral("ID"))->asInteger() == pedido) {
        // An order that is merely being viewed can be read again. One being edited would lose its
        // unsaved changes that way, so only the SALDADO field is set in it.
        if (ds->state() == DataSetState::Browse)
            purchasingData().SelecionaPedidoID(pedido);
        else
            ds->fieldByName(QStringLiteral("SALDADO"))->setValue(saldado);
        MostrarStatusPedido();
    }
    if (recebido)
        Messages::information(QStringLiteral("Pedido Saldado!"));
    // Ends the entry last, once the row has been saved; any earlier exit leaves the typed values
    // in place.
    botoesRelac(false);
}

// Discards the pending insert or change, if there is one, and returns the tab to its resting
// state. Nothing has been sent to the database at this point.
void TfPedidoFornecedor::sbCancelarRelacClick()
{
    ClientDataSet *relac = warehouseData().cdsPedido_Item_Relac;
    if (relac->active() && relac->isEditing())
        relac->cancel();
    botoesRelac(false);
}

// --- pre-billing ----------------------------------------------------------------------------

void TfPedidoFornecedor::tshHistorioShow()
{
    // Runs when the pre-billing tab is shown. Without an order number no query is made.
    const int id = pedidoDaTela();
    if (id > 0)
        purchasingData().SelecionarPedidoCompraPrevFat(id);
}

// Sends the changes made to the forecast rows. The bound editors have already put their values in
// the dataset, so nothing is copied from the screen here.
void TfPedidoFornecedor::sbSalvarAlteacaoVencimentosClick()
{
    ScreenRights::exigirEscrita(this, "sbSalvarAlteacaoVencimentos");
    ClientDataSet *prev = purchasingData().cdsPEDIDO_COMPRA_PREV_FAT;
    for (const char *campo : {"VALOR", "VALOR_FATURADO"})
        if (Field *f = prev->findField(QString::fromLatin1(campo)))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    try {
        // A row still being edited must be posted first, or its changes would be left out.
        // applyUpdates runs even when no row is in edit, which covers rows posted earlier while
        // moving between instalments.
        if (prev->isEditing())
            prev->post();
        prev->applyUpdates(0);
    } catch (const std::exception &e) {
        // The error is shown and goes no further, so the tab stays open with its rows.
        Messages::error(QStringLiteral("Erro Salvar Alterações Vencimentos : ") + QString::fromUtf8(e.what()));
    }
}
