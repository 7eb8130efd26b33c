#pragma once

// The line break of the remittance files, which the collection messages use too.

#include <QString>

namespace CollectionText {

inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace CollectionText
