// The product registry's controls: the search page's filters and grid, the data tab with the
// current company's stock panel and the suppliers, and the side tabs in their positions.
#include "products/registry/CadProduto.h"
#include "core/ScreenRights.h"

#include "products/registry/ImportarProdutos.h"
#include "products/registry/ProductTurnover.h"
#include "products/registry/ProductsData.h"
#include "products/registry/PromocaoAtivaProduto.h"
#include "platform/ui/Messages.h"
#include <QLabel>
#include "products/registry/TaxData.h"
#include "products/warehouse/AbaRomaneio.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient2.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "products/registry/CadProdutoHooks.h"
#include "products/registry/ProductsReportsData.h"
#include "products/registry/ProductOffers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Products inactive in the current company show in red with yellow text.
class InativoDelegate : public QStyledItemDelegate
{
public:
    // The grid is passed as the QObject parent, so Qt deletes the delegate together with its grid
    // and nobody else has to free it.
    InativoDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // Runs for each cell being painted. It looks up ATIVO by the row number of the index, not
    // through the dataset's current record, so every cell of an inactive product is coloured,
    // whichever row is selected.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base implementation comes first because it fills the option from the model; run
        // later, it could replace the colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        ClientDataSet *ds = m_grid->dataSet();
        // A grid with no dataset yet, or with a closed one, keeps the normal look, since there is
        // no row to read.
        if (!ds || !ds->active())
            return;
        Field *ativo = ds->findField(QStringLiteral("ATIVO"));
        // A dataset without an ATIVO column also keeps the normal look. The text is trimmed, so a
        // padded value such as "N " still counts as inactive, while an empty one does not.
        if (ativo && ativo->textOf(ds->valueAt(index.row(), ativo)).trimmed() == QLatin1String("N")) {
            option->backgroundBrush = QBrush(Qt::red);
            option->palette.setColor(QPalette::Text, Qt::yellow);
            // A selected row draws its text with the HighlightedText colour, so this is set as
            // well; with Text alone, selecting an inactive product would lose the yellow.
            option->palette.setColor(QPalette::HighlightedText, Qt::yellow);
        }
    }

private:
    // Not owned: the grid is this delegate's parent and outlives it.
    DataGrid *m_grid;
};

QLabel *legenda(const QString &texto, QWidget *parent)
{
    return new QLabel(texto, parent);
}

// Creates a named entry. The width is an upper limit in pixels and not a fixed size: 90 lets the
// layout make the entry narrower but never wider, and 0 leaves it free to fill its cell.
QLineEdit *edit(const char *name, QWidget *parent, int largura = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

// The box takes its size hint from a number of characters instead of its longest item, so a long
// description in a list cannot push the whole grid of fields apart. Twelve characters is the
// starting value, and callers change it where the content asks for it, for example 40 for the tax
// situations.
QComboBox *combo(const char *name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumContentsLength(12);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QPushButton *botaoIcone(const char *name, const QString &caption, QWidget *parent,
                        const char *icone = nullptr)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a Qt dialog, an auto-default button can be pressed by an Enter typed in an entry. Enter
    // has its own meaning in several entries of this screen, so the buttons give that up.
    b->setAutoDefault(false);
    if (icone)
        b->setIcon(AppLook::icon(QString::fromLatin1(icone)));
    return b;
}

// Creates a framed label for a figure that the user reads but cannot type. It shows "0" until a
// handler writes to it, and 110 pixels is a minimum, so longer text can widen it.
QLabel *valor(const char *name, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(110);
    return l;
}

// A label above its control, in a grid cell.
void campo(QGridLayout *grid, int linha, int coluna, const QString &texto, QWidget *controle,
           int colunas = 1)
{
    // The caption takes the control's parent as its own, so the control must already have been
    // created inside its group box. The last argument is the number of grid columns covered: the
    // long description is placed in column 0 with 6 and so fills its whole row.
    auto *celula = new QVBoxLayout;
    celula->setSpacing(1);
    celula->addWidget(legenda(texto, controle->parentWidget()));
    celula->addWidget(controle);
    grid->addLayout(celula, linha, coluna, 1, colunas);
}

} // namespace

// Builds the whole screen in a fixed order: datasets, search page, empty tab pages, the content of
// each page, the first empty load, and last the reaction to tab changes. Each step uses widgets
// made by the one before, so moving a step means checking what it reads.
TfCadProduto::TfCadProduto(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadProduto"));
    setWindowTitle(QStringLiteral("Produto"));
    ClientDataSet *p = produto();
    // Both datasets are reached through shared accessors and may have been left in another state
    // elsewhere, so the screen sets their filter switches itself: on for the products, and off for
    // the sectors, whose box has to offer the full list.
    p->setFiltered(true);
    productsData().cdsProduto_SetorCad->setFiltered(false);
    setDsPrinc(p);
    setSenhaParaExcluir(QStringLiteral("PRODUTO_EXCLUIR_SENHA"));

    buildSearchPage();

    // The record page is the extra pages; the base's own data group is not used.
    GroupBox1->hide();
    PaginaExtra->setVisible(true);
    tshCadastroExtra->setObjectName(QStringLiteral("tshCadastroExtra"));
    PaginaExtra->setTabText(0, QStringLiteral("Cadastro"));
    // In Qt, removeTab takes the page out of the tab bar but does not delete it. The page is added
    // again further down under another caption, which puts it after the exchange coupons instead
    // of in the position the base gave it.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    // Creates an empty page, stores it in the member passed by reference and appends its tab. The
    // page has no parent at first; addTab hands it to the tab widget, which then owns it.
    auto pagina = [this](QWidget *&page, const char *name, const QString &caption) {
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        PaginaExtra->addTab(page, caption);
    };
    // The order of these calls is the order of the tabs on screen. The code below recognises a
    // page by its pointer and not by its index, so tabs can be reordered here without touching it.
    pagina(tabInfoAd, "tabInfoAd", QStringLiteral("Informações Adicionais"));
    pagina(tbsTributacaoCadastros, "tbsTributacaoCadastros", QStringLiteral("Tributação"));
    pagina(tbsDescontoVip, "tbsDescontoVip", QStringLiteral("Desconto VIP"));
    pagina(tbsFoto, "tbsFoto", QStringLiteral("Foto"));
    pagina(tbsProdutoRelacionado, "tbsProdutoRelacionado", QStringLiteral("Produtos Relacionados"));
    pagina(tbsUltimasCompras, "tbsUltimasCompras", QStringLiteral("Nota Fiscal (Entrada/Saida)"));
    pagina(tabUltimasVendas, "tabUltimasVendas", QStringLiteral("Cupom Venda"));
    pagina(tbsCupomTroca, "tbsCupomTroca", QStringLiteral("Cupom Troca"));
    PaginaExtra->addTab(tshHistorio, QStringLiteral("Consignado Vendedor"));
    pagina(tbsAnaliseGiroProduto, "tbsAnaliseGiroProduto", QStringLiteral("Giro do Produto"));
    pagina(tbsGiroGrafico, "tbsGiroGrafico", QStringLiteral("Gráfico Giro"));
    pagina(TabDetailPrCusto, "TabDetailPrCusto", QStringLiteral("Detalhamento do Preço de Custo"));
    pagina(tbsMovimentoEstoque, "tbsMovimentoEstoque", QStringLiteral("Movimento do Estoque"));
    pagina(tabRomaneio, "tabRomaneio", QStringLiteral("Romaneio do Produto"));
    PaginaExtra->setUsesScrollButtons(true);

    // The builders fill pages created above, so they must come after those calls. The
    // delivery-note tab comes last because buildHistoryTabs is what gives its page a layout.
    buildDataTab();
    buildInfoAdTab();
    buildTaxTab();
    buildVipTab();
    buildPhotoTab();
    buildRelatedTab();
    buildHistoryTabs();
    // The tab receives two functions instead of a product id. The first asks for the current
    // product each time it is called, so moving to another record needs no notice to the tab; the
    // second lets it have the stock panel shown again for that product.
    abaRomaneio = new AbaRomaneio(tabRomaneio, [this] { return idProdutoAtual(); },
                                  [this] { MostrarEstoque(idProdutoAtual()); });

    habilitaAbasEdicao(false);
    tbtnAuxiliar->setText(QStringLiteral("Importar"));
    tbtnAuxiliar->setToolTip(QStringLiteral("Importar produtos do arquivo do emissor"));
    tbtnAuxiliar->setEnabled(true);
    tbtnAuxiliar->setVisible(true);
    Handlers::connect(tbtnAuxiliar, &QToolButton::clicked, this, [this] { tbtnAuxiliarClick(); });

    // An empty search result and an empty product row until the user searches.
    productsData().LocalizaProdutoEmpresa_SemFornecedor(QStringLiteral(" and P.id = -1 "));
    // The product dataset comes from the shared lookups and may already be open. It is opened with
    // id -1 only when it is closed, so the bound controls have a dataset to work on without rows
    // already loaded being replaced.
    if (!p->active())
        productsData().SelecionaProdutos_CRUD(-1);
    MostrarEstoque(-1);

    // Connected only after the tabs are built, because adding and removing pages can change the
    // current index, and that would run page handlers on a half-built screen. From here on, each
    // page prepares itself when the user comes to it.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *page = PaginaExtra->widget(index);
        Handlers::run([&] {
            if (page == tshCadastroExtra)
                modoCadastro();
            else if (page == tabInfoAd)
                tabInfoAdShow();
            else if (page == tbsTributacaoCadastros)
                tbsImpostoShow();
            else if (page == tbsDescontoVip)
                tbsDescontoVipShow();
            else if (page == tbsFoto)
                tbsFotoShow();
            else if (page == tbsProdutoRelacionado)
                tbsProdutoRelacionadoShow();
            else if (page == tabRomaneio)
                abaRomaneio->mostrar();
            else if (page == tbsUltimasCompras || page == tabUltimasVendas
                     || page == tbsCupomTroca || page == tshHistorio
                     || page == tbsAnaliseGiroProduto || page == tbsGiroGrafico)
                modoNavegacao();
        });
    });
}

