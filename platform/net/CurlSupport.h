#pragma once

#include <QString>

#include <curl/curl.h>

#include <type_traits>

// libcurl and the libraries it stands on (some twenty: TLS, Kerberos, LDAP, SSH, IDN...) are
// loaded at the first request, not with the program: a start that sends nothing does not pay
// for them. The clients call libcurl through these functions, which have its functions' names
// and arguments. Where the library cannot be loaded, a handle is null (each client says it could
// not prepare its request, with `CurlSupport::loadProblem()`), and the other functions do nothing
// and answer CURLE_FAILED_INIT or null.
namespace Curl {

CURL *easy_init();
void easy_cleanup(CURL *curl);
void easy_reset(CURL *curl);
CURLcode easy_perform(CURL *curl);
const char *easy_strerror(CURLcode code);
curl_slist *slist_append(curl_slist *list, const char *text);
void slist_free_all(curl_slist *list);
curl_mime *mime_init(CURL *curl);
void mime_free(curl_mime *mime);
curl_mimepart *mime_addpart(curl_mime *mime);
CURLcode mime_data(curl_mimepart *part, const char *data, size_t size);
CURLcode mime_type(curl_mimepart *part, const char *type);
CURLcode mime_encoder(curl_mimepart *part, const char *encoding);
CURLcode mime_headers(curl_mimepart *part, curl_slist *headers, int takeOwnership);
CURLcode mime_subparts(curl_mimepart *part, curl_mime *subparts);

namespace detail {
using SetOpt = CURLcode (*)(CURL *, CURLoption, ...);
using GetInfo = CURLcode (*)(CURL *, CURLINFO, ...);
SetOpt setopt();
GetInfo getinfo();
} // namespace detail

// An option's value goes as libcurl reads it: a long, a curl_off_t or a pointer (data or
// function); an int would be read as a long with whatever is beside it.
template <typename T>
CURLcode easy_setopt(CURL *curl, CURLoption option, T value)
{
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t>
                      || std::is_pointer_v<T> || std::is_null_pointer_v<T>,
                  "a libcurl option takes a long, a curl_off_t or a pointer");
    const detail::SetOpt f = detail::setopt();
    return f ? f(curl, option, value) : CURLE_FAILED_INIT;
}

template <typename T>
CURLcode easy_getinfo(CURL *curl, CURLINFO info, T *value)
{
    const detail::GetInfo f = detail::getinfo();
    return f ? f(curl, info, value) : CURLE_FAILED_INIT;
}

} // namespace Curl

// What the libcurl clients of the program (HTTP, SMTP, FTP) share.
namespace CurlSupport {

// Why libcurl could not be loaded, as a sentence to put after a client's own message; empty
// when it is loaded (asking loads it).
QString loadProblem();

// An easy handle, cleaned up with the object; libcurl is loaded, and its global set-up run,
// once, by the first handle.
class Handle
{
public:
    Handle();
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    CURL *get() const { return m_curl; }

private:
    CURL *m_curl;
};

// Trusts the authorities of a PEM file besides those of the system's store (set as the
// handle's SSL context function, with the file name as its data).
CURLcode addAuthorities(CURL *curl, void *sslContext, void *file);

// The usual failures in Portuguese, with libcurl's own text after them.
QString explain(CURLcode code, const QString &detail);

} // namespace CurlSupport
