/*
 * Turns a report definition into pages of bands placed in millimetres, then paints those pages to
 * an image, a PDF or a printer, or hands their texts to a sink. render does the layout once: it
 * runs the handlers, walks the rows, breaks pages and records for each placed band its position,
 * its sums and the state of its controls. drawPage later replays these records at the scale it is
 * given, and the three outputs all go through it. Placements point at the definition's bands and
 * pages at its dataset, and field values are read while painting, so both must outlive the
 * document and the rows must stay as they were laid out.
 */
#include "platform/report/Report.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <limits>
#include <QPdfWriter>
#include <QPrinter>

namespace Report {

// One printing of a band on a page. The same band can stand many times in a document, so whatever
// differs between printings is kept here and not in the band.
struct Document::Placement
{
    const Band *band;
    double top;    // mm from the top of the printable area
    double height; // mm
    // The row the band's fields are read from when the page is painted. It is -1 where no record
    // applies, as for titles, and Context then answers empty values.
    int row;
    // The running sums as they stood when the band was placed; the accumulators go on changing
    // afterwards.
    std::map<const Element *, double> sums;
    FrozenStates frozen;
    double left = 0; // mm from the left margin (the cell of a band of several columns)
    QColor background;
    double backgroundLeft = 0;
    // Zero or less means up to the right edge of the printable area.
    double backgroundWidth = 0;
};

// One sheet. The overlay and underlay are measured from the sheet's corner, while the placements
// are measured from the margins.
struct Document::Page
{
    QPageLayout layout;
    std::vector<Placement> placements;
    const ClientDataSet *dataSet = nullptr;
    int number = 0; // within its report
    int count = 0;  // pages of its report
    const Band *overlay = nullptr;
    FrozenStates overlayFrozen;
    const Band *underlay = nullptr;
    FrozenStates underlayFrozen;
};

namespace {

QFont fontOf(const TextStyle &s)
{
    QFont f(s.family);
    f.setPointSizeF(s.pointSize);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    return f;
}

// Paints a text in its area (rotated about the area's centre when the style says so), or
// hands it to the context's text sink.
void paintText(QPainter &p, const Context &c, const QRectF &area, const TextStyle &style,
               const QString &text, bool clip = false)
{
    // With a sink nothing is painted: the text goes out with its unrotated area and its style, and
    // the sink's owner has to apply the rotation. Empty texts are dropped.
    if (c.textSink) {
        if (!text.isEmpty())
            c.textSink->push_back({area, text, style});
        return;
    }
    p.setFont(fontOf(style));
    p.setPen(style.color.isValid() ? style.color : QColor(Qt::black));
    int flags = int(style.align);
    if (style.wrap)
        flags |= Qt::TextWordWrap;
    QRectF box = area;
    // QPainter turns clockwise for positive angles, so the minus makes a positive rotation run
    // counterclockwise. The translation, rotation and clip are not undone here; drawPage saves and
    // restores the painter around each element.
    if (style.rotation != 0) {
        p.translate(area.center());
        p.rotate(-style.rotation);
        // On a quarter turn the text runs along the area's height, so the box swaps its sides: 90
        // and 270 give the odd numbers 1 and 3, while 180 gives 2 and keeps them.
        const bool sideways = qRound(style.rotation / 90) % 2 != 0;
        const QSizeF size = sideways ? QSizeF(area.height(), area.width()) : area.size();
        box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    if (clip)
        p.setClipRect(box, Qt::IntersectClip);
    p.drawText(box, flags, text);
}

// Font metrics answer in pixels of the font's own resolution, so the width is divided by pixels
// per millimetre: 96 pixels at 96 dpi are 25.4 mm.
double widthMmOf(const QString &text, const TextStyle &style)
{
    const QFontMetricsF m(fontOf(style));
    return m.horizontalAdvance(text) / (m.fontDpi() / 25.4);
}

// A column heading wider than its column: broken into lines at its spaces, and a line still
// too wide cut at the column's edge, so that it never runs into the next column's heading.
QString fitHeading(const QString &text, const TextStyle &style, double widthMm)
{
    // A heading that brings its own line breaks is left exactly as written, even when one of its
    // lines is too wide.
    if (text.contains(QLatin1Char('\n')) || widthMmOf(text, style) <= widthMm)
        return text;
    // A heading that has to give way leaves a gap before the next one.
    widthMm = std::max(widthMm - 1.0, widthMm / 2);
    // Drops characters from the end until the word fits, but keeps at least one, so that a very
    // narrow column still shows something and the loop ends.
    auto cut = [&](QString word) {
        while (word.size() > 1 && widthMmOf(word, style) > widthMm)
            word.chop(1);
        return word;
    };
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (widthMmOf(longer, style) <= widthMm) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // The word that did not fit starts the next line. It is cut here because it may be too
        // wide even on a line of its own.
        line = cut(word);
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// A text worked out from the context at the moment it is measured or painted. Fixed texts, fields
// and expressions all end up here and differ in the function they pass.
class TextElement : public Element
{
public:
    TextElement(const QRectF &mm, std::function<QString(const Context &)> fn, const TextStyle &style)
        : Element(mm), m_fn(std::move(fn)), m_style(style)
    {
    }
    void draw(QPainter &p, const Context &c, const QRectF &area, double) const override
    {
        if (!color) {
            paintText(p, c, area, m_style, shown(c));
            return;
        }
        TextStyle style = m_style;
        style.color = color(c);
        paintText(p, c, area, style, shown(c));
    }
    // Answers the lowest edge the element needs, in millimetres from the band's top, not its
    // height. A wrapped text at top 2 and height 5 that needs 9 mm answers 11. The answer never
    // falls below the element's own bottom.
    double neededHeight(const Context &c, double) const override
    {
        if (heading) {
            const qsizetype lines = shown(c).count(QLatin1Char('\n')) + 1;
            if (lines == 1)
                return rect.bottom();
            const QFontMetricsF m(fontOf(m_style));
            return rect.top()
                   + std::max(rect.height(), lines * m.lineSpacing() / (m.fontDpi() / 25.4));
        }
        if (!m_style.wrap)
            return rect.bottom();
        // Font metrics come in pixels of the screen's font resolution; the band heights are
        // in millimetres whatever the target.
        const QFontMetricsF m(fontOf(m_style));
        const double pxPerMm = m.fontDpi() / 25.4;
        const QRectF r = m.boundingRect(QRectF(0, 0, rect.width() * pxPerMm, 1e6),
                                        Qt::TextWordWrap | int(m_style.align), m_fn(c));
        return rect.top() + std::max(rect.height(), r.height() / pxPerMm);
    }

    // A column heading: kept within its column's width, or up to the next element of its band
    // when it is written from the left and the room after its column is free.
    bool heading = false;
    // The band that owns this heading, read by room() to find its neighbours. It is a plain
    // pointer, so the band must keep its address; Definition holds its bands by unique_ptr for as
    // long as they are in use.
    const Band *band = nullptr;
    std::function<QColor(const Context &)> color;

private:
    QString shown(const Context &c) const
    {
        return heading ? fitHeading(m_fn(c), m_style, room()) : m_fn(c);
    }

    double room() const
    {
        // A centred or right-aligned heading would spread away from its column's edge if it were
        // given more room, so it keeps the column's width.
        if (!band || (m_style.align & Qt::AlignHorizontal_Mask & ~Qt::AlignLeft) != 0)
            return rect.width();
        double room = std::numeric_limits<double>::max();
        // Looks for the nearest visible element to the right that shares some height with this
        // one. A heading at left 10 and width 20 gets 35 mm when the next element starts at 45,
        // and keeps its 20 mm when the next starts at 25. With nothing to its right it also keeps
        // its own width.
        for (const auto &e : band->elements) {
            const QRectF &r = e->rect;
            if (e.get() == this || !e->visible || r.left() <= rect.left() + 0.01
                || r.bottom() <= rect.top() || r.top() >= rect.bottom())
                continue;
            room = std::min(room, r.left() - rect.left());
        }
        return room == std::numeric_limits<double>::max() ? rect.width()
                                                          : std::max(rect.width(), room);
    }

    std::function<QString(const Context &)> m_fn;
    TextStyle m_style;
};

// Shows an accumulator kept by render. The element's address is the key of its sum, and a context
// without a sum for it prints zero in the element's format.
class SumElement : public Element
{
public:
    SumElement(const QRectF &mm, const QString &field, const QString &format, const TextStyle &style)
        : Element(mm), field(field), m_format(format), m_style(style)
    {
    }
    void draw(QPainter &p, const Context &c, const QRectF &area, double) const override
    {
        double v = 0;
        if (c.sums) {
            auto it = c.sums->find(this);
            if (it != c.sums->end())
                v = it->second;
        }
        paintText(p, c, area, m_style, Format::formatFloat(m_format, v));
    }
    QString field;

private:
    QString m_format;
    TextStyle m_style;
};

class ImageElement : public Element
{
public:
    ImageElement(const QRectF &mm, const QImage &image) : Element(mm), m_image(image) {}
    void draw(QPainter &p, const Context &, const QRectF &area, double) const override
    {
        if (m_image.isNull())
            return;
        const QSizeF s = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(area.topLeft(), s), m_image);
    }

private:
    QImage m_image;
};

// A straight line, or a rectangle when m_frame is set. The element's rect is normalized and loses
// the line's direction, so the line itself is kept beside it.
class LineElement : public Element
{
public:
    LineElement(const QLineF &mm, double width, bool frame, Qt::PenStyle style = Qt::SolidLine)
        : Element(QRectF(mm.p1(), mm.p2()).normalized()), m_line(mm), m_width(width),
          m_frame(frame), m_style(style)
    {
    }
    void draw(QPainter &p, const Context &c, const QRectF &area, double mmToDevice) const override
    {
        QPen pen(Qt::black, m_width * mmToDevice, m_style, Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (m_frame) {
            p.drawRect(area);
            return;
        }
        // The band's origin in device units, found by stepping back from the painted area by the
        // element's own offset. Adding the stored end points to it keeps the slope: a line from
        // (10, 8) to (2, 3) has its rect at (2, 3), yet still starts at the lower right corner.
        const QPointF origin = area.topLeft() - rect.topLeft() * mmToDevice;
        p.drawLine(QLineF(origin + m_line.p1() * mmToDevice, origin + m_line.p2() * mmToDevice));
    }

private:
    QLineF m_line;
    double m_width;
    bool m_frame;
    Qt::PenStyle m_style;
};

class BarcodeElement : public Element
{
public:
    BarcodeElement(const QRectF &mm, Barcode::Kind kind, std::function<QString(const Context &)> fn)
        : Element(mm), m_kind(kind), m_fn(std::move(fn))
    {
    }
    void draw(QPainter &p, const Context &c, const QRectF &area, double) const override
    {
        Barcode::draw(p, area, m_kind, m_fn(c));
    }

private:
    Barcode::Kind m_kind;
    std::function<QString(const Context &)> m_fn;
};

// With a number format a null or missing value prints as an empty text, not as a formatted zero.
// Without one the field's own display text is used.
QString fieldText(const Context &c, const QString &field, const QString &numberFormat)
{
    if (!numberFormat.isEmpty()) {
        const QVariant v = c.value(field);
        return v.isNull() || !v.isValid() ? QString() : Format::formatFloat(numberFormat, v.toDouble());
    }
    return c.text(field);
}

// Only what handlers can change is kept: a band without handlers keeps the contents and
// visibility of its controls, one with them (or a report whose pages move elements) keeps
// every element's place and colour too.
FrozenStates freeze(const Band &band, bool everything = true)
{
    FrozenStates frozen;
    // An element left out of the result is drawn from its live properties when the page is
    // painted, so leaving one out is right only while nothing changes it after the layout.
    for (const auto &e : band.elements) {
        QVariant state = e->state();
        if (everything || state.isValid() || !e->visible || e->background.isValid())
            frozen[e.get()] = Frozen{std::move(state), e->visible, e->rect, e->background};
    }
    return frozen;
}

} // namespace

// The caption together with the size it is to be drawn in. The fitting happens here, when the band
// is frozen, so a later change of caption does not alter pages already laid out. Label::draw reads
// the two by position.
QVariant Label::state() const
{
    const double size = shrinkToFit
        ? fittingPointSize(Caption, style, rect.width() - spareMm, minPointSize)
        : style.pointSize;
    return QVariantList{Caption, size};
}

double textWidthMm(const QString &text, const TextStyle &style)
{
    return widthMmOf(text, style);
}

// Shrinks in steps of one point and never goes below the minimum: from 10 with a minimum of 7 it
// tries 10, 9, 8 and 7, and answers 7 even if the text is still too wide. A size of 7.5 with that
// minimum stays as it is, since a full step would pass it.
double fittingPointSize(const QString &text, const TextStyle &style, double widthMm,
                        double minPointSize)
{
    TextStyle s = style;
    while (s.pointSize - 1 >= minPointSize && textWidthMm(text, s) > widthMm)
        s.pointSize -= 1;
    return s.pointSize;
}

void Label::draw(QPainter &p, const Context &c, const QRectF &area, double) const
{
    const QVariantList state = c.stateOf(this).toList();
    TextStyle s = style;
    s.pointSize = state.value(1).toDouble();
    paintText(p, c, area, s, state.value(0).toString());
}

// Memos are always wrapped and clipped to their area, so lines that do not fit are cut off and do
// not run over the elements below.
void Memo::draw(QPainter &p, const Context &c, const QRectF &area, double) const
{
    TextStyle s = style;
    s.wrap = true;
    paintText(p, c, area, s, c.stateOf(this).toStringList().join(QLatin1Char('\n')), true);
}

void Picture::draw(QPainter &p, const Context &c, const QRectF &area, double) const
{
    const QImage image = c.stateOf(this).value<QImage>();
    if (image.isNull())
        return;
    const QSizeF s = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    QPointF at = area.topLeft();
    if (center)
        at += QPointF((area.width() - s.width()) / 2, (area.height() - s.height()) / 2);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(at, s), image);
}

// The margin is kept clear at the left and right of the bars and does not reduce their height.
// Without data nothing is drawn.
void BarcodeBox::draw(QPainter &p, const Context &c, const QRectF &area, double mmToDevice) const
{
    const QString data = c.stateOf(this).toString();
    if (data.isEmpty())
        return;
    const double margin = marginMm * mmToDevice;
    Barcode::draw(p, area.adjusted(margin, 0, -margin, 0), kind, data);
}

// Paints its source at the copy's own area. Frozen states are keyed by element, so the source's
// visibility and contents as frozen with this printing are used; the live visibility counts only
// when no states were kept.
void Copy::draw(QPainter &painter, const Context &context, const QRectF &area, double mmToDevice) const
{
    if (context.frozen) {
        auto it = context.frozen->find(source);
        if (it != context.frozen->end() && !it->second.visible)
            return;
    } else if (!source->visible) {
        return;
    }
    source->draw(painter, context, area, mmToDevice);
}

void Band::copyAcross(double dxMm)
{
    // The count is taken first because the loop lengthens the list it reads. The copies point at
    // elements on the heap, which stay put when the vector grows. Elements added after the call
    // are not copied, and a second call copies the copies too: 3 elements become 6, then 12.
    const size_t n = elements.size();
    for (size_t i = 0; i < n; ++i)
        elements.push_back(std::make_unique<Copy>(elements[i].get(), dxMm));
}

// Prefers the state kept when the band was placed. The live state serves elements that were not
// kept and contexts without frozen states.
QVariant Context::stateOf(const Element *element) const
{
    if (frozen) {
        auto it = frozen->find(element);
        if (it != frozen->end())
            return it->second.state;
    }
    return element->state();
}

// Without a dataset, with a negative row or for an unknown field the answer is an invalid value,
// which is not an error. The row is read by its index, so no cursor has to be moved.
QVariant Context::value(const QString &field) const
{
    if (!dataSet || row < 0)
        return {};
    const Field *f = dataSet->findField(field);
    return f ? dataSet->valueAt(row, f) : QVariant();
}

QString Context::text(const QString &field) const
{
    if (!dataSet || row < 0)
        return {};
    const Field *f = dataSet->findField(field);
    return f ? f->displayTextOf(dataSet->valueAt(row, f)) : QString();
}

Band &Band::text(const QRectF &mm, const QString &text, const TextStyle &style)
{
    // The page marks are filled in while painting, because render knows the number of pages only
    // after the last one is laid out.
    auto element = std::make_unique<TextElement>(
        mm,
        [text](const Context &c) {
            QString t = text;
            t.replace(QLatin1String("%PAGES%"), QString::number(c.pageCount));
            t.replace(QLatin1String("%PAGE%"), QString::number(c.page));
            return t;
        },
        style);
    // The fixed texts of a column header are the columns' headings.
    element->heading = type == BandType::ColumnHeader && !style.wrap && style.rotation == 0;
    element->band = this;
    elements.push_back(std::move(element));
    return *this;
}

Band &Band::field(const QRectF &mm, const QString &fieldName, const TextStyle &style,
                  const QString &numberFormat)
{
    elements.push_back(std::make_unique<TextElement>(
        mm, [fieldName, numberFormat](const Context &c) { return fieldText(c, fieldName, numberFormat); },
        style));
    return *this;
}

Band &Band::expression(const QRectF &mm, std::function<QString(const Context &)> fn, const TextStyle &style)
{
    elements.push_back(std::make_unique<TextElement>(mm, std::move(fn), style));
    return *this;
}

// The colour function is asked at each painting with the context of the row, so one band can
// colour its rows differently.
Band &Band::expression(const QRectF &mm, std::function<QString(const Context &)> fn,
                       const TextStyle &style, std::function<QColor(const Context &)> color)
{
    auto e = std::make_unique<TextElement>(mm, std::move(fn), style);
    e->color = std::move(color);
    elements.push_back(std::move(e));
    return *this;
}

Band &Band::sum(const QRectF &mm, const QString &fieldName, const QString &numberFormat, const TextStyle &style)
{
    elements.push_back(std::make_unique<SumElement>(mm, fieldName, numberFormat, style));
    return *this;
}

Band &Band::image(const QRectF &mm, const QImage &img)
{
    elements.push_back(std::make_unique<ImageElement>(mm, img));
    return *this;
}

Band &Band::line(const QLineF &mm, double widthMm, Qt::PenStyle style)
{
    elements.push_back(std::make_unique<LineElement>(mm, widthMm, false, style));
    return *this;
}

Band &Band::frame(const QRectF &mm, double widthMm)
{
    elements.push_back(std::make_unique<LineElement>(QLineF(mm.topLeft(), mm.bottomRight()), widthMm, true));
    return *this;
}

Band &Band::barcode(const QRectF &mm, Barcode::Kind kind, std::function<QString(const Context &)> data)
{
    elements.push_back(std::make_unique<BarcodeElement>(mm, kind, std::move(data)));
    return *this;
}

// The reference stays valid while the band keeps the element, since elements live on the heap.
// Handlers can change the label through it between printings: the state is frozen each time the
// band is placed.
Label &Band::label(const QRectF &mm, const QString &caption, const TextStyle &style)
{
    auto e = std::make_unique<Label>(mm, caption, style);
    Label &ref = *e;
    elements.push_back(std::move(e));
    return ref;
}

Memo &Band::memo(const QRectF &mm, const TextStyle &style)
{
    auto e = std::make_unique<Memo>(mm, style);
    Memo &ref = *e;
    elements.push_back(std::move(e));
    return ref;
}

Picture &Band::picture(const QRectF &mm, bool center)
{
    auto e = std::make_unique<Picture>(mm, center);
    Picture &ref = *e;
    elements.push_back(std::move(e));
    return ref;
}

BarcodeBox &Band::barcodeBox(const QRectF &mm, Barcode::Kind kind, double marginMm)
{
    auto e = std::make_unique<BarcodeBox>(mm, kind, marginMm);
    BarcodeBox &ref = *e;
    elements.push_back(std::move(e));
    return ref;
}

QPageSize customPaper(double widthMm, double heightMm)
{
    // An exact match keeps the size as given; otherwise Qt could replace it with a standard paper
    // of nearly the same size.
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter,
                     QStringLiteral("Personalizado"), QPageSize::ExactMatch);
}

// The order of the calls matters: bands of one type print in the order they were added, and the
// order of the group headers sets the nesting of the groups.
Band &Definition::addBand(BandType type, double heightMm, const QString &groupField)
{
    bands.push_back(std::make_unique<Band>(type, heightMm, groupField));
    return *bands.back();
}

// Created on first use. The overlay is not among the definition's bands: it takes no room in the
// layout, and it is painted after the placements without a row or dataset. Its elements are placed
// from the sheet's corner, not from the margins.
Band &Definition::pageOverlay()
{
    if (!overlay)
        overlay = std::make_unique<Band>(BandType::PageHeader, 0, QString());
    return *overlay;
}

Band &Definition::pageUnderlay()
{
    if (!underlay)
        underlay = std::make_unique<Band>(BandType::PageHeader, 0, QString());
    return *underlay;
}

// The argument is the zero-based position in this document, while the answer counts from 1 within
// the report the page came from. The two part ways after append, and a position out of range
// answers 0.
int Document::pageNumber(int page) const
{
    return page < 0 || page >= pageCount() ? 0 : m_pages[size_t(page)]->number;
}

int Document::pageCountOf(int page) const
{
    return page < 0 || page >= pageCount() ? 0 : m_pages[size_t(page)]->count;
}

// These are defined here because Page is a complete type only in this file, and destroying the
// page pointers needs the complete type.
Document::Document() = default;
Document::~Document() = default;
Document::Document(Document &&) noexcept = default;
Document &Document::operator=(Document &&) noexcept = default;

int Document::pageCount() const
{
    return int(m_pages.size());
}

QPageLayout Document::pageLayout() const
{
    return m_pages.empty() ? m_layout : m_pages.front()->layout;
}

QPageLayout Document::pageLayout(int page) const
{
    if (page < 0 || page >= pageCount())
        return pageLayout();
    return m_pages[size_t(page)]->layout;
}

// Moves the pages over and leaves the other document without any. They keep their own numbering:
// after 3 pages, the first of 2 appended ones still shows as page 1 of 2. This document's title
// and keywords stay, and the bands and dataset behind the appended pages must remain alive as
// well.
void Document::append(Document &&other)
{
    for (auto &p : other.m_pages)
        m_pages.push_back(std::move(p));
    other.m_pages.clear();
}

void Document::drawPage(QPainter &painter, int page, double mmToDevice,
                        std::vector<TextRun> *textSink) const
{
    if (page < 0 || page >= pageCount())
        return;
    const Page &pg = *m_pages[size_t(page)];
    const QMarginsF m = pg.layout.margins(QPageLayout::Millimeter);
    // Draws a band's elements as they stood when it was placed. For an element that was frozen,
    // its kept visibility, place and colour win over the live ones, which later rows may have
    // changed.
    auto drawBand = [&](const Band &band, const Context &c, const QPointF &originMm) {
        for (const auto &e : band.elements) {
            auto frozen = c.frozen ? c.frozen->find(e.get()) : FrozenStates::const_iterator();
            const bool kept = c.frozen && frozen != c.frozen->end();
            const bool shown = kept ? frozen->second.visible : e->visible;
            if (!shown)
                continue;
            const QRectF rect = kept ? frozen->second.rect : e->rect;
            const QColor background = kept ? frozen->second.background : e->background;
            QRectF mm = rect.translated(originMm);
            // A text may need more height than its rect, and heightOf has already made the band
            // tall enough for it. neededHeight answers a bottom edge, so the element's top is
            // taken off to get a height.
            if (dynamic_cast<const TextElement *>(e.get()))
                mm.setHeight(std::max(mm.height(), e->neededHeight(c, mmToDevice) - e->rect.top()));
            const QRectF area(mm.x() * mmToDevice, mm.y() * mmToDevice, mm.width() * mmToDevice,
                              mm.height() * mmToDevice);
            painter.save();
            if (background.isValid() && !c.textSink)
                painter.fillRect(area, background);
            e->draw(painter, c, area, mmToDevice);
            painter.restore();
        }
    };
    // The order of painting is the stacking order: the underlay first, then the band backgrounds
    // and contents, and the overlay on top.
    if (pg.underlay) {
        Context c;
        c.page = pg.number;
        c.pageCount = pg.count;
        c.frozen = &pg.underlayFrozen;
        c.textSink = textSink;
        drawBand(*pg.underlay, c, QPointF(0, 0));
    }
    for (const Placement &pl : pg.placements) {
        Context c;
        c.page = pg.number;
        c.pageCount = pg.count;
        c.row = pl.row;
        // Field values are not frozen with the band; they are read from the dataset again at each
        // painting, by the row kept in the placement.
        c.dataSet = pg.dataSet;
        c.sums = &pl.sums;
        c.frozen = &pl.frozen;
        c.textSink = textSink;
        if (pl.background.isValid() && !textSink) {
            // With no width of its own the background runs to the right margin: on a printable
            // width of 190 mm a left offset of 5 gives 185.
            const double width = pl.backgroundWidth > 0
                ? pl.backgroundWidth
                : pg.layout.paintRect(QPageLayout::Millimeter).width() - pl.backgroundLeft;
            const QRectF mm(m.left() + pl.left + pl.backgroundLeft, m.top() + pl.top, width, pl.height);
            painter.fillRect(QRectF(mm.topLeft() * mmToDevice, mm.size() * mmToDevice),
                             pl.background);
        }
        drawBand(*pl.band, c, QPointF(m.left() + pl.left, m.top() + pl.top));
    }
    if (pg.overlay) {
        Context c;
        c.page = pg.number;
        c.pageCount = pg.count;
        c.frozen = &pg.overlayFrozen;
        c.textSink = textSink;
        drawBand(*pg.overlay, c, QPointF(0, 0));
    }
}

QImage Document::pageImage(int page, double dpi) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const QSizeF mm = m_pages[size_t(page)]->layout.fullRect(QPageLayout::Millimeter).size();
    // Pixels per millimetre. At 96 dpi a sheet 210 mm wide gives 793.7, which is cut to 793
    // pixels.
    const double k = dpi / 25.4;
    QImage img(QSize(int(mm.width() * k), int(mm.height() * k)), QImage::Format_RGB32);
    // The painter turns point sizes into pixels by the image's resolution, so this must be set
    // before painting starts, or the texts would not match the scale of the millimetres.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPage(p, page, k);
    return img;
}

