#include "core/PasswordHash.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QRegularExpression>

namespace {

const char kPrefix[] = "$P1$";
constexpr int kPrefixLength = 4;
constexpr int kSaltBytes = 9;    // 12 base64 characters, no padding
constexpr int kDigestBytes = 18; // 24 base64 characters, no padding
constexpr int kIterations = 200000;
constexpr int kStoredLength = kPrefixLength + 12 + 24;

bool isLegacyMd5(const QString &stored)
{
    static const QRegularExpression md5(QStringLiteral("^[0-9a-f]{32}$"));
    return md5.match(stored).hasMatch();
}

} // namespace

namespace PasswordHash {

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw Error(QStringLiteral("Não foi possível calcular o resumo da senha."));
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size()
           && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString hash(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw Error(QStringLiteral("Não foi possível gerar o sal da senha."));
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(salt.toBase64())
           + QString::fromLatin1(pbkdf2(password.toUtf8(), salt, kIterations, kDigestBytes).toBase64());
}

bool verify(const QString &typed, const QString &stored, bool *outdated)
{
    if (outdated)
        *outdated = false;
    const QString value = stored.trimmed();
    if (value.isEmpty() || typed.isEmpty())
        return false;
    if (value.startsWith(QLatin1String(kPrefix)) && value.size() == kStoredLength) {
        const QByteArray salt = QByteArray::fromBase64(value.mid(kPrefixLength, 12).toLatin1());
        const QByteArray expected = QByteArray::fromBase64(value.mid(kPrefixLength + 12).toLatin1());
        return sameBytes(expected, pbkdf2(typed.toUtf8(), salt, kIterations, kDigestBytes));
    }
    if (isLegacyMd5(value)) {
        const bool ok = sameBytes(value.toLatin1(), GerarHashMD5(typed).toLatin1());
        if (ok && outdated)
            *outdated = true;
        return ok;
    }
    return false;
}

} // namespace PasswordHash
