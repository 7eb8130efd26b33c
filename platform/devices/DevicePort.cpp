/*
 * Turns a printer port name into an open descriptor and sends raw bytes through it. open() has
 * resolve() classify the name, then either opens and locks a path or leaves a host to openTcp().
 * Both ways end in m_fd, where -1 means closed, so write() and close() work without knowing the
 * kind of port. A failure leaves its text in m_error, which close() does not clear, so the reason
 * can still be read once the port is shut.
 */
#include "platform/devices/DevicePort.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

int DevicePort::timeoutMs = 3000;

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

// The last branch takes whatever the patterns refuse, so a near miss becomes a plain file: "LPT0",
// "COM100" and "host:70000" all do. Windows counts its ports from 1 and the devices here count
// from 0: " com10 " is trimmed and gives /dev/ttyS9.
DevicePort::Target DevicePort::resolve(const QString &name)
{
    const QString n = name.trimmed();
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-9])$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]?)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // A host name or address, a colon and a port number: "192.168.0.50:9100".
    static const QRegularExpression tcp(QStringLiteral("^([A-Za-z0-9.\\-]+):([0-9]{1,5})$"));
    Target t;
    if (auto m = lpt.match(n); m.hasMatch()) {
        t.kind = Kind::Device;
        t.path = QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
    } else if (auto m = com.match(n); m.hasMatch()) {
        t.kind = Kind::Device;
        t.path = QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    } else if (n.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0) {
        t.kind = Kind::Device;
        t.path = QStringLiteral("/dev/usb/lp0");
    } else if (auto m = tcp.match(n); m.hasMatch() && m.captured(2).toInt() > 0
                                      && m.captured(2).toInt() < 65536) {
        t.kind = Kind::Tcp;
        t.path = m.captured(1);
        t.port = quint16(m.captured(2).toInt());
    } else {
        t.kind = n.startsWith(QLatin1String("/dev/")) ? Kind::Device : Kind::File;
        t.path = n;
    }
    return t;
}

DevicePort::~DevicePort()
{
    close();
}

bool DevicePort::open(const QString &name)
{
    // The port held before is given up first, even if the new name then fails to open.
    close();
    m_error.clear();
    const Target t = resolve(name);
    if (t.path.isEmpty()) {
        m_error = QStringLiteral("Porta não informada.");
        return false;
    }
    if (t.kind == Kind::Tcp)
        return openTcp(t);
    const QByteArray path = QFileInfo(t.path).absoluteFilePath().toLocal8Bit();
    // A device is only ever opened, never made; a file collects what is written to it.
    const int flags = t.kind == Kind::Device ? O_WRONLY | O_NOCTTY | O_CLOEXEC
                                             : O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    m_fd = ::open(path.constData(), flags, 0644);
    if (m_fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(t.path, systemError(errno));
        return false;
    }
    // One job at a time: while a workstation prints, another program printing to the same
    // port waits for its turn instead of mixing its lines into the receipt.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the caller. The
        // lock belongs to the descriptor, so closing it lets the next job in.
        m_error = QStringLiteral("%1: porta em uso por outro programa.").arg(t.path);
        close();
        return false;
    }
    return true;
}

bool DevicePort::openTcp(const Target &target)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray host = target.path.toLatin1();
    const QByteArray service = QByteArray::number(target.port);
    if (const int rc = ::getaddrinfo(host.constData(), service.constData(), &hints, &found)) {
        m_error = QStringLiteral("%1: %2").arg(target.path, QString::fromLocal8Bit(gai_strerror(rc)));
        return false;
    }
    // A host may have several addresses, IPv4 or IPv6. They are tried in turn until one connects,
    // each with its own full wait: three silent ones take about 9 seconds at 3000 ms.
    for (addrinfo *a = found; a && m_fd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // Connects without blocking, waiting at most the timeout for the printer to accept.
        const int old = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, old | O_NONBLOCK);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc < 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, timeoutMs) == 1 ? 0 : -1;
            int soError = 0;
            socklen_t len = sizeof soError;
            // A refused connection also wakes poll, so a ready socket is not yet a connected one.
            // SO_ERROR holds the real outcome, and errno carries it to the message below.
            if (rc == 0 && (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) < 0 || soError)) {
                errno = soError;
                rc = -1;
            } else if (rc < 0) {
                // A poll that runs out of time sets no errno; without this the message would still
                // tell of EINPROGRESS.
                errno = ETIMEDOUT;
            }
        }
        // Blocking mode has to come back before the socket is kept: write() takes a would-block
        // result as a failure.
        if (rc == 0) {
            ::fcntl(fd, F_SETFL, old);
            m_fd = fd;
        } else {
            m_error = QStringLiteral("%1:%2: %3").arg(target.path).arg(target.port).arg(systemError(errno));
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (m_fd >= 0) {
        // Splits the milliseconds: 2500 becomes 2 s and 500000 µs. A send stalled that long makes
        // write() fail.
        timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    return m_fd >= 0;
}

bool DevicePort::write(const QByteArray &bytes)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("A porta não está aberta.");
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // MSG_NOSIGNAL turns a printer's hang-up into an error instead of a SIGPIPE that would end
        // the program. Files and devices answer ENOTSOCK and go through plain write().
        const ssize_t n = ::send(m_fd, p, size_t(left), MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(m_fd, p, size_t(left));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                m_error = systemError(errno);
                return false;
            }
            p += w;
            left -= w;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = systemError(errno);
            return false;
        }
        // A call may take only part of the bytes: with 100 left and 60 taken, the next round sends
        // 40.
        p += n;
        left -= n;
    }
    return true;
}

void DevicePort::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// This is a real open, so a missing plain file gets created and a port locked by another job
// counts as not answering.
bool DevicePort::answers(const QString &name)
{
    DevicePort port;
    return port.open(name);
}
