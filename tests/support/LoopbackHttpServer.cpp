/*
 * Serves canned HTTP answers from the AcceptLoop thread while a test registers answers and reads
 * back what was asked. Each connection carries one request: serve() gathers bytes until head and
 * body are complete, records the request, looks up its path and sends the answer. Answers and
 * recorded requests are shared between the threads, so m_mutex is held around each use of them.
 */
#include "LoopbackHttpServer.h"

#include <QList>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer()
{
    m_loop.start([this](int client) { serve(client); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_loop.stop();
}

void LoopbackHttpServer::answer(const QByteArray &path, const Answer &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = answer;
}

void LoopbackHttpServer::answer(const QByteArray &path, int status, const QByteArray &body)
{
    answer(path, Answer{status, body, {}});
}

QString LoopbackHttpServer::url(const QByteArray &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(path));
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int LoopbackHttpServer::closedPort()
{
    // The socket is bound but never listens, so after the close a connect is refused, unless
    // another program takes the port meanwhile.
    int port = 0;
    ::close(loopback::bindFreePort(&port));
    return port;
}

void LoopbackHttpServer::serve(int client)
{
    QByteArray data;
    char buffer[4096];
    qsizetype headEnd = -1;
    Request request;
    for (;;) {
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            static_cast<loopback::HttpRequestHead &>(request) =
                loopback::parseRequestHead(data.left(headEnd));
            // curl waits a second for leave to send a larger body unless it gets it.
            if (request.headers.value("expect").trimmed().toLower() == "100-continue") {
                static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(client, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
            }
        }
        // Without a complete head there are no headers and this is 0, hence the headEnd test
        // below. With headEnd 50 and length 10 the request is complete at 64 bytes.
        const qsizetype length = request.headers.value("content-length").trimmed().toLongLong();
        if (headEnd >= 0 && data.size() >= headEnd + 4 + length) {
            request.body = data.mid(headEnd + 4, length);
            break;
        }
        pollfd p{client, POLLIN, 0};
        // A client silent for two seconds is dropped unrecorded, so it can't hold up the next
        // client or stop().
        if (::poll(&p, 1, 2000) <= 0)
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        data.append(buffer, n);
    }
    Answer answer{404, "not found", {}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests << request;
        answer = m_answers.value(request.path, answer);
    }
    const QByteArray response = loopback::httpResponse(answer, "text/plain");
    qsizetype sent = 0;
    while (sent < response.size()) {
        const ssize_t n = ::send(client, response.constData() + sent, response.size() - sent,
                                 MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}
