#pragma once

#include <functional>

// What the tests that start a database server of their own need: a free port on 127.0.0.1 for
// it, and waiting until it answers there.
namespace LocalServer {

// A port on 127.0.0.1 that nothing listens on now (0 when none could be had).
int freePort();

// Whether something accepts connections on 127.0.0.1 at the port.
bool listening(int port);

// Asks `ready` every few milliseconds until it answers true (then true) or timeoutMs have
// passed; gives up at once (false) when `gone` answers true, the server having ended.
bool waitUntil(int timeoutMs, const std::function<bool()> &ready,
               const std::function<bool()> &gone = {});

} // namespace LocalServer
