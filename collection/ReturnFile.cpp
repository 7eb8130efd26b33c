#include "collection/ReturnFile.h"

#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QIODevice>

#include <cstring>

namespace Cnab {

namespace {

// The window the lines are looked for in, and the pieces read for lines it no longer holds:
// large enough that a read brings many lines (a read costs some microseconds), small
// enough to stay in the processor's cache while its lines are read, and that a file refused
// at its first lines is hardly read. Its pages are new to the first reading of a process, and
// each new page costs a fault (ten microseconds on a virtual machine): with windows of 256 KB
// the first reading of 10,000 titles took twice as long as the next.
constexpr qsizetype kReturnWindow = 64 * 1024;

bool isFiller(char16_t c)
{
    // Blank, tab, NUL and Ctrl-Z, the end-of-file mark of old programs.
    return c == u' ' || c == u'\t' || c == 0 || c == 0x1A;
}

} // namespace

bool ReturnFile::holdsData(QByteArrayView bytes)
{
    // A record starts with a digit: only a line that does not is looked at whole.
    if (!bytes.isEmpty() && !isFiller(char16_t(quint8(bytes.front()))))
        return true;
    for (const char c : bytes) {
        if (!isFiller(char16_t(quint8(c))))
            return true;
    }
    return false;
}

bool ReturnFile::holdsData(QStringView text)
{
    for (const QChar c : text) {
        if (!isFiller(c.unicode()))
            return true;
    }
    return false;
}

void ReturnFile::countLinesGiven()
{
    m_linesGiven = int(m_lines.size());
    while (m_linesGiven > 0 && !holdsData(QStringView(m_lines.at(m_linesGiven - 1))))
        --m_linesGiven;
}

ReturnFile::ReturnFile(QIODevice *device, std::pmr::memory_resource *index)
    : m_device(device), m_spans(index)
{
    device->seek(0);
    const QByteArray bom = device->peek(3);
    m_utf8 = bom == QByteArrayLiteral("\xEF\xBB\xBF");
    m_scanned = m_lineStart = m_utf8 ? 3 : 0;
    // Room for where the lines the file can hold start (records of 240 characters at least),
    // up to some millions: a larger file grows it from there.
    constexpr qint64 kLinesReserved = 1 << 22;
    m_spans.reserve(size_t(qMin(kLinesReserved, device->size() / 240 + 1)));
}

qint64 ReturnFile::readAt(qint64 at, char *to, qint64 size) const
{
    if (m_devicePos != at) {
        if (!m_device->seek(at))
            throw Error(QStringLiteral("Não foi possível ler o arquivo de retorno."));
        m_devicePos = at;
    }
    qint64 got = 0;
    while (got < size) {
        const qint64 n = m_device->read(to + got, size - got);
        if (n < 0)
            throw Error(QStringLiteral("Não foi possível ler o arquivo de retorno."));
        if (n == 0)
            break;
        got += n;
    }
    m_devicePos = at + got;
    return got;
}

bool ReturnFile::readOn() const
{
    const qint64 end = m_windowStart + m_window.size();
    qint64 keepFrom = m_lineStart;
    if (!m_spans.empty())
        keepFrom = qMin(keepFrom, m_spans.back().start);
    keepFrom = qBound(m_windowStart, keepFrom, end);
    const qsizetype keep = qsizetype(end - keepFrom);
    const char *kept = m_window.constData() + (keepFrom - m_windowStart);
    if (m_window.isDetached() && m_window.capacity() >= kReturnWindow) {
        // Nobody holds a line of it: the same buffer, its last lines moved to its start.
        if (keep > 0)
            std::memmove(m_window.data(), kept, size_t(keep));
        m_window.resize(keep);
    } else {
        // A reader holds a line of it: the window it let go before, or a new one.
        QByteArray next;
        if (m_spare.isDetached() && m_spare.capacity() >= kReturnWindow)
            next = std::move(m_spare);
        else
            next.reserve(kReturnWindow);
        next.resize(keep);
        if (keep > 0)
            std::memcpy(next.data(), kept, size_t(keep));
        m_spare = std::move(m_window);
        m_window = std::move(next);
    }
    m_windowStart = keepFrom;
    m_window.resize(kReturnWindow);
    const qint64 got = readAt(end, m_window.data() + keep, kReturnWindow - keep);
    m_window.resize(keep + qsizetype(got));
    return got > 0;
}

void ReturnFile::index(int count) const
{
    const auto closeLine = [&](qint64 end) {
        // The line's bytes are still in the window: readOn keeps the line being looked at.
        const qint64 from = m_lineStart - m_windowStart;
        const bool data = holdsData(
            QByteArrayView(m_window.constData() + from, qsizetype(end - m_lineStart)));
        m_spans.push_back({m_lineStart, qint32(end - m_lineStart), data});
    };
    while (!m_atEnd && (count < 0 || int(m_spans.size()) < count)) {
        if (m_scanned >= m_windowStart + m_window.size() && !readOn()) {
            m_atEnd = true;
            if (m_scanned > m_lineStart)
                closeLine(m_scanned);
            break;
        }
        const qint64 windowStart = m_windowStart;
        const qsizetype end = m_window.size();
        const char *piece = m_window.constData();
        for (qsizetype i = m_scanned - windowStart; i < end; ++i) {
            // Within a line nothing but its length matters: jump to the next line end, or to
            // where the line would grow too long.
            if (!m_afterCr) {
                const qsizetype limit =
                    qMin<qsizetype>(end, i + qMax<qint64>(0, kMaxLineLength - (windowStart + i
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
                    m_scanned = windowStart + j;
                    i = j;
                    if (i == end)
                        break;
                }
            }
            const char c = piece[i];
            const qint64 at = windowStart + i;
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
        return m_linesGiven;
    index(-1);
    int n = int(m_spans.size());
    while (n > 0 && !m_spans[size_t(n) - 1].data)
        --n;
    return n;
}

bool ReturnFile::containsOther(int number) const
{
    if (number < 1)
        return false;
    if (!m_device)
        return number <= m_linesGiven;
    index(number);
    if (int(m_spans.size()) < number)
        return false;
    // A line without a record counts only when a line with one follows it.
    for (int n = number;; ++n) {
        index(n);
        if (int(m_spans.size()) < n)
            return false;
        if (m_spans[size_t(n) - 1].data)
            return true;
    }
}

QByteArrayView ReturnFile::bytes(int number, QByteArray *keeper) const
{
    index(number);
    const Span span = m_spans.at(size_t(number) - 1);
    // A reader asks for the lines just found: the window holds them, and the file is not read
    // a second time.
    if (span.start >= m_windowStart && span.start + span.length <= m_windowStart + m_window.size()) {
        if (keeper)
            *keeper = m_window;
        return QByteArrayView(m_window.constData() + (span.start - m_windowStart), span.length);
    }
    if (m_chunkStart < 0 || span.start < m_chunkStart
        || span.start + span.length > m_chunkStart + m_chunk.size()) {
        const qsizetype size = qMax<qsizetype>(kReturnWindow, span.length);
        if (!m_chunk.isDetached() || m_chunk.capacity() < size) {
            m_chunk = QByteArray();
            m_chunk.reserve(size);
        }
        m_chunk.resize(size);
        m_chunkStart = span.start;
        m_chunk.resize(qsizetype(readAt(span.start, m_chunk.data(), size)));
        if (m_chunk.size() < span.length) {
            // The file was cut or rewritten since its lines were found.
            m_chunkStart = -1;
            throw Error(QStringLiteral("Linha %1 do arquivo de retorno: o arquivo mudou enquanto "
                                       "era lido (ficou menor); leia-o de novo quando estiver "
                                       "completo.")
                            .arg(number));
        }
    }
    if (keeper)
        *keeper = m_chunk;
    return QByteArrayView(m_chunk.constData() + (span.start - m_chunkStart), span.length);
}

bool ReturnFile::lineBytes(int number, QByteArrayView &bytes, QByteArray &keeper) const
{
    if (!m_device || m_utf8)
        return false;
    bytes = this->bytes(number, &keeper);
    return true;
}

QString ReturnFile::line(int number) const
{
    if (!m_device)
        return m_lines.at(number - 1);
    const QByteArrayView piece = bytes(number, nullptr);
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
