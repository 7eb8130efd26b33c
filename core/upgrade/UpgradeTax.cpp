// Upgrade steps of the tax code tables and the CFOP table.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarTributacao()
{
}

void ReestruturarCFOP1()
{
}

void ReestruturarCFOP2()
{
}

void ReestruturarCFOP3()
{
}

void ReestruturarCFOP4()
{
}
