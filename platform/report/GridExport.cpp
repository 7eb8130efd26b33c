/*
 * Writes a grid's data to a file as CSV, HTML, XML, RTF or an Excel workbook. exportWithDialog()
 * gets a file name, then write() takes a Sheet from the grid and gives it to the formatter of the
 * kind. The text formats are built whole in memory and go through saveFile(); the workbook is
 * filled cell by cell through libxlsxwriter into a temporary file. A Sheet copies only the titles
 * and otherwise points into the grid's data, so the dataset must stay open and unchanged until the
 * file is complete.
 */
#include "platform/report/GridExport.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/devices/DynamicLibrary.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace GridExport {

namespace {

// What an export reads of the grid: its dataset and its columns with their titles.
struct Sheet
{
    struct Column
    {
        // Only pointed to: a Sheet must not outlive the fields.
        Field *field;
        QString title;
    };

    // Set by sheetOf(); the methods below use it without a check.
    ClientDataSet *dataSet = nullptr;
    QList<Column> columns;

    int rowCount() const { return dataSet->recordCount(); }
    QVariant value(int row, int column) const
    {
        return dataSet->valueAt(row, columns[column].field);
    }
    // The text formats write this display text. The workbook takes value() where it can, so that
    // numbers and dates stay numbers there.
    QString text(int row, int column) const
    {
        return columns[column].field->displayTextOf(value(row, column));
    }
};

Sheet sheetOf(const DataSetModel &grid)
{
    Sheet sheet;
    sheet.dataSet = grid.dataSet();
    // Only a missing or closed dataset is refused; an open one without rows exports its titles
    // alone.
    if (!sheet.dataSet || !sheet.dataSet->active())
        throw Error(QStringLiteral("A grade não tem dados abertos para exportar."));
    for (int c = 0; c < grid.columnCount(); ++c) {
        // The formatters find a column's title, width and cells by this same position.
        sheet.columns.append({grid.fieldAt(c),
                              grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
    }
    if (sheet.columns.isEmpty())
        throw Error(QStringLiteral("A grade não tem colunas para exportar."));
    return sheet;
}

QString shownPath(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Text exports go through a save file, so a failure leaves no half-written file and an
// existing file as it was.
void saveFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(shownPath(fileName), file.errorString()));
    }
    // A throw before commit() succeeds makes the QSaveFile discard what it wrote.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(shownPath(fileName), file.errorString()));
    }
}

// --- CSV -----------------------------------------------------------------------------------

// ";" separates the cells because the numbers carry the decimal comma, as spreadsheets with
// Brazilian settings expect.
constexpr QChar kCsvSeparator = QChar(';');

QString csvCell(const QString &text)
{
    if (!text.contains(kCsvSeparator) && !text.contains('"') && !text.contains('\n')
        && !text.contains('\r')) {
        return text;
    }
    // Inside quotes a doubled quote stands for one: 5" pipe becomes "5"" pipe".
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

QByteArray csvOf(const Sheet &sheet)
{
    QString out;
    QStringList cells;
    for (const auto &column : sheet.columns)
        cells << csvCell(column.title);
    out += cells.join(kCsvSeparator) + QStringLiteral("\r\n");
    for (int r = 0; r < sheet.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < sheet.columns.size(); ++c)
            cells << csvCell(sheet.text(r, c));
        out += cells.join(kCsvSeparator) + QStringLiteral("\r\n");
    }
    // Separators, quotes and line ends are ASCII, so encoding the whole text at the end leaves the
    // cell structure as built.
    return Cp1252::encode(out);
}

// --- HTML ----------------------------------------------------------------------------------

const char *const kHtmlStyle =
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #808080; padding: 2px 6px; "
    "font-family: Arial, sans-serif; font-size: 10pt; }\n"
    "th { background-color: #D4D0C8; text-align: left; }\n"
    "td.numero { text-align: right; }";

