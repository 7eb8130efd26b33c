#pragma once

#include <QString>

// The XML namespace of the NF-e layout: its documents and messages carry it, and the web
// services' namespaces are built under it ("/wsdl/" and the operation).
inline const QString NAME_SPACE_NFE = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// The namespace attribute as the message writers put it into a root tag.
inline const QString NAME_SPACE_NFE_ATRIBUTO =
    QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
