/*
 * Answers questions about the machine by asking the system on each call: host and user names,
 * network cards under /sys, disk sizes and the volume serial through Drives. The external address
 * and the reverse name are two fields of one text, fetched anew for each question from the service
 * that the ini file names. Drive letters are mapped onto the root file system, so "C" stands for
 * "/".
 */
#include "platform/os/DadosPC_Net.h"

#include "platform/Exceptions.h"
#include "platform/Routines.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Drives.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

const char *const kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR "
                               "1.1.4322; InfoPath.1)";
constexpr int kMaxRedirects = 200;
constexpr int kServiceTimeoutMs = 10000;

// The text after the given number of ";" and up to the next one; empty when the answer has
// no further ";". A missing ";" skips nothing, as deleting up to position 0 deletes nothing.
QString fieldAfterSeparators(QString text, int separators)
{
    for (int i = 0; i < separators; ++i)
        text.remove(0, text.indexOf(';') + 1);
    const int end = text.indexOf(';');
    return end < 0 ? QString() : text.left(end);
}

enum class Size { Total, Free };

qint64 driveSize(const QString &drive, Size which)
{
    if (drive.isEmpty())
        return 0;
    // Drive numbers count from A = 1: the system drive "C" is 3, the only one this system has.
    const int number = drive.at(0).unicode() - 64;
    // Only the first character counts, so "C:" works like "C" (67 - 64 = 3). The test is
    // case-sensitive: "c" gives 35 and is no drive.
    if (number != 3)
        return -1;
    const auto space = Drives::space(QStringLiteral("/"));
    if (!space)
        return -1;
    return which == Size::Total ? space->total : space->free;
}

} // namespace

QString TDadosPC_Net::Computador() const
{
    return QSysInfo::machineHostName();
}

QString TDadosPC_Net::Usuario() const
{
    QString name;
    // The effective user's account entry comes first; the USER variable, which the environment can
    // set to anything, serves only when there is no name there. The entry belongs to the C
    // library, so its text is copied at once.
    if (const passwd *pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = QString::fromLocal8Bit(qgetenv("USER"));
    return name.left(256);
}

QString TDadosPC_Net::PastaTemp() const
{
    return ProgramFolder::withTrailingSlash(QDir::tempPath());
}

QString TDadosPC_Net::IpLocal() const
{
    return PegaIpLocal();
}

QString TDadosPC_Net::serviceAnswer() const
{
    const QString service = IniFile::read(
        ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"), QStringLiteral("Internet"),
        QStringLiteral("ServicoIpExternoDetalhado"));
    // Raised before any request is made; IpExterno turns it into its error text, while IpReverso
    // lets it through.
    if (service.isEmpty())
        throw Error(QStringLiteral("O serviço de endereço externo não está configurado."));
    HttpClient client;
    client.setUserAgent(QString::fromLatin1(kUserAgent));
    client.setMaxRedirects(kMaxRedirects);
    client.setTimeoutMs(kServiceTimeoutMs);
    const HttpClient::Response response = client.get(service);
    if (!response.ok)
        throw Error(response.error);
    return QString::fromUtf8(response.body);
}

QString TDadosPC_Net::IpExterno() const
{
    try {
        // The catch covers both a missing setting and a failed request, so callers must compare
        // with "ERRO_IP" rather than expect an exception.
        return fieldAfterSeparators(serviceAnswer(), 1);
    } catch (const std::exception &) {
        return QStringLiteral("ERRO_IP");
    }
}

QString TDadosPC_Net::IpReverso() const
{
    return fieldAfterSeparators(serviceAnswer(), 2);
}

QString TDadosPC_Net::MAC() const
{
    const QDir net(QStringLiteral("/sys/class/net"));
    // Sorted by name, so which card comes first does not depend on directory order: eth0 is tried
    // before wlan0.
    const QStringList names = net.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                                            QDir::Name);
    for (const QString &name : names) {
        auto read = [&](const char *file) {
            QFile f(net.filePath(name) + '/' + QLatin1String(file));
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed()
                                               : QString();
        };
        constexpr int kLoopbackFlag = 0x8;
        // The flags file holds a hexadecimal number: 0x9 has bit 0x8 set and is skipped, 0x1003 is
        // not. An unreadable file counts as 0, leaving the address test to decide.
        if (name == QLatin1String("lo") || (read("flags").toInt(nullptr, 16) & kLoopbackFlag))
            continue;
        const QStringList bytes = read("address").split(':');
        // Passes over interfaces without a six-byte address, and those whose twelve digits are all
        // zero. An unreadable address splits into one empty part and is skipped as well.
        if (bytes.size() != 6 || bytes.join(QString()).count('0') == 12)
            continue;
        return bytes.join('-').toUpper();
    }
    return QString();
}

QString TDadosPC_Net::SeriaDiscoC(const QString &drive) const
{
    const auto serial = Drives::serialNumber(Drives::folderOf(drive));
    // Padded on the left to eight digits: 0x1A2B becomes "00001A2B", and a missing serial counts
    // as 0.
    return QStringLiteral("%1").arg(serial.value_or(0), 8, 16, QChar('0')).toUpper();
}

qint64 TDadosPC_Net::TamanhoDisco(const QString &drive) const
{
    return driveSize(drive, Size::Total);
}

qint64 TDadosPC_Net::TamanhoDiscoLivre(const QString &drive) const
{
    return driveSize(drive, Size::Free);
}

qint64 TDadosPC_Net::TamanhoDiscoOcupado(const QString &drive) const
{
    return TamanhoDisco(drive) - TamanhoDiscoLivre(drive);
}
