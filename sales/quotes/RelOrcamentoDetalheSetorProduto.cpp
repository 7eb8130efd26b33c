/*
 * Builds two period reports of products sold in quotes, one by sector and one by sub-sector, each
 * with its own data set. Both bodies come from the same helper and the same column table and
 * differ in field, heading and total captions. The period labels are kept in members so that their
 * text can be set later.
 */
#include "sales/quotes/RelOrcamentoDetalheSetorProduto.h"

#include "core/ReportBands.h"
#include "sales/SalesReportsData.h"
#include "sales/quotes/RelOrcamentoSetorBands.h"

#include "platform/report/Report.h"

using Report::bold;

TfRelOrcamentoDetalheSetorProduto::TfRelOrcamentoDetalheSetorProduto(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoDetalheSetorProduto"));
    setDataSet(salesReportsData().cdsOrcamentoVendaSetorDetalhe);
    // Shared by both bodies, so both data sets must supply these four fields, and a change here
    // alters both reports.
    const std::vector<RelOrcamentoSetor::Coluna> produtos = {
        {0, 35, QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), false},
        {37, 80, QStringLiteral("Descrição do Produto"), QStringLiteral("DESCRICAOECF"), false},
        {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), true},
        {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}};
    RLPeriodo = adicionarTituloPeriodo(
                    RLReport, RelOrcamentoSetor::titulo(QStringLiteral(
                                  "Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe.")))
                    .periodo;
    RelOrcamentoSetor::corpo(
        RLReport, produtos, QStringLiteral("DESCR_SETOR"),
        RelOrcamentoSetor::cabecalho({{QStringLiteral("Setor :"), QStringLiteral("DESCR_SETOR")}}),
        QStringLiteral("Total Geral Setor :  "), QStringLiteral("Total Geral  :"));

    // The second definition is tied to its own data set here; it then needs its own heading,
    // footer and title.
    RelOrcamentoSetor::segundoRelatorio(*this, RLReportSubSetor,
                                        salesReportsData().cdsOrcamentoVendaSubSetorDetalhe);
    // Must come before the footer call, which is given the address of this member.
    rlSistema1 = rlSistema;
    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    // A separate label from RLPeriodo: the period has to be written to both, or one report prints
    // without it.
    RLPeriodoSubSetor =
        adicionarTituloPeriodo(
            RLReportSubSetor,
            RelOrcamentoSetor::titulo(
                QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe.")))
            .periodo;
    RelOrcamentoSetor::corpo(
        RLReportSubSetor, produtos, QStringLiteral("DESCR_SUBSETOR"),
        [](Report::Band &band) {
            // Drawn by hand because this heading names the parent sector as well as the
            // sub-sector, with a different width for each piece; together they run from 0 to 190.
            band.text({0, 1, 15, 5}, QStringLiteral("Setor :"), bold(8));
            band.field({15, 1, 55, 5}, QStringLiteral("DESCR_SETOR"), bold(8));
            band.text({72, 1, 22, 5}, QStringLiteral("ID Sub-Setor"), bold(8));
            band.field({94, 1, 12, 5}, QStringLiteral("ID_SUBSETOR"), bold(8));
            band.text({108, 1, 35, 5}, QStringLiteral("Descrição do Sub-Setor"), bold(8));
            band.field({143, 1, 47, 5}, QStringLiteral("DESCR_SUBSETOR"), bold(8));
        },
        QStringLiteral("Total Geral Sub-Setor :  "), QStringLiteral("Total Geral  :"));
}
