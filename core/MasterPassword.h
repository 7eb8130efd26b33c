#pragma once

#include <QString>

// The supervisor (master) password of the general settings. It is stored salted and hashed
// ("$K$" + salt + digest, 39 characters, within SENHA_MASTER's 40); a value stored in clear
// by an earlier version keeps working until the settings are saved again. Blanks around the
// password do not count.
namespace MasterPassword {

// The stored form of a new password.
QString hash(const QString &password);
// Whether the typed password matches the stored value (hashed or a legacy clear text).
// An empty password never matches.
bool matches(const QString &typed, const QString &stored);

} // namespace MasterPassword
