#pragma once

#include <QString>

#include <cstdint>

class DatabaseError;

// Database-level operations of Firebird that SQL over an open connection cannot do.
namespace FirebirdAdmin {

// Creates an empty database file (dialect 3) with the given default character set.
// Throws DatabaseError with the engine's message when it cannot.
void createDatabase(const QString &database, const QString &user, const QString &password,
                    const QString &charset = QStringLiteral("WIN1252"), int pageSize = 16384);

// Turns synchronous writes on or off. Off makes a bulk load many times faster; a database in
// use must have them on.
void setForcedWrites(const QString &database, const QString &user, const QString &password,
                     bool on);

// Runs a statement that returns no rows in a transaction of its own on an attachment the
// driver opened, committing it or rolling it back. Metadata changes are checked only when
// they commit; this path reports those failures and leaves no transaction open behind them.
// Throws DatabaseError with the engine's message and codes.
void executeImmediate(unsigned attachment, const QString &sql);

// Attaches to the database and detaches at once, giving up after the timeout when the
// database names a server that does not answer. Throws DatabaseError with the engine's
// message and codes: what went wrong is told by them (see FirebirdErrors).
void checkAttach(const QString &database, const QString &user, const QString &password,
                 int timeoutSeconds);

// The engine's own backup of a database file that this process opens with the embedded
// engine (what gbak writes): the rows as they stand, without older versions of them and without
// the space they left. Throws DatabaseError with the engine's message when it cannot.
void backup(const QString &database, const QString &backupFile, const QString &user,
            const QString &password);
// Makes a new database file from such a backup; a file already at `database` is refused.
// Throws DatabaseError with the engine's message when it cannot.
void restore(const QString &backupFile, const QString &database, const QString &user,
             const QString &password);

// The error an engine's status vector tells (ISC_STATUS items, as the classic calls and the
// object interface's statuses give them): its message and codes.
DatabaseError statusError(const std::intptr_t *status);

} // namespace FirebirdAdmin
