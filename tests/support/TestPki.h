#pragma once

#include <QByteArray>
#include <QString>

// Certificates for tests, made once per test run (or per test process when the run names no
// folder of its own) with the openssl command: a test authority, a server certificate for
// 127.0.0.1/localhost, a self-signed server certificate nobody trusts, and PKCS#12 files of
// certificate holders in the ICP-Brasil form (name and number in the common name, the number also in the
// 2.16.76.1.3.3 / 2.16.76.1.3.1 other names).
namespace TestPki {

inline constexpr char kSenha[] = "senha123";
// The company certificate's holder and numbers.
inline constexpr char kRazaoSocial[] = "LOJA EXEMPLO LTDA";
inline constexpr char kCNPJ[] = "11222333000181";
inline constexpr char kNumeroSerie[] = "0A1B2C3D4E";
// A company certificate whose common name carries no number.
inline constexpr char kCNPJSemDoisPontos[] = "11444777000161";
// A personal certificate: birth date 01/01/1980, CPF.
inline constexpr char kCPF[] = "52998224725";

struct Files
{
    QString folder;
    QString caCert;        // PEM of the test authority ("AC TESTE RFB v5")
    QString serverCert;    // PEM, issued by the authority for localhost and 127.0.0.1
    QString serverKey;
    QString rogueCert;     // PEM, self-signed with the server's key
    QString companyPfx;    // LOJA EXEMPLO LTDA:<kCNPJ>, serial kNumeroSerie, with the chain
    QString companyCert;   // its certificate in PEM
    QString noColonPfx;    // "OUTRA EMPRESA SA", CNPJ only in the other name
    QString personPfx;     // "FULANO DE TAL", CPF only in the other name
    QString legacyPfx;     // the company certificate protected the old way (RC2, 3DES)
    QString otherCompanyPfx; // a certificate of another company, from the same authority
    // "QUALQUER UM", self-signed, carrying the company's CNPJ in its other name: a forger's
    // certificate that no authority issued.
    QString impostorPfx;
};

// Raises std::runtime_error when openssl fails.
const Files &files();

QByteArray readFile(const QString &path);

// xmlsec1's check of the enveloped signature of a file's element idElement against the company
// certificate: empty when it holds, else what went wrong (a verifier that did not run or
// finish is a failure, never an empty answer).
QString verifySignature(const QString &file, const QString &idElement = QStringLiteral("infNFe"));

} // namespace TestPki
