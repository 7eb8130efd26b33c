#pragma once

#include <QByteArray>
#include <QString>

// Text files that Windows programs exchange with us (receipts, flat layouts, bank files,
// ini files) are in the Windows-1252 code page. All reading and writing of such files goes
// through these two functions.
namespace Cp1252 {

// Characters that the code page cannot hold become '?'.
QByteArray encode(const QString &text);
// The same into `out`, which has room for text.size() bytes; answers how many were written
// (fewer than the characters when a pair of surrogates makes one '?').
qsizetype encode(QStringView text, char *out);
QString decode(const QByteArray &bytes);

// True when every character of the text has a Windows-1252 code.
bool canEncode(const QString &text);

} // namespace Cp1252
