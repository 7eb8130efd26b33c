#pragma once

#include "platform/data/SqlConnection.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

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

    // The same for a look-up run again and again (the counter's barcode): its statement stays
    // prepared from one reading to the next, and every reading runs in one read-only
    // read-committed transaction kept open between them (each sees what was committed before
    // it; such a transaction holds back none of the engine's housekeeping). Its blobs are
    // read too. idle() ends both.
    std::unique_ptr<FirebirdRows> keptRows(const QString &sql, const SqlParams &values);

    // Ends the reading's transaction and lets its statement go: an idle login holds nothing
    // that would stand in the way of a change of the tables.
    void idle();

    // Whether this login was made with these parameters.
    bool madeWith(const ConnectionParams &params) const;

private:
    friend class FirebirdCursorLogins;
    std::unique_ptr<FirebirdRows> read(const QString &sql, const SqlParams &values, bool kept);
    void endTransaction();
    [[noreturn]] void fail() const;

    ConnectionParams m_params;
    quint64 m_generation = 0; // of the pool that made it

    Firebird::IStatus *m_status = nullptr;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    bool m_keptTransaction = false; // the read-committed one of keptRows()
    Firebird::IStatement *m_statement = nullptr;
    QString m_statementSql;       // the text m_statement was prepared from
    QStringList m_parameterNames; // its parameters in order, without the colon
};

// The logins of this kind of one database connection, kept from one reading to the next: a
// new login costs an attachment and the engine's first statements in it (tens of
// milliseconds, which a short list would otherwise wait for at each reading), a kept one a
// statement's preparing (under a millisecond). One thread at a time uses a login; an idle
// one holds no statement and no transaction. Threads of several readings may share the pool.
class FirebirdCursorLogins
{
public:
    FirebirdCursorLogins() = default;
    FirebirdCursorLogins(const FirebirdCursorLogins &) = delete;
    FirebirdCursorLogins &operator=(const FirebirdCursorLogins &) = delete;

    // An idle login with these parameters, or a new one (DatabaseError when it cannot log in).
    std::unique_ptr<FirebirdCursorLogin> take(const ConnectionParams &params);
    // Back among the idle ones; let go instead when the pool was emptied since it was taken,
    // or when enough are idle.
    void giveBack(std::unique_ptr<FirebirdCursorLogin> login);
    // Lets every idle login go (the database file is then no longer held by them); those in
    // use go when they are given back.
    void clear();
    int idleCount();

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<FirebirdCursorLogin>> m_idle;
    quint64 m_generation = 0;
};
