#pragma once

#include <QString>

// The Portuguese text of a tax-authority status code (cStat), from the status table of the
// taxpayer guidance manual; an empty text for a code the table lacks.
QString TextoStatusSEFAZ(int cStat);
