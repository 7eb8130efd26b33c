#pragma once

#include "platform/report/Barcode.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QStringList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ClientDataSet;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Band reports: a report is a list of bands (title, page header, column header, group header
// and footer by field, detail, summary, page footer) holding elements placed in millimetres
// within the band. The detail band prints once per row of the report's dataset. Rendering
// lays the bands out on pages first, so every page knows the page count, then draws them on
// a preview, a PDF or a printer.
namespace Report {

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct TextStyle
{
    QString family = QStringLiteral("Liberation Sans");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // memo text wraps and may make its band taller
    // Degrees counter-clockwise; 90 reads from bottom to top (texts along a sheet's edge).
    double rotation = 0;
    QColor color; // black when not set
};

inline TextStyle bold(double pointSize = 9, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextStyle s;
    s.pointSize = pointSize;
    s.bold = true;
    s.align = align;
    return s;
}

inline TextStyle plain(double pointSize = 9, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextStyle s;
    s.pointSize = pointSize;
    s.align = align;
    return s;
}

class Element;

// What an element showed when its band was laid out: the content that a handler had set
// (a label's caption, a memo's lines, a picture), whether it was visible, where it stood and
// its background (handlers move, resize, hide and colour elements record by record).
struct Frozen
{
    QVariant state;
    bool visible = true;
    QRectF rect;
    QColor background;
};
using FrozenStates = std::map<const Element *, Frozen>;

// A text as it is placed on a page, for writers that keep texts apart from the drawing.
struct TextRun
{
    QRectF area; // device units
    QString text;
    TextStyle style;
};

// What an element may ask while it is drawn.
class Context
{
public:
    int page = 0;      // 1-based
    int pageCount = 0;
    int row = -1;      // data row or record (from 0) of a detail or group band, -1 elsewhere
    const ClientDataSet *dataSet = nullptr;
    const std::map<const Element *, double> *sums = nullptr;
    const FrozenStates *frozen = nullptr;
    // When set, texts are handed here instead of being painted.
    std::vector<TextRun> *textSink = nullptr;

    // A field of the current row (the last row for footers and the summary).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const; // as the field displays it
    // The element's content as its band was laid out (its current content when not frozen).
    QVariant stateOf(const Element *element) const;
};

class Element
{
public:
    explicit Element(const QRectF &mm) : rect(mm) {}
    virtual ~Element() = default;
    // Draws in device units; mmToDevice converts millimetres.
    virtual void draw(QPainter &painter, const Context &context, const QRectF &area,
                      double mmToDevice) const = 0;
    // Height the element needs (stretching memos), in millimetres.
    virtual double neededHeight(const Context &, double mmToDevice) const { return rect.bottom(); }
    // The content a band's handler may change; kept with each placement of the band, so
    // every record prints what was set for it. Invalid for elements computed while drawn.
    virtual QVariant state() const { return {}; }
    QRectF rect; // millimetres, relative to the band's top left
    bool visible = true;
    QColor background; // filled behind the element when valid
};

// Controls whose content a band's before-print handler sets for each record.

// One line of text (a label).
class Label : public Element
{
public:
    Label(const QRectF &mm, const QString &caption, const TextStyle &style)
        : Element(mm), Caption(caption), style(style)
    {
    }
    void draw(QPainter &painter, const Context &context, const QRectF &area,
              double mmToDevice) const override;
    // The caption and the font size (a handler may shrink a long text).
    QVariant state() const override;
    QString Caption;
    TextStyle style;
    // The font loses one point at a time (down to minPointSize) until the caption fits the
    // label's width less spareMm.
    bool shrinkToFit = false;
    double minPointSize = 4;
    double spareMm = 0;
};

// The width of a text in millimetres in a style.
double textWidthMm(const QString &text, const TextStyle &style);
// The largest size from style's down to minPointSize, one point at a time, at which the text
// fits widthMm.
double fittingPointSize(const QString &text, const TextStyle &style, double widthMm,
                        double minPointSize = 4);

// Lines of text in a fixed box: long lines wrap, what does not fit is cut off.
class Memo : public Element
{
public:
    Memo(const QRectF &mm, const TextStyle &style) : Element(mm), style(style) {}
    void draw(QPainter &painter, const Context &context, const QRectF &area,
              double mmToDevice) const override;
    QVariant state() const override { return Lines; }
    QStringList Lines;
    TextStyle style;
};

// A picture scaled into its box, keeping its proportions, centred (or at the top left).
class Picture : public Element
{
public:
    Picture(const QRectF &mm, bool center) : Element(mm), center(center) {}
    void draw(QPainter &painter, const Context &context, const QRectF &area,
              double mmToDevice) const override;
    QVariant state() const override { return Image; }
    QImage Image;
    bool center;
};

// A barcode whose data a handler sets; the bars fill the box less a quiet margin at each side.
// A QR code keeps its square inside the box.
class BarcodeBox : public Element
{
public:
    BarcodeBox(const QRectF &mm, Barcode::Kind kind, double marginMm)
        : Element(mm), kind(kind), marginMm(marginMm)
    {
    }
    Barcode::Options options;
    void draw(QPainter &painter, const Context &context, const QRectF &area,
              double mmToDevice) const override;
    QVariant state() const override { return Caption; }
    QString Caption;
    Barcode::Kind kind;
    double marginMm;
};

class Band
{
public:
    Band(BandType type, double heightMm, const QString &groupField)
        : type(type), height(heightMm), groupField(groupField)
    {
    }

