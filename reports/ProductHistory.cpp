/*
 * Builds a product's history tabs inside the registry's page control and runs the queries behind
 * them. Apart from the cost tab, which has no totals, a query follows one cycle: a condition is
 * composed around the product given by m_produto, a shared dataset is filled, and a pass over its
 * rows writes the total labels. Opening a tab runs a default query, while its Filter button adds
 * the choices made in the controls. Sales and exchanges share one dataset, so its rows belong to
 * whichever of the two was queried last. The block at the end attaches all this to the registry
 * and sets the hooks the tabs call.
 */
#include "reports/ProductHistory.h"

#include "products/registry/CadProduto.h"
#include "products/registry/ProductTurnover.h"

#include "core/ParamRelDinamico.h"
#include "core/ReportHelpers.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "customers/ConsultaVendedor.h"
#include "sales/consignment/RelConsignadoVendedor.h"
#include "sales/consignment/RelConsignadoVendedorItemAgrupado.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TelasProduto.h"
#include "sales/SalesReportsData.h"
#include "reports/RelCupomDetalhadoPeriodo.h"
#include "reports/RelNotaDetalhadoPeriodo.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "core/PartyLookups.h"
#include "core/SaleRecords.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kNenhumVisualizado = QStringLiteral("Nenhum registro a ser visualizado.");
// Stands in the seller's name label while the code is "*". It is display only; the filter looks at
// the code field alone.
const QString kTodosVendedores = QStringLiteral("____________________________");

using ReportHelpers::moeda;

// One decimal for display: 12.34 is shown with a single decimal, while the sums behind the labels
// keep their full value.
QString quantidade(double v)
{
    return Format::formatFloat(QStringLiteral("0.0"), v);
}

// As in the other small builders here, the parent owns the control and the object name makes it
// findable through findChild.
QDateEdit *data(QWidget *parent, const char *name, const QDate &valor)
{
    auto *d = new QDateEdit(valor, parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The filter handlers compare currentText, not the index, so changing an item's text here without
// changing the comparison silently drops that filter.
QComboBox *comboHistorico(QWidget *parent, const char *name, const QStringList &itens, int atual)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(itens);
    c->setCurrentIndex(atual);
    return c;
}

using TelasProduto::botao;

QLabel *rotulo(QWidget *parent, const char *name, const QString &texto = QString())
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Fields and titles are matched by position, so a column added to one list needs its title at the
// same place in the other. The grid shows the shared dataset itself, not a copy, and any query
// that refills it changes what is shown.
DataGrid *grade(QWidget *parent, const char *name, ClientDataSet *ds, const QStringList &campos,
                const QStringList &titulos = {})
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataSet(ds);
    g->setReadOnly(true);
    g->dataModel()->setColumns(campos, titulos);
    return g;
}

// A label that runs its handler when clicked ("( * ) Para Todos").
class Clicavel : public QObject
{
public:
    // Makes the label its parent, so the object can be created with new and not stored: it is
    // deleted together with the label.
    Clicavel(QLabel *label, std::function<void()> fn) : QObject(label), m_fn(std::move(fn))
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // A plain QLabel has no clicked signal, hence the event filter. The release of any mouse
        // button counts.
        if (e->type() == QEvent::MouseButtonRelease)
            Handlers::run(m_fn);
        // Returning false lets the label go on to handle the event itself.
        return false;
    }

private:
    std::function<void()> m_fn;
};

// A filter bar: the period, the other controls and the buttons in one row.
QHBoxLayout *barra(QVBoxLayout *tab, QDateEdit *inicio, QDateEdit *fim, const QList<QWidget *> &outros)
{
    // The two caption labels are created without a parent; they get one when the row is added to
    // the page's layout. The stretch at the end keeps the controls to the left.
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Período:")));
    h->addWidget(inicio);
    h->addWidget(new QLabel(QStringLiteral("à")));
    h->addWidget(fim);
    for (QWidget *w : outros)
        h->addWidget(w);
    h->addStretch(1);
    tab->addLayout(h);
    return h;
}

QHBoxLayout *totais(QVBoxLayout *tab, const QList<std::pair<QString, QLabel *>> &itens)
{
    // Takes labels that already belong to the page, makes them bold and at least 90 pixels wide,
    // and places each after its caption. An empty caption is allowed and simply sets the value
    // next to the one before it.
    auto *h = new QHBoxLayout;
    for (const auto &[texto, label] : itens) {
        h->addWidget(new QLabel(texto));
        label->setMinimumWidth(90);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        h->addWidget(label);
    }
    h->addStretch(1);
    tab->addLayout(h);
    return h;
}

} // namespace

