/*
 * Turns passwords into salted PBKDF2 texts and checks typed ones against them. A stored value is a
 * 4-character prefix, the salt and the digest, and verify() picks the derivation by that prefix,
 * also accepting bare MD5 digests and reporting those and wrapped ones as outdated.
 */
#include "core/PasswordHash.h"

#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/os/AesGcm.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <QRegularExpression>

namespace {

const char kPrefix[] = "$P1$";
// An unsalted MD5 digest of an earlier version, wrapped by the upgrade.
const char kWrappedPrefix[] = "$M1$";
constexpr int kPrefixLength = 4;
constexpr int kSaltBytes = 9;    // 12 base64 characters, no padding
constexpr int kDigestBytes = 18; // 24 base64 characters, no padding
// The count is not written in the stored value, so changing it would make every password already
// stored fail.
constexpr int kIterations = 200000;
// 4 + 12 + 24 = 40 characters without separators: derivesTo cuts at these fixed positions. A bare
// MD5 digest has 32, so the layouts cannot be confused.
constexpr int kStoredLength = kPrefixLength + 12 + 24;

QByteArray newSalt()
{
    return AesGcm::randomBytes(kSaltBytes);
}

// prefix + salt + the derivation of `secret` under it.
QString stored(const char *prefix, const QByteArray &secret)
{
    const QByteArray salt = newSalt();
    return QString::fromLatin1(prefix) + QString::fromLatin1(salt.toBase64())
           + QString::fromLatin1(
               PasswordHash::pbkdf2(secret, salt, kIterations, kDigestBytes).toBase64());
}

// Whether `secret` derives to the digest of a value of the salted layout.
bool derivesTo(const QByteArray &secret, const QString &value)
{
    // Characters outside base64 are skipped in decoding, so a damaged digest comes out shorter
    // than 18 bytes and sameBytes refuses it.
    const QByteArray salt = QByteArray::fromBase64(value.mid(kPrefixLength, 12).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(value.mid(kPrefixLength + 12).toLatin1());
    return PasswordHash::sameBytes(expected,
                                   PasswordHash::pbkdf2(secret, salt, kIterations, kDigestBytes));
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
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both;
    // its time does not depend on where they differ.
    return a.size() == b.size()
           && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QString hash(const QString &password)
{
    return stored(kPrefix, password.toUtf8());
}

bool isLegacyDigest(const QString &stored)
{
    static const QRegularExpression md5(QStringLiteral("^[0-9a-f]{32}$"));
    return md5.match(stored.trimmed()).hasMatch();
}

// Needs no password: the digest text itself becomes the secret. Anything but 32 lowercase
// hexadecimal digits gives an empty string.
QString wrapLegacyDigest(const QString &md5)
{
    if (!isLegacyDigest(md5))
        return {};
    return stored(kWrappedPrefix, md5.trimmed().toLatin1());
}

// An empty typed password or stored value never matches, and outdated, when given, is true only
// along with a match.
bool verify(const QString &typed, const QString &stored, bool *outdated)
{
    if (outdated)
        *outdated = false;
    const QString value = stored.trimmed();
    if (value.isEmpty() || typed.isEmpty())
        return false;
    bool ok = false;
    bool older = false;
    if (value.size() == kStoredLength && value.startsWith(QLatin1String(kPrefix))) {
        ok = derivesTo(typed.toUtf8(), value);
    } else if (value.size() == kStoredLength && value.startsWith(QLatin1String(kWrappedPrefix))) {
        // Repeats the two steps of the wrapping: MD5 of the typed password, then the salted
        // derivation of that text.
        ok = derivesTo(GerarHashMD5(typed).toLatin1(), value);
        older = true;
    } else if (isLegacyDigest(value)) {
        ok = sameBytes(value.toLatin1(), GerarHashMD5(typed).toLatin1());
        older = true;
    }
    if (ok && outdated)
        *outdated = older;
    return ok;
}

} // namespace PasswordHash