TfCadProduto::~TfCadProduto() = default;

// The full product record that the entries of the record page are bound to. It is the shared
// lookup dataset, not a copy private to this screen.
ClientDataSet *TfCadProduto::produto() const
{
    return referenceLookups().cdsProduto;
}

// The rows of the search page. They are a separate dataset from produto(), so a search changes the
// list without changing the record that the entries are bound to.
ClientDataSet *TfCadProduto::resumo() const
{
    return productsData().cdsProdutoConsResumo;
}

// Attaches key and leave handlers to a control and keeps the hook in m_hooks. Either function may
// be given as {} when only the other event matters. A key handler that returns true stops the key
// there; false lets it go on as usual.
EditHooks *TfCadProduto::gancho(QWidget *control, std::function<bool(QKeyEvent *)> onKey,
                                std::function<void()> onExit)
{
    auto *h = new EditHooks(control, std::move(onKey), std::move(onExit));
    m_hooks << h;
    return h;
}

// --- search page ----------------------------------------------------------------------------------

void TfCadProduto::buildSearchPage()
{
    ClientDataSet *r = resumo();
    // The list shows the summary rows although the constructor gave the form base the product
    // dataset: searching and editing work on different datasets in this screen.
    Grid->setDataSet(r);
    GridExportacao = Grid;
    // The two lists are matched by position, ten fields to ten captions. A column added or moved
    // in one must be added or moved in the other, or the captions after it end up over the wrong
    // data.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("REFFABRICANTE"), QStringLiteral("PRCOMPRA"), QStringLiteral("PRCUSTO"),
         QStringLiteral("PRVENDA"), QStringLiteral("MARCA"), QStringLiteral("SETOR"),
         QStringLiteral("ESTOQUE")},
        {QStringLiteral("ID-Código"), QStringLiteral("Código de Barra"),
         QStringLiteral("Descrição Longa"), QStringLiteral("Ref. Fabricante"),
         QStringLiteral("Pr. Compra"), QStringLiteral("Pr. Custo"), QStringLiteral("Pr. Venda"),
         QStringLiteral("Marca"), QStringLiteral("Setor"), QStringLiteral("Estoque")});
    // Prices are shown with grouping and two decimals, while stock has two decimals and no
    // grouping. An amount of 1234.5 therefore appears grouped as a price and as a plain run of
    // digits in the stock column. Only the display changes, not the value.
    for (const char *preco : {"PRCOMPRA", "PRCUSTO", "PRVENDA"})
        r->fieldByName(QString::fromLatin1(preco))->setDisplayFormat(QStringLiteral("#,##0.00"));
    r->fieldByName(QStringLiteral("ESTOQUE"))->setDisplayFormat(QStringLiteral("0.00"));
    Grid->setItemDelegate(new InativoDelegate(Grid));

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(legenda(QStringLiteral("Filtro por Produto ou Serviço:"), pagConsulta));
    cboxFiltroTipoProduto = combo("cboxFiltroTipoProduto", pagConsulta);
    cboxFiltroTipoProduto->addItems({QStringLiteral("Nenhum"), QStringLiteral("Produto Normal"),
                                     QStringLiteral("Produto Tipo Serviço")});
    filtros->addWidget(cboxFiltroTipoProduto);
    filtros->addSpacing(16);
    filtros->addWidget(legenda(QStringLiteral("Filtro por Tipo de Produto:"), pagConsulta));
    // This box is created without items, unlike the one before it, whose three choices are fixed.
    // Its width is set to 22 characters for the descriptions of product types.
    comboTipoProd = combo("comboTipoProd", pagConsulta);
    comboTipoProd->setMinimumContentsLength(22);
    filtros->addWidget(comboTipoProd);
    filtros->addStretch(1);
    // Index 1 places the filters after the first item of the search page. That page and its layout
    // come from the form base, and insertLayout exists only on box layouts, so the type is checked
    // before it is used.
    if (auto *layout = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        layout->insertLayout(1, filtros);

    // Qt emits activated only when the user picks an item. Filling the box or setting its index
    // from code therefore does not run the handler.
    connect(cbxCampos, &QComboBox::activated, this,
            [this] { Handlers::run([this] { cbxCamposChange(); }); });
}

// --- data tab -------------------------------------------------------------------------------------

