/*
 * Lays out two landscape reports on product turnover: the listing, built by the constructor, and
 * the analysis, built by montarAnalise and shown by PreviewAnalise. In each, a local table of
 * columns drives headings, detail fields and totals, which keeps them aligned with one another.
 * The period and parameter labels are created empty and kept in members, so their text can be set
 * before printing. The data sets are chosen during construction.
 */
#include "products/registry/RelProdutosGiro.h"

#include "platform/Format.h"
#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"
#include "products/registry/ProductsReportsData.h"

using namespace Report;

TfRelProdutosGiro::TfRelProdutosGiro(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutosGiro"));
    RLReport.orientation = QPageLayout::Landscape;
    // DMRelClient is tested here once; if it is null at this moment, the report starts without a
    // data set.
    setDataSet(DMRelClient ? productsReportsData().cdsRelProdutoGiro : nullptr);

    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
        // Also decides the look: a column with a format is right-aligned as a number, one without
        // is left as plain text.
        const char *formato; // nullptr: text
    };
    // Each column starts 1 after the end of the one before: 25 + 68 = 93, so the next is at 94.
    // The last ends at 259 + 18 = 277, the width of the ruled lines, so widening one column means
    // shifting those after it.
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
    // The group headings repeat the columns' positions by hand: ENTRADAS covers 181 to 210 (two
    // columns) and SAIDAS 211 to 258 (three). They must move together with the table.
    cab.text({181, 11.5, 29, 4}, QStringLiteral("ENTRADAS"), bold(7, Qt::AlignCenter));
    cab.text({211, 11.5, 47, 4}, QStringLiteral("SAIDAS"), bold(7, Qt::AlignCenter));
    // The loop below still writes to cab after this band is added, so it relies on addBand leaving
    // earlier bands in place.
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    const TextStyle direita = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    for (const Coluna &c : colunas) {
        const bool numero = c.formato != nullptr;
        // Titles hold accented letters and are read as UTF-8; field names are plain ASCII, for
        // which Latin-1 is enough.
        cab.text({c.x, 15.5, c.w, 4.5}, QString::fromUtf8(c.titulo),
                 numero ? bold(7, Qt::AlignRight | Qt::AlignVCenter) : bold(7));
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), numero ? direita : plain(7),
                  numero ? QString::fromLatin1(c.formato) : QString());
    }
    cab.line({0, 20.5, 277, 20.5});

    Band &res = RLReport.addBand(BandType::Summary, 12);
    res.line({0, 0.5, 277, 0.5});
    res.text({119, 2, 45, 4.5}, QStringLiteral("Total  Geral : "), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    for (const Coluna &c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        // Totals are chosen by field name: the stock and the entry and exit columns. Prices,
        // mark-up and turnover are left out, since their sum would mean nothing. A renamed field,
        // or a new one with these prefixes, changes what is totalled, and it needs a format
        // because c.formato is read without a null test.
        if (campo == QLatin1String("xEstoque") || campo.startsWith(QLatin1String("xEntrada"))
            || campo.startsWith(QLatin1String("xSaida")))
            res.sum({c.x, 2, c.w, 4.5}, campo, QString::fromLatin1(c.formato), direita);
    }
    adicionarTotalRegistros(bold(7));
    montarAnalise();
}

void TfRelProdutosGiro::PreviewAnalise(QWidget *parent) const
{
    previewReport(RLReportAnaliseAdministrativa, parent);
}

