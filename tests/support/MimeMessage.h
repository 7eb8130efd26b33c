#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// A mail message (or one of its parts) read back for tests: headers, the body decoded from
// base64 or quoted-printable, and the parts of a multipart body.
class MimePart
{
public:
    static MimePart parse(const QByteArray &raw);
    // A header value with RFC 2047 encoded words decoded.
    static QString decodeHeader(const QByteArray &value);

    // Unfolded, as received; empty when missing. Names are case-insensitive.
    QByteArray header(const QByteArray &name) const;
    QString decodedHeader(const QByteArray &name) const { return decodeHeader(header(name)); }
    // "text/plain" from Content-Type, in lower case ("text/plain" when missing).
    QByteArray mimeType() const;
    // A parameter of a header ("boundary", "filename", "charset"), without quotes.
    QByteArray parameter(const QByteArray &headerName, const QByteArray &parameterName) const;

    QByteArray body; // decoded
    QList<MimePart> parts;
    // Every part without parts of its own, depth first.
    QList<MimePart> leaves() const;

private:
    QMap<QByteArray, QByteArray> m_headers; // lower-case names
};
