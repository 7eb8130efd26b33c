#include "collection/ReturnFile.h"

#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstring>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace Cnab {

namespace {

// Pieces in which the file is read: large enough for few reads, small enough that a file
// refused at its first lines is hardly read.
constexpr qint64 kChunk = 256 * 1024;
// Pages of a mapped file are let go in steps of this many bytes.
constexpr qint64 kReleaseStep = qint64(17) << 20;

} // namespace

ReturnFile::ReturnFile(QIODevice *device) : m_device(device)
{
    device->seek(0);
    const QByteArray bom = device->peek(3);
    m_utf8 = bom == QByteArrayLiteral("\xEF\xBB\xBF");
    m_scanned = m_lineStart = m_utf8 ? 3 : 0;
    // A file on disk is looked at where the system maps it: its lines are sliced from the
    // mapping, with no copy through reads, and only the pages a reading reaches are loaded.
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        const qint64 size = file->size();
        if (size > 0 && size < qint64(std::numeric_limits<qsizetype>::max())) {
            if (const uchar *mapped = file->map(0, size)) {
                m_scanPiece = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped),
                                                      qsizetype(size));
                m_scanStart = 0;
                m_mapped = true;
            }
        }
    }
}

void ReturnFile::index(int count) const
{
    const auto closeLine = [&](qint64 end) {
        m_spans.push_back({m_lineStart, qint32(end - m_lineStart)});
    };
    while (!m_atEnd && (count < 0 || int(m_spans.size()) < count)) {
        // The piece read last still holds what follows, unless the scan has passed it.
        if (m_mapped && m_scanned >= m_scanPiece.size()) {
            m_atEnd = true;
            if (m_scanned > m_lineStart)
                closeLine(m_scanned);
            break;
        }
        if (m_scanned < m_scanStart || m_scanned >= m_scanStart + m_scanPiece.size()) {
            m_device->seek(m_scanned);
            m_scanPiece = m_device->read(kChunk);
            m_scanStart = m_scanned;
        }
        if (m_scanPiece.isEmpty()) {
            m_atEnd = true;
            if (m_scanned > m_lineStart)
                closeLine(m_scanned);
            break;
        }
        const qsizetype end = m_scanPiece.size();
        const char *piece = m_scanPiece.constData();
        for (qsizetype i = m_scanned - m_scanStart; i < end; ++i) {
            // Within a line nothing but its length matters: jump to the next line end, or to
            // where the line would grow too long.
            if (!m_afterCr) {
                const qsizetype limit =
                    qMin<qsizetype>(end, i + qMax<qint64>(0, kMaxLineLength - (m_scanStart + i
                                                                             - m_lineStart)));
                qsizetype j = limit;
                if (limit > i) {
                    // Two searches the C library does a word at a time, in place of a test of
                    // every byte: the line feed first, then a carriage return before it.
                    const char *from = piece + i;
                    const auto *lf =
                        static_cast<const char *>(std::memchr(from, '\n', size_t(limit - i)));
                    const qsizetype upTo = lf ? qsizetype(lf - from) : limit - i;
                    const auto *cr = static_cast<const char *>(std::memchr(from, '\r', size_t(upTo)));
                    j = i + (cr ? qsizetype(cr - from) : upTo);
                }
                if (j > i) {
                    m_scanned = m_scanStart + j;
                    i = j;
                    if (i == end)
                        break;
                }
            }
            const char c = piece[i];
            const qint64 at = m_scanStart + i;
            m_scanned = at + 1;
            if (c == '\n' && m_afterCr) {
                // The LF of a CR LF pair: the line ended at the CR.
                m_afterCr = false;
                m_lineStart = at + 1;
                continue;
            }
            m_afterCr = c == '\r';
            if (c == '\n' || c == '\r') {
                closeLine(at);
                if (m_mapped && at - m_scanReleased >= kReleaseStep) [[unlikely]]
                    releasePages(m_scanReleased, at);
                m_lineStart = at + 1;
                if (count >= 0 && int(m_spans.size()) >= count)
                    return;
            } else if (at - m_lineStart >= kMaxLineLength) {
                throw Error(QStringLiteral("Linha %1 do arquivo de retorno: tem mais de %2 "
                                           "caracteres, não é um registro de banco.")
                                .arg(m_spans.size() + 1)
                                .arg(kMaxLineLength));
            }
        }
    }
}