// Markup characters become entities and every character beyond ASCII a character reference,
// so the page reads the same in any charset a browser assumes.
QString htmlText(const QString &text)
{
    QString out;
    // Goes by code points, not UTF-16 units: U+1F600 gives the single reference 128512 instead of
    // one for each surrogate.
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\n': out += QStringLiteral("<br>"); break;
        // Dropped, so that a CR and LF pair gives one line break.
        case '\r': break;
        default:
            // Leaves the switch, which drops the control character.
            if (c < 0x20 && c != '\t')
                break;
            if (c < 0x80)
                out += QChar(char16_t(c));
            else
                out += QStringLiteral("&#%1;").arg(quint32(c));
        }
    }
    return out;
}

QByteArray htmlOf(const Sheet &sheet)
{
    QStringList lines;
    // Each line is a copy, because the placeholders are replaced in it. The title is escaped; the
    // style goes in as it stands.
    for (QString line : htmlHeader()) {
        line.replace(QStringLiteral("<#TITLE>"), htmlText(htmlTitle()));
        line.replace(QStringLiteral("#STYLE"), QLatin1String(kHtmlStyle));
        lines << line;
    }
    lines << QStringLiteral("<table>");
    QString row = QStringLiteral("<tr>");
    for (const auto &column : sheet.columns)
        row += QStringLiteral("<th>") + htmlText(column.title) + QStringLiteral("</th>");
    lines << row + QStringLiteral("</tr>");
    for (int r = 0; r < sheet.rowCount(); ++r) {
        row = QStringLiteral("<tr>");
        for (int c = 0; c < sheet.columns.size(); ++c) {
            // The class has the cell aligned right by the rule in kHtmlStyle.
            row += sheet.columns[c].field->isNumeric() ? QStringLiteral("<td class=numero>")
                                                       : QStringLiteral("<td>");
            row += htmlText(sheet.text(r, c)) + QStringLiteral("</td>");
        }
        lines << row + QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>");
    lines << htmlFooter();
    // Loses nothing: htmlText() gives only ASCII, and so are the fixed parts.
    return (lines.join('\n') + '\n').toLatin1();
}

// --- XML -----------------------------------------------------------------------------------

// XML 1.0 cannot hold most control characters; they are left out.
QString xmlText(const QString &text)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        // The gaps between the ranges are the surrogates and U+FFFE and U+FFFF, which XML 1.0
        // excludes as well.
        const bool allowed = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF)
                             || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (allowed)
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// A field name as an element name: characters a name cannot hold become "_".
QString xmlName(const QString &fieldName)
{
    QString name;
    for (QChar ch : fieldName) {
        // Only ASCII letters and digits pass: "Preço 1" becomes "Pre_o_1".
        const bool ok = (ch.isLetterOrNumber() && ch.unicode() < 0x80) || ch == '_' || ch == '-'
                        || ch == '.';
        name += ok ? ch : QChar('_');
    }
    // A name cannot begin with a digit, "-" or ".", so "2VIA" becomes "_2VIA".
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == '_'))
        name.prepend('_');
    return name;
}

QByteArray xmlOf(const Sheet &sheet)
{
    QByteArray bytes;
    // The writer escapes markup in text and attributes by itself; xmlText() only has to remove
    // what no escape could carry.
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("grid"));
    xml.writeStartElement(QStringLiteral("columns"));
    QStringList names;
    for (const auto &column : sheet.columns) {
        // Worked out once for each column and used again in each row. Different fields can end up
        // with the same element name ("A B" and "A_B"), so the "field" attribute keeps the
        // original.
        names << xmlName(column.field->fieldName());
        xml.writeEmptyElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("field"), xmlText(column.field->fieldName()));
        xml.writeAttribute(QStringLiteral("title"), xmlText(column.title));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("rows"));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        xml.writeStartElement(QStringLiteral("row"));
        for (int c = 0; c < sheet.columns.size(); ++c)
            xml.writeTextElement(names[c], xmlText(sheet.text(r, c)));
        xml.writeEndElement();
    }
    // Closes "rows", then "grid".
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// --- Word (RTF) ----------------------------------------------------------------------------

