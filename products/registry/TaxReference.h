#pragma once

// The MVA adjusted for an interstate operation, in percent with two decimals:
// ((1 + MVA) x (1 - interstate rate) / (1 - internal rate) - 1) x 100, all rates in percent.
// 0 unless all three are above 0, and 0 when the internal rate leaves nothing to divide by.
double MvaAjustado(double mvaIva, double aliquotaInterestadual, double aliquotaInterna);