void TfCadProduto::buildDataTab()
{
    // Builds three group boxes from top to bottom: the product's own fields, the current company's
    // stock and prices, and the suppliers. The first group is bound field by field to produto();
    // the controls of the second have no binding here. The handlers are connected at the end, once
    // every control they use exists.
    ClientDataSet *p = produto();
    QWidget *tab = tshCadastroExtra;
    auto *layout = new QVBoxLayout(tab);

    auto *dados = new QGroupBox(QStringLiteral("  Dados do Produto  "), tab);
    auto *g = new QGridLayout(dados);
    DBEditID = edit("DBEditID", dados, 90);
    // The id is the key of the record, so it is shown but cannot be typed over.
    DBEditID->setReadOnly(true);
    FieldBinding::bind(DBEditID, p, QStringLiteral("ID"));
    DBEditCodigoBarra = edit("DBEditCodigoBarra", dados, 170);
    FieldBinding::bind(DBEditCodigoBarra, p, QStringLiteral("CODBAR"));
    // A new product proposes a code that a scanned or typed barcode replaces; the blank is for
    // "SEM GTIN".
    CodeBox::install(DBEditCodigoBarra, 14, QStringLiteral(" "));
    DBEditDescrECF = edit("DBEditDescrECF", dados);
    FieldBinding::bind(DBEditDescrECF, p, QStringLiteral("DESCRICAOECF"));
    setUpperCaseInput(DBEditDescrECF);
    DBEditDescricaoLonga = edit("DBEditDescricaoLonga", dados);
    // The short description is copied here when left: entering selects the copy, so typing
    // replaces it.
    EntryBehaviour::selectWholeValue(DBEditDescricaoLonga);
    FieldBinding::bind(DBEditDescricaoLonga, p, QStringLiteral("DESCRICAOLONGA"));
    setUpperCaseInput(DBEditDescricaoLonga);
    DBEditRefFabricante = edit("DBEditRefFabricante", dados);
    FieldBinding::bind(DBEditRefFabricante, p, QStringLiteral("REFFABRICANTE"));
    setUpperCaseInput(DBEditRefFabricante);
    DBEditBaseRefFabricante = edit("DBEditBaseRefFabricante", dados);
    FieldBinding::bind(DBEditBaseRefFabricante, p, QStringLiteral("BASE_REFFABRICANTE"));
    setUpperCaseInput(DBEditBaseRefFabricante);
    sbConsultaRefFabricante = botaoIcone("sbConsultaRefFabricante",
                                         QStringLiteral("Verifica Ref.Fabr."), dados, "edit-find");
    dblID_Produto_Marca = combo("dblID_Produto_Marca", dados);
    // The arguments are the product field to write, the dataset that supplies the list, its key
    // column and the column to show. Here the user sees DESCRICAO and the product stores the
    // matching ID in ID_PRODUTO_MARCA. The other lookups follow the same pattern.
    FieldBinding::bindLookup(dblID_Produto_Marca, p, QStringLiteral("ID_PRODUTO_MARCA"),
                             productsData().cdsProduto_Marca, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));

    // Unlike the boxes around it, this one has no field binding. Its items come from the function
    // near the end of this method, and its choice is read and set through setorEscolhido and
    // escolheSetor.
    dblID_ProdutoSetor = combo("dblID_ProdutoSetor", dados);
    bbLocalizarSetor = botaoIcone("bbLocalizarSetor", QString(), dados, "edit-find");
    bbLocalizarSetor->setToolTip(QStringLiteral("Pesquisar Setor e Sub-Setor"));
    edtCodigoSubSetor = edit("edtCodigoSubSetor", dados, 60);
    // The sub-sector cannot be typed; the search button beside the sector box covers both sector
    // and sub-sector, as its hint says.
    edtCodigoSubSetor->setReadOnly(true);
    LSubSetorDescricao = new QLabel(dados);
    LSubSetorDescricao->setObjectName(QStringLiteral("LSubSetorDescricao"));
    LSubSetorDescricao->setMinimumWidth(160);
    dblIDTipoProduto = combo("dblIDTipoProduto", dados);
    FieldBinding::bindLookup(dblIDTipoProduto, p, QStringLiteral("ID_TIPOPRODUTO"),
                             productsData().cdsTIPOPRODUTO, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    dblID_Estacao = combo("dblID_Estacao", dados);
    FieldBinding::bindLookup(dblID_Estacao, p, QStringLiteral("ID_ESTACAO"),
                             productsData().cdsProduto_Estacao, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));

    dblID_UnidadeMedida = combo("dblID_UnidadeMedida", dados);
    // The outgoing and incoming units draw on the same list of units but write to two fields, so a
    // product can be bought in one unit and sold in another. Reloading that list affects both
    // boxes.
    FieldBinding::bindLookup(dblID_UnidadeMedida, p, QStringLiteral("ID_UNIDADEMEDIDA"),
                             referenceLookups().cdsUnidadeMedida, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    dblID_UnidadeMedidaEntrada = combo("dblID_UnidadeMedidaEntrada", dados);
    FieldBinding::bindLookup(dblID_UnidadeMedidaEntrada, p,
                             QStringLiteral("ID_UNIDADE_MEDIDA_ENTRADA"),
                             referenceLookups().cdsUnidadeMedida, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    dblID_ICMS = combo("dblID_ICMS", dados);
    dblID_ICMS->setMinimumContentsLength(6);
    // Shows the rate itself instead of a description. The list is the same dataset that the ICMS
    // registry edits, so both screens work on the same rows.
    FieldBinding::bindLookup(dblID_ICMS, p, QStringLiteral("ID_ICMS"), taxData().cdsICMS,
                             QStringLiteral("ID"), QStringLiteral("PORCICMS"));
    DBEditComissao = edit("DBEditComissao", dados, 90);
    FieldBinding::bind(DBEditComissao, p, QStringLiteral("COMISSAO"));
    DBEditValidade = edit("DBEditValidade", dados, 110);
    FieldBinding::bind(DBEditValidade, p, QStringLiteral("VALIDADE"));
    DBRadioServico = combo("DBRadioServico", dados);
    DBRadioServico->setMinimumContentsLength(5);
    // The captions and the stored values further down are matched by position: the first item,
    // "Sim", stores S and the second, "Não", stores N. Swapping one pair without the other would
    // reverse the meaning.
    DBRadioServico->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    FieldBinding::bind(DBRadioServico, p, QStringLiteral("SERVICO"),
                       {QStringLiteral("S"), QStringLiteral("N")});

    DBEditDtUltimaEntrada = new QDateEdit(dados);
    DBEditDtUltimaEntrada->setObjectName(QStringLiteral("DBEditDtUltimaEntrada"));
    FieldBinding::bind(DBEditDtUltimaEntrada, p, QStringLiteral("DT_ULTIMA_ENTRADA"));
    // The date starts locked, and the button beside it exists to release it, so that it is not
    // changed by accident while the user moves through the fields.
    DBEditDtUltimaEntrada->setReadOnly(true);
    sbLiberaAltDataEntrada =
        botaoIcone("sbLiberaAltDataEntrada", QStringLiteral("Liberar alteração ->"), dados);
    DBEdit7 = edit("DBEdit7", dados, 110);
    FieldBinding::bind(DBEdit7, p, QStringLiteral("CONSUMO_MEDIO"));
    DBEditPercPerca = edit("DBEditPercPerca", dados, 110);
    FieldBinding::bind(DBEditPercPerca, p, QStringLiteral("PERC_PERCA"));
    DBCheckConsignado = new QCheckBox(QStringLiteral("O Produto esta consignado pelo Fornecedor."),
                                      dados);
    DBCheckConsignado->setObjectName(QStringLiteral("DBCheckConsignado"));
    FieldBinding::bind(DBCheckConsignado, p, QStringLiteral("CONSIGNADO"));

    // The grid has six columns, and the spans of a row should add up to six at most. In the first
    // row the id and the barcode take one each, and the coupon description and the brand take two
    // each: 1 + 1 + 2 + 2 = 6.
    campo(g, 0, 0, QStringLiteral("ID-Código"), DBEditID);
    campo(g, 0, 1, QStringLiteral("Código de Barra"), DBEditCodigoBarra);
    campo(g, 0, 2, QStringLiteral("Descrição do Cupom"), DBEditDescrECF, 2);
    campo(g, 0, 4, QStringLiteral("Marca / Fabricante"), dblID_Produto_Marca, 2);
    campo(g, 1, 0, QStringLiteral("Descrição Longa"), DBEditDescricaoLonga, 6);
    campo(g, 2, 0, QStringLiteral("Ref. Fabricante"), DBEditRefFabricante, 2);
    campo(g, 2, 2, QStringLiteral("Base da Ref. do Fabricante"), DBEditBaseRefFabricante, 2);
    g->addWidget(sbConsultaRefFabricante, 2, 4, Qt::AlignBottom | Qt::AlignLeft);
    // campo places a single control under its caption, while the sector needs a box and a button
    // side by side. The cell is therefore built by hand with the same spacing of 1, so that it
    // lines up with its neighbours. The sub-sector and the last entry date below are built the
    // same way for the same reason.
    auto *setor = new QHBoxLayout;
    setor->setSpacing(2);
    setor->addWidget(dblID_ProdutoSetor, 1);
    setor->addWidget(bbLocalizarSetor);
    auto *setorCelula = new QVBoxLayout;
    setorCelula->setSpacing(1);
    setorCelula->addWidget(legenda(QStringLiteral("ID Setor Produto"), dados));
    setorCelula->addLayout(setor);
    g->addLayout(setorCelula, 3, 0, 1, 2);
    auto *sub = new QHBoxLayout;
    sub->setSpacing(4);
    sub->addWidget(edtCodigoSubSetor);
    sub->addWidget(LSubSetorDescricao, 1);
    auto *subCelula = new QVBoxLayout;
    subCelula->setSpacing(1);
    subCelula->addWidget(legenda(QStringLiteral("Sub-Setor"), dados));
    subCelula->addLayout(sub);
    g->addLayout(subCelula, 3, 2, 1, 2);
    campo(g, 3, 4, QStringLiteral("Tipo do Produto"), dblIDTipoProduto);
    campo(g, 3, 5, QStringLiteral("Período Ano / Estação"), dblID_Estacao);
    campo(g, 4, 0, QStringLiteral("Unidade de Medida (Saída do produto)"), dblID_UnidadeMedida, 2);
    campo(g, 4, 2, QStringLiteral("Unidade de Medida (Entrada do produto):"),
          dblID_UnidadeMedidaEntrada, 2);
    campo(g, 4, 4, QStringLiteral("ICMS"), dblID_ICMS);
    campo(g, 4, 5, QStringLiteral(" Definir como 'Serviço' "), DBRadioServico);
    auto *entrada = new QHBoxLayout;
    entrada->addWidget(DBEditDtUltimaEntrada);
    entrada->addWidget(sbLiberaAltDataEntrada);
    auto *entradaCelula = new QVBoxLayout;
    entradaCelula->setSpacing(1);
    entradaCelula->addWidget(legenda(QStringLiteral("Último Entrada Estoque"), dados));
    entradaCelula->addLayout(entrada);
    g->addLayout(entradaCelula, 5, 0, 1, 2);
    campo(g, 5, 2, QStringLiteral("% Comissão"), DBEditComissao);
    campo(g, 5, 3, QStringLiteral("Validade"), DBEditValidade);
    campo(g, 5, 4, QStringLiteral("Consumo Médio (Matéria Prima)"), DBEdit7);
    campo(g, 5, 5, QStringLiteral("Percentual de Perca"), DBEditPercPerca);
    g->addWidget(DBCheckConsignado, 6, 0, 1, 6);
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 1);

    // --- the current company's stock row ---------------------------------------------------
    auto *estoque = new QGroupBox(QStringLiteral("  Estoque e Preços da Empresa  "), tab);
    auto *e = new QGridLayout(estoque);
    // None of the stock controls is bound to a field here. Their text is set and read by code, so
    // a new control in this group needs its own handling when the product changes and when it is
    // saved.
    edtEstoquePRCompra = edit("edtEstoquePRCompra", estoque, 110);
    edtEstoquePRCusto = edit("edtEstoquePRCusto", estoque, 110);
    edtEstoquePRVenda = edit("edtEstoquePRVenda", estoque, 110);
    edtEstoquePRViagem = edit("edtEstoquePRViagem", estoque, 110);
    // The four prices are the amounts typed by the user, so they share the price-editing
    // behaviour. The loop reads the members, which is why they must be created before it.
    for (QLineEdit *preco : {edtEstoquePRCompra, edtEstoquePRCusto, edtEstoquePRVenda,
                             edtEstoquePRViagem}) {
        preco->setAlignment(Qt::AlignRight);
        instalaEdicaoPreco(preco);
    }
    edtMargem = edit("edtMargem", estoque, 110);
    edtMargemCusto = edit("edtMargemCusto", estoque, 110);
    edtEstoque = edit("edtEstoque", estoque, 110);
    edtConsignadoVendedor = edit("edtConsignadoVendedor", estoque, 110);
    edtEstoquMenosConsignado = edit("edtEstoquMenosConsignado", estoque, 110);
    // Mark-ups, stock and consigned amounts are shown for information only. They are read-only
    // entries instead of labels, which still lets the user select and copy the text.
    for (QLineEdit *ro : {edtMargem, edtMargemCusto, edtEstoque, edtConsignadoVendedor,
                          edtEstoquMenosConsignado}) {
        ro->setReadOnly(true);
        ro->setAlignment(Qt::AlignRight);
    }
    edtEstoqueMinimo = edit("edtEstoqueMinimo", estoque, 110);
    edtEstoqueMinimo->setAlignment(Qt::AlignRight);
    LUltimoBalanco = valor("LUltimoBalanco", estoque);
    LDtUltimoBalanco = valor("LDtUltimoBalanco", estoque);
    LDtUltimoBalanco->setMinimumWidth(140);
    DBcBoxAtivo = new QCheckBox(QStringLiteral("Ativo"), estoque);
    DBcBoxAtivo->setObjectName(QStringLiteral("DBcBoxAtivo"));
    jvDBMostrar_APP = new QCheckBox(QStringLiteral("Mostrar produto no aplicativo"), estoque);
    jvDBMostrar_APP->setObjectName(QStringLiteral("jvDBMostrar_APP"));
    LTotalCustoEstoque = new QLabel(estoque);
    LTotalCustoEstoque->setObjectName(QStringLiteral("LTotalCustoEstoque"));
    LTotalCustoEstoqueConsignado = new QLabel(estoque);
    LTotalCustoEstoqueConsignado->setObjectName(QStringLiteral("LTotalCustoEstoqueConsignado"));
    LTotalPrVendaEstoque = new QLabel(estoque);
    LTotalPrVendaEstoque->setObjectName(QStringLiteral("LTotalPrVendaEstoque"));
    LTotalPrVendaEstoqueConsignado = new QLabel(estoque);
    LTotalPrVendaEstoqueConsignado->setObjectName(QStringLiteral("LTotalPrVendaEstoqueConsignado"));
    campo(e, 0, 0, QStringLiteral("Preço de Compra"), edtEstoquePRCompra);
    campo(e, 0, 1, QStringLiteral("Preço de Custo"), edtEstoquePRCusto);
    campo(e, 0, 2, QStringLiteral("Preço de Venda"), edtEstoquePRVenda);
    campo(e, 0, 3, QStringLiteral("Preço de Viagem"), edtEstoquePRViagem);
    campo(e, 0, 4, QStringLiteral("Mark-up para Venda x Compra"), edtMargem);
    campo(e, 0, 5, QStringLiteral("Mark-up para Venda x Custo"), edtMargemCusto);
    campo(e, 1, 0, QStringLiteral("Estoque"), edtEstoque);
    campo(e, 1, 1, QStringLiteral("Estoque Mínimo"), edtEstoqueMinimo);
    campo(e, 1, 2, QStringLiteral("Consignado Vendedor"), edtConsignadoVendedor);
    campo(e, 1, 3, QStringLiteral("Estoque - Consignado"), edtEstoquMenosConsignado);
    campo(e, 1, 4, QStringLiteral("Último Balanço"), LUltimoBalanco);
    campo(e, 1, 5, QStringLiteral("Data Último Balanço"), LDtUltimoBalanco);
    auto *marcas = new QVBoxLayout;
    marcas->addWidget(DBcBoxAtivo);
    marcas->addWidget(jvDBMostrar_APP);
    // The check boxes stand in a seventh column beside both rows of figures. The totals then go
    // under everything, across all seven columns.
    e->addLayout(marcas, 0, 6, 2, 1);
    auto *totais = new QGridLayout;
    totais->addWidget(LTotalCustoEstoque, 0, 0);
    totais->addWidget(LTotalPrVendaEstoque, 0, 1);
    totais->addWidget(LTotalCustoEstoqueConsignado, 1, 0);
    totais->addWidget(LTotalPrVendaEstoqueConsignado, 1, 1);
    e->addLayout(totais, 2, 0, 1, 7);

    // --- suppliers ---------------------------------------------------------------------------
    auto *fornecedores = new QGroupBox(QStringLiteral("  Fornecedores do Produto  "), tab);
    auto *f = new QVBoxLayout(fornecedores);
    auto *barra = new QHBoxLayout;
    barra->addWidget(legenda(QStringLiteral("Código do Fornecedor:"), fornecedores));
    edtCodigoFornecedor = edit("edtCodigoFornecedor", fornecedores, 100);
    // The upper limit has nine digits, so any code accepted here fits in a 32-bit integer, whose
    // largest value is 2147483647.
    EntryBehaviour::typedWholeNumber(edtCodigoFornecedor, 0, 999999999);
    edtCodigoFornecedor->setText(QStringLiteral("0"));
    bbLocalizaFornecedor = botaoIcone("bbLocalizaFornecedor", QString(), fornecedores, "edit-find");
    bbLocalizaFornecedor->setToolTip(QStringLiteral("Pesquisar Fornecedor"));
    sbInserirFornecedor = botaoIcone("sbInserirFornecedor", QStringLiteral("INSERIR FORNECEDOR"),
                                     fornecedores, "list-add");
    sbExcluirFornecedor = botaoIcone("sbExcluirFornecedor", QStringLiteral("EXCLUIR FORNECEDOR"),
                                     fornecedores, "list-remove");
    // The list type is written out because the braces mix an entry with buttons; the compiler
    // cannot deduce one common pointer type from them by itself.
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigoFornecedor, bbLocalizaFornecedor,
                                                       sbInserirFornecedor, sbExcluirFornecedor})
        barra->addWidget(w);
    barra->addStretch(1);
    f->addLayout(barra);
    JvGridProdForn = new DataGrid(fornecedores);
    JvGridProdForn->setObjectName(QStringLiteral("JvGridProdForn"));
    // The grid only displays the suppliers. Adding and removing go through the two buttons above
    // it, which are declared at the end of the source as steps that need the right to change.
    JvGridProdForn->setReadOnly(true);
    JvGridProdForn->setDataSet(productsReportsData().cdsRelProdFornecedores);
    JvGridProdForn->dataModel()->setColumns(
        {QStringLiteral("ID_FORNECEDOR"), QStringLiteral("NOMEFANTASIA"),
         QStringLiteral("RAZAOSOCIAL"), QStringLiteral("CNPJ"), QStringLiteral("CPF"),
         QStringLiteral("FONE1"), QStringLiteral("CELULAR1")},
        {QStringLiteral("Código"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social"),
         QStringLiteral("CNPJ"), QStringLiteral("CPF"), QStringLiteral("Telefone"),
         QStringLiteral("Celular")});
    JvGridProdForn->setMinimumHeight(110);
    f->addWidget(JvGridProdForn, 1);

    layout->addWidget(dados);
    layout->addWidget(estoque);
    layout->addWidget(fornecedores, 1);

    // --- handlers ------------------------------------------------------------------------------
    gancho(DBEditCodigoBarra, [this](QKeyEvent *k) {
        // A code refused keeps the focus for its correction; one that passes goes on as Tab.
        if (CadProdutoKeys::enter(k))
            return !DBEditCodigoBarraEnter();
        // Any key other than Enter goes on to the entry untouched.
        return false;
    });
    // These entries act when they are left, by whatever means: Enter, Tab or the mouse. No key
    // handler is needed for that, so the first function is empty.
    gancho(DBEditDescrECF, {}, [this] { DBEditDescrECFExit(); });
    gancho(DBEditRefFabricante, {}, [this] { DBEditRefFabricanteExit(); });
    // The average consumption shares its leave handler with the purchase price, which is connected
    // in instalaEdicaoPreco. A change to that handler affects both entries.
    gancho(DBEdit7, {}, [this] { DBEditPrecoCompraExit(); });
    gancho(edtCodigoFornecedor, [this](QKeyEvent *k) {
        if (!CadProdutoKeys::enter(k))
            return false;
        // Unlike the barcode, the supplier code does not hold the key back: after the handler has
        // run, Enter goes on in the usual way whatever the result.
        edtCodigoFornecedorKeyPress();
        return false;
    });
    Handlers::connect(sbConsultaRefFabricante, &QPushButton::clicked, this,
                      [this] { sbConsultaRefFabricanteClick(); });
    Handlers::connect(bbLocalizarSetor, &QPushButton::clicked, this,
                      [this] { bbLocalizarSetorClick(); });
    Handlers::connect(sbLiberaAltDataEntrada, &QPushButton::clicked, this,
                      [this] { sbLiberaAltDataEntradaClick(); });
    Handlers::connect(bbLocalizaFornecedor, &QPushButton::clicked, this,
                      [this] { bbLocalizaFornecedorClick(); });
    Handlers::connect(sbInserirFornecedor, &QPushButton::clicked, this,
                      [this] { sbInserirFornecedorClick(); });
    Handlers::connect(sbExcluirFornecedor, &QPushButton::clicked, this,
                      [this] { sbExcluirFornecedorClick(); });
    // The sector list of the box follows the sectors' dataset, which another screen (or an
    // earlier opening of this one) may have left open.
    const auto preencheSetores = [this] {
        // The choice is read before the box is cleared, because clearing drops it, and is put back
        // once the list is full. With sector 12 chosen and the new rows 7, 12 and 30, the box ends
        // on its second item. If 12 is no longer in the list, nothing is selected.
        const int atual = setorEscolhido();
        dblID_ProdutoSetor->clear();
        ClientDataSet *setores = productsData().cdsProduto_SetorCad;
        // A closed dataset leaves the box empty; it is filled at the next reset that finds the
        // dataset open.
        if (!setores->active())
            return;
        Field *id = setores->fieldByName(QStringLiteral("IDSETOR"));
        Field *descricao = setores->fieldByName(QStringLiteral("DESCRICAO"));
        // The rows are read by number instead of by stepping the dataset through its records. Each
        // item carries the sector's id as its data, and setorEscolhido and escolheSetor depend on
        // that.
        for (int row = 0; row < setores->recordCount(); ++row)
            dblID_ProdutoSetor->addItem(descricao->textOf(setores->valueAt(row, descricao)),
                                        setores->valueAt(row, id));
        escolheSetor(atual);
    };
    // The dataset is shared, so this screen is given as the context object: Qt drops the
    // connection when the screen is destroyed, and a later reset cannot call into it.
    connect(productsData().cdsProduto_SetorCad, &ClientDataSet::dataReset, this, preencheSetores);
    // The reset signal may have come before this screen was opened, so the box is also filled once
    // by hand.
    preencheSetores();
}

