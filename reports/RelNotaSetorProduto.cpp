/*
 * Builds four listings by product sector: two that sum each sector or sub-sector, and two that
 * list the products beneath them. Each class completes the inherited RLReport for the sectors and
 * builds RLReportSubSetor, with its own header, footer and data set, for the sub-sectors. In a
 * report with groups the order of calls matters: RelCupomBandas::grupo adds the group's bands,
 * rotuloRodapeGrupo then finds its footer and writes the caption, and totalGeral closes the
 * report.
 */
#include "reports/RelNotaSetorProduto.h"

#include "core/ReportBands.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "sales/reports/RelCupomBandas.h"

using namespace Report;

namespace {

// The caption of the last group footer added, before its sums.
void rotuloRodapeGrupo(Definition &relatorio, const QString &rotulo)
{
    // Searches from the end, because a report can hold several groups and the one just added is
    // meant. Call it right after RelCupomBandas::grupo; with no group footer in the report it
    // changes nothing.
    for (auto b = relatorio.bands.rbegin(); b != relatorio.bands.rend(); ++b) {
        if ((*b)->type == BandType::GroupFooter) {
            (*b)->text({40, 1, 80, 4.5}, rotulo, bold(7));
            return;
        }
    }
}

// The closing band: its caption and the sums of quantity and value over every row.
void totalGeral(Definition &relatorio, const char *valor)
{
    // The value's field comes in as a parameter because the data sets name it differently:
    // xSomaPrVendido by sector, xSomaPr by sub-sector.
    Band &resumo = RelCupomBandas::resumo(relatorio, {{120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                                                      {150, 40, "Valor", valor, "#,##0.00"}});
    // Ends at 40 + 80 = 120, where the sum of the quantity begins.
    resumo.text({40, 6.5, 80, 4.5}, QStringLiteral("Total Geral  :"), bold(7));
}

} // namespace

TfRelNotaResumoSetorProduto::TfRelNotaResumoSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaResumoSetorProduto"));
    setDataSet(purchasingReportsData().cdsNotaEntradaSetorResumo);
    rlSistema1 = rlSistema;
    const TituloPeriodo titulo = adicionarTituloPeriodo(RLReport, QString());
    rlCaption = titulo.titulo;
    RLPeriodo = titulo.periodo;
    RelCupomBandas::listagem(RLReport, {{0, 120, "Descrição do Setor", "DESCR_SETOR"},
                                        {120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                                        {150, 40, "Total Setor", "xSomaPrVendido", "#,##0.00"}});
    // There is no group here, since each row already is one sector. The closing band is built in
    // place because its value is captioned "Total Setor", which totalGeral does not offer.
    Band &resumo = RelCupomBandas::resumo(RLReport, {{120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                                                     {150, 40, "Total Setor", "xSomaPrVendido", "#,##0.00"}});
    resumo.text({40, 6.5, 80, 4.5}, QStringLiteral("Total Geral : "), bold(7));

    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLReportSubSetor.dataSet = purchasingReportsData().cdsNotaEntradaSubSetorResumo;
    const TituloPeriodo sub = adicionarTituloPeriodo(RLReportSubSetor, QString());
    rlCaptionSub = sub.titulo;
    RLPeriodoSubSetor = sub.periodo;
    // Each sector's footer sums its own sub-sectors, quantity and value alike.
    RelCupomBandas::grupo(RLReportSubSetor, QStringLiteral("DESCR_SETOR"), {{0, 120, "", "DESCR_SETOR"}},
                          {{10, 110, "Descrição do Sub-Setor", "DESCR_SUBSETOR"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                           {150, 40, "Total Setor", "xSomaPr", "#,##0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.00"}, {150, 40, "", "xSomaPr", "#,##0.00"}});
    // The footer's sums have empty captions, so this text is what tells the reader what they
    // total.
    rotuloRodapeGrupo(RLReportSubSetor, QStringLiteral("Total Geral Setores: "));
    totalGeral(RLReportSubSetor, "xSomaPr");
}

TfRelNotaDetalheSetorProduto::TfRelNotaDetalheSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaDetalheSetorProduto"));
    setDataSet(purchasingReportsData().cdsNotaEntradaSetorDetalhe);
    rlSistema1 = rlSistema;
    const TituloPeriodo titulo = adicionarTituloPeriodo(RLReport, QString());
    rlCaption = titulo.titulo;
    RLPeriodo = titulo.periodo;
    // One group per sector, so that each sector's products sit under its name and total.
    RelCupomBandas::grupo(RLReport, QStringLiteral("ID_SETOR"),
                          {{0, 15, "", "ID_SETOR"}, {15, 120, "", "DESCR_SETOR"}},
                          {{10, 30, "Código de Barra", "CODBAR"},
                           {40, 80, "Descrição do Produto", "DESCRICAOECF"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                           {150, 40, "Valor Vendido", "xSomaPrVendido", "#0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.00"}, {150, 40, "", "xSomaPrVendido", "#,##0.00"}});
    rotuloRodapeGrupo(RLReport, QStringLiteral("Total Geral Setor :  "));
    totalGeral(RLReport, "xSomaPrVendido");

    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLReportSubSetor.dataSet = purchasingReportsData().cdsNotaEntradaSubSetorDetalhe;
    const TituloPeriodo sub = adicionarTituloPeriodo(RLReportSubSetor, QString());
    rlCaptionSub = sub.titulo;
    RLPeriodoSubSetor = sub.periodo;
    // Sub-sectors of two sectors may share a name: a new sector always starts a new group.
    Band &setor = RLReportSubSetor.addBand(BandType::GroupHeader, 0, QStringLiteral("ID_SETOR"));
    // Hidden and of zero height, it prints nothing and just ends the group. If sector 1 closes
    // with a sub-sector "Outros" and sector 2 opens with one of the same name, DESCR_SUBSETOR does
    // not change between the rows, but ID_SETOR does.
    setor.visible = false;
    // Added after the sector's band, so that the sub-sector's group lies inside the sector's.
    RelCupomBandas::grupo(RLReportSubSetor, QStringLiteral("DESCR_SUBSETOR"),
                          {{0, 15, "", "ID_SETOR"}, {15, 75, "", "DESCR_SETOR"},
                           {90, 15, "", "ID_SUBSETOR"}, {105, 85, "", "DESCR_SUBSETOR"}},
                          {{10, 30, "Código de Barra", "CODBAR"},
                           {40, 80, "Descrição do Produto", "DESCRICAOECF"},
                           {120, 30, "Quantidade", "xSomaQuantidade", "0.00"},
                           {150, 40, "Valor Vendido", "xSomaPr", "#0.00"}},
                          {{120, 30, "", "xSomaQuantidade", "0.00"}, {150, 40, "", "xSomaPr", "#,##0.00"}});
    rotuloRodapeGrupo(RLReportSubSetor, QStringLiteral("Total Geral Sub-Setor :  "));
    totalGeral(RLReportSubSetor, "xSomaPr");
}
