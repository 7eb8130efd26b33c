// Upgrade steps of the clinic and the instalment payment forms.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarClinica()
{
}

void ReestruturarClinica2()
{
}