// Gives the id stored in the selected item, or 0 when nothing is selected, because an empty
// selection has no data. Callers should therefore read 0 as "no sector".
int TfCadProduto::setorEscolhido() const
{
    const QVariant v = dblID_ProdutoSetor->currentData();
    return v.isValid() ? v.toInt() : 0;
}

// Selects the item whose data equals the id. An id that is not in the list makes findData return
// -1, and index -1 leaves the box with no selection, so escolheSetor(0) clears it as long as no
// sector has the id 0.
void TfCadProduto::escolheSetor(int idSetor)
{
    dblID_ProdutoSetor->setCurrentIndex(dblID_ProdutoSetor->findData(idSetor));
}

// Gives one price entry its typing rules and its action on leaving. All four prices come through
// here, and the entry itself decides at the end whether anything more than formatting is needed.
void TfCadProduto::instalaEdicaoPreco(QLineEdit *edit)
{
    // Backspace is discarded here, so what is typed replaces the price shown; what else is
    // typed is read as a typed number, and refused when it is none.
    EntryBehaviour::typedNumber(edit);
    EntryBehaviour::dropBackspace(edit);
    gancho(
        edit, {},
        [this, edit] {
            // Formatting comes first, so the handlers below find the price already in its normal
            // form. Only the purchase and sale prices have a further step; the cost and travel
            // prices are just formatted.
            formataPreco(edit);
            if (edit == edtEstoquePRCompra)
                DBEditPrecoCompraExit();
            else if (edit == edtEstoquePRVenda)
                DBEditPrecoVendaExit();
        });
}