// Creates the controls and handlers but runs no query. The controls belong to the tab pages, not
// to this object. The product comes through a function that is called anew for each query, so the
// tabs follow the registry to another product without being told.
ProductHistory::ProductHistory(QTabWidget *PaginaExtra, QWidget *historico,
                               std::function<int()> produtoAtual, QObject *parent)
    : QObject(parent), tshHistorio(historico), m_produto(std::move(produtoAtual)),
      m_paginas(PaginaExtra)
{
    const QDate hoje = QDate::currentDate();
    // Writes the page into the member before returning its layout. It must therefore run before
    // any control that takes that member as its parent.
    auto novaAba = [&](QWidget *&w, const char *name, const QString &caption) {
        w = paginaDoControle(PaginaExtra, name, caption);
        return layoutDaPagina(w);
    };

    // --- invoices --------------------------------------------------------------------------
    QVBoxLayout *nf = novaAba(tbsUltimasCompras, "tbsUltimasCompras",
                              QStringLiteral("Nota Fiscal (Entrada/Saida)"));
    // The page opens on the last 365 days. The initial choices, Entrada and Fechada, correspond to
    // the entry and closed conditions fixed in tbsUltimasComprasShow.
    dtpNotaInicio = data(tbsUltimasCompras, "dtpNotaInicio", hoje.addDays(-365));
    dtpNotaFim = data(tbsUltimasCompras, "dtpNotaFim", hoje);
    CboxTipoOperacao = comboHistorico(tbsUltimasCompras, "CboxTipoOperacao",
                                      {QStringLiteral("Nenhum"), QStringLiteral("Entrada"),
                                       QStringLiteral("Saida"), QStringLiteral("Trocas")}, 1);
    CboxStatusNF = comboHistorico(tbsUltimasCompras, "CboxStatusNF",
                                  {QStringLiteral("Nenhum"), QStringLiteral("Aberta"),
                                   QStringLiteral("Fechada")}, 2);
    sbFiltraNF = botao(tbsUltimasCompras, "sbFiltraNF", QStringLiteral("Filtrar"));
    sbRelatorioNotaFiscalItem = botao(tbsUltimasCompras, "sbRelatorioNotaFiscalItem",
                                      QStringLiteral("Relatório Resumido no Período"));
    barra(nf, dtpNotaInicio, dtpNotaFim,
          {CboxTipoOperacao, CboxStatusNF, sbFiltraNF, sbRelatorioNotaFiscalItem});
    GridNotasFornecedor = grade(
        tbsUltimasCompras, "GridNotasFornecedor", salesReportsData().cdsNotaEntradaDetalhado,
        {QStringLiteral("NOMEFANTASIA"), QStringLiteral("NUMERO"), QStringLiteral("SERIE"),
         QStringLiteral("ID_CFOP"), QStringLiteral("DATA_EMISSAO"),
         QStringLiteral("DATA_ENTRADA_SAIDA"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("VALOR_UNITARIO"), QStringLiteral("ITEMTAXADESCONTO"),
         QStringLiteral("ITEMTAXAACRESCIMO"), QStringLiteral("xSubTotal"),
         QStringLiteral("PRECO_CUSTO"), QStringLiteral("ITEMTAXAICMS"),
         QStringLiteral("ITEMTAXAIPI"), QStringLiteral("ITEMTAXAPIS"),
         QStringLiteral("ITEMTAXACOFINS"), QStringLiteral("xFechado"),
         QStringLiteral("xTipo_Operacao")},
        {QStringLiteral("Fornecedor"), QStringLiteral("Número"), QStringLiteral("Série"),
         QStringLiteral("CFOP"), QStringLiteral("Emissão"), QStringLiteral("Entrada/Saída"),
         QStringLiteral("Qtde."), QStringLiteral("Valor Unit."), QStringLiteral("Desconto"),
         QStringLiteral("Acréscimo"), QStringLiteral("Total"), QStringLiteral("Preço Custo"),
         QStringLiteral("ICMS"), QStringLiteral("IPI"), QStringLiteral("PIS"),
         QStringLiteral("COFINS"), QStringLiteral("Situação"), QStringLiteral("Operação")});
    nf->addWidget(GridNotasFornecedor, 1);
    LQuantidadeEntrada = rotulo(tbsUltimasCompras, "LQuantidadeEntrada");
    LTotalValorEntrada = rotulo(tbsUltimasCompras, "LTotalValorEntrada");
    LQuantidadeTrocas = rotulo(tbsUltimasCompras, "LQuantidadeTrocas");
    LTotalValorTrocas = rotulo(tbsUltimasCompras, "LTotalValorTrocas");
    LQuantidadeSaida = rotulo(tbsUltimasCompras, "LQuantidadeSaida");
    LTotalValorSaida = rotulo(tbsUltimasCompras, "LTotalValorSaida");
    // Each quantity has a caption and the money value beside it has none, so the six labels read
    // as three pairs.
    totais(nf, {{QStringLiteral("Entradas:"), LQuantidadeEntrada}, {QString(), LTotalValorEntrada},
                {QStringLiteral("Trocas:"), LQuantidadeTrocas}, {QString(), LTotalValorTrocas},
                {QStringLiteral("Saídas:"), LQuantidadeSaida}, {QString(), LTotalValorSaida}});

    // --- sales and exchanges ---------------------------------------------------------------
    const QStringList colunasCupom = {
        QStringLiteral("NOMEDIZIMISTA"), QStringLiteral("IDCUPOM"), QStringLiteral("NUMERO"),
        QStringLiteral("SERIE"), QStringLiteral("DATA"), QStringLiteral("QUANTIDADE"),
        QStringLiteral("TOTALBRUTO"), QStringLiteral("TAXADESCONTO"), QStringLiteral("TAXAACRESCIMO"),
        QStringLiteral("xSubTotal"), QStringLiteral("PRCUSTO"), QStringLiteral("TOTICMS"),
        QStringLiteral("TOTPIS"), QStringLiteral("TOTCOFINS"), QStringLiteral("xFechado"),
        QStringLiteral("NUM_ORCAMENTO")};
    // Must keep the order of colunasCupom, since titles and fields are matched by position. Both
    // coupon grids use the two lists, so a new column appears in sales and exchanges alike.
    const QStringList titulosCupom = {
        QStringLiteral("Nome Fantasia"), QStringLiteral("Nº Cupom"), QStringLiteral("Número"),
        QStringLiteral("Série"), QStringLiteral("Data"), QStringLiteral("Qtde."),
        QStringLiteral("Valor Unit."), QStringLiteral("Desconto"), QStringLiteral("Acréscimo"),
        QStringLiteral("Total "), QStringLiteral("Valor Custo"), QStringLiteral("ICMS"),
        QStringLiteral("PIS"), QStringLiteral("COFINS"), QStringLiteral("Validado"),
        QStringLiteral("Nº Orçamento Vend.")};
    const QStringList status = {QStringLiteral("Nenhum"), QStringLiteral("Aberta"),
                                QStringLiteral("Fechada")};
    QVBoxLayout *venda = novaAba(tabUltimasVendas, "tabUltimasVendas", QStringLiteral("Cupom Venda"));
    dtIniCupom = data(tabUltimasVendas, "dtIniCupom", hoje);
    dtFimCupom = data(tabUltimasVendas, "dtFimCupom", hoje);
    cbStatusCupom = comboHistorico(tabUltimasVendas, "cbStatusCupom", status, 0);
    // "*" stands for all sellers and is the only text that leaves the seller clause out.
    edtCodVendCupom = new QLineEdit(QStringLiteral("*"), tabUltimasVendas);
    edtCodVendCupom->setObjectName(QStringLiteral("edtCodVendCupom"));
    edtCodVendCupom->setMaximumWidth(60);
    btnLocVendedorCupom = botao(tabUltimasVendas, "btnLocVendedorCupom", QStringLiteral("Vendedor..."));
    lblVendedorCupom = rotulo(tabUltimasVendas, "lblVendedorCupom", kTodosVendedores);
    lblTodosVendedorCupom = rotulo(tabUltimasVendas, "lblTodosVendedorCupom", QStringLiteral("( * ) Para Todos"));
    sbFiltroCupomVenda = botao(tabUltimasVendas, "sbFiltroCupomVenda", QStringLiteral("Filtrar"));
    sbRelCupomLista = botao(tabUltimasVendas, "sbRelCupomLista", QStringLiteral("Relatório Resumido no Período"));
    barra(venda, dtIniCupom, dtFimCupom,
          {cbStatusCupom, edtCodVendCupom, btnLocVendedorCupom, lblVendedorCupom,
           lblTodosVendedorCupom, sbFiltroCupomVenda, sbRelCupomLista});
    GridVendasCupom = grade(tabUltimasVendas, "GridVendasCupom", salesReportsData().cdsCupomVendaDetalhado,
                            colunasCupom, titulosCupom);
    venda->addWidget(GridVendasCupom, 1);
    LQuantidadeVendas = rotulo(tabUltimasVendas, "LQuantidadeVendas");
    LTotalValorVenda = rotulo(tabUltimasVendas, "LTotalValorVenda");
    totais(venda, {{QStringLiteral("Quantidade:"), LQuantidadeVendas},
                   {QStringLiteral("Total:"), LTotalValorVenda}});

    QVBoxLayout *troca = novaAba(tbsCupomTroca, "tbsCupomTroca", QStringLiteral("Cupom Troca"));
    dtpInicioTroca = data(tbsCupomTroca, "dtpInicioTroca", hoje.addDays(-30));
    dtpFimTroca = data(tbsCupomTroca, "dtpFimTroca", hoje);
    cbStatusTroca = comboHistorico(tbsCupomTroca, "cbStatusTroca", status, 0);
    sbFiltroCupomtroca = botao(tbsCupomTroca, "sbFiltroCupomtroca", QStringLiteral("Filtrar"));
    sbRelCupomTrocaLista = botao(tbsCupomTroca, "sbRelCupomTrocaLista", QStringLiteral("Relatório Resumido no Período"));
    barra(troca, dtpInicioTroca, dtpFimTroca, {cbStatusTroca, sbFiltroCupomtroca, sbRelCupomTrocaLista});
    // Bound to the same dataset as the sales grid. Opening either tab runs its query again, which
    // is what puts the right rows back after a switch.
    GridVendasTroca = grade(tbsCupomTroca, "GridVendasTroca", salesReportsData().cdsCupomVendaDetalhado,
                            colunasCupom, titulosCupom);
    troca->addWidget(GridVendasTroca, 1);
    LQuantidadeCupomTrocas = rotulo(tbsCupomTroca, "LQuantidadeCupomTrocas");
    LTotalValorCupomTroca = rotulo(tbsCupomTroca, "LTotalValorCupomTroca");
    totais(troca, {{QStringLiteral("Quantidade:"), LQuantidadeCupomTrocas},
                   {QStringLiteral("Total:"), LTotalValorCupomTroca}});

    // --- seller consignment (the registry's history page) ----------------------------------
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Consignado Vendedor"));
    // This page already exists in the registry, so only its layout is fetched, and its caption was
    // changed just above; novaAba is not used for it.
    QVBoxLayout *consig = layoutDaPagina(tshHistorio);
    dtpInicio = data(tshHistorio, "dtpInicio", hoje);
    dtpFinal = data(tshHistorio, "dtpFinal", hoje);
    cboxFiltroConsig = comboHistorico(tshHistorio, "cboxFiltroConsig",
                                      {QStringLiteral("Nenhum"), QStringLiteral("Consignado Aberto"),
                                       QStringLiteral("Consignado Fechado")}, 0);
    // The default "Consignado" takes effect only with the Filter button. Opening the tab lists
    // every status, and pressing Filter with the choices untouched narrows the list to status C.
    cboxFiltroStatusConsig = comboHistorico(tshHistorio, "cboxFiltroStatusConsig",
                                            {QStringLiteral("Nenhum"), QStringLiteral("Consignado"),
                                             QStringLiteral("Devolvido"),
                                             QStringLiteral("OK - Pré-Venda"),
                                             QStringLiteral("Vendido")}, 1);
    edtCodigoVendedor = new QLineEdit(QStringLiteral("*"), tshHistorio);
    edtCodigoVendedor->setObjectName(QStringLiteral("edtCodigoVendedor"));
    edtCodigoVendedor->setMaximumWidth(60);
    bbLocalizaVendedor = botao(tshHistorio, "bbLocalizaVendedor", QStringLiteral("Vendedor..."));
    LVendedorDescricao = rotulo(tshHistorio, "LVendedorDescricao", kTodosVendedores);
    lblTodosVendedor = rotulo(tshHistorio, "lblTodosVendedor", QStringLiteral("( * ) Para Todos"));
    sbConsultarConsignado = botao(tshHistorio, "sbConsultarConsignado", QStringLiteral("Filtrar"));
    sbRelResumoPeriodo = botao(tshHistorio, "sbRelResumoPeriodo", QStringLiteral("Visualizar Relátório"));
    barra(consig, dtpInicio, dtpFinal,
          {cboxFiltroConsig, cboxFiltroStatusConsig, edtCodigoVendedor, bbLocalizaVendedor,
           LVendedorDescricao, lblTodosVendedor, sbConsultarConsignado, sbRelResumoPeriodo});
    JvDBUltimGrid1 = grade(
        tshHistorio, "JvDBUltimGrid1", salesReportsData().cdsVendedorConsigRel,
        {QStringLiteral("ID"), QStringLiteral("VENDEDOR"), QStringLiteral("DATA_SAIDA"),
         QStringLiteral("HORA_SAIDA"), QStringLiteral("xFechado"), QStringLiteral("DATA_ACERTO"),
         QStringLiteral("CODBAR"), QStringLiteral("DESCRICAOECF"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("QUANT_DEVOLVIDA"), QStringLiteral("xSaldoQtd"), QStringLiteral("PRECO"),
         QStringLiteral("xSubTotal"), QStringLiteral("xStatus"), QStringLiteral("ESTOQUE"),
         QStringLiteral("NOMEUSUARIO")},
        {QStringLiteral("ID Consignado"), QStringLiteral("Vendedor"), QStringLiteral("Saída"),
         QStringLiteral("Hora"), QStringLiteral("Fechado"), QStringLiteral("Acerto"),
         QStringLiteral("Cód. Barra"), QStringLiteral("Descrição"), QStringLiteral("Qtde."),
         QStringLiteral("Devolvida"), QStringLiteral("Saldo"), QStringLiteral("Preço"),
         QStringLiteral("SubTotal"), QStringLiteral("Status"), QStringLiteral("Estoque"),
         QStringLiteral("Usuário")});
    consig->addWidget(JvDBUltimGrid1, 1);
    lblTotalPecas = rotulo(tshHistorio, "lblTotalPecas");
    lblTotal = rotulo(tshHistorio, "lblTotal");
    lblTotalCusto = rotulo(tshHistorio, "lblTotalCusto");
    lblTotalPecasSaldo = rotulo(tshHistorio, "lblTotalPecasSaldo");
    lblTotalSaldo = rotulo(tshHistorio, "lblTotalSaldo");
    lblTotalSaldoCusto = rotulo(tshHistorio, "lblTotalSaldoCusto");
    totais(consig, {{QStringLiteral("Peças:"), lblTotalPecas}, {QStringLiteral("Venda:"), lblTotal},
                    {QStringLiteral("Custo:"), lblTotalCusto},
                    {QStringLiteral("Saldo peças:"), lblTotalPecasSaldo},
                    {QStringLiteral("Saldo venda:"), lblTotalSaldo},
                    {QStringLiteral("Saldo custo:"), lblTotalSaldoCusto}});

    // --- cost apportionment and stock movement ---------------------------------------------
    QVBoxLayout *custo = novaAba(TabDetailPrCusto, "TabDetailPrCusto",
                                 QStringLiteral("Detalhamento do Preço de Custo"));
    dtiniPrCusto = data(TabDetailPrCusto, "dtiniPrCusto", hoje);
    dtFimPrCusto = data(TabDetailPrCusto, "dtFimPrCusto", hoje);
    sbFiltarPrCusto = botao(TabDetailPrCusto, "sbFiltarPrCusto", QStringLiteral("Filtrar"));
    barra(custo, dtiniPrCusto, dtFimPrCusto, {sbFiltarPrCusto});
    JvDBUltimGrid3 = grade(TabDetailPrCusto, "JvDBUltimGrid3", productsData().cdsPRODUTO_RATEIO_CUSTO,
                           {QStringLiteral("NUMERO"), QStringLiteral("SERIE"),
                            QStringLiteral("DT_EMISSAO"), QStringLiteral("VL_UNITARIO"),
                            QStringLiteral("VL_FFRETE"), QStringLiteral("VL_IPI"),
                            QStringLiteral("VL_DESPESAS"), QStringLiteral("VL_ICMS"),
                            QStringLiteral("VL_ICMS_ST"), QStringLiteral("VL_CUSTO")});
    custo->addWidget(JvDBUltimGrid3, 1);
    QVBoxLayout *mov = novaAba(tbsMovimentoEstoque, "tbsMovimentoEstoque",
                               QStringLiteral("Movimento do Estoque"));
    auto *processar = botao(tbsMovimentoEstoque, "sbProcessarMovimento", QStringLiteral("Processar"));
    mov->addWidget(new QLabel(QStringLiteral("MODULO EM CONSTRUÇÃO...."), tbsMovimentoEstoque));
    mov->addWidget(processar, 0, Qt::AlignLeft);
    mov->addStretch(1);

    // --- handlers --------------------------------------------------------------------------
    Handlers::connect(sbFiltraNF, &QPushButton::clicked, this, [this] { sbFiltraNFClick(); });
    Handlers::connect(sbRelatorioNotaFiscalItem, &QPushButton::clicked, this,
                      [this] { sbRelatorioNotaFiscalItemClick(); });
    Handlers::connect(sbFiltroCupomVenda, &QPushButton::clicked, this, [this] { sbFiltroCupomVendaClick(); });
    Handlers::connect(processar, &QPushButton::clicked, this, [this] { sbFiltroCupomVendaClick(); });
    // One handler prints both lists; false stands for sales and true for exchanges, here and in
    // the matching connection below.
    Handlers::connect(sbRelCupomLista, &QPushButton::clicked, this, [this] { sbRelCupomListaClick(false); });
    Handlers::connect(sbFiltroCupomtroca, &QPushButton::clicked, this, [this] { sbFiltroCupomtrocaClick(); });
    Handlers::connect(sbRelCupomTrocaLista, &QPushButton::clicked, this, [this] { sbRelCupomListaClick(true); });
    Handlers::connect(sbConsultarConsignado, &QPushButton::clicked, this,
                      [this] { sbConsultarConsignadoClick(); });
    Handlers::connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { sbRelResumoPeriodoClick(); });
    Handlers::connect(sbFiltarPrCusto, &QPushButton::clicked, this, [this] { sbFiltarPrCustoClick(); });
    Handlers::connect(bbLocalizaVendedor, &QPushButton::clicked, this,
                      [this] { localizaVendedor(edtCodigoVendedor, LVendedorDescricao); });
    Handlers::connect(btnLocVendedorCupom, &QPushButton::clicked, this,
                      [this] { localizaVendedor(edtCodVendCupom, lblVendedorCupom); });
    // Puts the code and the visible name back together, so that they do not contradict each other.
    // No query runs; the change counts from the next Filter.
    new Clicavel(lblTodosVendedor, [this] {
        edtCodigoVendedor->setText(QStringLiteral("*"));
        LVendedorDescricao->setText(kTodosVendedores);
    });
    new Clicavel(lblTodosVendedorCupom, [this] {
        edtCodVendCupom->setText(QStringLiteral("*"));
        lblVendedorCupom->setText(kTodosVendedores);
    });
    // Pages are told apart by pointer, so moving tabs does not break the dispatch.
    // consultaAoMostrar is called without a test, and an empty std::function would throw, so it
    // must be set before the consignment page can become current. antesDeConsultar, by contrast,
    // may stay empty.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        QWidget *w = m_paginas->currentWidget();
        Handlers::run([this, w] {
            if (w == tbsUltimasCompras)
                tbsUltimasComprasShow();
            else if (w == tabUltimasVendas)
                tabUltimasVendasShow();
            else if (w == tbsCupomTroca)
                tbsCupomTrocaShow();
            else if (w == tshHistorio && consultaAoMostrar())
                tshHistorioShow();
            else if (w == TabDetailPrCusto)
                TabDetailPrCustoShow();
        });
    });
}

