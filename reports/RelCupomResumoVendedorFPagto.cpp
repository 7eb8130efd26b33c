/*
 * Builds five reports: two by seller and payment form, with and without commission, and three that
 * sum the sales by time. The first two read one dataset; the time reports share another,
 * cdsRelCupomHora, so its rows have to match the report about to be printed. The constructor lays
 * out the first pair directly and calls relatorioTempo for each of the other three. That method
 * also installs the hook that draws the charts at print time.
 */
#include "reports/RelCupomResumoVendedorFPagto.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/BarChart.h"
#include "sales/SalesReportsData.h"
#include "sales/reports/RelCupomBandas.h"

using namespace Report;
using RelCupomBandas::Coluna;

TfRelCupomResumoVendedorFPagto::TfRelCupomResumoVendedorFPagto(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedorFPagto"));
    setDataSet(salesReportsData().cdsResumoCupomVendedorFPagto);
    rlSistema1 = rlSistema;

    RLPeriodo = RelCupomBandas::titulo(
        RLReport, QStringLiteral("Relatório de Vendedor(a) resumido por Formas de Pagamento."));
    RelCupomBandas::grupo(RLReport, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{10, 20, "Código", "ID_FORMAPAGAMENTO"},
                           {30, 100, "Forma de Pagamento", "DESCR_FORMAPAGAMENTO"},
                           {140, 40, "Valor", "xValorNota", "#,##0.00"}},
                          {{140, 40, "", "xValorNota", "#,##0.00"}});
    RelCupomBandas::resumo(RLReport, {{140, 40, "Total Geral", "xValorNota", "#,##0.00"}});

    adicionarCabecalho(RLReportComissao, 190);
    adicionarRodape(RLReportComissao, 190, &rlSistema1);
    RLReportComissao.dataSet = salesReportsData().cdsResumoCupomVendedorFPagto;
    RLPeriodoComissao = RelCupomBandas::titulo(
        RLReportComissao,
        QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Formas de  Pagamento"));
    // Same rows and grouping as RLReport, with the description narrowed from 100 to 80 and the
    // value from 40 to 30 to make room for rate and commission. The rate is left out of the
    // subtotals, as rates do not add up.
    RelCupomBandas::grupo(RLReportComissao, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{10, 20, "Código", "ID_FORMAPAGAMENTO"},
                           {30, 80, "Forma de Pagamento", "DESCR_FORMAPAGAMENTO"},
                           {110, 30, "Valor", "xValorNota", "#,##0.00"},
                           {140, 20, "% Comissão", "COMISSAO", "0.00"},
                           {160, 30, "Comissão", "xCalculoComissao", "#,##0.00"}},
                          {{110, 30, "", "xValorNota", "#,##0.00"},
                           {160, 30, "", "xCalculoComissao", "#,##0.00"}});
    RelCupomBandas::resumo(RLReportComissao,
                           {{110, 30, "Total Vendido", "xValorNota", "#,##0.00"},
                            {160, 30, "Total Comissão", "xCalculoComissao", "#,##0.00"}});

    relatorioTempo(RLReport1, QStringLiteral("Relatório de Vendas Agrupado por Hora de Emissão"),
                   "HORA", "Hora", RLLabel33, DBChart1, DBChart5);
    // The day report takes its key from HORA too, under the caption Dia, so the rows must carry
    // the day in that field when it prints. The charts are passed as quantity first, then value,
    // and their numbers do not run in sequence.
    relatorioTempo(RLReport2, QStringLiteral("Relatório de Vendas Agrupado por Dia"), "HORA",
                   "Dia", RLLabel49, DBChart2, DBChart4);
    relatorioTempo(RLReport3, QStringLiteral("Relatório de Vendas Agrupado por Dia da Semana"),
                   "DIASEMANA", "Dia da Semana", RLLabel66, DBChart3, DBChart6);
}

// Lays out one time report and hands back its period label and two pictures through the reference
// parameters. The callers differ just in title, key column and the members that receive these
// pointers.
void TfRelCupomResumoVendedorFPagto::relatorioTempo(Definition &relatorio, const QString &titulo,
                                                    const char *campoTitulo, const char *tituloChave,
                                                    Label *&legenda,
                                                    Picture *&porQuantidade, Picture *&porValor)
{
    adicionarCabecalho(relatorio, 190);
    adicionarRodape(relatorio, 190, &rlSistema1);
    relatorio.dataSet = salesReportsData().cdsRelCupomHora;
    legenda = RelCupomBandas::titulo(relatorio, titulo);
    const Coluna chave{0, 30, tituloChave, campoTitulo};
    const Coluna colunas[] = {chave,
                              {32, 30, "Total Bruto", "TOTALBRUTO", "#,##0.00"},
                              {62, 28, "Acréscimo", "ACRESCIMO", "#,##0.00"},
                              {90, 28, "Desconto", "DESCONTO", "#,##0.00"},
                              {118, 34, "Total Líquido", "TOTALLIQUIDO", "#,##0.00"},
                              {152, 28, "Qtde Vendas", "QTDEVENDAS", "0"}};
    // The columns are passed on one by one, so a column added to the array prints only if it is
    // added to this list too.
    RelCupomBandas::listagem(relatorio, {colunas[0], colunas[1], colunas[2], colunas[3],
                                         colunas[4], colunas[5]});
    // The 120 leaves room for the charts, which reach down to 14 + 104 = 118.
    Band &resumo = RelCupomBandas::resumo(
        relatorio, {{32, 30, "Total Bruto", "xTotalBruto", "#,##0.00"},
                    {62, 28, "Acréscimo", "xAcrescimo", "#,##0.00"},
                    {90, 28, "Desconto", "xDesconto", "#,##0.00"},
                    {118, 34, "Total Líquido", "xTotalLiquido", "#,##0.00"},
                    {152, 28, "Qtde Vendas", "xQtdeVendas", "0"}},
        120);
    // Both pictures occupy the same rectangle. Quantity shows by default; to show value, hide
    // porQuantidade as well as making porValor visible, or the two overlap.
    porQuantidade = &resumo.picture({10, 14, 170, 104});
    porValor = &resumo.picture({10, 14, 170, 104});
    porValor->visible = false;
    // Both charts are drawn from the rows before the pages are laid out; the opener shows one.
    Picture *quantidade = porQuantidade;
    Picture *valor = porValor;
    // The hook runs long after this call has returned, so it holds copies of the title and of the
    // picture pointers; titulo itself refers to a caller's temporary.
    const QString nome = titulo;
    relatorio.beforePrint = [quantidade, valor, nome] {
        // One chart object serves both drawings, so the quantity image has to be taken before the
        // value chart is drawn. The image size of 1280 by 780 has nearly the proportions of the
        // 170 by 104 box; change them together.
        BarChart grafico;
        const ClientDataSet *dados = salesReportsData().cdsRelCupomHora;
        RelCupomBandas::desenharGrafico(grafico, *dados, true, nome + QStringLiteral(" - Quantidade"));
        quantidade->Image = grafico.toImage({1280, 780});
        RelCupomBandas::desenharGrafico(grafico, *dados, false, nome + QStringLiteral(" - Valor"));
        valor->Image = grafico.toImage({1280, 780});
    };
}
