// Upgrade steps of finance, collection and banking.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarCobranca()
{
}

void ReestruturarRefinanciamento()
{
}

void ReestruturarContratoRefinanciamento()
{
}

void ReestruturarPlanoConta()
{
}

void closingChequeFlags()
{
}

void closingPayableRates()
{
}

void closingChequeRowAndAnticipation()
{
}

void closingPaymentFormCash()
{
}

void closingChartOfAccountsCompany()
{
}
