/*
 * Builds the reports of quantity and value sold by product sector, in two forms with two reports
 * each. The first form gives summaries: a flat list of sectors, and sub-sectors grouped under
 * their sector. The second lists products, grouped by sector or by sub-sector. Each report reads
 * its own dataset, whose fields already hold the sums for a row; the bands add these up into
 * subtotals and closing totals.
 */
#include "reports/RelCupomSetorProduto.h"

#include "sales/SalesReportsData.h"
#include "sales/reports/RelCupomBandas.h"

using namespace Report;

namespace {

// The closing totals of the grouped pages: the quantity and the value sold.
void totalVendido(Definition &relatorio)
{
    RelCupomBandas::resumo(relatorio, {{120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                                       {150, 40, "Total Vendido", "xSomaPrVendido", "#,##0.00"}});
}

} // namespace

TfRelCupomResumoSetorProduto::TfRelCupomResumoSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoSetorProduto"));
    setDataSet(salesReportsData().cdsCupomVendaSetorResumo);
    rlSistema1 = rlSistema;
    RLPeriodo = RelCupomBandas::titulo(
        RLReport, QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos"));
    RelCupomBandas::listagem(RLReport, {{0, 20, "Código", "ID_SETOR"},
                                        {20, 100, "Setor", "DESCR_SETOR"},
                                        {120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                                        {150, 40, "Valor Vendido", "xSomarPrVendido", "#,##0.00"}});
    // totalVendido cannot be used here: this dataset names its value field xSomarPrVendido, with
    // an extra r. The list has one row per sector and no groups, so there are no subtotals.
    RelCupomBandas::resumo(RLReport, {{120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                                      {150, 40, "Total Vendido", "xSomarPrVendido", "#,##0.00"}});

    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLReportSubSetor.dataSet = salesReportsData().cdsCupomVendaSubSetorResumo;
    RLPeriodoSubSetor = RelCupomBandas::titulo(
        RLReportSubSetor, QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos"));
    // The sector forms the group and its sub-sectors are the rows, indented by 10 under the
    // heading.
    RelCupomBandas::grupo(RLReportSubSetor, QStringLiteral("DESCR_SETOR"),
                          {{0, 15, "", "ID_SETOR"}, {15, 120, "", "DESCR_SETOR"}},
                          {{10, 20, "Código", "ID_SUBSETOR"},
                           {30, 90, "Sub-Setor", "DESCR_SUBSETOR"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                           {150, 40, "Valor Vendido", "xSomaPrVendido", "#,##0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.0"},
                           {150, 40, "", "xSomaPrVendido", "#,##0.00"}});
    totalVendido(RLReportSubSetor);
}

// Lays out the two product listings. Both have the same four columns and differ in dataset, title,
// group key and heading.
TfRelCupomDetalheSetorProduto::TfRelCupomDetalheSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomDetalheSetorProduto"));
    setDataSet(salesReportsData().cdsCupomVendaSetorDetalhe);
    rlSistema1 = rlSistema;
    RLPeriodo = RelCupomBandas::titulo(
        RLReport, QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe"));
    RelCupomBandas::grupo(RLReport, QStringLiteral("DESCR_SETOR"),
                          {{0, 15, "", "ID_SETOR"}, {15, 120, "", "DESCR_SETOR"}},
                          {{10, 30, "Código de Barra", "CODBAR"},
                           {40, 80, "Descrição", "DESCRICAOECF"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                           {150, 40, "Valor Vendido", "xSomaPrVendido", "#,##0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.0"},
                           {150, 40, "", "xSomaPrVendido", "#,##0.00"}});
    totalVendido(RLReport);

    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLReportSubSetor.dataSet = salesReportsData().cdsCupomVendaSubSetorDetalhe;
    RLPeriodoSubSetor = RelCupomBandas::titulo(
        RLReportSubSetor,
        QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe"));
    // The group breaks on the sub-sector, and its heading prints the sector beside it: 0 to 90 for
    // the sector, 90 to 190 for the sub-sector. The sector gets no subtotal of its own in this
    // report; the sector figures are in RLReport.
    RelCupomBandas::grupo(RLReportSubSetor, QStringLiteral("DESCR_SUBSETOR"),
                          {{0, 15, "", "ID_SETOR"}, {15, 75, "", "DESCR_SETOR"},
                           {90, 15, "", "ID_SUBSETOR"}, {105, 85, "", "DESCR_SUBSETOR"}},
                          {{10, 30, "Código de Barra", "CODBAR"},
                           {40, 80, "Descrição", "DESCRICAOECF"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.0"},
                           {150, 40, "Valor Vendido", "xSomaPrVendido", "#,##0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.0"},
                           {150, 40, "", "xSomaPrVendido", "#,##0.00"}});
    totalVendido(RLReportSubSetor);
}
