#include "core/MasterPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>

namespace {

const char kPrefix[] = "$K$";
constexpr int kSaltBytes = 6;    // 8 base64 characters
constexpr int kDigestBytes = 21; // 28 base64 characters
constexpr int kIterations = 20000;
constexpr int kStoredLength = 3 + 8 + 28;

QByteArray derive(const QString &password, const QByteArray &salt)
{
    const QByteArray pass = password.trimmed().toUtf8();
    QByteArray out(kDigestBytes, '\0');
    PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                      kIterations, EVP_sha256(), kDigestBytes,
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

} // namespace

namespace MasterPassword {

QString hash(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes);
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(salt.toBase64())
           + QString::fromLatin1(derive(password, salt).toBase64());
}

bool matches(const QString &typed, const QString &stored)
{
    const QString password = typed.trimmed();
    const QString value = stored.trimmed();
    if (password.isEmpty())
        return false;
    if (value.startsWith(QLatin1String(kPrefix)) && value.size() == kStoredLength) {
        const QByteArray salt = QByteArray::fromBase64(value.mid(3, 8).toLatin1());
        const QByteArray expected = QByteArray::fromBase64(value.mid(11).toLatin1());
        const QByteArray actual = derive(password, salt);
        return expected.size() == actual.size()
               && CRYPTO_memcmp(expected.constData(), actual.constData(), size_t(actual.size())) == 0;
    }
    return password == value;
}

} // namespace MasterPassword
