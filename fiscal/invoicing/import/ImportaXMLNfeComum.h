#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>

// What the import screen's loading and its later steps share: the point size of the wait
// window's text, and a column of a dataset's current row read as text or as a number.
namespace ImportaXMLNfeComum {

inline constexpr int kFonteEspera = 14;

inline QString txt(const ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asString();
}

inline double num(const ClientDataSet *ds, const char *campo)
{
    return ds->fieldByName(QString::fromLatin1(campo))->asFloat();
}

} // namespace ImportaXMLNfeComum
