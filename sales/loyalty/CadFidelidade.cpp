/*
 * Maintains loyalty programmes: the points products earn, the points gifts cost, a customer's
 * balance, and the copying of products between programmes. The product and gift pages share one
 * set of methods, each page passing its own Detalhe with dataset and widgets. A page loads its
 * rows when shown, for the programme current in the main dataset. Picking a product only prepares
 * the barcode box; salvar looks that barcode up again and writes the row. The clone dialog writes
 * to the same product dataset as the page, which therefore reloads after it.
 */
#include "products/registry/ProductsData.h"
#include "core/ScreenRights.h"
#include "sales/loyalty/CadFidelidade.h"

#include "core/FormBaseConsulta.h"
#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/CodeBox.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/NumberSpinBox.h"
#include "screens/CodigoBarraTeclas.h"
#include "sales/SalesData.h"
#include "screens/ConsultaProduto.h"
#include "data/AuxiliaryQueries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Cloning adds products to the programme: it opens with its opener's right to insert.
static const bool direitosTfrmClonarFidelidade =
    ScreenRights::declarar("TfrmClonarFidelidade", {QString(), ScreenRights::Operacao::Incluir});

// The initialiser does the work: the screen is registered at program start, and the bool only
// gives the call a place to run.
static const bool registeredTfrmCadFidelidade = ScreenRegistry::add<TfrmCadFidelidade>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfrmCadFidelidade = ScreenRights::declararEscritas(
    "TfrmCadFidelidade",
    {
        {QStringLiteral("lblInserirProduto"), ScreenRights::Operacao::Alterar},
    });

