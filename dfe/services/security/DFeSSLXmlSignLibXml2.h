#pragma once

#include "dfe/services/security/DFeSSLXmlSignClass.h"

// The XML signer over libxml2: it canonicalises (Canonical XML 1.0 without comments),
// builds the enveloped signature itself and has the facade's crypto provider compute the
// digest and the RSA signature value. It also validates documents against XML schemas and
// verifies signatures.
class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass
{
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL *ADFeSSL);

    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    // The signature is the last child of the document's root, after the signed element;
    // a signature already there is replaced. The result has no line breaks.
    QString Assinar(const QString &ConteudoXML, const QString &docElement,
                    const QString &infElement, const QString &SignatureNode,
                    const QString &SelectionNamespaces, const QString &IdSignature,
                    const QString &IdAttr) override;
    bool Validar(const QString &ConteudoXML, const QString &ArqSchema, QString &MsgErro) override;
    bool VerificarAssinatura(const QString &ConteudoXML, QString &MsgErro,
                             const QString &infElement, const QString &SignatureNode,
                             const QString &SelectionNamespaces, const QString &IdSignature,
                             const QString &IdAttr,
                             TDadosCertificado *AssinadoPor = nullptr,
                             QList<QByteArray> *OutrosCertificados = nullptr) override;
    bool VerificarAssinaturaLida(const ArvoreXml &Arvore,
                                 const std::vector<const _xmlNode *> &Lidos, QString &MsgErro,
                                 const QString &infElement, const QString &IdAttr,
                                 TDadosCertificado *AssinadoPor = nullptr,
                                 QList<QByteArray> *OutrosCertificados = nullptr) override;

    // This signer always looks for the XML-DSig Signature element, whatever was asked.
    virtual void AjustarNomesAssinatura(QString &SignatureNode, QString &SelectionNamespaces);

private:
    // The check on the tree; `lidos`, when given, are the elements a reader read as infElement.
    bool verificar(const ArvoreXml &arvore, const std::vector<const _xmlNode *> *lidos,
                   QString &MsgErro, const QString &infElement, const QString &IdAttr,
                   TDadosCertificado *AssinadoPor, QList<QByteArray> *OutrosCertificados);
};
