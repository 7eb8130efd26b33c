#include "platform/os/SecretText.h"

#include "platform/os/UserRegistry.h"

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

const QString kPrefix = QStringLiteral("ENC:");
const QString kRegistryKey = QStringLiteral("KORVA\\KORVA\\Chaves");
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 12;
constexpr int kTagBytes = 16;

struct CtxDeleter
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

QByteArray keyOf(const QString &keyName, bool create)
{
    QByteArray key = QByteArray::fromBase64(UserRegistry::readString(kRegistryKey, keyName).toLatin1());
    if (key.size() == kKeyBytes || !create)
        return key;
    key.resize(kKeyBytes);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1)
        return {};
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
    const QByteArray key = keyOf(keyName, true);
    if (key.size() != kKeyBytes)
        return {};
    QByteArray iv(kIvBytes, 0);
    RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), kIvBytes);
    const QByteArray plain = clear.toUtf8();
    QByteArray out(plain.size() + 16, 0);
    QByteArray tag(kTagBytes, 0);
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (!ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), o, &len,
                             reinterpret_cast<const unsigned char *>(plain.constData()),
                             int(plain.size())) != 1)
        return {};
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return {};
    total += len;
    out.truncate(total);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        return {};
    return kPrefix + QString::fromLatin1((iv + tag + out).toBase64());
}

QString SecretText::reveal(const QString &stored, const QString &keyName)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray data = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    const QByteArray key = keyOf(keyName, false);
    if (key.size() != kKeyBytes || data.size() < kIvBytes + kTagBytes)
        return {};
    const QByteArray iv = data.left(kIvBytes);
    QByteArray tag = data.mid(kIvBytes, kTagBytes);
    const QByteArray cipher = data.mid(kIvBytes + kTagBytes);
    QByteArray out(cipher.size() + 16, 0);
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) != 1
        || EVP_DecryptUpdate(ctx.get(), o, &len,
                             reinterpret_cast<const unsigned char *>(cipher.constData()),
                             int(cipher.size())) != 1)
        return {};
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return {};
    total += len;
    out.truncate(total);
    return QString::fromUtf8(out);
}
