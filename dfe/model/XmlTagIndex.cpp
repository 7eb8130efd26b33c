#include "dfe/model/XmlTagIndex.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Characters that cannot be part of a tag's name in an indexed text (names there have no
// prefix, so the colon too), and so end the name in a pattern.
bool endsTagName(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\r': case u'\n': case u'>': case u'/': case u'=': case u'"':
    case u'\'': case u':':
        return true;
    default:
        return false;
    }
}

char asciiLower(char16_t c)
{
    return char(c >= u'A' && c <= u'Z' ? c + 32 : c);
}

bool sameText(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!XmlTagIndex::sameCharIgnoringCase(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace

// What is kept while libxml2 reads the text. libxml2 tells where it is in UTF-8 bytes; the
// index keeps places in the text's UTF-16 characters, reached by walking the text along.
struct XmlTagIndexBuilder
{
    XmlTagIndex &index;
    QStringView text;
    xmlParserCtxt *context = nullptr;
    qint64 bytes = 0;       // UTF-8 bytes of the text before `unit`
    qsizetype unit = 0;
    int depth = 0;
    bool fine = true;

    void refuse()
    {
        if (fine) {
            fine = false;
            xmlStopParser(context);
        }
    }

    // The place of the character that starts after this many UTF-8 bytes of the text (as
    // QString::toUtf8 writes it: a lone surrogate as a replacement character); -1 when no
    // character starts there.
    qsizetype place(long consumed)
    {
        while (bytes < consumed && unit < text.size()) {
            const char16_t c = text[unit].unicode();
            if (c < 0x80) {
                bytes += 1;
            } else if (c < 0x800) {
                bytes += 2;
            } else if (QChar::isHighSurrogate(c) && unit + 1 < text.size()
                       && QChar::isLowSurrogate(text[unit + 1].unicode())) {
                bytes += 4;
                ++unit;
            } else {
                bytes += 3;
            }
            ++unit;
        }
        return bytes == consumed ? unit : -1;
    }

    // Keeps the tag whose "<" is at `open`, once the text is seen to hold its name there.
    bool record(qsizetype open, const xmlChar *localName, bool closing)
    {
        if (open < 0 || open + 1 >= text.size() || (closing && text[open + 1] != u'/'))
            return false;
        const char *name = reinterpret_cast<const char *>(localName);
        const qsizetype size = qsizetype(std::strlen(name));
        const qsizetype at = open + 1 + (closing ? 1 : 0);
        if (size == 0 || at + size > text.size())
            return false;
        std::string key(size_t(size), '\0');
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c >= 0x80 || text[at + i].unicode() != c)
                return false;
            key[size_t(i)] = asciiLower(c);
        }
        XmlTagIndex::Places &places = index.m_byName[key];
        (closing ? places.ends : places.starts).push_back(quint32(open));
        return true;
    }

    static XmlTagIndexBuilder &of(void *context) { return *static_cast<XmlTagIndexBuilder *>(context); }

    static void startElement(void *context, const xmlChar *localName, const xmlChar *prefix,
                             const xmlChar *uri, int, const xmlChar **, int, int defaulted,
                             const xmlChar **)
    {
        XmlTagIndexBuilder &b = of(context);
        if (!b.fine)
            return;
        if (prefix || defaulted > 0)
            return b.refuse();
        // libxml2 reports a start tag with its attributes read, before its ">" or "/>".
        const qsizetype end = b.place(xmlByteConsumed(b.context));
        if (end < 0 || end >= b.text.size()
            || (b.text[end] != u'>' && b.text[end] != u'/'))
            return b.refuse();
        // Attribute values hold no "<": the last one before is the tag's.
        if (!b.record(b.text.left(end).lastIndexOf(u'<'), localName, false))
            return b.refuse();
        if (b.depth++ == 0) {
            b.index.m_rootName = QString::fromUtf8(reinterpret_cast<const char *>(localName));
            if (uri)
                b.index.m_rootNamespace = QString::fromUtf8(reinterpret_cast<const char *>(uri));
        }
    }

    static void endElement(void *context, const xmlChar *localName, const xmlChar *,
                           const xmlChar *)
    {
        XmlTagIndexBuilder &b = of(context);
        if (!b.fine)
            return;
        // Reported after the ">" of the end tag, or of "/>" for an empty element.
        const qsizetype after = b.place(xmlByteConsumed(b.context));
        if (after < 2 || b.text[after - 1] != u'>')
            return b.refuse();
        --b.depth;
        if (b.text[after - 2] == u'/')
            return;
        if (!b.record(b.text.left(after).lastIndexOf(u'<'), localName, true))
            return b.refuse();
    }

    // Where a search of the text would find tags that are not there.
    static void comment(void *context, const xmlChar *value)
    {
        if (value && std::strchr(reinterpret_cast<const char *>(value), '<'))
            of(context).refuse();
    }
    static void cdata(void *context, const xmlChar *value, int size)
    {
        if (value && size > 0 && std::memchr(value, '<', size_t(size)))
            of(context).refuse();
    }
    static void instruction(void *context, const xmlChar *, const xmlChar *data)
    {
        if (data && std::strchr(reinterpret_cast<const char *>(data), '<'))
            of(context).refuse();
    }
    static void documentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        of(context).refuse();
    }
