/*
 * Turns fiscal texts into the forms the layouts and their files need: letters without accents,
 * escaped XML and lists of lines. The functions share no state and return new values, so no call
 * depends on an earlier one. splitLines and joinLines work as a pair: splitting a text and joining
 * it again leaves CR LF as its only kind of line break.
 */
#include "dfe/model/FiscalText.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Base letters of U+00C0..U+00FF.
constexpr char16_t kBase[] =
    u"AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
// One letter per code point plus the terminating zero; a missing letter would shift those after
// it. É, U+00C9, reads index 9, an E.
static_assert(std::size(kBase) == 64 + 1);

} // namespace

namespace FiscalText {

bool isAllDigits(const QString &text)
{
    return !text.isEmpty() && Format::onlyDigits(text).size() == text.size();
}

QString removeAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xC0 && u <= 0xFF)
            c = QChar(kBase[u - 0xC0]);
    }
    return out;
}

QString escapeXml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Looks at one source character at a time, so an ampersand written here is not escaped
        // again.
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // True when text follows the last break; "a", two breaks and "b" give three lines, the middle
    // one empty.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + QLatin1String("\r\n");
    return out;
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                        .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The error flag is set while the line above converts, so it must be read after it.
    if (!utf8.hasError())
        return text;
    return Cp1252::decode(bytes);
}

} // namespace FiscalText
