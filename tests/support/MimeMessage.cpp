/*
 * Turns a raw mail message into a tree of parts that a test can inspect. Parsing splits headers
 * from body, then either recurses into the pieces of a multipart body or undoes the transfer
 * encoding of a single one. Header values are stored undecoded; decodeHeader turns them into
 * readable text on request.
 */
#include "MimeMessage.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QByteArray decodeQuotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text.at(i);
        if (ch != '=') {
            out += ch;
            continue;
        }
        // An equals sign at a line's end is a soft break: it vanishes together with the line
        // ending, CRLF or bare LF.
        if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (text.mid(i + 1, 1) == "\n") {
            i += 1;
        } else {
            // Two hex digits make one byte: "=C3=A1" yields the two UTF-8 bytes of "á".
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

} // namespace

MimePart MimePart::parse(const QByteArray &raw)
{
    MimePart part;
    qsizetype split = raw.indexOf("\r\n\r\n");
    qsizetype bodyStart = split + 4;
    // Without a blank line the whole input counts as headers and the body is empty.
    if (split < 0) {
        split = raw.size();
        bodyStart = raw.size();
    }
    QByteArray name;
    for (const QByteArray &line : raw.left(split).split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        // A folded line continues the header before it, joined by one space; name still holds that
        // header's key.
        if ((l.startsWith(' ') || l.startsWith('\t')) && !name.isEmpty()) {
            part.m_headers[name] += ' ' + l.trimmed();
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        name = l.left(colon).trimmed().toLower();
        // A repeated header replaces the earlier value, so the last one wins.
        part.m_headers[name] = l.mid(colon + 1).trimmed();
    }
    const QByteArray body = raw.mid(bodyStart);
    if (part.mimeType().startsWith("multipart/")) {
        const QByteArray boundary = "--" + part.parameter("content-type", "boundary");
        qsizetype at = body.indexOf(boundary);
        while (at >= 0) {
            qsizetype start = body.indexOf("\r\n", at) + 2;
            if (body.mid(at + boundary.size(), 2) == "--")
                break;
            // The CRLF before a delimiter belongs to the delimiter, not to the part. With boundary
            // b, "--b\r\nX\r\n--b--" gives start 5 and next 6, so the part is "X"; at then becomes
            // 8, where the closing "--" ends the loop.
            qsizetype next = body.indexOf("\r\n" + boundary, start);
            if (next < 0)
                break;
            part.parts << parse(body.mid(start, next - start));
            at = next + 2;
        }
        // A multipart node keeps its own body empty; the content sits in parts.
        return part;
    }
    const QByteArray encoding = part.header("content-transfer-encoding").toLower();
    if (encoding == "base64")
        part.body = QByteArray::fromBase64(body);
    else if (encoding == "quoted-printable")
        part.body = decodeQuotedPrintable(body);
    else
        part.body = body;
    // The body stays as bytes; its charset is not applied.
    return part;
}

QString MimePart::decodeHeader(const QByteArray &value)
{
    // The groups are charset, encoding letter and payload: "=?utf-8?Q?Ol=C3=A1?=" becomes "Olá".
    static const QRegularExpression word(
        QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    // Blanks between two encoded words are not part of the text.
    QString text = QString::fromLatin1(value);
    text.replace(QRegularExpression(QStringLiteral(R"((\?=)\s+(=\?))")), QStringLiteral("\\1\\2"));
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QByteArray payload = m.captured(3).toLatin1();
        QByteArray bytes;
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            bytes = QByteArray::fromBase64(payload);
        } else {
            // An underscore stands for a space in this encoding. It is replaced before decoding,
            // so that an escaped "=5F" still comes out as a real underscore.
            bytes = decodeQuotedPrintable(QByteArray(payload).replace('_', ' '));
        }
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        // A charset that Qt does not know falls back to Latin-1.
        out += decoder.isValid() ? QString(decoder(bytes)) : QString::fromLatin1(bytes);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QByteArray MimePart::header(const QByteArray &name) const
{
    return m_headers.value(name.toLower());
}

QByteArray MimePart::mimeType() const
{
    // A part without a content type counts as plain text, so parse treats it as a single body.
    const QByteArray type = header("content-type").split(';').value(0).trimmed().toLower();
    return type.isEmpty() ? QByteArray("text/plain") : type;
}

QByteArray MimePart::parameter(const QByteArray &headerName, const QByteArray &parameterName) const
{
    // The piece before the first semicolon is the header's main value and is skipped. Names
    // compare without case, but the value keeps its case, which boundary matching needs.
    for (const QByteArray &piece : header(headerName).split(';').mid(1)) {
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0 || piece.left(eq).trimmed().toLower() != parameterName.toLower())
            continue;
        QByteArray v = piece.mid(eq + 1).trimmed();
        if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2)
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

QList<MimePart> MimePart::leaves() const
{
    // A part without children returns itself; otherwise the children's leaves follow in message
    // order, as copies.
    if (parts.isEmpty())
        return {*this};
    QList<MimePart> out;
    for (const MimePart &p : parts)
        out << p.leaves();
    return out;
}
