/*
 * Runs the supplier order screen: searching, entering and changing orders, adding their lines, and
 * closing or reopening them. Header entries are mostly bound to the main dataset, while the item
 * panel is unbound and is gathered into an ItemPedido when a line is saved. Writes that span
 * several rows go to PedidoCompraServico, after which the datasets are loaded again and the totals
 * on screen recomputed. A line needs its order in the database, so the header is posted first and
 * then put back into edit. sInserirAlterarItem and iID_Item_Alterar carry between events whether
 * the panel holds a new line or an existing one.
 */
#include "products/purchasing/PedidoFornecedor.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "core/Mensagem.h"
#include "core/SenhaMaster.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/Format.h"
#include "platform/data/Field.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "data/MessageWindow.h"
#include "products/purchasing/PedidoCompraServico.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "screens/DescontoAcrescimo.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "core/PartyLookups.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPair>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns typed text back into a number; it has to read what taxa puts into the same boxes.
double numero(const QLineEdit *e)
{
    return Format::typedValue(e->text().trimmed());
}

// Brazilian money text: 1234.5 becomes "R$ 1.234,50".
QString moeda(double v)
{
    return QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// The same number format without the currency sign, used for prices and discounts in the entry
// boxes as well as for rates: 1234.5 becomes "1.234,50".
QString taxa(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// A width of 0 leaves the box without a maximum width.
QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width)
        e->setMaximumWidth(width);
    return e;
}

QLabel *rotulo(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QDateEdit *campoData(QWidget *parent, const char *name, ClientDataSet *ds, const char *campo)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    FieldBinding::bind(d, ds, QString::fromLatin1(campo));
    return d;
}

// A field the dataset lacks reads as empty text, so a test such as == "S" simply fails instead of
// using a null pointer.
QString campoTexto(ClientDataSet *ds, const char *campo)
{
    const Field *f = ds->findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

} // namespace

