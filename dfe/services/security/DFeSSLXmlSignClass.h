#pragma once

#include "dfe/services/SSLTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class ArvoreXml;
class TDFeSSL;
class TDadosCertificado;
struct _xmlNode;

// Base of the XML-signature providers, and the provider in force while the facade's choice
// is "none" (it refuses every operation). It also holds the text routines that put a
// signature template into a document and tidy a signed text.
class TDFeSSLXmlSignClass
{
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL *ADFeSSL);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass &) = delete;
    TDFeSSLXmlSignClass &operator=(const TDFeSSLXmlSignClass &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    // The document with an enveloped signature over the element infElement (docElement is
    // the element whose end tag closes the document).
    virtual QString Assinar(const QString &ConteudoXML, const QString &docElement,
                            const QString &infElement, const QString &SignatureNode,
                            const QString &SelectionNamespaces, const QString &IdSignature,
                            const QString &IdAttr);
    // Whether the document is valid against the schema file; MsgErro tells why not.
    virtual bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    // Whether the signature is intact: the signed element's digest and the signature value
    // check out against the certificate the signature carries. The document is read as XML
    // (comments, CDATA sections and processing instructions are no elements) and must hold
    // one element infElement, the one its signature's single reference names by Id (IdAttr,
    // "Id" when empty), beside it; a document with a DTD is refused. That certificate is
    // whoever signed, not someone trusted: AssinadoPor (when given) receives its
    // description, for the caller to judge, and OutrosCertificados the further certificates
    // the signature carries (which may help to build its chain). A document whose namespaces
    // are wrong (a prefix no declaration binds) is refused.
    virtual bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro,
                                     const QString &infElement, const QString &SignatureNode,
                                     const QString &SelectionNamespaces,
                                     const QString &IdSignature, const QString &IdAttr,
                                     TDadosCertificado *AssinadoPor = nullptr,
                                     QList<QByteArray> *OutrosCertificados = nullptr);
    // The same on a document already read into a tree, whose values a reader took from the
    // elements it read as infElement (Lidos, every one of them): the signature vouches for
    // what was read only when that is one element, the one it signs.
    virtual bool VerificarAssinaturaLida(const ArvoreXml &Arvore,
                                         const std::vector<const _xmlNode *> &Lidos,
                                         QString &MsgErro, const QString &infElement,
                                         const QString &IdAttr,
                                         TDadosCertificado *AssinadoPor = nullptr,
                                         QList<QByteArray> *OutrosCertificados = nullptr);

    // The text up to the last end tag of docElement, the signature template (digest by the
    // facade's SSLDgst) and that end tag; whatever followed the end tag is dropped.
    QString InserirElementoAssinatura(const QString &ConteudoXML, bool IncluirX509,
                                      const QString &docElement, const QString &IdSignature,
                                      const QString &IdAttr);
    // A signed text made tidy: declaration dropped unless it announces UTF-8, line breaks
    // removed, X509Data holding exactly the given certificate (or, without one, only the
    // last certificate kept), no blanks inside the Base64 values.
    QString AcertarXMLAssinado(const QString &ConteudoXML, const QString &X509Certificado);
    // The digest named by the signature method of a signed text.
    TSSLDgst LerDigestAssinatura(const QString &ConteudoXML);

protected:
    TDFeSSL *FpDFeSSL;
};

// True when the first 50 characters, lower-cased, hold "encoding" with "utf-8" after it.
bool DeclaraUTF8(const QString &AXML);
// The XML declaration: from the first "<?" to the next "?>", empty when either is missing.
QString ObterDeclaracaoXML(const QString &AXML);
// The text after its XML declaration when it begins with one (blanks before it aside); any
// other text as it is.
QString SemDeclaracaoXML(const QString &AXML);
// The declaration written before the UTF-8 documents the program makes.
inline const QString kDeclaracaoUTF8 =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