#if LIBXML_VERSION >= 21200
    static void error(void *context, const xmlError *)
#else
    static void error(void *context, xmlError *)
#endif
    {
        of(context).refuse();
    }
};

std::shared_ptr<const XmlTagIndex> XmlTagIndex::build(const QString &text)
{
    if (text.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        return nullptr;
    // Cheaply told apart: a text that is no document at all.
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
                                return !c.isSpace() && c != QChar(0xFEFF);
                            }) - text.cbegin();
    if (first >= text.size() || text[first] != u'<')
        return nullptr;

    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });

    auto index = std::make_shared<XmlTagIndex>();
    index->m_text = text;
    XmlTagIndexBuilder builder{*index, text};
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = XmlTagIndexBuilder::startElement;
    sax.endElementNs = XmlTagIndexBuilder::endElement;
    sax.comment = XmlTagIndexBuilder::comment;
    sax.cdataBlock = XmlTagIndexBuilder::cdata;
    sax.processingInstruction = XmlTagIndexBuilder::instruction;
    sax.internalSubset = XmlTagIndexBuilder::documentType;
    sax.serror = XmlTagIndexBuilder::error;
    xmlParserCtxt *context = xmlCreatePushParserCtxt(&sax, &builder, nullptr, 0, nullptr);
    if (!context)
        return nullptr;
    builder.context = context;
    // The text is already decoded: given to libxml2 as UTF-8, whatever its declaration says.
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);

    // Handed over a piece at a time, so that no whole UTF-8 copy of a large text is held.
    constexpr qsizetype kPiece = 16 * 1024;
    for (qsizetype from = 0; from < text.size() && builder.fine;) {
        qsizetype to = std::min(from + kPiece, text.size());
        if (to < text.size() && text[to - 1].isHighSurrogate())
            ++to;
        const QByteArray piece = QStringView(text).mid(from, to - from).toUtf8();
        xmlParseChunk(context, piece.constData(), int(piece.size()), to == text.size());
        from = to;
    }
    const bool fine = builder.fine && builder.depth == 0 && context->wellFormed
        && context->nsWellFormed && !index->m_rootName.isEmpty();
    xmlFreeParserCtxt(context);
    if (!fine)
        return nullptr;
    return index;
}

std::optional<qsizetype> XmlTagIndex::find(bool closing, QStringView name, QStringView suffix,
                                           qsizetype from, qsizetype to,
                                           Qt::CaseSensitivity cs) const
{
    qsizetype size = 0;
    while (size < name.size() && !endsTagName(name[size].unicode()))
        ++size;
    const bool nameEnded = size < name.size() || (!suffix.isEmpty()
                                                  && endsTagName(suffix.front().unicode()));
    if (size == 0 || !nameEnded)
        return std::nullopt;
    std::string key(size_t(size), '\0');
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80 || c == u'<' || c == u'?' || c == u'!' || c == u'&')
            return std::nullopt;
        key[size_t(i)] = asciiLower(c);
    }
    const auto places = m_byName.find(key);
    if (places == m_byName.end())
        return -1;
    const std::vector<quint32> &list = closing ? places->second.ends : places->second.starts;
    const qsizetype opening = closing ? 2 : 1;
    const qsizetype length = opening + name.size() + suffix.size();
    to = std::min(to, m_text.size());
    const QStringView text(m_text);
    for (auto at = std::lower_bound(list.begin(), list.end(), quint32(std::max<qsizetype>(from, 0)));
         at != list.end() && qsizetype(*at) + length <= to; ++at) {
        const qsizetype p = qsizetype(*at);
        if (sameText(text.mid(p + opening, name.size()), name, cs)
            && sameText(text.mid(p + opening + name.size(), suffix.size()), suffix, cs))
            return p;
    }
    return -1;
}

bool XmlTagIndex::sameCharIgnoringCase(QChar a, QChar b)
{
    if (a == b)
        return true;
    if (a.unicode() < 128 && b.unicode() < 128)
        return asciiLower(a.unicode()) == asciiLower(b.unicode());
    return a.toCaseFolded() == b.toCaseFolded();
}
