#include "core/PartyLookups.h"

#include <QtGlobal>

namespace {
PartyLookups &(*lookupsProvider)() = nullptr;
}

void providePartyLookups(PartyLookups &(*provider)())
{
    lookupsProvider = provider;
}

PartyLookups &partyLookups()
{
    if (!lookupsProvider)
        qFatal("party lookups reached before the customers area provided them");
    return lookupsProvider();
}
