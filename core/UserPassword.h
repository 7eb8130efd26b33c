#pragma once

#include <QString>

class SqlConnection;

// The rules of a user's password and of the MASTER user's password.
//
// MASTER's password is never chosen by whoever happens to open the program: it is set where
// the database is made or upgraded by its owner. `brenta-db` sets it from a password file;
// otherwise a database made on this machine (brenta-db create, scripts/run) keeps MASTER
// without a password and leaves a mark for its first start: a random token stored as MASTER's
// password value and written to an owner-only file beside the database file. Only a start that
// opens that file itself and finds the same token there asks for MASTER's first password;
// setting it removes the mark. A database reached through a server, or found without the mark,
// sends its owner to brenta-db.
namespace UserPassword {

// What is wrong with a new password under the user registry's rules (6 to 12 characters, not
// only blanks), as the registry says it; empty when it is acceptable.
QString problem(const QString &password);

// Whether the MASTER user (key 0) has no password yet (none, or the first-start mark).
bool masterNeedsPassword(SqlConnection &connection);
// MASTER's login name.
QString masterLogin(SqlConnection &connection);
// Stores MASTER's password as the user registry stores passwords, clears its count of wrong
// passwords and removes the first-start mark beside the database file.
void setMasterPassword(SqlConnection &connection, const QString &password);

// The file beside a database file that marks its owner's first start.
QString firstStartMarkPath(const QString &databaseFile);
// Leaves the first-start mark of a database just made: the token goes into MASTER's password
// value through `connection` (MASTER must have no password) and into the mark file of
// `databaseFile`, readable by this system user alone. Throws Error when the file cannot be
// written.
void leaveFirstStartMark(SqlConnection &connection, const QString &databaseFile);
// Whether this start is the owner's first start of a database made on this machine: MASTER has
// no password, the connection opens the database file itself (no server), and the mark beside
// the file holds the token MASTER's value holds.
bool ownersFirstStart(SqlConnection &connection);
// Whether a user other than MASTER can log in (active, with a password).
bool anotherUserCanLogIn(SqlConnection &connection);
// What a start says when MASTER has no password and this is not the owner's first start.
QString masterWithoutPasswordMessage(const QString &database);

} // namespace UserPassword
