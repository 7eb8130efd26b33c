/*
 * Hands out DMClient as PostingAccounts, throwing instead of dereferencing a null module.
 */
#include "data/PostingAccounts.h"

#include "data/DMClient.h"

#include <stdexcept>

PostingAccounts &postingAccounts()
{
    if (!DMClient)
        throw std::logic_error("DMClient: the module was not made at start");
    return *DMClient;
}
