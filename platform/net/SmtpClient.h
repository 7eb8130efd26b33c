#pragma once

#include "platform/net/MailMessage.h"

// Sends e-mail through an SMTP server with libcurl: MIME with UTF-8 headers, plain and HTML
// bodies and attachments; TLS either from the start (usually port 465) or asked for with
// STARTTLS, and then required. Server certificates and host names are verified against the
// system's store plus an optional CA bundle, as the HTTP client does.
class SmtpClient
{
public:
    enum class Security { None, StartTls, ImplicitTls };

    struct Settings
    {
        QString host;
        int port = 0; // 0: 465 with implicit TLS, 25 otherwise
        Security security = Security::None;
        QString user; // empty: no authentication
        QString password;
        QString caBundleFile; // authorities trusted besides the system's store
        bool verifyServer = true;
        int connectTimeoutMs = 30000;
        int timeoutMs = 300000;
    };

    // Raises Error with a Portuguese message when the message cannot be sent; the password
    // never appears in it.
    static void send(const Settings &settings, const MailMessage &message);

    // A header value with non-ASCII text as RFC 2047 encoded words, folded to short lines.
    static QByteArray encodeHeaderText(const QString &text);
    // "name <address>" with the name quoted or encoded as needed.
    static QByteArray encodeAddress(const MailAddress &address);
    // Whether the text is a plain address (local part, "@", domain) that may go into an SMTP
    // command and a header as it is.
    static bool isValidAddress(const QString &address);
};
