/*
 * Gives core code access to the invoicing data module through the InvoiceLookups interface.
 */
#include "core/InvoiceLookups.h"

#include "fiscal/invoicing/InvoicingData.h"

namespace {
InvoiceLookups &invoicingLookups()
{
    return invoicingData();
}

const bool providedInvoiceLookups = (provideInvoiceLookups(&invoicingLookups), true);
} // namespace
