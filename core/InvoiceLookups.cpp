/*
 * Holds the provider function through which invoiceLookups() is answered; provideInvoiceLookups
 * must run before the first call.
 */
#include "core/InvoiceLookups.h"

#include "core/Provided.h"

namespace {
Provided<InvoiceLookups> invoiceProvider;
}

void provideInvoiceLookups(InvoiceLookups &(*provider)())
{
    invoiceProvider.provide(provider);
}

InvoiceLookups &invoiceLookups()
{
    return invoiceProvider.get("invoice lookups reached before the fiscal area provided them");
}
