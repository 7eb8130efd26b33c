#pragma once

#include "core/MasterPassword.h"
#include "core/PasswordHash.h"

#include <QHash>
#include <QString>

// The stored forms of the passwords that fixtures put in their databases. Making one is slow on
// purpose (the program's full-strength derivation), and a stored form is valid in any number
// of databases, so a test process makes one per password and uses it again.
namespace StoredPasswords {

// As the general settings store the supervisor (master) password.
inline QString master(const QString &password)
{
    static QHash<QString, QString> made;
    auto it = made.find(password);
    if (it == made.end())
        it = made.insert(password, MasterPassword::hash(password));
    return *it;
}

// As the users' registry stores a user's password.
inline QString user(const QString &password)
{
    static QHash<QString, QString> made;
    auto it = made.find(password);
    if (it == made.end())
        it = made.insert(password, PasswordHash::hash(password));
    return *it;
}

} // namespace StoredPasswords