// Builds all widgets, then their connections, and ends with the item panel locked. habilitarEdicao
// uses pnlItem and sbDescAcresc, so it can be called only after both exist.
TfPedidoFornecedor::TfPedidoFornecedor(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fPedidoFornecedor"));
    setWindowTitle(QStringLiteral("Pedido Fornecedor"));
    ClientDataSet *ds = purchasingData().cdsPEDIDO_COMPRA;
    const QList<QPair<const char *, const char *>> titulos = {
        {"ID", "Pedido"}, {"ID_FORNECEDOR", "Fornecedor"}, {"DATA_EMISSAO", "Emissão"},
        {"DATA_FATURAMENTO", "Faturamento"}, {"VALOR_TOTAL_PRODUTOS", "Total Bruto"},
        {"VALOR_TOTAL_NOTA", "Total Líquido"}, {"STATUS_PEDIDO", "Fechado"}, {"SALDADO", "Saldado"},
        {"ID_CFOP", "CFOP"}};
    for (const auto &t : titulos)
        if (Field *f = ds->findField(QString::fromLatin1(t.first)))
            f->setDisplayLabel(QString::fromUtf8(t.second));
    // From here on the other methods reach the order's dataset through DsPrinc().
    setDsPrinc(ds);
    GroupBox1->setTitle(QStringLiteral("  Dados do Pedido  "));
    auto *grid = new QGridLayout(GroupBox1);
    // r is the next free row of the grid; each block places its widgets on it and then moves it
    // on, so the order of the blocks sets the layout.
    int r = 0;
    DBEditID = rotulo(GroupBox1, "DBEditID");
    grid->addWidget(new QLabel(QStringLiteral("Pedido:"), GroupBox1), r, 0);
    grid->addWidget(DBEditID, r, 1);
    lblSaldo = rotulo(GroupBox1, "lblSaldo");
    // Both status labels are built here and MostrarStatusPedido leaves just one of them visible.
    ImageValidadorOK = rotulo(GroupBox1, "ImageValidadorOK", QStringLiteral("✔ Pedido fechado"));
    ImageValidadorOK->setStyleSheet(QStringLiteral("color: #1a5fb4; font-weight: bold;"));
    ImageValidadorNao = rotulo(GroupBox1, "ImageValidadorNao", QStringLiteral("✎ Pedido aberto"));
    ImageValidadorNao->setStyleSheet(QStringLiteral("color: #c01c28; font-weight: bold;"));
    grid->addWidget(ImageValidadorOK, r, 2);
    grid->addWidget(ImageValidadorNao, r, 3);
    grid->addWidget(lblSaldo, r, 4);
    ++r;
    DBEditIDFornecedor = edit(GroupBox1, "DBEditIDFornecedor", 90);
    FieldBinding::bind(DBEditIDFornecedor, ds, QStringLiteral("ID_FORNECEDOR"));
    edtNomeFornecedor = rotulo(GroupBox1, "edtNomeFornecedor");
    edtCPF_CNPJ = rotulo(GroupBox1, "edtCPF_CNPJ");
    bbLocalizaCliente = new QPushButton(QStringLiteral("..."), GroupBox1);
    bbLocalizaCliente->setObjectName(QStringLiteral("bbLocalizaCliente"));
    bbLocalizaCliente->setToolTip(QStringLiteral("Localizar fornecedor"));
    bbLocalizaCliente->setMaximumWidth(32);
    auto *codigoFornecedor = new QHBoxLayout;
    codigoFornecedor->addWidget(DBEditIDFornecedor);
    codigoFornecedor->addWidget(bbLocalizaCliente);
    grid->addWidget(new QLabel(QStringLiteral("Fornecedor:"), GroupBox1), r, 0);
    grid->addLayout(codigoFornecedor, r, 1);
    grid->addWidget(edtNomeFornecedor, r, 2, 1, 2);
    grid->addWidget(edtCPF_CNPJ, r, 4);
    ++r;
    DBLCBoxTransportadora = new QComboBox(GroupBox1);
    DBLCBoxTransportadora->setObjectName(QStringLiteral("DBLCBoxTransportadora"));
    // The list shows NOMEFANTASIA while the order stores the carrier's ID.
    FieldBinding::bindLookup(DBLCBoxTransportadora, ds, QStringLiteral("ID_TRANSPORTADORA"),
                             partyLookups().cdsTransportadora, QStringLiteral("ID"),
                             QStringLiteral("NOMEFANTASIA"));
    grid->addWidget(new QLabel(QStringLiteral("Transportadora:"), GroupBox1), r, 0);
    grid->addWidget(DBLCBoxTransportadora, r, 1, 1, 2);
    cBoxTipoFormaPagamento = new QComboBox(GroupBox1);
    cBoxTipoFormaPagamento->setObjectName(QStringLiteral("cBoxTipoFormaPagamento"));
    // The order of these entries is part of the stored data: the index is saved in FORMA_PAGAMENTO
    // as "0", "1" or "2". The text matters too, since sbFecharCupomClick asks for instalments when
    // it reads "A Prazo".
    cBoxTipoFormaPagamento->addItems(
        {QStringLiteral("A Vista"), QStringLiteral("A Prazo"), QStringLiteral("Outros")});
    grid->addWidget(new QLabel(QStringLiteral("Forma Pagto.:"), GroupBox1), r, 3);
    grid->addWidget(cBoxTipoFormaPagamento, r, 4);
    ++r;
    DBLCBoxCFOP = edit(GroupBox1, "DBLCBoxCFOP", 90);
    FieldBinding::bind(DBLCBoxCFOP, ds, QStringLiteral("ID_CFOP"));
    grid->addWidget(new QLabel(QStringLiteral("CFOP:"), GroupBox1), r, 0);
    grid->addWidget(DBLCBoxCFOP, r, 1);
    DBEdit2 = edit(GroupBox1, "DBEdit2", 110);
    FieldBinding::bind(DBEdit2, ds, QStringLiteral("VALOR_FRETE"));
    grid->addWidget(new QLabel(QStringLiteral("Total Frete:"), GroupBox1), r, 3);
    grid->addWidget(DBEdit2, r, 4);
    ++r;
    dtEmissao = campoData(GroupBox1, "dtEmissao", ds, "DATA_EMISSAO");
    dtPrevisaoEntrega = campoData(GroupBox1, "dtPrevisaoEntrega", ds, "DATA_PREVISTA_ENTREGA");
    dtFaturamento = campoData(GroupBox1, "dtFaturamento", ds, "DATA_FATURAMENTO");
    dtEntrega = campoData(GroupBox1, "dtEntrega", ds, "DATA_ENTREGA");
    auto *datas = new QHBoxLayout;
    const QList<QPair<QString, QDateEdit *>> rotulosDatas = {
        {QStringLiteral("Emissão:"), dtEmissao},
        {QStringLiteral("Previsão Entrega:"), dtPrevisaoEntrega},
        {QStringLiteral("Faturamento:"), dtFaturamento},
        {QStringLiteral("Entrega:"), dtEntrega}};
    for (const auto &d : rotulosDatas) {
        datas->addWidget(new QLabel(d.first, GroupBox1));
        datas->addWidget(d.second);
    }
    datas->addStretch();
    grid->addLayout(datas, r, 0, 1, 5);
    connect(dtPrevisaoEntrega, &QDateEdit::editingFinished, this,
            &TfPedidoFornecedor::dtPrevisaoEntregaExit);
    ++r;
    // This row is kept free for the block from construirCadastroExtra, which is added further
    // down, after the item panel exists, yet appears above it.
    const int linhaExtra = r++;

    // item panel
    pnlItem = new QWidget(GroupBox1);
    // The line's entries share this parent, so one setEnabled call locks or frees them together.
    // ExcluirItem also reads its enabled state.
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto *itens = new QGridLayout(pnlItem);
    EdtCodigoBarra = edit(pnlItem, "EdtCodigoBarra", 150);
    edtQuantidade = edit(pnlItem, "edtQuantidade", 70);
    cBoxUnidade = new QComboBox(pnlItem);
    cBoxUnidade->setObjectName(QStringLiteral("cBoxUnidade"));
    edtPrecoUnitario = edit(pnlItem, "edtPrecoUnitario", 90);
    edtDesconto = edit(pnlItem, "edtDesconto", 80);
    edtAcrescimo = edit(pnlItem, "edtAcrescimo", 80);
    edtValorTotal = edit(pnlItem, "edtValorTotal", 100);
    for (QLineEdit *e : {edtQuantidade, edtPrecoUnitario, edtDesconto, edtAcrescimo, edtValorTotal})
        EntryBehaviour::typedNumber(e);
    cBoxItemCFOP = edit(pnlItem, "cBoxItemCFOP", 70);
    // A CFOP is typed over whole: the box chooses its value on entry, and four digits take the
    // code's point as the box is left.
    for (QLineEdit *caixa : {DBLCBoxCFOP, cBoxItemCFOP}) {
        EntryBehaviour::selectWholeValue(caixa);
        // Five characters are enough for the full form, four digits and a point, as in "1.102".
        caixa->setMaxLength(5);
        Handlers::connect(caixa, &QLineEdit::editingFinished, this, [this, caixa] { normalizarCFOP(caixa); });
    }
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), pnlItem);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    const QList<QPair<QString, QWidget *>> campos = {
        {QStringLiteral("Código de Barra"), EdtCodigoBarra}, {QStringLiteral("Qtde."), edtQuantidade},
        {QStringLiteral("Unidade"), cBoxUnidade}, {QStringLiteral("Pr. Unitário"), edtPrecoUnitario},
        {QStringLiteral("Desconto"), edtDesconto}, {QStringLiteral("Acréscimo"), edtAcrescimo},
        {QStringLiteral("Total"), edtValorTotal}, {QStringLiteral("CFOP"), cBoxItemCFOP}};
    // The position in the list is the grid column: caption in row 0, its entry right below in row
    // 1.
    for (int i = 0; i < campos.size(); ++i) {
        itens->addWidget(new QLabel(campos[i].first, pnlItem), 0, i);
        itens->addWidget(campos[i].second, 1, i);
    }
    itens->addWidget(btGravarItem, 1, int(campos.size()));
    lblProduto = rotulo(pnlItem, "lblProduto");
    itens->addWidget(lblProduto, 2, 0, 1, int(campos.size()) + 1);
    grid->addWidget(pnlItem, r++, 0, 1, 5);
    grid->addWidget(construirCadastroExtra(), linhaExtra, 0, 1, 5);
    GridItens = new DataGrid(GroupBox1);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    // Lines are not edited in the grid; they are loaded into the item panel by AlterarItem1Click
    // and written from there.
    GridItens->setReadOnly(true);
    GridItens->setMinimumHeight(160); // several lines in view; the record page scrolls
    GridItens->setDataSet(purchasingData().cdsPedidoItemRel);
    const QList<QPair<const char *, const char *>> titulosItens = {
        {"ID", "ID"}, {"CODBAR", "Código"}, {"DESCRICAOECF", "Descrição"},
        {"QUANTIDADE", "Qtde."}, {"QUANTIDADE_ENTREGUE", "Recebido"}, {"SALDO_RECEBER", "A Receber"},
        {"DESCRICAO", "Unidade"}, {"VALOR_UNITARIO", "Preço"}, {"TAXA_DESCONTO", "% Desconto"},
        {"TAXA_ACRESCIMO", "% Acréscimo"}, {"xSubTotal", "Sub-Total Liquido"},
        {"xAutoriazado", "Status"}};
    QStringList colunasItens;
    // The list gives the columns and their order, and its titles go to the dataset's fields; a
    // title without a field is skipped.
    for (const auto &t : titulosItens) {
        colunasItens << QString::fromLatin1(t.first);
        if (Field *f = purchasingData().cdsPedidoItemRel->findField(QString::fromLatin1(t.first)))
            f->setDisplayLabel(QString::fromUtf8(t.second));
    }
    for (const char *taxaItem : {"TAXA_DESCONTO", "TAXA_ACRESCIMO"})
        if (Field *f = purchasingData().cdsPedidoItemRel->findField(QString::fromLatin1(taxaItem)))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    GridItens->dataModel()->setColumns(colunasItens);
    // With this policy Qt builds the right-click menu from the actions added to the grid, so
    // AlterarItem1 needs no menu of its own.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    AlterarItem1 = new QAction(QStringLiteral("Alterar Item selecionado"), GridItens);
    AlterarItem1->setObjectName(QStringLiteral("AlterarItem1"));
    GridItens->addAction(AlterarItem1);
    auto *tituloItens = new QLabel(
        QStringLiteral("  Produtos Lançados :   (para excluir um produto já lançado, selecione o registro "
                       "e aperte DELETE no teclado | para Alterar botão direito do mouse)"),
        GroupBox1);
    tituloItens->setObjectName(QStringLiteral("lblProdutosLancados"));
    tituloItens->setWordWrap(true);
    grid->addWidget(tituloItens, r++, 0, 1, 5);
    grid->addWidget(GridItens, r++, 0, 1, 5);
    // r has already moved past the item grid, so r - 1 is its row, which takes the spare height.
    grid->setRowStretch(r - 1, 1);

    // totals and order buttons
    auto *rodape = new QHBoxLayout;
    lblSubTotal = rotulo(GroupBox1, "lblSubTotal");
    lblDescrDesc = rotulo(GroupBox1, "lblDescrDesc");
    lblDesconto = rotulo(GroupBox1, "lblDesconto");
    lblDescrAcresc = rotulo(GroupBox1, "lblDescrAcresc");
    lblAcrescimo = rotulo(GroupBox1, "lblAcrescimo");
    lblValorTotal = rotulo(GroupBox1, "lblValorTotal");
    lblValorTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LSomaPecas = rotulo(GroupBox1, "LSomaPecas");
    LMargem = rotulo(GroupBox1, "LMargem");
    rodape->addWidget(new QLabel(QStringLiteral("Sub-Total:"), GroupBox1));
    for (QLabel *l : {lblSubTotal, lblDescrDesc, lblDesconto, lblDescrAcresc, lblAcrescimo})
        rodape->addWidget(l);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), GroupBox1));
    rodape->addWidget(lblValorTotal);
    rodape->addWidget(LSomaPecas);
    rodape->addWidget(new QLabel(QStringLiteral("Margem:"), GroupBox1));
    rodape->addWidget(LMargem);
    rodape->addStretch();
    sbDescAcresc = new QPushButton(QStringLiteral("Desconto / Acréscimo - F11"), GroupBox1);
    sbDescAcresc->setObjectName(QStringLiteral("sbDescAcresc"));
    sbFecharCupom = new QPushButton(QStringLiteral("Fechar Pedido - F12"), GroupBox1);
    sbFecharCupom->setObjectName(QStringLiteral("sbFecharCupom"));
    sbReabrirCupom = new QPushButton(QStringLiteral("Reabrir Pedido - F12"), GroupBox1);
    sbReabrirCupom->setObjectName(QStringLiteral("sbReabrirCupom"));
    for (QPushButton *b : {sbDescAcresc, sbFecharCupom, sbReabrirCupom})
        rodape->addWidget(b);
    grid->addLayout(rodape, r++, 0, 1, 5);

    // F11 and F12 act only on an order being inserted or edited.
    for (const auto &[tecla, botao] : {std::pair{Qt::Key_F11, sbDescAcresc}, std::pair{Qt::Key_F12, sbFecharCupom}}) {
        auto *atalho = new QShortcut(QKeySequence(tecla), this);
        // The key presses the button instead of calling its handler, so a disabled or hidden
        // button stops the key as it stops the mouse. The botao = botao copy is there because
        // C++17 does not let a lambda capture a structured binding directly.
        connect(atalho, &QShortcut::activated, this, [this, botao = botao] {
            if (DsPrinc()->isEditing() && botao->isEnabled() && botao->isVisible())
                botao->click();
        });
    }
    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this, &TfPedidoFornecedor::EdtCodigoBarraEnter);
    // Activating a row does the same as the menu entry: both load the line into the panel.
    connect(GridItens, &DataGrid::rowActivated, this, &TfPedidoFornecedor::AlterarItem1Click);
    Handlers::connect(AlterarItem1, &QAction::triggered, this, [this] { AlterarItem1Click(); });
    // Delete is a key of the grid, not an entry of its menu.
    auto *excluirItem = new QShortcut(QKeySequence(Qt::Key_Delete), GridItens, nullptr, nullptr,
                                      Qt::WidgetShortcut);
    // The widget-only context makes Delete act just while the grid has the focus; in an entry box
    // the key still erases text.
    connect(excluirItem, &QShortcut::activated, this, &TfPedidoFornecedor::ExcluirItem);
    connect(btGravarItem, &QPushButton::clicked, this, &TfPedidoFornecedor::btGravarItemClick);
    connect(sbFecharCupom, &QPushButton::clicked, this, &TfPedidoFornecedor::sbFecharCupomClick);
    connect(sbReabrirCupom, &QPushButton::clicked, this, &TfPedidoFornecedor::sbReabrirCupomClick);
    connect(sbDescAcresc, &QPushButton::clicked, this, &TfPedidoFornecedor::sbDescAcrescClick);
    // Leaving the supplier's code looks up the name and document again, so they follow the code
    // typed.
    connect(DBEditIDFornecedor, &QLineEdit::editingFinished, this,
            &TfPedidoFornecedor::MostrarFornecedorPedido);
    for (QLineEdit *e : {edtQuantidade, edtPrecoUnitario, edtDesconto, edtAcrescimo}) {
        // The line's numbers are typed as whole values: the proposed quantity of 1 and the
        // proposed price are replaced by what is typed, not joined by it.
        EntryBehaviour::selectWholeValue(e);
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // The unit's multiplier sits in the second data role, filled by FormShow. With no unit
            // chosen this reads 0 and is taken as 1 below.
            const double m = cBoxUnidade->currentData(Qt::UserRole + 1).toDouble();
            // This total is for display; btGravarItemClick calculates its own from the entries and
            // does not read this box.
            edtValorTotal->setText(taxa(PedidoCompra::TotalLinha(
                numero(edtQuantidade), m > 0 ? m : 1, numero(edtPrecoUnitario),
                numero(edtDesconto), numero(edtAcrescimo))));
        });
    }

    // Held as a function object, so the way of asking can be replaced. It answers 0 when the
    // dialog is not confirmed, and sbFecharCupomClick then gives up closing.
    perguntarParcelas = [this] {
        TfNotaFiscal_QtdParcelasFatura dialogo(this);
        ModalRunner::exec(&dialogo);
        return dialogo.bConfirmado ? qMax(0, dialogo.editQtdParcelas->value()) : 0;
    };
    CodeBox::install(EdtCodigoBarra, 20, QStringLiteral("-"));
    construirPesquisa();
    habilitarEdicao(false);
    criarAbasExportacao();
}

