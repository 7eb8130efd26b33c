#pragma once

#include "platform/Exceptions.h"
#include "platform/net/MailMessage.h"

// Sends e-mail through an SMTP server with libcurl: MIME with UTF-8 headers, plain and HTML
// bodies and attachments; TLS either from the start (usually port 465) or by STARTTLS.
// Server certificates and host names are verified against the system's store plus an optional
// CA bundle, as the HTTP client does.
//
// A user name and password never cross the network in clear, whatever the settings: without
// TLS from the start, an account with a user is sent only after STARTTLS, and a server that
// does not offer it is left before any login (Failure::NoTls).
class SmtpClient
{
public:
    enum class Security {
        // STARTTLS whenever the server offers it; a server that does not gets the message in
        // clear only when there is no login to send.
        StartTlsWhenOffered,
        // STARTTLS, required even without a login.
        StartTls,
        // TLS from the start (smtps).
        ImplicitTls,
    };

    struct Settings
    {
        QString host;
        int port = 0; // 0: 465 with implicit TLS, 25 otherwise
        Security security = Security::StartTlsWhenOffered;
        QString user; // empty: no authentication
        QString password;
        // Where the user turns TLS on for this account, in the program's words; told when a
        // server offers none.
        QString tlsSetting;
        QString caBundleFile; // authorities trusted besides the system's store
        bool verifyServer = true;
        int connectTimeoutMs = 30000;
        int timeoutMs = 300000;
        // "host:port" the connection really goes to (a tunnel or relay in front of the
        // server); the server's name still decides the TLS check. Empty: the server itself.
        QString connectTo;
        // Refuses TLS versions before 1.2.
        bool minimumTls12 = false;
    };

    // A refusal of the server or of the connection, with what failed.
    class Failure : public Error
    {
    public:
        // NoTls: the server offers no TLS and a login would have gone in clear.
        enum Kind { Other, Connection, Tls, NoTls, Login, Refused };
        Failure(Kind kind, QString message) : Error(std::move(message)), m_kind(kind) {}
        Kind kind() const { return m_kind; }

    private:
        Kind m_kind;
    };

    // Raises Error with a Portuguese message when the message cannot be sent; the password
    // never appears in it.
    // Raises Failure when the server refuses or cannot be reached.
    static void send(const Settings &settings, const MailMessage &message);
    // Connects and authenticates (TLS as the settings ask), then leaves: raises Failure when
    // any step fails.
    static void login(const Settings &settings);

    // A header value with non-ASCII text as RFC 2047 encoded words, folded to short lines.
    static QByteArray encodeHeaderText(const QString &text);
    // "name <address>" with the name quoted or encoded as needed.
    static QByteArray encodeAddress(const MailAddress &address);
    // Whether the text is a plain address (local part, "@", domain) that may go into an SMTP
    // command and a header as it is.
    static bool isValidAddress(const QString &address);
};