namespace {

// Runs one user action. An AbortError ends it without a message, since whoever threw it has
// already told the user; an Error is shown. Statements after the throwing line do not run, so a
// step that must happen in any case needs a destructor or a place after guarda.
void guarda(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const AbortError &) {
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

// Warns and then leaves by exception, so callers need no return after it. Call it inside guarda,
// which absorbs the abort.
void recusar(const QString &texto)
{
    Messages::warning(texto);
    abortSilently();
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// The "#" target leads nowhere; it only makes the label clickable, so that linkActivated fires and
// the form can run its own handler.
QLabel *link(QWidget *pai, const char *nome, const QString &texto)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto), pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// The one dataset behind the list, the programme page and the keys written to the detail rows.
ClientDataSet *programa()
{
    return salesData().cdsFidelidade;
}

} // namespace

// The order of construction matters: each Detalhe is filled before construirDetalhe reads it, its
// grid gets columns only after that call has created it, and the page-change handler is connected
// last.
TfrmCadFidelidade::TfrmCadFidelidade(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("frmCadFidelidade"));
    setWindowTitle(QStringLiteral("Programa Fidelidade"));
    ClientDataSet *ds = programa();
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("DT_INICIO"), QStringLiteral("DT_FIM")},
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Data Início"), QStringLiteral("Data Fim")});
    // f.DESCRICAO goes into the SQL condition that bbLocalizarClick appends, so "f" has to stay
    // the alias used by that query. The bare name is the dataset's column.
    setCamposPesquisa({{QStringLiteral("Descrição"), QStringLiteral("f.DESCRICAO"),
                        QStringLiteral("DESCRICAO"), SearchCondition::Kind::Text}});
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Programa"));

    // The programme.
    auto *g = new QGridLayout(tshCadastroExtra);
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(tshCadastroExtra);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    DBEditID = edit("DBEditID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBEditDescricao = edit("DBEditDescricao");
    DBEditDescricao->setMaxLength(50);
    DBEditValorMinimo = edit("DBEditValorMinimo");
    DBEditValorMinimo->setMaximumWidth(120);
    DBDataInicio = new QDateEdit(tshCadastroExtra);
    DBDataInicio->setObjectName(QStringLiteral("DBDataInicio"));
    DBDataFim = new QDateEdit(tshCadastroExtra);
    DBDataFim->setObjectName(QStringLiteral("DBDataFim"));
    for (QDateEdit *d : {DBDataInicio, DBDataFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto caixa = [this](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, tshCadastroExtra);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    dbcheckAtivo = caixa("dbcheckAtivo", QStringLiteral("Ativo"));
    dbchecValorMinimo = caixa("dbchecValorMinimo", QStringLiteral("Fidelidade por Valor Minímo de venda"));
    dbPermiteAcumular = caixa("dbPermiteAcumular", QStringLiteral("* Permite pontuação cumulativa"));
    dbCumulativaParcial = caixa("dbCumulativaParcial", QStringLiteral("** Cumulativa parcial"));
    DBEditDiasExpirar = new WholeNumberSpinBox(tshCadastroExtra);
    DBEditDiasExpirar->setObjectName(QStringLiteral("DBEditDiasExpirar"));
    DBEditDiasExpirar->setRange(0, 9999);
    dblFormaPagamento = new QComboBox(tshCadastroExtra);
    dblFormaPagamento->setObjectName(QStringLiteral("dblFormaPagamento"));
    lblValorMinimo = new QLabel(QStringLiteral("Valor Minímo para pontuar"), tshCadastroExtra);
    lblExemplo1 = new QLabel(QStringLiteral("* Exemplo:  Se o Valor Minímo for de R$ 10,00 e a compra total for maior que "
                                            "R$20,00 ganhasse dois pontos caso essa opção for selecionada"),
                             tshCadastroExtra);
    lblExemplo2 = new QLabel(QStringLiteral("** Exemplo:  Se o Valor Minímo for de R$ 10,00 e a compra total for de "
                                            "R$15,00 ganhasse 1,5 pontos caso essa opção for selecionada"),
                             tshCadastroExtra);
    // l is the current grid row; l++ on the last widget of a row moves to the next one. After the
    // last label it points one row past the end, and the stretch set there takes the spare height,
    // keeping the fields at the top.
    int l = 0;
    g->addWidget(new QLabel(QStringLiteral("ID"), tshCadastroExtra), l, 0);
    g->addWidget(DBEditID, l, 1);
    g->addWidget(dbcheckAtivo, l++, 2);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), tshCadastroExtra), l, 0);
    g->addWidget(DBEditDescricao, l++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Início"), tshCadastroExtra), l, 0);
    g->addWidget(DBDataInicio, l, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Fim"), tshCadastroExtra), l, 2);
    g->addWidget(DBDataFim, l++, 3);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento do Programa"), tshCadastroExtra), l, 0);
    g->addWidget(dblFormaPagamento, l++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Expira em (Nº de Dias após a Data Fim)"), tshCadastroExtra), l, 0);
    g->addWidget(DBEditDiasExpirar, l++, 1);
    g->addWidget(dbchecValorMinimo, l++, 0, 1, 2);
    g->addWidget(lblValorMinimo, l, 0);
    g->addWidget(DBEditValorMinimo, l++, 1);
    g->addWidget(dbPermiteAcumular, l++, 0, 1, 2);
    g->addWidget(dbCumulativaParcial, l++, 0, 1, 2);
    g->addWidget(lblExemplo1, l++, 0, 1, 5);
    g->addWidget(lblExemplo2, l++, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(l, 1);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    FieldBinding::bind(DBEditValorMinimo, ds, QStringLiteral("VL_MINIMO"));
    FieldBinding::bind(DBDataInicio, ds, QStringLiteral("DT_INICIO"));
    FieldBinding::bind(DBDataFim, ds, QStringLiteral("DT_FIM"));
    FieldBinding::bind(dbcheckAtivo, ds, QStringLiteral("STATUS"));
    FieldBinding::bind(dbchecValorMinimo, ds, QStringLiteral("POR_VALOR"));
    FieldBinding::bind(dbPermiteAcumular, ds, QStringLiteral("PONTUACAO_CUMULATIVA"));
    FieldBinding::bind(dbCumulativaParcial, ds, QStringLiteral("CUMULATIVA_PARCIAL"));
    // Shows the payment method's description and stores its ID in ID_FORMAPAGTO. The list comes
    // from cdsFormaPagamento, which tshCadastroExtraShow and ac_incluirExecute load.
    FieldBinding::bindLookup(dblFormaPagamento, ds, QStringLiteral("ID_FORMAPAGTO"), DMClient->cdsFormaPagamento,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    Handlers::connect(DBEditDiasExpirar, &QSpinBox::valueChanged, this, [this] {
        if (programa()->isEditing())
            programa()->fieldByName(QStringLiteral("DIAS_EXPIRAR"))->setValue(DBEditDiasExpirar->value());
    });
    // clicked fires for the user's clicks, not when a change of record sets the box. That is why
    // tshCadastroExtraShow calls the same method to bring the page into line with the record.
    Handlers::connect(dbchecValorMinimo, &QCheckBox::clicked, this, [this] { dbchecValorMinimoClick(); });
    Handlers::connect(dbPermiteAcumular, &QCheckBox::clicked, this, [this] { dbPermiteAcumularClick(); });

    // Products and gifts.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Produtos Pertencentes ao Programa"));
    // These fields must be set before construirDetalhe, which binds the points box to ds and
    // campoPontos. The grid is created in there, so its columns follow afterwards.
    Produtos.ds = salesData().cdsFidelidade_Produto;
    Produtos.campoPontos = QStringLiteral("CREDITO");
    Produtos.pedePontos = QStringLiteral("Por favor informe o crédito!");
    construirDetalhe(Produtos, tshHistorio, QStringLiteral("Crédito de Pontos"), "Prod");
    Produtos.grade->dataModel()->setColumns({QStringLiteral("ID_PRODUTO"), QStringLiteral("lookProduto"),
                                             QStringLiteral("CREDITO")},
                                            {QStringLiteral("Código"), QStringLiteral("Produto"),
                                             QStringLiteral("Crédito de Pontos")});
    lblInserirProduto = link(tshHistorio, "lblInserirProduto", QStringLiteral("Inserir TODOS produtos"));
    lblClonarEmpresa = link(tshHistorio, "lblClonarEmpresa", QStringLiteral("Clonar Produtos"));
    // construirDetalhe has just given the page this layout with the button row at index 0, so
    // index 1 puts the links between the buttons and the edit panel.
    if (auto *lay = qobject_cast<QVBoxLayout *>(tshHistorio->layout())) {
        auto *links = new QHBoxLayout;
        links->addWidget(lblInserirProduto);
        links->addWidget(lblClonarEmpresa);
        links->addStretch(1);
        lay->insertLayout(1, links);
    }
    Handlers::connect(lblInserirProduto, &QLabel::linkActivated, this, [this] { lblInserirProdutoClick(); });
    Handlers::connect(lblClonarEmpresa, &QLabel::linkActivated, this, [this] { lblClonarEmpresaClick(); });

    TabBrindes = new QWidget(PaginaExtra);
    TabBrindes->setObjectName(QStringLiteral("TabBrindes"));
    PaginaExtra->addTab(TabBrindes, QStringLiteral("Brindes do Programa"));
    // Gifts cost points where products earn them, so the shared methods work on DEBITO here and
    // salvar asks for a debit when the box is empty.
    Brindes.ds = salesData().cdsFidelidade_Brindes;
    Brindes.campoPontos = QStringLiteral("DEBITO");
    Brindes.pedePontos = QStringLiteral("Por favor informe o débito!");
    construirDetalhe(Brindes, TabBrindes, QStringLiteral("Débito de Pontos"), "Brind");
    Brindes.grade->dataModel()->setColumns({QStringLiteral("ID_PRODUTO"), QStringLiteral("lookProduto"),
                                            QStringLiteral("DEBITO")},
                                           {QStringLiteral("Código"), QStringLiteral("Produto Brinde"),
                                            QStringLiteral("Débito de Pontos")});

    // A customer's balance.
    TabSheet1 = new QWidget(PaginaExtra);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PaginaExtra->addTab(TabSheet1, QStringLiteral("Consultar Fidelidade do Cliente"));
    auto *lc = new QVBoxLayout(TabSheet1);
    auto *topo = new QHBoxLayout;
    rgTipoPessoa = new RadioGroup(QStringLiteral("  Tipo de Pessoa  "), TabSheet1);
    rgTipoPessoa->setObjectName(QStringLiteral("rgTipoPessoa"));
    rgTipoPessoa->setItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    rgTipoPessoa->setItemIndex(0);
    edtCPFCNPJ = new QLineEdit(TabSheet1);
    edtCPFCNPJ->setObjectName(QStringLiteral("edtCPFCNPJ"));
    // Each 9 stands for a required digit, and the character after the semicolon marks the blanks.
    // This is the CPF mask, matching the first choice set above; rgTipoPessoaClick swaps it.
    edtCPFCNPJ->setInputMask(QStringLiteral("999.999.999-99;_"));
    edtCPFCNPJ->setMaximumWidth(180);
    bbPesquisar = botao(TabSheet1, QStringLiteral("bbPesquisar"), QStringLiteral("Pesquisar"));
    topo->addWidget(rgTipoPessoa);
    topo->addWidget(edtCPFCNPJ);
    topo->addWidget(bbPesquisar);
    topo->addStretch(1);
    lc->addLayout(topo);
    GridCupom = new DataGrid(TabSheet1);
    GridCupom->setObjectName(QStringLiteral("GridCupom"));
    GridCupom->setReadOnly(true);
    // Showing this page loads nothing; the rows come from bbPesquisarClick.
    GridCupom->setDataSet(salesData().cdsFidelidade_Cupom);
    GridCupom->dataModel()->setColumns({QStringLiteral("ID_CUPOM"), QStringLiteral("DATA"), QStringLiteral("CREDITO"),
                                        QStringLiteral("DEBITO")},
                                       {QStringLiteral("Cupom"), QStringLiteral("Data"), QStringLiteral("Crédito de Pontos"),
                                        QStringLiteral("Débito de Pontos")});
    lc->addWidget(GridCupom, 1);
    auto *totais = new QHBoxLayout;
    // Adds a caption and a value label to the totals row and returns the value label, which
    // bbPesquisarClick rewrites after each search.
    auto total = [&](const QString &rotulo, const char *nome) {
        totais->addWidget(new QLabel(rotulo, TabSheet1));
        auto *l = new QLabel(QStringLiteral("0,00"), TabSheet1);
        l->setObjectName(QString::fromLatin1(nome));
        totais->addWidget(l);
        return l;
    };
    lblTotalCredito = total(QStringLiteral("Total Crédito de Pontos:"), "lblTotalCredito");
    lblTotalDebito = total(QStringLiteral("Total Débito de Pontos:"), "lblTotalDebito");
    lblSaldo = total(QStringLiteral("Saldo de Pontos:"), "lblSaldo");
    totais->addStretch(1);
    lc->addLayout(totais);
    Handlers::connect(rgTipoPessoa, &RadioGroup::itemIndexChanged, this, [this] { rgTipoPessoaClick(); });
    Handlers::connect(bbPesquisar, &QPushButton::clicked, this, [this] { bbPesquisarClick(); });

    // Connected after all the pages exist, so building them loads nothing. The product and gift
    // pages are read again at each visit, because another programme may have become current in
    // between; the customer page is left out, as it waits for a search.
    Handlers::connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        QWidget *w = PaginaExtra->currentWidget();
        if (w == tshCadastroExtra)
            tshCadastroExtraShow();
        else if (w == tshHistorio)
            tshHistorioShow();
        else if (w == TabBrindes)
            TabBrindesShow();
    });
}

// Builds one detail page and leaves its widgets in d for the shared methods. sufixo ends the
// object names, as in "btnInserirProd" and "btnInserirBrind", and also picks the names that do not
// follow that pattern: anything other than "Prod" gets the gift names.
void TfrmCadFidelidade::construirDetalhe(Detalhe &d, QWidget *pagina, const QString &rotuloPontos, const char *sufixo)
{
    const QString s = QString::fromLatin1(sufixo);
    auto *lay = new QVBoxLayout(pagina);
    auto *botoes = new QHBoxLayout;
    d.btnInserir = botao(pagina, QStringLiteral("btnInserir") + s, QStringLiteral("Inserir"));
    d.btnExcluir = botao(pagina, QStringLiteral("btnExcluir") + s, QStringLiteral("Excluir"));
    d.btnAlterar = botao(pagina, QStringLiteral("btnAlterar") + s, QStringLiteral("Alterar"));
    d.btnSalvar = botao(pagina, QStringLiteral("btnSalvar") + s, QStringLiteral("Salvar"));
    d.btnCancelar = botao(pagina, QStringLiteral("btnCancelar") + s, QStringLiteral("Cancelar"));
    for (QPushButton *b : {d.btnInserir, d.btnExcluir, d.btnAlterar, d.btnSalvar, d.btnCancelar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    lay->addLayout(botoes);
    d.painel = new QFrame(pagina);
    d.painel->setObjectName(QStringLiteral("pnl") + s);
    auto *p = new QGridLayout(d.painel);
    d.EdtCodigoBarra = new QLineEdit(d.painel);
    d.EdtCodigoBarra->setObjectName(s == QLatin1String("Prod") ? QStringLiteral("EdtCodigoBarra")
                                                               : QStringLiteral("EdtCodigoBarraBrinde"));
    d.EdtCodigoBarra->setMaximumWidth(160);
    CodeBox::install(d.EdtCodigoBarra, 14, QStringLiteral("-"));
    d.bbLocaliza = botao(d.painel, s == QLatin1String("Prod") ? QStringLiteral("bbLocalizaProduto")
                                                              : QStringLiteral("tbnPesquisarBrinde"),
                         QStringLiteral("..."));
    d.bbLocaliza->setFixedWidth(32);
    d.lblProduto = new QLabel(d.painel);
    d.lblProduto->setObjectName(QStringLiteral("lblProduto") + s);
    d.edtPontos = new QLineEdit(d.painel);
    d.edtPontos->setObjectName(QStringLiteral("edtPontos") + s);
    d.edtPontos->setMaximumWidth(110);
    p->addWidget(new QLabel(QStringLiteral("Código de Barra"), d.painel), 0, 0);
    p->addWidget(new QLabel(rotuloPontos, d.painel), 0, 3);
    p->addWidget(d.EdtCodigoBarra, 1, 0);
    p->addWidget(d.bbLocaliza, 1, 1);
    p->addWidget(d.lblProduto, 1, 2);
    p->addWidget(d.edtPontos, 1, 3);
    p->setColumnStretch(2, 1);
    lay->addWidget(d.painel);
    d.grade = new DataGrid(pagina);
    d.grade->setObjectName(QStringLiteral("Grid") + s);
    d.grade->setReadOnly(true);
    d.grade->setDataSet(d.ds);
    lay->addWidget(d.grade, 1);
    FieldBinding::bind(d.edtPontos, d.ds, d.campoPontos);
    // The handlers keep this address for as long as the buttons live, so d must be a member of the
    // form, as Produtos and Brindes are. A local Detalhe would leave them with a dangling pointer.
    Detalhe *dp = &d;
    Handlers::connect(d.btnInserir, &QPushButton::clicked, this, [this, dp] { inserir(*dp); });
    Handlers::connect(d.btnAlterar, &QPushButton::clicked, this, [this, dp] { alterar(*dp); });
    Handlers::connect(d.btnExcluir, &QPushButton::clicked, this, [this, dp] { excluir(*dp); });
    Handlers::connect(d.btnSalvar, &QPushButton::clicked, this, [this, dp] { salvar(*dp); });
    Handlers::connect(d.btnCancelar, &QPushButton::clicked, this, [this, dp] { cancelar(*dp); });
    Handlers::connect(d.bbLocaliza, &QPushButton::clicked, this, [this, dp] { localizar(*dp); });
    // The lookup runs on Enter, not on each keystroke or on leaving the box. salvar looks the
    // barcode up again to cover text changed without Enter.
    connect(d.EdtCodigoBarra, &QLineEdit::returnPressed, this, [this, dp] { Handlers::run([this, dp] { codigoBarra(*dp); }); });
    // Sets the first state: unless the dataset is already in edit, the panel, Salvar and Cancelar
    // start disabled.
    estadoDetalhe(d);
}

// 0 stands for no current programme, whether the dataset is closed or has no rows.
int TfrmCadFidelidade::idPrograma() const
{
    return programa()->active() && !programa()->isEmpty() ? programa()->fieldByName(QStringLiteral("ID"))->asInteger() : 0;
}

// Takes the company stored on the programme rather than the session's, so the detail rows are read
// and written under the same company as their programme. The session's company serves only when no
// programme is current.
int TfrmCadFidelidade::empresaPrograma() const
{
    return programa()->active() && !programa()->isEmpty()
               ? programa()->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger()
               : DMClient->idEmpresa_DM;
}

void TfrmCadFidelidade::FormShow()
{
    TfFormBase::FormShow();
    // The list opens with the session company's programmes, with no condition and no order asked
    // for.
    salesData().SelecionaFidelidadeEmpresa(DMClient->idEmpresa_DM, QString(), QString());
}

void TfrmCadFidelidade::ac_incluirExecute()
{
    // Reloaded even when already open, so a new programme chooses among the methods that are
    // active now.
    DMClient->SelectFormaPagamento(QStringLiteral(" and ATIVO = 'S' "));
    // The base call adds the new row. The values below are written to that row, so they have to
    // come after it.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = programa();
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(DMClient->idEmpresa_DM);
    // A new programme starts active and scoring by minimum value, with both accumulation flags
    // off. With the by-value box ticked, the call that follows hides the product page until the
    // user unticks it.
    for (const auto &[c, v] : {std::pair{"STATUS", "S"}, std::pair{"POR_VALOR", "S"},
                               std::pair{"PONTUACAO_CUMULATIVA", "N"}, std::pair{"CUMULATIVA_PARCIAL", "N"}})
        ds->fieldByName(QString::fromLatin1(c))->setValue(QString::fromLatin1(v));
    tshCadastroExtraShow();
}

void TfrmCadFidelidade::ac_salvarExecute()
{
    // Stamped before the base saves, so the date goes out with the same save. Outside edit there
    // is no open row to write to.
    if (programa()->isEditing())
        programa()->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDate::currentDate());
    TfFormBase::ac_salvarExecute();
}

void TfrmCadFidelidade::bbLocalizarClick()
{
    // The condition is appended to a query that already has a WHERE part, hence the leading " and
    // ". Without a search text both strings stay empty and the company's programmes come back
    // unfiltered.
    QString where, ordem;
    if (const QString condicao = condicaoPesquisa(); !condicao.isEmpty()) {
        where = QStringLiteral(" and ") + condicao;
        ordem = QStringLiteral(" Order by f.DESCRICAO");
    }
    salesData().SelecionaFidelidadeEmpresa(DMClient->idEmpresa_DM, where, ordem);
    mostraQuantidade();
}

void TfrmCadFidelidade::tshCadastroExtraShow()
{
    // Loaded only while closed, so moving between pages does not repeat the query.
    if (!DMClient->cdsFormaPagamento->active())
        DMClient->SelectFormaPagamento(QStringLiteral(" and ATIVO = 'S' "));
    dbchecValorMinimoClick();
}

void TfrmCadFidelidade::dbchecValorMinimoClick()
{
    // A programme scores either by sale value or by product. By value, the minimum and the
    // accumulation option show and the product page is hidden; otherwise the reverse. Partial
    // accumulation needs both boxes: with by-value ticked and accumulation unticked, the first
    // example shows and the second does not.
    const bool porValor = dbchecValorMinimo->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(DBEditValorMinimo), static_cast<QWidget *>(lblValorMinimo),
                       static_cast<QWidget *>(dbPermiteAcumular), static_cast<QWidget *>(lblExemplo1)})
        w->setVisible(porValor);
    dbCumulativaParcial->setVisible(porValor && dbPermiteAcumular->isChecked());
    lblExemplo2->setVisible(porValor && dbPermiteAcumular->isChecked());
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), !porValor);
}

