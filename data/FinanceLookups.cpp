/*
 * Hands out the second client module as its FinanceLookups base, throwing std::logic_error while
 * DMClient2 is null.
 */
#include "data/FinanceLookups.h"

#include "data/DMClient2.h"

#include <stdexcept>

FinanceLookups &financeLookups()
{
    if (!DMClient2)
        throw std::logic_error("DMClient2: the module was not made at start");
    return *DMClient2;
}