// Reads the current company's return CFOP from the database on each call, so a changed setting
// counts at once. It is trimmed because SubTotalizaNotaFiscalItem compares it in memory with a
// trimmed ID_CFOP, where trailing blanks would make equal codes differ.
QString ProductHistory::cfopDevolucao() const
{
    return serverConnections().Conexao
        ->value(QStringLiteral("select CFOPDEVOLUCAO from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0"),
                {clientSession().idEmpresa_DM})
        .toString()
        .trimmed();
}

// Returns a clause ready to be joined, or nothing for "Nenhum". Open means any value other than S.
// In SQL a null satisfies neither comparison, so a row with a null VALIDADO appears only when no
// status is chosen.
QString ProductHistory::statusCupom(QComboBox *c) const
{
    if (c->currentText() == QStringLiteral("Aberta"))
        return QStringLiteral(" and Upper(CU.VALIDADO) <> 'S' ");
    if (c->currentText() == QStringLiteral("Fechada"))
        return QStringLiteral(" and Upper(CU.VALIDADO) = 'S' ");
    return {};
}

// Serves the sales and the consignment filter, which differ only in the two widgets passed in. It
// fills them and runs no query.
void ProductHistory::localizaVendedor(QLineEdit *codigo, QLabel *nome)
{
    TfConsultaVendedor consulta(m_paginas);
    ModalRunner::exec(&consulta);
    ClientDataSet *achados = partyLookups().cdsConsVendedor;
    // The shared lookup dataset is read only after a confirmed choice. If the window is cancelled,
    // code and name stay as they were.
    if (consulta.Confirmou) {
        if (achados->active() && !achados->isEmpty()) {
            codigo->setText(achados->fieldByName(QStringLiteral("ID"))->asString());
            nome->setText(achados->fieldByName(QStringLiteral("NOME"))->asString());
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    // Closed on every normal path, cancelled or not, and only after ID and NOME have been copied
    // out of the current row.
    achados->close();
}

// --- invoices --------------------------------------------------------------------------------

void ProductHistory::tbsUltimasComprasShow()
{
    // The guard lasts until the method ends, so it covers the query and the totals. The hook comes
    // before the query and is optional; the registry uses it to clear its turnover fields.
    ScreenProgressGuard espera;
    if (antesDeConsultar)
        antesDeConsultar();
    // Asks for closed entries of this product without looking at the two combos. Returns are
    // entries too and are let through here; the totals then show them under exchanges.
    salesReportsData().SelecionaRelNotaItemDetalhado(
        dtpNotaInicio->date(), dtpNotaFim->date(),
        QStringLiteral(" and P.ID = %1 and Upper(NF.STATUS_NOTA) = 'V'  and Upper(NF.TIPO_OPERACAO) = 'E' ")
            .arg(m_produto()));
    SubTotalizaNotaFiscalItem();
}

void ProductHistory::sbFiltraNFClick()
{
    // Each choice adds at most one clause group. With Fechada, Trocas, return CFOP 1202 and
    // product 15, the parts are status 'V', operation 'E', NF.ID_CFOP = '1202' and P.ID = 15. With
    // both combos on "Nenhum" only the product clause is left.
    QString condicao;
    // The letter E has two meanings in this method: in STATUS_NOTA it marks an open invoice, in
    // TIPO_OPERACAO an entry.
    if (CboxStatusNF->currentText() == QStringLiteral("Aberta"))
        condicao += QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'E' ");
    else if (CboxStatusNF->currentText() == QStringLiteral("Fechada"))
        condicao += QStringLiteral(" and Upper(NF.STATUS_NOTA) = 'V' ");
    const QString tipo = CboxTipoOperacao->currentText();
    // Entries and exchanges are both stored as operation 'E'; only the return CFOP separates them.
    // Without the <> test, choosing Entrada would list the exchanges as well.
    if (tipo == QStringLiteral("Entrada"))
        condicao += QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'E' and NF.ID_CFOP <>  ") + QuotedStr(cfopDevolucao());
    else if (tipo == QStringLiteral("Saida"))
        condicao += QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'S' ");
    else if (tipo == QStringLiteral("Trocas"))
        condicao += QStringLiteral(" and Upper(NF.TIPO_OPERACAO) = 'E' and NF.ID_CFOP = ") + QuotedStr(cfopDevolucao());
    condicao += QStringLiteral(" and P.ID = %1").arg(m_produto());
    salesReportsData().SelecionaRelNotaItemDetalhado(dtpNotaInicio->date(), dtpNotaFim->date(), condicao);
    SubTotalizaNotaFiscalItem();
}

// Sorts all rows into three groups in a single pass over the dataset that the last invoice query
// filled, so it has to follow that query.
void ProductHistory::SubTotalizaNotaFiscalItem()
{
    ClientDataSet *ds = salesReportsData().cdsNotaEntradaDetalhado;
    // Fetched once before the loop, since every call to cfopDevolucao is a database query.
    const QString devolucao = cfopDevolucao();
    double qtd[3] = {0, 0, 0}, valor[3] = {0, 0, 0}; // entries, exchanges, exits
    // With a closed dataset the sums stay at zero and the labels are still written, so no figures
    // from an earlier query remain.
    if (ds->active()) {
        // Keeps the grid from following the cursor through every row. It needs the matching
        // enableControls after the loop, and first() leaves the grid at the top.
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            const bool entrada = ds->fieldByName(QStringLiteral("TIPO_OPERACAO"))->asString() == QStringLiteral("E");
            const bool devolvida = ds->fieldByName(QStringLiteral("ID_CFOP"))->asString().trimmed() == devolucao;
            // An entry goes to 0, or to 1 when its CFOP is the return one; everything else goes to
            // 2, whatever its CFOP. An entry of 10, a returned entry of 2 and an exit of 3 thus
            // give 10, 2 and 3 in the three quantity labels.
            const int i = entrada ? (devolvida ? 1 : 0) : 2;
            qtd[i] += ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
            valor[i] += ds->fieldByName(QStringLiteral("xSubTotal"))->asFloat();
        }
        ds->first();
        ds->enableControls();
    }
    LQuantidadeEntrada->setText(quantidade(qtd[0]));
    LTotalValorEntrada->setText(moeda(valor[0]));
    LQuantidadeTrocas->setText(quantidade(qtd[1]));
    LTotalValorTrocas->setText(moeda(valor[1]));
    LQuantidadeSaida->setText(quantidade(qtd[2]));
    LTotalValorSaida->setText(moeda(valor[2]));
}

void ProductHistory::sbRelatorioNotaFiscalItemClick()
{
    // Prints the rows the last invoice query left in the dataset and runs no query of its own,
    // which is why a closed or empty one ends here with a warning.
    ClientDataSet *ds = salesReportsData().cdsNotaEntradaDetalhado;
    if (!ds->active() || ds->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\n") + kNenhumVisualizado);
        return;
    }
    // The report walks through the same dataset the grid shows, so the grid is detached for as
    // long as the preview is open.
    ds->disableControls();
    TfRelNotaDetalhadoPeriodo relatorio;
    relatorio.rlPeriodoItemCompra->Caption =
        QStringLiteral("Período de :%1 à %2")
            .arg(dtpNotaInicio->date().toString(QStringLiteral("dd/MM/yyyy")),
                 dtpNotaFim->date().toString(QStringLiteral("dd/MM/yyyy")));
    previewReport(relatorio.RLReportItemCompra, m_paginas);
    ds->enableControls();
}

// --- sales and exchanges -----------------------------------------------------------------------

void ProductHistory::tabUltimasVendasShow()
{
    // Opening the tab uses the dates, the product and the company. The status and seller fields
    // count only through the Filter button.
    salesReportsData().SelecionaRelCupomItemDetalhado(
        dtIniCupom->date(), dtFimCupom->date(),
        QStringLiteral(" and CU.TIPO_OPERACAO = 'C' and P.ID = %1 and CU.ID_EMPRESA = %2")
            .arg(m_produto())
            .arg(clientSession().idEmpresa_DM),
        false);
    SubTotalizaCupomAtual(false);
}

void ProductHistory::sbFiltroCupomVendaClick()
{
    // Operation 'C' marks sales and 'T' exchanges. As both land in the same dataset, this clause
    // is what keeps them apart.
    QString condicao = QStringLiteral(" and CU.TIPO_OPERACAO = 'C' ") + statusCupom(cbStatusCupom);
    condicao += QStringLiteral(" and cu.ID_EMPRESA = %1").arg(clientSession().idEmpresa_DM);
    // Any text other than "*" is turned into a number before it enters the SQL. An empty or
    // non-numeric code becomes 0 and so asks for seller 0, not for all sellers.
    const QString vendedor = edtCodVendCupom->text().trimmed();
    if (vendedor != QStringLiteral("*"))
        condicao += QStringLiteral(" and cu.ID_VENDEDOR = %1").arg(vendedor.toInt());
    condicao += QStringLiteral(" and P.ID = %1").arg(m_produto());
    salesReportsData().SelecionaRelCupomItemDetalhado(dtIniCupom->date(), dtFimCupom->date(), condicao, false);
    SubTotalizaCupomAtual(false);
}

void ProductHistory::tbsCupomTrocaShow()
{
    salesReportsData().SelecionaRelCupomItemDetalhado(
        dtpInicioTroca->date(), dtpFimTroca->date(),
        QStringLiteral(" and CU.TIPO_OPERACAO = 'T' and P.ID = %1").arg(m_produto()), false);
    // The flag must match the query just run: the dataset does not record whether it holds sales
    // or exchanges, and this argument alone picks the labels.
    SubTotalizaCupomAtual(true);
}

void ProductHistory::sbFiltroCupomtrocaClick()
{
    salesReportsData().SelecionaRelCupomItemDetalhado(
        dtpInicioTroca->date(), dtpFimTroca->date(),
        QStringLiteral(" and CU.TIPO_OPERACAO = 'T' ") + statusCupom(cbStatusTroca)
            + QStringLiteral(" and P.ID = %1").arg(m_produto()),
        false);
    SubTotalizaCupomAtual(true);
}

// Adds up whatever cdsCupomVendaDetalhado holds and writes to the exchange labels when troca is
// true, otherwise to the sales labels. A closed dataset gives zeros.
void ProductHistory::SubTotalizaCupomAtual(bool troca)
{
    // The money total is the sum of the items' totals after their own rates, in cents.
    ClientDataSet *ds = salesReportsData().cdsCupomVendaDetalhado;
    double qtd = 0, valor = 0;
    if (ds->active()) {
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            qtd += ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
            valor += ds->fieldByName(QStringLiteral("xSubTotal"))->asFloat();
        }
        ds->first();
        ds->enableControls();
    }
    // Removes the binary remainders of the additions: 0.1 + 0.2 gives 0.30000000000000004, which
    // becomes 30 cents and then 0.3. The quantity is not rounded here.
    valor = std::round(valor * 100) / 100;
    (troca ? LQuantidadeCupomTrocas : LQuantidadeVendas)->setText(quantidade(qtd));
    (troca ? LTotalValorCupomTroca : LTotalValorVenda)->setText(moeda(valor));
}