void TfrmCadFidelidade::dbPermiteAcumularClick()
{
    // The by-value box needs no test here: dbPermiteAcumular can only be clicked while
    // dbchecValorMinimoClick keeps it visible.
    dbCumulativaParcial->setVisible(dbPermiteAcumular->isChecked());
    lblExemplo2->setVisible(dbPermiteAcumular->isChecked());
}

void TfrmCadFidelidade::tshHistorioShow()
{
    // With no current programme this asks for programme 0. The buttons are set after the load,
    // because they follow the dataset's state.
    salesData().SelecionaFidelidadeProdutos(idPrograma(), empresaPrograma());
    estadoDetalhe(Produtos);
}

void TfrmCadFidelidade::TabBrindesShow()
{
    // The gift counterpart of tshHistorioShow; inserir also calls these two to open a dataset that
    // is still closed.
    salesData().SelecionaFidelidadeBrindes(idPrograma(), empresaPrograma());
    estadoDetalhe(Brindes);
}

// --- products and gifts ------------------------------------------------------------------------

void TfrmCadFidelidade::estadoDetalhe(Detalhe &d)
{
    // The buttons follow the dataset's state alone, so call this after any step that may start or
    // end editing. A closed dataset counts as not editing.
    const bool editando = d.ds->active() && d.ds->isEditing();
    for (QWidget *w : {static_cast<QWidget *>(d.btnInserir), static_cast<QWidget *>(d.btnAlterar),
                       static_cast<QWidget *>(d.btnExcluir)})
        w->setEnabled(!editando);
    for (QWidget *w : {static_cast<QWidget *>(d.btnSalvar), static_cast<QWidget *>(d.btnCancelar),
                       static_cast<QWidget *>(d.painel)})
        w->setEnabled(editando);
}