// Title and margins are taken over from the first report, so this must run after whatever sets
// them there.
void TfRelProdutosGiro::montarAnalise()
{
    dsAnalise = DMRelClient ? productsReportsData().cdsGiroProdutos : nullptr;
    Definition &rel = RLReportAnaliseAdministrativa;
    rel.title = RLReport.title;
    rel.margins = RLReport.margins;
    rel.orientation = QPageLayout::Landscape;
    rel.dataSet = dsAnalise;
    rlSistema2 = rlSistema;
    adicionarCabecalho(rel, 277);
    adicionarRodape(rel, 277, &rlSistema2);

    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double x, w;
        const char *formato; // nullptr: text
        // Marks the columns summed on the first line of the summary. The stock is not marked
        // because its total is placed on the second line further down.
        bool soma;
    };
    const Coluna colunas[] = {
        {"Cód.Barras", "CodigoBarra", 0, 22, nullptr, false},
        {"Descrição", "Descricao", 23, 55, nullptr, false},
        {"Ref.Fabricante", "RefFabricante", 79, 20, nullptr, false},
        {"Pr.Custo", "PrCusto", 100, 14, "#,##0.00", false},
        {"Pr.Venda", "PrVenda", 115, 14, "#,##0.00", false},
        {"Mark-Up", "Mark_Up", 130, 14, "0.00 %", false},
        {"Qtd.", "Entrada_Qtd", 145, 13, "0.0", true},
        {"Vlr.Custo", "Entrada_PrCusto", 159, 17, "#,##0.00", true},
        {"Qtd.", "Saida_Qtd", 177, 13, "0.0", true},
        {"Custo", "Saida_PrCusto", 191, 17, "#,##0.00", true},
        {"Venda", "Saida_PrVenda", 209, 17, "#,##0.00", true},
        {"Estoque", "Estoque", 227, 15, "#,##0.00", false},
        {"Margem", "MargemVendida", 243, 16, "0.00 %", false},
        {"Giro Qtd.", "xGiro_Qtd", 260, 17, "0.00 %", false},
    };
    const TextStyle direita = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle direitaNegrito = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    Band &cab = rel.addBand(BandType::ColumnHeader, 26);
    cab.text({0, 1, 277, 6}, QStringLiteral("Análise do Giro de Produtos "), bold(11, Qt::AlignCenter));
    rlPeriodoAnalise = &cab.label({0, 7, 138, 4.5}, QString(), bold(8));
    rlOutrosAnalise = &cab.label({139, 7, 138, 4.5}, QString(), plain(8, Qt::AlignRight | Qt::AlignVCenter));
    rlParametrosAnalise = &cab.label({0, 11.5, 277, 4.5}, QString(), plain(7));
    // Placed by hand over the table's columns: ENTRADAS spans 145 to 176 and SAIDAS 177 to 226, as
    // do the thin lines under them.
    cab.text({145, 16, 31, 4}, QStringLiteral("ENTRADAS"), bold(7, Qt::AlignCenter));
    cab.text({177, 16, 49, 4}, QStringLiteral("SAIDAS"), bold(7, Qt::AlignCenter));
    cab.line({145, 20, 176, 20}, 0.1);
    cab.line({177, 20, 226, 20}, 0.1);
    Band &det = rel.addBand(BandType::Detail, 4.5);
    // Created before the loop so that one pass over the columns can fill heading, detail and
    // summary.
    Band &res = rel.addBand(BandType::Summary, 12);
    res.line({0, 0.5, 277, 0.5});
    res.expression({0, 2, 90, 4.5},
                   [](const Context &c) {
                       return QStringLiteral("Quantidade de Itens Selecionados : %1")
                           .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                   },
                   bold(7));
    for (const Coluna &c : colunas) {
        const bool numero = c.formato != nullptr;
        const QString campo = QString::fromLatin1(c.campo);
        const QString formato = numero ? QString::fromLatin1(c.formato) : QString();
        cab.text({c.x, 20.5, c.w, 4.5}, QString::fromUtf8(c.titulo), numero ? direitaNegrito : bold(7));
        det.field({c.x, 0, c.w, 4.5}, campo, numero ? direita : plain(7), formato);
        if (c.soma)
            res.sum({c.x, 2, c.w, 4.5}, campo, formato, direitaNegrito);
    }
    cab.line({0, 25.5, 277, 25.5});
    res.text({79, 7, 60, 4.5}, QStringLiteral("Total  Geral : "), direitaNegrito);
    // The summary has two lines: the marked columns' sums at height 2, and the stock total with
    // the two averages at height 7.
    res.sum({227, 7, 15, 4.5}, QStringLiteral("Estoque"), QStringLiteral("#,##0.00"), direitaNegrito);
    // The averages of the margin and the turnover over the lines.
    auto media = [](const char *campo) {
        // The returned function keeps only the pointer to the field name and runs later, when the
        // report is produced. The name must therefore outlive this method, as the string literals
        // passed below do.
        return [campo](const Context &c) {
            double soma = 0;
            const int n = c.dataSet ? c.dataSet->recordCount() : 0;
            // Without rows or without such a field the pointer is null, the loop does not run and
            // the result is 0.
            const Field *f = n > 0 ? c.dataSet->findField(QString::fromLatin1(campo)) : nullptr;
            for (int i = 0; f && i < n; ++i)
                soma += c.dataSet->valueAt(i, f).toDouble();
            // A plain average in which each line weighs the same, whatever its quantity: margins
            // of 10 and 30 give 20. An empty value adds 0 but still counts as a line, so 10, 30
            // and empty give 13.33. The test on n avoids a division by zero.
            return Format::formatFloat(QStringLiteral("0.00 %"), n > 0 ? soma / n : 0);
        };
    };
    res.expression({243, 7, 16, 4.5}, media("MargemVendida"), direitaNegrito);
    res.expression({260, 7, 17, 4.5}, media("xGiro_Qtd"), direitaNegrito);
}
