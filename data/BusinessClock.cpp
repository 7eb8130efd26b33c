/*
 * Answers with the global module through its BusinessClock base, or throws while it is null.
 */
#include "data/BusinessClock.h"

#include "data/DMClient2.h"

#include <stdexcept>

BusinessClock &businessClock()
{
    if (!DMClient2)
        throw std::logic_error("DMClient2: the module was not made at start");
    return *DMClient2;
}