void TfrmCadFidelidade::inserir(Detalhe &d)
{
    guarda([&] {
        // append needs an open dataset. Comparing addresses tells which of the two members d is,
        // and so which page's loading method to run.
        if (!d.ds->active())
            (&d == &Produtos) ? tshHistorioShow() : TabBrindesShow();
        d.ds->append();
        // The programme's keys go in at once; the product is left to salvar. Clearing idProduto,
        // the barcode and the label keeps the previous product from showing on the new row.
        d.ds->fieldByName(QStringLiteral("ID_FIDELIDADE"))->setValue(idPrograma());
        d.ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresaPrograma());
        d.idProduto = 0;
        d.EdtCodigoBarra->clear();
        d.lblProduto->clear();
        // Comes before the focus call because Qt ignores setFocus on a disabled widget, and the
        // barcode box sits inside the panel enabled here.
        estadoDetalhe(d);
        d.EdtCodigoBarra->setFocus();
    });
}

void TfrmCadFidelidade::alterar(Detalhe &d)
{
    guarda([&] {
        if (!d.ds->active() || d.ds->isEmpty())
            recusar(QStringLiteral("Não existe nenhum registro para ser alterado!"));
        // The barcode and description shown are fetched by the row's product ID. The barcode is
        // more than display: salvar takes the product from that box, so leaving it unchanged
        // writes the same product back.
        const int produto = d.ds->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
        if (productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.id = :pa1"),
                                             {DMClient->idEmpresa_DM, produto})) {
            d.EdtCodigoBarra->setText(productsData().cdsConsProduto->fieldByName(QStringLiteral("CODBAR"))->asString().trimmed());
            d.lblProduto->setText(productsData().cdsConsProduto->fieldByName(QStringLiteral("DESCRICAOECF"))->asString().trimmed());
        }
        d.idProduto = produto;
        d.ds->edit();
        estadoDetalhe(d);
    });
}