namespace {

// The PDF writer has no keywords entry: the creator entry is written long enough and then
// overwritten in place by a short creator and the keywords, padded with blanks, so no
// offset of the file moves.
QString creatorRoomFor(const QString &keywords)
{
    if (keywords.isEmpty())
        return QStringLiteral("Brenta");
    // Each keyword character later takes four hex digits. Two fill characters for each one cover
    // this when the writer stores a character in two bytes, and the other 24 pay for the names and
    // brackets around the keywords.
    return QStringLiteral("Brenta") + QString(2 * keywords.size() + 24, QLatin1Char('~'));
}

// Works on the finished file and answers false if the creator entry is not found, if the new entry
// does not fit in its room, or if the file cannot be opened or fully written.
bool writeKeywords(const QString &file, const QString &keywords)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray pdf = f.readAll();
    const int start = pdf.indexOf("/Creator (");
    if (start < 0)
        return false;
    int end = start + int(strlen("/Creator ("));
    // Finds the bracket that closes the string. A backslash escapes the character after it, so
    // both are skipped and an escaped bracket does not end the search.
    for (; end < pdf.size(); ++end) {
        if (pdf[end] == '\\')
            ++end;
        else if (pdf[end] == ')')
            break;
    }
    // The keywords are written as a hexadecimal UTF-16 string, which FEFF marks as such. Each code
    // unit takes exactly four digits: "A" becomes 0041.
    QByteArray entry = "/Creator (Brenta) /Keywords <FEFF";
    for (QChar c : keywords)
        entry += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    entry += '>';
    // The room covers the whole old entry, from its slash to the closing bracket. The replacement
    // is padded to the same length, since the file's cross-reference table holds byte offsets that
    // a change of length would make wrong.
    const int room = end + 1 - start;
    if (entry.size() > room)
        return false;
    entry = entry.leftJustified(room, ' ');
    pdf.replace(start, room, entry);
    f.seek(0);
    return f.write(pdf) == pdf.size();
}

} // namespace

