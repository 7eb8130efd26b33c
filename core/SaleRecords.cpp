#include "core/SaleRecords.h"

#include <QtGlobal>

namespace {
SaleRecords &(*saleRecordsProvider)() = nullptr;
}

void provideSaleRecords(SaleRecords &(*provider)())
{
    saleRecordsProvider = provider;
}

SaleRecords &saleRecords()
{
    if (!saleRecordsProvider)
        qFatal("sale records reached before the sales area provided them");
    return saleRecordsProvider();
}