void TfrmCadFidelidade::excluir(Detalhe &d)
{
    guarda([&] {
        if (!d.ds->active() || d.ds->isEmpty())
            recusar(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        if (!Messages::confirm(QStringLiteral("Deseja excluir o registro?")))
            return;
        // The deletion is sent at once. A result above 0 means it was refused, and cancelUpdates
        // then brings the row back into the grid.
        d.ds->deleteRecord();
        if (d.ds->applyUpdates(0) > 0)
            d.ds->cancelUpdates();
        estadoDetalhe(d);
    });
}

// Judges the product last fetched into cdsConsProduto and, if it will do, copies it into d. A
// lookup must have succeeded just before the call. A refusal warns, returns false and leaves d
// untouched, so the caller decides what becomes of idProduto.
bool TfrmCadFidelidade::aceitarProduto(Detalhe &d)
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    auto texto = [prod](const char *c) { return prod->fieldByName(QString::fromLatin1(c))->asString().trimmed(); };
    if (texto("SERVICO") == QStringLiteral("S")) {
        Messages::warning(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
        return false;
    }
    // Only an explicit "N" refuses; a blank ATIVO passes.
    if (texto("ATIVO") == QStringLiteral("N")) {
        Messages::warning(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
        return false;
    }
    ClientDataSet *geral = DMClient->cdsConfiguracoesGerais;
    if (!geral->active())
        geral->open();
    // The long description needs both a settings row and the flag at "S"; every other case shows
    // DESCRICAOECF.
    const bool longa = !geral->isEmpty()
                       && geral->fieldByName(QStringLiteral("USAR_DESCRICAO_LONGA_CUPOM"))->asString() == QStringLiteral("S");
    d.lblProduto->setText(QStringLiteral("Estoque: ") + Format::generalText(prod->fieldByName(QStringLiteral("ESTOQUE"))->asFloat())
                          + QStringLiteral(" | ") + (longa ? texto("DESCRICAOLONGA") : texto("DESCRICAOECF")));
    // Puts the stored barcode into the box. After localizar this is what carries the choice over
    // to salvar, which reads the product from the box.
    d.EdtCodigoBarra->setText(texto("CODBAR"));
    d.idProduto = prod->fieldByName(QStringLiteral("ID"))->asInteger();
    return true;
}

void TfrmCadFidelidade::codigoBarra(Detalhe &d)
{
    // Enter on an empty box does nothing and leaves idProduto as it was.
    const QString codigo = d.EdtCodigoBarra->text().trimmed();
    if (codigo.isEmpty())
        return;
    if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                          {DMClient->idEmpresa_DM, codigo})) {
        Messages::warning(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        // Set to 0 so that a product accepted earlier does not stay attached to a barcode that was
        // not found.
        d.idProduto = 0;
        d.EdtCodigoBarra->setFocus();
        return;
    }
    if (!aceitarProduto(d))
        d.idProduto = 0;
    d.EdtCodigoBarra->setFocus();
}

void TfrmCadFidelidade::localizar(Detalhe &d)
{
    ClientDataSet *prod = productsData().cdsConsProduto;
    // Closed first, so that rows left by an earlier lookup cannot pass for the user's choice when
    // the dataset is tested after the dialog.
    prod->close();
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        ModalRunner::exec(&consulta);
        // Copied out because the dialog is destroyed at the end of this block, before any message
        // appears or the product is judged.
        confirmou = consulta.Confirmou;
    }
    if (!confirmou) {
        d.EdtCodigoBarra->setFocus();
    } else if (!prod->active() || prod->isEmpty()) {
        d.EdtCodigoBarra->clear();
        Messages::information(QStringLiteral("Nenhum registro encontrado."));
    } else if (!aceitarProduto(d)) {
        d.idProduto = 0;
    }
    // aceitarProduto has already copied the barcode, label and ID into d, so the shared product
    // dataset is no longer needed.
    prod->close();
}