    // Fixed text; "%PAGE%" and "%PAGES%" become the page number and the page count.
    Band &text(const QRectF &mm, const QString &text, const TextStyle &style = {});
    // The display text of a field of the current row (or formatted with a number pattern).
    Band &field(const QRectF &mm, const QString &fieldName, const TextStyle &style = {},
                const QString &numberFormat = {});
    Band &expression(const QRectF &mm, std::function<QString(const Context &)> fn,
                     const TextStyle &style = {});
    // A computed text whose colour depends on what it shows (a negative balance in red).
    Band &expression(const QRectF &mm, std::function<QString(const Context &)> fn,
                     const TextStyle &style, std::function<QColor(const Context &)> color);
    // The sum of a numeric field over the band's scope: the group in a group footer, the
    // page in a page footer, the whole report in the summary.
    Band &sum(const QRectF &mm, const QString &fieldName, const QString &numberFormat = QStringLiteral("#,##0.00"),
              const TextStyle &style = {});
    Band &image(const QRectF &mm, const QImage &image);
    Band &line(const QLineF &mm, double widthMm = 0.2, Qt::PenStyle style = Qt::SolidLine);
    Band &frame(const QRectF &mm, double widthMm = 0.2);
    Band &barcode(const QRectF &mm, Barcode::Kind kind, std::function<QString(const Context &)> data);

    // Controls for bands that a before-print handler fills.
    Label &label(const QRectF &mm, const QString &caption = {}, const TextStyle &style = {});
    Memo &memo(const QRectF &mm, const TextStyle &style = {});
    Picture &picture(const QRectF &mm, bool center = true);
    BarcodeBox &barcodeBox(const QRectF &mm, Barcode::Kind kind, double marginMm = 0);
    // Every element the band holds now, drawn once more dxMm further right (two copies of a
    // slip side by side); elements added afterwards are not copied.
    void copyAcross(double dxMm);

    BandType type;
    double height;
    QString groupField;
    std::function<bool(const Context &)> printWhen;
    // A hidden band is left out (its handler does not run); handlers of earlier bands of the
    // same record may show or hide it.
    bool visible = true;
    // Runs each time the band is about to be laid out (once per record for a detail band),
    // before its controls are kept for the page; clearing print leaves it out this time.
    std::function<void(bool &print)> beforePrint;
    // Placed at the foot of the page instead of below the previous band. Consecutive
    // bottom-aligned bands stack there in their order; the page is full after them.
    bool alignToBottom = false;
    // Keeps its height whatever its elements need (they may reach past it); otherwise the
    // band grows to hold its elements and stretching memos.
    bool fixedHeight = false;
    // Printed on the first page of its report only (page headers and footers, column
    // headers); a first-page footer reserves its room on that page alone.
    bool firstPageOnly = false;
    // Filled behind the whole band when valid; kept per placement, so a handler may colour
    // one record's band (alternate item rows).
    QColor background;
    // Where that background lies across the band, in millimetres from its left; a width of
    // 0 reaches the right margin.
    double backgroundLeft = 0;
    double backgroundWidth = 0;
    // Rows inside a record: a detail band with subRows prints subRows() times for its record,
    // and the detail bands after it marked withSubRows print with it each time (an item line
    // and the line of its notes). selectSubRow(i) runs before each row's handlers; the
    // context's row is the row from 0.
    std::function<int()> subRows;
    std::function<void(int row)> selectSubRow;
    bool withSubRows = false;
    // A detail band of several columns (labels on a sheet): each record takes the next cell
    // across, left to right, and the next row down once the row is full. columnWidth and
    // columnSpacing are in millimetres; the band's elements are placed within one cell.
    int columns = 1;
    double columnWidth = 0;
    double columnSpacing = 0;
    std::vector<std::unique_ptr<Element>> elements;
};

// An element drawn once more further across its band: the second copy of a slip printed
// twice side by side on one sheet. It shows what its source shows for the same record, and
// is hidden whenever its source is.
class Copy : public Element
{
public:
    Copy(const Element *source, double dxMm) : Element(source->rect.translated(dxMm, 0)), source(source) {}
    void draw(QPainter &painter, const Context &context, const QRectF &area,
              double mmToDevice) const override;
    double neededHeight(const Context &context, double mmToDevice) const override
    {
        return source->neededHeight(context, mmToDevice);
    }
    const Element *source;
};

// A paper of its own size in millimetres (labels, slips), never snapped to a standard size.
QPageSize customPaper(double widthMm, double heightMm);

class Definition
{
public:
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // millimetres
    const ClientDataSet *dataSet = nullptr; // no dataset: the detail band prints once

