/*
 * Shows money in and money out over a chosen period, in four tabs: entries, exits, a summary of
 * drawer and bank, and a pie chart. The constructor builds the widgets and binds each grid once to
 * a dataset of counterSales() or payablesData(). Pressing the filter button leads to ListarDados,
 * which has those two modules reload their datasets for the dates and then works out the total
 * labels and the chart slices from the loaded rows. The grids and the totals thus share the same
 * data, and a label is right only if its dataset was reloaded first.
 */
#include "finance/banking/reports/ListagemCreditoDebitos.h"

#include "finance/accounts/payables/PayablesData.h"
#include "finance/banking/reports/RelatoriosComuns.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/PieChart.h"
#include "finance/CounterSales.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives two decimals and grouped thousands, with no currency symbol despite the name.
QString valorEmReais(double v)
{
    return Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

using RelatoriosComuns::soma;

// A captioned read-only grid over a dataset, with the columns and titles given.
DataGrid *grade(QWidget *pai, QLayout *layout, const char *nome, const QString &titulo,
                ClientDataSet *ds, const QStringList &campos, const QStringList &titulos)
{
    // The grid is a child of the box and the box a child of pai, so Qt deletes them along with the
    // page. The pointer returned is for access and must not be deleted by the caller.
    auto *caixa = new QGroupBox(titulo, pai);
    auto *l = new QVBoxLayout(caixa);
    auto *g = new DataGrid(caixa);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataSet(ds);
    // Fields and titles are matched by position, so both lists need the same length and order.
    g->dataModel()->setColumns(campos, titulos);
    l->addWidget(g);
    layout->addWidget(caixa);
    return g;
}

// Makes a bold, right-aligned label for an amount. It starts at zero, so a total reads 0,00 rather
// than blank until the first filter.
QLabel *valor(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // font() gives read-only access, so a copy is changed and set back; this keeps the inherited
    // family and size.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TfrmListagemCreditoDebitos::TfrmListagemCreditoDebitos(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmListagemCreditoDebitos"));
    setWindowTitle(QStringLiteral("Listagem Créditos Débitos"));
    resize(1280, 700);
    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período:"), this));
    // Both dates start at today, so filtering without touching them covers a single day. Changing
    // a date reloads nothing by itself; the button has to be pressed.
    dtInicio = new QDateEdit(QDate::currentDate(), this);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtInicio->setCalendarPopup(true);
    dtInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    topo->addWidget(dtInicio);
    topo->addWidget(new QLabel(QStringLiteral("até:"), this));
    dtFim = new QDateEdit(QDate::currentDate(), this);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    dtFim->setCalendarPopup(true);
    dtFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    topo->addWidget(dtFim);
    spbFiltar = new QPushButton(QStringLiteral("Filtrar"), this);
    spbFiltar->setObjectName(QStringLiteral("spbFiltar"));
    topo->addWidget(spbFiltar);
    topo->addStretch();
    principal->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    principal->addWidget(PageControl);
    // The grids keep the dataset pointers they are given in this constructor. The modules must
    // therefore already hold these datasets when the dialog is created, and must later refill the
    // same objects instead of putting new ones in their place, or the grids would go on showing
    // the old ones.
    ClientDataSet *const cupons = counterSales().cdsCuponsAgrupadosDia;

    // Entries.
    tsEntradas = new QWidget(PageControl);
    tsEntradas->setObjectName(QStringLiteral("tsEntradas"));
    auto *entradas = new QHBoxLayout(tsEntradas);
    grdCuponsAgrupadosDia =
        grade(tsEntradas, entradas, "grdCuponsAgrupadosDia",
              QStringLiteral("Vendas Agrupadas por Tipo de Pagamento no período"), cupons,
              {QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("TOTALTIPOPAGTO")},
              {QStringLiteral("Data"), QStringLiteral("Tipo de Pagamento"),
               QStringLiteral("Total Recebido")});
    grdResumoCuponsDia = grade(tsEntradas, entradas, "grdResumoCuponsDia",
                               QStringLiteral("Total Liquido por Dia  (Sem Canceladas)"),
                               counterSales().cdsResumoCuponsDia,
                               {QStringLiteral("DATA"), QStringLiteral("TOTALLIQUIDO")},
                               {QStringLiteral("Data"), QStringLiteral("Total Liquido")});
    // This column has no parent until it is added to entradas further down. Filling it first works
    // because its widgets are created as children of tsEntradas.
    auto *colunaResumo = new QVBoxLayout;
    grdResumoCupomPagtos = grade(
        tsEntradas, colunaResumo, "grdResumoCupomPagtos",
        QStringLiteral("Resumo por Tipo de Pagamento no período - Fontes de Receita"),
        counterSales().cdsResumoCupomPagtos,
        {QStringLiteral("DESCRICAO"), QStringLiteral("TOTALTIPOPAGTO"), QStringLiteral("PERC")},
        {QStringLiteral("Tipo de Pagamento"), QStringLiteral("Total Por Tipo Pagto"),
         QStringLiteral("%")});
    auto *totalEntradas = new QHBoxLayout;
    totalEntradas->addWidget(new QLabel(QStringLiteral("Total Entradas Período:"), tsEntradas));
    // Filled by ListarDados with the sum of TOTALTIPOPAGTO over the rows of the grid above it.
    lblTotalPeriodo = valor(tsEntradas, "lblTotalPeriodo");
    totalEntradas->addWidget(lblTotalPeriodo);
    colunaResumo->addLayout(totalEntradas);
    entradas->addLayout(colunaResumo);
    PageControl->addTab(tsEntradas, QStringLiteral("Entradas"));

    // Exits: the payments one by one, and grouped.
    tsSaidas = new QWidget(PageControl);
    tsSaidas->setObjectName(QStringLiteral("tsSaidas"));
    auto *saidas = new QVBoxLayout(tsSaidas);
    PageControlSaidas = new QTabWidget(tsSaidas);
    PageControlSaidas->setObjectName(QStringLiteral("PageControlSaidas"));
    saidas->addWidget(PageControlSaidas);
    tsDetalhado = new QWidget(PageControlSaidas);
    tsDetalhado->setObjectName(QStringLiteral("tsDetalhado"));
    auto *detalhado = new QHBoxLayout(tsDetalhado);
    grdLanctoPagarPeriodo = grade(
        tsDetalhado, detalhado, "grdLanctoPagarPeriodo", QStringLiteral("Saídas no período"),
        payablesData().cdsLancto_Pagar_Periodo,
        {QStringLiteral("DT_PAGAMENTO"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("DESCRICAO"),
         QStringLiteral("VALOR")},
        {QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("Tipo Pagamento"),
         QStringLiteral("Total Pago")});
    // Same arrangement as the entries tab: a grouped grid with its total underneath. The total is
    // summed from this grouped dataset, not from the detailed list on the left.
    auto *colunaSaidas = new QVBoxLayout;
    grdLanctoPagarAgrupado = grade(tsDetalhado, colunaSaidas, "grdLanctoPagarAgrupado",
                                   QStringLiteral("Agrupado por Tipo de Pagamento"),
                                   payablesData().cdsLanctoPagarAgruapdoTipoPagto,
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")},
                                   {QStringLiteral("Tipo de Pagamento"), QStringLiteral("Valor Pago")});
    auto *totalSaidas = new QHBoxLayout;
    totalSaidas->addWidget(new QLabel(QStringLiteral("Total Saídas Período:"), tsDetalhado));
    lblTotalSaidas = valor(tsDetalhado, "lblTotalSaidas");
    totalSaidas->addWidget(lblTotalSaidas);
    colunaSaidas->addLayout(totalSaidas);
    detalhado->addLayout(colunaSaidas);
    PageControlSaidas->addTab(tsDetalhado, QStringLiteral("Detalhado"));
    // This page has no total labels, so ListarDados just reloads the two datasets behind it and
    // computes nothing more.
    tsAgrupado = new QWidget(PageControlSaidas);
    tsAgrupado->setObjectName(QStringLiteral("tsAgrupado"));
    auto *agrupado = new QHBoxLayout(tsAgrupado);
    grdAgrupadoPlanoConta = grade(
        tsAgrupado, agrupado, "grdAgrupadoPlanoConta", QStringLiteral("Agruapdo por Plano Conta"),
        payablesData().cdsAgruapdoPlanoConta,
        {QStringLiteral("DESCRICAO"), QStringLiteral("REALIZADO"), QStringLiteral("PREVISTO")},
        {QStringLiteral("Plano de Contas"), QStringLiteral("Realizado"), QStringLiteral("Previsto")});
    grdAgrupadoTipoFornec = grade(
        tsAgrupado, agrupado, "grdAgrupadoTipoFornec",
        QStringLiteral("Agruapdo por Tipo de Fornecedor"), payablesData().cdsAgruapdoTipoFornec,
        {QStringLiteral("DESCRICAO"), QStringLiteral("REALIZADO"), QStringLiteral("PREVISTPO")},
        {QStringLiteral("Tipo Fornecedor"), QStringLiteral("Realizado"), QStringLiteral("Previsto")});
    PageControlSaidas->addTab(tsAgrupado, QStringLiteral("Agrupado"));
    PageControl->addTab(tsSaidas, QStringLiteral("Saídas"));

    // The results of the drawer and of the bank.
    tsResumo = new QWidget(PageControl);
    tsResumo->setObjectName(QStringLiteral("tsResumo"));
    auto *resumo = new QHBoxLayout(tsResumo);
    // Builds one result column: a grid with its entries, exits and result labels below. The label
    // parameters are references to pointers, so the call itself sets the dialog's members, which
    // ListarDados writes to later. It captures local variables by reference and so can be used
    // only inside this constructor.
    auto bloco = [&](const char *nome, const QString &titulo, ClientDataSet *ds, QLabel *&cred,
                     const char *nomeCred, QLabel *&deb, const char *nomeDeb, QLabel *&res,
                     const char *nomeRes) {
        auto *coluna = new QVBoxLayout;
        DataGrid *g = grade(tsResumo, coluna, nome, titulo, ds,
                            {QStringLiteral("TIPO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("TOTALTIPOPAGTO")},
                            {QStringLiteral("Tipo"), QStringLiteral("Tipo Pagamento"),
                             QStringLiteral("Total")});
        auto *totais = new QGridLayout;
        cred = valor(tsResumo, nomeCred);
        deb = valor(tsResumo, nomeDeb);
        res = valor(tsResumo, nomeRes);
        totais->addWidget(new QLabel(QStringLiteral("Total Entradas:"), tsResumo), 0, 0);
        totais->addWidget(cred, 0, 1);
        totais->addWidget(new QLabel(QStringLiteral("Total Saídas:"), tsResumo), 1, 0);
        totais->addWidget(deb, 1, 1);
        totais->addWidget(new QLabel(QStringLiteral("Resultado:"), tsResumo), 2, 0);
        totais->addWidget(res, 2, 1);
        coluna->addLayout(totais);
        resumo->addLayout(coluna);
        return g;
    };
    // Drawer and bank use the same block, so both datasets must offer TIPO, DESCRICAO and
    // TOTALTIPOPAGTO.
    grdSomaGavetaCredDeb = bloco("grdSomaGavetaCredDeb", QStringLiteral("Resultado - Soma Caixa"),
                                 counterSales().cdsSomaGavetaCredDeb, lblSomaCred, "lblSomaCred",
                                 lblSomaDeb, "lblSomaDeb", lblSomaResultado, "lblSomaResultado");
    grdGerarCobCredDeb = bloco("grdGerarCobCredDeb", QStringLiteral("Resultado - Banco"),
                               counterSales().cdsGerarCobCredDeb, lblGerarCobCred, "lblGerarCobCred",
                               lblGerarCobDev, "lblGerarCobDev", lblGerarCobResult,
                               "lblGerarCobResult");
    auto *saldos = new QGroupBox(QStringLiteral("  Saldos Fluxo caixa  "), tsResumo);
    auto *s = new QGridLayout(saldos);
    lblSaldoSoma = valor(saldos, "lblSaldoSoma");
    lblSaldoBanco = valor(saldos, "lblSaldoBanco");
    lblAnterior = valor(saldos, "lblAnterior");
    lblResultado = valor(saldos, "lblResultado");
    // The array copies the label pointers, so it has to come after the four labels are created;
    // placed earlier, it would hold pointers not yet set.
    const std::pair<const char *, QLabel *> linhas[] = {{"Total Soma Caixa:", lblSaldoSoma},
                                                        {"Total Banco:", lblSaldoBanco},
                                                        {"Anterior:", lblAnterior},
                                                        {"Total:", lblResultado}};
    int i = 0;
    for (const auto &[texto, rotulo] : linhas) {
        s->addWidget(new QLabel(QString::fromUtf8(texto), saldos), i, 0);
        // The row number goes up here, after the caption has used it, so caption and amount share
        // a row.
        s->addWidget(rotulo, i++, 1);
    }
    // By now i is 4, one past the last filled row. Giving that empty row the stretch lets it take
    // the spare height and keeps the four lines together at the top.
    s->setRowStretch(i, 1);
    resumo->addWidget(saldos);
    PageControl->addTab(tsResumo, QStringLiteral("Resumo"));

    tsGraficos = new QWidget(PageControl);
    tsGraficos->setObjectName(QStringLiteral("tsGraficos"));
    auto *graficos = new QVBoxLayout(tsGraficos);
    chartEntradas = new PieChart(tsGraficos);
    chartEntradas->setObjectName(QStringLiteral("chartEntradas"));
    chartEntradas->setTitle(QStringLiteral("Entradas por Tipo de Pagamento"));
    graficos->addWidget(chartEntradas);
    PageControl->addTab(tsGraficos, QStringLiteral("Gráficos"));

    Handlers::connect(spbFiltar, &QPushButton::clicked, this, [this] { spbFiltarClick(); });
    // Entering the exits tab returns its inner tabs to the detailed page, whichever was open
    // before. Comparing the widget instead of the index keeps this working if the tabs are
    // reordered.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl->currentWidget() == tsSaidas)
            PageControlSaidas->setCurrentWidget(tsDetalhado);
    });
}

// Showing the dialog again returns to the entries tab. It runs no query, so the dates and figures
// of the last filter stay as they were.
void TfrmListagemCreditoDebitos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PageControl->setCurrentWidget(tsEntradas);
}

void TfrmListagemCreditoDebitos::spbFiltarClick()
{
    ListarDados();
}

// Splits one signed column into two positive amounts by the sign of each row. For example, rows of
// 100, -30 and 20 give entradas 120 and saidas 30. A null or inactive dataset returns the
// Resultado as it was constructed.
TfrmListagemCreditoDebitos::Resultado TfrmListagemCreditoDebitos::somarCredDeb(const ClientDataSet *ds)
{
    Resultado r;
    if (!ds || !ds->active())
        return r;
    const Field *f = ds->findField(QStringLiteral("TOTALTIPOPAGTO"));
    // The field is tested in the loop condition, so a dataset without that column skips the loop
    // instead of reading through a null pointer. Rows are read by number, not by stepping through
    // the records a grid is showing.
    for (int i = 0; f && i < ds->recordCount(); ++i) {
        const double v = ds->valueAt(i, f).toDouble();
        if (v > 0)
            r.entradas += v;
        else
            r.saidas += -v;
    }
    return r;
}

// Reloads everything for the period, one topic at a time. Within each topic the selection must
// come before the sum, since the sums read whatever rows the dataset holds at that moment;
// swapped, a label would show the previous period.
void TfrmListagemCreditoDebitos::ListarDados()
{
    // The dates are read once, so all the selections below cover the same period.
    const QDate inicio = dtInicio->date();
    const QDate fim = dtFim->date();
    counterSales().SelecionaCuponsPagtoPorDia(inicio, fim);
    counterSales().SelecionaResumoCuponsPagtoDia(inicio, fim);
    counterSales().SelecionaResumoCuponsDia(inicio, fim);
    lblTotalPeriodo->setText(valorEmReais(soma(counterSales().cdsResumoCupomPagtos, "TOTALTIPOPAGTO")));

    payablesData().SelecionaLanctoPagarTipoPagto(inicio, fim);
    payablesData().SelecionaLanctoPagarAgrupadoTipoPagto(inicio, fim);
    lblTotalSaidas->setText(valorEmReais(soma(payablesData().cdsLanctoPagarAgruapdoTipoPagto, "VALOR")));

    payablesData().SelecionaLanctoAgrupadoPLanoConta(inicio, fim);
    payablesData().SelecionaLanctoAgrupadoTipoFornecedor(inicio, fim);

    // The drawer result goes to two labels: the one below its grid and the first line of the cash
    // flow box. Both come from the same Resultado, so they cannot differ.
    counterSales().SelecionaSomaGavetaCredDeb(inicio, fim);
    const Resultado caixa = somarCredDeb(counterSales().cdsSomaGavetaCredDeb);
    lblSomaCred->setText(valorEmReais(caixa.entradas));
    lblSomaDeb->setText(valorEmReais(caixa.saidas));
    lblSomaResultado->setText(valorEmReais(caixa.saldo()));
    lblSaldoSoma->setText(valorEmReais(caixa.saldo()));

    // The bank follows the same steps as the drawer, and its result is likewise repeated in the
    // cash flow box.
    counterSales().SelecionaGerarCobCredDeb(inicio, fim);
    const Resultado banco = somarCredDeb(counterSales().cdsGerarCobCredDeb);
    lblGerarCobCred->setText(valorEmReais(banco.entradas));
    lblGerarCobDev->setText(valorEmReais(banco.saidas));
    lblGerarCobResult->setText(valorEmReais(banco.saldo()));
    lblSaldoBanco->setText(valorEmReais(banco.saldo()));

    // No balance is carried in from before the period.
    lblAnterior->setText(valorEmReais(0));
    // Adds drawer and bank; for example, 250 in the drawer and -100 in the bank give 150. The
    // previous balance is not part of the sum, so if that label ever shows something other than
    // zero, the amount must be added here as well.
    lblResultado->setText(valorEmReais(caixa.saldo() + banco.saldo()));

    // Cleared before the check below, so slices from an earlier filter do not pile up and an
    // inactive dataset leaves the chart empty.
    chartEntradas->clear();
    ClientDataSet *tipos = counterSales().cdsResumoCupomPagtos;
    if (tipos->active()) {
        const Field *descricao = tipos->findField(QStringLiteral("DESCRICAO"));
        const Field *total = tipos->findField(QStringLiteral("TOTALTIPOPAGTO"));
        // Adds one slice per payment type, using the amount itself and not the PERC column shown
        // in the grid. If either field is missing, no slice is added.
        for (int r = 0; descricao && total && r < tipos->recordCount(); ++r)
            chartEntradas->addSlice(tipos->valueAt(r, descricao).toString(),
                                    tipos->valueAt(r, total).toDouble());
    }
}
