/*
 * Lets the program use libcurl without being linked to it: library() resolves the functions once
 * into a table, and the Curl functions forward through that table. When loading fails the table
 * holds only null pointers and a reason, so forwarding turns into fixed failure answers and
 * loadProblem reports the reason. Handle, addAuthorities and explain build on this for the
 * clients. Any of the forwarding calls may be the one that triggers the load.
 */
#include "platform/net/CurlSupport.h"

#include "platform/devices/DynamicLibrary.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace {

// libcurl's functions, found in the library once it is loaded; the names' types are those of
// its own declarations.
struct Library
{
    // These pointers are either all set or all null, because library() hands out no partly filled
    // table; testing the one about to be called is therefore enough.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_mime_init) mime_init = nullptr;
    decltype(&::curl_mime_free) mime_free = nullptr;
    decltype(&::curl_mime_addpart) mime_addpart = nullptr;
    decltype(&::curl_mime_data) mime_data = nullptr;
    decltype(&::curl_mime_type) mime_type = nullptr;
    decltype(&::curl_mime_encoder) mime_encoder = nullptr;
    decltype(&::curl_mime_headers) mime_headers = nullptr;
    decltype(&::curl_mime_subparts) mime_subparts = nullptr;
    // Empty exactly when the library is usable.
    QString problem;
};

// The library under its ABI name, loaded by the first caller (whichever thread it runs in)
// and kept until the program ends.
const Library &library()
{
    // The language runs this initialiser once and makes other threads wait for it. A failure is
    // kept too: later calls get the same empty table, and loading is not tried again until the
    // program restarts.
    static const Library loaded = [] {
        Library l;
        auto *curl = new DynamicLibrary; // never unloaded: requests may run until the end
        bool found = curl->load(QStringLiteral("libcurl.so.4"));
        // The chain stops at the first failure, so nothing is looked up in a library that did not
        // load, and erro() is asked right after the step that failed. A function added to Library
        // must be added here as well, or its pointer stays null even when loading succeeds.
        found = found && curl->find(l.global_init, "curl_global_init")
                && curl->find(l.easy_init, "curl_easy_init")
                && curl->find(l.easy_cleanup, "curl_easy_cleanup")
                && curl->find(l.easy_reset, "curl_easy_reset")
                && curl->find(l.easy_perform, "curl_easy_perform")
                && curl->find(l.easy_strerror, "curl_easy_strerror")
                && curl->find(l.easy_setopt, "curl_easy_setopt")
                && curl->find(l.easy_getinfo, "curl_easy_getinfo")
                && curl->find(l.slist_append, "curl_slist_append")
                && curl->find(l.slist_free_all, "curl_slist_free_all")
                && curl->find(l.mime_init, "curl_mime_init")
                && curl->find(l.mime_free, "curl_mime_free")
                && curl->find(l.mime_addpart, "curl_mime_addpart")
                && curl->find(l.mime_data, "curl_mime_data")
                && curl->find(l.mime_type, "curl_mime_type")
                && curl->find(l.mime_encoder, "curl_mime_encoder")
                && curl->find(l.mime_headers, "curl_mime_headers")
                && curl->find(l.mime_subparts, "curl_mime_subparts");
        // A library without every function is not used at all.
        Library none;
        if (!found) {
            none.problem = QStringLiteral("a biblioteca libcurl.so.4 não pôde ser carregada (%1)")
                               .arg(curl->erro());
            return none;
        }
        // libcurl's global set-up has to precede its other calls. Done inside the initialiser, it
        // finishes before any caller can see the table; if it fails, the filled table is dropped
        // and the empty one returned.
        if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            none.problem = QStringLiteral("a preparação da biblioteca libcurl falhou");
            return none;
        }
        return l;
    }();
    return loaded;
}

// Calls libcurl's function with the arguments, or answers `otherwise` when the library is not
// there.
template <auto Function, typename Result, typename... Args>
Result callOr(Result otherwise, Args... args)
{
    // Function is a member of Library, so easy_perform below reads l.easy_perform. Result is
    // deduced from `otherwise`, which is why callers cast nullptr to the pointer type they return.
    const Library &l = library();
    return l.*Function ? (l.*Function)(args...) : otherwise;
}

// The counterpart of callOr for functions returning void, where there is no answer to substitute.
template <auto Function, typename... Args>
void callIfLoaded(Args... args)
{
    const Library &l = library();
    if (l.*Function)
        (l.*Function)(args...);
}

} // namespace

