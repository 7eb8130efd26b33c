/*
 * Builds four sheets of price labels, each a page definition with one detail band in several
 * columns that prints a cell per dataset row. The constructor creates the bands through celulas,
 * fills them with fields and barcodes, and keeps pointers to some elements so that the calling
 * screen can change them before output. It assigns no dataset, so setDataSet has to come before
 * Renderizar or PreviewModal. Those two both fetch the sheet through relatorio, so a change made
 * to a definition shows in either.
 */
#include "products/labels/RelEtiquetas5Colunas.h"

#include "platform/Format.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportPreview.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>

using namespace Report;

namespace {

// The cells were drawn on screen at 96 dots an inch.
constexpr double kPx = 25.4 / 96;

// Turns a cell rectangle from dots into millimetres: px(5, 3, 135, 13) becomes about 1.32, 0.79,
// 35.72 and 3.44 mm.
QRectF px(double left, double top, double width, double height)
{
    return {left * kPx, top * kPx, width * kPx, height * kPx};
}

// The label's code as bars with the code printed under them: EAN-13 for a code longer than
// eight characters, Codabar for a shorter one.
class CodigoBarrasEtiqueta : public Element
{
public:
    explicit CodigoBarrasEtiqueta(const QRectF &mm) : Element(mm) {}
    void draw(QPainter &p, const Context &c, const QRectF &area, double mmToDevice) const override
    {
        const QString codigo = c.text(QStringLiteral("Codigo")).trimmed();
        if (codigo.isEmpty())
            return;
        // The caption gets 3.2 mm but at most 35% of the box, so low cells keep enough height for
        // the bars. A box of 32 dots is 8.47 mm high, so its caption takes 2.96 mm; in one of 22
        // mm the 3.2 mm limit applies.
        const double texto = std::min(3.2 * mmToDevice, area.height() * 0.35);
        const QRectF barras(area.left(), area.top(), area.width(), area.height() - texto);
        // A code of exactly eight characters still goes to Codabar; EAN-13 starts at nine.
        const Barcode::Kind tipo
            = codigo.size() > 8 ? Barcode::Kind::Ean13 : Barcode::Kind::Codabar;
        Barcode::draw(p, barras, tipo, codigo);
        const QRectF legenda(area.left(), barras.bottom(), area.width(), texto);
        const TextStyle estilo = plain(6.5, Qt::AlignCenter);
        // When a text sink is present the caption is handed over as text with its box and style,
        // and painting it as well would produce it twice. The bars are already drawn by then.
        if (c.textSink) {
            c.textSink->push_back({legenda, codigo, estilo});
            return;
        }
        QFont fonte(estilo.family);
        fonte.setPointSizeF(estilo.pointSize);
        p.setFont(fonte);
        p.setPen(Qt::black);
        p.drawText(legenda, int(estilo.align), codigo);
    }
};

// A field on one line of its box: what does not fit is cut off, so a long description never
// runs into the next label.
void umaLinha(Band &b, const QRectF &mm, const QString &campo, const TextStyle &estilo)
{
    b.expression(
        mm,
        [campo, estilo, largura = mm.width()](const Context &c) {
            QFont fonte(estilo.family);
            fonte.setPointSizeF(estilo.pointSize);
            fonte.setBold(estilo.bold);
            const QFontMetricsF m(fonte);
            // The width in millimetres is converted with the dpi of the same font metrics that
            // measure the text, so both sides of the comparison are in one unit: 35.72 mm at 96
            // dpi is 135 pixels.
            const double limite = largura * m.fontDpi() / 25.4;
            QString texto = c.text(campo);
            while (!texto.isEmpty() && m.horizontalAdvance(texto) > limite)
                texto.chop(1);
            return texto;
        },
        estilo);
}

// The band must already hold an element, since back() on an empty container is undefined. The band
// keeps ownership; the returned pointer stays valid while further elements are added, because only
// the owning pointers move, not the elements.
Element *ultimo(Band &b)
{
    return b.elements.back().get();
}

Element *codigoBarras(Band &b, const QRectF &mm)
{
    b.elements.push_back(std::make_unique<CodigoBarrasEtiqueta>(mm));
    return ultimo(b);
}

// The fixed height gives the cells the same pitch whatever their text, which keeps the printed
// rows in line with the labels on the sheet.
Band &celulas(Definition &def, int colunas, double larguraMm, double espacoMm, double alturaMm)
{
    Band &b = def.addBand(BandType::Detail, alturaMm);
    b.columns = colunas;
    b.columnWidth = larguraMm;
    b.columnSpacing = espacoMm;
    b.fixedHeight = true;
    return b;
}

TextStyle quebra(TextStyle s)
{
    s.wrap = true;
    return s;
}

} // namespace