// Switches the line entries and the discount button together. Call it with true once an order is
// being inserted or changed, and with false after saving, cancelling or closing.
void TfPedidoFornecedor::habilitarEdicao(bool on)
{
    pnlItem->setEnabled(on);
    sbDescAcresc->setEnabled(on);
}

// Reloads the units, company settings and today's orders each time the screen is shown. The
// settings must be selected before the authorisation flag is read from them further down.
void TfPedidoFornecedor::FormShow()
{
    TfFormBase::FormShow();
    partyLookups().LocalizaTransportadora(QStringLiteral(" and ativo = 'S' "));
    productsData().LocalizaUnidadesdeMedidas();
    // Emptied first, or showing the screen a second time would list every unit twice.
    cBoxUnidade->clear();
    QSqlQuery q = serverConnections().Conexao->query(QStringLiteral(
        "SELECT ID, DESCRICAO, COALESCE(MULTIPLICADOR, 1) FROM UNIDADEMEDIDA ORDER BY ID"));
    while (q.next()) {
        // Each entry carries the unit's ID in the default data role and its multiplier in UserRole
        // + 1. Saving a line depends on both, the first as the stored unit and the second in the
        // total.
        cBoxUnidade->addItem(q.value(1).toString().trimmed(), q.value(0));
        cBoxUnidade->setItemData(cBoxUnidade->count() - 1, q.value(2), Qt::UserRole + 1);
    }
    // The company's settings decide the authorisation controls, the billing date and the price.
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    carregarListasCabecalho();
    const QDate hoje = businessClock().agora().date();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    purchasingData().SelecionaPedidoDia(hoje, hoje,
                                 QStringLiteral(" and ID_EMPRESA = %1 ").arg(clientSession().idEmpresa_DM));
    purchasingData().RelPedido(hoje, hoje, daEmpresa(), true);
    CalcularRegistrosTela();
    comboStatus->setCurrentIndex(0);
    // A missing setting counts as not using authorisation, which hides the related controls and
    // grid column.
    const Field *conf = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("UTILIZAR_AUTORIZACAO_PEDIDO"));
    const bool autorizacao = conf && conf->asString().trimmed() == QLatin1String("S");
    // The element type is spelled out because the controls are of different classes, from which
    // the compiler cannot deduce a common type for the list.
    for (QWidget *w : std::initializer_list<QWidget *>{lblStatusAutorizacao, comboStatus,
                                                       lblStatusAutorizacaoCad, DBTextStatusAutorizacao})
        w->setVisible(autorizacao);
    // the search grid's authorisation column
    Grid->setColumnHidden(8, !autorizacao);
}

