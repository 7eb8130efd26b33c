#pragma once

#include "platform/Exceptions.h"

#include <QByteArray>

// gzip and zlib streams (zlib's deflate format) in memory.
namespace Compression {

// Raised when inflating would pass the size the caller allows.
class LimitError : public Error
{
public:
    using Error::Error;
};

// True when the bytes begin with the gzip signature (1F 8B 08).
bool isGzip(const QByteArray &data);
// The bytes of a gzip stream (by its signature) or else of a zlib stream. Raises Error for
// data that is no such stream, and LimitError as soon as the result would pass maxSize.
QByteArray inflate(const QByteArray &data, qsizetype maxSize);
// The bytes as a gzip stream.
QByteArray gzip(const QByteArray &data);

} // namespace Compression
