#include "LoopbackHttpServer.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int bindLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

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

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = bindLoopback(&m_port);
    ::listen(m_listener, 16);
    m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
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
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int LoopbackHttpServer::closedPort()
{
    int port = 0;
    ::close(bindLoopback(&port));
    return port;
}

void LoopbackHttpServer::run()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            serve(client);
            ::close(client);
        }
    }
}

void LoopbackHttpServer::serve(int client)
{
    QByteArray data;
    char buffer[4096];
    while (!data.contains("\r\n\r\n")) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        data.append(buffer, n);
    }
    const QList<QByteArray> lines = data.left(data.indexOf("\r\n\r\n")).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
    }
    Answer answer{404, "not found", {}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests << request;
        answer = m_answers.value(request.path, answer);
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
        + reason(answer.status) + "\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
    for (const QByteArray &h : answer.headers)
        response += h + "\r\n";
    response += "\r\n" + answer.body;
    qsizetype sent = 0;
    while (sent < response.size()) {
        const ssize_t n = ::send(client, response.constData() + sent, response.size() - sent,
                                 MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}