// The order loaded in the main dataset, as opposed to pedidoDaLista, which the change, delete and
// view steps ask for the order to work on.
int TfPedidoFornecedor::pedidoAtual() const
{
    return DsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger();
}

// Loads the header and the lines before the display steps, since status, supplier and totals are
// taken from what was loaded.
void TfPedidoFornecedor::abrirPedido(int id)
{
    purchasingData().SelecionaPedidoID(id);
    purchasingData().SelecionaPedidoItem(id);
    DBEditID->setText(QString::number(id));
    // The combo is not bound to the field, so it is set by hand. Text that is no number reads as 0
    // and shows "A Vista"; a stored 7 is held to 2 and shows "Outros".
    cBoxTipoFormaPagamento->setCurrentIndex(
        qBound(0, campoTexto(DsPrinc(), "FORMA_PAGAMENTO").toInt(), 2));
    MostrarStatusPedido();
    MostrarFornecedorPedido();
    // For an order in Browse state this also writes the stored totals, unless the order is closed.
    RecalcularTotaisPedido();
}

// Only 'S' means closed; any other value, including a missing one, shows the order as open. The
// close and reopen buttons swap on the same test, so exactly one of them is offered.
void TfPedidoFornecedor::MostrarStatusPedido()
{
    const bool fechado = campoTexto(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S");
    ImageValidadorNao->setVisible(!fechado);
    ImageValidadorOK->setVisible(fechado);
    sbFecharCupom->setVisible(!fechado);
    sbReabrirCupom->setVisible(fechado);
    const bool saldado = campoTexto(DsPrinc(), "SALDADO") == QLatin1String("S");
    lblSaldo->setText(saldado ? QStringLiteral("SALDADO") : QStringLiteral("NÃO SALDADO"));
    lblSaldo->setStyleSheet(saldado ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
    const QString autorizacao = campoTexto(DsPrinc(), "STATUS_AUTORIZACAO");
    // Only 'A' and 'P' have a text of their own; every other value reads as not authorised.
    DBTextStatusAutorizacao->setText(autorizacao == QLatin1String("A")   ? QStringLiteral("Autorizado")
                                     : autorizacao == QLatin1String("P") ? QStringLiteral("Parcialmente Autorizado")
                                                                         : QStringLiteral("NÃO Autorizado"));
}

void TfPedidoFornecedor::MostrarFornecedorPedido()
{
    // Text that is not a number becomes 0 and is handled as no supplier. The labels are cleared
    // before the lookup so that an unknown code does not keep the previous supplier's name.
    const int codigo = DBEditIDFornecedor->text().trimmed().toInt();
    edtNomeFornecedor->clear();
    edtCPF_CNPJ->clear();
    if (codigo <= 0)
        return;
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT NOMEFANTASIA, CPF, CNPJ FROM FORNECEDOR WHERE ID = :pa0"), {codigo});
    if (!q.next())
        return;
    edtNomeFornecedor->setText(q.value(0).toString().trimmed());
    const QString cpf = q.value(1).toString().trimmed();
    // A CPF that is empty or just the mask filled with zeros counts as absent, and the CNPJ is
    // shown in its place.
    edtCPF_CNPJ->setText(cpf.isEmpty() || cpf == QLatin1String("000.000.000-00")
                             ? q.value(2).toString().trimmed()
                             : cpf);
}

// Chooses the entry CFOP by comparing the supplier's state with the company's: SP and MG give
// 2.102, SP and SP give 1.102. It does nothing unless the order is being edited and a supplier
// code is given.
void TfPedidoFornecedor::proporCFOPEntrada()
{
    ClientDataSet *ds = DsPrinc();
    const int codigo = DBEditIDFornecedor->text().trimmed().toInt();
    if (!ds->isEditing() || codigo <= 0)
        return;
    const QString ufFornecedor =
        serverConnections().Conexao->value(QStringLiteral("SELECT UF FROM FORNECEDOR WHERE ID = :pa0"), {codigo})
            .toString().trimmed();
    const QString ufEmpresa =
        serverConnections().Conexao->value(QStringLiteral("SELECT UF FROM EMPRESA WHERE ID = :pa0"),
                                           {clientSession().idEmpresa_DM})
            .toString().trimmed();
    // A supplier of another state sells from outside it; one without a state counts as local.
    const QString cfop = !ufFornecedor.isEmpty() && !ufEmpresa.isEmpty() && ufFornecedor != ufEmpresa
                             ? QStringLiteral("2.102")
                             : QStringLiteral("1.102");
    // Only a proposal gives way: a CFOP the user chose stays.
    static const QStringList propostas = {QStringLiteral("1.102"), QStringLiteral("2.102"),
                                          QStringLiteral("5.102"), QString()};
    Field *cabecalho = ds->fieldByName(QStringLiteral("ID_CFOP"));
    // Header and item are tested separately, so a CFOP chosen by hand in one does not stop the
    // proposal from reaching the other.
    if (propostas.contains(cabecalho->asString().trimmed())) {
        cabecalho->setValue(cfop);
        DBLCBoxCFOP->setText(cfop);
    }
    if (propostas.contains(cBoxItemCFOP->text().trimmed()))
        cBoxItemCFOP->setText(cfop);
}

void TfPedidoFornecedor::normalizarCFOP(QLineEdit *caixa)
{
    // "1102" and "1.102" are one code: four digits typed take their point.
    QString digitos = caixa->text();
    // Comparing digits alone lets "1102" and "1.102" take the same path. Any other count of digits
    // is left as typed.
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos.size() != 4)
        return;
    const QString cfop = FormataCFOP(digitos);
    if (caixa->text() == cfop)
        return;
    caixa->setText(cfop);
    ClientDataSet *ds = DsPrinc();
    // Setting the text from code does not raise editingFinished, so the header's field is given
    // the value directly. The item box has no field behind it and needs no such step.
    if (caixa == DBLCBoxCFOP && ds->isEditing())
        ds->fieldByName(QStringLiteral("ID_CFOP"))->setValue(cfop);
}

// Checks the header entries in turn and stops at the first failure, showing its message and moving
// the focus to the entry concerned. Callers must write nothing when it returns false.
bool TfPedidoFornecedor::ValidarCabecalhoPedido()
{
    const auto falha = [this](const QString &msg, QWidget *foco) {
        Messages::warning(msg);
        PaginaExtra->setCurrentIndex(0);
        foco->setFocus();
        return false;
    };
    const QString codigo = DBEditIDFornecedor->text().trimmed();
    if (codigo.isEmpty())
        return falha(QStringLiteral("Atenção...\rÉ necessário informar o ID do Fornecedor."),
                     DBEditIDFornecedor);
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The supplier must exist in the table, not just be a number. The 0 a new order starts with
    // therefore passes only if there is a supplier with that ID.
    if (!ok || !serverConnections().Conexao->exists(QStringLiteral("SELECT 1 FROM FORNECEDOR WHERE ID = :pa0"),
                                           {id}))
        return falha(QStringLiteral("Atenção...\rCódigo do Fornecedor não localizado."),
                     DBEditIDFornecedor);
    if (id < 0)
        return falha(QStringLiteral("Atenção...\rÉ necessário informar o ID do Fornecedor."),
                     DBEditIDFornecedor);
    // An index of -1 means no carrier is selected in the list.
    if (DBLCBoxTransportadora->currentIndex() < 0)
        return falha(QStringLiteral("Atenção...\rÉ necessário informar a Transportadora(a)."),
                     DBLCBoxTransportadora);
    if (cBoxTipoFormaPagamento->currentText().isEmpty())
        return falha(QStringLiteral("Atenção...\rÉ necessário informar a Forma de Pagamento."),
                     cBoxTipoFormaPagamento);
    if (DBLCBoxCFOP->text().trimmed().isEmpty())
        return falha(QStringLiteral("Atenção...\rÉ necessário informar a CFOP."), DBLCBoxCFOP);
    return true;
}

// Does two separate jobs: it may have the stored totals rewritten, and it then calculates the
// totals for display from the stored lines plus the header values on screen, including those not
// yet saved.
void TfPedidoFornecedor::RecalcularTotaisPedido()
{
    ClientDataSet *ds = DsPrinc();
    const int id = pedidoAtual();
    // While the header is being inserted or edited its values may not be in the database yet, and
    // GravarTotaisPedido reads them from there. The stored totals are therefore written only from
    // Browse.
    if (id > 0 && ds->state() == DataSetState::Browse)
        PedidoCompraServico::GravarTotaisPedido(id);
    QList<PedidoCompra::LinhaTotais> linhas;
    // The columns match the query in GravarTotaisPedido, position by position, and both fill a
    // LinhaTotais. Change one and the other has to follow, or the screen and the stored totals
    // will differ.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT COALESCE(I.QUANTIDADE, 0), COALESCE(U.MULTIPLICADOR, 1), "
                       "COALESCE(I.VALOR_UNITARIO, 0), COALESCE(I.PRECO_CUSTO, 0), "
                       "COALESCE(I.VALOR_IPI, 0), COALESCE(I.VALOR_DESCONTO, 0), "
                       "COALESCE(I.VALOR_ACRESCIMO, 0) FROM PEDIDO_COMPRA_ITEM I LEFT JOIN "
                       "UNIDADEMEDIDA U ON U.ID = I.ID_UNIDADE_MEDIDA WHERE I.ID_PEDIDO_COMPRA = :pa0"),
        {id});
    while (q.next())
        linhas.append({q.value(0).toDouble(), q.value(1).toDouble() == 0 ? 1 : q.value(1).toDouble(),
                       q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(),
                       q.value(5).toDouble(), q.value(6).toDouble()});
    const auto valor = [ds](const char *c) {
        const Field *f = ds->findField(QString::fromLatin1(c));
        return f ? f->asFloat() : 0.0;
    };
    // Freight is read from its box rather than from the dataset, so the amount shown there is the
    // one counted. The result stays in totais, which closing and the discount step test later.
    totais = PedidoCompra::CalcularTotais(
        linhas, {valor("VALOR_DESCONTO"), valor("VALOR_ACRESCIMO"), numero(DBEdit2)});
    lblSubTotal->setText(moeda(totais.bruto));
    lblValorTotal->setText(moeda(totais.liquido));
    lblDescrDesc->setText(QStringLiteral("Desconto : ") + taxa(totais.taxaDesconto) + QLatin1Char('%'));
    // The amount shown joins the discount on the whole order with those of its lines: 10 on the
    // order and 5 on the lines show R$ 15,00. The surcharge below works the same way.
    lblDesconto->setText(moeda(valor("VALOR_DESCONTO") + totais.descontoItens));
    lblDescrAcresc->setText(QStringLiteral("Acréscimo : ") + taxa(totais.taxaAcrescimo) + QLatin1Char('%'));
    lblAcrescimo->setText(moeda(valor("VALOR_ACRESCIMO") + totais.acrescimoItens));
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ")
                        + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(totais.pecas, 'f', 1));
    LMargem->setText(taxa(totais.margem) + QStringLiteral(" %"));
}

