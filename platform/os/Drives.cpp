/*
 * Maps a drive text to a folder and asks statvfs about the file system holding that folder; an
 * empty folder or a failed call gives no value.
 */
#include "platform/os/Drives.h"

#include <sys/statvfs.h>

namespace Drives {

QString folderOf(const QString &drive)
{
    QString letter = drive.trimmed();
    while (letter.endsWith('\\') || letter.endsWith('/'))
        letter.chop(1);
    while (letter.endsWith(':'))
        letter.chop(1);
    if (letter.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/");
    return QString();
}

std::optional<quint32> serialNumber(const QString &folder)
{
    struct statvfs st{};
    if (folder.isEmpty() || statvfs(folder.toLocal8Bit().constData(), &st) != 0)
        return std::nullopt;
    const auto id = static_cast<quint64>(st.f_fsid);
    // Both halves of the id count: 0x0000000100000002 gives 1 ^ 2 = 3.
    return static_cast<quint32>(id ^ (id >> 32));
}

std::optional<Space> space(const QString &folder)
{
    struct statvfs st{};
    if (folder.isEmpty() || statvfs(folder.toLocal8Bit().constData(), &st) != 0)
        return std::nullopt;
    Space s;
    // f_blocks counts units of f_frsize, not of f_bsize.
    s.total = qint64(st.f_blocks) * qint64(st.f_frsize);
    s.free = qint64(st.f_bavail) * qint64(st.f_frsize);
    return s;
}

} // namespace Drives
