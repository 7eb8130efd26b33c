#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

// What the loopback peers of the tests share: a socket on 127.0.0.1 at a free port, the
// thread that takes one client at a time, the server side of TLS and the plain HTTP/1.1
// they speak.
namespace loopback {

// A TCP socket bound to 127.0.0.1 on a free port (written to *port); not yet listening.
int bindFreePort(int *port);
// The same socket, listening.
int listenOnFreePort(int *port);

// A TLS server context with a certificate (chain) and key in PEM files.
SSL_CTX *newServerContext(const QString &certFile, const QString &keyFile);

// A client that sends or reads nothing for this long is given up.
void limitIdleTime(int socket, int seconds);

// Listens on a free port of 127.0.0.1 and hands each client, one at a time, to the serving
// function on a thread of its own; the client is closed when the function returns.
class AcceptLoop
{
public:
    AcceptLoop() = default;
    ~AcceptLoop();
    AcceptLoop(const AcceptLoop &) = delete;
    AcceptLoop &operator=(const AcceptLoop &) = delete;

    void start(std::function<void(int client)> serve);
    // Waits for the client being served, then closes the port. Owners call it before they
    // free what the serving function uses.
    void stop();
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A canned HTTP answer.
struct HttpAnswer
{
    int status = 200;
    QByteArray body;
    QList<QByteArray> headers; // "Name: value"
};

// The request line and headers of an HTTP request (head: up to the blank line).
struct HttpRequestHead
{
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
};
HttpRequestHead parseRequestHead(const QByteArray &head);

// The whole response of an answer, the connection closed after it; with a content type,
// its header comes first.
QByteArray httpResponse(const HttpAnswer &answer, const QByteArray &contentType = {});

} // namespace loopback
