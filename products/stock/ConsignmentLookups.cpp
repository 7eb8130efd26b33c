/*
 * Keeps the function that supplies the consignment lookups, which must be provided before the
 * first call that fetches them.
 */
#include "products/stock/ConsignmentLookups.h"

#include "core/Provided.h"

namespace {
Provided<ConsignmentLookups> consignmentProvider;
}

void provideConsignmentLookups(ConsignmentLookups &(*provider)())
{
    consignmentProvider.provide(provider);
}

ConsignmentLookups &consignmentLookups()
{
    return consignmentProvider.get("consignment lookups reached before the sales area provided them");
}