// RTF is plain ASCII: characters beyond it are \u escapes, with the Windows-1252 byte (or "?")
// for readers that do not know them.
QString rtfText(const QString &text)
{
    QString out;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            // The space ends the control word and is not shown.
            out += QStringLiteral("\\line ");
        } else if (c == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += ch;
        } else {
            // Asked for one character at a time; as c is beyond ASCII here, "?" can only mean that
            // Windows-1252 has no byte for it.
            const QByteArray fallback = Cp1252::encode(QString(ch));
            out += QStringLiteral("\\u%1").arg(int(qint16(c)));
            out += fallback == "?" ? QStringLiteral("?")
                                   : QStringLiteral("\\'%1").arg(uchar(fallback.at(0)), 2, 16,
                                                                QChar('0'));
        }
    }
    return out;
}

// A4 portrait with margins of 1.5 cm, in twips.
constexpr int kRtfTextWidth = 11906 - 2 * 850;
// 110 twips are 5.5 points, the width allowed for a character of the cells' 9-point text (\fs18).
constexpr int kRtfTwipsPerChar = 110;

// Builds one table row: first its definition, with borders and the right edge of each cell, then
// the contents. RTF pairs each \cellx with a \cell by order, so `rights` and `texts` must have the
// same length, that of the sheet's columns.
QString rtfRow(const Sheet &sheet, const QList<int> &rights, const QStringList &texts,
               bool header)
{
    QString row = QStringLiteral("\\trowd\\trgaph57\\trleft0");
    // Has the row repeated at the top of each page the table reaches.
    if (header)
        row += QStringLiteral("\\trhdr");
    for (int right : rights) {
        row += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
        // Colour 1 is the grey in the colour table written by rtfOf().
        if (header)
            row += QStringLiteral("\\clcbpat1");
        row += QStringLiteral("\\cellx%1").arg(right);
    }
    row += '\n';
    for (int c = 0; c < texts.size(); ++c) {
        // Resets paragraph and character settings, so the bold or right alignment of one cell does
        // not run into the next.
        row += QStringLiteral("\\pard\\intbl\\plain\\f0\\fs18");
        if (header)
            row += QStringLiteral("\\b");
        else if (sheet.columns[c].field->isNumeric())
            row += QStringLiteral("\\qr");
        // The space ends the last control word; without it the cell's first letters would be read
        // as part of that word.
        row += ' ' + rtfText(texts[c]) + QStringLiteral("\\cell\n");
    }
    return row + QStringLiteral("\\row\n");
}

QByteArray rtfOf(const Sheet &sheet)
{
    // Columns as wide as the grid's fields, narrowed together when they pass the page.
    QList<int> widths;
    int total = 0;
    for (const auto &column : sheet.columns) {
        // The title counts too, so a narrow field under a long title gets a column the title fits.
        const int chars = qMax(column.field->displayWidth(), int(column.title.size()));
        widths << chars * kRtfTwipsPerChar;
        total += widths.last();
    }
    QList<int> rights;
    int right = 0;
    for (int w : widths) {
        // \cellx wants the distance from the left edge, hence the running sum. Two columns of
        // 11000 twips total 22000 against a text width of 10206: each shrinks to 5103, and the
        // edges are 5103 and 10206. The product is taken in 64 bits so that wide columns cannot
        // overflow it, and a total of 0 does not reach the division.
        right += total > kRtfTextWidth ? int(qint64(w) * kRtfTextWidth / total) : w;
        rights << right;
    }

    // The brace opened here is closed by the last piece appended below. The colour table starts
    // with an empty entry, the default colour, which makes the grey number 1.
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                 "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                                 "{\\colortbl;\\red212\\green208\\blue200;}\n"
                                 "\\paperw11906\\paperh16838\\margl850\\margr850"
                                 "\\margt850\\margb850\n");
    QStringList texts;
    for (const auto &column : sheet.columns)
        texts << column.title;
    out += rtfRow(sheet, rights, texts, true);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        texts.clear();
        for (int c = 0; c < sheet.columns.size(); ++c)
            texts << sheet.text(r, c);
        out += rtfRow(sheet, rights, texts, false);
    }
    // \pard leaves the table, and a plain paragraph follows it before the document is closed.
    out += QStringLiteral("\\pard\\plain\\f0\\fs18\\par\n}\n");
    // Loses nothing, as rtfText() has already turned characters beyond ASCII into escapes.
    return out.toLatin1();
}

