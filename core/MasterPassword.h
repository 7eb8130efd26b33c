#pragma once

#include <QString>

// The supervisor (master) password of the general settings. It is stored as the users'
// passwords are (PasswordHash, 40 characters, SENHA_MASTER's size); values stored by earlier
// versions (an older salted form "$K$", or the password in clear) keep working until the
// settings are saved again. Blanks around the password do not count.
namespace MasterPassword {

// The stored form of a new password.
QString hash(const QString &password);
// Whether the typed password matches the stored value (current form, older form or a legacy
// clear text). An empty password never matches.
bool matches(const QString &typed, const QString &stored);

} // namespace MasterPassword
