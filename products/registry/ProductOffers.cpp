#include "products/registry/ProductOffers.h"

#include <QtGlobal>

namespace {
ProductOffers &(*offersProvider)() = nullptr;
}

void provideProductOffers(ProductOffers &(*provider)())
{
    offersProvider = provider;
}

ProductOffers &productOffers()
{
    if (!offersProvider)
        qFatal("product offers reached before the sales area provided them");
    return offersProvider();
}
