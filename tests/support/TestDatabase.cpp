#include "TestDatabase.h"

#include "core/upgrade/DatabaseCreator.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "finance/banking/cheques/ChequesData.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "products/stock/StockData.h"
#include "sales/SalesData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QMutex>

QString templateDatabasePath()
{
    static QMutex lock;
    static QString made;
    QMutexLocker l(&lock);
    const QByteArray env = qgetenv("BRENTA_TEST_TEMPLATE");
    if (!env.isEmpty() && QFile::exists(QString::fromLocal8Bit(env)))
        return QString::fromLocal8Bit(env);
    if (made.isEmpty()) {
        made = QDir::temp().filePath(
            QStringLiteral("brenta-template-%1.fdb").arg(QCoreApplication::applicationPid()));
        QFile::remove(made);
        DatabaseCreator::Options options;
        options.keepForcedWritesOff = true;
        DatabaseCreator::create(made, options);
        // The file goes with the process.
        std::atexit([] { QFile::remove(made); });
    }
    return made;
}

std::unique_ptr<QTemporaryDir> newDatabaseFolder()
{
    const QString memory = qEnvironmentVariable("BRENTA_TEST_DB_DIR");
    if (!memory.isEmpty() && QDir().mkpath(memory))
        return std::make_unique<QTemporaryDir>(memory + QStringLiteral("/db-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

void DatabaseTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_databaseDir = databaseFolder();
    ASSERT_TRUE(m_databaseDir->isValid());
    m_databasePath = m_databaseDir->filePath(QStringLiteral("KORVA.FDB"));
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), m_databasePath));
    QFile::setPermissions(m_databasePath, QFile::ReadOwner | QFile::WriteOwner);
    ProgramFolder::setPath(m_dir.path());
    IniFile ini(m_dir.filePath(QStringLiteral("dbxconnections.ini")));
    const QString banco = databaseText(m_databasePath);
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), banco);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), banco);
    ASSERT_TRUE(ini.save());
    messages = std::make_unique<ScriptedMessages>();
    DMServer = new TDMServer();
    DMServer2 = new TDMServer2();
    DMClient = new TDMClient();
    DMClient->idEmpresa_DM = 1;
    DMClient2 = new TDMClient2();
    // The stock and cheques modules go with the main one, also where a test deletes that by hand.
    new StockData(DMClient);
    new ChequesData(DMClient);
    new SalesData(DMClient);
}

void DatabaseTest::TearDown()
{
    delete DMClient2;
    delete DMClient;
    delete DMServer2;
    delete DMServer;
    messages.reset();
    ProgramFolder::setPath(QString());
    m_databaseDir.reset();
}

SqlConnection &DatabaseTest::db()
{
    return *DMServer->Conexao;
}

QVariant DatabaseTest::scalar(const QString &sql, const QVariantList &params)
{
    return db().value(sql, params);
}

int DatabaseTest::count(const QString &table, const QString &where)
{
    return scalar(QStringLiteral("select count(*) from ") + table
                  + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toInt();
}

QVariant DatabaseTest::firstReferencedKey(const QString &table, const QString &column)
{
    QSqlQuery q = db().query(
        "select trim(pk.rdb$relation_name), trim(pks.rdb$field_name) "
        "from rdb$relation_constraints fk "
        "join rdb$index_segments fks on fks.rdb$index_name = fk.rdb$index_name "
        "join rdb$ref_constraints r on r.rdb$constraint_name = fk.rdb$constraint_name "
        "join rdb$relation_constraints pk on pk.rdb$constraint_name = r.rdb$const_name_uq "
        "join rdb$index_segments pks on pks.rdb$index_name = pk.rdb$index_name "
        "where fk.rdb$constraint_type = 'FOREIGN KEY' and fk.rdb$relation_name = :pa0 "
        "and fks.rdb$field_name = :pa1",
        {table, column});
    if (!q.next())
        return {};
    return scalar(QStringLiteral("select min(%1) from %2")
                      .arg(q.value(1).toString(), q.value(0).toString()));
}
