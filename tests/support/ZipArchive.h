#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Reads the members of a zip package (an xlsx workbook, an ODF document) so tests can check
// what a writer put in it. Stored and deflated members are read; an archive that cannot be read
// leaves the reader empty with an error.
class ZipArchive
{
public:
    explicit ZipArchive(const QString &fileName);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    QStringList names() const { return m_members.keys(); }
    bool contains(const QString &name) const { return m_members.contains(name); }
    // The member's uncompressed bytes; empty when it is missing.
    QByteArray member(const QString &name) const { return m_members.value(name); }

private:
    QMap<QString, QByteArray> m_members;
    QString m_error;
};
