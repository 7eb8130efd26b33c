#pragma once

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// Reads a zip archive (stored and deflated members, as the PKWARE application note describes
// them) through zlib. The central directory is read when the reader is made; members are read
// one at a time, each checked against its CRC-32. Archives that span several files, are
// encrypted or need the 64-bit extensions are refused.
class ZipReader
{
public:
    struct Entry
    {
        QString name;          // as stored, "/" between folders
        bool isDirectory = false;
        int method = 0;        // 0 stored, 8 deflated
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 localHeader = 0;
    };

    // Raises Error when the file cannot be read or is no zip archive this reader can read.
    explicit ZipReader(const QString &fileName);

    const QList<Entry> &entries() const { return m_entries; }

    // The member's bytes. Raises Error when they cannot be read, would pass maxSize or do not
    // match their checksum.
    QByteArray read(const Entry &entry, qint64 maxSize) const;

    // Whether a member name stays inside the folder it is unpacked into: relative, with no
    // ".." among its parts (a backslash counts as a separator, as Windows tools write it).
    static bool isSafeName(const QString &name);
    // The name's last part (folders dropped), "" for a folder.
    static QString baseName(const QString &name);

private:
    void readDirectory();
    QByteArray readAt(qint64 offset, qint64 size) const;

    mutable QFile m_file;
    QList<Entry> m_entries;
};
