/*
 * Hashes and checks a password kept in one of two forms, told apart by prefix and total length.
 * New values take the form PasswordHash writes; the older form is only recomputed and compared.
 * Typed and stored text are trimmed on each path, and both sides must keep doing so to match.
 */
#include "core/MasterPassword.h"

#include "core/PasswordHash.h"

#include <QByteArray>

namespace {

const char kPrefix[] = "$P1$";
constexpr int kLength = 40;
// The older salted form: "$K$" + 8 base64 characters of salt + 28 of digest.
const char kOlderPrefix[] = "$K$";
constexpr int kOlderIterations = 20000;
constexpr int kOlderDigestBytes = 21;
// 21 digest bytes make exactly 28 base64 characters, without padding, so the whole is 39 long, one
// less than the current form.
constexpr int kOlderLength = 3 + 8 + 28;

bool isCurrentForm(const QString &value)
{
    return value.size() == kLength && value.startsWith(QLatin1String(kPrefix));
}

bool isOlderForm(const QString &value)
{
    return value.size() == kOlderLength && value.startsWith(QLatin1String(kOlderPrefix));
}

} // namespace

namespace MasterPassword {

QString hash(const QString &password)
{
    return PasswordHash::hash(password.trimmed());
}

bool matches(const QString &typed, const QString &stored)
{
    const QString password = typed.trimmed();
    const QString value = stored.trimmed();
    if (password.isEmpty())
        return false;
    if (isCurrentForm(value))
        return PasswordHash::verify(password, value);
    if (isOlderForm(value)) {
        const QByteArray salt = QByteArray::fromBase64(value.mid(3, 8).toLatin1());
        const QByteArray expected = QByteArray::fromBase64(value.mid(11).toLatin1());
        return PasswordHash::sameBytes(expected, PasswordHash::pbkdf2(password.toUtf8(), salt,
                                                                      kOlderIterations,
                                                                      kOlderDigestBytes));
    }
    return false;
}

bool isStoredForm(const QString &stored)
{
    const QString value = stored.trimmed();
    return isCurrentForm(value) || isOlderForm(value);
}

QString upgradedForm(const QString &stored)
{
    // Hashed values come back untouched, so running the upgrade twice never hashes a hash.
    if (stored.trimmed().isEmpty() || isStoredForm(stored))
        return stored;
    return hash(stored);
}

} // namespace MasterPassword