TfRelEtiquetas5Colunas::TfRelEtiquetas5Colunas(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("fRelEtiquetas5Colunas"));
    for (Definition *d :
         {&RLReportTeste, &RLReportSemBarra, &RelEtiqueta3colunas, &RelEtiqueta4colunas})
        d->title = QStringLiteral("KORVA - Brenta");

    const QString preco = QStringLiteral("Preco");
    const QString descricao = QStringLiteral("Descricao");
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    RLReportTeste.pageSize = QPageSize(QPageSize::A4);
    RLReportTeste.margins = QMarginsF(5, 10.4, 5, 5);
    {
        // 80 dots are 21.17 mm, and A4 less the margins leaves 281.6 mm, so 13 rows fit: 65 labels
        // in five columns.
        Band &b = celulas(RLReportTeste, 5, 38.1, 2.5, 80 * kPx);
        umaLinha(b, px(5, 3, 135, 13), descricao, bold(6));
        umaLinha(b, px(5, 16, 135, 10), QStringLiteral("Referencia"), plain(5.5));
        b.field(px(40, 26, 100, 18), preco, bold(10, direita));
        codigoBarras(b, px(10, 46, 104, 32));
    }

    RLReportSemBarra.pageSize = QPageSize(QPageSize::A4);
    RLReportSemBarra.margins = QMarginsF(5, 10.1, 5, 7);
    {
        Band &b = celulas(RLReportSemBarra, 5, 38.1, 3.0, 81 * kPx);
        // Starts with no text; the kept pointer lets the screen fill in the line before
        // previewing.
        RLLabelLinha1 = &b.label(px(4, 6, 136, 13), {}, bold(6.5));
        b.field(px(4, 20, 136, 21), descricao, quebra(plain(6)));
        b.field(px(40, 41, 100, 16), preco, bold(10, direita));
        RLDBTextPrecoSemBarra = ultimo(b);
        // The date is read when the label is rendered, so it is the day of printing even if this
        // object was created earlier.
        b.expression(
            px(4, 55, 100, 9),
            [](const Context &) {
                return QStringLiteral("Data: ")
                       + Format::formatDate(QStringLiteral("dd/mm/yy"), QDate::currentDate());
            },
            plain(5.5));
        b.text(px(7, 66, 47, 10), QStringLiteral("Código:"), plain(5.5));
        b.field(px(54, 64, 86, 13), QStringLiteral("Codigo"), bold(7));
    }

    RelEtiqueta3colunas.pageSize = QPageSize(QPageSize::Letter);
    RelEtiqueta3colunas.margins = QMarginsF(5, 13.5, 5, 5);
    {
        Band &b = celulas(RelEtiqueta3colunas, 3, 67.0, 3.0, 95 * kPx);
        b.field(px(9, 9, 236, 20), descricao, quebra(bold(7.5)));
        b.field(px(9, 29, 170, 12), QStringLiteral("Referencia"), plain(6.5));
        RLDBText3Referencia = ultimo(b);
        RLDBText3Referencia->visible = false;
        b.field(px(140, 29, 108, 22), preco, bold(13, direita));
        RLDBText3Preco = ultimo(b);
        // The barcode spans dots 53 to 93 and the large code text below spans 56 to 89, so they
        // overlap and are alternatives: the kept pointers let the caller hide one of them. The
        // reference starts hidden for a similar reason, as it crosses the price and the code
        // heading.
        RLBarcode3 = codigoBarras(b, px(5, 53, 241, 40));
        b.text(px(7, 35, 50, 14), QStringLiteral("Código:"), plain(7));
        RLLabel3Codigo = ultimo(b);
        b.field(px(9, 56, 234, 33), QStringLiteral("Codigo"), bold(14, Qt::AlignCenter));
        RLDBText3Codigo = ultimo(b);
    }

    // Twenty labels of 48 x 55 mm on an A4 sheet: description, reference, price and barcode.
    RelEtiqueta4colunas.pageSize = QPageSize(QPageSize::A4);
    RelEtiqueta4colunas.margins = QMarginsF(5, 10, 5, 10);
    {
        Band &b = celulas(RelEtiqueta4colunas, 4, 48, 2.5, 55);
        b.field({2, 2, 44, 11}, descricao, quebra(bold(8)));
        b.field({2, 13, 44, 5}, QStringLiteral("Referencia"), plain(7));
        b.field({2, 19, 44, 8}, preco, bold(14, direita));
        codigoBarras(b, {3, 29, 42, 22});
    }
}

void TfRelEtiquetas5Colunas::setDataSet(ClientDataSet *dataSet)
{
    for (Definition *d :
         {&RLReportTeste, &RLReportSemBarra, &RelEtiqueta3colunas, &RelEtiqueta4colunas})
        d->dataSet = dataSet;
}

// Returns the member itself, not a copy, so changes made through the reference last until the next
// output. The four-column case leaves the switch and shares the final return, which also covers a
// value outside the enum.
Definition &TfRelEtiquetas5Colunas::relatorio(Folha folha)
{
    switch (folha) {
    case Folha::CincoComBarra:
        return RLReportTeste;
    case Folha::CincoSemBarra:
        return RLReportSemBarra;
    case Folha::TresColunas:
        return RelEtiqueta3colunas;
    case Folha::QuatroColunas:
        break;
    }
    return RelEtiqueta4colunas;
}

Document TfRelEtiquetas5Colunas::Renderizar(Folha folha)
{
    return render(relatorio(folha));
}

void TfRelEtiquetas5Colunas::PreviewModal(Folha folha, QWidget *parent)
{
    previewReport(relatorio(folha), parent);
}
