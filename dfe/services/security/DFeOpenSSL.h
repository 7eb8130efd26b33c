#pragma once

#include "dfe/services/security/DFeSSLCryptClass.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

// The OpenSSL certificate and crypto provider: the issuer's certificate and private key come
// from PKCS#12 data or a PKCS#12 file and its password (a store by serial number does not
// exist here). A certificate is read once per process and shared by the components that sign
// with it (each emission makes one): reading derives the file's keys from the password in
// thousands of hash rounds. It describes the certificate, computes digests and RSA signatures (PKCS#1
// v1.5) and checks them.
class TDFeOpenSSL : public TDFeSSLCryptClass
{
public:
    explicit TDFeOpenSSL(TDFeSSL *ADFeSSL);
    ~TDFeOpenSSL() override;

    QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

    QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const QByteArray &Hash,
                     bool Assinado) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64) override;

    X509 *Certificado() const { return FCert; }


private:
    void lerDadosCertificado();

    EVP_PKEY *FPrivKey = nullptr;
    X509 *FCert = nullptr;
};