// Combines three sources: the item rows already loaded for the tab, the coupon totals from
// cdsCupomRel and the payments by type. The last two are queried here, with the same dates and
// condition for both.
void ProductHistory::sbRelCupomListaClick(bool troca)
{
    QDateEdit *inicio = troca ? dtpInicioTroca : dtIniCupom;
    QDateEdit *fim = troca ? dtpFimTroca : dtFimCupom;
    const QString condicao = (troca ? QStringLiteral(" and CU.TIPO_OPERACAO = 'T' ")
                                    : QStringLiteral(" and CU.TIPO_OPERACAO = 'C' "))
                             + statusCupom(troca ? cbStatusTroca : cbStatusCupom);
    // Tested before the other two queries, so nothing more is fetched when the tab has no items to
    // print.
    ClientDataSet *itens = salesReportsData().cdsCupomVendaDetalhado;
    if (!itens->active() || itens->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\n ") + kNenhumVisualizado);
        return;
    }
    TfRelCupomDetalhadoPeriodo relatorio;
    relatorio.RlPeriodo->Caption = inicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(" à ")
                                   + fim->date().toString(QStringLiteral("dd/MM/yyyy"));
    relatorio.RLTexto->Caption = troca ? QStringLiteral("Relatório de Cupom de Troca Detalhado")
                                       : QStringLiteral("Relatório de Cupom de Venda Detalhado");
    saleRecords().RelCupomRelatorio(inicio->date(), fim->date(), condicao, QString(), false);
    ClientDataSet *cupons = saleRecords().cdsCupomRel;
    // soma and campos share their index, and the captions below read the sums by number. Changing
    // the order of the fields means changing those lines too.
    double soma[5] = {0, 0, 0, 0, 0};
    const char *const campos[5] = {"TOTALBRUTO", "DESCONTO", "ACRESCIMO", "TOTALLIQUIDO", "TROCO"};
    if (cupons->active()) {
        cupons->disableControls();
        for (cupons->first(); !cupons->eof(); cupons->next())
            for (int i = 0; i < 5; ++i)
                soma[i] += cupons->fieldByName(QString::fromLatin1(campos[i]))->asFloat();
        cupons->first();
        cupons->enableControls();
    }
    relatorio.rlTotalBruto->Caption = moeda(soma[0]);
    relatorio.rlTotalDesconto->Caption = moeda(soma[1]);
    relatorio.rlTotalAcrescimo->Caption = moeda(soma[2]);
    relatorio.rlTotalLiquido->Caption = moeda(soma[3]);
    relatorio.rlTotalTroco->Caption = moeda(soma[4]);
    // The net total is needed twice, as formatted text in the caption above and as a plain number
    // here.
    relatorio.dValorLiquido = soma[3];
    // The two memos are columns of one table. Each starts with a heading and receives one line per
    // payment, so line n of one belongs to line n of the other. When the payment query returns
    // false, only the headings are printed.
    relatorio.RLMemo->Lines = {QStringLiteral("     Tipo de Pagamento ")};
    relatorio.RLMemoValor->Lines = {QStringLiteral("   Valor ")};
    if (saleRecords().SelecionaCupomPagamentosPeriodo(inicio->date(), fim->date(), condicao, true, false)) {
        // The payments arrive in a dataset of the client session that other code can use as well,
        // so they are copied into the memos before anything else runs.
        ClientDataSet *pagamentos = clientSession().sds_Con_2Camadas;
        for (pagamentos->first(); !pagamentos->eof(); pagamentos->next()) {
            // Dots after the description lead the eye to the amount. The text is then filled to a
            // width of 50, and the amounts to 18, to keep the columns even.
            relatorio.RLMemo->Lines << CompletaComEspacos(
                pagamentos->fieldByName(QStringLiteral("DESCRICAO"))->asString()
                    + QStringLiteral("........................................"),
                50);
            relatorio.RLMemoValor->Lines << CompletaComEspacos(
                moeda(pagamentos->fieldByName(QStringLiteral("VALORPAGTO"))->asFloat()), 18);
        }
    }
    relatorio.PreviewModal(m_paginas);
}

