#pragma once

#include "LoopbackPeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

typedef struct ssl_ctx_st SSL_CTX;

// A small HTTPS (HTTP/1.1 over TLS) server on 127.0.0.1 (a free port) for tests of the
// clients that speak to outside services: each path answers a canned status, body and
// extra headers; every request is recorded with its body and the subject of the client
// certificate. With an authority file it asks for a client certificate and refuses a
// client without one from that authority.
class LoopbackTlsServer
{
public:
    using Answer = loopback::HttpAnswer;
    struct Request : loopback::HttpRequestHead
    {
        QByteArray body;
        QString clientSubject; // one-line subject of the client certificate, if any
    };

    // Certificate (chain) and key in PEM files.
    LoopbackTlsServer(const QString &certFile, const QString &keyFile,
                      const QString &clientAuthorityFile = QString());
    ~LoopbackTlsServer();
    LoopbackTlsServer(const LoopbackTlsServer &) = delete;
    LoopbackTlsServer &operator=(const LoopbackTlsServer &) = delete;

    // Paths without an answer get 404.
    void answer(const QByteArray &path, const Answer &answer);
    void answer(const QByteArray &path, int status, const QByteArray &body,
                const QByteArray &contentType = "application/soap+xml; charset=utf-8");

    // A path whose answer a function gives, called once per request (under the server's
    // lock, on its thread); it takes the place of a fixed answer of that path.
    using Responder = std::function<Answer(const Request &)>;
    void respond(const QByteArray &path, Responder responder);

    int port() const { return m_loop.port(); }
    // "https://127.0.0.1:<port><path>"
    QString url(const QByteArray &path = "/") const;
    QList<Request> requests() const;
    // Connections whose TLS handshake failed (the client refused us, or we refused it).
    int failedHandshakes() const { return m_failedHandshakes; }

private:
    void serve(int client);

    SSL_CTX *m_context = nullptr;
    std::atomic<int> m_failedHandshakes{0};
    mutable std::mutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QMap<QByteArray, Responder> m_responders;
    QList<Request> m_requests;
    loopback::AcceptLoop m_loop;
};

// A port on 127.0.0.1 that takes connections into its queue but never answers, for
// time-out tests.
class UnansweredPort
{
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort &) = delete;
    UnansweredPort &operator=(const UnansweredPort &) = delete;

    int port() const { return m_port; }
    QString url(const QByteArray &path = "/") const;

private:
    int m_listener = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 whose queue of connections is full: a new connection attempt gets no
// answer at all (its SYN is dropped), as from a host that is gone, for tests of what must not
// wait for such a host.
class FullBacklogPort
{
public:
    FullBacklogPort();
    ~FullBacklogPort();
    FullBacklogPort(const FullBacklogPort &) = delete;
    FullBacklogPort &operator=(const FullBacklogPort &) = delete;

    int port() const { return m_port; }
    QString url(const QByteArray &path = "/") const;

private:
    int m_listener = -1;
    int m_port = 0;
    QList<int> m_queued; // the connections that fill the queue, never accepted
};
