#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

typedef struct x509_st X509;
typedef struct x509_store_st X509_STORE;

// What the certificate that signed a received document says of the document's issuer, once
// the signature is known to be intact. An intact signature only proves that the document was
// not changed after someone signed it; whose signature it is depends on the certificate:
// issued under a trusted authority (the ICP-Brasil chain of the authorities file), valid when
// the document was issued, and held by the issuer (the CNPJ or CPF the certificate carries).
struct IssuerCertificateCheck
{
    enum class Verdict {
        // Chain, validity and holder all hold.
        Confirmed,
        // Intact, but whose signature it is could not be confirmed (reason says why).
        Unconfirmed,
        // The certificate belongs to someone other than the issuer.
        OtherHolder,
        // No signature, or one that no longer matches the document (told by the document's
        // own check, before the certificate is looked at).
        NotIntact,
    };
    Verdict verdict = Verdict::Unconfirmed;
    // Why it is not confirmed, in Portuguese; empty when confirmed.
    QString reason;
    // The certificate's holder (its common name without the number) and the CNPJ or CPF it
    // carries (digits; empty when none).
    QString holder;
    QString number;
};

// Checks signing certificates against the authorities of one PEM file, read once.
class IssuerCertificateChecker
{
public:
    // An empty name, or a file that cannot be read, leaves every check unconfirmed (and says
    // why).
    explicit IssuerCertificateChecker(const QString &authoritiesFile);
    ~IssuerCertificateChecker();
    IssuerCertificateChecker(const IssuerCertificateChecker &) = delete;
    IssuerCertificateChecker &operator=(const IssuerCertificateChecker &) = delete;

    // signer: the signing certificate (DER); others: further certificates the signature
    // carries, taken only as links of the chain; signedAt: when the document says it was
    // issued; issuerNumber: the issuer's CNPJ or CPF. A CNPJ matches on its first eight
    // digits (the company: a branch signs with the head office's certificate, as the tax
    // authority accepts), a CPF on all eleven. signedByTheAuthority: a document the tax
    // authority issued on the taxpayer's behalf, signed by the authority's certificate: a
    // different holder is then left unconfirmed rather than refused.
    IssuerCertificateCheck check(const QByteArray &signer, const QList<QByteArray> &others,
                                 const QDateTime &signedAt, const QString &issuerNumber,
                                 bool signedByTheAuthority = false) const;

private:
    X509_STORE *m_store = nullptr;
    QString m_problem; // why no chain can be confirmed, when the file is missing or unreadable
};

// The CNPJ (other name 2.16.76.1.3.3) or, for a person, the CPF (2.16.76.1.3.1, after the
// eight digits of the birth date) of an ICP-Brasil certificate's subject alternative names;
// empty when it has neither.
QString icpBrasilTaxpayerNumber(const X509 *certificate);