    // A report fed by records instead of a dataset: recordCount gives how many there are,
    // and nextRecord makes record n (from 1) the current one, answering false past the last
    // (without it, records 1 to recordCount() print). Context::row is the record from 0.
    std::function<int()> recordCount;
    std::function<bool(int record)> nextRecord;
    // Runs once before the pages are laid out.
    std::function<void()> beforePrint;
    // Runs as each page starts (page from 1), before its headers; the underlay and overlay
    // are kept for the page after it.
    std::function<void(int page)> pageStarted;
    // Continuous roll paper of this width in millimetres (80, 58): one page as long as the
    // report, no page breaks. Zero for sheets.
    double rollWidthMm = 0;
    // Keywords of the PDF's document information.
    QString keywords;
    // Told after each record is laid out (record from 1, the count).
    std::function<void(int record, int count)> progress;

    Band &addBand(BandType type, double heightMm, const QString &groupField = {});
    // Elements drawn on every page, placed from the sheet's top left corner (not the
    // margins): marks along the sheet's edge.
    Band &pageOverlay();
    // Elements drawn behind the bands of every page, placed like the overlay's: a watermark.
    Band &pageUnderlay();

    std::vector<std::unique_ptr<Band>> bands;
    std::unique_ptr<Band> overlay;
    std::unique_ptr<Band> underlay;
};

// A report laid out on pages, ready to be drawn.
class Document
{
public:
    Document();
    ~Document();
    Document(Document &&) noexcept;
    Document &operator=(Document &&) noexcept;

    int pageCount() const;
    QPageLayout pageLayout() const;
    QPageLayout pageLayout(int page) const; // page is 0-based
    // The report's title: the PDF's document title and the HTML page's title.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString &keywords) { m_keywords = keywords; }
    // The page number within its own report and that report's page count (page 0-based):
    // documents appended to one job keep numbering their own pages.
    int pageNumber(int page) const;
    int pageCountOf(int page) const;
    // Page is 0-based. With a text sink in the context, texts go there instead.
    void drawPage(QPainter &painter, int page, double mmToDevice,
                  std::vector<TextRun> *textSink = nullptr) const;
    QImage pageImage(int page, double dpi = 96) const;
    bool toPdf(const QString &file, QString *error = nullptr) const;
    // One HTML file holding every page: the drawing as an embedded image, the texts as text
    // placed over it, each page at its paper size.
    bool toHtml(const QString &file, QString *error = nullptr) const;
    // A workbook of one sheet (xlsx content) holding the texts of every page on rows and
    // columns: texts at one height share a row, texts whose boxes start at one place across
    // share a column; a number written with a decimal comma is a number of the sheet.
    bool toWorkbook(const QString &file, QString *error = nullptr) const;
    // A draft for a dot-matrix printer, sent to it as it is: each page as lines of text in
    // condensed print (17 characters and 6 lines to the inch), every text where it stands on
    // the page (pushed right rather than over another), letters without their accents, a form
    // feed after each page.
    bool toDraft(const QString &file, QString *error = nullptr) const;
    // One image file per page in the format of the file's extension (jpg, png): page 1
    // under the name given, page n with "-n" before the extension. The names written go to
    // *written.
    bool toImages(const QString &file, int dpi, QStringList *written = nullptr,
                  QString *error = nullptr) const;
    // Copies are collated; a printer that makes copies itself is asked to, otherwise the
    // pages are sent that many times. pagePrinted, when given, is told after each page sent
    // (pages sent so far, pages to send).
    bool print(QPrinter &printer, int copies = 1,
               const std::function<void(int sent, int total)> &pagePrinted = {}) const;
    // Appends the pages of another report (several reports printed as one job).
    void append(Document &&other);

    struct Placement;
    struct Page;

private:
    friend Document render(const Definition &definition);
    std::vector<std::unique_ptr<Page>> m_pages;
    QPageLayout m_layout;
    QString m_title;
    QString m_keywords;
};

Document render(const Definition &definition);

} // namespace Report
