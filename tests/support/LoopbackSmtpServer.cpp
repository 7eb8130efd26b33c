/*
 * Plays the server side of SMTP sessions, one connection at a time, on the AcceptLoop thread.
 * serve() wraps the socket in a Connection, which hides whether bytes go through TLS, and answers
 * command by command; the login and the message being built are its locals and end with the
 * connection. Accepted messages go to m_messages under m_mutex and the counters are atomics, so a
 * test can read both while the server runs.
 */
#include "LoopbackSmtpServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

// One client's connection, plain or under TLS, read line by line.
class LoopbackSmtpServer::Connection
{
public:
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection()
    {
        // serve() holds the Connection as a local, so this runs before AcceptLoop closes the
        // socket, and the TLS close notice can still go out.
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }

    bool startTls(SSL_CTX *context)
    {
        m_ssl = SSL_new(context);
        SSL_set_fd(m_ssl, m_fd);
        if (SSL_accept(m_ssl) == 1)
            return true;
        // OpenSSL queues errors per thread, and this thread serves later clients too, so the
        // failed handshake's errors are cleared. Setting m_ssl to null keeps the destructor from
        // freeing it again.
        ERR_clear_error();
        SSL_free(m_ssl);
        m_ssl = nullptr;
        return false;
    }
    bool overTls() const { return m_ssl != nullptr; }

