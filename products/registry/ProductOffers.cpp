/*
 * Keeps the registered function that answers the sales area's offers, so product code needs no
 * sales header.
 */
#include "products/registry/ProductOffers.h"

#include "core/Provided.h"

namespace {
Provided<ProductOffers> offersProvider;
}

void provideProductOffers(ProductOffers &(*provider)())
{
    offersProvider.provide(provider);
}

ProductOffers &productOffers()
{
    return offersProvider.get("product offers reached before the sales area provided them");
}
