/*
 * Answers with the global module through its ClientSession base, or throws while it is null.
 */
#include "data/ClientSession.h"

#include "data/DMClient.h"

#include <stdexcept>

ClientSession &clientSession()
{
    if (!DMClient)
        throw std::logic_error("DMClient: the module was not made at start");
    return *DMClient;
}
