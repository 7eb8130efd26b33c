// Upgrade steps of sales, restaurant and fiscal documents.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

// These steps take no arguments and have empty bodies, so calling one reads and changes nothing in
// the database, cannot fail, and can happen in any order.
void ReestruturarTransportadora()
{
}

void ReestruturarNotaFiscal()
{
}

void ReestruturarCupomReferenciado()
{
}

void ReestruturarEcfTipoPagto()
{
}

void ReestruturarMesasPedidos()
{
}

void ReestruturarDifal()
{
}

void ReestruturarPdv()
{
}

void closingSaleRates()
{
}

void closingInvoiceOrder()
{
}

void closingQuoteNumber()
{
}

void closingSaleVolume()
{
}

void closingSaleTradeTotal()
{
}

void closingSaleCarrierAndTotals()
{
}
