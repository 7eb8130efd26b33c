/*
 * Computes a single tax percentage, giving 0 whenever the inputs or the result are unusable.
 */
#include "products/registry/TaxReference.h"

#include <cmath>

double MvaAjustado(double mvaIva, double aliquotaInterestadual, double aliquotaInterna)
{
    if (mvaIva <= 0 || aliquotaInterestadual <= 0 || aliquotaInterna <= 0)
        return 0;
    const double divisor = 1 - aliquotaInterna / 100;
    if (divisor == 0)
        return 0;
    // An MVA of 40 with rates 12 and 18 gives 1.4 x 0.88 / 0.82, so 50.24.
    const double ajustado =
        ((1 + mvaIva / 100) * (1 - aliquotaInterestadual / 100) / divisor - 1) * 100;
    if (!std::isfinite(ajustado))
        return 0;
    return std::round(ajustado * 100) / 100;
}
