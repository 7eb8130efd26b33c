#pragma once

#include "Printers.h"
#include "ScriptedMessages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

class SqlConnection;

// The prepared database every database test copies: the file named by BRENTA_TEST_TEMPLATE
// (made once per run by CTest), or one made on first use by this process.
QString templateDatabasePath();

// A new empty folder for a test's database copy: under BRENTA_TEST_DB_DIR (a memory file
// system, so that copying the template costs milliseconds and nothing is written to disk) when
// the test run sets it, else in the system's temporary folder.
std::unique_ptr<QTemporaryDir> newDatabaseFolder();

// A test with its own copy of the template database in its own program folder, the server
// and main client data modules created on it, and scripted message boxes.
class DatabaseTest : public ::testing::Test
{
public:
    // How long the connections (and the workstations' processes) wait for a test server to
    // answer: a loaded machine may take longer than a shop's limit.
    static constexpr int kTestServerAnswerSeconds = 120;

protected:
    void SetUp() override;
    void TearDown() override;

    // Where the copy of the template goes and the text the connection file names it by: a
    // folder of newDatabaseFolder() and the file's path. Tests of several workstations put it
    // in a database server's folder and name it through the server.
    virtual std::unique_ptr<QTemporaryDir> databaseFolder() { return newDatabaseFolder(); }
    virtual QString databaseText(const QString &path) { return path; }
    // The database password the test's connection file gives (a server's; the embedded
    // engine checks none). The program brings none of its own.
    virtual QString databasePassword() { return QString(); }

    // The main connection of the server data module.
    SqlConnection &db();
    // First column of the first row of a query (tests read the database directly).
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    int count(const QString &table, const QString &where = QString());
    // The rows of the table read since the database was opened, from end to end or through an
    // index, as the engine counts them: a search that reaches its rows through an index reads
    // about as many as it finds, one that walks the table reads them all.
    qint64 rowsRead(const QString &table);
    // The lowest key of the table that the column's foreign key points to; null when the
    // column references nothing. Lets a test fill a required reference with a real row.
    QVariant firstReferencedKey(const QString &table, const QString &column);
    // The parent table and column a column's foreign key references, or empty ones.
    std::pair<QString, QString> referenceOf(const QString &table, const QString &column);
    // Every row of the tables, as text ("TABLE: value|value|..."), sorted: what a posting wrote
    // and its reversal left behind shows as a difference. DATA_ALT and DT_ALT, which only stamp
    // when a row last changed, are left out.
    QStringList tableRows(const QStringList &tables);
    // The same for every table that holds money: receivables and payables with their
    // payments, the cash books and their movements, the bank statements and their saved daily
    // balances, customers' cheques with their returns and payments, own cheques, and the
    // boletos with their collection history, the customers' credit, and the sales' payments and
    // their links to the cash.
    QStringList moneyTables();
    // A customer of the company with no more than its registry requires: the database keeps the
    // customer every document names.
    void aCustomerRow(int id, int company = 1);

    QTemporaryDir m_dir;
    // Where the database copy lives: a folder on a memory file system when the test run names
    // one (BRENTA_TEST_DB_DIR), else the test's own folder.
    std::unique_ptr<QTemporaryDir> m_databaseDir;
    QString m_databasePath;
    std::unique_ptr<ScriptedMessages> messages;
};
