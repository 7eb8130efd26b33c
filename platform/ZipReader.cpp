/*
 * Loads an archive's central directory into a list when the reader is made, then unpacks single
 * members on request. The constructor opens the file and readDirectory() finds the closing record
 * and walks the entries; read() takes one of those entries, goes to its data and checks the
 * result. File access goes through readAt(), which moves the position of the one shared file, so a
 * reader must not be used by two threads at once. Failures are raised as Error, those of the
 * archive's structure worded by damaged().
 */
#include "platform/ZipReader.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// Signatures as u32() returns them: the low byte comes first in the file, so this one is stored as
// 50 4B 03 04.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
// Size of the closing record without its comment, which makes it the least an archive can measure.
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kMaxComment = 0xFFFF;

// Does no bounds check: the caller makes sure that two bytes exist from at on. Bytes 2E 00 give
// 46.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Builds the error and leaves the throw to the caller. Both texts go into one arg() call, so a
// "%2" inside the file name is not taken for a placeholder.
Error damaged(const QString &file, const QString &what)
{
    return Error(QStringLiteral("O arquivo compactado \"%1\" está danificado ou não é um arquivo "
                                "zip (%2).")
                     .arg(file, what));
}

} // namespace

// When the directory cannot be read the exception leaves the constructor, so no half-loaded reader
// exists.
ZipReader::ZipReader(const QString &fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                        .arg(fileName, m_file.errorString()));
    readDirectory();
}

// Gives exactly size bytes or raises Error, so callers may index the result up to the size they
// asked for. Offsets and sizes in the directory are 32-bit fields, and their sums fit a qint64.
QByteArray ZipReader::readAt(qint64 offset, qint64 size) const
{
    if (offset < 0 || size < 0 || offset + size > m_file.size() || !m_file.seek(offset))
        throw damaged(m_file.fileName(), QStringLiteral("posição fora do arquivo"));
    QByteArray bytes = m_file.read(size);
    if (bytes.size() != size)
        throw damaged(m_file.fileName(), QStringLiteral("leitura incompleta"));
    return bytes;
}

void ZipReader::readDirectory()
{
    // The end-of-directory record closes the file, followed only by a comment of at most
    // 65,535 bytes.
    const qint64 fileSize = m_file.size();
    if (fileSize < kEndRecordSize)
        throw damaged(m_file.fileName(), QStringLiteral("arquivo curto demais"));
    // At most 22 + 65535 = 65557 bytes are searched, however big the archive is.
    const qint64 tailSize = qMin(fileSize, kEndRecordSize + kMaxComment);
    const QByteArray tail = readAt(fileSize - tailSize, tailSize);
    // Searches from the last place where a whole record fits towards the start, so the signature
    // nearest the end of the file wins.
    qsizetype end = tail.size() - kEndRecordSize;
    while (end >= 0 && u32(tail, end) != kEndOfDirectory)
        --end;
    if (end < 0)
        throw damaged(m_file.fileName(), QStringLiteral("sem diretório central"));
    // Both disk numbers are 0 in an archive held in a single file.
    if (u16(tail, end + 4) != 0 || u16(tail, end + 6) != 0)
        throw damaged(m_file.fileName(), QStringLiteral("arquivo em várias partes"));
    const int count = u16(tail, end + 10);
    const qint64 directorySize = u32(tail, end + 12);
    const qint64 directoryStart = u32(tail, end + 16);
    // A field filled with ones says that the real value is in the 64-bit records.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryStart == 0xFFFFFFFF)
        throw damaged(m_file.fileName(), QStringLiteral("formato de 64 bits não suportado"));

    const QByteArray dir = readAt(directoryStart, directorySize);
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of an entry. Testing it first keeps the field reads below
        // inside dir, also when the previous entry's lengths led past the end.
        if (at + 46 > dir.size() || u32(dir, at) != kCentralHeader)
            throw damaged(m_file.fileName(), QStringLiteral("entrada %1 do diretório").arg(i + 1));
        Entry e;
        const int flags = u16(dir, at + 8);
        e.method = u16(dir, at + 10);
        e.crc = u32(dir, at + 16);
        e.packedSize = u32(dir, at + 20);
        e.size = u32(dir, at + 24);
        // The three lengths also lead to the next entry: with the 24-byte name
        // "xl/worksheets/sheet1.xml" and no extra field or comment, it starts 46 + 24 = 70 bytes
        // further on.
        const int nameLength = u16(dir, at + 28);
        const int extraLength = u16(dir, at + 30);
        const int commentLength = u16(dir, at + 32);
        e.localHeader = u32(dir, at + 42);
        if (at + 46 + nameLength > dir.size())
            throw damaged(m_file.fileName(), QStringLiteral("nome da entrada %1").arg(i + 1));
        const QByteArray rawName = dir.mid(at + 46, nameLength);
        // Bit 11: the name is UTF-8; older tools wrote their own code page.
        e.name = (flags & 0x0800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        e.isDirectory = e.name.endsWith('/') || e.name.endsWith('\\');
        // Refused while the directory is read, so a single encrypted member keeps the whole
        // archive from opening.
        if (flags & 0x0001)
            throw damaged(m_file.fileName(), QStringLiteral("\"%1\" está criptografado").arg(e.name));
        if (e.packedSize == 0xFFFFFFFF || e.size == 0xFFFFFFFF || e.localHeader == 0xFFFFFFFF)
            throw damaged(m_file.fileName(), QStringLiteral("formato de 64 bits não suportado"));
        m_entries << e;
        at += 46 + nameLength + extraLength + commentLength;
    }
}

