/*
 * Builds two commission reports grouped by seller, one listing sales and the other the products
 * sold. Each has its own dataset, and the constructor does the whole job: title, grouped columns
 * with subtotals, and closing totals. The commission amounts come ready from dataset fields;
 * nothing is calculated here. The title labels are kept so that the period can be written into
 * them before printing.
 */
#include "reports/RelCupomResumoVendedorComissao.h"

#include "sales/SalesReportsData.h"
#include "sales/reports/RelCupomBandas.h"
#include "core/SaleRecords.h"

using namespace Report;

TfRelCupomResumoVendedorComissao::TfRelCupomResumoVendedorComissao(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedorComissao"));
    setDataSet(saleRecords().cdsCupomRel);
    rlSistema1 = rlSistema;
    RLReport.orientation = QPageLayout::Portrait;

    RLPeriodoAgrupaVendedor = RelCupomBandas::titulo(
        RLReport, QStringLiteral("Relatório de Comissão Vendedor(a) resumo por Cupom de Venda."));
    // The eleven columns touch each other and fill the width exactly, 0 to 190, so widening one
    // means narrowing another. The gross subtotal starts at 68 instead of 76 but ends at the same
    // right edge, 68 + 25 = 76 + 17 = 93, which gives the longer sum with its R$ more room.
    // COMISSAO has no subtotal because rates do not add up.
    RelCupomBandas::grupo(RLReport, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{0, 15, "Data", "DATA"},
                           {15, 11, "Nº Cupom", "IDCUPOM"},
                           {26, 20, "Forma de Pagamento", "FORMAPAGAMENTO"},
                           {46, 30, "Cliente", "NOMEDIZIMISTA"},
                           {76, 17, "Total Bruto", "TOTALBRUTO", "#,##0.00"},
                           {93, 14, "Acréscimo", "ACRESCIMO", "#,##0.00"},
                           {107, 14, "Desconto", "DESCONTO", "#,##0.00"},
                           {121, 18, "Total Liquido", "TOTALLIQUIDO", "#,##0.00"},
                           {139, 19, "Fechado", "xFechado"},
                           {158, 12, "Comissão", "COMISSAO", "0.00"},
                           {170, 20, "Valor a Pagar", "xCalculoComissao", "#,##0.00"}},
                          {{68, 25, "", "xTotalBruto", "R$#,##0.00"},
                           {93, 14, "", "xAcrescimo", "R$#,##0.00"},
                           {107, 14, "", "xDesconto", "R$#,##0.00"},
                           {121, 18, "", "xTotalLiquido", "R$#,##0.00"},
                           {170, 20, "", "xCalculoComissao", "R$#,##0.00"}});
    // Five totals of 38 each share the 190 width, so they do not line up with the columns above
    // them.
    RelCupomBandas::resumo(RLReport, {{0, 38, "Total Bruto", "xTotalBruto", "R$#,##0.00"},
                                      {38, 38, "Total Acréscimo", "xAcrescimo", "R$#,##0.00"},
                                      {76, 38, "Total Desconto", "xDesconto", "R$#,##0.00"},
                                      {114, 38, "Total Líquido", "xTotalLiquido", "R$#,##0.00"},
                                      {152, 38, "Total Comissão a Pagar", "xCalculoComissao",
                                       "R$#,##0.00"}});

    adicionarCabecalho(RLReportComissaoProdutoVendedor, 190);
    adicionarRodape(RLReportComissaoProdutoVendedor, 190, &rlSistema1);
    // This definition is separate from the form's RLReport, so setDataSet above does not serve it;
    // it gets its dataset, header and footer here.
    RLReportComissaoProdutoVendedor.dataSet = salesReportsData().cdsRelComissaoVendedorItens;
    RLPeriodoVendedorProduto = RelCupomBandas::titulo(
        RLReportComissaoProdutoVendedor,
        QStringLiteral("Relatório de Comissão Vendedor(a) resumo por Produtos Vendidos."));
    // The amount field is xCalculaComissao here but xCalculoComissao in the sales report. Field
    // names are plain strings that the compiler cannot check, so columns copied from one report to
    // the other need the right spelling.
    RelCupomBandas::grupo(RLReportComissaoProdutoVendedor, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{0, 26, "Código de Barra", "CODBAR"},
                           {26, 52, "Descrição Curta do Produto", "DESCRICAOECF"},
                           {78, 18, "Quantidade", "xQuant", "0.0"},
                           {96, 24, "Total Bruto", "xSubTotalBruto", "#,##0.00"},
                           {120, 24, "Total Liquido", "xSubTotalLiquido", "#,##0.00"},
                           {144, 20, "Comissão", "COMISSAONOPRODUTO", "0.00"},
                           {164, 26, "Valor a Pagar", "xCalculaComissao", "#,##0.00"}},
                          {{78, 18, "", "xQuant", "0.0"},
                           {96, 24, "", "xSubTotalBruto", "R$#,##0.00"},
                           {120, 24, "", "xSubTotalLiquido", "R$#,##0.00"},
                           {164, 26, "", "xCalculaComissao", "R$#,##0.00"}});
    // The quantity is subtotalled for each seller but has no closing total; just the three money
    // columns are summed for the period.
    RelCupomBandas::resumo(RLReportComissaoProdutoVendedor,
                           {{40, 48, "Total Bruto", "xSubTotalBruto", "R$#,##0.00"},
                            {88, 48, "Total Líquido", "xSubTotalLiquido", "R$#,##0.00"},
                            {142, 48, "Total Comissão a Pagar", "xCalculaComissao", "R$#,##0.00"}});
}