// --- the additional-information tab ----------------------------------------------------------------

void TfCadProduto::buildInfoAdTab()
{
    // Builds two groups: the VIP discount, and the commercial discount with one row for cash sales
    // and one for credit sales. The discounts typed are bound to the product, while the prices and
    // mark-ups beside them are plain labels that show the outcome of a calculation.
    ClientDataSet *p = produto();
    auto *layout = new QVBoxLayout(tabInfoAd);
    // Creates a titled box and adds it to the page at once, so the boxes appear in the order of
    // the calls. It captures local variables by reference and must not be kept after this method
    // ends.
    auto grupo = [&](const QString &titulo) {
        auto *box = new QGroupBox(titulo, tabInfoAd);
        layout->addWidget(box);
        return box;
    };

    auto *vip = grupo(QStringLiteral("  Desconto para Cliente VIP  "));
    auto *v = new QGridLayout(vip);
    DBTextPrecoVenda = valor("DBTextPrecoVenda", vip);
    DBEditDescontoVip = edit("DBEditDescontoVip", vip, 100);
    FieldBinding::bind(DBEditDescontoVip, p, QStringLiteral("DESCONTO_VIP"));
    sbCalculaVip = botaoIcone("sbCalculaVip", QStringLiteral("Calcular % VIP"), vip);
    // The VIP value has no field behind it: the product stores the percentage above, and this
    // amount serves as input for a calculation.
    edtValorVip = edit("edtValorVip", vip, 100);
    SpeedButton2 = botaoIcone("SpeedButton2", QStringLiteral("Calcular Vl. VIP"), vip);
    lblMarkupOriginal = valor("lblMarkupOriginal", vip);
    lblPrecoVIP = valor("lblPrecoVIP", vip);
    lblDifPrVendaVsVip = valor("lblDifPrVendaVsVip", vip);
    lblDifPrVendaVsVip->setMinimumWidth(200);
    lblMargemVIP = valor("lblMargemVIP", vip);
    lblDiferencaMarkups = valor("lblDiferencaMarkups", vip);
    campo(v, 0, 0, QStringLiteral("Perço de Venda:"), DBTextPrecoVenda);
    campo(v, 0, 1, QStringLiteral("% Desconto para Vip:"), DBEditDescontoVip);
    v->addWidget(sbCalculaVip, 0, 2, Qt::AlignBottom);
    campo(v, 0, 3, QStringLiteral("Valor Vip:"), edtValorVip);
    v->addWidget(SpeedButton2, 0, 4, Qt::AlignBottom);
    campo(v, 1, 0, QStringLiteral("Mark-up para Venda vs Custo :"), lblMarkupOriginal);
    campo(v, 1, 1, QStringLiteral("Preço VIP:"), lblPrecoVIP);
    campo(v, 1, 2, QStringLiteral("Diferença Pr.Venda x VIP:"), lblDifPrVendaVsVip);
    campo(v, 1, 3, QStringLiteral("Mark-up VIP:"), lblMargemVIP);
    campo(v, 1, 4, QStringLiteral("Diferença dos Mark-ups:"), lblDiferencaMarkups);

    auto *comercial = grupo(QStringLiteral("  Desconto Comercial  "));
    auto *c = new QGridLayout(comercial);
    DBEditDescontoComercial = edit("DBEditDescontoComercial", comercial, 100);
    FieldBinding::bind(DBEditDescontoComercial, p, QStringLiteral("DESCONTO_COMERCIAL"));
    SpeedButton1 =
        botaoIcone("SpeedButton1", QStringLiteral("Calcular DESC. COMERCIAL"), comercial);
    auto *quantidade = new QHBoxLayout;
    quantidade->addWidget(legenda(
        QStringLiteral("Conceder desconto para este item se a quantidade for superior à:"),
        comercial));
    quantidade->addWidget(DBEditDescontoComercial);
    quantidade->addWidget(SpeedButton1);
    quantidade->addStretch(1);
    c->addLayout(quantidade, 0, 0, 1, 6);
    // Builds one complete row of the commercial discount. Each member to fill is passed by
    // reference and is followed by its object name, and the discount also gets its field. Two rows
    // with seven controls each then keep the same captions and columns. The order of the arguments
    // matters, since many have the same type and the compiler cannot notice two that are swapped.
    auto linha = [&](int row, const QString &titulo, QLineEdit *&desconto, const char *descName,
                     const char *field, QLabel *&preco, const char *precoName, QLabel *&base,
                     const char *baseName, QLabel *&simulado, const char *simName,
                     QLabel *&diferenca, const char *difName, QLabel *&margem,
                     const char *margemName, QLabel *&difMarkups, const char *difMarkName) {
        desconto = edit(descName, comercial, 100);
        FieldBinding::bind(desconto, p, QString::fromLatin1(field));
        preco = valor(precoName, comercial);
        base = valor(baseName, comercial);
        simulado = valor(simName, comercial);
        diferenca = valor(difName, comercial);
        diferenca->setMinimumWidth(200);
        margem = valor(margemName, comercial);
        difMarkups = valor(difMarkName, comercial);
        campo(c, row, 0, titulo, desconto);
        campo(c, row, 1, QStringLiteral("Perço de Venda:"), preco);
        campo(c, row, 2, QStringLiteral("Mark-up para Venda vs Custo :"), base);
        campo(c, row, 3, QStringLiteral("Preço com Desconto:"), simulado);
        campo(c, row, 4, QStringLiteral("Diferença:"), diferenca);
        campo(c, row, 5, QStringLiteral("Mark-up com Desconto:"), margem);
        campo(c, row, 6, QStringLiteral("Diferença dos Mark-ups:"), difMarkups);
    };
    // The field name begins with VALOR, but the caption asks for a percentage, so the number
    // stored here is a rate and not an amount of money. The same goes for the credit row below.
    linha(1, QStringLiteral("Vendas à vista desconto (%) de: "), DBEDescontoAVista,
          "DBEDescontoAVista", "VALOR_DESC_COMERCIAL_AVISTA", DBTextPrecoVendaCOMERCIAL,
          "DBTextPrecoVendaCOMERCIAL", lblMarkupOriginalComercial, "lblMarkupOriginalComercial",
          lblPrecoCOMERCIAL, "lblPrecoCOMERCIAL", lblDifPrVendaVsCOMERCIAL,
          "lblDifPrVendaVsCOMERCIAL", lblMargemCOMERCIAL, "lblMargemCOMERCIAL",
          lblDiferencaMarkupsCOMERCIAL, "lblDiferencaMarkupsCOMERCIAL");
    linha(2, QStringLiteral("Vendas à prazo desconto (%) de: "), DBEDescontoAPrazo,
          "DBEDescontoAPrazo", "VALOR_DESC_COMERCIAL_APRAZO", DBTextPrecoVendaCOMERCIALAPrazo,
          "DBTextPrecoVendaCOMERCIALAPrazo", lblMarkupOriginalComercialAPrazo,
          "lblMarkupOriginalComercialAPrazo", lblPrecoCOMERCIALAPRazo, "lblPrecoCOMERCIALAPRazo",
          lblDifPrVendaVsCOMERCIALAPrazo, "lblDifPrVendaVsCOMERCIALAPrazo",
          lblMargemCOMERCIALAPrazo, "lblMargemCOMERCIALAPrazo",
          lblDiferencaMarkupsCOMERCIALAPrazo, "lblDiferencaMarkupsCOMERCIALAPrazo");
    layout->addStretch(1);

    // Enter recalculates with the discount just typed and returns false, so that the key still
    // moves on to the next entry as it does elsewhere.
    gancho(DBEditDescontoVip, [this](QKeyEvent *k) {
        if (CadProdutoKeys::enter(k))
            CalcularMargemParaVenda();
        return false;
    });
    // The VIP and the commercial buttons run the same calculation, so a change to it has to suit
    // both groups.
    Handlers::connect(sbCalculaVip, &QPushButton::clicked, this, [this] { CalcularMargemParaVenda(); });
    Handlers::connect(SpeedButton1, &QPushButton::clicked, this, [this] { CalcularMargemParaVenda(); });
    Handlers::connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
}

// --- the tax tab ----------------------------------------------------------------------------------