// --- seller consignment ------------------------------------------------------------------------

void ProductHistory::tshHistorioShow()
{
    ScreenProgressGuard espera;
    if (antesDeConsultar)
        antesDeConsultar();
    // Limits the list to the product and the company; seller, situation and status are ignored
    // until Filter is pressed. On a tab change this runs only if consultaAoMostrar allows it.
    salesReportsData().SelecionaRelVendedorConsignadoItens(
        dtpInicio->date(), dtpFinal->date(),
        QStringLiteral(" and VCI.ID_PRODUTO = %1 and PE.ID_EMPRESA = %2 ")
            .arg(m_produto())
            .arg(clientSession().idEmpresa_DM));
    TotalizarDadosPesquisaConsigVendedor();
}

void ProductHistory::sbConsultarConsignadoClick()
{
    // The product and company clauses are always present; the seller, the situation and the status
    // each add one more when chosen.
    QString condicao = QStringLiteral(" and VCI.ID_PRODUTO = %1 and PE.ID_EMPRESA = %2 ")
                           .arg(m_produto())
                           .arg(clientSession().idEmpresa_DM);
    // Follows the same rule as the coupon filter: "*" adds no clause, and text that is not a
    // number becomes 0.
    const QString vendedor = edtCodigoVendedor->text().trimmed();
    if (vendedor != QStringLiteral("*"))
        condicao += QStringLiteral(" and V.ID = %1").arg(vendedor.toInt());
    if (cboxFiltroConsig->currentText() == QStringLiteral("Consignado Aberto"))
        condicao += QStringLiteral(" and Upper(VC.FECHADO) <> 'S' ");
    else if (cboxFiltroConsig->currentText() == QStringLiteral("Consignado Fechado"))
        condicao += QStringLiteral(" and Upper(VC.FECHADO) = 'S' ");
    // Translates the visible status into the stored letter. The texts all differ, so one clause at
    // most is added, and "Nenhum" is missing from the table so that it adds none. They are read as
    // UTF-8 because of the accent in "Pré-Venda".
    static const std::pair<const char *, const char *> kStatus[] = {
        {"Consignado", "C"}, {"Devolvido", "D"}, {"OK - Pré-Venda", "O"}, {"Vendido", "V"}};
    for (const auto &[texto, letra] : kStatus)
        if (cboxFiltroStatusConsig->currentText() == QString::fromUtf8(texto))
            condicao += QStringLiteral(" and Upper(VCI.STATUS) = '%1' ").arg(QString::fromLatin1(letra));
    // Kept for sbRelResumoPeriodoClick, which adds it to the report queries so that they follow
    // the choices made here.
    sUltimoFiltroConsignado = condicao;
    // Equal dates pass and mean a single day. A reversed period stops here without a query, and
    // the cursor goes back to the start date.
    if (dtpFinal->date() < dtpInicio->date()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    // The warning does not end the method: the totals still run, so the labels fall to zero when
    // nothing was found.
    if (!salesReportsData().SelecionaRelVendedorConsignadoItens(dtpInicio->date(), dtpFinal->date(), condicao)) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção...\n") + kNenhumVisualizado);
    }
    TotalizarDadosPesquisaConsigVendedor();
}

