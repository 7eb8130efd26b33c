#pragma once

#include <QByteArray>
#include <QString>

// How passwords are stored: a salted, slow digest (PBKDF2-HMAC-SHA256), written as
// "$P1$" + salt + digest in base64, 40 characters. "1" names the iteration count, so a later
// version can raise it and still read the values stored before.
//
// The users' passwords kept only an unsalted MD5 digest (32 lower-case hexadecimal digits)
// before: such a value still matches its password, and the caller replaces it with the new
// form at that moment.
namespace PasswordHash {

// The stored form of a password, exactly as typed (blanks included).
QString hash(const QString &password);

// Whether the typed password matches a stored value in the current or the MD5 form. An empty
// stored value (no password set) never matches. `outdated` says that the value matched but is
// not in the current form and should be stored again with hash().
bool verify(const QString &typed, const QString &stored, bool *outdated = nullptr);

// The derivation itself, for readers of older stored forms.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// Whether two byte strings are equal, in a time that does not tell where they differ.
bool sameBytes(const QByteArray &a, const QByteArray &b);

} // namespace PasswordHash
