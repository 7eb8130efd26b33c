#pragma once

#include <QByteArray>
#include <QString>

// How passwords are stored: a salted, slow digest (PBKDF2-HMAC-SHA256, 200,000 iterations),
// written as "$P1$" + salt + digest in base64, 40 characters. "1" names the iteration count, so
// a later version can raise it and still read the values stored before.
//
// The users' passwords kept only an unsalted MD5 digest (32 lower-case hexadecimal digits)
// before, which anyone holding a copy of the database can reverse quickly. The upgrade wraps
// each such digest in the salted derivation ("$M1$", the same layout, derived from the MD5 of
// the password): the digest leaves the database, and the password it stood for still matches
// once, so that its user can choose a new one at that login. A bare MD5 digest that an older
// program wrote after the upgrade matches in the same way.
namespace PasswordHash {

// The stored form of a password, exactly as typed (blanks included).
QString hash(const QString &password);

// The wrapped form of an unsalted MD5 digest (the upgrade's); empty when `md5` is not one.
QString wrapLegacyDigest(const QString &md5);
// Whether the stored value is a bare unsalted MD5 digest.
bool isLegacyDigest(const QString &stored);

// Whether the typed password matches a stored value in the current form or one of the MD5
// forms. An empty stored value (no password set) never matches, nor does anything else.
// `outdated` says that the value matched in an MD5 form: its user must choose a new password
// before going on.
bool verify(const QString &typed, const QString &stored, bool *outdated = nullptr);

// The derivation itself, for readers of older stored forms.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// Whether two byte strings are equal, in a time that does not tell where they differ.
bool sameBytes(const QByteArray &a, const QByteArray &b);

} // namespace PasswordHash
