/*
 * Prints the best-selling products on a landscape page, driven by one column table: the
 * constructor walks it once for captions and detail fields and again for the sums of the summary.
 * The overall margin is not a sum of any column, so it is worked out from the whole data set just
 * before the summary band prints.
 */
#include "reports/RelItensMaisVendidos.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "sales/SalesReportsData.h"
#include "core/ReportHelpers.h"

#include <cmath>

using namespace Report;

namespace {

using ReportHelpers::kDireita;

// formato decides more than the number format: a column that has one is aligned to the right, in
// caption and value alike. A column with soma set needs a formato as well, because the summary
// uses it without checking.
struct ColunaMaisVendidos
{
    const char *titulo;
    // Empty when the caption has one line, but never nullptr, since the constructor reads its
    // first character.
    const char *segundaLinha;
    const char *campo;
    double x, w;
    const char *formato; // nullptr: text
    bool soma;
};

// Each column starts one unit after the previous one ends, and the last ends at 258 + 19 = 277,
// the full width used by the titles and lines.
const ColunaMaisVendidos kColunasMaisVendidos[] = {
    {"Código de Barra", "", "CODBAR", 0, 26, nullptr, false},
    {"Descrição Curta", "", "DESCRICAOECF", 27, 55, nullptr, false},
    {"Ref.Fabricante", "", "REFFABRICANTE", 83, 25, nullptr, false},
    {"Pr.Custo", "", "PRCUSTO", 109, 17, "#,##0.00", false},
    {"Pr.Venda", "", "PRVENDA", 127, 17, "#,##0.00", false},
    {"Quantidade", "Vendida", "xSomaQuantidade", 145, 17, "#,##0.0", true},
    {"Mark-UP", "", "xMark_up", 163, 16, "0.00 %", false},
    {"Sub-Total", "", "xSomaPrVendido", 180, 20, "#,##0.00", true},
    {"Sub-Total", "Custo", "xSomaPrCustoVendido", 201, 20, "#,##0.00", true},
    {"Estoque", "", "xEstoque", 222, 17, "#,##0.0", true},
    {"Margem", "", "xMargVendida", 240, 17, "0.00 %", false},
    {"Estoque", "Minimo", "xEstoqueMin", 258, 19, "#,##0.0", true},
};

} // namespace

TfRelItensMaisVendidos::TfRelItensMaisVendidos(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelItensMaisVendidos"));
    // The positions below run to 277 and need the wide page.
    RLReport.orientation = QPageLayout::Landscape;
    setDataSet(salesReportsData().cdsItensMaisVendido);

    Band &cab = RLReport.addBand(BandType::ColumnHeader, 27);
    cab.text({0, 1, 277, 6}, QStringLiteral("Listegem de Produtos mais vendidos"), bold(11, Qt::AlignCenter));
    rlPeriodo = &cab.label({0, 8, 138, 4.5}, QString(), bold(8));
    rlOutros = &cab.label({139, 8, 138, 4.5}, QString(), plain(8, kDireita));
    rlParametros = &cab.label({0, 12.5, 277, 4.5}, QString(), plain(7));
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    for (const ColunaMaisVendidos &c : kColunasMaisVendidos) {
        const bool numero = c.formato != nullptr;
        const TextStyle titulo = numero ? bold(7, kDireita) : bold(7);
        // Captions hold accented letters and are read as UTF-8; field names and formats are plain
        // ASCII, for which Latin-1 is enough.
        cab.text({c.x, 17.5, c.w, 4}, QString::fromUtf8(c.titulo), titulo);
        if (*c.segundaLinha)
            cab.text({c.x, 21.5, c.w, 4}, QString::fromUtf8(c.segundaLinha), titulo);
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), numero ? plain(7, kDireita) : plain(7),
                  numero ? QString::fromLatin1(c.formato) : QString());
    }
    cab.line({0, 26.2, 277, 26.2});

    RLBand7 = &RLReport.addBand(BandType::Summary, 16);
    RLBand7->line({0, 0.5, 277, 0.5});
    // Evaluated while printing, so the count is that of the rows loaded then and not when the form
    // was made. Without a data set it shows 0.
    RLBand7->expression({0, 1.5, 108, 4.5},
                        [](const Context &c) {
                            return QStringLiteral("Quantidade de Itens Selecionados : %1")
                                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                        },
                        bold(7));
    // Reusing each column's own position and format keeps a sum under its values.
    for (const ColunaMaisVendidos &c : kColunasMaisVendidos)
        if (c.soma)
            RLBand7->sum({c.x, 1.5, c.w, 4.5}, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato),
                         bold(7, kDireita));
    RLBand7->text({180, 7, 60, 4.5}, QStringLiteral("Margem Vendida : "), bold(7, kDireita));
    rlMargemVendida = &RLBand7->label({240, 7, 17, 4.5}, QString(), bold(7, kDireita));
    // The margin comes from the two totals and is not an average of the lines' margins, which
    // would give a cheap product the weight of a dear one. Sold 150 at a cost of 100 gives (150 /
    // 100 - 1) * 100 = 50.
    RLBand7->beforePrint = [this](bool &) {
        ClientDataSet *ds = dsRel();
        double vendido = 0, custo = 0;
        if (ds && ds->active()) {
            const Field *v = ds->fieldByName(QStringLiteral("SOMAPRVENDIDO"));
            const Field *c = ds->fieldByName(QStringLiteral("SOMAPRCUSTOVENDIDO"));
            for (int i = 0; i < ds->recordCount(); ++i) {
                vendido += ds->valueAt(i, v).toDouble();
                custo += ds->valueAt(i, c).toDouble();
            }
        }
        // Without any cost the margin has no meaning.
        const double margem = (vendido / custo - 1) * 100;
        // A floating-point division by zero yields infinity or NaN instead of stopping the
        // program, so the quotient may be computed first and is only shown after this test.
        rlMargemVendida->Caption = custo != 0 && std::isfinite(margem)
                                       ? Format::formatFloat(QStringLiteral("0.00 %"), margem)
                                       : QStringLiteral("0000%");
    };
}
