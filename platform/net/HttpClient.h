#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>

// HTTP(S) requests through libcurl. Server certificates and host names are verified against
// the system's store (plus an optional CA bundle file) unless a request turns that off;
// only http and https are followed, redirects included.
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
        // libcurl's code of the exchange (0 when the exchange completed, whatever the
        // status).
        int transportCode = 0;
    };

    enum class TlsVersion { Default, Tls1_0, Tls1_1, Tls1_2 };

    // One exchange with every option the callers of the program need.
    struct Request
    {
        QByteArray method = "GET"; // "GET" or "POST"
        QString url;
        QByteArray body;           // sent as it is with POST
        QList<QByteArray> headers; // "Name: value"; "Name:" removes a header libcurl adds
        QString userAgent;         // empty: none is sent

        // TLS client certificate as PKCS#12 data and its password; empty: none.
        QByteArray clientPkcs12;
        QByteArray clientPkcs12Password;
        // Authorities trusted besides the system's store (a PEM file); empty: only the store.
        QString caBundleFile;
        // Server certificate and host name checks; turning them off is a deliberate setting.
        bool verifyServer = true;
        TlsVersion tlsVersion = TlsVersion::Default;

        // Proxy; with an empty host the system's setting applies (the http_proxy,
        // https_proxy and no_proxy environment variables).
        QString proxyHost;
        int proxyPort = 0;
        QString proxyUser;
        QString proxyPassword;

        // Limits in milliseconds, 0 for none: the connection (TLS handshake included), the
        // whole request, and silence of the peer during the exchange (seconds granularity).
        int connectTimeoutMs = 0;
        int timeoutMs = 0;
        int idleTimeoutMs = 0;
        int maxRedirects = 0;

        // Set from another thread to break the exchange off.
        const std::atomic<bool> *abort = nullptr;
    };

    // Empty user agent: none is sent.
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    // How many redirects to follow; 0 answers the redirect itself (not ok).
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    // Limit for the whole request, connection included.
    void setTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }

    Response get(const QString &url) const;

    static Response perform(const Request &request);

    // Whether a connection to the URL's host and port can be opened within the time, the
    // look-up of the host's name included (a TCP connection attempt; nothing is sent).
    static bool canConnect(const QString &url, int timeoutMs);

private:
    QString m_userAgent;
    int m_maxRedirects = 0;
    int m_timeoutMs = 30000;
};
