#include "platform/net/HttpClient.h"

#include <QUrl>

#include <curl/curl.h>
#include <mutex>

namespace {

// A peer that keeps sending is cut off here: no answer of the services we call comes near.
constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink
{
    QByteArray *body;
    bool tooLarge = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + qsizetype(bytes) > kMaxBodyBytes) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, qsizetype(bytes));
    return bytes;
}

// The address as it may be shown to the user: never with a user name or password in it.
QString shownAddress(const QString &url)
{
    return QUrl(url).toDisplayString(QUrl::RemoveUserInfo);
}

class Handle
{
public:
    Handle() : m_curl((initCurl(), curl_easy_init())) {}
    ~Handle()
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    CURL *get() const { return m_curl; }

private:
    CURL *m_curl;
};

} // namespace

HttpClient::Response HttpClient::get(const QString &url) const
{
    Response response;
    Handle handle;
    CURL *curl = handle.get();
    if (!curl) {
        response.error = QStringLiteral("Não foi possível preparar a requisição HTTP.");
        return response;
    }
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray agent = m_userAgent.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&response.body};

    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (!agent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    if (m_maxRedirects > 0) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(m_maxRedirects));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        const QString reason = sink.tooLarge
            ? QStringLiteral("resposta grande demais")
            : QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        response.error = QStringLiteral("Falha na requisição a %1: %2")
                             .arg(shownAddress(url), reason);
        response.body.clear();
        return response;
    }
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) {
        response.error = QStringLiteral("O servidor %1 respondeu com o código HTTP %2.")
                             .arg(shownAddress(url))
                             .arg(response.status);
    }
    return response;
}

bool HttpClient::canConnect(const QString &url, int timeoutMs)
{
    const QUrl parsed = QUrl::fromUserInput(url.trimmed());
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const int defaultPort = parsed.scheme() == QLatin1String("https") ? 443 : 80;
    // Only the TCP connection is tried, so a plain http address of the same host and port
    // does it for any scheme, without a TLS handshake.
    QUrl target;
    target.setScheme(QStringLiteral("http"));
    target.setHost(parsed.host());
    target.setPort(parsed.port(defaultPort));
    const QByteArray targetBytes = target.toString().toUtf8();

    Handle handle;
    CURL *curl = handle.get();
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_URL, targetBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    return curl_easy_perform(curl) == CURLE_OK;
}