// --- Excel workbook ------------------------------------------------------------------------

// The grid's number pattern as a workbook number format: digits, separators, "%", spaces
// and sections mean the same in both; quoted literals keep their quotes and any other
// character is escaped, so the workbook shows it as it is.
QString workbookNumberFormat(const QString &pattern)
{
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern[i];
        if (ch == '\'' || ch == '"') {
            // A quote without its partner makes the rest of the pattern a literal: the length -1
            // takes everything to the end.
            const int end = pattern.indexOf(ch, i + 1);
            const QString literal = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // Double quotes inside the literal are removed, as they would end it early.
            out += '"' + QString(literal).remove('"') + '"';
            if (end < 0)
                break;
            // Lands on the closing quote; the loop's own step then passes it.
            i = end;
        } else if (QStringLiteral("0#.,;% ").contains(ch)) {
            out += ch;
        } else {
            // The "R$" of "R$ #,##0.00" is escaped letter by letter, which gives "\R\$ #,##0.00".
            out += '\\';
            out += ch;
        }
    }
    return out;
}

// The grid's date pattern as a workbook date format: "n" (minutes) becomes "m", "z"
// (milliseconds) "0"; days, months, years, hours, seconds and am/pm read the same.
QString workbookDateFormat(const QString &pattern)
{
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern[i];
        const QChar lower = ch.toLower();
        if (ch == '\'' || ch == '"') {
            const int end = pattern.indexOf(ch, i + 1);
            // Quoted text is handled as in workbookNumberFormat().
            const QString literal = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += '"' + QString(literal).remove('"') + '"';
            if (end < 0)
                break;
            // Tested in the order written: "am/pm" has to be caught before the single letters, or
            // its "m" would be taken for a month.
            i = end;
        } else if (pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AM/PM");
            // With the loop's own step this passes all five characters.
            i += 4;
        } else if (lower == 'n') {
            // "hh:nn" becomes "hh:mm": a workbook reads "m" as minutes when it stands next to
            // hours or seconds, and as months elsewhere.
            out += 'm';
        } else if (lower == 'z') {
            out += '0';
        } else if (QStringLiteral("dmyhs/:- ").contains(lower)) {
            out += lower;
        } else {
            out += '\\';
            out += ch;
        }
    }
    return out;
}

// Chooses a column's workbook format from the field's type, then from its pattern if it has one.
// An empty answer means no format: Workbook::format() gives null for it, and the cells show in the
// general format.
QString workbookFormatOf(const Field *field)
{
    const QString &pattern = field->displayFormat();
    switch (field->dataType()) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        // Long codes would show in scientific notation under the general format.
        return pattern.isEmpty() ? QStringLiteral("0") : workbookNumberFormat(pattern);
    case FieldType::Float: case FieldType::Single: case FieldType::Currency: case FieldType::BCD:
        return pattern.isEmpty() ? QString() : workbookNumberFormat(pattern);
    // Dates and times need a format even without a pattern, since the cell holds a plain number
    // and would show as one.
    case FieldType::Date:
        return pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : workbookDateFormat(pattern);
    case FieldType::DateTime:
        return pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                 : workbookDateFormat(pattern);
    case FieldType::Time:
        return pattern.isEmpty() ? QStringLiteral("hh:mm:ss") : workbookDateFormat(pattern);
    default:
        return QString();
    }
}