// Lets the base class start the record, then fills in the defaults, so the fields are set on the
// new row and not on the one shown before.
void TfPedidoFornecedor::ac_incluirExecute()
{
    carregarListasCabecalho();
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = DsPrinc();
    const QDateTime agora = businessClock().agora();
    const auto set = [ds](const char *c, const QVariant &v) {
        ds->fieldByName(QString::fromLatin1(c))->setValue(v);
    };
    // Goods bought come in: the entry CFOP of a purchase within the state until the supplier
    // says otherwise.
    set("ID_CFOP", QStringLiteral("1.102"));
    // All five dates start at the business clock's date rather than the computer's own.
    for (const char *c : {"DATA_EMISSAO", "DATA_FATURAMENTO", "DATA_PREVISTA_ENTREGA", "DATA_ENTREGA",
                          "DATA_ALT"})
        set(c, agora.date());
    set("ID_FORNECEDOR", 0);
    set("ID_USUARIO", clientSession().IDUsuario);
    set("ID_ECF", 0);
    for (const char *c : {"VALOR_ICMS", "VALOR_PIS", "VALOR_COFINS", "BASE_CALC_ICMS",
                          "BASE_CALC_ICMS_ST", "TAXA_DESCONTO", "TAXA_ACRESCIMO", "VALOR_DESCONTO",
                          "VALOR_ACRESCIMO", "DESCONTO_ITENS", "ACRESCIMO_ITENS", "VALOR_FRETE"})
        set(c, 0);
    set("STATUS_PEDIDO", QStringLiteral("N"));
    set("SALDADO", QStringLiteral("N"));
    // The combo and the field are set as a pair because nothing binds them; gravarCabecalho later
    // takes the value from the combo.
    cBoxTipoFormaPagamento->setCurrentIndex(0);
    set("FORMA_PAGAMENTO", QStringLiteral("0"));
    set("ID_TRANSPORTADORA", 0);
    set("ID_PRACA_FATURAMENTO_EMPRESA",
        serverConnections().Conexao->value(
            QStringLiteral("SELECT MIN(ID) FROM PRACA_FATURAMENTO WHERE "
                           "ID_EMPRESA = :pa0"),
            {clientSession().idEmpresa_DM}));
    set("STATUS_AUTORIZACAO", QStringLiteral("N"));
    set("ID_USUARIO_AUTORIZACAO", 0);
    set("ID_COLABORADOR",
        serverConnections().Conexao->value(QStringLiteral("SELECT MIN(ID) FROM COLABORADORES WHERE ATIVO = 'S'")));
    set("ID_EMPRESA", clientSession().idEmpresa_DM);
    set("TIPO_OPERACAO", QStringLiteral("P"));
    DBEditID->setText(ds->fieldByName(QStringLiteral("ID"))->asString());
    // Loading the lines for the new ID clears the previous order's lines from the grid.
    purchasingData().SelecionaPedidoItem(pedidoAtual());
    MostrarStatusPedido();
    habilitarEdicao(true);
    cBoxItemCFOP->setText(QStringLiteral("1.102"));
    // With the record still being inserted, this refreshes the labels and writes no totals.
    RecalcularTotaisPedido();
    DBEditIDFornecedor->setFocus();
}

// Works on the order picked in the list. The closed status is tested on the list row, so a refused
// order is not loaded at all.
void TfPedidoFornecedor::ac_alterarExecute()
{
    ClientDataSet *ds = DsPrinc();
    const int id = pedidoDaLista();
    if (id == 0) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
        return;
    }
    if (campoTexto(purchasingData().cdsPedidoRel, "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido fechado, não pode ser alterado."));
        return;
    }
    carregarListasCabecalho();
    // This reloads the dataset, so it must come before the base class puts the order into edit;
    // done afterwards, it would replace the record being changed.
    abrirPedido(id);
    TfFormBase::ac_alterarExecute();
    habilitarEdicao(true);
    // New lines start from the header's CFOP, which can still be changed for each line.
    cBoxItemCFOP->setText(campoTexto(ds, "ID_CFOP"));
    DBEditIDFornecedor->setFocus();
}

