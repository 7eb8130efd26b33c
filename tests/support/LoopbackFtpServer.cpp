/*
 * Serves files held in memory over FTP with passive data connections, on a background thread that
 * takes one client at a time. run waits for a control connection and hands it to serve, which
 * records each command and answers it until QUIT, a lost peer, a requested hang-up or the stop
 * flag. The files, the transfer settings and the command record are shared with the test's thread
 * under m_mutex, so a test can change them between commands; the login and the restart offset
 * belong to one connection.
 */
#include "LoopbackFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The zeroed address asks for port 0, so the kernel picks a free one, reported through port. The
// caller owns the returned socket and must close it.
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
        || ::listen(fd, 4) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const char *data, qint64 size)
{
    qint64 sent = 0;
    while (sent < size) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer that hung
        // up into an error return; without it SIGPIPE would by default end the test process.
        const ssize_t n = ::send(fd, data + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool reply(int fd, const QByteArray &line)
{
    const QByteArray text = line + "\r\n";
    return sendAll(fd, text.constData(), text.size());
}

// One line of the control connection, without its line end; false when the peer went away.
bool readLine(int fd, QByteArray &pending, QByteArray &line)
{
    // pending carries bytes between calls: USER a and PASS b arriving in one read give USER a now
    // and leave PASS b for the next call. Ten silent seconds count as a lost peer.
    while (!pending.contains("\r\n")) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        char buffer[1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        pending.append(buffer, n);
    }
    const qsizetype end = pending.indexOf("\r\n");
    line = pending.left(end);
    pending.remove(0, end + 2);
    return true;
}

int acceptData(int listener)
{
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0)
        return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

} // namespace

LoopbackFtpServer::LoopbackFtpServer(const QString &user, const QString &password)
    : m_user(user.toUtf8()), m_password(password.toUtf8())
{
    m_listener = listenLoopback(&m_port);
    m_thread = std::thread([this] { run(); });
}

LoopbackFtpServer::~LoopbackFtpServer()
{
    // The thread is joined before the listener closes, because run still polls that socket.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void LoopbackFtpServer::addFile(const QByteArray &path, const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[path] = bytes;
}

void LoopbackFtpServer::breakTransfersAfter(qint64 bytes, int times)
{
    // Values of 1000 and 2 limit the next two RETR commands to 1000 bytes each, counted from the
    // restart offset; the one after goes whole.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_breakAfter = bytes;
    m_breaks = times;
}

void LoopbackFtpServer::hangUpAfterTransfers(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hangUp = on;
}

QList<QByteArray> LoopbackFtpServer::commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void LoopbackFtpServer::run()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // The short wait lets the loop see m_stop within about 50 ms when no client comes.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            serve(client);
            ::close(client);
        }
    }
}

void LoopbackFtpServer::serve(int client)
{
    QByteArray pending, line, user;
    bool loggedIn = false;
    qint64 restart = 0;
    int passive = -1;
    const auto closePassive = [&] {
        if (passive >= 0)
            ::close(passive);
        passive = -1;
    };
    reply(client, "220 Servidor de teste");
    while (!m_stop && readLine(client, pending, line)) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        {
            // The block releases the lock before the command is handled, since SIZE and RETR take
            // the same non-recursive mutex again.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands << line;
        }
        if (verb == "USER") {
            user = argument;
            reply(client, "331 Senha, por favor");
        } else if (verb == "PASS") {
            loggedIn = user == m_user && argument == m_password;
            reply(client, loggedIn ? "230 Conectado" : "530 Login incorreto");
        } else if (verb == "QUIT") {
            reply(client, "221 Tchau");
            break;
        } else if (!loggedIn) {
            reply(client, "530 Faça o login primeiro");
        } else if (verb == "PWD") {
            reply(client, "257 \"/\" é a pasta atual");
        } else if (verb == "CWD") {
            reply(client, "250 Pasta trocada");
        } else if (verb == "TYPE" || verb == "NOOP") {
            reply(client, "200 OK");
        } else if (verb == "EPSV" || verb == "PASV") {
            // A new request replaces a listener left unused. PASV sends the port as two bytes:
            // 50001 becomes 195 and 81, since 195 * 256 + 81 = 50001.
            closePassive();
            int dataPort = 0;
            passive = listenLoopback(&dataPort);
            if (verb == "EPSV")
                reply(client, "229 Modo passivo estendido (|||" + QByteArray::number(dataPort) + "|)");
            else
                reply(client, "227 Modo passivo (127,0,0,1," + QByteArray::number(dataPort / 256)
                                  + ',' + QByteArray::number(dataPort % 256) + ')');
        } else if (verb == "SIZE") {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_files.contains(argument))
                reply(client, "213 " + QByteArray::number(m_files.value(argument).size()));
            else
                reply(client, "550 Arquivo não encontrado");
        } else if (verb == "REST") {
            // Kept for the next RETR, which sets it back to 0 whether it succeeds or not.
            restart = argument.toLongLong();
            reply(client, "350 Retomando em " + argument);
        } else if (verb == "RETR") {
            QByteArray bytes;
            bool found = false;
            qint64 limit = -1;
            bool hangUp = false;
            {
                // Takes what the transfer needs under the lock, so that the slow sending runs
                // without it.
                std::lock_guard<std::mutex> lock(m_mutex);
                found = m_files.contains(argument);
                bytes = m_files.value(argument);
                if (m_breaks > 0) {
                    --m_breaks;
                    limit = m_breakAfter;
                }
                hangUp = m_hangUp;
            }
            if (!found || passive < 0 || restart > bytes.size()) {
                reply(client, found ? "425 Use PASV antes" : "550 Arquivo não encontrado");
                restart = 0;
                continue;
            }
            reply(client, "150 Abrindo conexão de dados (" + QByteArray::number(bytes.size() - restart)
                              + " bytes)");
            const int data = acceptData(passive);
            closePassive();
            // With 1000 bytes, REST 400 and a limit of 200, count falls from 600 to 200; 400 + 200
            // is short of 1000, so the client gets 426. A limit at or above the 600 left changes
            // nothing.
            qint64 count = bytes.size() - restart;
            if (limit >= 0)
                count = qMin(count, limit);
            const bool sent = data >= 0 && sendAll(data, bytes.constData() + restart, count);
            if (data >= 0)
                ::close(data);
            const bool complete = sent && restart + count == bytes.size();
            restart = 0;
            // Leaves without the 226: the data was sent in full, but the control connection closes
            // instead of confirming it.
            if (complete && hangUp)
                break;
            reply(client, complete ? "226 Transferência completa" : "426 Conexão interrompida");
        } else {
            reply(client, "502 Comando não implementado");
        }
    }
    closePassive();
}