bool isDateField(const Field *field)
{
    const FieldType t = field->dataType();
    return t == FieldType::Date || t == FieldType::DateTime || t == FieldType::Time;
}

// libxlsxwriter (and the zip library under it), loaded at the first workbook written; the
// names' types are those of its own declarations.
struct Xlsx
{
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::format_set_bold) setBold = nullptr;
    decltype(&::format_set_num_format) setNumFormat = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::worksheet_write_number) writeNumber = nullptr;
    decltype(&::lxw_strerror) errorText = nullptr;
    decltype(&::lxw_datetime_to_excel_datetime) excelDateTime = nullptr;
    // Empty when the functions were all found; otherwise the pointers above are null and must not
    // be called.
    QString problem;
};

const Xlsx &xlsx()
{
    // Runs once in the process, and the outcome is kept either way: after a failed load, later
    // exports report the same problem without trying again.
    static const Xlsx loaded = [] {
        Xlsx x;
        auto *library = new DynamicLibrary; // never unloaded: a workbook may be written later
        // Stops at the first name not found; a library that lacks one of them counts as not
        // loaded.
        const bool found = library->load(QStringLiteral("libxlsxwriter.so.4"))
                           && library->find(x.workbookNew, "workbook_new")
                           && library->find(x.addWorksheet, "workbook_add_worksheet")
                           && library->find(x.addFormat, "workbook_add_format")
                           && library->find(x.close, "workbook_close")
                           && library->find(x.setBold, "format_set_bold")
                           && library->find(x.setNumFormat, "format_set_num_format")
                           && library->find(x.writeString, "worksheet_write_string")
                           && library->find(x.writeNumber, "worksheet_write_number")
                           && library->find(x.errorText, "lxw_strerror")
                           && library->find(x.excelDateTime, "lxw_datetime_to_excel_datetime");
        if (found)
            return x;
        // A fresh object, so that no pointer found before the failure is handed out.
        Xlsx none;
        none.problem = QStringLiteral("a biblioteca libxlsxwriter.so.4 não pôde ser carregada (%1)")
                           .arg(library->erro());
        return none;
    }();
    return loaded;
}

