/*
 * Finds out whether a Firebird database can be opened and turns a failure into a fault with a text
 * for the user. The database string is first split into server and path; for a server, check
 * probes the TCP port and then attaches through FirebirdAdmin, and for a local file it attaches
 * directly. The engine's codes pass through faultOf to a Fault and through faultMessage to the
 * text, and both travel in a ConnectionError along with the original codes. isLostDatabase stands
 * apart from that path and sorts errors of connections already in use. The functions share no
 * mutable state.
 */
#include "platform/data/FirebirdConnect.h"

#include "platform/data/FirebirdAdmin.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace FirebirdConnect {

namespace {

// An error carries a list of codes, so one match anywhere in it is enough. An error without codes
// matches nothing.
bool has(const DatabaseError &error, std::initializer_list<long> codes)
{
    for (long c : error.codes()) {
        for (long wanted : codes) {
            if (c == wanted)
                return true;
        }
    }
    return false;
}

QString pathOf(const QString &database)
{
    static const QRegularExpression url(QStringLiteral("^inet[46]?://[^/]*/(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = url.match(database);
    if (m.hasMatch())
        return m.captured(1);
    if (!serverOf(database))
        return database;
    // An IPv6 address has colons of its own, so the search for the separator starts at the closing
    // bracket: "[::1]/3050:/a.fdb" gives "/a.fdb".
    const qsizetype bracket = database.startsWith('[') ? database.indexOf(']') : 0;
    return database.mid(database.indexOf(':', bracket) + 1);
}

// Opens a TCP connection to the server and closes it, waiting at most the timeout: the
// engine's own connect waits minutes for a host that drops the request.
void checkReachable(const Server &server, int timeoutSeconds, const QString &database)
{
    // Built with the network code and SQLCODE -902, as the engine would report it, so that faultOf
    // and isLostDatabase judge a failed probe like a failed attachment.
    const auto unreachable = [&] {
        const DatabaseError cause(QStringLiteral("Sem resposta de %1, porta %2.")
                                      .arg(server.host)
                                      .arg(server.port),
                                  {isc_network_error}, -902);
        return ConnectionError(Fault::ServerUnreachable,
                               faultMessage(Fault::ServerUnreachable, database, cause), cause);
    };
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray host = server.host.toUtf8();
    const QByteArray port = QByteArray::number(server.port);
    if (getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0 || !found)
        throw unreachable();
    // One deadline covers all the addresses of the host, so the wait does not grow with their
    // number. With 5 seconds, if the first address refuses after 2, the second has at most 3 left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool connected = false;
    for (addrinfo *a = found; a && !connected; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            // A non-blocking connect goes on in the background, and poll waits for its outcome.
            // The time left must be positive, since poll takes a negative timeout as no limit. A
            // refused connection also wakes poll, so only SO_ERROR being zero proves that the
            // connection was made.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            connected = left.count() > 0 && poll(&p, 1, int(left.count())) == 1
                        && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        ::close(fd);
    }
    freeaddrinfo(found);
    if (!connected)
        throw unreachable();
}

} // namespace

std::optional<Server> serverOf(const QString &database)
{
    static const QRegularExpression url(
        QStringLiteral("^inet[46]?://(\\[[^\\]]+\\]|[^:/]+)(?::(\\d+))?/"),
        QRegularExpression::CaseInsensitiveOption);
    // The host is a bracketed address, a name of two or more characters, or a single character,
    // then an optional "/port" and a colon. A path such as "/dados/a.fdb" starts with a slash and
    // does not match, so it counts as a file.
    static const QRegularExpression legacy(
        QStringLiteral("^(\\[[^\\]]+\\]|[^:/\\\\\\[]{2,}|[^:/\\\\\\[])(?:/(\\d+))?:"));
    const auto unbracket = [](QString h) {
        return h.startsWith('[') ? h.mid(1, h.size() - 2) : h;
    };
    const auto u = url.match(database);
    if (u.hasMatch()) {
        Server s{unbracket(u.captured(1)), u.captured(2).isEmpty() ? 3050 : u.captured(2).toInt()};
        return s;
    }
    // A single letter is still a host when a port follows: "C:\a.fdb" is a file, but
    // "C/3051:/a.fdb" is port 3051 on host C.
    const auto m = legacy.match(database);
    // "C:\..." is a Windows drive, not a host of one letter.
    if (!m.hasMatch() || (m.captured(1).size() == 1 && m.captured(2).isEmpty()))
        return std::nullopt;
    return Server{unbracket(m.captured(1)), m.captured(2).isEmpty() ? 3050 : m.captured(2).toInt()};
}

// One error may hold several codes and the first test that matches decides, so the order matters:
// a network code together with a failed open gives ServerUnreachable, not FileMissing.
Fault faultOf(const DatabaseError &error)
{
    if (has(error, {isc_login}))
        return Fault::Login;
    if (has(error, {isc_already_opened}))
        return Fault::FileInUse;
    if (has(error, {isc_network_error, isc_connect_reject, isc_net_read_err, isc_net_write_err,
                    isc_conn_lost, isc_lost_db_connection}))
        return Fault::ServerUnreachable;
    if (has(error, {isc_io_open_err}))
        return Fault::FileMissing;
    return Fault::Other;
}

QString faultMessage(Fault fault, const QString &database, const DatabaseError &cause)
{
    const QString path = pathOf(database);
    switch (fault) {
    case Fault::FileMissing:
        return QStringLiteral("O arquivo do banco de dados não foi encontrado:\n%1").arg(path);
    case Fault::FileInUse:
        return QStringLiteral(
                   "O banco de dados está aberto em outro programa:\n%1\n"
                   "Feche o outro programa (ou a outra cópia deste sistema) e tente de novo.\n"
                   "Para usar o banco de dados em várias estações ao mesmo tempo é preciso o "
                   "servidor Firebird: instale-o no computador que guarda o arquivo (pacote "
                   "firebird3.0-server) e, em cada estação, informe o endereço do servidor "
                   "antes do caminho do arquivo (exemplo: 192.168.1.2/3050:%1).")
            .arg(path);
    case Fault::Login:
        return QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha.\n"
                              "Confira o usuário e a senha da conexão no arquivo "
                              "dbxconnections.ini.");
    case Fault::ServerUnreachable: {
        // The host and port are taken from the string again; if it names no server, the whole
        // string and the default port are shown.
        const std::optional<Server> server = serverOf(database);
        return QStringLiteral("O servidor do banco de dados não respondeu: %1, porta %2.\n"
                              "Confira se o computador do servidor está ligado, se o Firebird "
                              "está em execução nele e se o endereço está certo.")
            .arg(server ? server->host : database)
            .arg(server ? server->port : 3050);
    }
    case Fault::Other:
        break;
    }
    return cause.message();
}

// The probe comes first because its wait is bounded by the timeout. It throws a finished
// ConnectionError and so stays outside the try block, which would wrap it a second time. With no
// server, the attachment gets 0, meaning no timeout item.
void check(const QString &database, const QString &user, const QString &password,
           int timeoutSeconds)
{
    const std::optional<Server> server = serverOf(database);
    if (server && timeoutSeconds > 0)
        checkReachable(*server, timeoutSeconds, database);
    try {
        FirebirdAdmin::checkAttach(database, user, password, server ? timeoutSeconds : 0);
    } catch (const DatabaseError &e) {
        Fault fault = faultOf(e);
        // The engine says "open" failed for a missing file and for one it may not read.
        if (fault == Fault::FileMissing && !server && QFileInfo::exists(database))
            fault = Fault::Other;
        throw ConnectionError(fault, faultMessage(fault, database, e), e);
    }
}

// When codes are present they alone decide: a refused login that carries isc_login is not a lost
// database, whatever its SQLCODE.
bool isLostDatabase(const DatabaseError &error)
{
    if (has(error, {isc_io_error, isc_io_read_err, isc_io_write_err, isc_io_create_err,
                    isc_io_access_err, isc_io_32bit_exceeded_err, isc_sys_request, isc_bug_check,
                    isc_db_corrupt, isc_badpage, isc_bad_db_format, isc_shutdown,
                    isc_att_shutdown, isc_unavailable, isc_virmemexh, isc_network_error,
                    isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
                    isc_connect_reject}))
        return true;
    // Errors that came through the driver carry only the SQLCODE: -902 is the engine's class
    // of failures of the database or of the connection itself.
    return error.codes().isEmpty() && error.sqlCode() == -902;
}

} // namespace FirebirdConnect
