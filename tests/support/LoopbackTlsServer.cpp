#include "LoopbackTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

int listenLoopback(int *port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(fd, 16) != 0) {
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
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

QString clientSubject(SSL *ssl)
{
    X509 *cert = SSL_get1_peer_certificate(ssl);
    if (!cert)
        return QString();
    char text[512] = {};
    X509_NAME_oneline(X509_get_subject_name(cert), text, sizeof text);
    X509_free(cert);
    return QString::fromUtf8(text);
}

} // namespace

LoopbackTlsServer::LoopbackTlsServer(const QString &certFile, const QString &keyFile,
                                     const QString &clientAuthorityFile)
{
    m_context = SSL_CTX_new(TLS_server_method());
    if (!m_context
        || SSL_CTX_use_certificate_chain_file(m_context, certFile.toLocal8Bit().constData()) != 1
        || SSL_CTX_use_PrivateKey_file(m_context, keyFile.toLocal8Bit().constData(),
                                       SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("server certificate");
    if (!clientAuthorityFile.isEmpty()) {
        const QByteArray ca = clientAuthorityFile.toLocal8Bit();
        if (SSL_CTX_load_verify_locations(m_context, ca.constData(), nullptr) != 1)
            throw std::runtime_error("client authority");
        SSL_CTX_set_client_CA_list(m_context, SSL_load_client_CA_file(ca.constData()));
        SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
                           nullptr);
    }
    m_listener = listenLoopback(&m_port);
    m_thread = std::thread([this] { run(); });
}

LoopbackTlsServer::~LoopbackTlsServer()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
    SSL_CTX_free(m_context);
}

void LoopbackTlsServer::answer(const QByteArray &path, const Answer &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = answer;
}

void LoopbackTlsServer::answer(const QByteArray &path, int status, const QByteArray &body,
                               const QByteArray &contentType)
{
    answer(path, Answer{status, body, {"Content-Type: " + contentType}});
}

void LoopbackTlsServer::respond(const QByteArray &path, Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responders[path] = std::move(responder);
}

QString LoopbackTlsServer::url(const QByteArray &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
}

QList<LoopbackTlsServer::Request> LoopbackTlsServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackTlsServer::run()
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

void LoopbackTlsServer::serve(int client)
{
    timeval limit{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL *ssl = SSL_new(m_context);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {
        ++m_failedHandshakes;
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    QByteArray data;
    char buffer[4096];
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    while (true) {
        if (headerEnd < 0) {
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                const qsizetype at = data.toLower().indexOf("\r\ncontent-length:");
                if (at >= 0 && at < headerEnd)
                    contentLength = data.mid(at + 17, data.indexOf("\r\n", at + 2) - at - 17)
                                        .trimmed()
                                        .toLongLong();
            }
        }
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength)
            break;
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            SSL_free(ssl);
            return;
        }
        data.append(buffer, n);
    }

    Request request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
    }
    request.body = data.mid(headerEnd + 4, contentLength);
    request.clientSubject = clientSubject(ssl);
    Answer answer{404, "not found", {}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests << request;
        if (m_responders.contains(request.path))
            answer = m_responders.value(request.path)(request);
        else
            answer = m_answers.value(request.path, answer);
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
        + reason(answer.status) + "\r\nContent-Length: " + QByteArray::number(answer.body.size())
        + "\r\nConnection: close\r\n";
    for (const QByteArray &h : answer.headers)
        response += h + "\r\n";
    response += "\r\n" + answer.body;
    SSL_write(ssl, response.constData(), int(response.size()));
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

UnansweredPort::UnansweredPort()
{
    m_listener = listenLoopback(&m_port);
}

UnansweredPort::~UnansweredPort()
{
    ::close(m_listener);
}

QString UnansweredPort::url(const QByteArray &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
}
