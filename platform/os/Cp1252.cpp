#include "platform/os/Cp1252.h"

#include <array>

namespace {

// Code points of bytes 0x80..0x9F; the rest of the page equals Latin-1. The five bytes that
// the code page leaves undefined map to themselves, as Windows' converter does.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

namespace Cp1252 {

// Whole files go through here: bytes are written in place, not appended one by one.
QByteArray encode(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(encode(QStringView(text), out.data()));
    return out;
}

qsizetype encode(QStringView text, char *out)
{
    char *o = out;
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            ++i; // one unmappable character, one '?'
        const int b = byteFor(c);
        *o++ = b < 0 ? '?' : static_cast<char>(b);
    }
    return o - out;
}

QString decode(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *o++ = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

bool canEncode(const QString &text)
{
    for (const QChar ch : text) {
        if (byteFor(ch.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace Cp1252