// Works out two sets of figures from the same rows, the pieces taken out and the pieces still with
// the seller, each as a count, at sale price and at cost.
void ProductHistory::TotalizarDadosPesquisaConsigVendedor()
{
    ClientDataSet *ds = salesReportsData().cdsVendedorConsigRel;
    double pecas = 0, total = 0, custo = 0, saldoPecas = 0, saldo = 0, saldoCusto = 0;
    if (ds->active()) {
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            const double q = ds->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
            // The balance is what went out, less what came back, less what was settled. For 10
            // out, 3 returned and 2 settled it is 5. At a price of 4.00 and a cost of 2.50 the row
            // adds 40.00 and 25.00 to the totals, and 20.00 and 12.50 to the balance.
            const double s = q - ds->fieldByName(QStringLiteral("QUANT_DEVOLVIDA"))->asFloat()
                             - ds->fieldByName(QStringLiteral("QTD_ACERTADO"))->asFloat();
            const double preco = ds->fieldByName(QStringLiteral("PRECO"))->asFloat();
            const double precoCusto = ds->fieldByName(QStringLiteral("PRECOCUSTO"))->asFloat();
            pecas += q;
            total += q * preco;
            custo += q * precoCusto;
            saldoPecas += s;
            saldo += s * preco;
            saldoCusto += s * precoCusto;
        }
        ds->first();
        ds->enableControls();
    }
    lblTotalPecas->setText(quantidade(pecas));
    lblTotal->setText(moeda(total));
    lblTotalCusto->setText(moeda(custo));
    lblTotalPecasSaldo->setText(quantidade(saldoPecas));
    lblTotalSaldo->setText(moeda(saldo));
    lblTotalSaldoCusto->setText(moeda(saldoCusto));
}

