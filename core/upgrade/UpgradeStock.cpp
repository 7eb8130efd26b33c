// Upgrade steps of stock, warehouse and requisitions.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarSubsetor()
{
}

void ReestruturarRomaneio()
{
}

void ReestruturarContagemEstoque()
{
}

void ReestruturarEnderecoEstoque()
{
}
