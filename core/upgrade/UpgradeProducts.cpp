// Upgrade steps of products, stock and purchasing.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"

void AtualizarDataUltimaEntrada()
{
}

void ReestruturarProdutoVip()
{
}

void ReestruturarPedidoCompra()
{
}

void ReestruturarDescontoVip()
{
}

void ReestruturarProduto()
{
}

void closingPurchaseUnitsAndProducts()
{
}

void closingPurchaseItemBalance()
{
}

void closingProductMarkupAndSectors()
{
}

void closingProductVip()
{
}

void closingBillingPlaces()
{
}
