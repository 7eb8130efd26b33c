#include "support/ZipArchive.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace {

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

bool inflateRaw(const QByteArray &in, qsizetype size, QByteArray &out)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    out.resize(size);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return result == Z_STREAM_END && z.total_out == uLong(size);
}

} // namespace

ZipArchive::ZipArchive(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return;
    }
    read(file.readAll());
    if (!m_error.isEmpty())
        m_members.clear();
}

void ZipArchive::read(const QByteArray &zip)
{
    // The end-of-central-directory record is the last thing in the file, before a comment.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && u32(zip, end) != 0x06054b50)
        --end;
    if (end < 0) {
        m_error = QStringLiteral("no end of central directory");
        return;
    }
    const int count = u16(zip, end + 10);
    qsizetype at = u32(zip, end + 16);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || u32(zip, at) != 0x02014b50) {
            m_error = QStringLiteral("bad central directory entry %1").arg(i);
            return;
        }
        const int method = u16(zip, at + 10);
        const quint32 crc = u32(zip, at + 16);
        const qsizetype packed = u32(zip, at + 20);
        const qsizetype size = u32(zip, at + 24);
        const int nameLength = u16(zip, at + 28);
        const int extraLength = u16(zip, at + 30);
        const int commentLength = u16(zip, at + 32);
        const qsizetype local = u32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > zip.size() || u32(zip, local) != 0x04034b50) {
            m_error = QStringLiteral("bad local header of %1").arg(name);
            return;
        }
        const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        const QByteArray raw = zip.mid(data, packed);
        QByteArray bytes;
        if (method == 0 && raw.size() == size) {
            bytes = raw;
        } else if (method != 8 || !inflateRaw(raw, size, bytes)) {
            m_error = QStringLiteral("cannot read member %1").arg(name);
            return;
        }
        if (crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))
            != crc) {
            m_error = QStringLiteral("bad checksum of %1").arg(name);
            return;
        }
        m_members.insert(name, bytes);
    }
}
