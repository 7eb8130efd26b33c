/*
 * Edits signed XML as plain text, by searching for tags: InserirElementoAssinatura puts a
 * signature template in before signing, AcertarXMLAssinado tidies the text after it, and
 * LerDigestAssinatura reads back which digest a signature names. The searches match exact
 * spellings, so a prefixed tag, or one with attributes where a bare tag is sought, is not found.
 * The provider operations themselves throw until a derived signer overrides them.
 */
#include "dfe/services/security/DFeSSLXmlSignClass.h"

#include "dfe/services/DFeUtilities.h"
#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"
#include "dfe/services/security/XmlDSig.h"

using XmlDSig::kDSig;

namespace {

const QString kDSigMore = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#");

// The algorithm name after the namespace in the SignatureMethod's Algorithm value, lower
// case; empty when the value does not start with the namespace.
QString metodoApos(const QString &algoritmo, const QString &ns)
{
    if (!algoritmo.startsWith(ns))
        return QString();
    return algoritmo.mid(ns.size()).toLower();
}

} // namespace

bool DeclaraUTF8(const QString &AXML)
{
    // The usual declaration with version and UTF-8 encoding is 38 characters long, so 50 cover it
    // without scanning the document. An encoding that starts beyond them is not seen.
    const QString inicio = AXML.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    return encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) >= 0;
}

QString ObterDeclaracaoXML(const QString &AXML)
{
    const qsizetype inicio = AXML.indexOf(QLatin1String("<?"));
    if (inicio < 0)
        return QString();
    const qsizetype fim = AXML.indexOf(QLatin1String("?>"), inicio);
    return fim < 0 ? QString() : AXML.mid(inicio, fim + 2 - inicio);
}