// The entry must come from this reader's entries(), since its offset refers to this file. The
// limit is compared with the announced size before anything is read.
QByteArray ZipReader::read(const Entry &entry, qint64 maxSize) const
{
    if (entry.size > maxSize)
        throw Error(QStringLiteral("\"%1\" tem %2 bytes, mais que o permitido (%3).")
                        .arg(entry.name)
                        .arg(entry.size)
                        .arg(maxSize));
    const QByteArray header = readAt(entry.localHeader, 30);
    if (u32(header, 0) != kLocalHeader)
        throw damaged(m_file.fileName(), QStringLiteral("cabeçalho de \"%1\"").arg(entry.name));
    // The local header has name and extra lengths of its own, and its extra field may differ from
    // the directory's, so the data is located with these. A header at 100 with a 24-byte name and
    // no extra field puts the data at 100 + 30 + 24 = 154. The packed size comes from the
    // directory, because a local header may leave it at zero.
    const qint64 data = entry.localHeader + 30 + u16(header, 26) + u16(header, 28);
    const QByteArray packed = readAt(data, entry.packedSize);

    QByteArray bytes;
    if (entry.method == 0) {
        bytes = packed;
    } else if (entry.method == 8) {
        z_stream z{};
        // Negative window bits: a raw deflate stream, without zlib's own header.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw Error(QStringLiteral("Não foi possível iniciar a descompactação"));
        // The buffer has exactly the announced size, so inflate cannot write more than that into
        // it.
        bytes.resize(entry.size);
        // The cast only suits zlib's field type; inflate does not write to its input.
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef *>(bytes.data());
        z.avail_out = uInt(bytes.size());
        // All the input and all the room for output are there, so one call should reach the end of
        // the stream.
        int rc = inflate(&z, Z_FINISH);
        if (rc == Z_BUF_ERROR && z.avail_out == 0) {
            // More output than the directory announced: one byte of room tells for sure.
            char extra;
            z.next_out = reinterpret_cast<Bytef *>(&extra);
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
            // Reaching the end with the extra byte unused means the size was right; a used byte
            // means that the stream is longer than announced.
            if (rc != Z_STREAM_END || z.avail_out == 0)
                rc = Z_DATA_ERROR;
        }
        // Taken before inflateEnd(), which runs ahead of the throw so that zlib's memory is freed
        // on failure too. A stream that ends early is caught by comparing this count.
        const uLong produced = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != uLong(entry.size))
            throw damaged(m_file.fileName(), QStringLiteral("conteúdo de \"%1\"").arg(entry.name));
    } else {
        throw damaged(m_file.fileName(),
                      QStringLiteral("método de compactação %1 de \"%2\" não suportado")
                          .arg(entry.method)
                          .arg(entry.name));
    }
    // The size test matters for stored members, whose packed and announced sizes could differ;
    // inflated ones have passed it already.
    if (bytes.size() != entry.size
        || crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))
               != entry.crc)
        throw damaged(m_file.fileName(), QStringLiteral("soma de verificação de \"%1\"").arg(entry.name));
    return bytes;
}

// Judges the text of the name alone, and read() does not consult it: code that writes members to
// disk has to ask first.
bool ZipReader::isSafeName(const QString &name)
{
    QString n = name;
    n.replace('\\', '/');
    if (n.isEmpty() || n.startsWith('/'))
        return false;
    // "C:..." names a drive.
    if (n.size() >= 2 && n[1] == ':' && n[0].isLetter())
        return false;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would end
    // inside the folder.
    const QStringList parts = n.split('/');
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

// A name without a separator comes back whole, as lastIndexOf() gives -1 and the cut starts at 0;
// "docs\a.txt" gives "a.txt".
QString ZipReader::baseName(const QString &name)
{
    QString n = name;
    n.replace('\\', '/');
    return n.mid(n.lastIndexOf('/') + 1);
}
