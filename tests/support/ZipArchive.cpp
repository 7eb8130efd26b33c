#include "support/ZipArchive.h"

#include "platform/ZipReader.h"

// The program's own zip reader does the reading; this keeps the whole package in memory by
// member name, which is what the tests compare.
ZipArchive::ZipArchive(const QString &fileName)
{
    try {
        const ZipReader zip(fileName);
        for (const ZipReader::Entry &entry : zip.entries()) {
            if (!entry.isDirectory)
                m_members.insert(entry.name, zip.read(entry, 256 * 1024 * 1024));
        }
    } catch (const Error &e) {
        m_members.clear();
        m_error = e.message();
    }
}
