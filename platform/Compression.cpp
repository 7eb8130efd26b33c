/*
 * Packs and unpacks whole byte arrays with zlib, moving the output through a 16 KB buffer on the
 * stack. Every way out of the loops ends the zlib stream first, since its internal state would
 * otherwise leak.
 */
#include "platform/Compression.h"

#include <zlib.h>

namespace Compression {

bool isGzip(const QByteArray &data)
{
    // The size test comes first to keep the indexes in range, and the casts matter because a
    // signed char holding 8B would compare as negative.
    return data.size() >= 3 && quint8(data[0]) == 0x1F && quint8(data[1]) == 0x8B
        && quint8(data[2]) == 0x08;
}

QByteArray inflate(const QByteArray &data, qsizetype maxSize)
{
    z_stream z{};
    // 16 + MAX_WBITS reads a gzip header, MAX_WBITS a zlib header.
    if (inflateInit2(&z, isGzip(data) ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        throw Error(QStringLiteral("Não foi possível iniciar a descompactação"));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        rc = ::inflate(&z, Z_NO_FLUSH);
        // Empty input also ends here, as zlib reports that no progress was possible.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw Error(QStringLiteral("Dados compactados inválidos"));
        }
        const qsizetype produced = qsizetype(sizeof buffer - z.avail_out);
        // Tested before appending, so the result never grows past maxSize; a result of exactly
        // maxSize is accepted.
        if (out.size() + produced > maxSize) {
            inflateEnd(&z);
            throw LimitError(QStringLiteral("Conteúdo descompactado maior que %1 bytes")
                                 .arg(maxSize));
        }
        out.append(buffer, produced);
        // A full buffer may mean that zlib still holds output, so running out of input proves a
        // cut only when the buffer has room left.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            // All input used without reaching the end of the stream: it is cut short.
            inflateEnd(&z);
            throw Error(QStringLiteral("Dados compactados incompletos"));
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

QByteArray gzip(const QByteArray &data)
{
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper instead of a zlib one.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error(QStringLiteral("Não foi possível iniciar a compactação"));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        // All the input is there from the first call, hence Z_FINISH; Z_OK then means the buffer
        // filled up and another round is needed.
        rc = deflate(&z, Z_FINISH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    } while (rc == Z_OK);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw Error(QStringLiteral("Não foi possível compactar os dados"));
    return out;
}

} // namespace Compression
