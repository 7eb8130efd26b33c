/*
 * Lays out a landscape product listing from one table of columns. The constructor walks the table
 * twice: first to place each caption in the column header and its field in the detail band, then
 * to put the sums of the stock and movement columns in the closing band. A column is moved or
 * added in the table, but the captions that span several columns have fixed positions.
 */
#include "reports/RelProdutosGiro.h"

#include "reports/DMRelClient.h"

using namespace Report;

TfRelProdutosGiro::TfRelProdutosGiro(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosGiro"));
    RLReport.orientation = QPageLayout::Landscape;
    // DMRelClient may be null; the report is then built with no data set.
    setDataSet(DMRelClient ? DMRelClient->cdsRelProdutoGiro : nullptr);

    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
        const char *formato; // nullptr: text
    };
    // The positions run up to 259 + 18 = 277, the width of the title and the rules, with one unit
    // left between columns.
    const Coluna colunas[] = {
        {"Cód.Barras", "CODBAR", 0, 24, nullptr},
        {"Descrição", "DESCRICAOLONGA", 25, 68, nullptr},
        {"Ref.Fabricante", "REFFABRICANTE", 94, 24, nullptr},
        {"Pr.Custo", "PRCUSTO", 119, 15, "#,##0.00"},
        {"Pr.Venda", "PRVENDA", 135, 15, "#,##0.00"},
        {"Mark-Up", "xMark_up", 151, 14, "0.00 %"},
        {"Estoque", "xEstoque", 166, 14, "#,##0.00"},
        {"Qtd.Ent.", "xEntrada_Qtd", 181, 12, "0.0"},
        {"Vlr.Ent.", "xEntrada_PrCusto", 194, 16, "#,##0.00"},
        {"Qtd.Saída", "xSaida_Qtd", 211, 13, "0.0"},
        {"Custo Saída", "xSaida_PrCusto", 225, 16, "#,##0.00"},
        {"Vlr.Saída", "xSaida_PrVenda", 242, 16, "#,##0.00"},
        {"Giro Qtd.", "xGiroQtd", 259, 18, "0.00 %"},
    };
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 21);
    cab.text({0, 1, 277, 6}, QStringLiteral("Listagem de Produtos - Giro"), bold(11, Qt::AlignCenter));
    rlPeriodo = &cab.label({0, 7, 138, 4.5}, QString(), plain(8));
    rlOutros = &cab.label({139, 7, 138, 4.5}, QString(), plain(8, Qt::AlignRight | Qt::AlignVCenter));
    // Spans the two incoming columns, from 181 to 194 + 16 = 210; the next text spans the three
    // outgoing ones, from 211 to 242 + 16 = 258. Move them along with the columns.
    cab.text({181, 11.5, 29, 4}, QStringLiteral("ENTRADAS"), bold(7, Qt::AlignCenter));
    cab.text({211, 11.5, 47, 4}, QStringLiteral("SAIDAS"), bold(7, Qt::AlignCenter));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    const TextStyle direita = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    for (const Coluna &c : colunas) {
        const bool numero = c.formato != nullptr;
        cab.text({c.x, 15.5, c.w, 4.5}, QString::fromUtf8(c.titulo),
                 numero ? bold(7, Qt::AlignRight | Qt::AlignVCenter) : bold(7));
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), numero ? direita : plain(7),
                  numero ? QString::fromLatin1(c.formato) : QString());
    }
    cab.line({0, 20.5, 277, 20.5});

    Band &res = RLReport.addBand(BandType::Summary, 12);
    res.line({0, 0.5, 277, 0.5});
    res.text({119, 2, 45, 4.5}, QStringLiteral("Total  Geral : "), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    // Quantities and amounts are summed. Unit prices, mark-up and turnover percentages are left
    // out, as their sum over products would mean nothing.
    for (const Coluna &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        if (campo == QLatin1String("xEstoque") || campo.startsWith(QLatin1String("xEntrada"))
            || campo.startsWith(QLatin1String("xSaida")))
            res.sum({c.x, 2, c.w, 4.5}, campo, QString::fromLatin1(c.formato), direita);
    }
    adicionarTotalRegistros(bold(7));
}
