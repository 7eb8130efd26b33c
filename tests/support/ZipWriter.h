#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds a zip archive in memory for tests of our zip reading: members stored or deflated,
// under any name (unsafe ones included), in the order added.
class ZipWriter
{
public:
    void add(const QString &name, const QByteArray &bytes, bool deflate = true);
    QByteArray archive() const;
    // Writes the archive to a file; false when it cannot.
    bool save(const QString &fileName) const;

private:
    struct Member
    {
        QByteArray name;
        QByteArray bytes;
        QByteArray packed;
        quint32 crc = 0;
        int method = 0;
    };
    QList<Member> m_members;
};
