#include "core/InvoiceLookups.h"

#include <QtGlobal>

namespace {
InvoiceLookups &(*invoiceProvider)() = nullptr;
}

void provideInvoiceLookups(InvoiceLookups &(*provider)())
{
    invoiceProvider = provider;
}

InvoiceLookups &invoiceLookups()
{
    if (!invoiceProvider)
        qFatal("invoice lookups reached before the fiscal area provided them");
    return invoiceProvider();
}
