#pragma once

#include <QString>

// The supervisor (master) password of the general settings. It is stored as the users'
// passwords are (PasswordHash, 40 characters, SENHA_MASTER's size), and a typed password is
// only ever compared with that form. The older salted form of an earlier version ("$K$") still
// matches; a password an earlier version kept in the clear is hashed by the schema upgrade and
// matches nothing until then. Blanks around the password do not count.
namespace MasterPassword {

// The stored form of a new password.
QString hash(const QString &password);
// Whether the typed password matches the stored value. An empty password never matches, nor
// does a value that is not a stored form.
bool matches(const QString &typed, const QString &stored);

// Whether a stored value is one of the hashed forms (not a password in the clear).
bool isStoredForm(const QString &stored);
// What the upgrade stores in place of a value: a hashed form as it is, a password in the clear
// hashed, nothing as nothing.
QString upgradedForm(const QString &stored);

} // namespace MasterPassword
