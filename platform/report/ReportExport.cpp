// The HTML, workbook, draft and image writers of a laid-out report.
#include "platform/report/Report.h"

#include "platform/Exceptions.h"
#include "platform/report/GridExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace Report {

namespace {

// Resolution of the drawing behind an HTML page: bars of a boleto's barcode stay whole
// pixels wide when the page is printed from a browser.
constexpr double kHtmlDpi = 200;

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString mm(double value)
{
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

// Turns one text into an absolutely placed div. `deviceToMm` takes the units the run was collected
// in to millimetres: toHtml passes 1/k for its pixel boxes. Horizontal alignment becomes
// justify-content and text-align, vertical alignment becomes align-items, and a text with neither
// stays at the left and top.
QString textDiv(const TextRun &run, double deviceToMm)
{
    const TextStyle &s = run.style;
    QRectF r(run.area.x() * deviceToMm, run.area.y() * deviceToMm, run.area.width() * deviceToMm,
             run.area.height() * deviceToMm);
    const bool sideways = s.rotation != 0 && qRound(s.rotation / 90) % 2 != 0;
    // CSS turns a box about its centre, so a text at a quarter turn needs its unturned box: the
    // same centre with width and height swapped. An area 10 wide and 40 high at (0,0) becomes 40
    // by 10 at (-15,15), and turning that covers the original area again. Half turns keep their
    // box, as qRound(180 / 90) is even.
    if (sideways) {
        const QPointF c = r.center();
        r = QRectF(c.x() - r.height() / 2, c.y() - r.width() / 2, r.height(), r.width());
    }
    QString justify = QStringLiteral("flex-start");
    QString textAlign = QStringLiteral("left");
    if (s.align & Qt::AlignHCenter) {
        justify = QStringLiteral("center");
        textAlign = QStringLiteral("center");
    } else if (s.align & Qt::AlignRight) {
        justify = QStringLiteral("flex-end");
        textAlign = QStringLiteral("right");
    }
    QString items = QStringLiteral("flex-start");
    if (s.align & Qt::AlignVCenter)
        items = QStringLiteral("center");
    else if (s.align & Qt::AlignBottom)
        items = QStringLiteral("flex-end");
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
    style += QStringLiteral("font-family:'%1',Arial,sans-serif;font-size:%2pt;")
                 .arg(s.family, QString::number(s.pointSize, 'f', 1));
    if (s.bold)
        style += QLatin1String("font-weight:bold;");
    if (s.italic)
        style += QLatin1String("font-style:italic;");
    // A wrapped text starts at the top whatever its vertical alignment, and what does not fit its
    // box is cut off.
    style += QStringLiteral("justify-content:%1;align-items:%2;text-align:%3;")
                 .arg(justify, s.wrap ? QStringLiteral("flex-start") : items, textAlign);
    if (s.wrap)
        style += QLatin1String("white-space:pre-wrap;overflow:hidden;");
    // CSS counts positive angles clockwise, hence the changed sign: a rotation of 90 is written as
    // rotate(-90deg).
    if (s.rotation != 0)
        style += QStringLiteral("transform:rotate(%1deg);").arg(-s.rotation);
    // Both strings go in with one `arg` call, so a "%1" or "%2" inside the report's own text is
    // not taken for a placeholder.
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n")
        .arg(style, htmlEscaped(run.text));
}

// QSaveFile writes to a temporary file and puts it in place only on commit. A failed open, a short
// write or a failed commit therefore leaves an existing file of that name as it was. `error` may
// be null.
bool writeFile(const QString &file, const QByteArray &bytes, QString *error)
{
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(file);
    return false;
}

// The texts of a page with their boxes in millimetres from the sheet's corner.
std::vector<TextRun> textsOf(const Document &document, int page)
{
    // A painter needs a device, and this tiny image is only that: whatever lands on it is thrown
    // away and the collected runs are what counts. The scale of 1.0 is what makes their boxes come
    // out in millimetres.
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter p(&scratch);
    std::vector<TextRun> runs;
    document.drawPage(p, page, 1.0, &runs);
    // Blank texts are dropped here, so the workbook gets no empty cells or rows from them, and the
    // draft can count on a text of at least one character.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const TextRun &r) { return r.text.trimmed().isEmpty(); }),
               runs.end());
    return runs;
}

// Texts whose middles lie within this of the first text of a line share the line.
constexpr double kSameLineMm = 1.5;
// Boxes that start within this of each other across the page share a column.
constexpr double kSameColumnMm = 2.0;

// The texts of a page in lines, top to bottom, each line's texts left to right.
std::vector<std::vector<const TextRun *>> linesOf(const std::vector<TextRun> &runs)
{
    std::vector<const TextRun *> sorted;
    for (const TextRun &r : runs)
        sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TextRun *a, const TextRun *b) {
        return a->area.center().y() < b->area.center().y();
    });
    std::vector<std::vector<const TextRun *>> lines;
    double top = 0;
    for (const TextRun *r : sorted) {
        // The distance is measured from the first text of the line, not from the previous one, so
        // a line cannot creep down the page. Middles at 10.0, 11.2 and 12.0 give two lines: 12.0
        // is 2.0 from the first, though only 0.8 from its neighbour.
        if (lines.empty() || r->area.center().y() - top > kSameLineMm) {
            lines.emplace_back();
            top = r->area.center().y();
        }
        lines.back().push_back(r);
    }
    for (auto &line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const TextRun *a, const TextRun *b) {
            return a->area.left() < b->area.left();
        });
    }
    return lines;
}

