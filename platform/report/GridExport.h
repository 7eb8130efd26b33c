#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class DataSetModel;

// Export of a grid's rows to the office formats the screens offer. The grid's model decides
// the columns (its order, its titles); the rows are every row of its dataset in the grid's
// order, read without moving the dataset's cursor. Cells hold the texts the grid shows, except
// in the workbook, whose numbers and dates are typed cells formatted like the grid.
namespace GridExport {

// Pdf and Draft are the formats a report's preview saves to besides Excel and HTML; a grid is
// not written in them.
enum class Kind { Word, Excel, Xml, Csv, Html, Pdf, Draft };

// One entry of the export menu. The menu item is "Para " + name, named "menuPara" + name;
// the filter is the save dialog's, as description|pattern.
struct ExportFormat
{
    Kind kind;
    QString name;
    QString filter;
    QString extension;
};

// The five formats in the order of the export menu: Word, Excel, XML, CSV, HTML.
const QList<ExportFormat> &formats();
const ExportFormat &format(Kind kind);

// The title and the header and footer lines of the HTML export; "<#TITLE>" and "#STYLE" are
// filled with the title and the table's style sheet.
QString htmlTitle();
QStringList htmlHeader();
QStringList htmlFooter();

// Writes the grid's rows to fileName in the given format:
//  Word:  an RTF document (Word opens it whatever its extension) holding one table;
//  Excel: an Excel 2007 workbook (xlsx content) with one sheet;
//  XML:   UTF-8, one element per row, one child per column named after its field;
//  CSV:   Windows-1252, ";" between cells, a title line first, CRLF line ends;
//  HTML:  the header lines above, one table, the footer line; ASCII with character
//         references, so no charset declaration is needed.
// Throws Error with a Portuguese message when the grid has no open dataset or the file cannot
// be written; a failed text export leaves no file behind.
void write(Kind kind, const DataSetModel &grid, const QString &fileName);

// The file an export writes for the name chosen in the save dialog: the chosen name with the
// format's extension, which is not added again when the name already ends in it (in any
// letter case). The chosen folder is kept.
QString targetFileName(const QString &chosen, const ExportFormat &format);

// Asks the user where to save an export: answers the chosen file name, or an empty text when
// the user cancelled. The desktop's is a save dialog with the format's filter that opens in
// the folder last chosen; tests install their own.
using FileNameChooser = std::function<QString(const ExportFormat &format)>;
// Installs a chooser (an empty one restores the save dialog); answers the previous one.
FileNameChooser setFileNameChooser(FileNameChooser chooser);
// Asks through the installed chooser (or the save dialog, on the name proposed): the file to
// write, with the format's extension (targetFileName), or an empty text when the user
// cancelled.
QString chooseFileName(const ExportFormat &format, const QString &proposed = {});

// A cell of a workbook written from something other than a grid (the texts of a report laid
// out on rows and columns): a text, or a number shown in its number format.
struct WorkbookCell
{
    int row = 0;
    int column = 0;
    QVariant value; // a QString, or a double
    QString numberFormat{};
    bool bold = false;
};
// Writes the cells into a workbook of one sheet (xlsx content) as the Excel export writes a
// grid's: complete under a temporary name, then given the file's name. Throws Error with a
// Portuguese message.
void writeWorkbook(const QString &fileName, const QList<WorkbookCell> &cells);

// Runs the writing of the file; a screen that shows a wait window meanwhile wraps it.
using WriteWrapper = std::function<void(const std::function<void()> &writeFile)>;

// The export menu's steps, shared by every screen that offers it: ask for the file name
// (cancelling ends silently), write the file, then tell the user "Arquivo exportado com
// sucesso." or, on any error, "Ocorreu um erro na exportação dos dados.". Answers true when
// the file was written.
bool exportWithDialog(const DataSetModel &grid, Kind kind, const WriteWrapper &wrapper = {});

} // namespace GridExport
