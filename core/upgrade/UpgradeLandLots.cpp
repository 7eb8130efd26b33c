// Upgrade steps of land lots and service-order vehicles.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarLoteLancamentos()
{
}

void ReestruturarVeiculosOS()
{
}

void ReestruturarLoteamento()
{
}