int ReturnFile::size() const
{
    if (!m_device)
        return int(m_lines.size());
    index(-1);
    int n = int(m_spans.size());
    while (n > 0 && m_spans[size_t(n) - 1].length == 0)
        --n;
    return n;
}

bool ReturnFile::contains(int number) const
{
    if (number < 1)
        return false;
    if (!m_device)
        return number <= m_lines.size();
    index(number);
    if (int(m_spans.size()) < number)
        return false;
    // An empty line counts only when a line with text follows it.
    for (int n = number;; ++n) {
        index(n);
        if (int(m_spans.size()) < n)
            return false;
        if (m_spans[size_t(n) - 1].length > 0)
            return true;
    }
}

QByteArrayView ReturnFile::bytes(const Span &span) const
{
    // A reader asks for the lines just found: the piece looked at for their ends holds them,
    // and the file is not read a second time.
    if (span.start >= m_scanStart && span.start + span.length <= m_scanStart + m_scanPiece.size())
        return QByteArrayView(m_scanPiece.constData() + (span.start - m_scanStart), span.length);
    if (m_chunkStart < 0 || span.start < m_chunkStart
        || span.start + span.length > m_chunkStart + m_chunk.size()) {
        m_device->seek(span.start);
        m_chunk = m_device->read(qMax<qint64>(kChunk, span.length));
        m_chunkStart = span.start;
    }
    // No further than what the device gave (a file cut short while it is read).
    const qint64 at = qMin<qint64>(span.start - m_chunkStart, m_chunk.size());
    const qint64 available = m_chunk.size() - at;
    return QByteArrayView(m_chunk.constData() + at, qMin<qint64>(available, span.length));
}

void ReturnFile::releasePages(qint64 &mark, qint64 upTo) const
{
#ifdef Q_OS_LINUX
    // What lies 1 MB before the line is kept (the reader may look back).
    constexpr qint64 kPage = 4096;
    const qint64 end = (upTo - (qint64(1) << 20)) & ~(kPage - 1);
    if (end <= mark)
        return;
    madvise(const_cast<char *>(m_scanPiece.constData()) + mark, size_t(end - mark),
            MADV_DONTNEED);
    mark = end;
#else
    Q_UNUSED(mark);
    Q_UNUSED(upTo);
#endif
}

bool ReturnFile::lineBytes(int number, QByteArrayView &bytes) const
{
    if (!m_mapped || m_utf8)
        return false;
    index(number);
    const Span &span = m_spans.at(size_t(number) - 1);
    if (span.start < m_readReleased) [[unlikely]] // a reader that starts over
        m_readReleased = 0;
    if (span.start - m_readReleased >= kReleaseStep) [[unlikely]]
        releasePages(m_readReleased, span.start);
    bytes = QByteArrayView(m_scanPiece.constData() + span.start, span.length);
    return true;
}

QString ReturnFile::line(int number) const
{
    if (!m_device)
        return m_lines.at(number - 1);
    index(number);
    const QByteArrayView piece = bytes(m_spans.at(size_t(number) - 1));
    const char *raw = piece.data();
    const qsizetype length = piece.size();
    if (m_utf8)
        return QString::fromUtf8(raw, length);
    // Bank files are plain ASCII almost always, where the code page is Latin-1 and Qt's own
    // conversion (several bytes at once) gives the same text; a line with any byte above 127
    // takes the code page's conversion.
    quint64 high = 0;
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, raw + i, sizeof word);
        high |= word;
    }
    for (; i < length; ++i)
        high |= quint8(raw[i]);
    if ((high & 0x8080808080808080ULL) == 0) {
        // Written over the last line's text when nobody holds that any more (a reader takes
        // one line after the other): no new text for each of thousands of lines.
        if (!m_line.isDetached() || m_line.capacity() < length)
            return m_line = QString::fromLatin1(raw, length);
        m_line.resize(0);
        m_line.append(QLatin1StringView(raw, length));
        return m_line;
    }
    return Cp1252::decode(QByteArray::fromRawData(raw, length));
}

} // namespace Cnab
