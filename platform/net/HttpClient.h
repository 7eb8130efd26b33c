#pragma once

#include <QByteArray>
#include <QString>

// Plain HTTP(S) requests through libcurl. Server certificates are verified against the
// system's store; only http and https are followed, redirects included.
class HttpClient
{
public:
    struct Response
    {
        // True when the server answered with a 2xx status.
        bool ok = false;
        // The HTTP status, 0 when no answer arrived.
        long status = 0;
        QByteArray body;
        // Why the request failed, in Portuguese; empty when it succeeded.
        QString error;
    };

    // Empty user agent: none is sent.
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    // How many redirects to follow; 0 answers the redirect itself (not ok).
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    // Limit for the whole request, connection included.
    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }

    Response get(const QString &url) const;

    // Whether a connection to the URL's host and port can be opened within the time
    // (a TCP connection attempt; nothing is sent).
    static bool canConnect(const QString &url, int timeoutMs);

private:
    QString m_userAgent;
    int m_maxRedirects = 0;
    int m_timeoutMs = 30000;
};