    void send(const QByteArray &line)
    {
        const QByteArray out = line + "\r\n";
        if (m_ssl)
            SSL_write(m_ssl, out.constData(), int(out.size()));
        else
            ::send(m_fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
    }

    // A line without its CR LF; false when the client went away.
    bool readLine(QByteArray &line)
    {
        while (true) {
            // One read may bring half a line or several; what follows the first CR LF stays in
            // m_buffer for the next call.
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return true;
            }
            char chunk[4096];
            const int n = m_ssl ? SSL_read(m_ssl, chunk, sizeof chunk)
                                : int(::recv(m_fd, chunk, sizeof chunk, 0));
            // A closed peer, an error and the idle limit set in serve() all end here, and a
            // partial line is not delivered.
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

private:
    int m_fd;
    SSL *m_ssl = nullptr;
    QByteArray m_buffer;
};

namespace {

// The address inside "FROM:<a@b>" or "TO:<a@b>".
QByteArray pathOf(const QByteArray &argument)
{
    // "FROM:<a@b> SIZE=9" has open 5 and close 9, so mid(6, 3) gives "a@b". Without brackets, what
    // follows the colon is taken; without a colon, indexOf gives -1 and the whole argument is
    // used.
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open);
    return open >= 0 && close > open ? argument.mid(open + 1, close - open - 1)
                                     : argument.mid(argument.indexOf(':') + 1).trimmed();
}

} // namespace

LoopbackSmtpServer::LoopbackSmtpServer() : LoopbackSmtpServer(Options())
{
}

LoopbackSmtpServer::LoopbackSmtpServer(const Options &options) : m_options(options)
{
    if (options.tls != Tls::None)
        m_context = loopback::newServerContext(options.certFile, options.keyFile);
    m_loop.start([this](int client) { serve(client); });
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    // The thread must be done before the context it handshakes with is freed.
    m_loop.stop();
    if (m_context)
        SSL_CTX_free(m_context);
}

QList<LoopbackSmtpServer::Message> LoopbackSmtpServer::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

void LoopbackSmtpServer::serve(int client)
{
    // Clients are served one at a time and stop() waits for the current one, so a silent client
    // must not block a read for ever.
    loopback::limitIdleTime(client, 5);
    Connection c(client);
    // With busyConnections 2, the first and second connections get 421 and the third is served.
    if (++m_connections <= m_options.busyConnections) {
        c.send("421 4.3.2 Service busy, try again later");
        return;
    }
    if (m_options.tls == Tls::Implicit && !c.startTls(m_context)) {
        ++m_failedHandshakes;
        return;
    }
    c.send("220 loopback ESMTP");
    const bool authRequired = !m_options.user.isEmpty();
    // STARTTLS, when offered, comes before anything else but EHLO (AUTH too, unless the
    // server is a lax one).
    auto secure = [&] { return m_options.tls != Tls::StartTls || c.overTls(); };
    auto authOffered = [&] { return secure() || m_options.authBeforeTls; };
    QByteArray user;
    Message message;
    QByteArray line;
    auto login = [&](const QByteArray &name, const QByteArray &password) {
        if (name == m_options.user && password == m_options.password) {
            user = name;
            c.send("235 2.7.0 Authentication successful");
        } else {
            ++m_failedLogins;
            c.send("535 5.7.8 Authentication credentials invalid");
        }
    };
    while (c.readLine(line)) {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray verb = (blank >= 0 ? line.left(blank) : line).toUpper();
        const QByteArray argument = blank >= 0 ? line.mid(blank + 1) : QByteArray();
        if (verb == "EHLO") {
            // In a multi-line reply a hyphen after the code announces more lines, so the line
            // starting with "250 " has to stay last.
            c.send("250-loopback greets " + argument);
            if (m_options.tls == Tls::StartTls && !c.overTls())
                c.send("250-STARTTLS");
            if (authRequired && authOffered())
                c.send("250-AUTH PLAIN LOGIN");
            c.send("250 SIZE 20971520");
        } else if (verb == "HELO") {
            c.send("250 loopback");
        } else if (verb == "STARTTLS") {
            if (m_options.tls != Tls::StartTls || c.overTls()) {
                c.send("502 5.5.1 Not available");
                continue;
            }
            // This reply still goes out in clear, as the client starts its handshake only after
            // reading it.
            c.send("220 2.0.0 Ready to start TLS");
            if (!c.startTls(m_context)) {
                ++m_failedHandshakes;
                return;
            }
            // Login and envelope from before TLS no longer count; the client has to give them
            // again.
            user.clear();
            message = Message();
        } else if (verb == "AUTH") {
            if (!c.overTls())
                ++m_loginsInClear;
            if (!authRequired || !authOffered()) {
                c.send("503 5.5.1 Not available");
                continue;
            }
            const QList<QByteArray> words = argument.split(' ');
            const QByteArray mechanism = words.value(0).toUpper();
            if (mechanism == "PLAIN") {
                QByteArray payload = words.value(1);
                if (payload.isEmpty()) {
                    c.send("334 ");
                    if (!c.readLine(payload))
                        return;
                }
                // PLAIN decodes to three parts separated by NUL: an identity that is ignored here,
                // the name and the password. Missing parts come out empty.
                const QList<QByteArray> parts = QByteArray::fromBase64(payload).split('\0');
                login(parts.value(1), parts.value(2));
            } else if (mechanism == "LOGIN") {
                QByteArray name = words.value(1);
                QByteArray password;
                if (name.isEmpty()) {
                    c.send("334 VXNlcm5hbWU6");
                    if (!c.readLine(name))
                        return;
                }
                c.send("334 UGFzc3dvcmQ6");
                if (!c.readLine(password))
                    return;
                login(QByteArray::fromBase64(name), QByteArray::fromBase64(password));
            } else {
                c.send("504 5.5.4 Unrecognized authentication type");
            }
        } else if (verb == "MAIL") {
            if (!secure()) {
                c.send("530 5.7.0 Must issue a STARTTLS command first");
            } else if (authRequired && user.isEmpty()) {
                c.send("530 5.7.0 Authentication required");
            } else {
                message = Message();
                message.from = pathOf(argument);
                c.send("250 2.1.0 Ok");
            }
        } else if (verb == "RCPT") {
            const QByteArray to = pathOf(argument);
            // A filled sender is the sign that MAIL was accepted. A refused recipient is not added
            // but the others stay, so DATA goes on if at least one was taken.
            if (message.from.isEmpty()) {
                c.send("503 5.5.1 Need MAIL command");
            } else if (m_options.rejectedRecipients.contains(to)) {
                c.send("550 5.1.1 User unknown");
            } else {
                message.recipients << to;
                c.send("250 2.1.5 Ok");
            }
        } else if (verb == "DATA") {
            if (message.recipients.isEmpty()) {
                c.send("503 5.5.1 Need RCPT command");
                continue;
            }
            c.send("354 End data with <CR><LF>.<CR><LF>");
            QByteArray data;
            while (true) {
                if (!c.readLine(line))
                    return;
                if (line == ".")
                    break;
                // Senders double a leading dot so that no text line looks like the end mark: "..x"
                // is stored as ".x". The CR LF that readLine() cut off is put back.
                data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
            }
            message.data = data;
            message.user = user;
            message.overTls = c.overTls();
            {
                // Recorded before the 250 goes out, so a client that has read the reply finds its
                // message in messages().
                std::lock_guard<std::mutex> lock(m_mutex);
                m_messages << message;
            }
            // The login stays, so one AUTH can cover several messages, but each needs its own MAIL
            // and RCPT.
            message = Message();
            c.send("250 2.0.0 Ok: queued");
        } else if (verb == "RSET") {
            message = Message();
            c.send("250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            c.send("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            c.send("221 2.0.0 Bye");
            return;
        } else {
            c.send("502 5.5.2 Command not recognized");
        }
    }
}