void TfPedidoFornecedor::ac_excluirExecute()
{
    const int id = pedidoDaLista();
    if (id == 0) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser Excluido."));
        return;
    }
    if (campoTexto(purchasingData().cdsPedidoRel, "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\r Pedido fechado, não pode ser excluido."));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o registro ?")))
        return;
    // The list row may be older than the database, so the service reads the status again and may
    // still refuse; its text is then shown to the user.
    const QString recusa = PedidoCompraServico::ExcluirPedido(id);
    if (!recusa.isEmpty()) {
        Messages::warning(recusa);
        return;
    }
    // Logged only once the service has reported the deletion as done.
    gravaLog(QStringLiteral("D"), QStringLiteral("ID Excluido: ID:%1").arg(id));
    const QDate hoje = businessClock().agora().date();
    purchasingData().SelecionaPedidoDia(hoje, hoje, QStringLiteral(" "));
    bbLocalizarClick();
}

// Copies the unbound payment combo into its field, then posts and applies the header. The dataset
// has left edit afterwards, so a caller that wants to go on editing reloads the order and calls
// edit() again.
void TfPedidoFornecedor::gravarCabecalho()
{
    ClientDataSet *ds = DsPrinc();
    ds->fieldByName(QStringLiteral("FORMA_PAGAMENTO"))
        ->setValue(QString::number(cBoxTipoFormaPagamento->currentIndex()));
    if (ds->state() == DataSetState::Insert || ds->state() == DataSetState::Edit)
        ds->post();
    ds->applyUpdates(0);
}

void TfPedidoFornecedor::ac_salvarExecute()
{
    if (!ValidarCabecalhoPedido())
        return;
    ClientDataSet *ds = DsPrinc();
    // The payment field is set by hand below, which needs the dataset in an editing state.
    if (ds->state() == DataSetState::Browse)
        ds->edit();
    ds->fieldByName(QStringLiteral("FORMA_PAGAMENTO"))
        ->setValue(QString::number(cBoxTipoFormaPagamento->currentIndex()));
    // ID and issue date are kept now, because the save and the reloads that follow can move the
    // dataset to another record.
    const int id = pedidoAtual();
    const QDate emissao = ds->fieldByName(QStringLiteral("DATA_EMISSAO"))->asDateTime().date();
    MessageWindow espera(QStringLiteral("Aguarde... salvando Pedido."));
    // Saving the order drops a pending line alteration, so the next line entered will be a new
    // one.
    sInserirAlterarItem = QStringLiteral("I");
    TfFormBase::ac_salvarExecute();
    // The service reads discount, surcharge and freight from the database, so it has to run after
    // the base class has saved them.
    PedidoCompraServico::GravarTotaisPedido(id);
    habilitarEdicao(false);
    espera.setText(QStringLiteral("Atualizando Dados..."));
    // The list is taken for the order's own issue date, not today's, so an order of an earlier day
    // is still there to be found after saving.
    listarDia(emissao, id);
    purchasingData().SelecionaPedidoDia(emissao, emissao, QStringLiteral(" "));
    DsPrinc()->locate(QStringLiteral("ID"), id);
    abrirPedido(id);
    lblProduto->clear();
}

void TfPedidoFornecedor::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    habilitarEdicao(false);
    lblProduto->clear();
    // Without this, an alteration begun before cancelling would make the next line saved overwrite
    // the old one.
    sInserirAlterarItem = QStringLiteral("I");
    bbLocalizarClick();
}

void TfPedidoFornecedor::GridDblClick()
{
    TfFormBase::GridDblClick();
    const int id = pedidoDaLista();
    if (id == 0) {
        Messages::warning(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    // Opens the order for viewing; the item panel is not unlocked here.
    abrirPedido(id);
}

// Carries the expected delivery date over to the delivery date. The billing date is derived from
// it only when the company uses order authorisation; otherwise it keeps its value. Nothing changes
// while the order is just being viewed.
void TfPedidoFornecedor::dtPrevisaoEntregaExit()
{
    ClientDataSet *ds = DsPrinc();
    if (ds->state() == DataSetState::Browse)
        return;
    const Field *conf = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("UTILIZAR_AUTORIZACAO_PEDIDO"));
    if (conf && conf->asString().trimmed() == QLatin1String("S"))
        ds->fieldByName(QStringLiteral("DATA_FATURAMENTO"))
            ->setValue(PedidoCompra::DataFaturamentoPelaEntrega(dtPrevisaoEntrega->date()));
    ds->fieldByName(QStringLiteral("DATA_ENTREGA"))->setValue(dtPrevisaoEntrega->date());
}

// The prices are the company's, as the product search gives them (the product row keeps them
// only where the settings share one price among the companies).
TfPedidoFornecedor::ProdutoDoPedido TfPedidoFornecedor::localizarProduto(const QString &codbar)
{
    // The inner join makes a product without a stock row for the current company count as not
    // found. The ICMS join is a left join, so a product without that record still comes back, with
    // a rate of 0.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT P.ID, P.DESCRICAOECF, COALESCE(PE.ESTOQUE, 0), PE.PRCOMPRA, PE.PRVENDA, "
                       "P.SERVICO, P.ATIVO, P.CST, P.TAXA_IPI, P.ID_UNIDADEMEDIDA, P.NCM_SH, "
                       "COALESCE(P.TAXA_ICMS_ST, 0), COALESCE(I.PORCICMS, 0) FROM PRODUTO P "
                       "JOIN PRODUTOESTOQUE PE ON PE.ID_PRODUTO = P.ID AND PE.ID_EMPRESA = :pa0 "
                       "LEFT JOIN ICMS I ON I.ID = P.ID_ICMS WHERE P.CODBAR = :pa1"),
        {clientSession().idEmpresa_DM, codbar});
    ProdutoDoPedido p;
    if (!q.next())
        return p;
    p.encontrado = true;
    p.id = q.value(0).toInt();
    p.descricao = q.value(1).toString().trimmed();
    p.estoque = q.value(2).toString();
    p.prCompra = q.value(3).toDouble();
    p.prVenda = q.value(4).toDouble();
    p.servico = q.value(5).toString().trimmed() == QLatin1String("S");
    // Only an explicit "N" makes a product inactive, so an empty flag counts as active; the
    // service flag above is the opposite and needs an explicit "S".
    p.ativo = q.value(6).toString().trimmed() != QLatin1String("N");
    p.cst = q.value(7).toString().trimmed();
    p.taxaIpi = q.value(8).toDouble();
    p.idUnidade = q.value(9);
    // The points are removed, so "1234.56.78" is handed on as "12345678".
    p.ncm = q.value(10).toString().remove(QLatin1Char('.')).trimmed();
    p.taxaIcmsSt = q.value(11).toDouble();
    p.taxaIcms = q.value(12).toDouble();
    return p;
}

// Fills the panel from the product and overwrites price, unit, NCM, CST and IPI. AlterarItem1Click
// therefore calls it first and puts the line's own values on top.
void TfPedidoFornecedor::PreencherItemProduto(const ProdutoDoPedido &produto)
{
    m_idProduto = produto.id;
    lblProduto->setText(QStringLiteral("Produto: ") + produto.descricao
                        + QStringLiteral("  | Estoque: ") + produto.estoque);
    const Field *conf =
        clientSession().cdsConfiguracoesGerais->findField(QStringLiteral("PR_COMPRA_NO_PEDIDO"));
    // Only a setting of "N" proposes the sale price; a missing or different value proposes the
    // purchase price.
    const bool venda = conf && conf->asString().trimmed() == QLatin1String("N");
    edtPrecoUnitario->setText(taxa(venda ? produto.prVenda : produto.prCompra));
    // A unit that is not in the list leaves the current choice as it is.
    const int unidade = cBoxUnidade->findData(produto.idUnidade);
    if (unidade >= 0)
        cBoxUnidade->setCurrentIndex(unidade);
    edtNCM->setText(produto.ncm);
    edtNCMExit();
    edtCST->setText(produto.cst);
    edtCSTExit();
    edtTaxaIPI->setText(taxa(produto.taxaIpi));
    // The two ICMS rates wait in members until btGravarItemClick puts them into the line, and it
    // sets them back to 0 afterwards.
    m_taxaIcmsSt = produto.taxaIcmsSt;
    m_taxaIcms = produto.taxaIcms;
}

