/*
 * Finds and probes TCP ports on the loopback address with plain blocking sockets; a server started
 * on a port from freePort can be awaited by polling listening through waitUntil.
 */
#include "LocalServer.h"

#include <QThread>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace LocalServer {

namespace {

constexpr int kPollMs = 20;

sockaddr_in loopback(int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    return addr;
}

} // namespace

int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket
    // closes before returning, so the port is found but not reserved.
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

bool listening(int port)
{
    if (port <= 0)
        return false;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

bool waitUntil(int timeoutMs, const std::function<bool()> &ready, const std::function<bool()> &gone)
{
    // Only the sleeps are counted: 100 ms gives five tries, 20 ms apart, plus whatever the
    // callbacks take. A timeout of 0 returns false without asking.
    for (int waited = 0; waited < timeoutMs; waited += kPollMs) {
        if (ready())
            return true;
        if (gone && gone())
            return false;
        QThread::msleep(kPollMs);
    }
    return false;
}

} // namespace LocalServer
