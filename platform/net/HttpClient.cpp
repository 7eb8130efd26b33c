/*
 * Runs blocking HTTP exchanges through libcurl and probes whether a host accepts TCP connections.
 * The get method copies the object's settings into a Request and hands it to the static perform,
 * which works with a curl handle of its own on each call. There the body arrives through a
 * callback that enforces a size limit, and the outcome is turned into a Response: failures are
 * reported in its error text, not thrown. The connection probe resolves the name first, in a
 * separate thread, and then gives curl the address and whatever time is left.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlSupport.h"

#include <QFile>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

using CurlSupport::addAuthorities;
using CurlSupport::explain;
using CurlSupport::Handle;

// A peer that keeps sending is cut off here: no answer of the services we call comes near.
constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;

// Shared by perform and the body callback. The callback can only make curl stop with a general
// write error, so the flag is what tells perform that the size limit was the cause.
struct Sink
{
    QByteArray *body;
    bool tooLarge = false;
};

// curl calls this for each piece of the body and takes any return value other than the bytes
// offered as a failure. The check comes before the append, so the body never grows past the limit
// of 16777216 bytes: with 16777000 held, a piece of 1000 is refused, while one of 216 still fits.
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

// Progress callback of curl, which calls it regularly during a transfer, even when no data moves.
// A nonzero answer ends the transfer with CURLE_ABORTED_BY_CALLBACK, which perform reports as an
// aborted connection.
int checkAbort(void *flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0;
}

// The first address of a host name, or nothing when the name does not resolve before the
// deadline. The system's resolver retries a server that does not answer (two tries of five
// seconds each by default) and libcurl waits for it even past its own time limit, so the
// look-up runs in a thread of its own that is left behind when the deadline passes: it holds
// nothing but its own copy of the name and ends when the resolver gives up.
std::string resolveBefore(const std::string &host, std::chrono::steady_clock::time_point deadline)
{
    // State shared by the look-up thread and the waiting caller. The mutex guards the flag and the
    // address, which are written together.
    struct Lookup
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::string address;
    };
    // Both sides hold a reference, so the state lives until the later of the two is done with it,
    // even when the caller has long since returned.
    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host] {
            addrinfo hints{};
            // The family stays open, so both IPv4 and IPv6 answers are accepted. Asking for stream
            // sockets only avoids an entry per socket type for the same address.
            hints.ai_socktype = SOCK_STREAM;
            addrinfo *found = nullptr;
            std::string address;
            if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
                char text[INET6_ADDRSTRLEN] = {};
                const void *raw = found->ai_family == AF_INET6
                    ? static_cast<const void *>(
                        &reinterpret_cast<const sockaddr_in6 *>(found->ai_addr)->sin6_addr)
                    : static_cast<const void *>(
                        &reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr);
                // An IPv6 address contains colons, which also separate the fields of the entry
                // canConnect builds from it, so it goes in brackets: ::1 becomes [::1].
                if (::inet_ntop(found->ai_family, raw, text, sizeof text))
                    address = found->ai_family == AF_INET6 ? "[" + std::string(text) + "]"
                                                           : std::string(text);
            }
            if (found)
                ::freeaddrinfo(found);
            // The lock is taken only once the slow look-up is over. Held during getaddrinfo, it
            // would keep the caller from waking at its deadline, because wait_until must take the
            // mutex again before it returns.
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->address = address;
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // The thread could not be started; the caller sees the same empty answer as for a name
        // that does not resolve.
        return {};
    }
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // The predicate covers a result that came before the wait began as well as spurious wake-ups.
    lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; });
    return lookup->finished ? lookup->address : std::string();
}

// Sets the same version as minimum and maximum, because curl takes the plain version constant as a
// minimum only. Tls1_2 therefore means exactly 1.2, and 1.3 is not negotiated.
long tlsVersion(HttpClient::TlsVersion version)
{
    switch (version) {
    case HttpClient::TlsVersion::Tls1_0:
        return long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_TLSv1_0);
    case HttpClient::TlsVersion::Tls1_1:
        return long(CURL_SSLVERSION_TLSv1_1) | long(CURL_SSLVERSION_MAX_TLSv1_1);
    case HttpClient::TlsVersion::Tls1_2:
        return long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
    case HttpClient::TlsVersion::Default:
        break;
    }
    return CURL_SSLVERSION_DEFAULT;
}

} // namespace

// Options the object has no setting for keep the defaults of Request, so the server is verified
// and no client certificate is sent.
HttpClient::Response HttpClient::get(const QString &url) const
{
    Request request;
    request.url = url;
    request.userAgent = m_userAgent;
    request.maxRedirects = m_maxRedirects;
    request.timeoutMs = m_timeoutMs;
    return perform(request);
}

// Blocks until the exchange ends. The strings and lists below are locals that must stay alive
// until easy_perform returns, since curl keeps only pointers to some of them.
HttpClient::Response HttpClient::perform(const Request &request)
{
    Response response;
    Handle handle;
    CURL *curl = handle.get();
    if (!curl) {
        response.error = QStringLiteral("Não foi possível preparar a requisição HTTP.")
            + CurlSupport::loadProblem();
        return response;
    }
    const QByteArray urlBytes = request.url.toUtf8();
    const QByteArray agent = request.userAgent.toUtf8();
    const QByteArray caFile = QFile::encodeName(request.caBundleFile);
    const QByteArray proxy = request.proxyHost.toUtf8();
    const QByteArray proxyUser = request.proxyUser.toUtf8();
    const QByteArray proxyPassword = request.proxyPassword.toUtf8();
    const QByteArray password = request.clientPkcs12Password;
    // Starts empty, so that after a failure an empty first character shows that curl wrote no
    // details and its general text for the code is used instead.
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&response.body};
    curl_slist *headers = nullptr;
    for (const QByteArray &h : request.headers)
        headers = Curl::slist_append(headers, h.constData());

    Curl::easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    Curl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl::easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Only the exact text POST sends the body; a request with another method goes out as a GET.
    if (request.method == "POST") {
        Curl::easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. curl does not copy the data given
        // with CURLOPT_POSTFIELDS, so request.body must stay unchanged during the exchange.
        Curl::easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        Curl::easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        Curl::easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    } else {
        Curl::easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (headers)
        Curl::easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // Without this curl may use signals for its time limits, which does not suit a program with
    // several threads.
    Curl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    Curl::easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    Curl::easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (!agent.isEmpty())
        Curl::easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    // With 0 curl does not follow redirects, so a 302 comes back as the final answer, with ok
    // false.
    if (request.maxRedirects > 0) {
        Curl::easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        Curl::easy_setopt(curl, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    }
    if (request.timeoutMs > 0)
        Curl::easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    if (request.connectTimeoutMs > 0)
        Curl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    if (request.idleTimeoutMs > 0) {
        Curl::easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl counts in whole seconds, so the limit is rounded up: 1500 ms gives 2499 / 1000 = 2
        // seconds. Rounding down would turn 500 ms into 0, which switches the check off.
        Curl::easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         long((request.idleTimeoutMs + 999) / 1000));
    }

    Curl::easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, request.verifyServer ? 1L : 0L);
    // The value 2 makes curl require that the certificate names the host.
    Curl::easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, request.verifyServer ? 2L : 0L);
    if (!caFile.isEmpty()) {
        // The callback receives the file name while the TLS context is being set up.
        // CURLOPT_CAINFO would replace the default authorities instead of adding to them. Only the
        // pointer is passed, so caFile must outlive the exchange.
        Curl::easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, addAuthorities);
        Curl::easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<char *>(caFile.constData()));
    }
    Curl::easy_setopt(curl, CURLOPT_SSLVERSION, tlsVersion(request.tlsVersion));
    if (!request.clientPkcs12.isEmpty()) {
        // CURL_BLOB_COPY makes curl take its own copy, so the blob may go out of scope here. The
        // type has to be named because curl expects PEM by default.
        curl_blob blob{const_cast<char *>(request.clientPkcs12.constData()),
                       size_t(request.clientPkcs12.size()), CURL_BLOB_COPY};
        Curl::easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &blob);
        Curl::easy_setopt(curl, CURLOPT_SSLCERTTYPE, "P12");
        Curl::easy_setopt(curl, CURLOPT_KEYPASSWD, password.constData());
    }

    if (!proxy.isEmpty()) {
        Curl::easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
        if (request.proxyPort > 0)
            Curl::easy_setopt(curl, CURLOPT_PROXYPORT, long(request.proxyPort));
        if (!proxyUser.isEmpty()) {
            Curl::easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            Curl::easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
    }
    if (request.abort) {
        // curl calls the progress callback only when NOPROGRESS is 0. The flag is read until the
        // exchange ends and must live that long.
        Curl::easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        Curl::easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
        Curl::easy_setopt(curl, CURLOPT_XFERINFODATA,
                         const_cast<std::atomic<bool> *>(request.abort));
    }

    const CURLcode code = Curl::easy_perform(curl);
    Curl::slist_free_all(headers);
    // The status can be 200 even when the transfer broke in the middle of the body, so the
    // transport code is looked at first.
    Curl::easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.transportCode = int(code);
    if (code != CURLE_OK) {
        QString reason;
        // Tested before the code, since curl reports the cut-off only as a write error.
        if (sink.tooLarge)
            reason = QStringLiteral("resposta grande demais");
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            reason = QStringLiteral("Conexão foi abortada");
        else
            reason = explain(code, QString::fromUtf8(errorText[0] ? errorText
                                                                  : Curl::easy_strerror(code)));
        response.error = QStringLiteral("Falha na requisição a %1: %2")
                             .arg(shownAddress(request.url), reason);
        // A partial body is dropped so that nobody takes it for the whole answer.
        response.body.clear();
        return response;
    }
    // A status such as 404 is a completed exchange: transportCode stays 0 and the body is kept, so
    // the caller can read the server's explanation.
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) {
        response.error = QStringLiteral("O servidor %1 respondeu com o código HTTP %2.")
                             .arg(shownAddress(request.url))
                             .arg(response.status);
    }
    return response;
}

// Answers false for an unusable address, a name that does not resolve, a refused connection and an
// expired time limit alike.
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

    // The whole probe, name look-up included, ends within the time given.
    const auto start = std::chrono::steady_clock::now();
    // A limit of zero or less becomes 1 ms.
    const auto deadline = start + std::chrono::milliseconds(qMax(1, timeoutMs));
    const std::string host = parsed.host().toStdString();
    const std::string address = resolveBefore(host, deadline);
    if (address.empty())
        return false;
    // Whatever the look-up used is taken off: 5000 ms with a look-up of 1200 ms leaves 3800 for
    // the connection. Zero must not reach curl, which would take it as no limit of its own.
    const long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now())
                               .count());
    if (left <= 0)
        return false;
    // An entry of the form host:port:address makes curl use this address instead of looking the
    // name up again. Host and port must match those of the target URL.
    const std::string resolved =
        host + ':' + std::to_string(target.port()) + ':' + address;
    curl_slist *resolve = Curl::slist_append(nullptr, resolved.c_str());

    Handle handle;
    CURL *curl = handle.get();
    if (!curl) {
        Curl::slist_free_all(resolve);
        return false;
    }
    Curl::easy_setopt(curl, CURLOPT_URL, targetBytes.constData());
    Curl::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    Curl::easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    Curl::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl::easy_setopt(curl, CURLOPT_RESOLVE, resolve);
    Curl::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, left);
    Curl::easy_setopt(curl, CURLOPT_TIMEOUT_MS, left);
    const bool connected = Curl::easy_perform(curl) == CURLE_OK;
    // The handle lives until the end of the function and holds just a pointer to the list, so the
    // list is detached before it is freed.
    Curl::easy_setopt(curl, CURLOPT_RESOLVE, nullptr);
    Curl::slist_free_all(resolve);
    return connected;
}
