#pragma once

// Pieces the sale screen, its items and the item forms share.

#include "core/Utilities.h"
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

// The CFOP of counter sales, quotes and service orders: the workstation's key ID_CFOP of section
// CupomVenda of ConfigCaminhos.ini. A new installation has none until its local settings are
// saved, and its documents would be refused for the missing CFOP: they take the in-state sale
// of goods bought from others, as the foreign sale takes 7.102.
inline QString cfopDaEstacao()
{
    const QString cfop = LerValorIni(PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini"),
                                     QStringLiteral("CupomVenda"), QStringLiteral("ID_CFOP"))
                             .trimmed();
    return cfop.isEmpty() ? QStringLiteral("5.102") : cfop;
}

} // namespace VendaComum
