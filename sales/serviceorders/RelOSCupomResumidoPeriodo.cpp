/*
 * Lays out the landscape list of service orders: a caption row, one detail row per record of the
 * dataset, and a closing summary with two memos, six sums and the order count. The constructor
 * only binds the dataset and runs no query of its own, so the opener must have the list filled
 * before previewing. It also keeps pointers to the period label and the two memos, whose text
 * comes from the opener.
 */
#include "sales/serviceorders/RelOSCupomResumidoPeriodo.h"

#include "core/ReportBands.h"
#include "sales/SalesData.h"

TRelOSCupomResumidoPeriodo::TRelOSCupomResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("RelOSCupomResumidoPeriodo"));
    // One row per order of the list the opener shows; the payment sums go in the memos.
    RLReport.orientation = QPageLayout::Landscape;
    setDataSet(salesData().cdsOrdemServicoRel);
    const TituloPeriodo t = adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Ordem de Serviço Resumido"));
    t.titulo->rect.setWidth(277);
    t.periodo->rect.setWidth(277);
    RLPeriodo = t.periodo;
    struct Col
    {
        double x, w;
        const char *titulo, *campo;
        bool numero;
    };
    // Columns are placed by hand with a gap of 1: 0 + 18 + 1 puts the second at 19, and the last
    // ends at 258 + 19 = 277, the width of the rules. Widening one means moving those after it.
    const Col cols[] = {{0, 18, "Data", "DATA", false},
                        {19, 14, "Nº OS", "ID", true},
                        {35, 34, "Forma de Pagamento", "FORMAPAGAMENTO", false},
                        {70, 50, "Cliente ", "NOMEDIZIMISTA", false},
                        {121, 32, "Vendedor(a)", "NOMEVENDEDOR", false},
                        {154, 18, "Total Bruto", "xTotalBruto", true},
                        {173, 16, "Acréscimo", "xAcrescimo", true},
                        {190, 16, "Desconto", "xDesconto", true},
                        {207, 18, "Total Liquido", "xTotalLiquido", true},
                        {226, 12, "Fechado", "xFechado", false},
                        {239, 18, "Tot.Custo", "xTotalCusto", true},
                        {258, 19, "Média Margem", "xMargemOS", true}};
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    for (const Col &c : cols) {
        const Qt::Alignment a = c.numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        cab.text({c.x, 0.5, c.w, 5}, QString::fromUtf8(c.titulo), bold(7, a));
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), plain(7, a));
    }
    cab.line({0, 5.8, 277, 5.8});
    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 0.5, 277, 0.5});
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    // Both memos share one fixed-width style and the same top, so line n of one stays level with
    // line n of the other as long as neither wraps.
    RLMemo = &resumo.memo({0, 2, 90, 36}, mono);
    RLMemoValor = &resumo.memo({90, 2, 50, 36}, mono);
    const std::pair<const char *, const char *> somas[] = {
        {"Total Bruto", "xTotalBruto"}, {"Total Acréscimo", "xAcrescimo"}, {"Total Desconto", "xDesconto"},
        {"Total Líquido", "xTotalLiquido"}, {"Troco", "xTroco"},           {"Total Custo", "xTotalCusto"}};
    // The six sums step from y = 2 to y = 27 and leave y at 32 for the order count, which ends at
    // 36.5 inside the 40-high band.
    double y = 2;
    for (const auto &[rotulo, campo] : somas) {
        resumo.text({200, y, 40, 4.5}, QString::fromUtf8(rotulo), bold(7));
        resumo.sum({240, y, 37, 4.5}, QString::fromLatin1(campo), QStringLiteral("#,##0.00"),
                   bold(7, Qt::AlignRight | Qt::AlignVCenter));
        y += 5;
    }
    resumo.expression({200, y, 77, 4.5},
                      [](const Context &c) {
                          return QStringLiteral("Quantidade de OS : ")
                                 + QString::number(c.dataSet ? c.dataSet->recordCount() : 0);
                      },
                      bold(7));
}
