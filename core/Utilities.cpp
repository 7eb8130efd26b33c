#include "core/Utilities.h"


#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <sys/statvfs.h>
#include <unistd.h>

QString PegaIpLocal()
{
    // The host name's first IPv4 address, as the network layer resolves it; a host name that
    // resolves only to the loopback yields the first address of a running interface instead.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo *res = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &res) == 0 && res) {
            const auto *sin = reinterpret_cast<const sockaddr_in *>(res->ai_addr);
            const auto *b = reinterpret_cast<const unsigned char *>(&sin->sin_addr.s_addr);
            const QString ip = QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
            freeaddrinfo(res);
            if (!ip.startsWith(QLatin1String("127.")))
                return ip;
        }
    }
    ifaddrs *list = nullptr;
    QString found = QStringLiteral("127.0.0.1");
    if (getifaddrs(&list) == 0) {
        for (ifaddrs *i = list; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
                continue;
            const auto *sin = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
            const auto *b = reinterpret_cast<const unsigned char *>(&sin->sin_addr.s_addr);
            if (b[0] == 127)
                continue;
            found = QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
            break;
        }
        freeifaddrs(list);
    }
    return found;
}

QString SerialVolumeDisco(const QString &letra)
{
    Q_UNUSED(letra);
    struct statvfs st{};
    if (statvfs("/", &st) != 0)
        return QString();
    const auto serial = static_cast<quint32>(st.f_fsid ^ (st.f_fsid >> 32));
    return QStringLiteral("%1").arg(serial, 8, 16, QChar('0')).toUpper();
}
