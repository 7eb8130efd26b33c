#pragma once

#include "platform/data/SqlConnection.h"

#include <QString>
#include <memory>

class FirebirdRows;

namespace Firebird {
class IAttachment;
class IStatement;
class IStatus;
class ITransaction;
} // namespace Firebird

// A login of a reading thread's own through the engine's object interface, for the runs of a
// long reading read at once on several logins. The client library's classic calls build and
// free objects of one shared memory pool for every row they fetch, and four threads fetching
// at once wait on that pool's lock; a cursor of the object interface fetches into a buffer of
// its own. Each reading runs in a read-only snapshot transaction of its own.
class FirebirdCursorLogin
{
public:
    // Whether a login with these parameters can be made this way: a Firebird database not on
    // a secure server (whose wire settings only the driver's login applies).
    static bool serves(const ConnectionParams &params);

    // Logs in; throws DatabaseError with the engine's message and codes when it cannot.
    explicit FirebirdCursorLogin(const ConnectionParams &params);
    ~FirebirdCursorLogin();
    FirebirdCursorLogin(const FirebirdCursorLogin &) = delete;
    FirebirdCursorLogin &operator=(const FirebirdCursorLogin &) = delete;

    // The rows of `sql` with the named parameters `values`, positioned before the first;
    // none when a parameter or a column is of a kind this login leaves to the driver. The
    // rows must be let go before the next reading. Throws DatabaseError when the engine
    // refuses the statement.
    std::unique_ptr<FirebirdRows> rows(const QString &sql, const SqlParams &values);

private:
    void endTransaction();
    [[noreturn]] void fail() const;

    Firebird::IStatus *m_status = nullptr;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    Firebird::IStatement *m_statement = nullptr;
    QString m_statementSql;       // the text m_statement was prepared from
    QStringList m_parameterNames; // its parameters in order, without the colon
};