namespace Curl {

CURL *easy_init()
{
    return callOr<&Library::easy_init>(static_cast<CURL *>(nullptr));
}

void easy_cleanup(CURL *curl)
{
    callIfLoaded<&Library::easy_cleanup>(curl);
}

void easy_reset(CURL *curl)
{
    callIfLoaded<&Library::easy_reset>(curl);
}

CURLcode easy_perform(CURL *curl)
{
    return callOr<&Library::easy_perform>(CURLE_FAILED_INIT, curl);
}

const char *easy_strerror(CURLcode code)
{
    return callOr<&Library::easy_strerror>("libcurl indisponível", code);
}

curl_slist *slist_append(curl_slist *list, const char *text)
{
    // Null means nothing was appended. The earlier list still exists then and still has to be
    // freed, so its pointer must not be overwritten before the result is checked.
    return callOr<&Library::slist_append>(static_cast<curl_slist *>(nullptr), list, text);
}

void slist_free_all(curl_slist *list)
{
    callIfLoaded<&Library::slist_free_all>(list);
}

curl_mime *mime_init(CURL *curl)
{
    return callOr<&Library::mime_init>(static_cast<curl_mime *>(nullptr), curl);
}

void mime_free(curl_mime *mime)
{
    callIfLoaded<&Library::mime_free>(mime);
}

curl_mimepart *mime_addpart(curl_mime *mime)
{
    return callOr<&Library::mime_addpart>(static_cast<curl_mimepart *>(nullptr), mime);
}

CURLcode mime_data(curl_mimepart *part, const char *data, size_t size)
{
    return callOr<&Library::mime_data>(CURLE_FAILED_INIT, part, data, size);
}

CURLcode mime_type(curl_mimepart *part, const char *type)
{
    return callOr<&Library::mime_type>(CURLE_FAILED_INIT, part, type);
}

CURLcode mime_encoder(curl_mimepart *part, const char *encoding)
{
    return callOr<&Library::mime_encoder>(CURLE_FAILED_INIT, part, encoding);
}

CURLcode mime_headers(curl_mimepart *part, curl_slist *headers, int takeOwnership)
{
    // With a nonzero takeOwnership, libcurl frees the list together with the part. Without the
    // library there is no list to lose, since slist_append has answered null.
    return callOr<&Library::mime_headers>(CURLE_FAILED_INIT, part, headers, takeOwnership);
}

CURLcode mime_subparts(curl_mimepart *part, curl_mime *subparts)
{
    // After success the subparts belong to the part and must not be freed separately; after a
    // failure they are still the caller's.
    return callOr<&Library::mime_subparts>(CURLE_FAILED_INIT, part, subparts);
}

namespace detail {

// The function is variadic, so its pointer is handed to the header's template, which checks the
// value's type before calling. It is null when the library could not be used.
SetOpt setopt()
{
    return library().easy_setopt;
}

GetInfo getinfo()
{
    return library().easy_getinfo;
}

} // namespace detail

} // namespace Curl

namespace CurlSupport {

QString loadProblem()
{
    const QString problem = library().problem;
    // The leading blank lets the sentence follow a client's message directly.
    return problem.isEmpty()
        ? QString()
        : QStringLiteral(" A rede não pôde ser usada: %1.").arg(problem);
}

// The handle may be null, so get() has to be checked before a request is prepared.
Handle::Handle() : m_curl(Curl::easy_init()) {}

Handle::~Handle()
{
    if (m_curl)
        Curl::easy_cleanup(m_curl);
}

// libcurl keeps only the pointer to the file name, so that text must outlive the transfer. The
// cast requires a libcurl built on OpenSSL.
CURLcode addAuthorities(CURL *, void *sslContext, void *file)
{
    // The context keeps ownership of the store, so it is not freed here. Loading adds to what the
    // store already holds.
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    return X509_STORE_load_file(store, static_cast<const char *>(file)) == 1
        ? CURLE_OK
        : CURLE_SSL_CACERT_BADFILE;
}

// Known codes give the Portuguese reason with the detail in brackets: CURLE_COULDNT_CONNECT with
// "refused" becomes "não foi possível conectar ao servidor (refused)".
QString explain(CURLcode code, const QString &detail)
{
    const char *reason = nullptr;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        reason = "o nome do servidor não pôde ser resolvido";
        break;
    case CURLE_COULDNT_CONNECT:
        reason = "não foi possível conectar ao servidor";
        break;
    case CURLE_OPERATION_TIMEDOUT:
        reason = "o servidor não respondeu no tempo limite";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        reason = "o certificado do servidor não é confiável";
        break;
    case CURLE_SSL_CERTPROBLEM:
        reason = "o certificado digital não pôde ser usado na conexão";
        break;
    case CURLE_SSL_CONNECT_ERROR:
        reason = "a conexão segura foi recusada";
        break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        reason = "a conexão foi recusada ou interrompida";
        break;
    case CURLE_LOGIN_DENIED:
        reason = "o servidor recusou o usuário ou a senha";
        break;
    case CURLE_USE_SSL_FAILED:
        reason = "o servidor não oferece conexão segura (STARTTLS)";
        break;
    default:
        // Other codes, among them the CURLE_SSL_CACERT_BADFILE of addAuthorities, show the detail
        // alone.
        return detail;
    }
    return QString::fromUtf8(reason) + QLatin1String(" (") + detail + QLatin1Char(')');
}

} // namespace CurlSupport
