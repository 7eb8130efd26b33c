/*
 * Keeps one provider function and calls it on every saleRecords() request, aborting with the
 * message if none was registered.
 */
#include "core/SaleRecords.h"

#include "core/Provided.h"

namespace {
Provided<SaleRecords> saleRecordsProvider;
}

void provideSaleRecords(SaleRecords &(*provider)())
{
    saleRecordsProvider.provide(provider);
}

SaleRecords &saleRecords()
{
    return saleRecordsProvider.get("sale records reached before the sales area provided them");
}
