#pragma once

#include "platform/report/Barcode.h"

#include <QImage>
#include <QLineF>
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

// What an element may ask while it is drawn.
class Context
{
public:
    int page = 0;      // 1-based
    int pageCount = 0;
    int row = -1;      // data row of a detail or group band, -1 elsewhere
    const ClientDataSet *dataSet = nullptr;
    const std::map<const Element *, double> *sums = nullptr;

    // A field of the current row (the last row for footers and the summary).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const; // as the field displays it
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
    QRectF rect; // millimetres, relative to the band's top left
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
    // The sum of a numeric field over the band's scope: the group in a group footer, the
    // page in a page footer, the whole report in the summary.
    Band &sum(const QRectF &mm, const QString &fieldName, const QString &numberFormat = QStringLiteral("#,##0.00"),
              const TextStyle &style = {});
    Band &image(const QRectF &mm, const QImage &image);
    Band &line(const QLineF &mm, double widthMm = 0.2);
    Band &frame(const QRectF &mm, double widthMm = 0.2);
    Band &barcode(const QRectF &mm, Barcode::Kind kind, std::function<QString(const Context &)> data);

    BandType type;
    double height;
    QString groupField;
    std::function<bool(const Context &)> printWhen;
    std::vector<std::unique_ptr<Element>> elements;
};

class Definition
{
public:
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // millimetres
    const ClientDataSet *dataSet = nullptr; // no dataset: the detail band prints once

    Band &addBand(BandType type, double heightMm, const QString &groupField = {});
    std::vector<std::unique_ptr<Band>> bands;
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
    void drawPage(QPainter &painter, int page, double mmToDevice) const; // page is 0-based
    QImage pageImage(int page, double dpi = 96) const;
    bool toPdf(const QString &file, QString *error = nullptr) const;
    bool print(QPrinter &printer) const;
    // Appends the pages of another report (several reports printed as one job).
    void append(Document &&other);

    struct Placement;
    struct Page;

private:
    friend Document render(const Definition &definition);
    std::vector<std::unique_ptr<Page>> m_pages;
    QPageLayout m_layout;
};

Document render(const Definition &definition);

} // namespace Report
