/*
 * Hands out DMServer as ServerConnections, throwing while it is null.
 */
#include "data/ServerConnections.h"

#include "data/DMServer.h"

#include <stdexcept>

ServerConnections &serverConnections()
{
    if (!DMServer)
        throw std::logic_error("DMServer: the module was not made at start");
    return *DMServer;
}
