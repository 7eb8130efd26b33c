#pragma once

#include <QString>

// A state registration in the mask of its state (only its digits are taken); "ISENTO" and
// registrations of an unexpected length print as written.
QString MascaraIE(const QString &Numero, const QString &UF);
