/*
 * Prints the profit of the products sold on a landscape page, from a single column table that
 * feeds three bands at once. Header, detail and summary are created first, and one loop then gives
 * each column its caption, its field and, where marked, its sum. The summary also counts the rows
 * while printing.
 */
#include "reports/RelLucroProdutoVenda.h"

#include "sales/SalesReportsData.h"

using namespace Report;

TfRelLucroProdutoVenda::TfRelLucroProdutoVenda(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLucroProdutoVenda"));
    RLReport.orientation = QPageLayout::Landscape;
    setDataSet(salesReportsData().cdsLucroProduto);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
        const char *formato; // nullptr: text
        bool soma;
    };
    // Columns leave a gap of one unit and end at 251 + 26 = 277. Changing one width means shifting
    // the columns after it; the sums follow by themselves. Only amounts that add up across
    // products are marked to be summed, not prices or percentages.
    const Coluna colunas[] = {
        {"Cód.Barras", "CODBAR", 0, 25, nullptr, false},
        {"Descrição", "DESCRICAOECF", 26, 50, nullptr, false},
        {"Estoque", "ESTOQUE", 77, 15, "#,##0.0", false},
        {"% Perca", "PERC_PERCA", 93, 14, "0.00", false},
        {"Est. c/ Perca", "ESTOQUE_PERCA", 108, 17, "#,##0.00", false},
        {"Cons. Médio", "CONSUMO_MEDIO", 126, 16, "#,##0.00", false},
        {"Pr.Compra", "PRCOMPRA", 143, 16, "#,##0.00", false},
        {"Pr.Custo", "PRCUSTO", 160, 16, "#,##0.00", false},
        {"Pr.Venda", "PRVENDA", 177, 16, "#,##0.00", false},
        {"Saldo Lucro", "xsald_lucro", 194, 18, "#,##0.00", true},
        {"% Lucro", "LUCRO", 213, 16, "0.00 %", false},
        {"Qtde.Vendida", "xqtde_vendido", 230, 20, "#,##0.0000", true},
        {"Vl.Total", "xvl_total", 251, 26, "#,##0.00", true},
    };
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 20);
    cab.text({0, 1, 277, 6},
             QStringLiteral("Lucratividade dos Produtos Vendidos no período - Estoque reduzido com a "
                            "perca do produto"),
             bold(10, Qt::AlignCenter));
    rlPeriodo = &cab.label({0, 8, 277, 4.5}, QString(), plain(8));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    // Created before the loop so that one pass can fill it too. The references to the earlier
    // bands are still used after this call, so addBand has to leave existing bands where they are.
    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 277, 0.5});
    resumo.expression({0, 1.5, 120, 4.5},
                      [](const Context &c) {
                          // Reads the count at print time, and gives 0 when the report has no data
                          // set.
                          return QStringLiteral("Quantidade de Itens Selecionados : %1")
                              .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                      },
                      bold(7));
    for (const Coluna &c : colunas) {
        // A column without a format is text and keeps the default alignment; the others go to the
        // right in caption, value and sum, so the digits line up.
        const bool numero = c.formato != nullptr;
        cab.text({c.x, 14.5, c.w, 5}, QString::fromUtf8(c.titulo), numero ? bold(7, direita) : bold(7));
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), numero ? plain(7, direita) : plain(7),
                  numero ? QString::fromLatin1(c.formato) : QString());
        if (c.soma)
            resumo.sum({c.x, 1.5, c.w, 4.5}, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato),
                       bold(7, direita));
    }
    cab.line({0, 19.7, 277, 19.7});
}