// "1.234,56" or "-0,5" as a number, with its count of decimals; false for any other text.
bool decimalNumber(const QString &text, double &value, int &decimals)
{
    static const QRegularExpression number(
        QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+),(\\d+)$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    bool ok = false;
    // Dots go first and the comma becomes the decimal point after that; the other way round the
    // decimal point would be removed too. "1.234,56" becomes "1234.56", and the third group, "56",
    // gives 2 decimals.
    value = QString(text.trimmed()).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'))
                .toDouble(&ok);
    decimals = int(m.capturedLength(3));
    return ok;
}

// A letter without its accent, and any other character beyond ASCII as "?": what every
// dot-matrix printer prints the same.
QByteArray plainAscii(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out.append(char(u));
        } else if (u == u'\n' || u == u'\t' || u == u'\r') {
            out.append(' ');
        } else {
            // Canonical decomposition puts the base letter first and the accent after it: "ç"
            // becomes "c" and a cedilla, and the "c" is kept. Characters with no such ASCII base
            // end as "?".
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            const char16_t b = base.isEmpty() ? 0 : base.at(0).unicode();
            out.append(b >= 0x20 && b < 0x7F ? char(b) : '?');
        }
    }
    return out;
}

} // namespace

// Works in two passes. The first gathers the texts of all the pages with their left edges, because
// the columns are shared by the whole document; the second places the texts in cells line by line.
// The pages must stay in `pages` until the end, as the lines point into them.
bool Document::toWorkbook(const QString &file, QString *error) const
{
    std::vector<std::vector<TextRun>> pages;
    std::vector<double> starts;
    for (int i = 0; i < pageCount(); ++i) {
        pages.push_back(textsOf(*this, i));
        for (const TextRun &r : pages.back())
            starts.push_back(r.area.left());
    }
    // The columns: the places across where boxes start, near ones taken as one.
    std::sort(starts.begin(), starts.end());
    std::vector<double> columns;
    for (double x : starts) {
        if (columns.empty() || x - columns.back() > kSameColumnMm)
            columns.push_back(x);
    }
    // Takes the last column that starts no further than the tolerance to the right of x. With
    // columns at 10 and 30, a text at 11.5 looks for 13.5 and gets column 0.
    const auto columnOf = [&columns](double x) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), x + kSameColumnMm);
        return int(std::max<std::ptrdiff_t>(it - columns.begin() - 1, 0));
    };

    QList<GridExport::WorkbookCell> cells;
    // Never set back between pages, so each page's lines follow directly below those of the page
    // before.
    int row = 0;
    for (const std::vector<TextRun> &page : pages) {
        for (const auto &line : linesOf(page)) {
            // Texts that fall in one cell go together, left to right.
            std::map<int, std::vector<const TextRun *>> inCells;
            for (const TextRun *r : line)
                inCells[columnOf(r->area.left())].push_back(r);
            for (const auto &[column, runs] : inCells) {
                GridExport::WorkbookCell cell;
                cell.row = row;
                cell.column = column;
                QStringList texts;
                for (const TextRun *r : runs) {
                    texts << r->text.trimmed();
                    cell.bold = cell.bold || r->style.bold;
                }
                const QString text = texts.join(QLatin1Char(' '));
                double value = 0;
                int decimals = 0;
                // The joined text is tested, so two amounts that share a cell, "1,00 2,00", stay
                // text. A number keeps its printed count of decimals through the format: two give
                // "#,##0.00".
                if (decimalNumber(text, value, decimals)) {
                    cell.value = value;
                    cell.numberFormat = QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
                } else {
                    cell.value = text;
                }
                cells << cell;
            }
            ++row;
        }
    }
    // The workbook writer reports failure by throwing `Error`; it is turned here into the false
    // and message that the other writers return.
    try {
        GridExport::writeWorkbook(file, cells);
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

// Lays each page on a grid of characters, 17 to the inch across and 6 lines to the inch down, and
// sends it as plain bytes. Positions are counted from the page's margins, so column 0 is the left
// margin.
bool Document::toDraft(const QString &file, QString *error) const
{
    constexpr double kCharacterMm = 25.4 / 17;
    constexpr double kLineMm = 25.4 / 6;
    // Reset, then condensed print.
    QByteArray out("\x1b@\x0f");
    for (int i = 0; i < pageCount(); ++i) {
        const QMarginsF margins = pageLayout(i).margins(QPageLayout::Millimeter);
        const QPointF origin(margins.left(), margins.top());
        std::vector<QByteArray> lines;
        for (const TextRun &r : textsOf(*this, i)) {
            const QByteArray text = plainAscii(r.text.trimmed());
            const QRectF box = r.area.translated(-origin);
            // Truncated to the line that holds the text's middle: 10 mm below the margin is 10 /
            // 4.23 = 2.36, so index 2, the third line. A text above the margin goes to the first
            // line.
            const int at = std::max(0, int(box.center().y() / kLineMm));
            qsizetype column = 0;
            // Each alignment fixes the edge that has to match on paper. For 8 characters, a right
            // edge at 100 mm is column 67 and the text starts at 59; a centre at 50 mm is column
            // 33 and it starts at 29.
            if (r.style.align & Qt::AlignRight)
                column = qRound(box.right() / kCharacterMm) - text.size();
            else if (r.style.align & Qt::AlignHCenter)
                column = qRound(box.center().x() / kCharacterMm) - text.size() / 2;
            else
                column = qRound(box.left() / kCharacterMm);
            column = std::max<qsizetype>(column, 0);
            if (qsizetype(lines.size()) <= at)
                lines.resize(size_t(at) + 1);
            QByteArray &line = lines[size_t(at)];
            // Never over another text: after it, one blank between.
            for (qsizetype c = column; c < std::min(line.size(), column + text.size()); ++c) {
                // On meeting a word, the text moves past its end and the scan starts again from
                // the new column, since another word may stand there. With "Total: 10" in the
                // line, a text meant for column 7 moves to 10, giving "Total: 10 5,00" for "5,00".
                if (line[c] != ' ') {
                    qsizetype end = c;
                    while (end < line.size() && line[end] != ' ')
                        ++end;
                    column = end + 1;
                    c = column - 1;
                }
            }
            // QByteArray::replace puts the text over existing bytes, so the line is first filled
            // with blanks up to the text's end.
            if (line.size() < column + text.size())
                line.append(QByteArray(column + text.size() - line.size(), ' '));
            line.replace(column, text.size(), text);
        }
        // Lines without text are written too, as they hold the vertical spacing. The form feed
        // then ends the sheet, so the next page starts at its top.
        for (const QByteArray &line : lines)
            out += line + "\r\n";
        out += '\f';
    }
    return writeFile(file, out, error);
}

// Each page is an image the size of the sheet with its texts as divs above it, which keeps them
// real text in the browser. The images are embedded as base64, so the result is one file that
// needs no others.
bool Document::toHtml(const QString &file, QString *error) const
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>%1</title>\n<style>\n"
        "body{background:#7f7f7f;margin:0}\n"
        ".pagina{position:relative;overflow:hidden;background:#fff;margin:8mm auto;"
        "page-break-after:always;break-after:page}\n"
        ".pagina img{position:absolute;left:0;top:0;width:100%;height:100%}\n"
        ".t{position:absolute;display:flex;white-space:pre;line-height:1.15;color:#000}\n"
        "@page{margin:0}\n@media print{body{background:#fff}.pagina{margin:0}}\n"
        "</style>\n</head>\n<body>\n")
                       .arg(htmlEscaped(m_title));
    // Pixels per millimetre, about 7.87: an A4 sheet of 210 by 297 mm becomes 1654 by 2339 pixels.
    // The same factor brings the text boxes back to millimetres below.
    const double k = kHtmlDpi / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        const QSizeF size = pageLayout(i).fullRect(QPageLayout::Millimeter).size();
        QImage image(QSize(qRound(size.width() * k), qRound(size.height() * k)),
                     QImage::Format_RGB32);
        // Qt converts point sizes to pixels by the device's resolution, so it is set before a
        // painter opens on the image.
        image.setDotsPerMeterX(qRound(kHtmlDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kHtmlDpi / 0.0254));
        image.fill(Qt::white);
        std::vector<TextRun> texts;
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&image);
            drawPage(p, i, k, &texts);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        html += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(size.width()), mm(size.height()));
        html += QStringLiteral("<img alt=\"\" src=\"data:image/png;base64,%1\">\n")
                    .arg(QString::fromLatin1(png.toBase64()));
        for (const TextRun &run : texts)
            html += textDiv(run, 1 / k);
        html += QLatin1String("</div>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    return writeFile(file, html.toUtf8(), error);
}

// The first page takes the given name and later ones get their number before the suffix:
// "nota.png" is followed by "nota-2.png". A failure stops at that page; files already saved stay,
// and `written`, if given, lists them.
bool Document::toImages(const QString &file, int dpi, QStringList *written, QString *error) const
{
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
    const QByteArray format = suffix.toLower().toLatin1();
    for (int i = 0; i < pageCount(); ++i) {
        const QString name = i == 0 ? file
                                    : QStringLiteral("%1-%2.%3").arg(stem).arg(i + 1).arg(suffix);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The suffix chooses the image format. Encoding goes to memory first, so a page that
        // cannot be encoded never touches its file.
        QImageWriter writer(&buffer, format);
        writer.setQuality(90);
        if (!writer.write(pageImage(i, dpi))) {
            if (error)
                *error = QStringLiteral("Não foi possível gravar a imagem %1: %2")
                             .arg(name, writer.errorString());
            return false;
        }
        if (!writeFile(name, bytes, error))
            return false;
        if (written)
            *written << name;
    }
    return true;
}

} // namespace Report
