#pragma once

#include "dfe/services/security/DFeSSLHttpClass.h"
#include "platform/net/HttpClient.h"

#include <atomic>

// The HTTPS transport over libcurl and OpenSSL: posts a SOAP envelope with the issuer's
// certificate as TLS client certificate (PKCS#12 data and password from the crypto
// provider), through the configured proxy, within the facade's time-out. The server's
// certificate and host name are verified against the system's authorities plus the
// facade's ArquivoCAs, unless the facade's VerificarCertificadoServidor is off.
class TDFeHttpOpenSSL : public TDFeSSLHttpClass
{
public:
    explicit TDFeHttpOpenSSL(TDFeSSL *ADFeSSL);

    QString ClassName() const override { return QStringLiteral("TDFeHttpOpenSSL"); }
    std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL *ADFeSSL) const override;

    int GetHTTPResultCode() const override { return FHTTPResultCode; }
    // libcurl's code of the last exchange (0 when it completed).
    int GetInternalErrorCode() const override { return FInternalErrorCode; }

    void ConfigurarHTTP(const QString &AURL, const QString &ASoapAction,
                        const QString &AMimeType) override;
    QByteArray Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                      const QString &ASoapAction, const QString &AMimeType) override;
    QByteArray Executar(const QByteArray &ConteudoXML) override;
    void Abortar() override { FAbortar = true; }

private:
    HttpClient::Request FRequest;
    std::atomic<bool> FAbortar{false};
    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;
};
