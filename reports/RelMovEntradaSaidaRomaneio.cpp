/*
 * Prints a product's movements grouped by type and then by product, each group closed by its
 * quantity and value. The column table supplies the captions repeated in each product's header and
 * the fields of the detail line. While printing, the detail band follows the rows with m_linha and
 * remembers their type in m_ultimoTipo, which the group's footer then shows as its caption.
 */
#include "reports/RelMovEntradaSaidaRomaneio.h"

#include "platform/data/ClientDataSet.h"
#include "products/registry/ProductsReportsData.h"
#include "core/ReportHelpers.h"

using namespace Report;

namespace {

using ReportHelpers::kDireita;

struct ColunaRomaneio
{
    const char *titulo;
    const char *campo;
    double x, w;
    const char *formato; // nullptr: text
};

// The columns end at 160 + 30 = 190. The sums in the footer and the summary repeat the positions
// of Qtd. and Valor Total by hand, 100 and 160, and have to move with them.
const ColunaRomaneio kColunasRomaneio[] = {
    {"Tipo Doc.", "TIPO", 0, 20, nullptr},
    {"Dt. Mov.", "DATA", 21, 20, nullptr},
    {"Docto. Fiscal", "DOCUMENTO", 42, 30, nullptr},
    {"Doc. Interno", "DOC_INTERNO", 73, 20, nullptr},
    {"Qtd.", "QTDE", 100, 25, "#,##0.00"},
    {"Valor Unit.", "PRVENDA", 130, 25, "#,##0.00"},
    {"Valor Total", "xValorTotal", 160, 30, "#,##0.00"},
};

} // namespace

TfRelMovEntradaSaidaRomaneio::TfRelMovEntradaSaidaRomaneio(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelMovEntradaSaidaRomaneio"));
    setDataSet(productsReportsData().cdsRelMovEntradaSaidaRomaneio);

    Band &cab = RLReport.addBand(BandType::ColumnHeader, 14);
    rlCaption = &cab.label({0, 1, 190, 6}, QStringLiteral("Movimento de Entrada e Saída - Por Produto"),
                           bold(11, Qt::AlignCenter));
    rlPeriodo = &cab.label({0, 8, 190, 5}, QString(), bold(8));

    // A group for each type and product: the type's level only marks where a group ends.
    Band &porTipo = RLReport.addBand(BandType::GroupHeader, 0, QStringLiteral("TIPO"));
    // Takes no space but must stay: when the last row of one type and the first of the next are
    // the same product, DESCRICAOLONGA does not change, and only this level keeps their totals
    // apart.
    porTipo.visible = false;
    Band &grupo = RLReport.addBand(BandType::GroupHeader, 16, QStringLiteral("DESCRICAOLONGA"));
    grupo.field({0, 1, 110, 5}, QStringLiteral("DESCRICAOLONGA"), bold(8));
    grupo.field({111, 1, 30, 5}, QStringLiteral("REFFABRICANTE"), plain(8));
    grupo.field({142, 1, 15, 5}, QStringLiteral("DESCRICAO"), plain(8));
    grupo.field({158, 1, 32, 5}, QStringLiteral("FORNECEDOR"), plain(8));
    for (const ColunaRomaneio &c : kColunasRomaneio)
        grupo.text({c.x, 10, c.w, 5}, QString::fromUtf8(c.titulo), c.formato ? bold(7, kDireita) : bold(7));
    grupo.line({0, 15.5, 190, 15.5}, 0.1);

    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    for (const ColunaRomaneio &c : kColunasRomaneio)
        det.field({c.x, 0, c.w, 4.5}, QString::fromLatin1(c.campo), c.formato ? plain(7, kDireita) : plain(7),
                  c.formato ? QString::fromLatin1(c.formato) : QString());
    // A second print of the same form has to count from the first row again.
    RLReport.beforePrint = [this] {
        m_linha = 0;
        m_ultimoTipo.clear();
    };
    // The type is noted as each line prints because a footer comes after its group's last row,
    // when the data set may already stand on the next group.
    det.beforePrint = [this](bool &) {
        const ClientDataSet *ds = dsRel();
        if (ds && ds->active())
            m_ultimoTipo = ds->valueAt(m_linha, ds->fieldByName(QStringLiteral("TIPO"))).toString();
        // Counts even when no type could be read, so the index stays in step with the printed
        // lines.
        ++m_linha;
    };

    Band &rodape = RLReport.addBand(BandType::GroupFooter, 7, QStringLiteral("DESCRICAOLONGA"));
    rodape.line({100, 0.5, 190, 0.5}, 0.1);
    // Right-aligned and ending at 67, just before the fixed text at 68, so the two read as one
    // phrase.
    RLLabel6 = &rodape.label({42, 1, 25, 5}, QString(), bold(7, kDireita));
    rodape.text({68, 1, 25, 5}, QStringLiteral("no Período:"), bold(7));
    rodape.sum({100, 1, 25, 5}, QStringLiteral("xQtde"), QStringLiteral("#,##0.00"), bold(7, kDireita));
    rodape.sum({160, 1, 30, 5}, QStringLiteral("xTotal"), QStringLiteral("#,##0.00"), bold(7, kDireita));
    rodape.beforePrint = [this](bool &) { RLLabel6->Caption = m_ultimoTipo; };

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.text({42, 1.5, 51, 5}, QStringLiteral("Total Geral:"), bold(8, kDireita));
    // The same two fields as in the group footer, summed here over the whole report.
    resumo.sum({100, 1.5, 25, 5}, QStringLiteral("xQtde"), QStringLiteral("#,##0.00"), bold(8, kDireita));
    resumo.sum({160, 1.5, 30, 5}, QStringLiteral("xTotal"), QStringLiteral("#,##0.00"), bold(8, kDireita));
}
