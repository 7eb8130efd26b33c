#pragma once

// Pieces the sale screen, its items and the item forms share.

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QString>

namespace VendaComum {

// The lead of the screen's warnings.
inline const QString kAtencao = QStringLiteral("Atenção...\n");

// Money written with two decimals and read back: halves away from zero.
inline double dec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

// A field of the row the dataset stands on, as text and as a number.
inline QString texto(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asString();
}

inline double valor(ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
}

} // namespace VendaComum
