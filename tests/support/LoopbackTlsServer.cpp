/*
 * Answers HTTPS requests for tests, and offers two kinds of port on which a client gets stuck.
 * Each connection to the server is a handshake, one request and one answer on the AcceptLoop
 * thread; the request is recorded with the subject of the client's certificate, and the answer
 * comes from a responder or a canned entry for its path. m_mutex guards the answers, responders
 * and requests shared with the test's thread.
 */
#include "LoopbackTlsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString clientSubject(SSL *ssl)
{
    // This call hands over a reference, which X509_free gives back. A client that showed no
    // certificate gets an empty subject.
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
    m_context = loopback::newServerContext(certFile, keyFile);
    if (!clientAuthorityFile.isEmpty()) {
        const QByteArray ca = clientAuthorityFile.toLocal8Bit();
        // These locations decide which client certificates pass; the CA list below only sends
        // names that help the client choose one. SSL_VERIFY_PEER alone would let a client without
        // a certificate in, and the second flag makes its handshake fail.
        if (SSL_CTX_load_verify_locations(m_context, ca.constData(), nullptr) != 1)
            throw std::runtime_error("client authority");
        SSL_CTX_set_client_CA_list(m_context, SSL_load_client_CA_file(ca.constData()));
        SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT,
                           nullptr);
    }
    m_loop.start([this](int client) { serve(client); });
}

LoopbackTlsServer::~LoopbackTlsServer()
{
    // The serving thread uses the context, so it has to end before the context is freed.
    m_loop.stop();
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
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(path));
}

QList<LoopbackTlsServer::Request> LoopbackTlsServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackTlsServer::serve(int client)
{
    loopback::limitIdleTime(client, 5);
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
                // 17 is the length of CR LF plus "content-length:", and at + 2 steps over that CR
                // LF to find the end of the header's own line. A match past headerEnd lies in the
                // body and doesn't count. Without the header the length stays 0.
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

    const Request request{loopback::parseRequestHead(data.left(headerEnd)),
                          data.mid(headerEnd + 4, contentLength), clientSubject(ssl)};
    Answer answer{404, "not found", {}};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests << request;
        // A responder wins over a canned answer for the same path. It runs with m_mutex held, so
        // it must not call answer(), respond() or requests(), which lock the same mutex.
        if (m_responders.contains(request.path))
            answer = m_responders.value(request.path)(request);
        else
            answer = m_answers.value(request.path, answer);
    }
    const QByteArray response = loopback::httpResponse(answer);
    SSL_write(ssl, response.constData(), int(response.size()));
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

UnansweredPort::UnansweredPort()
{
    // Nothing accepts here: the kernel completes the TCP connection, but a TLS client waits in
    // vain for a handshake reply.
    m_listener = loopback::listenOnFreePort(&m_port);
}

UnansweredPort::~UnansweredPort()
{
    ::close(m_listener);
}

QString UnansweredPort::url(const QByteArray &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
}

FullBacklogPort::FullBacklogPort()
{
    m_listener = loopback::bindFreePort(&m_port);
    ::listen(m_listener, 0);
    // Connections that the kernel completes go to the queue until it holds no more; the
    // first one left waiting shows it is full.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Stored before connecting, so the destructor closes the waiting socket too; until then
        // the open sockets keep the queue filled.
        m_queued << fd;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            continue;
        // A non-blocking connect turns writable once it is finished. One still pending after 200
        // ms shows the queue is full, and the loop stops there, after 16 tries at the latest.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) != 1)
            break;
    }
}

FullBacklogPort::~FullBacklogPort()
{
    for (int fd : m_queued)
        ::close(fd);
    ::close(m_listener);
}

QString FullBacklogPort::url(const QByteArray &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(path));
}
