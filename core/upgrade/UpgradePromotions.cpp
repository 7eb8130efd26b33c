// Upgrade steps of promotions, payment-form groups and loyalty.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarPromocao()
{
}

void ReestruturarFidelidade()
{
}
