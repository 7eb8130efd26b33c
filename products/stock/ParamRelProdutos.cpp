/*
 * Builds the parameter screen for fifteen product reports and turns its choices into an SQL
 * condition, a query and a preview or export grid. As the position in rgTipoRelatorio selects the
 * query and the report separately, the two switches must agree on what each number means. FormShow
 * fills the boxes that come from the database, and the address, height and number boxes form a
 * cascade in which each handler reloads the next box. GerarConsultaSQL has to succeed before a
 * report opens, because the reports receive a layout and captions but no rows.
 */
#include "products/stock/ParamRelProdutos.h"

#include "core/ScreenRegistry.h"
#include "core/GradeExportacaoOffice.h"
#include "data/SelectedCompany.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/ProductsData.h"
#include "products/stock/FiltrosRelatorio.h"
#include "products/stock/ProductReports.h"
#include "products/warehouse/WarehouseData.h"
#include "products/registry/ProductsReportsData.h"
#include "products/registry/ProductOffers.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

using FiltrosRelatorio::combo;

// Fills a combo with a blank first item and one item per row, the row's ID as its data.
void carrega(QComboBox *c, ClientDataSet *ds, const QString &coluna)
{
    // Without the blocker, clear and addItem would emit currentIndexChanged and start the cascade
    // handlers on a half-filled box. The price is that callers must run the next handler
    // themselves, as FormShow and dsEndereco_EstoqueDataChange do.
    const QSignalBlocker bloqueio(c);
    c->clear();
    // The blank entry chooses nothing: it carries no id, for a place of id 0 ("Não Alocado")
    // is a place to filter by.
    c->addItem(QString(), QVariant());
    // A closed data set leaves the box with its blank entry alone. The cascade relies on this: it
    // closes the data set when there is no parent place, and the old entries vanish.
    if (!ds->active())
        return;
    // Walks the data set itself, so its current row has moved past the end afterwards. Rows land
    // at positions from 1 on, after the blank entry.
    for (ds->first(); !ds->eof(); ds->next())
        c->addItem(ds->fieldByName(coluna)->asString(), ds->fieldByName(QStringLiteral("ID"))->asInteger());
}

// The id chosen in a box of places; none for its blank entry.
std::optional<int> escolhido(const QComboBox *c)
{
    // An invalid value covers both the blank entry and a box with no current item. A place of id 0
    // comes back as an optional holding 0, so callers must test for presence and not compare the
    // value with zero.
    const QVariant id = c->currentData();
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

// The chosen place, or the first one listed while none is chosen.
std::optional<int> escolhidoOuPrimeiro(const QComboBox *c)
{
    // The condition tests whether the optional holds something, so a chosen id of 0 is returned
    // here and does not fall through to the first row.
    if (const std::optional<int> id = escolhido(c))
        return id;
    // Position 0 is the blank entry, so a real place exists only from a count of 2. With blank, 7
    // and 9 in the box and nothing chosen, the result is 7; with the blank alone there is none.
    if (c->count() > 1)
        return c->itemData(1).toInt();
    return std::nullopt;
}

} // namespace

