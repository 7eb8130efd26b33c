/*
 * Registers, at static initialization, the accessor that serves SaleRecords from salesData().
 */
#include "core/SaleRecords.h"

#include "sales/SalesData.h"

namespace {
SaleRecords &salesRecords()
{
    return salesData();
}

const bool providedSaleRecords = (provideSaleRecords(&salesRecords), true);
} // namespace
