#pragma once

#include <QString>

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
// Throws DatabaseError with the engine's message.
void executeImmediate(unsigned attachment, const QString &sql);

} // namespace FirebirdAdmin
