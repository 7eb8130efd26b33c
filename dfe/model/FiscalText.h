#pragma once

#include <QString>
#include <QStringList>

// Text helpers of the fiscal layouts: digit check, accent removal, XML escaping, and the
// line and file handling of the fiscal text files.
namespace FiscalText {

// True when the text is not empty and holds ASCII digits only.
bool isAllDigits(const QString &text);

// Each Latin-1 letter with a diacritic becomes its base letter ("Ação" -> "Acao"; also
// × -> x, Ø/ø -> 0, Þ/þ -> b, ß -> B, ÷ -> /); other characters are kept.
QString removeAccents(const QString &text);

// The five XML special characters as entities (& < > " ').
QString escapeXml(const QString &text);

// Lines of a text as a Windows string list splits it: CR LF, LF or CR end a line, and a
// break at the very end adds no empty line.
QStringList splitLines(const QString &text);
// The lines joined with CR LF after each.
QString joinLines(const QStringList &lines);

// A text file as text: by its byte-order mark when it has one, else as UTF-8 when the bytes
// are valid UTF-8, else as Windows-1252. Raises Error when it cannot be read.
QString readTextFile(const QString &path);

} // namespace FiscalText