void TfPedidoFornecedor::EdtCodigoBarraEnter()
{
    if (campoTexto(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido fechado, não pode ser alterado."));
        return;
    }
    const QString codbar = EdtCodigoBarra->text().trimmed();
    // The empty code is tested first, so pressing Enter in an empty box ends quietly without
    // raising messages about the header.
    if (codbar.isEmpty() || !ValidarCabecalhoPedido())
        return;
    const ProdutoDoPedido produto = localizarProduto(codbar);
    if (!produto.encontrado) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (produto.servico) {
        Messages::warning(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
        return;
    }
    if (!produto.ativo) {
        Messages::warning(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
        return;
    }
    // Reached only for an active product that is not a service; the refusals above leave the panel
    // as it was.
    PreencherItemProduto(produto);
    edtQuantidade->setText(QStringLiteral("1"));
    edtQuantidade->setFocus();
}

void TfPedidoFornecedor::btGravarItemClick()
{
    btGravarItem->setEnabled(false);
    // The guard enables the button again on every way out, including the early returns and an
    // exception. Until then a second click cannot save the same line twice.
    const auto reabilitar = qScopeGuard([this] { btGravarItem->setEnabled(true); });
    if (campoTexto(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido validado, não pode ser alterado."));
        return;
    }
    if (cBoxItemCFOP->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rO CFOP do Item deve ser preenchida."));
        cBoxItemCFOP->setFocus();
        return;
    }
    if (EdtCodigoBarra->text().trimmed().isEmpty() || !ValidarCabecalhoPedido())
        return;
    // The line's product is the one of the barcode as it stands now.
    m_idProduto = serverConnections().Conexao
                      ->value(QStringLiteral("SELECT P.ID FROM PRODUTO P JOIN PRODUTOESTOQUE PE ON "
                                             "PE.ID_PRODUTO = P.ID AND PE.ID_EMPRESA = :pa0 "
                                             "WHERE P.CODBAR = :pa1"),
                              {clientSession().idEmpresa_DM, EdtCodigoBarra->text().trimmed()})
                      .toInt();
    // A code without a product for this company gives 0 here, since the empty result converts to
    // 0.
    if (m_idProduto == 0) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        EdtCodigoBarra->setFocus();
        return;
    }
    const double m = cBoxUnidade->currentData(Qt::UserRole + 1).toDouble();
    const double q = numero(edtQuantidade), p = numero(edtPrecoUnitario), d = numero(edtDesconto),
                 a = numero(edtAcrescimo);
    const double total = PedidoCompra::TotalLinha(q, m > 0 ? m : 1, p, d, a);
    if (total <= 0 || total <= d) {
        Messages::warning(
            QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total."));
        return;
    }
    // The line's order must exist before the line.
    gravarCabecalho();
    // Read after the header has been posted, as the ID is the key under which the line is written.
    const int id = pedidoAtual();
    PedidoCompraServico::ItemPedido item;
    item.idProduto = m_idProduto;
    item.cfop = cBoxItemCFOP->text().trimmed();
    item.quantidade = q;
    item.multiplicador = m > 0 ? m : 1;
    item.valorUnitario = p;
    item.desconto = d;
    item.acrescimo = a;
    // Runs the steps tied to leaving these boxes once more, so that the texts read next have been
    // through them even if the focus never left the box.
    edtNCMExit();
    edtCSTExit();
    edtTaxaIPIExit();
    item.cst = edtCST->text();
    item.ncm = edtNCM->text();
    item.taxaIpi = numero(edtTaxaIPI);
    item.taxaIcms = m_taxaIcms;
    item.taxaIcmsSt = m_taxaIcmsSt;
    item.idUnidadeMedida = cBoxUnidade->currentData().toInt();
    // The mode decides the line number: "A" passes the line loaded by AlterarItem1Click, anything
    // else passes 0, which makes the service take the order's next number.
    const int linha = PedidoCompraServico::GravarItemPedido(
        id, sInserirAlterarItem == QLatin1String("A") ? iID_Item_Alterar : 0, item);
    // Back to insert mode at once, or the next line would replace this one. The barcode box is
    // unlocked as well, since altering a line had locked it.
    sInserirAlterarItem = QStringLiteral("I");
    iID_Item_Alterar = 0;
    EdtCodigoBarra->setEnabled(true);
    // The service has just rewritten the totals in the database, so the header is read again
    // before it returns to edit; otherwise the dataset would go on holding the old values.
    purchasingData().SelecionaPedidoID(id);
    DsPrinc()->edit();
    purchasingData().SelecionaPedidoItem(id);
    // Puts the grid on the line just written, using the number the service returned.
    purchasingData().cdsPedidoItemRel->locate(QStringLiteral("ID"), linha);
    RecalcularTotaisPedido();
    m_idProduto = 0;
    EdtCodigoBarra->clear();
    edtQuantidade->setText(QStringLiteral("1"));
    for (QLineEdit *e : {edtPrecoUnitario, edtDesconto, edtAcrescimo, edtValorTotal})
        e->setText(QStringLiteral("0"));
    edtTaxaIPI->setText(QStringLiteral("0,00"));
    edtValorIPI->setText(QStringLiteral("0,00"));
    edtNCM->setText(QStringLiteral("00000000"));
    edtCST->setText(QStringLiteral("000"));
    // Cleared with the rest of the panel so that the next line cannot inherit this product's
    // rates.
    m_taxaIcms = m_taxaIcmsSt = 0;
    EdtCodigoBarra->setFocus();
}

void TfPedidoFornecedor::sbFecharCupomClick()
{
    // The right to change the record is asked before anything is written.
    exigirDireitoDeMudarRegistro();
    ClientDataSet *ds = DsPrinc();
    if (campoTexto(ds, "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido validado, não pode ser alterado."));
        return;
    }
    if (!ValidarCabecalhoPedido())
        return;
    // The order of these steps matters: the header is saved, the totals are stored from it, and
    // the result is loaded again. FecharPedido splits the stored total, so skipping one of them
    // could forecast an outdated amount.
    gravarCabecalho();
    const int id = pedidoAtual();
    PedidoCompraServico::GravarTotaisPedido(id);
    purchasingData().SelecionaPedidoID(id);
    RecalcularTotaisPedido();
    // Tested before the user is asked for instalments; FecharPedido repeats the test on the stored
    // total.
    if (totais.liquido <= 0) {
        Messages::warning(QStringLiteral(
            "Atenção...\rO Pedido não pode ser fechar com seu Total Liquido negativo (-)."));
        return;
    }
    int parcelas = 1;
    // Only "A Prazo" asks for a count; the other forms close with one instalment. An answer of 0
    // leaves the order open, though the header saved above stays saved.
    if (cBoxTipoFormaPagamento->currentText() == QLatin1String("A Prazo")) {
        parcelas = perguntarParcelas ? perguntarParcelas() : 1;
        if (parcelas <= 0)
            return;
    }
    const QString recusa =
        PedidoCompraServico::FecharPedido(id, parcelas, clientSession().IDUsuario);
    if (!recusa.isEmpty()) {
        Messages::warning(recusa);
        return;
    }
    habilitarEdicao(false);
    bbLocalizarClick();
    // Loaded again so that the closed status, the reopen button and the final totals appear.
    abrirPedido(id);
    Messages::information(QStringLiteral("PEDIDO GRAVADO E FECHADO COM SUCESSO !!!"));
}

void TfPedidoFornecedor::sbReabrirCupomClick()
{
    exigirDireitoDeMudarRegistro();
    // Reopening needs the master password in addition to the right asked above, and nothing has
    // been changed if it is not given.
    if (!askMasterPassword(this, QStringLiteral("Reabrir o pedido ao fornecedor")))
        return;
    const int id = pedidoAtual();
    {
        // The inner block ends the life of the waiting window before the list is refreshed and the
        // final message appears.
        MessageWindow espera(QStringLiteral("Aguarde... iniciando processo de reabertura do pedido."));
        if (!PedidoCompraServico::ReabrirPedido(id, clientSession().IDUsuario).isEmpty())
            return;
        abrirPedido(id);
    }
    // The list is asked for by the order's ID with empty dates, so it comes back whatever day the
    // order was issued.
    purchasingData().RelPedido(QDate(), QDate(), QStringLiteral(" and pc.id = %1").arg(id), false);
    CalcularRegistrosTela();
    Messages::information(QStringLiteral("PEDIDO RE-ABERTO COM SUCESSO !!!"));
}

void TfPedidoFornecedor::sbDescAcrescClick()
{
    ClientDataSet *ds = DsPrinc();
    if (campoTexto(ds, "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido validado, não pode ser alterado."));
        return;
    }
    if (!ValidarCabecalhoPedido())
        return;
    // The discount or surcharge is worked out from the gross and net totals last calculated on
    // screen, so an order without a positive net has nothing to apply it to.
    if (totais.liquido <= 0) {
        Messages::warning(QStringLiteral("Atenção...\rSub-total do pedido menor ou igual a Zero (0) ."));
        return;
    }
    TFDescontoAcrescimo dialogo(this);
    ModalRunner::exec(&dialogo);
    if (!dialogo.confirmou)
        return;
    // The combo index is converted straight into the operation, so it is first held between 0 and
    // 5; an index of -1, nothing selected, becomes 0.
    const auto op = PedidoCompra::OperacaoDescAcresc(qBound(0, dialogo.ComboOperacao->currentIndex(), 5));
    const PedidoCompra::DescAcrescPedido r =
        PedidoCompra::AplicarDescAcresc(op, dialogo.valor(), totais.bruto, totais.liquido);
    if (!r.recusa.isEmpty())
        Messages::information(r.recusa, QStringLiteral("Informação do Sistema"));
    // The fields can be set only while the dataset is being edited.
    if (ds->state() == DataSetState::Browse)
        ds->edit();
    ds->fieldByName(QStringLiteral("TAXA_DESCONTO"))->setValue(r.taxaDesconto);
    ds->fieldByName(QStringLiteral("TAXA_ACRESCIMO"))->setValue(r.taxaAcrescimo);
    ds->fieldByName(QStringLiteral("VALOR_DESCONTO"))->setValue(r.valorDesconto);
    ds->fieldByName(QStringLiteral("VALOR_ACRESCIMO"))->setValue(r.valorAcrescimo);
    gravarCabecalho();
    const int id = pedidoAtual();
    // The new amounts reach the database with gravarCabecalho, and only then can the stored totals
    // be derived from them. The reload and edit() that follow bring the result back and let the
    // user continue.
    PedidoCompraServico::GravarTotaisPedido(id);
    purchasingData().SelecionaPedidoID(id);
    ds->edit();
    RecalcularTotaisPedido();
}

void TfPedidoFornecedor::AlterarItem1Click()
{
    // An enabled save button is the sign that the order is being inserted or changed; without it
    // the line is not loaded.
    if (!tbtnSalvar->isEnabled()) {
        Messages::warning(
            QStringLiteral("Atenção...\rÉ necessário que a Nota Fiscal esteja em mode de Edição."));
        return;
    }
    ClientDataSet *itens = purchasingData().cdsPedidoItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    // The altered line is written with its product's taxes as they stand, as a new line is.
    const ProdutoDoPedido produto = localizarProduto(campoTexto(itens, "CODBAR"));
    if (!produto.encontrado) {
        Messages::warning(QStringLiteral(
            "Atenção...\rCódigo de barra não encontrado ou não pertence ao Fornecedor."));
        EdtCodigoBarra->setFocus();
        return;
    }
    if (produto.servico) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo de barra está definido como \"SERVIÇO\"."));
        return;
    }
    EdtCodigoBarra->setText(campoTexto(itens, "CODBAR"));
    // The product of an existing line stays fixed: the service's UPDATE does not write ID_PRODUTO,
    // so a different barcode could not take effect.
    EdtCodigoBarra->setEnabled(false);
    // Loads the product's present data first; the line's own price, CFOP, NCM, CST, IPI and unit
    // then replace it. The ICMS rates are not replaced and remain the product's.
    PreencherItemProduto(produto);
    iID_Item_Alterar = itens->fieldByName(QStringLiteral("ID"))->asInteger();
    const double q = itens->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
    edtQuantidade->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(q, 'f', 2));
    edtPrecoUnitario->setText(taxa(itens->fieldByName(QStringLiteral("VALOR_UNITARIO"))->asFloat()));
    cBoxItemCFOP->setText(campoTexto(itens, "ID_CFOP"));
    edtNCM->setText(campoTexto(itens, "NCM"));
    edtNCMExit();
    edtCST->setText(campoTexto(itens, "CST"));
    edtCSTExit();
    if (const Field *ipi = itens->findField(QStringLiteral("TAXA_IPI")))
        edtTaxaIPI->setText(taxa(ipi->asFloat()));
    // The unit has to be selected before its multiplier is read below, or the discount would be
    // divided by another unit's multiplier.
    const int unidade = cBoxUnidade->findData(itens->fieldByName(QStringLiteral("ID_UNIDADE_MEDIDA"))->value());
    if (unidade >= 0)
        cBoxUnidade->setCurrentIndex(unidade);
    // Discount and surcharge are written per base unit: loaded back the same way.
    double m = cBoxUnidade->currentData(Qt::UserRole + 1).toDouble();
    if (m <= 0)
        m = 1;
    // The stored discount covers the whole line, the box holds it per base unit. For 2 units with
    // multiplier 6 the base is 12, so a stored 24 is shown as 2,00. A base of 0 shows 0 and avoids
    // a division by zero.
    const double base = q * m;
    edtDesconto->setText(taxa(base ? itens->fieldByName(QStringLiteral("VALOR_DESCONTO"))->asFloat() / base : 0));
    edtAcrescimo->setText(taxa(base ? itens->fieldByName(QStringLiteral("VALOR_ACRESCIMO"))->asFloat() / base : 0));
    // Set at the end, so an early return above does not switch the panel to altering a line it
    // never loaded.
    sInserirAlterarItem = QStringLiteral("A");
    edtQuantidade->setFocus();
}

