#pragma once

#include <QString>

// The line break between the lines of the documents' alert and error texts.
namespace NotasFiscaisTextos {

inline const QString kCRLF = QStringLiteral("\r\n");

} // namespace NotasFiscaisTextos
