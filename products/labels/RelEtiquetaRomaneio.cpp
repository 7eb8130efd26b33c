/*
 * Lays out two 100 x 70 mm labels and sends the chosen one to the print preview. The constructor
 * builds both definitions completely: headings are fixed text, while values are fields or lambdas
 * that read the current row when the report is rendered. Both layouts share the dataset fetched
 * there, so its rows must be loaded before PreviewModal is called, which only picks a definition
 * and hands it on. Each layout has a single detail band of fixed height that fills the printable
 * area, and this is what puts one row on each page.
 */
#include "products/labels/RelEtiquetaRomaneio.h"

#include "data/DMClient2.h"
#include "platform/Format.h"
#include "platform/report/ReportPreview.h"
#include "products/warehouse/WarehouseData.h"

using namespace Report;

namespace {

// A dashed rule: hyphens and blanks across the label.
QString tracejado()
{
    return QString(QStringLiteral("- ")).repeated(60);
}

} // namespace

TfrmRelEtiquetaRomaneio::TfrmRelEtiquetaRomaneio(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmRelEtiquetaRomaneio"));
    RLReport1.title = QStringLiteral("KORVA - Brenta");
    RLReport1.pageSize = QPageSize(QSizeF(100, 70), QPageSize::Millimeter);
    RLReport1.margins = QMarginsF(2, 2, 2, 2);
    // DMClient2 is tested first, so warehouseData() is not called without it; both layouts are
    // then still built, but with no dataset behind them.
    RLReport1.dataSet = DMClient2 ? warehouseData().cdsRelEtiquetaRomaneio : nullptr;

    const double w = 96;
    const TextStyle titulo = bold(6.5);
    const TextStyle valor = bold(8.5);
    const TextStyle rule = plain(6);
    // The 70 mm page less 2 mm of margin at top and bottom leaves 66 mm, so the band takes the
    // whole height and a second row cannot fit on the same page.
    Band &b = RLReport1.addBand(BandType::Detail, 66);
    b.fixedHeight = true;
    // Every label takes a page of its own.
    b.field({0, 0, w, 5}, QStringLiteral("NOMEFANTASIA"), bold(10));
    b.text({0, 5, w, 2.5}, tracejado(), rule);
    b.field({0, 7.5, w, 4.5}, QStringLiteral("DESCRICAOLONGA"), valor);
    b.text({0, 12.5, 16, 3}, QStringLiteral("APONT."), titulo);
    b.text({17, 12.5, 28, 3}, QStringLiteral("NOTA FISCAL"), titulo);
    b.text({46, 12.5, 30, 3}, QStringLiteral("LOTE ARMAZ."), titulo);
    b.text({77, 12.5, 19, 3}, QStringLiteral("UNIDADE"), titulo);
    b.text({0, 15.5, w, 2.5}, tracejado(), rule);
    b.field({0, 18, 16, 4.5}, QStringLiteral("ID"), valor);
    // Number and series print as one value, so 1234 and 1 give 1234-1; the hyphen is added even
    // when one of the two is blank.
    b.expression({17, 18, 28, 4.5},
                 [](const Context &c) { return c.text(QStringLiteral("NUMERO")) + QStringLiteral("-") + c.text(QStringLiteral("SERIE")); },
                 valor);
    b.expression({46, 18, 30, 4.5},
                 [](const Context &c) {
                     return c.text(QStringLiteral("NR_ARMAZ_LOTE")) + QStringLiteral("-")
                            + c.text(QStringLiteral("NR_ARMAZ_SUBLOTE"));
                 },
                 valor);
    b.field({77, 18, 19, 4.5}, QStringLiteral("DESCRICAO"), valor);
    b.text({0, 23, 46, 3}, QStringLiteral("DEPOSITANTE"), titulo);
    b.text({47, 23, 30, 3}, QStringLiteral("ROMANEIO"), titulo);
    b.text({78, 23, 18, 3}, QStringLiteral("QTD"), titulo);
    b.text({0, 26, w, 2.5}, tracejado(), rule);
    b.field({0, 28.5, 46, 4.5}, QStringLiteral("NOMEFORNECEDOR"), valor);
    b.field({47, 28.5, 18, 4.5}, QStringLiteral("QUANTIDADE"), valor);
    b.field({66, 28.5, 11, 4.5}, QStringLiteral("UNIEMB"), bold(6.5));
    b.field({78, 28.5, 18, 4.5}, QStringLiteral("SALDO"), valor);
    b.text({0, 33.5, w, 3}, QStringLiteral("ATRIBUTOS DE ENTRADA"), titulo);
    b.text({0, 36.5, w, 2.5}, tracejado(), rule);
    // The expressions below hold a copy of this lambda because they run after the constructor has
    // returned. A blank measure converts to 0 and prints as a zero with two decimals, not as an
    // empty space.
    auto numero = [](const Context &c, const char *campo) {
        return Format::formatFloat(QStringLiteral("0.00"), c.value(QString::fromLatin1(campo)).toDouble());
    };
    b.text({0, 39, 14, 4}, QStringLiteral("Largura:"), titulo);
    b.expression({14, 39, 18, 4}, [numero](const Context &c) { return numero(c, "LARGURA"); }, valor);
    b.text({33, 39, 20, 4}, QStringLiteral("Comprimento:"), titulo);
    b.expression({53, 39, 16, 4}, [numero](const Context &c) { return numero(c, "COMPRIMENTO"); }, valor);
    b.text({70, 39, 8, 4}, QStringLiteral("Cor:"), titulo);
    b.field({78, 39, 18, 4}, QStringLiteral("COR"), valor);
    b.barcode({4, 44, 88, 16}, Barcode::Kind::Code128,
              [](const Context &c) { return c.text(QStringLiteral("NR_ARMAZ_LOTE")); });
    b.field({0, 60.5, w, 4}, QStringLiteral("NR_ARMAZ_LOTE"), plain(8, Qt::AlignCenter));

    RLReport2.title = RLReport1.title;
    RLReport2.pageSize = customPaper(100, 70);
    RLReport2.margins = QMarginsF(5, 3, 5, 3);
    // Copied from the first layout, so it must follow the assignment above. With margins of 5 and
    // 3 mm the printable area is 90 x 64 mm, which gives w2 and the band height.
    RLReport2.dataSet = RLReport1.dataSet;
    const double w2 = 90;
    Band &f = RLReport2.addBand(BandType::Detail, 64);
    f.fixedHeight = true;
    f.field({0, 0, w2, 6}, QStringLiteral("NOMEFANTASIA"), bold(11));
    f.text({0, 7, w2, 3.5}, QStringLiteral("PRODUTO"), titulo);
    f.line({0, 11.5, w2, 11.5}, 0.25, Qt::DashLine);
    // The lambda is called on the spot to make a wrapping copy of the style; the 10 mm box has
    // room for a long description on two lines.
    f.field({0, 13, w2, 10}, QStringLiteral("DESCRICAOLONGA"), [&] {
        TextStyle s = bold(10);
        s.wrap = true;
        return s;
    }());
    f.line({0, 25, w2, 25}, 0.25, Qt::DashLine);
    f.text({0, 26.5, 30, 5}, QStringLiteral("UNID MEDIDA"), titulo);
    f.field({30, 26.5, 60, 5}, QStringLiteral("DESCRICAO"), valor);
    f.line({0, 33, w2, 33}, 0.25, Qt::DashLine);
    f.barcode({5, 36, 80, 20}, Barcode::Kind::Code128,
              [](const Context &c) { return c.text(QStringLiteral("NR_ARMAZ_LOTE")); });
    f.field({0, 57, w2, 5}, QStringLiteral("NR_ARMAZ_LOTE"), plain(9, Qt::AlignCenter));
}

void TfrmRelEtiquetaRomaneio::PreviewModal(QWidget *parent, bool segundoLayout) const
{
    previewReport(segundoLayout ? RLReport2 : RLReport1, parent);
}
