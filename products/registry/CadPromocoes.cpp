#include "products/registry/CadPromocoes.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/MessageWindow.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "products/registry/ProductsData.h"
#include "products/registry/PromotionSave.h"
#include "products/registry/TelasProduto.h"
#include "products/registry/ProductOffers.h"
#include "screens/ConsultaProduto.h"
#include "data/AuxiliaryQueries.h"
#include "platform/ui/EntryBehaviour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAtencao = QStringLiteral("Atenção...\n");

using TelasProduto::hojeQuoted;

QString tres(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

ClientDataSet *promocao()
{
    return productOffers().cdsPromocao;
}

ClientDataSet *lista()
{
    return productOffers().cdsConsulta_Promocao;
}

[[noreturn]] void recusa(const QString &texto)
{
    Messages::warning(kAtencao + texto);
    abortSilently();
}

QString arquivoPrecoFixo()
{
    return UserDataFolder::filePath(QStringLiteral("PrecoFixo.xml"));
}

// Toggles a check column of a grid's dataset on the clicked row.
void ligaMarcacao(DataGrid *grid, const QString &campo)
{
    grid->setCheckBoxColumn(campo);
    QObject::connect(grid, &QAbstractItemView::clicked, grid, [grid, campo](const QModelIndex &i) {
        Handlers::run([&] {
            ClientDataSet *ds = grid->dataSet();
            if (!ds || !ds->active() || ds->isEmpty())
                return;
            ds->setRecNo(i.row() + 1);
            Field *f = ds->fieldByName(campo);
            ds->edit();
            f->setValue(f->asString() == QStringLiteral("S") ? QStringLiteral("N")
                                                               : QStringLiteral("S"));
            ds->post();
        });
    });
}

using TelasProduto::botao;

QLineEdit *linha(QWidget *parent, const char *name, int largura = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

} // namespace

TfCadPromocoes::TfCadPromocoes(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadPromocoes"));
    setWindowTitle(QStringLiteral("Cadastro de Promoções"));
    ClientDataSet *ds = promocao();
    setDsPrinc(ds);
    bNaoAbrirDsPrincipal = true;
    // The list shows the promotions of the company; the record page edits one promotion.
    Grid->setDataSet(lista());
    setCamposPesquisa({{QStringLiteral("Nome da Promoção"), QStringLiteral("prom.NOME_PROMOCAO"),
                        QStringLiteral("NOME_PROMOCAO"), SearchCondition::Kind::Text},
                       {QStringLiteral("Data Inicio da Promoção"),
                        QStringLiteral("prom.DT_INICIO_PROMO"), QStringLiteral("DT_INICIO_PROMO"),
                        SearchCondition::Kind::Date},
                       {QStringLiteral("Data Final da Promoção"), QStringLiteral("prom.DT_FIM_PROMO"),
                        QStringLiteral("DT_FIM_PROMO"), SearchCondition::Kind::Date}});
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DT_INICIO_PROMO"), QStringLiteral("DT_FIM_PROMO"),
         QStringLiteral("NOME_PROMOCAO"), QStringLiteral("xTipo_Aplicacao_VLTX"),
         QStringLiteral("xComo_Tratar_Promo"), QStringLiteral("xPrecoFixo")},
        {QStringLiteral("ID"), QStringLiteral("Inicio"), QStringLiteral("Final"),
         QStringLiteral("Nome da Promoção"), QStringLiteral("Tipo"), QStringLiteral("Tratamento"),
         QStringLiteral("Preço Fixo")});

    // --- search filters ----------------------------------------------------------------------
    auto *filtros = new QHBoxLayout;
    auto filtro = [&](const char *name, const QString &caption) {
        filtros->addWidget(new QLabel(caption, pagConsulta));
        auto *c = new QComboBox(pagConsulta);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(160);
        filtros->addWidget(c);
        return c;
    };
    cbxFiltroMarca = filtro("cbxFiltroMarca", QStringLiteral("Marca:"));
    cbxFiltroSetor = filtro("cbxFiltroSetor", QStringLiteral("Setor:"));
    cbxFiltroEstacao = filtro("cbxFiltroEstacao", QStringLiteral("Estação:"));
    chkSomentePrecoFixo = new QCheckBox(QStringLiteral("Somente Preço Fixo"), pagConsulta);
    chkSomentePrecoFixo->setObjectName(QStringLiteral("chkSomentePrecoFixo"));
    chkSomentePromocoes = new QCheckBox(QStringLiteral("Somente Promoções"), pagConsulta);
    chkSomentePromocoes->setObjectName(QStringLiteral("chkSomentePromocoes"));
    filtros->addWidget(chkSomentePrecoFixo);
    filtros->addWidget(chkSomentePromocoes);
    filtros->addStretch(1);
    if (auto *l = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        l->insertLayout(1, filtros);
    connect(chkSomentePrecoFixo, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSomentePromocoes->setChecked(false);
    });
    connect(chkSomentePromocoes, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSomentePrecoFixo->setChecked(false);
    });

    // --- record page: data, simulation and conflicts tabs ------------------------------------
    QWidget *conteudo = GroupBox1->parentWidget();
    PageControlPromocao = new QTabWidget(conteudo);
    PageControlPromocao->setObjectName(QStringLiteral("PageControlPromocao"));
    tshDados = new QWidget;
    tshDados->setObjectName(QStringLiteral("tshDados"));
    tshSimular = new QWidget;
    tshSimular->setObjectName(QStringLiteral("tshSimular"));
    tshConflitos = new QWidget;
    tshConflitos->setObjectName(QStringLiteral("tshConflitos"));
    PageControlPromocao->addTab(tshDados, QStringLiteral("Descrição:"));
    PageControlPromocao->addTab(tshSimular, QStringLiteral("Simular Preço de Venda"));
    PageControlPromocao->addTab(tshConflitos, QStringLiteral("Gerenciar conflitos entre promoções"));
    auto *cadastro = qobject_cast<QVBoxLayout *>(conteudo->layout());
    cadastro->removeWidget(GroupBox1);
    cadastro->insertWidget(0, PageControlPromocao, 1);
    auto *dadosLayout = new QVBoxLayout(tshDados);
    dadosLayout->setContentsMargins(2, 2, 2, 2);
    GroupBox1->setParent(tshDados);
    GroupBox1->setTitle(QStringLiteral("  Dados da Promoção  "));
    dadosLayout->addWidget(GroupBox1, 1);

    auto *g = new QGridLayout(GroupBox1);
    auto rotulo = [&](const QString &t) { return new QLabel(t, GroupBox1); };
    DBEditID = linha(GroupBox1, "DBEditID", 90);
    DBEditID->setReadOnly(true);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    DBEditNome = linha(GroupBox1, "DBEditNome");
    DBEditNome->setMaxLength(80);
    setUpperCaseInput(DBEditNome);
    FieldBinding::bind(DBEditNome, ds, QStringLiteral("NOME_PROMOCAO"));
    auto data = [&](const char *name, const char *field) {
        auto *d = new QDateEdit(GroupBox1);
        d->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(d, ds, QString::fromLatin1(field));
        return d;
    };
    DBDateInicioPromo = data("DBDateInicioPromo", "DT_INICIO_PROMO");
    DBDateFimPromo = data("DBDateFimPromo", "DT_FIM_PROMO");
    DBDateEntradaInicio = data("DBDateEntradaInicio", "DT_ENTRADAEST_INICIO");
    DBDateEntradaFim = data("DBDateEntradaFim", "DT_ENTRADAEST_FIM");
    g->addWidget(rotulo(QStringLiteral("ID")), 0, 0);
    g->addWidget(DBEditID, 1, 0);
    g->addWidget(rotulo(QStringLiteral("Nome da Promoção")), 0, 1, 1, 3);
    g->addWidget(DBEditNome, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Data Inicio da Promoção")), 2, 0);
    g->addWidget(DBDateInicioPromo, 3, 0);
    g->addWidget(rotulo(QStringLiteral("Data Final da Promoção")), 2, 1);
    g->addWidget(DBDateFimPromo, 3, 1);

    rgTipoAplicacao = new RadioGroup(QStringLiteral("Tipo"), GroupBox1);
    rgTipoAplicacao->setObjectName(QStringLiteral("rgTipoAplicacao"));
    rgTipoAplicacao->setItems({QStringLiteral("R$ - Valor"), QStringLiteral("%  - Percentual")});
    FieldBinding::bind(rgTipoAplicacao, ds, QStringLiteral("TIPO_APLICACAO_VLTX"),
                       {QStringLiteral("V"), QStringLiteral("P")});
    rgComoTratar = new RadioGroup(QStringLiteral("Como tratar"), GroupBox1);
    rgComoTratar->setObjectName(QStringLiteral("rgComoTratar"));
    rgComoTratar->setItems({QStringLiteral("Desconto direto"),
                            QStringLiteral("Desconto como complemento / Bonus")});
    FieldBinding::bind(rgComoTratar, ds, QStringLiteral("COMO_TRATAR_PROMO"),
                       {QStringLiteral("D"), QStringLiteral("B")});
    g->addWidget(rgTipoAplicacao, 2, 2, 2, 1);
    g->addWidget(rgComoTratar, 2, 3, 2, 1);
    DBCheckDelConflitos = new QCheckBox(QStringLiteral("Eliminar conflitos com outras promoções"),
                                        GroupBox1);
    DBCheckDelConflitos->setObjectName(QStringLiteral("DBCheckDelConflitos"));
    FieldBinding::bind(DBCheckDelConflitos, ds, QStringLiteral("DEL_CONFLITOS"));
    DBCheckPrecoFixo = new QCheckBox(QStringLiteral("Preço Fixo"), GroupBox1);
    DBCheckPrecoFixo->setObjectName(QStringLiteral("DBCheckPrecoFixo"));
    FieldBinding::bind(DBCheckPrecoFixo, ds, QStringLiteral("PRECO_FIXO"));
    g->addWidget(DBCheckDelConflitos, 4, 0, 1, 2);
    g->addWidget(DBCheckPrecoFixo, 4, 2);

    // companies
    auto *gbEmpresas = new QGroupBox(QStringLiteral("Empresas"), GroupBox1);
    auto *ge = new QGridLayout(gbEmpresas);
    cbxEmpresa = new LookupCombo(gbEmpresas);
    cbxEmpresa->setObjectName(QStringLiteral("cbxEmpresa"));
    btnAplicarEmpresa = botao(gbEmpresas, "btnAplicarEmpresa", QStringLiteral("Aplicar"));
    btnLimparEmpresa = botao(gbEmpresas, "btnLimparEmpresa", QStringLiteral("Limpar "));
    ListBoxEmpresas = new QListWidget(gbEmpresas);
    ListBoxEmpresas->setObjectName(QStringLiteral("ListBoxEmpresas"));
    ListBoxEmpresas->setToolTip(QStringLiteral("Para apagar o item clique sobre ele e tecle \"DELETE\""));
    ListBoxEmpresas->setMaximumHeight(90);
    ListBoxEmpresas->installEventFilter(this);
    ge->addWidget(cbxEmpresa, 0, 0);
    ge->addWidget(btnAplicarEmpresa, 0, 1);
    ge->addWidget(btnLimparEmpresa, 0, 2);
    ge->addWidget(ListBoxEmpresas, 1, 0, 1, 3);
    g->addWidget(gbEmpresas, 5, 0, 1, 2);

    // rates per payment-condition group
    DBGridTaxas = new DataGrid(GroupBox1);
    DBGridTaxas->setObjectName(QStringLiteral("DBGridTaxas"));
    DBGridTaxas->setDataSet(productOffers().cdsPromocao_Preco);
    DBGridTaxas->dataModel()->setColumns(
        {QStringLiteral("xLookupFormaGrupo"), QStringLiteral("VALOR_TAXA_PROMO")},
        {QStringLiteral("Grupo de Pagamento"), QStringLiteral("%-Desconto")});
    DBGridTaxas->setMaximumHeight(130);
    // The rate of each group is typed in its row; the group's name only shows.
    DBGridTaxas->setReadOnly(false);
    g->addWidget(DBGridTaxas, 5, 2, 1, 2);

    // product filter
    pnlFiltro = new QGroupBox(QStringLiteral("Filtro dos produtos"), GroupBox1);
    pnlFiltro->setObjectName(QStringLiteral("pnlFiltro"));
    auto *gf = new QGridLayout(pnlFiltro);
    auto todos = [&](const char *name, const QString &caption, int r) {
        auto *c = new QCheckBox(caption, pnlFiltro);
        c->setObjectName(QString::fromLatin1(name));
        gf->addWidget(c, r, 0);
        return c;
    };
    chkTodosProduto = todos("chkTodosProduto", QStringLiteral("Todos - Produto Individual"), 0);
    edtCodigoProduto = linha(pnlFiltro, "edtCodigoProduto", 100);
    EntryBehaviour::typedWholeNumber(edtCodigoProduto, 0, 999999999);
    LProdutoDescricao = new QLabel(pnlFiltro);
    LProdutoDescricao->setObjectName(QStringLiteral("LProdutoDescricao"));
    btnProduto = botao(pnlFiltro, "btnProduto", QStringLiteral("..."));
    btnProduto->setMaximumWidth(40);
    auto *produtoLinha = new QHBoxLayout;
    produtoLinha->addWidget(edtCodigoProduto);
    produtoLinha->addWidget(btnProduto);
    gf->addLayout(produtoLinha, 0, 1);
    gf->addWidget(LProdutoDescricao, 0, 2, 1, 2);
    chkTodosMarca = todos("chkTodosMarca", QStringLiteral("Todos  - Marca / Fabricante"), 1);
    dblMarca = new LookupCombo(pnlFiltro);
    dblMarca->setObjectName(QStringLiteral("dblMarca"));
    gf->addWidget(dblMarca, 1, 1, 1, 3);
    chkTodosSetor = todos("chkTodosSetor", QStringLiteral("Todos - Setor do Produto"), 2);
    dblSetor = new LookupCombo(pnlFiltro);
    dblSetor->setObjectName(QStringLiteral("dblSetor"));
    edtCodigoSubSetor = linha(pnlFiltro, "edtCodigoSubSetor", 70);
    EntryBehaviour::typedWholeNumber(edtCodigoSubSetor, 0, 999999);
    LSubSetorDescricao = new QLabel(pnlFiltro);
    LSubSetorDescricao->setObjectName(QStringLiteral("LSubSetorDescricao"));
    btnSetor = botao(pnlFiltro, "btnSetor", QStringLiteral("..."));
    btnSetor->setMaximumWidth(40);
    auto *setorLinha = new QHBoxLayout;
    setorLinha->addWidget(dblSetor, 1);
    setorLinha->addWidget(btnSetor);
    gf->addLayout(setorLinha, 2, 1);
    gf->addWidget(edtCodigoSubSetor, 2, 2);
    gf->addWidget(LSubSetorDescricao, 2, 3);
    chkTodosEstacao = todos("chkTodosEstacao", QStringLiteral("Todos - Estação do Ano"), 3);
    dblEstacao = new LookupCombo(pnlFiltro);
    dblEstacao->setObjectName(QStringLiteral("dblEstacao"));
    gf->addWidget(dblEstacao, 3, 1, 1, 3);
    gf->addWidget(new QLabel(QStringLiteral("Data Entrada Estoque Inicio"), pnlFiltro), 4, 0);
    gf->addWidget(new QLabel(QStringLiteral("Data Entrada Estoque Final"), pnlFiltro), 4, 1);
    DBDateEntradaInicio->setParent(pnlFiltro);
    DBDateEntradaFim->setParent(pnlFiltro);
    gf->addWidget(DBDateEntradaInicio, 5, 0);
    gf->addWidget(DBDateEntradaFim, 5, 1);
    gf->setColumnStretch(3, 1);
    g->addWidget(pnlFiltro, 6, 0, 1, 4);
    for (QCheckBox *c : {chkTodosProduto, chkTodosMarca, chkTodosSetor, chkTodosEstacao})
        connect(c, &QCheckBox::toggled, this, [this] { MostraTodos(); });
    connect(chkTodosProduto, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            edtCodigoProduto->setText(QStringLiteral("0"));
            LProdutoDescricao->clear();
        }
    });
    connect(chkTodosSetor, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            edtCodigoSubSetor->setText(QStringLiteral("0"));
    });
    Handlers::connect(edtCodigoProduto, &QLineEdit::editingFinished, this, [this] {
        const int id = edtCodigoProduto->text().toInt();
        LProdutoDescricao->setText(
            id > 0 ? DMServer->Conexao
                         ->value(QStringLiteral("select DESCRICAOECF from PRODUTO where ID = :pa0"), {id})
                         .toString()
                   : QString());
    });

    // fixed-price barcodes
    cdsPrecoFixo = new ClientDataSet(QStringLiteral("cdsPrecoFixo"), this);
    cdsPrecoFixo->declareFields(QStringLiteral("ID integer req; CodBarra string(20) req"));
    cdsPrecoFixo->createDataSet();
    pnlPrecoFixo = new QGroupBox(QStringLiteral("Preço Fixo - Códigos de Barra"), GroupBox1);
    pnlPrecoFixo->setObjectName(QStringLiteral("pnlPrecoFixo"));
    auto *gp = new QGridLayout(pnlPrecoFixo);
    edtCodBarraPrecoFixo = linha(pnlPrecoFixo, "edtCodBarraPrecoFixo", 200);
    btnAplicarPrecoFixo = botao(pnlPrecoFixo, "btnAplicarPrecoFixo", QStringLiteral("Aplicar"));
    btnLimparPrecoFixo = botao(pnlPrecoFixo, "btnLimparPrecoFixo", QStringLiteral("Limpar "));
    DBGridPrecoFixo = new DataGrid(pnlPrecoFixo);
    DBGridPrecoFixo->setObjectName(QStringLiteral("DBGridPrecoFixo"));
    DBGridPrecoFixo->setDataSet(cdsPrecoFixo);
    DBGridPrecoFixo->setReadOnly(true);
    DBGridPrecoFixo->dataModel()->setColumns({QStringLiteral("CodBarra")},
                                             {QStringLiteral("Código de Barra")});
    DBGridPrecoFixo->installEventFilter(this);
    gp->addWidget(edtCodBarraPrecoFixo, 0, 0);
    gp->addWidget(btnAplicarPrecoFixo, 0, 1);
    gp->addWidget(btnLimparPrecoFixo, 0, 2);
    gp->addWidget(DBGridPrecoFixo, 1, 0, 1, 4);
    gp->setColumnStretch(3, 1);
    g->addWidget(pnlPrecoFixo, 7, 0, 1, 4);
    pnlPrecoFixo->setVisible(false);

    // quantity, forced inclusion and barcode check (outside the data panel: they work
    // while the panel is closed)
    auto *rodape = new QGridLayout;
    edtQuantProduto = linha(tshDados, "edtQuantProduto", 80);
    edtQuantProduto->setReadOnly(true);
    edtCodBarraForca = linha(tshDados, "edtCodBarraForca", 200);
    btnForcaInclusao = botao(tshDados, "btnForcaInclusao",
                             QStringLiteral("Força inclusão do Produto na Promoção"));
    btnForcaInclusao->setEnabled(false);
    edtLocalizaCodBarra = linha(tshDados, "edtLocalizaCodBarra", 200);
    edtDescricaoCodBarra = linha(tshDados, "edtDescricaoCodBarra");
    edtDescricaoCodBarra->setReadOnly(true);
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de produtos:"), tshDados), 0, 0);
    rodape->addWidget(edtQuantProduto, 0, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Código de barra:"), tshDados), 0, 2);
    rodape->addWidget(edtCodBarraForca, 0, 3);
    rodape->addWidget(btnForcaInclusao, 0, 4);
    rodape->addWidget(new QLabel(QStringLiteral("Localiza Código Barra:"), tshDados), 1, 0);
    rodape->addWidget(edtLocalizaCodBarra, 1, 1, 1, 2);
    rodape->addWidget(edtDescricaoCodBarra, 1, 3, 1, 2);
    dadosLayout->addLayout(rodape);

    // --- simulation ---------------------------------------------------------------------------
    auto *sim = new QGridLayout(tshSimular);
    edtCodigoSimular = linha(tshSimular, "edtCodigoSimular", 100);
    EntryBehaviour::typedWholeNumber(edtCodigoSimular, 0, 999999999);
    rgFiltroSimular = new RadioGroup(QStringLiteral("Filtro"), tshSimular);
    rgFiltroSimular->setObjectName(QStringLiteral("rgFiltroSimular"));
    rgFiltroSimular->setItems({QStringLiteral("Somente promoção selecionada"),
                               QStringLiteral("Todas promoções ativas")});
    rgFiltroSimular->setItemIndex(0);
    btnExecutarSimular = botao(tshSimular, "btnExecutarSimular", QStringLiteral("Executar"));
    DBGridSimular = new DataGrid(tshSimular);
    DBGridSimular->setObjectName(QStringLiteral("DBGridSimular"));
    DBGridSimular->setDataSet(productOffers().cdsConsulta_Promocao_Item);
    DBGridSimular->setReadOnly(true);
    DBGridSimular->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NOME_PROMOCAO"),
         QStringLiteral("DESCR_FORMA_PAGAMENTO"), QStringLiteral("VALOR_TAXA_PROMO"),
         QStringLiteral("xComo_Tratar_Promo"), QStringLiteral("xTipo_Aplicacao_VLTX"),
         QStringLiteral("PRVENDA"), QStringLiteral("xValorTaxa"), QStringLiteral("xMargemFinal")},
        {QStringLiteral("ID"), QStringLiteral("Promoção"), QStringLiteral("Grupo Pagamento"),
         QStringLiteral("R$ ou %"), QStringLiteral("Tratamento"), QStringLiteral("Tipo"),
         QStringLiteral("Preço Venda"), QStringLiteral("Valor Promocional"),
         QStringLiteral("Margem Final")});
    sim->addWidget(new QLabel(QStringLiteral("Código do Produto:"), tshSimular), 0, 0);
    btnProdutoSimular = botao(tshSimular, "btnProdutoSimular", QStringLiteral("..."));
    btnProdutoSimular->setMaximumWidth(40);
    auto *simLinha = new QHBoxLayout;
    simLinha->addWidget(edtCodigoSimular);
    simLinha->addWidget(btnProdutoSimular);
    sim->addLayout(simLinha, 0, 1);
    sim->addWidget(rgFiltroSimular, 0, 2);
    sim->addWidget(btnExecutarSimular, 0, 3);
    sim->addWidget(DBGridSimular, 1, 0, 1, 5);
    sim->setColumnStretch(4, 1);

    // --- conflicts ----------------------------------------------------------------------------
    auto *conf = new QGridLayout(tshConflitos);
    btnExecutarConflitos = botao(tshConflitos, "btnExecutarConflitos",
                                 QStringLiteral("Executar consulta de conflitos"));
    btnMarcarTodos = botao(tshConflitos, "btnMarcarTodos", QStringLiteral("Marcar todos"));
    btnDesmarcarTodos = botao(tshConflitos, "btnDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    btnInverter = botao(tshConflitos, "btnInverter", QStringLiteral("Inverte a marcação"));
    btnExcluirMarcados = botao(tshConflitos, "btnExcluirMarcados",
                               QStringLiteral("Excluir Itens Marcados"));
    edtCodBarraConflito = linha(tshConflitos, "edtCodBarraConflito", 200);
    DBGridConflitos = new DataGrid(tshConflitos);
    DBGridConflitos->setObjectName(QStringLiteral("DBGridConflitos"));
    DBGridConflitos->setDataSet(productOffers().cdsConsulta_Conflitos_Promocao);
    DBGridConflitos->setReadOnly(true);
    DBGridConflitos->dataModel()->setColumns(
        {QStringLiteral("xMarque"), QStringLiteral("NOME_PROMOCAO"),
         QStringLiteral("xTipo_Aplicacao_VLTX"), QStringLiteral("CODBAR"),
         QStringLiteral("DESCRICAOLONGA"), QStringLiteral("DESCR_FORMA_PAGAMENTO"),
         QStringLiteral("PRVENDA"), QStringLiteral("xValorTaxa"), QStringLiteral("xMargemFinal"),
         QStringLiteral("DT_ULTIMA_ENTRADA"), QStringLiteral("DT_ENTRADAEST_INICIO"),
         QStringLiteral("DT_ENTRADAEST_FIM")},
        {QStringLiteral("Marcar"), QStringLiteral("Promoção"), QStringLiteral("Tipo"),
         QStringLiteral("Código de Barra"), QStringLiteral("Descrição"),
         QStringLiteral("Grupo Pagamento"), QStringLiteral("Preço Venda"),
         QStringLiteral("Valor Promocional"), QStringLiteral("Margem Final"),
         QStringLiteral("Última Entrada"), QStringLiteral("Entrada Inicio"),
         QStringLiteral("Entrada Final")});
    ligaMarcacao(DBGridConflitos, QStringLiteral("xMarque"));
    int col = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{btnExecutarConflitos, btnMarcarTodos,
                                                       btnDesmarcarTodos, btnInverter,
                                                       edtCodBarraConflito, btnExcluirMarcados})
        conf->addWidget(w, 0, col++);
    conf->addWidget(DBGridConflitos, 1, 0, 1, col + 1);
    conf->setColumnStretch(col, 1);

    // --- handlers ----------------------------------------------------------------------------
    Handlers::connect(btnProduto, &QPushButton::clicked, this,
                      [this] { escolheProduto(edtCodigoProduto, LProdutoDescricao); });
    Handlers::connect(btnProdutoSimular, &QPushButton::clicked, this,
                      [this] { escolheProduto(edtCodigoSimular, nullptr); });
    Handlers::connect(btnSetor, &QPushButton::clicked, this, [this] { btnSetorClick(); });
    Handlers::connect(btnAplicarEmpresa, &QPushButton::clicked, this, [this] { btnAplicarEmpresaClick(); });
    Handlers::connect(btnLimparEmpresa, &QPushButton::clicked, this, [this] { btnLimparEmpresaClick(); });
    for (QLineEdit *codigo : {edtCodBarraPrecoFixo, edtLocalizaCodBarra, edtCodBarraConflito})
        CodeBox::install(codigo, 20, QStringLiteral("-"));
    Handlers::connect(btnAplicarPrecoFixo, &QPushButton::clicked, this, [this] { AplicarPrecoFixo(); });
    Handlers::connect(edtCodBarraPrecoFixo, &QLineEdit::returnPressed, this, [this] { AplicarPrecoFixo(); });
    Handlers::connect(btnLimparPrecoFixo, &QPushButton::clicked, this, [this] { btnLimparPrecoFixoClick(); });
    Handlers::connect(btnForcaInclusao, &QPushButton::clicked, this, [this] { btnForcaInclusaoClick(); });
    Handlers::connect(edtLocalizaCodBarra, &QLineEdit::returnPressed, this,
                      [this] { edtLocalizaCodBarraEnter(); });
    Handlers::connect(btnExecutarSimular, &QPushButton::clicked, this, [this] { btnExecutarSimularClick(); });
    Handlers::connect(btnExecutarConflitos, &QPushButton::clicked, this,
                      [this] { btnExecutarConflitosClick(); });
    Handlers::connect(btnMarcarTodos, &QPushButton::clicked, this, [this] { MarcarConflitos(1); });
    Handlers::connect(btnDesmarcarTodos, &QPushButton::clicked, this, [this] { MarcarConflitos(0); });
    Handlers::connect(btnInverter, &QPushButton::clicked, this, [this] { MarcarConflitos(2); });
    Handlers::connect(btnExcluirMarcados, &QPushButton::clicked, this, [this] { btnExcluirMarcadosClick(); });
    Handlers::connect(edtCodBarraConflito, &QLineEdit::textEdited, this, [this] {
        const QString t = edtCodBarraConflito->text();
        ClientDataSet *c = productOffers().cdsConsulta_Conflitos_Promocao;
        if (!c->active() || t.isEmpty())
            return;
        for (c->first(); !c->eof(); c->next())
            if (c->fieldByName(QStringLiteral("CODBAR"))->asString().startsWith(t))
                return;
    });
    Handlers::connect(edtCodBarraConflito, &QLineEdit::returnPressed, this, [this] {
        ClientDataSet *c = productOffers().cdsConsulta_Conflitos_Promocao;
        if (!c->active())
            return;
        const QString codigo = edtCodBarraConflito->text();
        c->onFilterRecord = [codigo](ClientDataSet &d) {
            return d.fieldByName(QStringLiteral("CODBAR"))->asString() == codigo;
        };
        c->setFiltered(!codigo.isEmpty());
    });
    connect(DBCheckPrecoFixo, &QCheckBox::clicked, this, [this] { Handlers::run([this] { ModoPrecoFixo(); }); });
    connect(rgTipoAplicacao, &RadioGroup::itemIndexChanged, this, [this](int i) {
        if (i == 0 && promocao()->state() != DataSetState::Browse && !m_carregando)
            promocao()->fieldByName(QStringLiteral("COMO_TRATAR_PROMO"))->setValue(QStringLiteral("D"));
        DBGridTaxas->dataModel()->setColumns(
            {QStringLiteral("xLookupFormaGrupo"), QStringLiteral("VALOR_TAXA_PROMO")},
            {QStringLiteral("Grupo de Pagamento"),
             i == 0 ? QStringLiteral("R$-Valor") : QStringLiteral("%-Desconto")});
    });
    // The toolbar by page: the search page has every button, the data tab no navigation, the
    // simulation and conflict tabs only "Visualizar" (back to the list).
    connect(PageControlPromocao, &QTabWidget::currentChanged, this, [this] { BarraPorPagina(); });
    connect(Paginas, &QTabWidget::currentChanged, this, [this] { BarraPorPagina(); });
}

