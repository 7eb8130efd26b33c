// Upgrade steps of the real-estate module.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarImobiliaria()
{
}

void closingBuffetRates()
{
}

void closingLandLotEntryNote()
{
}
