/*
 * Registers a function returning salesReportsData() as the consignment lookups during static
 * initialisation.
 */
#include "products/stock/ConsignmentLookups.h"

#include "sales/SalesReportsData.h"

namespace {
ConsignmentLookups &salesConsignments()
{
    return salesReportsData();
}

const bool providedConsignmentLookups = (provideConsignmentLookups(&salesConsignments), true);
} // namespace
