#pragma once

#include <QString>
#include <optional>

// Windows drive letters on this system: "C", the system drive, stands for the root of the
// file system; no other letter names a volume here.
namespace Drives {

// The folder a drive text ("C", "c:", "C:\") stands for; empty when it names no volume.
QString folderOf(const QString &drive);

// The serial number of the file system that holds the folder (from its file-system id).
std::optional<quint32> serialNumber(const QString &folder);

struct Space
{
    qint64 total = 0;
    qint64 free = 0; // available to this user
};
std::optional<Space> space(const QString &folder);

} // namespace Drives
