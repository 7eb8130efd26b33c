/*
 * Holds the provider function registered through provideCounterSales; counterSales asks it for the
 * object, with a message for too-early calls.
 */
#include "finance/CounterSales.h"

#include "core/Provided.h"

namespace {
Provided<CounterSales> counterSalesProvider;
}

void provideCounterSales(CounterSales &(*provider)())
{
    counterSalesProvider.provide(provider);
}

CounterSales &counterSales()
{
    return counterSalesProvider.get("counter sales reached before the sales area provided them");
}
