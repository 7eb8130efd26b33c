/*
 * Holds the socket, thread, TLS context and HTTP text helpers that loopback servers build on.
 * AcceptLoop::start() opens the port on the caller's thread, then a thread of its own polls for
 * clients and serves them one after another until stop() sets m_stop and joins it. Failures of
 * socket, bind, listen and certificate loading throw std::runtime_error, so a test ends there
 * instead of running without its server.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace loopback {

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

int bindFreePort(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays 0, which lets the kernel pick a free one; getsockname then tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

int listenOnFreePort(int *port)
{
    const int fd = bindFreePort(port);
    if (::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("listen");
    }
    return fd;
}

SSL_CTX *newServerContext(const QString &certFile, const QString &keyFile)
{
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    if (!context
        || SSL_CTX_use_certificate_chain_file(context, certFile.toLocal8Bit().constData()) != 1
        || SSL_CTX_use_PrivateKey_file(context, keyFile.toLocal8Bit().constData(),
                                       SSL_FILETYPE_PEM) != 1) {
        // SSL_CTX_free takes null, so this also covers a context that was never made.
        SSL_CTX_free(context);
        throw std::runtime_error("server certificate");
    }
    return context;
}

void limitIdleTime(int socket, int seconds)
{
    // The limit holds for each single receive or send, not for the whole session; a call that
    // waits longer fails.
    timeval limit{seconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

AcceptLoop::~AcceptLoop()
{
    stop();
}

void AcceptLoop::start(std::function<void(int client)> serve)
{
    // Listening before the thread starts makes port() valid when start() returns, and early
    // clients wait in the backlog.
    m_listener = listenOnFreePort(&m_port);
    m_thread = std::thread([this, serve = std::move(serve)] {
        // TLS writes go through write(2): to a client that already gave up and closed, that
        // raises SIGPIPE, which would end the whole test process. Blocked on this thread the
        // signal stays pending here, harmless, and the write fails with EPIPE as it should.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            // Waking every 50 ms to look at m_stop keeps the wait in stop() short when no client
            // is there.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                serve(client);
                ::close(client);
            }
        }
    });
}

void AcceptLoop::stop()
{
    // The thread polls m_listener, so it is joined before the socket closes and its number can be
    // reused. A second call, as from the destructor after an owner's stop(), finds nothing left to
    // do.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

HttpRequestHead parseRequestHead(const QByteArray &head)
{
    HttpRequestHead request;
    const QList<QByteArray> lines = head.split('\n');
    // Splitting at LF leaves a CR that trimmed() removes. "GET /a HTTP/1.1" gives method "GET" and
    // path "/a"; value() gives an empty string for a missing part.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        // A line without a colon, or starting with one, is skipped; a repeated header keeps its
        // last value.
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
    }
    return request;
}

QByteArray httpResponse(const HttpAnswer &answer, const QByteArray &contentType)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
        + reason(answer.status) + "\r\n";
    if (!contentType.isEmpty())
        response += "Content-Type: " + contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(answer.body.size())
        + "\r\nConnection: close\r\n";
    for (const QByteArray &h : answer.headers)
        response += h + "\r\n";
    response += "\r\n" + answer.body;
    return response;
}

} // namespace loopback
