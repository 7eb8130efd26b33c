/*
 * Registers a function returning salesData() as counter sales during static initialisation.
 */
#include "finance/CounterSales.h"

#include "sales/SalesData.h"

namespace {
CounterSales &salesCounterSales()
{
    return salesData();
}

const bool providedCounterSales = (provideCounterSales(&salesCounterSales), true);
} // namespace