void TfrmCadFidelidade::salvar(Detalhe &d)
{
    guarda([&] {
        // Outside edit there is nothing to save. The refusals below leave by exception before the
        // row is posted, so it stays in edit and the user can correct it and save again.
        if (!d.ds->isEditing())
            return;
        const QString codigo = d.EdtCodigoBarra->text().trimmed();
        if (codigo.isEmpty())
            recusar(QStringLiteral("Por favor selecione o produto!"));
        if (d.edtPontos->text().trimmed().isEmpty())
            recusar(d.pedePontos);
        // The row takes the product whose barcode the edit shows, also when it was changed
        // without pressing Enter.
        if (!productsData().LocalizaProdutoEmpresa(QStringLiteral(" and PE.id_empresa = :pa0 and P.CODBAR = :pa1"),
                                              {DMClient->idEmpresa_DM, codigo}))
            recusar(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        // aceitarProduto has already shown its own warning, so this exit adds no second one.
        if (!aceitarProduto(d))
            abortSilently();
        // idProduto was set a moment ago from the barcode in the box, so a value left by an
        // earlier pick has no effect on the row.
        d.ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(d.idProduto);
        d.ds->post();
        // A refused row is dropped from the pending changes, and the abort skips the success
        // message below.
        if (d.ds->applyUpdates(0) > 0) {
            d.ds->cancelUpdates();
            abortSilently();
        }
        Messages::information(QStringLiteral("Produto salvo com sucesso!"));
        d.lblProduto->clear();
        d.EdtCodigoBarra->clear();
        estadoDetalhe(d);
    });
}

void TfrmCadFidelidade::cancelar(Detalhe &d)
{
    guarda([&] {
        // cancel applies only to an open edit; the clearing and the button state below run in
        // either case.
        if (d.ds->isEditing())
            d.ds->cancel();
        d.lblProduto->clear();
        d.EdtCodigoBarra->clear();
        estadoDetalhe(d);
    });
}

void TfrmCadFidelidade::lblInserirProdutoClick()
{
    ScreenRights::exigirEscrita(this, "lblInserirProduto");
    if (!Messages::confirm(QStringLiteral("Deseja realmente inserir todos os produto ATIVOS para este programa de "
                                          "Fidelidade? ")))
        return;
    lblInserirProduto->setEnabled(false);
    guarda([this] {
        // Its destructor enables the link again whether the steps below finish or throw. A throw
        // unwinds this scope before guarda shows the message, so the link is already back by then.
        struct Reativa
        {
            QLabel *l;
            ~Reativa() { l->setEnabled(true); }
        } reativa{lblInserirProduto};
        productsData().LocalizaProdutoEmpresa_SemFornecedor(QStringLiteral(" and pe.ativo = 'S' "));
        // The new rows are appended to the programme's product dataset, which this call opens for
        // the current programme.
        tshHistorioShow();
        ClientDataSet *prod = productsData().cdsProdutoConsResumo;
        ClientDataSet *ds = Produtos.ds;
        // valueAt reads row r without moving the product dataset's cursor, and a closed dataset
        // means no pass at all. Each product gets one credit: 300 products make 300 posted rows,
        // which wait for the single applyUpdates below.
        for (int r = 0; prod->active() && r < prod->recordCount(); ++r) {
            ds->append();
            ds->fieldByName(QStringLiteral("ID_FIDELIDADE"))->setValue(idPrograma());
            ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresaPrograma());
            ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(prod->valueAt(r, prod->fieldByName(QStringLiteral("ID"))));
            ds->fieldByName(QStringLiteral("CREDITO"))->setValue(1);
            ds->post();
        }
        // By the ClientDataSet convention -1 sets no error limit, so one refused row does not stop
        // the others, while the single-row saves pass 0. cancelUpdates drops what is still
        // pending, and the reload then shows what was stored.
        if (ds->applyUpdates(-1) > 0)
            ds->cancelUpdates();
        tshHistorioShow();
    });
}

