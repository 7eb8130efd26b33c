#pragma once

#include "LoopbackPeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests of our HTTP clients: each
// path answers a canned status, body and extra headers; every request is recorded with its
// body.
class LoopbackHttpServer
{
public:
    using Answer = loopback::HttpAnswer;
    struct Request : loopback::HttpRequestHead
    {
        QByteArray body; // as long as its Content-Length says
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    // Paths without an answer get 404.
    void answer(const QByteArray &path, const Answer &answer);
    void answer(const QByteArray &path, int status, const QByteArray &body);

    int port() const { return m_loop.port(); }
    // "http://127.0.0.1:<port><path>"
    QString url(const QByteArray &path = "/") const;
    QList<Request> requests() const;

    // A port on 127.0.0.1 where nothing listens (bound and released at once).
    static int closedPort();

private:
    void serve(int client);

    mutable std::mutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
    loopback::AcceptLoop m_loop;
};
