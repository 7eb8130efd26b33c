#include "dfe/model/Signature.h"

#include "dfe/model/FiscalText.h"
#include "platform/Exceptions.h"

#include <openssl/evp.h>

namespace {

const QString kDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");

} // namespace

bool TSignature::GerarXML()
{
    TGerador &g = Gerador;
    g.ArquivoFormatoXML.clear();
    // The values go in unfiltered (Base64 must stay as it is) but escaped, so that whatever
    // a stored document carried cannot break the element.
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    // The method tags close themselves and the writer raises the level after each opening
    // tag; these tags are written one level further out to keep the indentation right.
    g.IgnorarTagIdentacao = QStringLiteral("|Reference URI|SignatureMethod|"
                                           "Transform Algorithm=\"http://www.w3.org/TR"
                                           "|/Transforms|/Reference|");

    auto metodo = [&](const QString &tag, const QString &algoritmo, const QString &id) {
        g.wGrupo(tag + QLatin1String(" Algorithm=\"") + algoritmo + QLatin1String("\"/"), id);
    };
    g.wGrupo(QLatin1String("Signature xmlns=\"") + kDSig + QLatin1Char('"'),
             QStringLiteral("XS01"));
    g.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    metodo(QStringLiteral("CanonicalizationMethod"), kC14N, QStringLiteral("XS03"));
    metodo(QStringLiteral("SignatureMethod"), kDSig + QLatin1String("rsa-sha1"),
           QStringLiteral("XS05"));
    g.wGrupo(QLatin1String("Reference URI=\"") + FiscalText::escapeXml(URI) + QLatin1Char('"'),
             QStringLiteral("XS07"));
    g.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    metodo(QStringLiteral("Transform"), kDSig + QLatin1String("enveloped-signature"),
           QStringLiteral("SX12"));
    metodo(QStringLiteral("Transform"), kC14N, QStringLiteral("SX12"));
    g.wGrupo(QStringLiteral("/Transforms"));
    metodo(QStringLiteral("DigestMethod"), kDSig + QLatin1String("sha1"), QStringLiteral("XS15"));
    g.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, 999, 1,
             FiscalText::escapeXml(DigestValue),
             QStringLiteral("Digest Value"), false);
    g.wGrupo(QStringLiteral("/Reference"));
    g.wGrupo(QStringLiteral("/SignedInfo"));
    g.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, 999, 1,
             FiscalText::escapeXml(SignatureValue), QStringLiteral("Signature Value"), false);
    g.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    g.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    g.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, 999, 1,
             FiscalText::escapeXml(X509Certificate), QStringLiteral("X509 Certificate"), false);
    g.wGrupo(QStringLiteral("/X509Data"));
    g.wGrupo(QStringLiteral("/KeyInfo"));
    g.wGrupo(QStringLiteral("/Signature"));
    return g.ListaDeAlertas.isEmpty();
}

QByteArray TSignature::digestOf(QStringView signedElement)
{
    // Hashed as it is held, without a converted copy of a large element. Every document read
    // or written is hashed whole: OpenSSL's SHA-256 does it ten times as fast as Qt's.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int tamanho = 0;
    if (EVP_Digest(signedElement.utf16(), size_t(signedElement.size()) * sizeof(char16_t),
                   reinterpret_cast<unsigned char *>(digest.data()), &tamanho, EVP_sha256(),
                   nullptr) != 1)
        throw Error(QStringLiteral("Não foi possível calcular o SHA-256 do documento."));
    digest.truncate(qsizetype(tamanho));
    return digest;
}

void TSignature::Clear()
{
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
    signedElementDigest.clear();
}

void TSignature::Assign(const TSignature &Source)
{
    if (&Source == this)
        return;
    URI = Source.URI;
    DigestValue = Source.DigestValue;
    SignatureValue = Source.SignatureValue;
    X509Certificate = Source.X509Certificate;
    signedElementDigest = Source.signedElementDigest;
}
