#include "customers/PartyLookups.h"

#include "customers/CustomersData.h"

PartyLookups &partyLookups()
{
    return customersData();
}