// The workbook's number for a date, a date and time or a time of day (the fraction of a day);
// false for what it cannot hold (dates before 1900).
bool workbookDate(const Field *field, const QVariant &value, double &out)
{
    // A time value is taken as a fraction of the day even in a field of another type: 06:00 is
    // 21600000 ms of 86400000, which gives 0.25.
    if (field->dataType() == FieldType::Time || value.metaType().id() == QMetaType::QTime) {
        const QTime t = value.toTime();
        if (!t.isValid())
            return false;
        out = t.msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    const QDateTime dt = value.metaType().id() == QMetaType::QDate
                             ? QDateTime(value.toDate(), QTime(0, 0))
                             : value.toDateTime();
    // False is no error for writeSheet(), which then writes the display text in the cell.
    if (!dt.isValid() || dt.date().year() < 1900 || dt.date().year() > 9999)
        return false;
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds travel as a fraction of the seconds: 5 s and 250 ms are 5.25.
    lxw_datetime when = {d.year(), d.month(), d.day(), t.hour(), t.minute(),
                         t.second() + t.msec() / 1000.0};
    // Whole days with the time as the fraction: noon on 1 January 2000 gives 36526.5.
    out = xlsx().excelDateTime(&when);
    return true;
}

// Owns one library workbook with a single sheet and turns the library's error codes into Error.
// The constructor opens it, format(), text() and number() fill it, and close() writes it out.
// Formats belong to the workbook and are gone once it is closed.
class Workbook
{
public:
    // Writes to path; messages name the file as the user chose it.
    Workbook(const QString &path, const QString &shownName) : m_shownName(shownName)
    {
        if (!xlsx().problem.isEmpty()) {
            throw Error(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.")
                            .arg(shownPath(m_shownName), xlsx().problem));
        }
        m_book = xlsx().workbookNew(QFile::encodeName(path).constData());
        if (!m_book)
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        m_sheet = xlsx().addWorksheet(m_book, "Planilha1");
    }
    // Reached with an open book only when an exception cut the filling short; the result is
    // dropped, as a destructor must not throw. After close() there is nothing left to do.
    ~Workbook()
    {
        if (m_book)
            xlsx().close(m_book);
    }

    // Null stands for the general format, which the library accepts in place of one. Each other
    // call adds a new format to the workbook, so callers keep the answer and share it between
    // cells.
    lxw_format *format(const QString &numberFormat, bool bold = false)
    {
        if (numberFormat.isEmpty() && !bold)
            return nullptr;
        lxw_format *f = xlsx().addFormat(m_book);
        if (bold)
            xlsx().setBold(f);
        if (!numberFormat.isEmpty())
            xlsx().setNumFormat(f, numberFormat.toUtf8().constData());
        return f;
    }
    // Rows and columns count from 0, here and in number().
    void text(int row, int column, const QString &value, lxw_format *format = nullptr)
    {
        check(xlsx().writeString(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                     value.toUtf8().constData(), format));
    }
    void number(int row, int column, double value, lxw_format *format)
    {
        check(xlsx().writeNumber(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format));
    }
    void close()
    {
        const lxw_error result = xlsx().close(m_book);
        // Cleared before check() can throw: the library frees the book even when closing fails,
        // and the destructor would otherwise close it a second time.
        m_book = nullptr;
        check(result);
    }

private:
    // Anything the library refuses, such as a text over 32767 characters or a row past the sheet's
    // limit, ends the export with an Error instead of leaving a gap in the sheet.
    void check(lxw_error result)
    {
        if (result != LXW_NO_ERROR)
            fail(result);
    }
    [[noreturn]] void fail(lxw_error result)
    {
        throw Error(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                        .arg(shownPath(m_shownName), QString::fromUtf8(xlsx().errorText(result))));
    }

    QString m_shownName;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
};

void writeSheet(const Sheet &sheet, const QString &path, const QString &fileName)
{
    Workbook book(path, fileName);
    lxw_format *bold = book.format(QString(), true);
    QList<lxw_format *> formats;
    // One format for each column, shared by its cells. The titles take row 0, so the data row r
    // goes to r + 1.
    for (int c = 0; c < sheet.columns.size(); ++c) {
        formats << book.format(workbookFormatOf(sheet.columns[c].field));
        book.text(0, c, sheet.columns[c].title, bold);
    }
    for (int r = 0; r < sheet.rowCount(); ++r) {
        for (int c = 0; c < sheet.columns.size(); ++c) {
            const Field *field = sheet.columns[c].field;
            const QVariant value = sheet.value(r, c);
            // Nulls leave the cell empty rather than showing 0.
            if (value.isNull() || !value.isValid())
                continue;
            double date = 0;
            // workbookDate() fills `date` only when it answers true; a date it cannot hold falls
            // through to the last branch and is written as text.
            if (field->isNumeric())
                book.number(r + 1, c, value.toDouble(), formats[c]);
            else if (isDateField(field) && workbookDate(field, value, date))
                book.number(r + 1, c, date, formats[c]);
            else
                book.text(r + 1, c, sheet.text(r, c));
        }
    }
    // Closed here and not left to the destructor, which would hide a failure to write the file.
    book.close();
}

// The library writes the file at its own pace; it is written under a temporary name in the
// chosen folder and takes the chosen name only when complete.
void workbookFile(const QString &fileName,
                  const std::function<void(const QString &path, const QString &fileName)> &write)
{
    const QFileInfo target(fileName);
    // The same folder keeps the final rename within one file system.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(shownPath(fileName), part.errorString()));
    }
    // Closed so the library can open the file by name. The object still removes it on destruction,
    // also when write() throws.
    part.close();
    write(part.fileName(), fileName);
    // QFile's rename does not overwrite, so an existing file has to go first, and it goes only
    // after the new one was written in full.
    if ((target.exists() && !QFile::remove(fileName)) || !part.rename(fileName)) {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(shownPath(fileName), part.errorString()));
    }
    // After the rename the object stands for the chosen file and would delete it on destruction.
    part.setAutoRemove(false);
}

