/*
 * Hands out DMClient as ReferenceLookups, throwing while the module is null.
 */
#include "data/ReferenceLookups.h"

#include "data/DMClient.h"

#include <stdexcept>

ReferenceLookups &referenceLookups()
{
    if (!DMClient)
        throw std::logic_error("DMClient: the module was not made at start");
    return *DMClient;
}