void TfPedidoFornecedor::ExcluirItem()
{
    // The Delete shortcut belongs to the grid, which stays usable while an order is only viewed,
    // so the panel's state is what tells whether lines may be removed.
    if (!pnlItem->isEnabled())
        return;
    if (campoTexto(DsPrinc(), "STATUS_PEDIDO") == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\rPedido validado, não pode ser alterado."));
        return;
    }
    ClientDataSet *itens = purchasingData().cdsPedidoItemRel;
    if (!itens->active() || itens->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o Item ?")))
        return;
    const int id = pedidoAtual();
    // The service lowers the related products, deletes the line and stores new totals in one
    // transaction; the calls after it only bring the grid and labels up to date.
    PedidoCompraServico::ExcluirItemPedido(id, itens->fieldByName(QStringLiteral("ID"))->asInteger(),
                                           clientSession().IDUsuario);
    purchasingData().SelecionaPedidoItem(id);
    RecalcularTotaisPedido();
    lblProduto->clear();
}

// The constant exists for its initialiser, which adds the screen to the registry during static
// initialisation, so no other code has to name the class.
static const bool registeredTfPedidoFornecedor = ScreenRegistry::add<TfPedidoFornecedor>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfPedidoFornecedor = ScreenRights::declararEscritas(
    "TfPedidoFornecedor",
    {
        {QStringLiteral("spbExcluirRelac"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarRelac"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarAlteacaoVencimentos"), ScreenRights::Operacao::Alterar},
    });
