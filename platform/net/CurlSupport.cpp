#include "platform/net/CurlSupport.h"

#include <mutex>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace CurlSupport {

Handle::Handle()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
}

Handle::~Handle()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

CURLcode addAuthorities(CURL *, void *sslContext, void *file)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    return X509_STORE_load_file(store, static_cast<const char *>(file)) == 1
        ? CURLE_OK
        : CURLE_SSL_CACERT_BADFILE;
}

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
        return detail;
    }
    return QString::fromUtf8(reason) + QLatin1String(" (") + detail + QLatin1Char(')');
}

} // namespace CurlSupport
