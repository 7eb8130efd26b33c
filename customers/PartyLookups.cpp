/*
 * Registers the customers data as the PartyLookups provider during static initialization.
 */
#include "core/PartyLookups.h"

#include "customers/CustomersData.h"

namespace {
PartyLookups &customersLookups()
{
    return customersData();
}

const bool providedPartyLookups = (providePartyLookups(&customersLookups), true);
} // namespace
