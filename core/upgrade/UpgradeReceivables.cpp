// Upgrade steps of receivables, bank collection and IGP-M.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarIGPM()
{
}

void ReestruturarCobrancaBancaria()
{
}

void ReestruturarContasReceber()
{
}