QString SemDeclaracaoXML(const QString &AXML)
{
    const QString declaracao = ObterDeclaracaoXML(AXML);
    // ObterDeclaracaoXML takes the first "<?" wherever it stands, which may be a processing
    // instruction further in; nothing is cut unless the text begins with what it found.
    if (declaracao.isEmpty() || !AXML.trimmed().startsWith(declaracao))
        return AXML;
    // Blanks before the declaration go with it: in "  <?xml?><a/>" it is found at 2 and is 7 long,
    // so the result starts at 9, "<a/>".
    return AXML.mid(AXML.indexOf(declaracao) + declaracao.size());
}

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QString TDFeSSLXmlSignClass::Assinar(const QString &, const QString &, const QString &,
                                     const QString &, const QString &, const QString &,
                                     const QString &)
{
    throw ETucaDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString &, const QString &, QString &)
{
    throw ETucaDFeException(QStringLiteral("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString &, QString &, const QString &,
                                              const QString &, const QString &,
                                              const QString &, const QString &,
                                              TDadosCertificado *, QList<QByteArray> *)
{
    throw ETucaDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ")
                            + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinaturaLida(const ArvoreXml &,
                                                  const std::vector<const _xmlNode *> &,
                                                  QString &, const QString &, const QString &,
                                                  TDadosCertificado *, QList<QByteArray> *)
{
    throw ETucaDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ")
                            + ClassName());
}

QString TDFeSSLXmlSignClass::InserirElementoAssinatura(const QString &ConteudoXML,
                                                       bool IncluirX509,
                                                       const QString &docElement,
                                                       const QString &IdSignature,
                                                       const QString &IdAttr)
{
    const QString uri = ObterURIReferencia(ConteudoXML, IdAttr);
    const QString fim = QLatin1String("</") + docElement + QLatin1Char('>');
    // The last end tag is taken so that an inner element of the same name does not end the
    // document early. The match is exact: "</a >" does not count as the end of "a".
    const qsizetype posicao = ConteudoXML.lastIndexOf(fim);
    if (posicao < 0)
        throw ETucaDFeException(QStringLiteral("Não encontrei final do elemento: ") + fim);
    // The template becomes the last child of docElement: "<a><b/></a>" with docElement "a" gives
    // "<a><b/>", the template, then "</a>".
    return ConteudoXML.left(posicao)
        + MontarModeloAssinatura(uri, IncluirX509, IdSignature, FpDFeSSL->SSLDgst()) + fim;
}

QString TDFeSSLXmlSignClass::AcertarXMLAssinado(const QString &ConteudoXML,
                                                const QString &X509Certificado)
{
    QString xml = ConteudoXML;
    // A declaration without an encoding, such as <?xml version="1.0"?>, is dropped as well; XML
    // without a declaration is read as UTF-8 by default.
    if (!DeclaraUTF8(xml)) {
        const QString declaracao = ObterDeclaracaoXML(xml);
        if (!declaracao.isEmpty())
            xml.remove(xml.indexOf(declaracao), declaracao.size());
    }
    // Breaks go from the whole text, not just the signature, so the signed element's content must
    // have held none when it was signed, or its digest would no longer match.
    xml.remove(QLatin1Char('\n'));
    xml.remove(QLatin1Char('\r'));

    const QString valor = QStringLiteral("<SignatureValue>");
    // The last signature is the one tidied. Without any, the text returns with just the
    // declaration and line breaks dealt with.
    const qsizetype assinatura = xml.lastIndexOf(valor);
    if (assinatura < 0)
        return xml;

    auto substituirEntre = [&xml](const QString &abre, const QString &fecha, qsizetype apos,
                                  const QString &conteudo) {
        // Pairs the first opening tag after apos with the last closing tag of the text, so several
        // elements in a row collapse into one. In "<X509Data>ab</X509Data>" the tags are at 0 and
        // 12 and the opening one is 10 long: 2 characters from 10 are replaced.
        const qsizetype inicio = xml.indexOf(abre, apos);
        const qsizetype fim = xml.lastIndexOf(fecha);
        if (inicio < 0 || fim < 0 || fim < inicio + abre.size())
            return false;
        xml.replace(inicio + abre.size(), fim - inicio - abre.size(), conteudo);
        return true;
    };
    const QString certificado = QStringLiteral("<X509Certificate>");
    if (!X509Certificado.isEmpty()) {
        const QString elemento = certificado + X509Certificado
            + QLatin1String("</X509Certificate>");
        // When there is no X509Data pair to fill, the whole content of KeyInfo is replaced by a
        // new X509Data; with neither pair the text stays as it is.
        if (!substituirEntre(QStringLiteral("<X509Data>"), QStringLiteral("</X509Data>"),
                             assinatura, elemento)) {
            substituirEntre(QStringLiteral("<KeyInfo>"), QStringLiteral("</KeyInfo>"),
                            assinatura,
                            QLatin1String("<X509Data>") + elemento
                                + QLatin1String("</X509Data>"));
        }
    } else {
        // Cutting from the first opening tag to the last leaves the last certificate whole: of A,
        // B and C, C remains. With a single certificate both positions are equal and nothing is
        // cut.
        const qsizetype primeiro = xml.indexOf(certificado, assinatura);
        const qsizetype ultimo = xml.lastIndexOf(certificado);
        if (primeiro >= 0 && ultimo > primeiro)
            xml.remove(primeiro, ultimo - primeiro);
    }

    // Base64 values lose any spacing the signing library put in them.
    const qsizetype inicio = xml.lastIndexOf(valor);
    const qsizetype fim = xml.indexOf(QLatin1String("</KeyInfo>"), inicio);
    // A missing </KeyInfo> gives -1, which fails this test and leaves the values untouched.
    if (fim > inicio) {
        QString meio = xml.mid(inicio, fim - inicio);
        // Blanks inside tags go too, so the elements from SignatureValue to the end of KeyInfo
        // must carry no attributes.
        meio.remove(QLatin1Char(' '));
        xml.replace(inicio, fim - inicio, meio);
    }
    return xml;
}

TSSLDgst TDFeSSLXmlSignClass::LerDigestAssinatura(const QString &ConteudoXML)
{
    QString algoritmo;
    // Reads the first SignatureMethod, not the DigestMethod of the reference. If the tag, the
    // attribute or its closing quote is missing, algoritmo stays empty and the exception below for
    // an unrecoverable algorithm is raised.
    const qsizetype metodo = ConteudoXML.indexOf(QLatin1String("<SignatureMethod"));
    if (metodo >= 0) {
        const QString atributo = QStringLiteral("Algorithm=\"");
        const qsizetype inicio = ConteudoXML.indexOf(atributo, metodo);
        const qsizetype fim = inicio < 0 ? -1 : ConteudoXML.indexOf(QLatin1Char('"'),
                                                                     inicio + atributo.size());
        if (fim >= 0)
            algoritmo = ConteudoXML.mid(inicio + atributo.size(),
                                        fim - inicio - atributo.size());
    }
    // Algorithm names are spread over two namespaces, so the second is tried when the first does
    // not match: kDSigMore followed by "RSA-SHA256" yields "rsa-sha256".
    QString nome = metodoApos(algoritmo, kDSig);
    if (nome.isEmpty())
        nome = metodoApos(algoritmo, kDSigMore);
    if (nome.isEmpty())
        throw ETucaDFeException(
            QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (nome == QLatin1String("rsa-sha1"))
        return dgstSHA1;
    if (nome == QLatin1String("rsa-sha256"))
        return dgstSHA256;
    if (nome == QLatin1String("rsa-sha512"))
        return dgstSHA512;
    // A name that was read but is not one of the three above, such as "rsa-sha384", ends here
    // rather than falling back to a default digest.
    throw ETucaDFeException(QStringLiteral("Digest Algorithm, \"") + nome
                            + QStringLiteral("\" não suportado"));
}
