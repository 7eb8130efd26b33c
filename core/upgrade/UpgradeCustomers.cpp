// Upgrade steps of customers, suppliers, CRM and messaging.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void ReestruturarCadastros()
{
}

void ReestruturarFornecedor()
{
}

void ReestruturarClienteAcompanhar()
{
}

void closingSms()
{
}

void closingCustomerVip()
{
}

void closingCustomerReminder()
{
}

void closingSupplierFollowUpTradeInMunicipality()
{
}

void closingCustomerMunicipalityTradeIn()
{
}

void closingSupplierTypeRow()
{
}