TfParamRelProdutos::TfParamRelProdutos(QWidget *owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelProdutos"));
    setWindowTitle(QStringLiteral("Parâmetros para Relatório de Produtos"));
    // The period controls of the base are hidden because no query of this screen takes a date.
    for (QWidget *w : {static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(dtpInicio),
                       static_cast<QWidget *>(lblAte), static_cast<QWidget *>(dtpFim)})
        w->hide();

    auto *grade = new QGridLayout;
    Seletores = std::make_unique<ReportSelectors>(this, grade, 0);
    ReportSelectors &s = *Seletores;
    edtCodigoProduto = s.produto.codigo;
    edtCodigoFornecedor = s.fornecedor.codigo;
    edtCodigoSetor = s.setor.codigo;
    edtCodigoSubSetor = s.subSetor.codigo;
    edtCodigoMarca = s.marca.codigo;

    // GerarConsultaSQL and DescricaoFiltro both compare these boxes by position, so a new or moved
    // item has to be matched in both.
    CboxFiltroTipo = combo(this, QStringLiteral("CboxFiltroTipo"),
                           {QStringLiteral("Nenhum"), QStringLiteral("Serviços"), QStringLiteral("Revenda")});
    comboSituacao = combo(this, QStringLiteral("comboSituacao"),
                          {QStringLiteral("Nenhum"), QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    // This box and the next are created empty: their items come from the database and are loaded
    // in FormShow.
    comboTipoProduto = combo(this, QStringLiteral("comboTipoProduto"));
    cbDescontoVIP = combo(this, QStringLiteral("cbDescontoVIP"));
    cboxFiltroEstoque = combo(this, QStringLiteral("cboxFiltroEstoque"),
                              {QStringLiteral("Nenhum"), QStringLiteral("Igual a zero (0)"),
                               QStringLiteral("Maior que zero (0)"), QStringLiteral("Menor que zero (0)"),
                               QStringLiteral("Diferente de zero(0)")});
    // Next free grid row, below the selectors that start at row 0. The four filters take rows 5 to
    // 8, the stock panel 9 and the address panel 10, which leaves 11 for the stretch.
    // ReportSelectors must therefore stay above row 5.
    int linha = 5;
    auto filtro = [&](const QString &rotulo, QWidget *w) {
        auto *l = new QLabel(rotulo, this);
        grade->addWidget(l, linha, 0);
        grade->addWidget(w, linha++, 1, 1, 3);
        return l;
    };
    filtro(QStringLiteral("Filtro para Produto/Serviço :"), CboxFiltroTipo);
    filtro(QStringLiteral("Filtro por situação :"), comboSituacao);
    filtro(QStringLiteral("Filtro o Tipo :"), comboTipoProduto);
    filtro(QStringLiteral("Desconto VIP:"), cbDescontoVIP);

    // The stock filter sits in a panel of its own so that rgTipoRelatorioClick can hide label and
    // box with one call. The address panel below works the same way.
    m_filtroEstoque = new QWidget(this);
    auto *estoque = new QHBoxLayout(m_filtroEstoque);
    estoque->setContentsMargins(0, 0, 0, 0);
    estoque->addWidget(new QLabel(QStringLiteral("Filtro para o Estoque :"), m_filtroEstoque));
    estoque->addWidget(cboxFiltroEstoque, 1);
    cboxFiltroEstoque->setParent(m_filtroEstoque);
    grade->addWidget(m_filtroEstoque, linha++, 0, 1, 4);

    m_enderecos = new QWidget(this);
    auto *enderecos = new QHBoxLayout(m_enderecos);
    enderecos->setContentsMargins(0, 0, 0, 0);
    dblookEndereco = combo(m_enderecos, QStringLiteral("dblookEndereco"));
    JvDBLookupCombo1 = combo(m_enderecos, QStringLiteral("JvDBLookupCombo1"));
    dblookNumero = combo(m_enderecos, QStringLiteral("dblookNumero"));
    enderecos->addWidget(new QLabel(QStringLiteral("Filtro Por Endereço:"), m_enderecos));
    enderecos->addWidget(dblookEndereco, 2);
    enderecos->addWidget(JvDBLookupCombo1, 1);
    enderecos->addWidget(dblookNumero, 1);
    grade->addWidget(m_enderecos, linha++, 0, 1, 4);
    grade->setRowStretch(linha, 1);

    rgTipoRelatorio = new RadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), this);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // These positions are the numbers tested in rgTipoRelatorioClick, GerarConsultaSQL and
    // bbVisualizarClick. Add new types at the end, or every range such as 4 to 8 has to be
    // revised.
    rgTipoRelatorio->setItems(
        {QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
         QStringLiteral("Listagem de Estoque Detalhado"), QStringLiteral("Listagem de Estoque Resumido"),
         QStringLiteral("Listagem Setor Detalhado"), QStringLiteral("Listagem Setor Resumido"),
         QStringLiteral("Listagem Sub-Setor"), QStringLiteral("Setor Agrupado com Estoque"),
         QStringLiteral("Sub-Setor Agrupado c/ Estoque"), QStringLiteral("Listagem de Preços - Representante"),
         QStringLiteral("Listagem de Preços - Representante (VIP)"),
         QStringLiteral("Listagem de Preços - Representante (D.C.)"),
         QStringLiteral("Listagem Consumo Médio - Materia Prima"),
         QStringLiteral("Saldo de Estoque Por Endereço"), QStringLiteral("Saldo de Estoque Por Lote")});
    rgTipoRelatorio->setItemIndex(0);
    rgOrdem = new RadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    // The positions index the ordens table in GerarConsultaSQL. Position 6, sector and sub-sector,
    // is also set by number from rgTipoRelatorioClick.
    rgOrdem->setItems({QStringLiteral("Código"), QStringLiteral("Código de Barra"),
                       QStringLiteral("Descrição / Código"), QStringLiteral("Descrição / Código Barra"),
                       QStringLiteral("Preço de Venda"), QStringLiteral("Preço de Custo"),
                       QStringLiteral("Setor / Sub-Setor")});
    rgOrdem->setItemIndex(0);

    auto *corpo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(grade);
    esquerda->addWidget(rgOrdem);
    corpo->addLayout(esquerda, 1);
    corpo->addWidget(rgTipoRelatorio);
    // The base constructor must have installed a QVBoxLayout, as the cast does not check it.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, corpo);

    Handlers::connect(rgTipoRelatorio, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoRelatorioClick(); });
    Handlers::connect(s.produto.localizar, &QPushButton::clicked, this,
                      [this] { Seletores->localizaProduto(this); });
    Handlers::connect(s.fornecedor.localizar, &QPushButton::clicked, this,
                      [this] { Seletores->localizaFornecedor(this); });
    Handlers::connect(s.marca.localizar, &QPushButton::clicked, this,
                      [this] { Seletores->localizaMarca(this); });
    Handlers::connect(s.setor.localizar, &QPushButton::clicked, this,
                      [this] { Seletores->localizaSetor(this); });
    Seletores->ligarParaTodos();
    // Choosing an address reloads the heights, and choosing a height reloads the numbers. The
    // number box ends the chain and needs no handler.
    Handlers::connect(dblookEndereco, &QComboBox::currentIndexChanged, this,
                      [this] { dsEndereco_EstoqueDataChange(); });
    Handlers::connect(JvDBLookupCombo1, &QComboBox::currentIndexChanged, this,
                      [this] { dsEnd_Estoque_AlturaDataChange(); });
    // Called by hand because setItemIndex(0) ran before the signal was connected. It puts the
    // screen in the state of type 0: stock and address panels hidden, VIP discount disabled.
    rgTipoRelatorioClick();
}

