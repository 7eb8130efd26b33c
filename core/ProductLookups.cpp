/*
 * Keeps one provider function and calls it on every productLookups() request, aborting with the
 * message if none was registered.
 */
#include "core/ProductLookups.h"

#include "core/Provided.h"

namespace {
Provided<ProductLookups> productProvider;
}

void provideProductLookups(ProductLookups &(*provider)())
{
    productProvider.provide(provider);
}

ProductLookups &productLookups()
{
    return productProvider.get("product lookups reached before the products area provided them");
}