void TfrmCadFidelidade::lblClonarEmpresaClick()
{
    // The current programme and its company become the dialog's target. The dialog loads and fills
    // the product dataset this page shows, so the page is reloaded however the dialog was closed.
    TfrmClonarFidelidade clonar(idPrograma(), empresaPrograma(), this);
    ModalRunner::exec(&clonar);
    tshHistorioShow();
}

void TfrmCadFidelidade::rgTipoPessoaClick()
{
    // Cleared before the mask changes, otherwise the digits of an 11-digit CPF would be poured
    // into the 14-digit CNPJ mask, or the other way round.
    edtCPFCNPJ->clear();
    edtCPFCNPJ->setInputMask(rgTipoPessoa->itemIndex() == 1 ? QStringLiteral("99.999.999/9999-99;_")
                                                            : QStringLiteral("999.999.999-99;_"));
}

void TfrmCadFidelidade::bbPesquisarClick()
{
    // With a mask set, text() keeps the separators: an untouched CPF box gives "..-" and not an
    // empty string. The digits therefore decide whether anything was typed, while the search
    // compares the text with its punctuation.
    const QString documento = edtCPFCNPJ->text();
    const QString digitos = Format::onlyDigits(documento);
    if (digitos.isEmpty()) {
        Messages::warning(QStringLiteral("Por favor informe o CPF ou o CNPJ desejado!"));
        edtCPFCNPJ->setFocus();
        return;
    }
    salesData().SelecionaConsFidelidadeCupomEmpresa(
        DMClient->idEmpresa_DM,
        QStringLiteral(" and f.ID_FIDELIDADE = %1 and f.CPF_CNPJ = %2").arg(idPrograma()).arg(QuotedStr(documento)),
        QStringLiteral(" order by f.ID_CUPOM "));
    // Summed from the rows just fetched. Credits of 10 and 2.5 with a debit of 4 show 12.5, 4 and
    // a balance of 8.5; a search that finds nothing shows zeros.
    double credito = 0, debito = 0;
    ClientDataSet *ds = salesData().cdsFidelidade_Cupom;
    for (int r = 0; ds->active() && r < ds->recordCount(); ++r) {
        credito += ds->valueAt(r, ds->fieldByName(QStringLiteral("CREDITO"))).toDouble();
        debito += ds->valueAt(r, ds->fieldByName(QStringLiteral("DEBITO"))).toDouble();
    }
    const QString f = QStringLiteral("#,##0.00");
    lblTotalCredito->setText(Format::formatFloat(f, credito));
    lblTotalDebito->setText(Format::formatFloat(f, debito));
    lblSaldo->setText(Format::formatFloat(f, credito - debito));
}

// --- clone dialog --------------------------------------------------------------------------------------

