/*
 * Catches what a client prints to a raw TCP port: the constructor binds and listens, and a thread
 * takes a single connection and appends its bytes to m_received until reading ends. received()
 * joins that thread before it reads the buffer, which is why m_received needs no lock.
 */
#include "LoopbackRawPrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackRawPrinter::LoopbackRawPrinter()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    ::listen(m_listen, 1);
    m_thread = std::thread([this] {
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            return;
        m_contacted = true;
        char buf[4096];
        for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;)
            m_received.append(buf, n);
        ::close(c);
    });
}

LoopbackRawPrinter::~LoopbackRawPrinter()
{
    // Without a client the thread still sits in accept(); on Linux, shutting down the listening
    // socket makes that call fail, so the join can return.
    if (m_thread.joinable()) {
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
    }
    ::close(m_listen);
}

QByteArray LoopbackRawPrinter::received()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}

bool LoopbackRawPrinter::contacted() const
{
    if (m_contacted)
        return true;
    // A connection the thread has not taken yet waits on the listening socket.
    pollfd p{m_listen, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}