bool Document::toPdf(const QString &file, QString *error) const
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setCreator(creatorRoomFor(m_keywords));
    writer.setTitle(m_title);
    // The writer paints inside its page layout's margins, and pages place their bands from
    // the sheet's corner themselves: its margins are zero.
    auto sheet = [](const QPageLayout &layout) {
        return QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF());
    };
    // The first sheet's layout has to be set before the painter begins, because beginning opens
    // the first page.
    if (!m_pages.empty())
        writer.setPageLayout(sheet(m_pages.front()->layout));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(file);
        return false;
    }
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) {
            // A layout takes effect on the next page started, so it is set before newPage.
            writer.setPageLayout(sheet(m_pages[size_t(i)]->layout));
            writer.newPage();
        }
        drawPage(p, i, k);
    }
    p.end();
    // The painter has to end first: only then is the PDF complete on disk and ready to be
    // rewritten.
    if (!m_keywords.isEmpty() && !writeKeywords(file, m_keywords)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(file);
        return false;
    }
    return true;
}

bool Document::print(QPrinter &printer, int copies,
                     const std::function<void(int sent, int total)> &pagePrinted) const
{
    copies = std::max(copies, 1);
    // If the printer can make the copies itself, the pages are sent once; otherwise the whole
    // document is sent again for each copy, which also keeps the copies collated. Three copies of
    // 4 pages are 4 pages sent in the first case and 12 in the second, and pagePrinted counts
    // accordingly.
    int passes = 1;
    if (copies > 1) {
        if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
            printer.setCopyCount(copies);
            printer.setCollateCopies(true);
        } else {
            printer.setCopyCount(1);
            passes = copies;
        }
    }
    if (!m_pages.empty())
        printer.setPageLayout(m_pages.front()->layout);
    // Puts the painter's origin at the paper's corner. drawPage adds the margins itself, so
    // without this they would count twice.
    printer.setFullPage(true);
    if (!m_title.isEmpty())
        printer.setDocName(m_title);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const double k = printer.resolution() / 25.4;
    const int total = passes * pageCount();
    int sent = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < pageCount(); ++i) {
            // Beginning the painter already opened the first page. Testing the pages sent, not the
            // page index, also starts a new sheet for the first page of each further copy.
            if (sent > 0) {
                printer.setPageLayout(m_pages[size_t(i)]->layout);
                printer.newPage();
            }
            drawPage(p, i, k);
            ++sent;
            if (pagePrinted)
                pagePrinted(sent, total);
        }
    }
    return p.end();
}