// --- the save dialog -----------------------------------------------------------------------

// "description|pattern[|description|pattern...]" as a file dialog's name filters.
QString dialogFilter(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Goes by pairs; a last description without a pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // "Text|*.TXT;*.CSV" becomes "Text (*.TXT *.CSV)", the form Qt takes the patterns from; a
        // description with its own parentheses is kept.
        if (!description.contains('('))
            description += " (" + QString(parts[i + 1]).replace(';', ' ') + ')';
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

QString askWithSaveDialog(const ExportFormat &format, const QString &proposed)
{
    // The dialog opens where the user saved last, as the shared dialog of the screens did,
    // on the name proposed, if any.
    static QString lastFolder;
    const QDir folder(lastFolder.isEmpty() ? QDir::currentPath() : lastFolder);
    const QString file = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Salvar como"),
        proposed.isEmpty() ? folder.path() : folder.filePath(proposed), dialogFilter(format.filter));
    // A cancelled dialog gives an empty name and leaves the remembered folder as it was.
    if (!file.isEmpty())
        lastFolder = QFileInfo(file).absolutePath();
    return file;
}

FileNameChooser &installedChooser()
{
    // Empty until setFileNameChooser() installs one; chooseFileName() shows the save dialog while
    // it is.
    static FileNameChooser chooser;
    return chooser;
}

} // namespace

const QList<ExportFormat> &formats()
{
    static const QList<ExportFormat> list = {
        {Kind::Word, QStringLiteral("Word"), QStringLiteral("Arquivos do Word (*.DOC)|*.DOC"),
         QStringLiteral(".doc")},
        {Kind::Excel, QStringLiteral("Excel"), QStringLiteral("Arquivos do Excel (*.XLS)|*.XLS"),
         QStringLiteral(".xls")},
        {Kind::Xml, QStringLiteral("XML"), QStringLiteral("Arquivos XML (*.XML)|*.XML"),
         QStringLiteral(".xml")},
        {Kind::Csv, QStringLiteral("CSV"),
         QStringLiteral("Arquivos CSV (Valores Separados por Vírgula) (*.CSV)|*.CSV"),
         QStringLiteral(".csv")},
        {Kind::Html, QStringLiteral("HTML"), QStringLiteral("Arquivos HTML (*.HTML)|*.HTML"),
         QStringLiteral(".html")},
    };
    return list;
}

const ExportFormat &format(Kind kind)
{
    // The kind must be one that formats() lists. Pdf and Draft are not, and running past the loop
    // is undefined behaviour.
    for (const ExportFormat &f : formats()) {
        if (f.kind == kind)
            return f;
    }
    Q_UNREACHABLE();
}

QString htmlTitle()
{
    return QStringLiteral("Grid to HTML Export");
}

QStringList htmlHeader()
{
    // htmlOf() replaces the title and style placeholders in these lines.
    return {QStringLiteral("<html><head><title><#TITLE></title>"),
            QStringLiteral("<style type=text/css>"), QStringLiteral("#STYLE"),
            QStringLiteral("</style>"), QStringLiteral("</head><body>")};
}

QStringList htmlFooter()
{
    return {QStringLiteral("</body></html>")};
}

