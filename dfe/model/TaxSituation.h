#pragma once

#include <QString>

// A product's tax situation code: the goods' origin digit followed by the situation, two digits
// (CST of the normal regime) or three (CSOSN of the simplified regimes).
struct TaxSituation
{
    QString code;      // origin digit + situation, as stored in PRODUTO.CST
    int origin = 0;    // PRODUTO.ID_CST_A
    int situation = 0; // PRODUTO.ID_CST_CSOSN
};

// Turns a code into the form the company's regime uses: under "S" or "P" (simplified) a CST
// becomes its CSOSN, under "R" (normal) a CSOSN becomes its CST; a situation without a
// counterpart, or another regime, leaves the code as it is. Throws ConversionError when the
// origin or the situation is not a number.
TaxSituation convertTaxSituation(const QString &code, const QString &regime);