void ProductHistory::sbRelResumoPeriodoClick()
{
    // The detailed report prints this very dataset and both reports reuse the labels computed from
    // it, so without rows there is nothing to offer.
    ClientDataSet *ds = salesReportsData().cdsVendedorConsigRel;
    if (!ds->active() || ds->isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção..\n ") + kNenhumVisualizado);
        return;
    }
    // The answer is the position in the list, 0 for detailed and 1 for grouped; a negative one
    // means no choice was made and ends the method quietly.
    const int tipo = TfParamRelDinamico::choose(m_paginas, {QStringLiteral("Relatório Item Detalhado "),
                                                           QStringLiteral("Relatório Item Agrupado")});
    if (tipo < 0)
        return;
    // Before the first Filter the stored text is empty, and these two clauses alone limit the
    // report. After it they appear twice for the same product, which changes nothing because
    // repeating a condition under AND has no effect.
    const QString condicao = QStringLiteral(" and VCI.ID_PRODUTO = %1 and PE.ID_EMPRESA = %2 ")
                                 .arg(m_produto())
                                 .arg(clientSession().idEmpresa_DM)
                             + sUltimoFiltroConsignado;
    // Takes the common base class so that both reports can use it. The totals are copied as text
    // from the labels, so paper and screen show the same figures. Both branches run the summary
    // query first, because preencheResumo reads cdsAuxiliar.
    auto copiaTotais = [this](TfRelConsignadoBase &r) {
        r.rlTotal->Caption = lblTotal->text();
        r.rlTotalPecas->Caption = lblTotalPecas->text();
        r.rlTotalPecasCusto->Caption = lblTotalCusto->text();
        r.rlTotalSaldo->Caption = lblTotalSaldo->text();
        r.rlTotalPecasSaldo->Caption = lblTotalPecasSaldo->text();
        r.rlTotalPecasSaldoCusto->Caption = lblTotalSaldoCusto->text();
        r.preencheResumo(salesReportsData().cdsAuxiliar);
    };
    if (tipo == 0) {
        salesReportsData().SelecionaRelVendedorConsignadoResumo(dtpInicio->date(), dtpFinal->date(), condicao);
        // This report prints the dataset behind the grid, so the grid is detached until the
        // preview closes.
        ds->disableControls();
        TfRelConsignadoVendedor relatorio;
        relatorio.setDataSet(ds);
        copiaTotais(relatorio);
        relatorio.PreviewModal(m_paginas);
        ds->enableControls();
    } else {
        // The grouped report has a dataset of its own, filled here. The grid is not bound to it,
        // so its controls need no disabling.
        salesReportsData().SelecionaRelVendedorConsignadoItensAgrupado(dtpInicio->date(), dtpFinal->date(), condicao);
        salesReportsData().SelecionaRelVendedorConsignadoResumo(dtpInicio->date(), dtpFinal->date(), condicao);
        TfRelConsignadoVendedorItemAgrupado relatorio;
        relatorio.setDataSet(salesReportsData().cdsVendedorConsigRelAgrupado);
        copiaTotais(relatorio);
        relatorio.PreviewModal(m_paginas);
    }
}