void write(Kind kind, const DataSetModel &grid, const QString &fileName)
{
    // Taken first, so a closed dataset or a grid without columns throws before any file is
    // touched.
    const Sheet sheet = sheetOf(grid);
    switch (kind) {
    case Kind::Word:
        saveFile(fileName, rtfOf(sheet));
        break;
    case Kind::Excel:
        workbookFile(fileName, [&sheet](const QString &path, const QString &shown) {
            writeSheet(sheet, path, shown);
        });
        break;
    case Kind::Xml:
        saveFile(fileName, xmlOf(sheet));
        break;
    case Kind::Csv:
        saveFile(fileName, csvOf(sheet));
        break;
    case Kind::Html:
        saveFile(fileName, htmlOf(sheet));
        break;
    case Kind::Pdf:
    case Kind::Draft:
        throw Error(QStringLiteral("A grade não é exportada nesse formato."));
    }
}

void writeWorkbook(const QString &fileName, const QList<WorkbookCell> &cells)
{
    workbookFile(fileName, [&cells](const QString &path, const QString &shown) {
        Workbook book(path, shown);
        // One format for each number format and weight the cells use.
        QHash<QString, lxw_format *> formats;
        for (const WorkbookCell &cell : cells) {
            // "0.00" in bold gets the key "0.00|b", in normal weight "0.00".
            const QString key = cell.numberFormat + (cell.bold ? QStringLiteral("|b") : QString());
            // A new key starts as null and is filled through the reference. The entry of a plain
            // cell stays null, which is its right format.
            lxw_format *&format = formats[key];
            if (!format)
                format = book.format(cell.numberFormat, cell.bold);
            // Only a double becomes a number: an int or a date is written as text, so callers
            // convert what should count as a number.
            if (cell.value.metaType().id() == QMetaType::Double)
                book.number(cell.row, cell.column, cell.value.toDouble(), format);
            else
                book.text(cell.row, cell.column, cell.value.toString(), format);
        }
        book.close();
    });
}

QString targetFileName(const QString &chosen, const ExportFormat &format)
{
    // For ".xls", "Lista.XLS" is kept and "lista.txt" becomes "lista.txt.xls".
    return chosen.endsWith(format.extension, Qt::CaseInsensitive) ? chosen
                                                                  : chosen + format.extension;
}

FileNameChooser setFileNameChooser(FileNameChooser chooser)
{
    // The previous chooser is handed back so the caller can put it in place again; an empty one
    // brings back the dialog.
    FileNameChooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

QString chooseFileName(const ExportFormat &format, const QString &proposed)
{
    const FileNameChooser &chooser = installedChooser();
    // An installed chooser gets the format alone; the proposed name serves only the dialog.
    const QString chosen = chooser ? chooser(format) : askWithSaveDialog(format, proposed);
    // A cancelled choice stays empty and does not turn into a bare extension.
    return chosen.isEmpty() ? QString() : targetFileName(chosen, format);
}

bool exportWithDialog(const DataSetModel &grid, Kind kind, const WriteWrapper &wrapper)
{
    // False covers both a cancelled choice, which ends silently here, and a failed export, which
    // shows a message.
    const QString fileName = chooseFileName(format(kind));
    if (fileName.isEmpty())
        return false;
    try {
        // Refers to local variables, so a wrapper has to call it before returning and must not
        // keep it.
        const auto writeFile = [&] { write(kind, grid, fileName); };
        if (wrapper)
            wrapper(writeFile);
        else
            writeFile();
    } catch (const std::exception &e) {
        // The message the user sees is fixed; the cause goes to the log.
        qWarning("Export to %s failed: %s", qPrintable(shownPath(fileName)), e.what());
        Messages::error(QStringLiteral("Ocorreu um erro na exportação dos dados."),
                        QStringLiteral("Erro"));
        return false;
    }
    Messages::information(QStringLiteral("Arquivo exportado com sucesso."),
                          QStringLiteral("Informação do Sistema"));
    return true;
}

} // namespace GridExport
