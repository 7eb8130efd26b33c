#include "finance/CounterSales.h"

#include <QtGlobal>

namespace {
CounterSales &(*counterSalesProvider)() = nullptr;
}

void provideCounterSales(CounterSales &(*provider)())
{
    counterSalesProvider = provider;
}

CounterSales &counterSales()
{
    if (!counterSalesProvider)
        qFatal("counter sales reached before the sales area provided them");
    return counterSalesProvider();
}
