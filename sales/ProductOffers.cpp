/*
 * Registers, at static initialization, the accessor that serves ProductOffers from salesData().
 */
#include "products/registry/ProductOffers.h"

#include "sales/SalesData.h"

namespace {
ProductOffers &salesOffers()
{
    return salesData();
}

const bool providedProductOffers = (provideProductOffers(&salesOffers), true);
} // namespace