// --- cost apportionment ------------------------------------------------------------------------

void ProductHistory::TabDetailPrCustoShow()
{
    // Opening the tab asks for the product's cost apportionment without dates; the period fields
    // count only in the filter handler below.
    productsData().ConsultaRateiodoProduto(m_produto());
}

void ProductHistory::sbFiltarPrCustoClick()
{
    productsData().ConsultaRateiodoProdutoPeriodo(m_produto(), dtiniPrCusto->date(), dtFimPrCusto->date());
}

namespace {
// The product registry's history tabs.
const bool addedProductHistoryTabs = productHistoryTabs().add(
    0, [](TfCadProduto &registro, std::function<int()> produtoAtual) {
        // The registry is the parent and deletes this object with itself. The hooks below can
        // therefore hold a reference to the registry, as they do not outlive it.
        auto *historico = new ProductHistory(registro.PaginaExtra, registro.tshHistorio,
                                             std::move(produtoAtual), &registro);
        // The hooks are set right after construction, before a tab change can reach them. Through
        // them this class needs to know neither the turnover fields nor the registry's flag.
        historico->antesDeConsultar = [&registro] { registro.giro->ZerarEditsGiro(); };
        // Reads the flag at each call instead of copying its value now, so the registry can switch
        // the automatic consignment query on and off later.
        historico->consultaAoMostrar = [&registro] { return registro.bExec_OnShow_Historico; };
        // Lets the registry run the default invoice query directly, without having to change the
        // current tab.
        registro.mostraNotasDoProduto = [historico] { historico->tbsUltimasComprasShow(); };
        registro.historico = historico;
    });
} // namespace
