/*
 * Encrypts and decrypts single settings values with AES-GCM, fetching the key from UserRegistry at
 * each call. protect() may create the key and reveal() does not, so a value opens only under the
 * keyName it was protected with.
 */
#include "platform/os/SecretText.h"

#include "platform/os/AesGcm.h"
#include "platform/os/UserRegistry.h"

#include <QByteArray>

namespace {

const QString kPrefix = QStringLiteral("ENC:");
const QString kRegistryKey = QStringLiteral("KORVA\\KORVA\\Chaves");

QByteArray keyOf(const QString &keyName, bool create)
{
    // A missing entry decodes to an empty key. With `create`, a key of any other length is
    // replaced by a new one; without it, it is returned as found.
    QByteArray key = QByteArray::fromBase64(UserRegistry::readString(kRegistryKey, keyName).toLatin1());
    if (key.size() == AesGcm::kKeyBytes || !create)
        return key;
    key = AesGcm::randomBytes(AesGcm::kKeyBytes);
    UserRegistry::writeString(kRegistryKey, keyName, QString::fromLatin1(key.toBase64()));
    return key;
}

} // namespace

bool SecretText::isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString SecretText::protect(const QString &clear, const QString &keyName)
{
    if (clear.isEmpty())
        return {};
    const auto sealed = AesGcm::encrypt(keyOf(keyName, true), clear.toUtf8());
    if (!sealed)
        return {};
    // The nonce, the tag, then the cipher text.
    return kPrefix + QString::fromLatin1((sealed->nonce + sealed->tag + sealed->cipher).toBase64());
}

QString SecretText::reveal(const QString &stored, const QString &keyName)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray data = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (data.size() < AesGcm::kNonceBytes + AesGcm::kTagBytes)
        return {};
    // Stored as nonce, tag, cipher text, while the struct takes the tag last.
    const AesGcm::Sealed sealed{data.left(AesGcm::kNonceBytes),
                                data.mid(AesGcm::kNonceBytes + AesGcm::kTagBytes),
                                data.mid(AesGcm::kNonceBytes, AesGcm::kTagBytes)};
    const auto plain = AesGcm::decrypt(keyOf(keyName, false), sealed);
    return plain ? QString::fromUtf8(*plain) : QString();
}
