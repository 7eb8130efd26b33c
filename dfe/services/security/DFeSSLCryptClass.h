#pragma once

#include "dfe/services/SSLTypes.h"
#include "dfe/services/security/DadosCertificado.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TDFeSSL;

// Base of the certificate and crypto providers, and the provider in force while the
// facade's choice is "none": it only remembers that a certificate was "loaded" and refuses
// every cryptographic operation. Providers read the facade's certificate settings (file,
// data, password) at the moment they load.
class TDFeSSLCryptClass
{
public:
    explicit TDFeSSLCryptClass(TDFeSSL *ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass &) = delete;
    TDFeSSLCryptClass &operator=(const TDFeSSLCryptClass &) = delete;

    // The provider's class name, as messages show it.
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    // PKCS#12 data of the certificate, for the TLS client certificate.
    virtual QByteArray GetCertPFXData();
    virtual void Clear();
    // Raw digest of the stream (read from its start), or its RSA signature (PKCS#1 v1.5,
    // big-endian) with the certificate's private key when Assina.
    virtual QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina);
    // Signed: Hash is a signature checked with the certificate's public key. Not signed:
    // true when the raw digest occurs within Hash.
    virtual bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash,
                             bool Assinado);
    virtual void CarregarCertificado();
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    // A certificate without key, from Base64 DER; whether it was read.
    virtual bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64);

    void CarregarCertificadoSeNecessario();
    void CarregarDadosSeNecessario();

    bool CertificadoLido() const { return FpCertificadoLido; }
    TDadosCertificado &DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados &ListaCertificados() { return FpListaCertificados; }

    QString CertNumeroSerie();
    QString CertIssuerName();
    QString CertCertificadora();
    QDateTime CertDataVenc();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();

protected:
    [[noreturn]] void naoSuportado(const char *operacao) const;

    TDFeSSL *FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;
};