// Lays the report out and answers its pages, all counted within this report. Most of the work is
// in the lambdas below, which share the page list, the position y, the column state and the sums.
Document render(const Definition &def)
{
    Document doc;
    const bool roll = def.rollWidthMm > 0;
    // A roll is laid out on one sheet long enough for any receipt, then cut to what it holds.
    const QPageLayout layout(roll ? customPaper(def.rollWidthMm, 5000) : def.pageSize,
                             roll ? QPageLayout::Portrait : def.orientation, def.margins,
                             QPageLayout::Millimeter);
    doc.m_layout = layout;
    doc.m_title = def.title;
    doc.m_keywords = def.keywords;
    // Runs after the paper, title and keywords were taken and before the bands are gathered: what
    // it changes in the bands counts, while a change of paper comes too late.
    if (def.beforePrint)
        def.beforePrint();
    const double usable = layout.paintRect(QPageLayout::Millimeter).height();
    constexpr double kMeasureScale = 1200 / 25.4;

    auto bandsOf = [&](BandType t) {
        std::vector<const Band *> out;
        for (const auto &b : def.bands) {
            if (b->type == t)
                out.push_back(b.get());
        }
        return out;
    };
    const auto pageHeaders = bandsOf(BandType::PageHeader);
    const auto pageFooters = bandsOf(BandType::PageFooter);
    const auto titles = bandsOf(BandType::Title);
    const auto columnHeaders = bandsOf(BandType::ColumnHeader);
    const auto details = bandsOf(BandType::Detail);
    const auto summaries = bandsOf(BandType::Summary);
    const auto groupHeaders = bandsOf(BandType::GroupHeader);
    const auto groupFooters = bandsOf(BandType::GroupFooter);
    // Group levels follow the order of their headers; a footer belongs to the header of its field.
    std::vector<QString> groupFields;
    // The first header's field is the outermost level. A footer whose field has no header gets a
    // level of its own after those of the headers.
    for (const Band *b : groupHeaders) {
        if (std::find(groupFields.begin(), groupFields.end(), b->groupField) == groupFields.end())
            groupFields.push_back(b->groupField);
    }
    for (const Band *b : groupFooters) {
        if (std::find(groupFields.begin(), groupFields.end(), b->groupField) == groupFields.end())
            groupFields.push_back(b->groupField);
    }

    std::vector<std::unique_ptr<Document::Page>> pages;
    // Room the page's footers take: first-page footers count on the first page only.
    auto footerRoom = [&]() {
        // Room is reserved for a visible footer even if its condition or handler later keeps it
        // from printing. A roll reserves none, because its footers follow directly after the
        // content.
        double h = 0;
        for (const Band *b : pageFooters) {
            if (b->visible && (!b->firstPageOnly || pages.size() <= 1))
                h += b->height;
        }
        return roll ? 0.0 : h;
    };

    // Running sums: one accumulator per sum element, reset at its scope's start.
    std::map<const Element *, double> acc;
    auto resetSums = [&](const std::vector<const Band *> &bands) {
        for (const Band *b : bands) {
            for (const auto &e : b->elements) {
                if (dynamic_cast<const SumElement *>(e.get()))
                    acc[e.get()] = 0;
            }
        }
    };
    auto addRow = [&](int row) {
        // Adds the row to all the accumulators at once; they differ in when they are reset. A sum
        // in a band that is never reset, such as a detail band, is therefore a running total from
        // the first row. Null values are skipped.
        for (auto &[e, total] : acc) {
            const auto *s = static_cast<const SumElement *>(e);
            const Field *f = def.dataSet ? def.dataSet->findField(s->field) : nullptr;
            if (f) {
                const QVariant v = def.dataSet->valueAt(row, f);
                if (v.isValid() && !v.isNull())
                    total += v.toDouble();
            }
        }
    };
    resetSums(summaries);
    resetSums(pageFooters);
    for (const Band *b : groupFooters)
        resetSums({b});
    // Sum elements exist in acc only once reset: make sure every one is known.
    for (const auto &b : def.bands) {
        for (const auto &e : b->elements) {
            if (dynamic_cast<const SumElement *>(e.get()))
                acc.emplace(e.get(), 0);
        }
    }

    // Where the next band goes, in millimetres from the top of the printable area.
    double y = 0;
    // The row last begun, given to footers and page headers. It stays -1 until the first row is
    // reached, so they print without field values in an empty report.
    int lastRow = -1;

    auto snapshot = [&](const Band *b) {
        std::map<const Element *, double> s;
        for (const auto &e : b->elements) {
            if (dynamic_cast<const SumElement *>(e.get()))
                s[e.get()] = acc[e.get()];
        }
        return s;
    };
    // A band grows to the lowest edge its elements need, unless its height is fixed. It is
    // measured after prepare, so that what the handler changed is taken into account.
    auto heightOf = [&](const Band *b, int row) {
        Context c;
        c.row = row;
        c.dataSet = def.dataSet;
        double h = b->height;
        if (b->fixedHeight)
            return h;
        for (const auto &e : b->elements)
            h = std::max(h, e->neededHeight(c, kMeasureScale));
        return h;
    };
    auto printable = [&](const Band *b, int row) {
        if (!b->printWhen)
            return true;
        Context c;
        c.row = row;
        c.dataSet = def.dataSet;
        c.page = int(pages.size());
        return b->printWhen(c);
    };
    // Whether the band prints now; its handler runs first, then its controls are kept.
    auto prepare = [&](const Band *b, int row, FrozenStates &frozen) {
        // The order matters: the handler runs only for a band that would otherwise print, so it
        // cannot bring back a band that is hidden. A band refused at any of these steps takes no
        // room.
        if (!b->visible || !printable(b, row) || (b->firstPageOnly && pages.size() > 1))
            return false;
        if (b->beforePrint) {
            bool print = true;
            b->beforePrint(print);
            if (!print)
                return false;
        }
        frozen = freeze(*b, bool(b->beforePrint) || bool(def.pageStarted));
        return true;
    };
    // Declared before it is filled because the two need each other: placing a band may start a
    // page, and starting a page places its headers.
    std::function<void()> newPage;
    // The row of cells a band of several columns is filling: the next cell, and the height
    // of the tallest cell so far. Any other band starts below the row.
    int column = 0;
    double rowHeight = 0;
    auto endColumns = [&]() {
        if (column == 0)
            return;
        y += rowHeight;
        column = 0;
        rowHeight = 0;
    };
    auto placeInColumns = [&](const Band *b, int row) {
        FrozenStates frozen;
        if (!prepare(b, row, frozen))
            return;
        const double h = heightOf(b, row);
        // The page break is checked only at the first cell, so a row of cells is not split between
        // two pages. The small tolerance absorbs the rounding of summed heights.
        if (column == 0 && y + h > usable - footerRoom() + 1e-6)
            newPage();
        // Cells of width 60 with a spacing of 5 start at 0, 65 and 130.
        const double left = column * (b->columnWidth + b->columnSpacing);
        pages.back()->placements.push_back(
            {b, y, h, row, snapshot(b), std::move(frozen), left, QColor(), 0, 0});
        rowHeight = std::max(rowHeight, h);
        if (++column >= b->columns)
            endColumns();
    };
    // Puts one band at y and moves y below it, starting a page first when it does not fit. With
    // 277 mm usable, a footer of 10 and y at 262, a band of 6 would end at 268, past 267, and goes
    // to the next page. atPageTop switches the check off for the bands newPage itself places,
    // which would otherwise start pages without end. A band taller than a page is placed after one
    // break all the same.
    auto place = [&](const Band *b, int row, bool atPageTop) {
        if (b->columns > 1) {
            placeInColumns(b, row);
            return;
        }
        endColumns();
        FrozenStates frozen;
        if (!prepare(b, row, frozen))
            return;
        const double h = heightOf(b, row);
        if (!atPageTop && y + h > usable - footerRoom() + 1e-6) {
            newPage();
            // A page's start may move elements (a wider page after the first): the band is
            // kept as it stands on its new page.
            for (auto &[e, f] : frozen) {
                f.rect = e->rect;
                f.visible = e->visible;
            }
        }
        pages.back()->placements.push_back(
            {b, y, h, row, snapshot(b), std::move(frozen), 0, b->background, b->backgroundLeft, b->backgroundWidth});
        y += h;
    };
    // Detail bands of one record; a run of bottom-aligned bands goes to the page's foot.
    auto placeDetails = [&](int row) {
        const double limit = usable - footerRoom();
        for (size_t i = 0; i < details.size(); ++i) {
            // This band and the ones after it marked withSubRows repeat as a block. With two
            // sub-rows, bands A and B print as A, B, A, B. The sub-row's index takes the place of
            // the record's row, and with no sub-rows the whole block is skipped.
            if (details[i]->subRows) {
                size_t end = i + 1;
                while (end < details.size() && details[end]->withSubRows)
                    ++end;
                const int n = details[i]->subRows();
                for (int sub = 0; sub < n; ++sub) {
                    if (details[i]->selectSubRow)
                        details[i]->selectSubRow(sub);
                    for (size_t k = i; k < end; ++k)
                        place(details[k], sub, false);
                    if (def.progress)
                        def.progress(sub + 1, n);
                }
                // The loop's own increment then leads to the first band after the block.
                i = end - 1;
                continue;
            }
            if (!details[i]->alignToBottom) {
                place(details[i], row, false);
                continue;
            }
            endColumns();
            std::vector<std::pair<const Band *, FrozenStates>> run;
            double total = 0;
            // The whole run is prepared and measured before any of it is placed, so that it moves
            // to a new page as one piece.
            for (; i < details.size() && details[i]->alignToBottom; ++i) {
                FrozenStates frozen;
                if (prepare(details[i], row, frozen)) {
                    total += heightOf(details[i], row);
                    run.emplace_back(details[i], std::move(frozen));
                }
            }
            // The inner loop stopped one past the run and the outer one will step forward again;
            // without this a band would be skipped.
            --i;
            if (run.empty())
                continue;
            if (y + total > limit + 1e-6)
                newPage();
            // With a limit of 267 and a run of 40 the run starts at 227, or right at y when the
            // content already reaches further down.
            y = std::max(y, limit - total);
            for (auto &[b, frozen] : run) {
                const double h = heightOf(b, row);
                pages.back()->placements.push_back(
                    {b, y, h, row, snapshot(b), std::move(frozen), 0, QColor(), 0, 0});
                y += h;
            }
        }
    };
    // Prints the footers of the page being left, before anything of the next page starts. They
    // take their plain height and do not grow, to match the room footerRoom reserved. The very
    // first call finds no page and does nothing.
    auto closePage = [&]() {
        if (pages.empty())
            return;
        double fy = roll ? y : usable - footerRoom();
        for (const Band *b : pageFooters) {
            FrozenStates frozen;
            if (prepare(b, lastRow, frozen)) {
                pages.back()->placements.push_back(
                    {b, fy, b->height, lastRow, snapshot(b), std::move(frozen), 0, b->background, b->backgroundLeft, b->backgroundWidth});
                fy += b->height;
            }
        }
        // Cuts the roll to its content: footers ending at 120 mm with margins of 3 above and below
        // give a sheet of 126 mm.
        if (roll) {
            const QMarginsF m = layout.margins(QPageLayout::Millimeter);
            pages.back()->layout = QPageLayout(customPaper(def.rollWidthMm, fy + m.top() + m.bottom()),
                                               QPageLayout::Portrait, m, QPageLayout::Millimeter);
        }
    };
    newPage = [&]() {
        closePage();
        auto pg = std::make_unique<Document::Page>();
        pg->layout = layout;
        pg->dataSet = def.dataSet;
        // Called after the old page's footers are frozen and before the overlay, underlay and
        // headers of the new page, so that what it changes shows from this page on. The number it
        // gets is that of the page about to start.
        if (def.pageStarted)
            def.pageStarted(int(pages.size()) + 1);
        pg->overlay = def.overlay.get();
        if (def.overlay)
            pg->overlayFrozen = freeze(*def.overlay);
        pg->underlay = def.underlay.get();
        if (def.underlay)
            pg->underlayFrozen = freeze(*def.underlay);
        // The page must be in the list before its headers are placed: place writes to the last
        // page, and conditions take the page number from the list's size.
        pages.push_back(std::move(pg));
        y = 0;
        column = 0;
        rowHeight = 0;
        // The sums start again only here, after closePage has kept the old page's totals with its
        // footers.
        resetSums(pageFooters);
        for (const Band *b : pageHeaders)
            place(b, lastRow, true);
        if (pages.size() == 1) {
            for (const Band *b : titles)
                place(b, -1, true);
        }
        for (const Band *b : columnHeaders)
            place(b, lastRow, true);
    };

    // The first page starts before any row is read, so a report without rows still prints its
    // headers and titles.
    newPage();
    const bool byRecords = bool(def.recordCount);
    // Without a record count or a dataset the details print once, with row -1, as suits a form
    // made of labels.
    const int rows = byRecords ? def.recordCount() : def.dataSet ? def.dataSet->recordCount() : 1;
    auto hasRow = [&](int row) {
        // When nextRecord is given it alone decides where the report ends, and the count serves
        // only the progress reports. It receives the record's number counted from 1.
        if (byRecords && def.nextRecord)
            return def.nextRecord(row + 1);
        return row < rows;
    };
    std::vector<QVariant> current(groupFields.size());
    auto groupValue = [&](size_t level, int row) {
        const Field *f = def.dataSet ? def.dataSet->findField(groupFields[level]) : nullptr;
        return f ? def.dataSet->valueAt(row, f) : QVariant();
    };
    auto footersFrom = [&](size_t level) {
        // Closes groups from the innermost up to the given level: with three levels and level 1 it
        // prints the footers of 2 and then of 1. The index is unsigned, so it is compared before
        // it is lowered, which lets the loop end at level 0.
        for (size_t l = groupFields.size(); l-- > level;) {
            for (const Band *b : groupFooters) {
                if (b->groupField == groupFields[l])
                    place(b, lastRow, false);
            }
        }
    };
    int done = 0;
    for (int row = 0; hasRow(row); ++row) {
        done = row + 1;
        const int dataRow = def.dataSet || byRecords ? row : -1;
        // The outermost level whose value changed; the number of levels means none did. Every
        // level inside it restarts too, even with an equal value: going from state A, city X to
        // state B, city X closes and opens both groups.
        size_t changed = groupFields.size();
        for (size_t l = 0; l < groupFields.size(); ++l) {
            const QVariant v = groupValue(l, row);
            if (row == 0 || v != current[l]) {
                changed = l;
                break;
            }
        }
        if (changed < groupFields.size()) {
            // The footers print before the sums are reset and while lastRow is still the previous
            // row, so they show the group that has just ended. The first row has no group to
            // close.
            if (row > 0)
                footersFrom(changed);
            for (size_t l = changed; l < groupFields.size(); ++l) {
                current[l] = groupValue(l, row);
                for (const Band *b : groupFooters) {
                    if (b->groupField == groupFields[l])
                        resetSums({b});
                }
                for (const Band *b : groupHeaders) {
                    if (b->groupField == groupFields[l])
                        place(b, dataRow, false);
                }
            }
        }
        // The row is added after the old groups' footers have printed and before its own details,
        // so it counts in the new group and a sum in a detail band includes its own row.
        if (def.dataSet)
            addRow(row);
        lastRow = dataRow;
        placeDetails(dataRow);
        if (def.progress)
            def.progress(done, rows);
    }
    // Closes all the groups still open after the last row. Without rows no group was opened, so
    // there is nothing to close.
    if (done > 0)
        footersFrom(0);
    for (const Band *b : summaries)
        place(b, lastRow, false);
    closePage();

    // The total is known only now. drawPage takes the page marks from these two numbers.
    const int count = int(pages.size());
    for (int i = 0; i < count; ++i) {
        pages[size_t(i)]->number = i + 1;
        pages[size_t(i)]->count = count;
    }
    doc.m_pages = std::move(pages);
    return doc;
}

} // namespace Report
