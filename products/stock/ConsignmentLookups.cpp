#include "products/stock/ConsignmentLookups.h"

#include <QtGlobal>

namespace {
ConsignmentLookups &(*consignmentProvider)() = nullptr;
}

void provideConsignmentLookups(ConsignmentLookups &(*provider)())
{
    consignmentProvider = provider;
}

ConsignmentLookups &consignmentLookups()
{
    if (!consignmentProvider)
        qFatal("consignment lookups reached before the sales area provided them");
    return consignmentProvider();
}
