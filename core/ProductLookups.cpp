#include "core/ProductLookups.h"

#include <QtGlobal>

namespace {
ProductLookups &(*productProvider)() = nullptr;
}

void provideProductLookups(ProductLookups &(*provider)())
{
    productProvider = provider;
}

ProductLookups &productLookups()
{
    if (!productProvider)
        qFatal("product lookups reached before the products area provided them");
    return productProvider();
}
