/*
 * Posts SOAP requests for the TDFeSSL facade through HttpClient. ConfigurarHTTP copies the
 * facade's settings into a fresh request, and Executar adds the body, runs the exchange and turns
 * failures into exceptions; Enviar does both in that order. The request, the result codes and the
 * abort flag live in the object, so one instance serves one exchange at a time.
 */
#include "dfe/services/security/DFeHttpOpenSSL.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"

#include <openssl/crypto.h>
#include <openssl/opensslconf.h>

namespace {

// The whole exchange with the authority (connection, request, answer) may take this many
// times the time-out: 30 s with the default 5 s, far beyond any answer the authorities give.
constexpr int kVezesTimeOutTroca = 6;
constexpr int kTimeOutPadraoMs = 5000;

// Whether the OpenSSL library under the transport offers the protocol.
bool protocoloDisponivel(TSSLType tipo)
{
    switch (tipo) {
    case LT_all:
        return true;
    // Refused whatever the library was built with.
    case LT_SSLv2:
    case LT_SSHv2:
        return false;
    // From here on the answer is fixed at compile time, by the macros of the OpenSSL headers the
    // program is built against.
    case LT_SSLv3:
#ifdef OPENSSL_NO_SSL3_METHOD
        return false;
#else
        return true;
#endif
    case LT_TLSv1:
#ifdef OPENSSL_NO_TLS1_METHOD
        return false;
#else
        return true;
#endif
    case LT_TLSv1_1:
#ifdef OPENSSL_NO_TLS1_1_METHOD
        return false;
#else
        return true;
#endif
    case LT_TLSv1_2:
#ifdef OPENSSL_NO_TLS1_2_METHOD
        return false;
#else
        return true;
#endif
    }
    return false;
}

HttpClient::TlsVersion versaoTLS(TSSLType tipo)
{
    switch (tipo) {
    case LT_TLSv1: return HttpClient::TlsVersion::Tls1_0;
    case LT_TLSv1_1: return HttpClient::TlsVersion::Tls1_1;
    case LT_TLSv1_2: return HttpClient::TlsVersion::Tls1_2;
    // LT_all lands here, which leaves the version to the transport's default.
    default: return HttpClient::TlsVersion::Default;
    }
}

} // namespace

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL *ADFeSSL) : TDFeSSLHttpClass(ADFeSSL) {}

// The new transport shares just the facade; its request, codes and abort flag are its own.
std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia(TDFeSSL *ADFeSSL) const
{
    return std::make_unique<TDFeHttpOpenSSL>(ADFeSSL);
}

void TDFeHttpOpenSSL::ConfigurarHTTP(const QString &AURL, const QString &ASoapAction,
                                     const QString &AMimeType)
{
    // Starting from an empty request keeps earlier settings out, such as a client certificate when
    // UseCertificateHTTP has since been turned off. The abort flag is cleared too, so an Abortar
    // made before this point does not stop the coming exchange.
    FRequest = HttpClient::Request();
    FAbortar = false;
    if (FpDFeSSL->UseCertificateHTTP()) {
        FRequest.clientPkcs12 = FpDFeSSL->SSLCryptClass()->GetCertPFXData();
        FRequest.clientPkcs12Password = FpDFeSSL->Senha();
    }
    const TSSLType tipo = FpDFeSSL->SSLType();
    // Checked before the request is complete, so an unavailable protocol raises without any
    // connection being tried.
    if (!protocoloDisponivel(tipo))
        throw ETucaDFeException(QStringLiteral("%1, não suporta %2")
                                    .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)),
                                         SSLTypeToStr(tipo)));
    FRequest.tlsVersion = versaoTLS(tipo);
    FRequest.verifyServer = FpDFeSSL->VerificarCertificadoServidor();
    FRequest.caBundleFile = FpDFeSSL->ArquivoCAs();
    // The time-out bounds the connection and each wait for the server, as a socket
    // time-out does; a server that keeps the exchange alive by trickling its answer is cut
    // off when the whole exchange has taken several times as long.
    FRequest.connectTimeoutMs = FpDFeSSL->TimeOut();
    FRequest.idleTimeoutMs = FpDFeSSL->TimeOut();
    // A time-out of 10000 ms allows 60000 ms in all. Zero or less falls back to 5000, giving
    // 30000, so the whole exchange still has a limit.
    FRequest.timeoutMs = (FpDFeSSL->TimeOut() > 0 ? FpDFeSSL->TimeOut() : kTimeOutPadraoMs)
                         * kVezesTimeOutTroca;
    FRequest.proxyHost = FpDFeSSL->ProxyHost();
    // An empty or non-numeric port becomes 0.
    FRequest.proxyPort = FpDFeSSL->ProxyPort().toInt();
    FRequest.proxyUser = FpDFeSSL->ProxyUser();
    FRequest.proxyPassword = FpDFeSSL->ProxyPass();

    FRequest.method = "POST";
    FRequest.url = AURL;
    FRequest.userAgent = QStringLiteral("Synapse OpenSSL Tuca/1.0");
    // The empty "Expect:" stops libcurl from sending "Expect: 100-continue" and waiting for the
    // server's go-ahead before a larger body.
    FRequest.headers << "Content-Type: " + AMimeType.toUtf8() << QByteArray("Expect:");
    if (!ASoapAction.isEmpty())
        FRequest.headers << "SOAPAction: \"" + ASoapAction.toUtf8() + '"';
    // The transport receives the address of the flag, so another thread can set it during the
    // exchange, and this object must outlive that exchange.
    FRequest.abort = &FAbortar;
}

QByteArray TDFeHttpOpenSSL::Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                                   const QString &ASoapAction, const QString &AMimeType)
{
    ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    return Executar(ConteudoXML);
}

// Needs ConfigurarHTTP first, since only the body is set here.
QByteArray TDFeHttpOpenSSL::Executar(const QByteArray &ConteudoXML)
{
    FRequest.body = ConteudoXML;
    const HttpClient::Response resposta = HttpClient::perform(FRequest);
    FRequest.body.clear();
    // Both codes are stored before the result is judged, so a caller that catches the exception
    // can still read them.
    FHTTPResultCode = int(resposta.status);
    FInternalErrorCode = resposta.transportCode;
    // Only 200 to 202 count as success: a 204 raises, and so does a 200 whose transfer broke off.
    if (resposta.transportCode == 0 && resposta.status >= 200 && resposta.status <= 202)
        return resposta.body;
    throw ETucaDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3\r\n")
                                .arg(FInternalErrorCode)
                                .arg(FHTTPResultCode)
                                .arg(FRequest.url)
                            + resposta.error);
}
