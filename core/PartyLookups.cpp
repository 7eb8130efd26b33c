/*
 * Holds the function that answers partyLookups(); providePartyLookups must come first, or the get
 * has nothing to call.
 */
#include "core/PartyLookups.h"

#include "core/Provided.h"

namespace {
Provided<PartyLookups> lookupsProvider;
}

void providePartyLookups(PartyLookups &(*provider)())
{
    lookupsProvider.provide(provider);
}

PartyLookups &partyLookups()
{
    return lookupsProvider.get("party lookups reached before the customers area provided them");
}
