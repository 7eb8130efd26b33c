/*
 * Lays out two summaries of what quotes sold, one by product sector and one by sub-sector within
 * each sector. The constructor does all the work: the helpers of RelOrcamentoSetor draw the bands
 * of both layouts, while each layout has its own data set and period label. The labels are left
 * for the caller to fill, and neither data set is opened here.
 */
#include "sales/quotes/RelOrcamentoResumoSetorProduto.h"

#include "core/ReportBands.h"
#include "sales/SalesReportsData.h"
#include "sales/quotes/RelOrcamentoSetorBands.h"

TfRelOrcamentoResumoSetorProduto::TfRelOrcamentoResumoSetorProduto(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoSetorProduto"));
    setDataSet(salesReportsData().cdsOrcamentoVendaSetorResumo);
    RLPeriodo =
        adicionarTituloPeriodo(RLReport, RelOrcamentoSetor::titulo(QStringLiteral(
                                             "Relatório de Cupom de Venda agrupado por Setor dos Produtos.")))
            .periodo;
    // The empty group field puts the captions in a column header and leaves out the group footer,
    // so the empty header function and group total have no effect. The amount field is
    // xSomarPrVendido here but xSomaPrVendido in the sub-sector layout.
    RelOrcamentoSetor::corpo(
        RLReport,
        {{0, 25, QStringLiteral("ID Setor"), QStringLiteral("ID_SETOR"), false},
         {27, 90, QStringLiteral("Descrição do Setor"), QStringLiteral("DESCR_SETOR"), false},
         {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomarPrVendido"), true},
         {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}},
        {}, {}, {}, QStringLiteral("Total Geral : "));

    // Copies the title and margins of RLReport as they stand now; changing them later on RLReport
    // does not change this layout.
    RelOrcamentoSetor::segundoRelatorio(*this, RLReportSubSetor,
                                        salesReportsData().cdsOrcamentoVendaSubSetorResumo);
    rlSistema1 = rlSistema;
    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLPeriodoSubSetor =
        adicionarTituloPeriodo(RLReportSubSetor,
                               RelOrcamentoSetor::titulo(QStringLiteral(
                                   "Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos.")))
            .periodo;
    RelOrcamentoSetor::corpo(
        RLReportSubSetor,
        {{0, 25, QStringLiteral("ID Sub-Setor"), QStringLiteral("ID_SUBSETOR"), false},
         {27, 90, QStringLiteral("Descrição do Sub-Setor"), QStringLiteral("DESCR_SUBSETOR"), false},
         {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), true},
         {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}},
        QStringLiteral("DESCR_SETOR"),
        RelOrcamentoSetor::cabecalho({{QStringLiteral("Setor :"), QStringLiteral("DESCR_SETOR")}}),
        QStringLiteral("Total Geral Setores: "), QStringLiteral("Total Geral  :"));
}