void TfCadProduto::buildTaxTab()
{
    // Builds the tax codes and rates on the first inner tab and the grid of tax rules on the
    // second. The typed situation code and the boxes for origin and situation describe the same
    // thing in two ways, and the handlers at the end keep them in step.
    ClientDataSet *p = produto();
    auto *layout = new QVBoxLayout(tbsTributacaoCadastros);
    PaginaTributacao = new QTabWidget(tbsTributacaoCadastros);
    PaginaTributacao->setObjectName(QStringLiteral("PaginaTributacao"));
    layout->addWidget(PaginaTributacao);
    tbsImposto = new QWidget;
    tbsImposto->setObjectName(QStringLiteral("tbsImposto"));
    PaginaTributacao->addTab(tbsImposto, QStringLiteral("Imposto"));
    tbsRegrasTributacao = new QWidget;
    tbsRegrasTributacao->setObjectName(QStringLiteral("tbsRegrasTributacao"));
    PaginaTributacao->addTab(tbsRegrasTributacao, QStringLiteral("Regras de Tributação"));

    auto *imposto = new QVBoxLayout(tbsImposto);
    auto *codigos = new QGroupBox(QStringLiteral("  Classificação e Situação Tributária  "),
                                  tbsImposto);
    auto *g = new QGridLayout(codigos);
    dblID_NCM_SH = combo("dblID_NCM_SH", codigos);
    FieldBinding::bindLookup(dblID_NCM_SH, p, QStringLiteral("ID_NCM_SH"),
                             productsData().cdsProduto_ncm_sh, QStringLiteral("ID"),
                             QStringLiteral("NCM_SH"));
    lblNCMDescricao = new QLabel(codigos);
    lblNCMDescricao->setObjectName(QStringLiteral("lblNCMDescricao"));
    lblNCMDescricao->setWordWrap(true);
    sbIntegraWebKorva_NCM = botaoIcone("sbIntegraWebKorva_NCM", QStringLiteral("NCM On-line"),
                                       codigos, "network-wireless");
    sbIntegraWebKorva_NCM->setToolTip(
        QStringLiteral("Integração com Korva Web - Pesquisa e cadastra o NCM desejado."));
    DBEditCST = edit("DBEditCST", codigos, 80);
    FieldBinding::bind(DBEditCST, p, QStringLiteral("CST"));
    DBEditCST_ENTRADA = edit("DBEditCST_ENTRADA", codigos, 80);
    FieldBinding::bind(DBEditCST_ENTRADA, p, QStringLiteral("CST_ENTRADA"));
    dblID_CST_A = combo("dblID_CST_A", codigos);
    dblID_CST_A->setMinimumContentsLength(40);
    FieldBinding::bindLookup(dblID_CST_A, p, QStringLiteral("ID_CST_A"), taxData().cdsTrib_CST_A,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    dblID_CST_B = combo("dblID_CST_B", codigos);
    dblID_CST_B->setMinimumContentsLength(40);
    // This box and the CSOSN box below write to the same field, ID_CST_CSOSN, but take their items
    // from different lists. The stored id therefore makes sense only together with the list it was
    // chosen from, and both boxes react whenever that field changes.
    FieldBinding::bindLookup(dblID_CST_B, p, QStringLiteral("ID_CST_CSOSN"),
                             taxData().cdsTrib_CST_B, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    dblID_CSOSN = combo("dblID_CSOSN", codigos);
    dblID_CSOSN->setMinimumContentsLength(40);
    FieldBinding::bindLookup(dblID_CSOSN, p, QStringLiteral("ID_CST_CSOSN"),
                             taxData().cdsTrib_CSOSN, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    lbl_crt_empresa = new QLabel(codigos);
    lbl_crt_empresa->setObjectName(QStringLiteral("lbl_crt_empresa"));
    lbl_crt_empresa->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
    sbAplicarCST = botaoIcone(
        "sbAplicarCST", QStringLiteral("Aplicar CST saída para todos os produtos cadastrados"),
        codigos, "system-run");
    dblID_CFOP = combo("dblID_CFOP", codigos);
    // The key column is also the column shown, so the user picks the CFOP by its code and the
    // product stores that same code.
    FieldBinding::bindLookup(dblID_CFOP, p, QStringLiteral("ID_CFOP"), taxData().cdsCFOP,
                             QStringLiteral("ID"), QStringLiteral("ID"));

    auto *ncm = new QHBoxLayout;
    ncm->addWidget(dblID_NCM_SH);
    ncm->addWidget(sbIntegraWebKorva_NCM);
    ncm->addWidget(lblNCMDescricao, 1);
    auto *ncmCelula = new QVBoxLayout;
    ncmCelula->setSpacing(1);
    ncmCelula->addWidget(legenda(QStringLiteral("NCM / SH"), codigos));
    ncmCelula->addLayout(ncm);
    g->addLayout(ncmCelula, 0, 0, 1, 4);
    campo(g, 1, 0, QStringLiteral("CST Saída"), DBEditCST);
    campo(g, 1, 1, QStringLiteral("Origem"), dblID_CST_A, 3);
    campo(g, 2, 0, QStringLiteral("CST Entrada"), DBEditCST_ENTRADA);
    auto *situacao = new QVBoxLayout;
    situacao->setSpacing(1);
    situacao->addWidget(lbl_crt_empresa);
    situacao->addWidget(dblID_CST_B);
    situacao->addWidget(dblID_CSOSN);
    g->addLayout(situacao, 2, 1, 1, 3);
    campo(g, 3, 0, QStringLiteral("CFOP de Venda"), dblID_CFOP);
    g->addWidget(sbAplicarCST, 3, 1, 1, 3, Qt::AlignBottom | Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    imposto->addWidget(codigos);

    auto *aliquotas = new QGroupBox(QStringLiteral("  Alíquotas  "), tbsImposto);
    auto *a = new QGridLayout(aliquotas);
    // Creates a rate entry, binds it to its field and places it in the single row of the group.
    // The member is taken by reference because it does not exist until this call.
    auto taxa = [&](QLineEdit *&e, const char *name, const char *field, const QString &texto,
                    int coluna) {
        e = edit(name, aliquotas, 110);
        FieldBinding::bind(e, p, QString::fromLatin1(field));
        campo(a, 0, coluna, texto, e);
    };
    taxa(DBEditTaxaPIS, "DBEditTaxaPIS", "TAXA_PIS", QStringLiteral("% PIS"), 0);
    taxa(DBEditTaxaCOFINS, "DBEditTaxaCOFINS", "TAXA_COFINS", QStringLiteral("% COFINS"), 1);
    taxa(DBEditTaxaIPI, "DBEditTaxaIPI", "TAXA_IPI", QStringLiteral("% IPI"), 2);
    taxa(DBEditTaxaISSQN, "DBEditTaxaISSQN", "TAXA_ISSQN", QStringLiteral("% ISSQN"), 3);
    taxa(DBEditTaxaICMS_ST, "DBEditTaxaICMS_ST", "TAXA_ICMS_ST", QStringLiteral("% ICMS ST"), 4);
    taxa(DBEditRedBaseCalcICMS, "DBEditRedBaseCalcICMS", "RED_BASE_CALC_ICMS",
         QStringLiteral("Redução Base Cálc. ICMS"), 5);
    // The empty seventh column takes up the spare width, which keeps the six rates together on the
    // left.
    a->setColumnStretch(6, 1);
    imposto->addWidget(aliquotas);
    imposto->addStretch(1);

    auto *regras = new QVBoxLayout(tbsRegrasTributacao);
    GridRegrasTributacao = new DataGrid(tbsRegrasTributacao);
    GridRegrasTributacao->setObjectName(QStringLiteral("GridRegrasTributacao"));
    GridRegrasTributacao->setReadOnly(true);
    regras->addWidget(GridRegrasTributacao);

    // Choosing the origin or a situation composes the code; the code typed sets the boxes.
    for (QComboBox *box : {dblID_CST_A, dblID_CST_B, dblID_CSOSN})
        connect(box, &QComboBox::activated, this,
                [this] { Handlers::run([this] { Compor_Campo_CST(); }); });
    // Both situation codes accept only digits and the hyphen, so a letter, a space or a slash does
    // not get in.
    for (QLineEdit *cst : {DBEditCST, DBEditCST_ENTRADA})
        EntryBehaviour::takeOnly(cst, [](QChar c) {
            // The range is spelled out because QChar's own digit test also accepts the digits of
            // other scripts, which would not match any stored code.
            return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        });
    // The boxes are set from the code both on Enter and when the entry is left. Enter followed by
    // leaving runs the step twice, so it must give the same result when repeated. It does not set
    // off the opposite step, because activated is not emitted when code changes a box.
    gancho(DBEditCST, [this](QKeyEvent *k) {
        if (CadProdutoKeys::enter(k))
            Compor_ComboBox_CST();
        return false;
    }, [this] { Compor_ComboBox_CST(); });
    // The entry code sets the boxes only on Enter. Simply leaving it does not, so passing through
    // this field leaves alone what the outgoing code has set.
    gancho(DBEditCST_ENTRADA, [this](QKeyEvent *k) {
        if (CadProdutoKeys::enter(k))
            Compor_ComboBox_CST();
        return false;
    });
    // Here currentIndexChanged is used instead of activated, because the description has to follow
    // every change of the box, including the one that comes from showing another product.
    connect(dblID_NCM_SH, &QComboBox::currentIndexChanged, this, [this] {
        ClientDataSet *ncm = productsData().cdsProduto_ncm_sh;
        const QVariant id = dblID_NCM_SH->currentData();
        // With no NCM chosen, or with its list closed, the label is emptied; otherwise it would
        // keep the description of the product shown before.
        lblNCMDescricao->setText(
            id.isValid() && ncm->active()
                ? ncm->lookup(QStringLiteral("ID"), id, QStringLiteral("DESCRICAO")).toString()
                : QString());
    });
    Handlers::connect(sbAplicarCST, &QPushButton::clicked, this, [this] { sbAplicarCSTClick(); });
    Handlers::connect(sbIntegraWebKorva_NCM, &QPushButton::clicked, this,
                      [this] { sbIntegraWebKorva_NCMClick(); });
}

// --- VIP discounts per class ----------------------------------------------------------------------

void TfCadProduto::buildVipTab()
{
    // Builds the discounts per VIP class, which have rows of their own beside the product record.
    // That is why the tab has its own set of buttons to insert, change, delete, save and cancel,
    // separate from those of the form.
    auto *layout = new QVBoxLayout(tbsDescontoVip);
    auto *barra = new QHBoxLayout;
    sbInserirVip =
        botaoIcone("sbInserirVip", QStringLiteral("Inserir"), tbsDescontoVip, "document-new");
    sbAlterarVip = botaoIcone("sbAlterarVip", QStringLiteral("Alterar"), tbsDescontoVip,
                              "document-properties");
    sbExcluirVip =
        botaoIcone("sbExcluirVip", QStringLiteral("Excluir"), tbsDescontoVip, "edit-delete");
    sbSalvarVip =
        botaoIcone("sbSalvarVip", QStringLiteral("Salvar"), tbsDescontoVip, "document-save");
    sbCancelarVip =
        botaoIcone("sbCancelarVip", QStringLiteral("Cancelar"), tbsDescontoVip, "edit-undo");
    for (QPushButton *b : {sbInserirVip, sbAlterarVip, sbExcluirVip, sbSalvarVip, sbCancelarVip})
        barra->addWidget(b);
    barra->addStretch(1);
    layout->addLayout(barra);

    ClientDataSet *vip = productOffers().cdsProduto_Desconto_VIP;
    pnlDescontoVip = new QGroupBox(QStringLiteral("  Desconto por Classe VIP  "), tbsDescontoVip);
    pnlDescontoVip->setObjectName(QStringLiteral("pnlDescontoVip"));
    auto *painel = new QHBoxLayout(pnlDescontoVip);
    dblookDesconto = combo("dblookDesconto", pnlDescontoVip);
    dblookDesconto->setMinimumContentsLength(30);
    // This lookup writes to the discount row and not to the product: the class chosen is stored in
    // ID_DESCONTO_VIP of the current row.
    FieldBinding::bindLookup(dblookDesconto, vip, QStringLiteral("ID_DESCONTO_VIP"),
                             productOffers().cdsDesconto_VIP, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    DBEditDescontoClasse = edit("DBEditDescontoClasse", pnlDescontoVip, 100);
    FieldBinding::bind(DBEditDescontoClasse, vip, QStringLiteral("DESCONTO"));
    painel->addWidget(legenda(QStringLiteral("Classe VIP:"), pnlDescontoVip));
    painel->addWidget(dblookDesconto, 1);
    painel->addWidget(legenda(QStringLiteral("% Desconto"), pnlDescontoVip));
    painel->addWidget(DBEditDescontoClasse);
    // Disabling the group disables the controls inside it. Together with the disabled save and
    // cancel buttons below, it gives the starting state of the tab, in which no row is being
    // edited.
    pnlDescontoVip->setEnabled(false);
    layout->addWidget(pnlDescontoVip);

    GridDescontoVip = new DataGrid(tbsDescontoVip);
    GridDescontoVip->setObjectName(QStringLiteral("GridDescontoVip"));
    GridDescontoVip->setReadOnly(true);
    // The grid and the entries above share one dataset, so the row selected in the grid is also
    // the row that the entries show and change.
    GridDescontoVip->setDataSet(vip);
    GridDescontoVip->dataModel()->setColumns(
        {QStringLiteral("lookDescontoVIP"), QStringLiteral("DESCONTO")},
        {QStringLiteral("Classe VIP"), QStringLiteral("% Desconto")});
    layout->addWidget(GridDescontoVip, 1);

    auto *resumoVip = new QHBoxLayout;
    lblVipPrVenda = valor("lblVipPrVenda", tbsDescontoVip);
    lblVipPrVendaVip = valor("lblVipPrVendaVip", tbsDescontoVip);
    lblVipMarkup = valor("lblVipMarkup", tbsDescontoVip);
    resumoVip->addWidget(legenda(QStringLiteral("Preço de Venda:"), tbsDescontoVip));
    resumoVip->addWidget(lblVipPrVenda);
    resumoVip->addWidget(legenda(QStringLiteral("Preço de Venda VIP:"), tbsDescontoVip));
    resumoVip->addWidget(lblVipPrVendaVip);
    resumoVip->addWidget(legenda(QStringLiteral("Mark-up com Preço VIP:"), tbsDescontoVip));
    resumoVip->addWidget(lblVipMarkup);
    resumoVip->addStretch(1);
    layout->addLayout(resumoVip);
    // Shows the prices and the mark-up of the current row under the grid. It depends on the three
    // labels, so it is written after they have been created.
    auto mostraLinha = [this] {
        ClientDataSet *ds = productOffers().cdsProduto_Desconto_VIP;
        // The open state is tested first, so that a closed dataset is not asked whether it has
        // rows.
        const bool linha = ds->active() && !ds->isEmpty();
        // The pairs store the field names as plain character pointers, so all three have the same
        // type although the names differ in length; the loop could not take them as one list
        // otherwise.
        for (const auto &[label, field] :
             {std::pair{lblVipPrVenda, "xPR_Venda"}, std::pair{lblVipPrVendaVip, "xPR_Venda_VIP"},
              std::pair{lblVipMarkup, "xMarkup"}}) {
            Field *f = linha ? ds->findField(QString::fromLatin1(field)) : nullptr;
            // A closed or empty dataset, or a field it does not have, shows "0,00", so figures
            // from the product before do not stay on screen.
            label->setText(f ? f->displayText() : QStringLiteral("0,00"));
        }
    };
    // Both signals are needed: one reports a move to another row, the other a reload of the rows,
    // and the labels have to be refreshed after either.
    connect(vip, &ClientDataSet::currentChanged, this, mostraLinha);
    connect(vip, &ClientDataSet::dataReset, this, mostraLinha);

    sbSalvarVip->setEnabled(false);
    sbCancelarVip->setEnabled(false);
    Handlers::connect(sbInserirVip, &QPushButton::clicked, this, [this] { sbInserirVipClick(); });
    Handlers::connect(sbAlterarVip, &QPushButton::clicked, this, [this] { sbAlterarVipClick(); });
    Handlers::connect(sbExcluirVip, &QPushButton::clicked, this, [this] { sbExcluirVipClick(); });
    Handlers::connect(sbSalvarVip, &QPushButton::clicked, this, [this] { sbSalvarVipClick(); });
    Handlers::connect(sbCancelarVip, &QPushButton::clicked, this, [this] { sbCancelarVipClick(); });
}

// --- photo ------------------------------------------------------------------------------------------

void TfCadProduto::buildPhotoTab()
{
    // Builds the photo page: the buttons, the stored size and the picture itself. The size is
    // bound to FOTO_SIZE and read-only, because it describes the picture and is not something to
    // type.
    auto *layout = new QVBoxLayout(tbsFoto);
    auto *barra = new QHBoxLayout;
    sbInserirFoto =
        botaoIcone("sbInserirFoto", QStringLiteral("INSERIR FOTO"), tbsFoto, "list-add");
    sbExcluirFoto =
        botaoIcone("sbExcluirFoto", QStringLiteral("EXCLUIR FOTO"), tbsFoto, "list-remove");
    DBEditFotoSize = edit("DBEditFotoSize", tbsFoto, 100);
    DBEditFotoSize->setReadOnly(true);
    FieldBinding::bind(DBEditFotoSize, produto(), QStringLiteral("FOTO_SIZE"));
    barra->addWidget(sbInserirFoto);
    barra->addWidget(sbExcluirFoto);
    barra->addSpacing(16);
    barra->addWidget(legenda(QStringLiteral("Tamanho (Kb):"), tbsFoto));
    barra->addWidget(DBEditFotoSize);
    barra->addWidget(legenda(QStringLiteral("Tamanho máximo de 100Kb por imagem"), tbsFoto));
    barra->addStretch(1);
    layout->addLayout(barra);
    auto *fotos = new QHBoxLayout;
    DBImageFoto = new QLabel(tbsFoto);
    DBImageFoto->setObjectName(QStringLiteral("DBImageFoto"));
    ImagemFoto = new QLabel(tbsFoto);
    ImagemFoto->setObjectName(QStringLiteral("ImagemFoto"));
    ImagemFoto->hide(); // the picture the save stores; DBImageFoto shows it
    for (QLabel *l : {DBImageFoto, ImagemFoto}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(320, 240);
    }
    fotos->addWidget(DBImageFoto, 1);
    // A hidden widget takes no room in a Qt layout, so the visible picture gets the whole row,
    // while this label can still hold a picture for the save.
    fotos->addWidget(ImagemFoto);
    layout->addLayout(fotos, 1);
    Handlers::connect(sbInserirFoto, &QPushButton::clicked, this, [this] { sbInserirFotoClick(); });
    Handlers::connect(sbExcluirFoto, &QPushButton::clicked, this, [this] { sbExcluirFotoClick(); });
}

// --- related products -------------------------------------------------------------------------------

void TfCadProduto::buildRelatedTab()
{
    // Builds the list of products related to the current one. The entries at the top prepare a new
    // relation, the grid shows the existing ones, and a context menu marks an item of the grid.
    // The grid is read-only, so changes pass through the buttons and the menu.
    auto *layout = new QVBoxLayout(tbsProdutoRelacionado);
    auto *barra = new QHBoxLayout;
    edtID_Produto_Relacionado = edit("edtID_Produto_Relacionado", tbsProdutoRelacionado, 100);
    // The limit is the same as for the supplier code, nine digits, which fits in a 32-bit integer.
    EntryBehaviour::typedWholeNumber(edtID_Produto_Relacionado, 0, 999999999);
    edtID_Produto_Relacionado->setText(QStringLiteral("0"));
    bbConsultaProduto =
        botaoIcone("bbConsultaProduto", QString(), tbsProdutoRelacionado, "edit-find");
    bbConsultaProduto->setToolTip(QStringLiteral("Pesquisar Produto"));
    editQuantidade = edit("editQuantidade", tbsProdutoRelacionado, 90);
    // A quantity of 1 is proposed, so the common case needs only the product.
    editQuantidade->setText(QStringLiteral("1"));
    EntryBehaviour::typedNumber(editQuantidade);
    sbInserirProdRelacionado =
        botaoIcone("sbInserirProdRelacionado", QStringLiteral("INSERIR PRODUTO"),
                   tbsProdutoRelacionado, "list-add");
    sbExcluirProdRelacionado =
        botaoIcone("sbExcluirProdRelacionado", QStringLiteral("EXCLUIR PRODUTO"),
                   tbsProdutoRelacionado, "list-remove");
    spbClonar =
        botaoIcone("spbClonar", QStringLiteral("Clonar de"), tbsProdutoRelacionado, "edit-copy");
    barra->addWidget(legenda(QStringLiteral("Produto Relacionado:"), tbsProdutoRelacionado));
    barra->addWidget(edtID_Produto_Relacionado);
    barra->addWidget(bbConsultaProduto);
    barra->addWidget(legenda(QStringLiteral("Quantidade:"), tbsProdutoRelacionado));
    barra->addWidget(editQuantidade);
    barra->addWidget(sbInserirProdRelacionado);
    barra->addWidget(sbExcluirProdRelacionado);
    barra->addStretch(1);
    barra->addWidget(spbClonar);
    layout->addLayout(barra);
    JvDBUltimGrid2 = new DataGrid(tbsProdutoRelacionado);
    JvDBUltimGrid2->setObjectName(QStringLiteral("JvDBUltimGrid2"));
    JvDBUltimGrid2->setReadOnly(true);
    JvDBUltimGrid2->setDataSet(productsReportsData().cdsRelProdRelacionados);
    // Fields and captions are again matched by position, nine of each, and have to be changed
    // together.
    JvDBUltimGrid2->dataModel()->setColumns(
        {QStringLiteral("ID_PRODUTO_RELACIONADO"), QStringLiteral("CODBAR"),
         QStringLiteral("DESCRICAOLONGA"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("DESCR_UNIDADEMEDIDA"), QStringLiteral("xItem_Viagem"),
         QStringLiteral("PRVENDA"), QStringLiteral("PRCUSTO"), QStringLiteral("REFFABRICANTE")},
        {QStringLiteral("ID Relacionado"), QStringLiteral("Código de Barra"),
         QStringLiteral("Descrição Longa"), QStringLiteral("Quantidade"),
         QStringLiteral("Unidade"), QStringLiteral("Viagem"), QStringLiteral("Pr. Venda"),
         QStringLiteral("Pr. Custo"), QStringLiteral("Ref. Fabricante")});
    layout->addWidget(JvDBUltimGrid2, 1);

    // The menu belongs to the screen and is built once, so opening it again does not create new
    // actions or connections.
    PopupMenuRelacionados = new QMenu(this);
    PopupMenuRelacionados->setObjectName(QStringLiteral("PopupMenuRelacionados"));
    DefinirItemcomoViagem1 = PopupMenuRelacionados->addAction(QStringLiteral("Definir Item como Viagem"));
    DefinirItemcomoViagem1->setObjectName(QStringLiteral("DefinirItemcomoViagem1"));
    DefiniritemPadro1 = PopupMenuRelacionados->addAction(QStringLiteral("Definir item Padrão"));
    DefiniritemPadro1->setObjectName(QStringLiteral("DefiniritemPadro1"));
    DesmarcarItemViagem1 = PopupMenuRelacionados->addAction(QStringLiteral("Desmarcar Item Viagem"));
    DesmarcarItemViagem1->setObjectName(QStringLiteral("DesmarcarItemViagem1"));
    Handlers::onTriggered(DefinirItemcomoViagem1, this, &TfCadProduto::DefinirItemcomoViagem1Click);
    Handlers::onTriggered(DefiniritemPadro1, this, &TfCadProduto::DefiniritemPadro1Click);
    Handlers::onTriggered(DesmarcarItemViagem1, this, &TfCadProduto::DesmarcarItemViagem1Click);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would never
    // open.
    JvDBUltimGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(JvDBUltimGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // For a scrolling view Qt gives this position relative to the viewport, so it is the
        // viewport that converts it to screen coordinates. Converting through the grid would shift
        // the menu by the size of the headers. popup returns at once, and the actions arrive later
        // through their own signals.
        PopupMenuRelacionados->popup(JvDBUltimGrid2->viewport()->mapToGlobal(pos));
    });

    Handlers::connect(bbConsultaProduto, &QPushButton::clicked, this,
                      [this] { bbConsultaProdutoClick(); });
    Handlers::connect(sbInserirProdRelacionado, &QPushButton::clicked, this,
                      [this] { sbInserirProdRelacionadoClick(); });
    Handlers::connect(sbExcluirProdRelacionado, &QPushButton::clicked, this,
                      [this] { sbExcluirProdRelacionadoClick(); });
    Handlers::connect(spbClonar, &QPushButton::clicked, this, [this] { spbClonarClick(); });
}

void TfCadProduto::buildHistoryTabs()
{
    // The history and turnover of the product are analysed on these tabs; they read the
    // invoices, sales and consignments of other parts of the system.
    for (QWidget *page : {tbsUltimasCompras, tabUltimasVendas, tbsCupomTroca, tshHistorio,
                          tbsAnaliseGiroProduto, tbsGiroGrafico, TabDetailPrCusto,
                          tbsMovimentoEstoque, tabRomaneio}) {
        // Only a page without a layout gets one. The consignment page comes from the form base and
        // may already have its own, and Qt refuses a second layout on the same widget.
        if (!page->layout())
            new QVBoxLayout(page);
    }
    // Gives the id of the current product, or 0 while the product dataset is closed. The functions
    // below capture it by copy, because they are called long after this local variable has gone.
    auto idAtual = [this] {
        return produto()->active() ? produto()->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
    };
    // The turnover object is given a function that describes the current product instead of a
    // fixed product, so each analysis starts from the record shown at that moment.
    giro = new ProductTurnover(
        PaginaExtra,
        [this, idAtual] {
            ProductTurnover::Produto atual;
            atual.id = idAtual();
            // With the dataset closed, the fields are not touched: the result has the id 0 and the
            // barcode and description keep their initial values.
            if (produto()->active()) {
                atual.codbar = produto()->fieldByName(QStringLiteral("CODBAR"))->asString();
                atual.descricaoLonga =
                    produto()->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString();
            }
            return atual;
        },
        this);
    // This runs last, when every history page has a layout and the turnover object exists. Each
    // function registered in the extension slot receives this screen and the same way to ask for
    // the current product, and can then fill its own tab.
    productHistoryTabs().forEach(*this, idAtual);
}

void TfCadProduto::tbtnAuxiliarClick()
{
    // Importing adds products: it follows the profile's insert right as Incluir does.
    exigirDireito(ScreenRights::Operacao::Incluir);
    TfImportarProdutos importar(this);
    ModalRunner::exec(&importar);
}

// Opens the window of active promotions for a product when the configuration asks for it. The id
// comes from the caller, but brand, sector, season and date are read from the current record, so
// produto() must already be on that same product.
void TfCadProduto::VerificaPromocaoAtiva(int idProduto)
{
    // Only the exact value "S" turns the check on; an empty or any other value ends the method
    // before the product is read.
    if (configuracao(QStringLiteral("PRODUTO_VERIFICA_PROMOCAO")) != QLatin1String("S"))
        return;
    ClientDataSet *p = produto();
    TfrmPromocaoAtivaProduto dialogo(this);
    dialogo.iID_Produto = idProduto;
    dialogo.iID_Marca = p->fieldByName(QStringLiteral("ID_PRODUTO_MARCA"))->asInteger();
    dialogo.iID_Setor = p->fieldByName(QStringLiteral("ID_PRODUTOSETOR"))->asInteger();
    dialogo.iID_SubSetor = p->fieldByName(QStringLiteral("ID_PRODUTOSUBSETOR"))->asInteger();
    dialogo.iID_Estacao = p->fieldByName(QStringLiteral("ID_ESTACAO"))->asInteger();
    // Only the day of the last stock entry is passed on; its time of day is dropped.
    dialogo.dDt_Estoque = p->fieldByName(QStringLiteral("DT_ULTIMA_ENTRADA"))->asDateTime().date();
    dialogo.LMensagem->setText(QStringLiteral("Produto: ")
                               + p->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
    // The promotions are looked up before anything is shown, so the user sees a window only when
    // the lookup reports a result.
    if (dialogo.ObterPromocaoProduto())
        ModalRunner::exec(&dialogo);
}

// The variable exists for its initialisation, which registers the screen when the program starts.
// Its value is not read here.
static const bool registeredTfCadProduto = ScreenRegistry::add<TfCadProduto>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadProduto = ScreenRights::declararEscritas(
    "TfCadProduto",
    {
        {QStringLiteral("sbAplicarCST"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirVip"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbSalvarVip"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbInserirFornecedor"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirFornecedor"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbInserirProdRelacionado"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirProdRelacionado"), ScreenRights::Operacao::Alterar},
    });

// The slot through which other parts add content to the history tabs. Being a static inside the
// function, it is created at the first call, so a registration made during start-up finds it
// ready, whichever source file is initialised first. Every call returns the same slot.
Extension<void(TfCadProduto &registro, std::function<int()> produtoAtual)> &productHistoryTabs()
{
    static Extension<void(TfCadProduto &, std::function<int()>)> slot;
    return slot;
}
