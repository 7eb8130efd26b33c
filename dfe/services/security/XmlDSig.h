#pragma once

#include <QString>

// The namespace of the XML signature: its elements are sought in it and its algorithm names
// are written under it.
namespace XmlDSig {

inline const QString kDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

} // namespace XmlDSig
