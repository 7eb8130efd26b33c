// Upgrade steps of sales documents, NF-e and NFC-e.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarCupomItem()
{
}

void ReestruturarTransferenciaCentral()
{
}

void ReestruturarNFe()
{
}

void ReestruturarSAT()
{
}
