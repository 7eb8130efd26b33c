#include "core/MasterPassword.h"

#include "core/PasswordHash.h"

#include <QByteArray>

namespace {

// The older salted form: "$K$" + 8 base64 characters of salt + 28 of digest.
const char kOlderPrefix[] = "$K$";
constexpr int kOlderIterations = 20000;
constexpr int kOlderDigestBytes = 21;
constexpr int kOlderLength = 3 + 8 + 28;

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
    if (value.startsWith(QLatin1String("$P")))
        return PasswordHash::verify(password, value);
    if (value.startsWith(QLatin1String(kOlderPrefix)) && value.size() == kOlderLength) {
        const QByteArray salt = QByteArray::fromBase64(value.mid(3, 8).toLatin1());
        const QByteArray expected = QByteArray::fromBase64(value.mid(11).toLatin1());
        return PasswordHash::sameBytes(expected, PasswordHash::pbkdf2(password.toUtf8(), salt,
                                                                      kOlderIterations,
                                                                      kOlderDigestBytes));
    }
    return password == value;
}

} // namespace MasterPassword
