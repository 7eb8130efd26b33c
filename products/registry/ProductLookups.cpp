/*
 * Registers the products module as the core's lookup provider during static initialisation.
 */
#include "core/ProductLookups.h"

#include "products/registry/ProductsData.h"

namespace {
ProductLookups &productsLookups()
{
    return productsData();
}

const bool providedProductLookups = (provideProductLookups(&productsLookups), true);
} // namespace
