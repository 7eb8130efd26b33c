/*
 * Packs members into zip bytes. Adding a member computes its checksum and packed form at once, so
 * building the archive only lays out headers and data. It does so in one pass, filling the file
 * body and the central directory side by side, then joins them and closes with the end record.
 * Saving rebuilds the archive on each call.
 */
#include "support/ZipWriter.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace {

// Zip fields are little-endian on every host: 0x0800 goes out as 00 08.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray rawDeflate(const QByteArray &in)
{
    // Negative window bits give a bare deflate stream, without the zlib header and trailer, as zip
    // members require.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case so that one Z_FINISH call can finish; trimmed to total_out
    // afterwards.
    QByteArray out(int(deflateBound(&z, uLong(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

void ZipWriter::add(const QString &name, const QByteArray &bytes, bool deflate)
{
    Member m;
    m.name = name.toUtf8();
    m.bytes = bytes;
    // The checksum covers the uncompressed bytes, whichever method is used.
    m.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    m.method = deflate ? 8 : 0;
    m.packed = deflate ? rawDeflate(bytes) : bytes;
    m_members << m;
}

QByteArray ZipWriter::archive() const
{
    QByteArray out, directory;
    for (const Member &m : m_members) {
        // Taken before the local header is written, since the directory entry must point at it.
        // After a first member "a" with 3 stored bytes, the next offset is 30 + 1 + 3 = 34.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // UTF-8 names
        put16(out, quint16(m.method));
        put16(out, 0);
        put16(out, 0x21);
        put32(out, m.crc);
        put32(out, quint32(m.packed.size()));
        put32(out, quint32(m.bytes.size()));
        put16(out, quint16(m.name.size()));
        put16(out, 0);
        out += m.name;
        out += m.packed;

        put32(directory, 0x02014b50);
        put16(directory, 0x031E);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, quint16(m.method));
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, m.crc);
        put32(directory, quint32(m.packed.size()));
        put32(directory, quint32(m.bytes.size()));
        put16(directory, quint16(m.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // The high half holds the Unix mode: a regular file, rw-r--r--.
        put32(directory, 0100644u << 16);
        put32(directory, offset);
        directory += m.name;
    }
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(m_members.size()));
    put16(out, quint16(m_members.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

bool ZipWriter::save(const QString &fileName) const
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(archive()) >= 0;
}