TfrmClonarFidelidade::TfrmClonarFidelidade(int idFidelidade, int idEmpresa, QWidget *owner)
    : TfFormBaseDialogo(owner), m_idFidelidade(idFidelidade), m_idEmpresa(idEmpresa)
{
    // The programme and company passed in are the target; the two boxes choose the source to copy
    // from.
    setObjectName(QStringLiteral("frmClonarFidelidade"));
    setWindowTitle(QStringLiteral("Clonar Produtos"));
    auto *l = new QVBoxLayout(this);
    cboxEmpresa = new QComboBox(this);
    cboxEmpresa->setObjectName(QStringLiteral("cboxEmpresa"));
    cboxPrograma = new QComboBox(this);
    cboxPrograma->setObjectName(QStringLiteral("cboxPrograma"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    bbGravar = new QPushButton(QStringLiteral("Clonar"), this);
    bbGravar->setObjectName(QStringLiteral("bbGravar"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    l->addWidget(new QLabel(QStringLiteral("Selecione a empresa"), this));
    l->addWidget(cboxEmpresa);
    l->addWidget(new QLabel(QStringLiteral("Selecione o programa"), this));
    l->addWidget(cboxPrograma);
    l->addWidget(pbProgresso);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(bbGravar);
    b->addWidget(bbCancelar);
    l->addLayout(b);
    resize(420, 220);
    Handlers::connect(cboxEmpresa, &QComboBox::currentIndexChanged, this, [this] { dsEmpresaDataChange(); });
    Handlers::connect(bbGravar, &QPushButton::clicked, this, [this] { bbGravarClick(); });
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Fills cboxEmpresa, so it has to come after the widgets are created.
    FormShow();
}

void TfrmClonarFidelidade::FormShow()
{
    // Only the companies the logged user works for.
    DMClient->SelecionaEmpresaConsultaPorUsuario(DMClient->IDUsuario);
    ClientDataSet *emp = DMClient->cdsEmpresaConsulta;
    // A combo box makes its first added item current and signals it, which would run
    // dsEmpresaDataChange and load programmes for a company nobody chose. The signals stay off
    // until the index is back at -1.
    cboxEmpresa->blockSignals(true);
    cboxEmpresa->clear();
    for (int r = 0; emp->active() && r < emp->recordCount(); ++r)
        cboxEmpresa->addItem(emp->valueAt(r, emp->fieldByName(QStringLiteral("NOMEFANTASIA"))).toString().trimmed(),
                             emp->valueAt(r, emp->fieldByName(QStringLiteral("ID"))));
    cboxEmpresa->setCurrentIndex(-1);
    cboxEmpresa->blockSignals(false);
}

void TfrmClonarFidelidade::dsEmpresaDataChange()
{
    // The previous company's programmes go first, so with no company chosen the list stays empty
    // and bbGravarClick refuses to start.
    cboxPrograma->clear();
    if (cboxEmpresa->currentIndex() < 0)
        return;
    salesData().SelecionaConsFidelidadeEmpresa(cboxEmpresa->currentData().toInt(), QString(), QString());
    ClientDataSet *ds = salesData().cdsConsFidelidade;
    for (int r = 0; ds->active() && r < ds->recordCount(); ++r)
        cboxPrograma->addItem(ds->valueAt(r, ds->fieldByName(QStringLiteral("DESCRICAO"))).toString().trimmed(),
                              ds->valueAt(r, ds->fieldByName(QStringLiteral("ID"))));
    // Adding items made the first one current; taking that back forces the user to choose a
    // programme.
    cboxPrograma->setCurrentIndex(-1);
}

void TfrmClonarFidelidade::bbGravarClick()
{
    if (cboxEmpresa->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Por favor selecione uma empresa!"));
        cboxEmpresa->setFocus();
        return;
    }
    if (cboxPrograma->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Por favor selecione um Programa de Fidelidade!"));
        cboxPrograma->setFocus();
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente clonar esse programa de Fidelidade? ")))
        return;
    bbGravar->setEnabled(false);
    pbProgresso->setValue(0);
    guarda([this] {
        // The source programme's products are then read from the shared auxiliary dataset.
        salesData().SelecionaClonarFidelidadeProdutos(cboxPrograma->currentData().toInt(), cboxEmpresa->currentData().toInt());
        ClientDataSet *origem = auxiliaryQueries().cdsAuxiliar__;
        const int n = origem->active() ? origem->recordCount() : 0;
        // Kept at 1 or more because a QProgressBar whose minimum and maximum are both 0 shows a
        // busy animation.
        pbProgresso->setMaximum(qMax(n, 1));
        // The source rows are held in memory before the target is loaded, so the inserts do not
        // depend on the shared dataset staying as it is. Only the product and its credit are
        // carried over: a source row for product 7 with 2 points becomes (7, 2) and gets the
        // target's programme and company below.
        QList<std::pair<int, QVariant>> linhas;
        for (int r = 0; r < n; ++r)
            linhas.append({origem->valueAt(r, origem->fieldByName(QStringLiteral("ID_PRODUTO"))).toInt(),
                           origem->valueAt(r, origem->fieldByName(QStringLiteral("CREDITO")))});
        // From here on the dataset holds the target programme's rows, and the copies are appended
        // to them.
        salesData().SelecionaFidelidadeProdutos(m_idFidelidade, m_idEmpresa);
        ClientDataSet *ds = salesData().cdsFidelidade_Produto;
        for (const auto &[produto, credito] : linhas) {
            ds->append();
            ds->fieldByName(QStringLiteral("ID_FIDELIDADE"))->setValue(m_idFidelidade);
            ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(m_idEmpresa);
            ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(produto);
            ds->fieldByName(QStringLiteral("CREDITO"))->setValue(credito);
            ds->post();
            pbProgresso->setValue(pbProgresso->value() + 1);
        }
        if (ds->applyUpdates(-1) > 0)
            ds->cancelUpdates();
        Messages::information(QStringLiteral("Produtos clonados com sucesso!"));
        pbProgresso->setValue(0);
        bbGravar->setEnabled(true);
        accept();
    });
    // Also reached after guarda has caught an error. accept() was not called then, so the dialog
    // stays open and the user can try again.
    bbGravar->setEnabled(true);
}