TfParamRelProdutos::~TfParamRelProdutos() = default;

// Reloads the database-backed boxes, so discounts, product types and places chosen before are
// reset to no choice.
void TfParamRelProdutos::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    cbDescontoVIP->clear();
    // The list runs parallel to the box, and the leading 0 stands for "Nenhum". The second
    // discount loaded is therefore item 2 and its id is ListaDescontoVIP[2]; both must grow
    // together in the loop. ListaTipoProduto follows the same scheme.
    ListaDescontoVIP = {0};
    cbDescontoVIP->addItem(QStringLiteral("Nenhum"));
    if (productOffers().SelecionaDescontoVIP(QString())) {
        ClientDataSet *ds = productOffers().cdsDesconto_VIP;
        for (ds->first(); !ds->eof(); ds->next()) {
            cbDescontoVIP->addItem(ds->fieldByName(QStringLiteral("DESCRICAO"))->asString());
            ListaDescontoVIP << ds->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    comboTipoProduto->clear();
    ListaTipoProduto = {0};
    comboTipoProduto->addItem(QStringLiteral("Nenhum"));
    ClientDataSet *tipos = productsData().cdsTIPOPRODUTO;
    // Closing before opening makes the data set read its rows again; an already open one would
    // keep those it had.
    tipos->close();
    tipos->open();
    for (tipos->first(); !tipos->eof(); tipos->next()) {
        comboTipoProduto->addItem(tipos->fieldByName(QStringLiteral("DESCRICAO"))->asString());
        ListaTipoProduto << tipos->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    cbDescontoVIP->setCurrentIndex(0);
    comboTipoProduto->setCurrentIndex(0);

    warehouseData().SelecionaEndereco_Estoque(clientSession().idEmpresa_DM,
                                              QStringLiteral(" and ativo = 'S' "));
    carrega(dblookEndereco, warehouseData().cdsENDERECO_ESTOQUE, QStringLiteral("ENDERECO"));
    // carrega blocked the signals of the address box, so the heights, and through them the
    // numbers, have to be loaded by this call.
    dsEndereco_EstoqueDataChange();
}

void TfParamRelProdutos::dsEndereco_EstoqueDataChange()
{
    // The heights of the chosen address (of the first one while none is chosen).
    if (const std::optional<int> endereco = escolhidoOuPrimeiro(dblookEndereco))
        warehouseData().SelecionaEnd_EstoqueAlturaPorEndereco(
            *endereco, clientSession().idEmpresa_DM, QStringLiteral(" and ativo = 'S' "));
    else
        warehouseData().cdsEnd_Estoque_Altura->close();
    carrega(JvDBLookupCombo1, warehouseData().cdsEnd_Estoque_Altura, QStringLiteral("ALTURA"));
    // Run explicitly for the same reason: the numbers would otherwise still belong to the previous
    // height.
    dsEnd_Estoque_AlturaDataChange();
}

// Lists the numbers of one address and height pair, standing in the first listed place for a blank
// one. That substitution only feeds the boxes: GerarConsultaSQL filters by places really chosen,
// so a number picked under a blank address is applied alone.
void TfParamRelProdutos::dsEnd_Estoque_AlturaDataChange()
{
    const std::optional<int> endereco = escolhidoOuPrimeiro(dblookEndereco);
    const std::optional<int> altura = escolhidoOuPrimeiro(JvDBLookupCombo1);
    if (endereco && altura)
        warehouseData().SelecionaEnd_EstoqueNumeroPorEnderecoAltura(
            *endereco, *altura, clientSession().idEmpresa_DM, QStringLiteral(" and ativo = 'S' "));
    else
        warehouseData().cdsEnd_Estoque_Numero->close();
    carrega(dblookNumero, warehouseData().cdsEnd_Estoque_Numero, QStringLiteral("NUMERO"));
}

// Adapts the screen to the type. The stock filter goes with types 2 to 5, the VIP discount with
// type 10 and the address panel with type 13, the same ranges GerarConsultaSQL tests before using
// their values. Picking one of the sector types 4 to 8 also moves the order to sector and
// sub-sector.
void TfParamRelProdutos::rgTipoRelatorioClick()
{
    const int tipo = rgTipoRelatorio->itemIndex();
    m_filtroEstoque->setVisible(tipo >= 2 && tipo <= 5);
    if (tipo >= 4 && tipo <= 8)
        rgOrdem->setItemIndex(6);
    cbDescontoVIP->setEnabled(tipo == 10);
    m_enderecos->setVisible(tipo == 13);
}

// Describes the type, situation and product type filters in words for the captions of the price
// lists. The codes typed in the selectors, the stock filter and the VIP discount are not
// mentioned.
QString TfParamRelProdutos::DescricaoFiltro() const
{
    QString d = QStringLiteral("Todos os Tipos");
    if (CboxFiltroTipo->currentIndex() == 1)
        d = QStringLiteral(" Tipo somente Serviços ");
    else if (CboxFiltroTipo->currentIndex() == 2)
        d = QStringLiteral(" Tipo somente Revenda ");
    if (comboSituacao->currentIndex() == 1)
        d += QStringLiteral(" Tipo situação: Ativos ");
    else if (comboSituacao->currentIndex() == 2)
        d += QStringLiteral(" Tipo situação: Inativo ");
    if (comboTipoProduto->currentIndex() > 0)
        d += QStringLiteral(" Tipo Produto: ") + comboTipoProduto->currentText();
    // The places filter the stock-by-address report alone.
    if (rgTipoRelatorio->itemIndex() != 13)
        return d;
    if (escolhido(dblookEndereco))
        d += QStringLiteral(" Filtro Por Endereço: ") + dblookEndereco->currentText();
    if (escolhido(JvDBLookupCombo1))
        d += QStringLiteral(" Filtro Por Altura: ") + JvDBLookupCombo1->currentText();
    if (escolhido(dblookNumero))
        d += QStringLiteral(" Filtro Por Número: ") + dblookNumero->currentText();
    return d;
}

// Collects fragments that each begin with " and", for a query that already has a where clause and
// uses the aliases P, PE and PF. Supplier 8 in company 2 gives " and PF.ID_Fornecedor = 8 and
// PE.ID_EMPRESA = 2". A false result means no rows were found and the user has been told.
bool TfParamRelProdutos::GerarConsultaSQL()
{
    ReportSelectors &s = *Seletores;
    const int tipo = rgTipoRelatorio->itemIndex();
    QString c = QStringLiteral(" ");
    if (!ReportSelectors::todos(s.produto))
        c += QStringLiteral(" and P.ID = %1").arg(ReportSelectors::codigo(s.produto));
    if (!ReportSelectors::todos(s.marca))
        c += QStringLiteral(" and P.ID_Produto_Marca = %1").arg(ReportSelectors::codigo(s.marca));
    if (!ReportSelectors::todos(s.fornecedor))
        c += QStringLiteral(" and PF.ID_Fornecedor = %1").arg(ReportSelectors::codigo(s.fornecedor));
    if (!ReportSelectors::todos(s.setor))
        c += QStringLiteral(" and Pe.ID_ProdutoSetor = %1").arg(ReportSelectors::codigo(s.setor));
    if (!ReportSelectors::todos(s.subSetor))
        c += QStringLiteral(" and Pe.ID_ProdutoSubSetor = %1").arg(ReportSelectors::codigo(s.subSetor));
    // Added whatever else is chosen, so stock and sector are read from the current company's PE
    // rows.
    c += QStringLiteral(" and PE.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    if (CboxFiltroTipo->currentIndex() == 1)
        c += QStringLiteral(" and P.SERVICO = 'S' ");
    else if (CboxFiltroTipo->currentIndex() == 2)
        c += QStringLiteral(" and P.SERVICO = 'N' ");
    if (comboSituacao->currentIndex() == 1)
        c += QStringLiteral(" and P.ATIVO = 'S' ");
    else if (comboSituacao->currentIndex() == 2)
        c += QStringLiteral(" and P.ATIVO = 'N' ");
    const int tipoProduto = comboTipoProduto->currentIndex();
    // The lower bound skips "Nenhum" and the -1 of a box without items; the upper bound keeps the
    // index inside the parallel list.
    if (tipoProduto > 0 && tipoProduto < ListaTipoProduto.size())
        c += QStringLiteral(" and P.ID_TIPOPRODUTO = %1").arg(ListaTipoProduto[tipoProduto]);
    static const char *const estoques[] = {" and PE.Estoque = 0 ", " and PE.Estoque > 0 ",
                                           " and PE.Estoque < 0 ", " and PE.Estoque <> 0 "};
    // Position 0 means no filter, so the table is read one lower: "Maior que zero" is position 2
    // and takes estoques[1]. The type range repeats the one that shows the panel, so a choice left
    // in the hidden box does not filter another report.
    const int estoque = cboxFiltroEstoque->currentIndex();
    if (tipo >= 2 && tipo <= 5 && estoque > 0)
        c += QString::fromLatin1(estoques[estoque - 1]);
    if (tipo == 9)
        c += QStringLiteral(" and P.ATIVO = 'S' ");
    const int vip = cbDescontoVIP->currentIndex();
    // The alias pdescv is needed only by the query of type 10, so this condition must not reach
    // the other types.
    if (tipo == 10 && vip > 0 && vip < ListaDescontoVIP.size())
        c += QStringLiteral(" and pdescv.ID_DESCONTO_VIP = %1").arg(ListaDescontoVIP[vip]);
    // Only the stock-by-address report reads the places (the others have no "pr"): a place
    // chosen under it and left there filters nothing once another report is chosen.
    if (tipo == 13) {
        if (const std::optional<int> id = escolhido(dblookEndereco))
            c += QStringLiteral(" and pr.id_end_estoque =%1").arg(*id);
        if (const std::optional<int> id = escolhido(JvDBLookupCombo1))
            c += QStringLiteral(" and pr.id_end_est_altura =%1").arg(*id);
        if (const std::optional<int> id = escolhido(dblookNumero))
            c += QStringLiteral(" and pr.id_end_est_num =%1").arg(*id);
    }
    static const char *const ordens[] = {" Order By P.ID ",
                                         " Order By P.CODBAR, P.DESCRICAOLONGA",
                                         " Order By P.DESCRICAOLONGA, P.ID ",
                                         " Order By P.DESCRICAOLONGA, P.CODBAR ",
                                         " Order By P.PRVENDA, P.DESCRICAOLONGA ",
                                         " Order By P.PRCOMPRA, P.DESCRICAOLONGA ",
                                         " Order By PS.DESCRICAO, PSS.DESCRICAO, P.DESCRICAOLONGA "};
    // The clamp turns -1, no order chosen, into 0 and so keeps the table index valid.
    const QString ordem = QString::fromLatin1(ordens[qBound(0, rgOrdem->itemIndex(), 6)]);
    if (tipo >= 4 && tipo <= 8)
        rgOrdem->setItemIndex(6);

    bool achou = false;
    // Types 7, 8, 13 and 14 receive the condition without the order clause, so rgOrdem does not
    // affect them. Type 7 passes the sector description for both columns, and type 8 passes the
    // sub-sector's as the second. Types 0 to 6, 9, 11 and 12 share the default query and differ
    // only in the report opened later.
    switch (tipo) {
    case 7:
        achou = productsReportsData().SelecionaRelSetorAgrupado(QStringLiteral("PS.Descricao"),
                                                       QStringLiteral("PS.Descricao"), c);
        break;
    case 8:
        achou = productsReportsData().SelecionaRelSetorAgrupado(QStringLiteral("PS.Descricao"),
                                                       QStringLiteral("PSS.Descricao"), c);
        break;
    case 10:
        achou = productsReportsData().SelecionaRelProdutosEmpresaDescVip(c + ordem);
        break;
    case 13:
        achou = productsReportsData().SelecionarRelProdutoEnderecoAgrupado(clientSession().idEmpresa_DM, c);
        break;
    case 14:
        achou =
            productsReportsData().SelecionarRelProdutoLoteAgrupado(clientSession().idEmpresa_DM, c);
        break;
    default:
        achou = productsReportsData().SelecionaRelProdutosEmpresa(c + ordem);
        break;
    }
    return avisaSemRegistros(achou);
}

void TfParamRelProdutos::bbVisualizarClick()
{
    // Stops before any report is created when the query found nothing.
    if (!consultaComEspera([this] { return GerarConsultaSQL(); }))
        return;
    const QString filtro = DescricaoFiltro();
    const QString titulo = QStringLiteral("Listagem de Produtos com Preços - \"Representantes\" ");
    switch (rgTipoRelatorio->itemIndex()) {
    case 0:
    case 1: {
        TfRelProdutosListagem rel(rgTipoRelatorio->itemIndex() == 0 ? TfRelProdutosListagem::RLReportSimples
                                                                    : TfRelProdutosListagem::RLReport_,
                                  false);
        rel.PreviewModal(this);
        break;
    }
    case 2:
    case 3: {
        TfRelProdutosEstoque rel(rgTipoRelatorio->itemIndex() == 2 ? TfRelProdutosEstoque::RLReport_
                                                                   : TfRelProdutosEstoque::RLEstoqueResumido);
        rel.PreviewModal(this);
        break;
    }
    case 4:
    case 5:
    case 6: {
        // Indexed by type minus 4: type 4 gets the detailed sector layout, 5 the summary and 6 the
        // sub-sector one. The table must keep the order of the case labels.
        static const TfRelProdutosSetor::Layout layouts[] = {TfRelProdutosSetor::RLReport_,
                                                             TfRelProdutosSetor::RLSetorResumo,
                                                             TfRelProdutosSetor::RLReportSubSetor};
        TfRelProdutosSetor rel(layouts[rgTipoRelatorio->itemIndex() - 4]);
        rel.PreviewModal(this);
        break;
    }
    case 7:
    case 8: {
        TfRelSetorAgrupado rel(rgTipoRelatorio->itemIndex() == 7 ? TfRelSetorAgrupado::RLReport_
                                                                 : TfRelSetorAgrupado::RLReportSubSetor);
        rel.PreviewModal(this);
        break;
    }
    case 9:
    case 10: {
        // Both price lists use the same report class, told apart from the plain listings by the
        // true passed as second argument. Type 9 has the simple layout of type 0, and type 10 the
        // VIP one.
        const bool vip = rgTipoRelatorio->itemIndex() == 10;
        TfRelProdutosListagem rel(vip ? TfRelProdutosListagem::RLReportVIP
                                      : TfRelProdutosListagem::RLReportSimples,
                                  true);
        // The filter text appears once in either list: at the end of the title for type 9, where
        // the line below names the company, and in that line for the VIP list.
        rel.rlTitulo->Caption = titulo + (vip ? QString() : filtro);
        rel.rlEmpresa->Caption = vip ? QStringLiteral("Clientes VIP - ") + filtro
                                     : QStringLiteral("Empresa :") + sNomeEmpresaSelecionada;
        rel.rlEmpresa->visible = true;
        rel.PreviewModal(this);
        break;
    }
    case 11: {
        TfRelProdutosListagemDesc_Com rel;
        rel.rlTitulo->Caption = titulo;
        rel.rlDescricao->Caption = QStringLiteral("Desconto Comercial - ") + filtro;
        rel.PreviewModal(this);
        break;
    }
    case 12: {
        TfRelProdutosConsumoMedio rel;
        rel.PreviewModal(this);
        break;
    }
    case 13: {
        TfRelProdutoEnderecoAgrupado rel;
        rel.PreviewModal(this);
        break;
    }
    case 14: {
        TfrmRelProdutoAgrupadoLote rel;
        rel.PreviewModal(this);
        break;
    }
    default:
        break;
    }
}

// Rereads the controls and runs the query again, so exporting needs no preview first. No grid
// opens when no rows are found.
void TfParamRelProdutos::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    if (GerarConsultaSQL())
        showGradeExportacaoOffice(productsReportsData().cdsRelProdutos, this);
}

// Registration happens as a side effect of initialising this constant at program start, and
// nothing else in the file reads it.
static const bool registeredTfParamRelProdutos = ScreenRegistry::add<TfParamRelProdutos>();
