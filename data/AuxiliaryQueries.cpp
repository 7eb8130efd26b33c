/*
 * Answers with the global module through its AuxiliaryQueries base, or throws while it is null.
 */
#include "data/AuxiliaryQueries.h"

#include "data/DMClient2.h"

#include <stdexcept>

AuxiliaryQueries &auxiliaryQueries()
{
    if (!DMClient2)
        throw std::logic_error("DMClient2: the module was not made at start");
    return *DMClient2;
}
