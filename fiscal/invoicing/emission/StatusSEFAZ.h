#pragma once

#include <QString>

// The Portuguese text of a tax-authority status code (cStat), from the status table of the
// taxpayer guidance manual. A code the table lacks (the denials 301 to 303 among them) is
// told by the reason the authority answered with it; empty when there is none.
QString TextoStatusSEFAZ(int cStat, const QString &motivo = QString());