bool TfCadPromocoes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        if (watched == ListBoxEmpresas && GroupBox1->isEnabled()) {
            delete ListBoxEmpresas->currentItem();
            return true;
        }
        if (watched == DBGridPrecoFixo && GroupBox1->isEnabled()) {
            Handlers::run([this] {
                if (cdsPrecoFixo->isEmpty())
                    return;
                if (Messages::confirm(QStringLiteral("Deseja excluir o código de barra ?"))) {
                    cdsPrecoFixo->deleteRecord();
                    cdsPrecoFixo->saveToFile(arquivoPrecoFixo());
                }
            });
            return true;
        }
    }
    return TfFormBase::eventFilter(watched, event);
}

void TfCadPromocoes::escolheProduto(QLineEdit *codigo, QLabel *descricao)
{
    TfConsultaProduto consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *achados = productsData().cdsConsProduto;
    if (consulta.Confirmou) {
        if (achados->active() && !achados->isEmpty()) {
            codigo->setText(achados->fieldByName(QStringLiteral("ID"))->asString());
            if (descricao)
                descricao->setText(achados->fieldByName(QStringLiteral("DESCRICAOECF"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    achados->close();
}

void TfCadPromocoes::btnSetorClick()
{
    const int setor = dblSetor->hasKey() ? dblSetor->key().toInt() : -1;
    productsData().SelecionarSetorProduto(setor);
    TfConsultaSetorSubSetor picker(this);
    picker.ID_Setor = setor;
    ModalRunner::exec(&picker);
    if (picker.Confirmou) {
        ClientDataSet *setores = DMServer->sdsProdutoSetor;
        if (setores->active() && !setores->isEmpty()) {
            if (picker.ID_Setor > 0)
                dblSetor->setKey(picker.ID_Setor);
            if (picker.ID_SubSetor < 0) {
                edtCodigoSubSetor->setText(QStringLiteral("0"));
                LSubSetorDescricao->setText(QStringLiteral("\nÉ necessário ter um sub-setor"));
            } else {
                edtCodigoSubSetor->setText(QString::number(picker.ID_SubSetor));
                LSubSetorDescricao->setText(QLatin1Char('\n') + picker.NomeSubSetor);
            }
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    if (promocao()->state() != DataSetState::Browse)
        promocao()->fieldByName(QStringLiteral("ID_PRODUTO_SUBSETOR"))
            ->setValue(edtCodigoSubSetor->text().toInt());
    productsData().cdsProdutoSetor->close();
    productsData().cdsProdutoSetor->open();
}

void TfCadPromocoes::BarraPorPagina()
{
    const bool lista = Paginas->currentWidget() == pagConsulta;
    const bool dados = !lista && PageControlPromocao->currentWidget() == tshDados;
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnCancelar, tbtnSalvar, tbtnImprimir,
                           tbtnExportacao})
        b->setVisible(lista || dados);
    for (QToolButton *b : {tbtnPrimeiro, tbtnAnterior, tbtnProximo, tbtnUltimo})
        b->setVisible(lista);
    tbtnexcluir->setVisible(lista);
}

int TfCadPromocoes::idPromocaoAtual() const
{
    return promocao()->active() ? promocao()->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

int TfCadPromocoes::idPromocaoLista() const
{
    return lista()->active() && !lista()->isEmpty()
               ? lista()->fieldByName(QStringLiteral("ID"))->asInteger()
               : 0;
}

void TfCadPromocoes::FormShow()
{
    TfFormBase::FormShow();
    const int empresa = DMClient->idEmpresa_DM;
    productOffers().Consulta_Promocao(QStringLiteral(" and prom.DT_FIM_PROMO >= %1 and proemp.ID_EMPRESA = %2 "
                                                " and prom.EXCLUIDO <> 'S' ")
                                     .arg(hojeQuoted())
                                     .arg(empresa),
                                 QStringLiteral(" Order by prom.Id DESC "));
    for (ClientDataSet *d : {productsData().cdsProduto_Marca, productsData().cdsProdutoSetor,
                             productsData().cdsProduto_Estacao, DMClient->cdsFormaPagamento_Grupo})
        if (!d->active())
            d->open();
    DMClient->SelecionaEmpresaConsulta();
    cbxEmpresa->setList(DMClient->cdsEmpresaConsulta, QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"));
    dblMarca->setList(productsData().cdsProduto_Marca, QStringLiteral("ID"),
                      QStringLiteral("DESCRICAO"));
    dblSetor->setList(productsData().cdsProdutoSetor, QStringLiteral("IDSETOR"),
                      QStringLiteral("DESCRICAO"));
    dblEstacao->setList(productsData().cdsProduto_Estacao, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    auto preenche = [](QComboBox *combo, QVector<int> &ids, ClientDataSet *d, const char *id) {
        combo->clear();
        ids.clear();
        combo->addItem(QStringLiteral("Nenhum"));
        ids << 0;
        for (d->first(); !d->eof(); d->next()) {
            combo->addItem(d->fieldByName(QStringLiteral("DESCRICAO"))->asString());
            ids << d->fieldByName(QString::fromLatin1(id))->asInteger();
        }
        combo->setCurrentIndex(0);
    };
    preenche(cbxFiltroMarca, ListarCampoMarca, productsData().cdsProduto_Marca, "ID");
    preenche(cbxFiltroSetor, ListarCampoSetor, productsData().cdsProdutoSetor, "IDSETOR");
    preenche(cbxFiltroEstacao, ListarCampoEstacao, productsData().cdsProduto_Estacao, "ID");
    if (QFile::exists(arquivoPrecoFixo())) {
        try {
            cdsPrecoFixo->loadFromFile(arquivoPrecoFixo());
        } catch (const Error &) {
            cdsPrecoFixo->emptyDataSet();
        }
    }
    tbtnexcluir->setVisible(false);
    mostraQuantidade();
}

void TfCadPromocoes::bbLocalizarClick()
{
    // The name, or a day of the promotion's period, by the search type chosen.
    QString condicao = condicaoPesquisa();
    if (!condicao.isEmpty())
        condicao.prepend(QStringLiteral(" and "));
    condicao += QStringLiteral(" and proemp.ID_EMPRESA = %1").arg(DMClient->idEmpresa_DM);
    auto filtro = [&](QComboBox *c, const QVector<int> &ids, const char *coluna) {
        const int i = c->currentIndex();
        if (i > 0 && i < ids.size())
            condicao += QStringLiteral(" and %1 = %2").arg(QString::fromLatin1(coluna)).arg(ids[i]);
    };
    filtro(cbxFiltroMarca, ListarCampoMarca, "prom.ID_PRODUTO_MARCA");
    filtro(cbxFiltroSetor, ListarCampoSetor, "prom.ID_PRODUTO_SETOR");
    filtro(cbxFiltroEstacao, ListarCampoEstacao, "prom.ID_PRODUTO_ESTACAO");
    if (chkSomentePrecoFixo->isChecked())
        condicao += QStringLiteral(" and prom.PRECO_FIXO = 'S' ");
    if (chkSomentePromocoes->isChecked())
        condicao += QStringLiteral(" and prom.PRECO_FIXO <> 'S' ");
    condicao += QStringLiteral(" and prom.EXCLUIDO <> 'S' ");
    productOffers().Consulta_Promocao(condicao, QStringLiteral(" Order by prom.Id DESC "));
    mostraQuantidade();
}

void TfCadPromocoes::ReabreLista(int id)
{
    productOffers().Consulta_Promocao(QStringLiteral(" and prom.id=%1 and proemp.ID_EMPRESA = %2")
                                     .arg(id)
                                     .arg(DMClient->idEmpresa_DM),
                                 QStringLiteral(" Order by prom.Id DESC "));
    StatusPanel1->setText(QStringLiteral("Quantidade de Registros : %1").arg(lista()->recordCount()));
}

void TfCadPromocoes::MostraTodos()
{
    dblMarca->setVisible(!chkTodosMarca->isChecked());
    dblSetor->setVisible(!chkTodosSetor->isChecked());
    edtCodigoSubSetor->setVisible(!chkTodosSetor->isChecked());
    LSubSetorDescricao->setVisible(!chkTodosSetor->isChecked());
    dblEstacao->setVisible(!chkTodosEstacao->isChecked());
    edtCodigoProduto->setVisible(!chkTodosProduto->isChecked());
    LProdutoDescricao->setVisible(!chkTodosProduto->isChecked());
}

void TfCadPromocoes::ModoPrecoFixo()
{
    ClientDataSet *ds = promocao();
    const bool fixo = DBCheckPrecoFixo->isChecked();
    pnlFiltro->setVisible(!fixo);
    pnlPrecoFixo->setVisible(fixo);
    rgTipoAplicacao->setEnabled(!fixo);
    rgComoTratar->setEnabled(!fixo);
    if (fixo) {
        if (ds->state() != DataSetState::Browse) {
            ds->fieldByName(QStringLiteral("TIPO_APLICACAO_VLTX"))->setValue(QStringLiteral("V"));
            ds->fieldByName(QStringLiteral("COMO_TRATAR_PROMO"))->setValue(QStringLiteral("D"));
        }
        for (QCheckBox *c : {chkTodosProduto, chkTodosMarca, chkTodosSetor, chkTodosEstacao})
            c->setChecked(true);
        return;
    }
    cdsPrecoFixo->emptyDataSet();
    auto id = [&](const char *campo) { return ds->fieldByName(QString::fromLatin1(campo))->asInteger(); };
    if (!ds->active() || ds->isEmpty() || ds->fieldByName(QStringLiteral("ID_PRODUTO"))->isNull())
        return;
    chkTodosProduto->setChecked(id("ID_PRODUTO") == -1);
    chkTodosMarca->setChecked(id("ID_PRODUTO_MARCA") == -1);
    chkTodosSetor->setChecked(id("ID_PRODUTO_SETOR") == -1);
    chkTodosEstacao->setChecked(id("ID_PRODUTO_ESTACAO") == -1);
    edtCodigoProduto->setText(QString::number(id("ID_PRODUTO")));
    emit edtCodigoProduto->editingFinished();
    dblMarca->setKey(id("ID_PRODUTO_MARCA"));
    dblSetor->setKey(id("ID_PRODUTO_SETOR"));
    dblEstacao->setKey(id("ID_PRODUTO_ESTACAO"));
    edtCodigoSubSetor->setText(id("ID_PRODUTO_SUBSETOR") == -1 ? QStringLiteral("0")
                                                                : QString::number(id("ID_PRODUTO_SUBSETOR")));
}

QList<int> TfCadPromocoes::empresasDaLista() const
{
    QList<int> ids;
    for (int i = 0; i < ListBoxEmpresas->count(); ++i)
        ids << ListBoxEmpresas->item(i)->text().left(5).toInt();
    return ids;
}

void TfCadPromocoes::btnAplicarEmpresaClick()
{
    if (!cbxEmpresa->hasKey())
        recusa(QStringLiteral("É necessário informar ao menos uma Empresa."));
    const int id = cbxEmpresa->key().toInt();
    if (empresasDaLista().contains(id))
        return;
    ListBoxEmpresas->addItem(QStringLiteral("%1-%2")
                                 .arg(id, 5, 10, QLatin1Char('0'))
                                 .arg(cbxEmpresa->listValue(QStringLiteral("NOMEFANTASIA")).toString()));
}

void TfCadPromocoes::btnLimparEmpresaClick()
{
    if (Messages::confirm(QStringLiteral("Deseja realmente limpar tudo?")))
        ListBoxEmpresas->clear();
}

void TfCadPromocoes::AplicarPrecoFixo()
{
    const QString codigo = edtCodBarraPrecoFixo->text().trimmed();
    if (codigo.isEmpty()
        || !productsData().LocalizaProdutoEmpresa_SDS(QStringLiteral(" and P.CODBAR=")
                                                      + QuotedStr(codigo)))
        recusa(QStringLiteral("O código de barra não foi localizado."));
    const int id = DMServer->sdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger();
    if (cdsPrecoFixo->locate(QStringLiteral("ID"), id))
        recusa(QStringLiteral("O código de barra já existe na lista."));
    cdsPrecoFixo->append();
    cdsPrecoFixo->fieldByName(QStringLiteral("ID"))->setValue(id);
    cdsPrecoFixo->fieldByName(QStringLiteral("CodBarra"))->setValue(codigo);
    cdsPrecoFixo->post();
    cdsPrecoFixo->saveToFile(arquivoPrecoFixo());
    edtCodBarraPrecoFixo->clear();
    edtCodBarraPrecoFixo->setFocus();
}

void TfCadPromocoes::btnLimparPrecoFixoClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente todos os códigos de barra ?")))
        return;
    cdsPrecoFixo->emptyDataSet();
    cdsPrecoFixo->saveToFile(arquivoPrecoFixo());
}

void TfCadPromocoes::ac_incluirExecute()
{
    ClientDataSet *ds = promocao();
    productOffers().Seleciona_PromocaoID(-1);
    cdsPrecoFixo->emptyDataSet();
    m_carregando = true;
    TfFormBase::ac_incluirExecute();
    const QDate hoje = QDate::currentDate();
    auto set = [&](const char *campo, const QVariant &v) { ds->fieldByName(QString::fromLatin1(campo))->setValue(v); };
    set("ID_PRODUTO", -1);
    for (const char *campo : {"ID_PRODUTO_MARCA", "ID_PRODUTO_SETOR", "ID_PRODUTO_SUBSETOR", "ID_PRODUTO_ESTACAO"})
        set(campo, -1);
    set("TIPO_APLICACAO_VLTX", QStringLiteral("P"));
    set("COMO_TRATAR_PROMO", QStringLiteral("D"));
    set("DT_CADASTRO", hoje);
    set("DT_INICIO_PROMO", QDateTime(hoje, QTime(0, 0)));
    set("DT_FIM_PROMO", QDateTime(hoje.addDays(1), QTime(0, 0)));
    set("DEL_CONFLITOS", QStringLiteral("S"));
    set("PRECO_FIXO", QStringLiteral("N"));
    set("EXCLUIDO", QStringLiteral("N"));
    set("DATA_ALT", QDateTime::currentDateTime());
    m_carregando = false;
    ClientDataSet *taxas = productOffers().cdsPromocao_Preco;
    productOffers().Seleciona_Promocao_PrecoID(-999);
    ClientDataSet *grupos = DMClient->cdsFormaPagamento_Grupo;
    for (grupos->first(); !grupos->eof(); grupos->next()) {
        taxas->append();
        taxas->fieldByName(QStringLiteral("ID_PROMOCAO"))->setValue(-999);
        taxas->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"))
            ->setValue(grupos->fieldByName(QStringLiteral("ID"))->asInteger());
        taxas->fieldByName(QStringLiteral("VALOR_TAXA_PROMO"))->setValue(0);
        taxas->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        taxas->post();
    }
    taxas->first();
    btnForcaInclusao->setEnabled(false);
    GroupBox1->setEnabled(true);
    DBCheckDelConflitos->setEnabled(true);
    DBCheckPrecoFixo->setEnabled(true);
    edtQuantProduto->clear();
    PageControlPromocao->setCurrentWidget(tshDados);
    ModoPrecoFixo();
    for (QCheckBox *c : {chkTodosProduto, chkTodosMarca, chkTodosSetor, chkTodosEstacao})
        c->setChecked(true);
    DBEditNome->setFocus();
}

void TfCadPromocoes::AbrePromocao(bool editar)
{
    if (idPromocaoLista() == 0) {
        Messages::information(editar ? QStringLiteral("Atenção...\nNenhum registro a ser Alterado.")
                                     : QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        abortSilently();
    }
    const int id = idPromocaoLista();
    {
        MessageWindow espera(QStringLiteral("Aguarde... selecionando registros."));
        m_carregando = true;
        productOffers().Seleciona_PromocaoID(id);
        productOffers().Seleciona_Promocao_PrecoID(id);
        m_carregando = false;
        edtQuantProduto->setText(tres(productOffers().Consulta_Promocao_Item_Count(id)));
        // The list becomes the promotion's own companies.
        ListBoxEmpresas->clear();
        if (productOffers().Consulta_Promocao_Empresa(id)) {
            ClientDataSet *e = auxiliaryQueries().sds_Exec_2Camadas;
            for (e->first(); !e->eof(); e->next())
                ListBoxEmpresas->addItem(
                    QStringLiteral("%1-%2")
                        .arg(e->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger(), 5, 10, QLatin1Char('0'))
                        .arg(e->fieldByName(QStringLiteral("NOMEFANTASIA"))->asString()));
        }
        cdsPrecoFixo->emptyDataSet();
        ModoPrecoFixo();
        if (DBCheckPrecoFixo->isChecked() && productOffers().Consulta_Promocao_Item_PrecoFixo(id)) {
            ClientDataSet *itens = auxiliaryQueries().sds_Con_2Camadas;
            for (itens->first(); !itens->eof(); itens->next()) {
                cdsPrecoFixo->append();
                cdsPrecoFixo->fieldByName(QStringLiteral("ID"))
                    ->setValue(itens->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger());
                cdsPrecoFixo->fieldByName(QStringLiteral("CodBarra"))
                    ->setValue(itens->fieldByName(QStringLiteral("CODBAR"))->asString());
                cdsPrecoFixo->post();
            }
        }
    }
    PageControlPromocao->setCurrentWidget(tshDados);
}

void TfCadPromocoes::ac_alterarExecute()
{
    AbrePromocao(true);
    TfFormBase::ac_alterarExecute();
    btnForcaInclusao->setEnabled(true);
    GroupBox1->setEnabled(true);
    DBCheckDelConflitos->setEnabled(false);
    DBCheckPrecoFixo->setEnabled(false);
}

void TfCadPromocoes::ac_visualizarExecute()
{
    if (Paginas->currentWidget() == pagConsulta)
        AbrePromocao(false);
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    edtLocalizaCodBarra->clear();
    edtDescricaoCodBarra->clear();
}

void TfCadPromocoes::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    btnForcaInclusao->setEnabled(false);
}

void TfCadPromocoes::VerificaCampos()
{
    ClientDataSet *ds = promocao();
    if (ListBoxEmpresas->count() == 0)
        recusa(QStringLiteral("É necessário informar ao menos uma Empresa."));
    if (!chkTodosProduto->isChecked() && edtCodigoProduto->text().toInt() <= 0)
        recusa(QStringLiteral("É necessário informar o produto."));
    if (!chkTodosEstacao->isChecked() && !dblEstacao->hasKey())
        recusa(QStringLiteral("É necessário informar a Estação do Ano para o produto."));
    if (!chkTodosMarca->isChecked() && !dblMarca->hasKey())
        recusa(QStringLiteral("É necessário informar a marca do produto."));
    if (!chkTodosSetor->isChecked() && !dblSetor->hasKey())
        recusa(QStringLiteral("É necessário informar o setor do produto."));
    if (ds->fieldByName(QStringLiteral("NOME_PROMOCAO"))->asString().trimmed().isEmpty())
        recusa(QStringLiteral("É necessário informar o Nome da Promoção."));
    const bool fixo = DBCheckPrecoFixo->isChecked();
    const QDate entradaInicio = ds->fieldByName(QStringLiteral("DT_ENTRADAEST_INICIO"))->asDateTime().date();
    const QDate entradaFim = ds->fieldByName(QStringLiteral("DT_ENTRADAEST_FIM"))->asDateTime().date();
    if (!fixo && !entradaInicio.isValid())
        recusa(QStringLiteral("É necessário informar a Data Entrada Estoque Inicio."));
    if (!fixo && !entradaFim.isValid())
        recusa(QStringLiteral("É necessário informar a Data Entrada Estoque Final."));
    const QDateTime inicio = ds->fieldByName(QStringLiteral("DT_INICIO_PROMO"))->asDateTime();
    const QDateTime fim = ds->fieldByName(QStringLiteral("DT_FIM_PROMO"))->asDateTime();
    if (!inicio.isValid())
        recusa(QStringLiteral("É necessário informar a Data inicio da Promoção."));
    if (!fim.isValid())
        recusa(QStringLiteral("É necessário informar a Data final da Promoção."));
    if (!fixo && entradaInicio > entradaFim)
        recusa(QStringLiteral("A Data entrada estoque inicio deve ser menor ou igual a final."));
    if (inicio > fim)
        recusa(QStringLiteral("A Data inicio da promoção deve ser menor ou igual a final."));
}

void TfCadPromocoes::ac_salvarExecute()
{
    ClientDataSet *ds = promocao();
    VerificaCampos();
    ClientDataSet *taxas = productOffers().cdsPromocao_Preco;
    if (taxas->state() != DataSetState::Browse)
        taxas->post();

    PromocaoGravacao p;
    const bool novo = ds->state() == DataSetState::Insert;
    p.id = novo ? 0 : ds->fieldByName(QStringLiteral("ID"))->asInteger();
    p.nome = ds->fieldByName(QStringLiteral("NOME_PROMOCAO"))->asString().trimmed();
    p.idProduto = chkTodosProduto->isChecked() ? -1 : edtCodigoProduto->text().toInt();
    p.idMarca = chkTodosMarca->isChecked() ? -1 : dblMarca->key().toInt();
    p.idSetor = chkTodosSetor->isChecked() ? -1 : dblSetor->key().toInt();
    p.idSubSetor = chkTodosSetor->isChecked() ? -1 : edtCodigoSubSetor->text().toInt();
    p.idEstacao = chkTodosEstacao->isChecked() ? -1 : dblEstacao->key().toInt();
    p.entradaInicio = ds->fieldByName(QStringLiteral("DT_ENTRADAEST_INICIO"))->asDateTime().date();
    p.entradaFim = ds->fieldByName(QStringLiteral("DT_ENTRADAEST_FIM"))->asDateTime().date();
    p.inicio = ds->fieldByName(QStringLiteral("DT_INICIO_PROMO"))->asDateTime();
    p.fim = ds->fieldByName(QStringLiteral("DT_FIM_PROMO"))->asDateTime();
    p.tipoAplicacao = ds->fieldByName(QStringLiteral("TIPO_APLICACAO_VLTX"))->asString();
    p.comoTratar = ds->fieldByName(QStringLiteral("COMO_TRATAR_PROMO"))->asString();
    p.delConflitos = DBCheckDelConflitos->isChecked();
    p.precoFixo = DBCheckPrecoFixo->isChecked();
    p.empresas = empresasDaLista();
    for (taxas->first(); !taxas->eof(); taxas->next()) {
        Field *taxa = taxas->fieldByName(QStringLiteral("VALOR_TAXA_PROMO"));
        p.taxas.insert(taxas->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"))->asInteger(),
                       taxa->isNull() ? QVariant() : QVariant(taxa->asFloat()));
    }
    for (cdsPrecoFixo->first(); !cdsPrecoFixo->eof(); cdsPrecoFixo->next())
        p.produtosPrecoFixo << cdsPrecoFixo->fieldByName(QStringLiteral("ID"))->asInteger();

    int quantidade = 0;
    {
        // The message window with its gauge over the products as they are linked.
        std::unique_ptr<UserFeedback::Window> espera;
        PromocaoProgresso progresso;
        progresso.inicio = [&](int produtos, int total) {
            UserFeedback::WindowLook look;
            look.text = QStringLiteral("Aguarde... Preparando para inserir itens.");
            look.pointSize = 14;
            look.secondLine = QStringLiteral("processando ") + tres(produtos);
            look.steps = total;
            look.current = true;
            espera = UserFeedback::openWindow(look);
            espera->refresh(UserFeedback::Events::NoUserInput);
        };
        const QString vinculando = p.precoFixo
                                       ? QStringLiteral("Aguarde... Preço Fixo Vinculando Produto: ")
                                       : QStringLiteral("Aguarde... Vinculando Produto: ");
        progresso.vinculando = [&](const QString &codigo) {
            espera->setText(vinculando + codigo);
            espera->refresh(UserFeedback::Events::NoUserInput);
        };
        progresso.vinculado = [&](int feitos) {
            espera->setProgress(feitos);
            espera->refresh(UserFeedback::Events::NoUserInput);
        };
        try {
            quantidade = GravaPromocao(*DMServer->Conexao, p, DMClient->idEmpresa_DM, progresso);
        } catch (const AbortError &) {
            throw;
        } catch (const Error &e) {
            espera.reset();
            Messages::warning(e.message());
            abortSilently();
        }
    }
    const QString texto = novo ? QStringLiteral("ID Inseridos: ID:%1").arg(p.id)
                               : QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(ds);
    taxas->cancelUpdates();
    ds->cancel();
    productOffers().Seleciona_PromocaoID(p.id);
    productOffers().Seleciona_Promocao_PrecoID(p.id);
    bTela_Sofreu_Alteracoes = true;
    gravaLog(novo ? QStringLiteral("I") : QStringLiteral("U"), texto);
    DBCheckDelConflitos->setEnabled(false);
    GroupBox1->setEnabled(false);
    btnForcaInclusao->setEnabled(false);
    ReabreLista(p.id);
    edtQuantProduto->setText(tres(quantidade));
    ac_incluirUpdat();
    ac_salvarUpdate();
}

void TfCadPromocoes::ac_excluirExecute()
{
    const int id = idPromocaoLista();
    if (id == 0)
        recusa(QStringLiteral("Nenhum registro a ser Excluido."));
    try {
        ExcluiPromocao(*DMServer->Conexao, id);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::error(e.message());
        abortSilently();
    }
    gravaLog(QStringLiteral("D"), QStringLiteral("Promoção excluida: ID:%1").arg(id));
    Messages::information(QStringLiteral("Promoção excluida."));
    bbLocalizarClick();
    showPage(pagConsulta);
}

void TfCadPromocoes::btnForcaInclusaoClick()
{
    ScreenRights::exigirEscrita(this, "btnForcaInclusao");
    VerificaCampos();
    ClientDataSet *ds = promocao();
    if (ds->state() == DataSetState::Insert)
        recusa(QStringLiteral("Para inclusão individual a promoção já deve estar gravada."));
    const QString codigo = edtCodBarraForca->text().trimmed();
    if (codigo.isEmpty())
        recusa(QStringLiteral("Código de barra não informado para inclusão."));
    if (!productsData().LocalizaProdutoEmpresa_SDS(QStringLiteral(" and P.CODBAR=")
                                                   + QuotedStr(codigo)))
        recusa(QStringLiteral("O código de barra não foi localizado."));
    const int produto = DMServer->sdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger();
    const int id = idPromocaoAtual();
    {
        MessageWindow espera(QStringLiteral("Aguarde... Preparando para inserir item individual."));
        espera.setText(QStringLiteral("Aguarde... Vinculando Produto: ") + codigo);
        try {
            IncluiProdutoPromocao(*DMServer->Conexao, id, produto);
        } catch (const AbortError &) {
            throw;
        } catch (const Error &e) {
            espera.close();
            Messages::error(e.message());
            abortSilently();
        }
    }
    DMClient->ExecutaSQLLog(IDUsuario, QStringLiteral("U"),
                            QStringLiteral("Produto inserido individualmente: ID_PRODUTO = %1").arg(produto),
                            QDateTime::currentDateTime(), QStringLiteral("Promoção/Item"));
    ReabreLista(id);
    edtQuantProduto->setText(tres(productOffers().Consulta_Promocao_Item_Count(id)));
    productOffers().cdsConsulta_Promocao_Item->close();
    Messages::information(QStringLiteral("Inclusão individual executada com sucesso!!!"));
}

void TfCadPromocoes::edtLocalizaCodBarraEnter()
{
    const QString codigo = edtLocalizaCodBarra->text().trimmed();
    const QString descricao = productOffers().Verifica_Item_Promocao_Barra(codigo, idPromocaoAtual());
    edtDescricaoCodBarra->setText(descricao);
    if (!descricao.isEmpty())
        return;
    if (productOffers().Consulta_Promocao_Item(QStringLiteral(" and prod.codbar=") + QuotedStr(codigo)
                                          + QStringLiteral(" ")))
        recusa(QStringLiteral("O código de barra (%1), não existe para a promoção atual.\n"
                              "Mas existe para promomoção: %2.")
                   .arg(codigo, productOffers().cdsConsulta_Promocao_Item
                                    ->fieldByName(QStringLiteral("NOME_PROMOCAO"))->asString()));
    recusa(QStringLiteral("O código de barra (%1), não existe para a promoção atual e nem outra.").arg(codigo));
}

void TfCadPromocoes::btnExecutarSimularClick()
{
    const int produto = edtCodigoSimular->text().toInt();
    if (produto <= 0)
        recusa(QStringLiteral("Nenhum produto a ser simulado."));
    if (rgFiltroSimular->itemIndex() == 0) {
        productOffers().Consulta_Promocao_Item(QStringLiteral(" and promi.ID_PRODUTO = %1 and prom.ID = %2")
                                              .arg(produto)
                                              .arg(idPromocaoAtual()));
        Messages::information(QStringLiteral("Filtro realizada com sucesso!!!"));
    } else {
        productOffers().Consulta_Promocao_Item(QStringLiteral(" and promi.ID_PRODUTO = %1 and prom.DT_FIM_PROMO >= %2")
                                              .arg(produto)
                                              .arg(hojeQuoted()));
        Messages::information(QStringLiteral("Consulta realizada com sucesso!!!"));
    }
}

void TfCadPromocoes::btnExecutarConflitosClick()
{
    const int id = idPromocaoAtual();
    QStringList grupos, empresas;
    ClientDataSet *taxas = productOffers().cdsPromocao_Preco;
    if (taxas->active())
        for (taxas->first(); !taxas->eof(); taxas->next())
            grupos << QString::number(taxas->fieldByName(QStringLiteral("ID_FORMAPAGAMENTO_GRUPO"))->asInteger());
    if (grupos.isEmpty()) {
        Messages::information(QStringLiteral("Não foi localizado nenhum tipo de pagamento para a consulta."));
        return;
    }
    if (productOffers().Consulta_Promocao_Empresa(id)) {
        ClientDataSet *e = auxiliaryQueries().sds_Exec_2Camadas;
        for (e->first(); !e->eof(); e->next())
            empresas << QString::number(e->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger());
    }
    if (empresas.isEmpty())
        empresas << QStringLiteral("-1");
    bool achou = false;
    {
        MessageWindow espera(QStringLiteral("Aguarde... selecionando registros."));
        achou = productOffers().Consulta_Conflitos_Promocao_Item(id, grupos.join(QLatin1Char(',')),
                                                            empresas.join(QLatin1Char(',')),
                                                            QStringLiteral(" "));
    }
    Messages::information(achou ? QStringLiteral("Conflitos encontrados.\nFavor analisar e definir se "
                                                 "mantem a promoção atual ou não.")
                                : QStringLiteral("Nenhum conflito encontrado com base na promoção "
                                                 "selecionada."));
}

void TfCadPromocoes::MarcarConflitos(int modo)
{
    ClientDataSet *c = productOffers().cdsConsulta_Conflitos_Promocao;
    if (!c->active())
        return;
    for (c->first(); !c->eof(); c->next()) {
        Field *f = c->fieldByName(QStringLiteral("xMarque"));
        const bool marcado = f->asString() == QStringLiteral("S");
        const bool novo = modo == 2 ? !marcado : modo == 1;
        c->edit();
        f->setValue(novo ? QStringLiteral("S") : QStringLiteral("N"));
        c->post();
    }
    c->first();
}

void TfCadPromocoes::btnExcluirMarcadosClick()
{
    ScreenRights::exigirEscrita(this, "btnExcluirMarcados");
    ClientDataSet *c = productOffers().cdsConsulta_Conflitos_Promocao;
    if (!c->active() || c->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("\"Atenção... após excluir o processo não pode ser revertido\"\n"
                                          "Deseja realmente excluir estes itens?")))
        return;
    QList<QPair<int, int>> itens;
    for (c->first(); !c->eof(); c->next())
        if (c->fieldByName(QStringLiteral("xMarque"))->asString() == QStringLiteral("S"))
            itens << qMakePair(c->fieldByName(QStringLiteral("ID"))->asInteger(),
                               c->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger());
    try {
        ExcluiItensPromocao(*DMServer->Conexao, itens);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::error(e.message());
        abortSilently();
    }
    Messages::information(QStringLiteral("Registros com conflitos excluidos com sucesso!!!"));
    c->setFiltered(false);
    edtCodBarraConflito->clear();
}

static const bool registeredTfCadPromocoes = ScreenRegistry::add<TfCadPromocoes>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadPromocoes = ScreenRights::declararEscritas(
    "TfCadPromocoes",
    {
        {QStringLiteral("btnExcluirMarcados"), ScreenRights::Operacao::Excluir},
        {QStringLiteral("btnForcaInclusao"), ScreenRights::Operacao::Incluir},
    });
