#pragma once

#include "platform/data/SqlConnection.h"

#include <QString>
#include <QVariantList>
#include <memory>

// A MariaDB server on 127.0.0.1 for the tests of the maker's database: one server per test
// run, a database of its own per test.
//
// Under CTest every test process finds the run's server folder in BRENTA_TEST_MARIADB_DIR; the
// first test that needs a server starts it there (a lock keeps the others waiting), the later
// ones reuse it, and the run's cleanup step stops it (tests/support/mariadb). A test binary
// started by hand, without that variable, starts a server of its own, stopped when it exits.
namespace MariaDbServer {

struct Endpoint
{
    QString host; // 127.0.0.1
    int port = 0;
    QString user; // an account with every right, no password
};

// The run's server, started on first use. Throws Error when it cannot start.
Endpoint shared();

// Stops the server whose files live in the folder (when one runs) and removes the folder.
void stop(const QString &folder);

} // namespace MariaDbServer

// A database of its own on the run's server for one test: created empty, dropped at the end.
// Table names are not case-sensitive, as on the maker's server.
class MariaDbDatabase
{
public:
    MariaDbDatabase();
    ~MariaDbDatabase();
    MariaDbDatabase(const MariaDbDatabase &) = delete;
    MariaDbDatabase &operator=(const MariaDbDatabase &) = delete;

    const QString &name() const { return m_name; }
    // What a QMYSQL connection needs to open this database.
    ConnectionParams params() const;
    // Runs one statement on this database (tests fill it directly).
    void execute(const QString &sql, const QVariantList &params = {});

private:
    MariaDbServer::Endpoint m_server;
    QString m_name;
    std::unique_ptr<SqlConnection> m_connection;
};
