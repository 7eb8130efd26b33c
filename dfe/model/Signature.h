#pragma once

#include "dfe/model/Gerador.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The values of the enveloped XML signature of a fiscal document, and the writer of its
// Signature element in the fixed form of the fiscal layouts (RSA-SHA1 over Canonical XML).
// The signing layer computes and fills the values; the readers fill them from stored
// documents.
class TSignature
{
public:
    TSignature() = default;
    TSignature(const TSignature &other) { Assign(other); }
    TSignature &operator=(const TSignature &other)
    {
        Assign(other);
        return *this;
    }

    TGerador Gerador;
    QString URI;                // "#" + the Id of the signed element
    QString DigestValue;        // Base64 values as they appear in the element
    QString SignatureValue;
    QString X509Certificate;
    // The SHA-256 of the signed element as it stood in the document the values were read
    // from (digestOf). A writer keeps the values only while it writes that same
    // text: anything else no longer verifies. Empty when the values were not read from a
    // document. A digest, not the text: a read document would otherwise be held twice.
    QByteArray signedElementDigest;
    static QByteArray digestOf(QStringView signedElement);

    // Writes the element into Gerador.ArquivoFormatoXML (emptied first); true when the
    // generator holds no alert.
    bool GerarXML();
    void Clear();
    // Copies the values and the signed text (the generator stays this object's own).
    void Assign(const TSignature &Source);
};
