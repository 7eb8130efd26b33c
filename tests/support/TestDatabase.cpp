#include "TestDatabase.h"

#include "core/upgrade/DatabaseCreator.h"
#include "shell/ProgramEntry.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The database file of the last test of this process, put back to the template's bytes so that
// the next test takes it instead of copying the template: comparing the file with the template
// in memory and writing back the few pages a test changed costs less than copying the whole
// file and freeing it again. One per process, kept beside the test folders (taking it is then
// a rename).
class SpareDatabase
{
public:
    static SpareDatabase &instance()
    {
        static SpareDatabase spare;
        return spare;
    }

    // Moves the spare file to path; false when there is none (the caller copies the template).
    bool takeInto(const QString &path)
    {
        if (m_path.isEmpty())
            return false;
        const QString spare = m_path;
        m_path.clear();
        if (::rename(QFile::encodeName(spare).constData(), QFile::encodeName(path).constData())
            == 0)
            return true;
        // Another file system (a database server's folder): the caller copies there.
        QFile::remove(spare);
        return false;
    }

    // Takes back the file of a finished test when no database engine holds it any more (an
    // engine locks the files it has open): its pages that differ from the template's are
    // written back and it leaves the test's folder. Otherwise it goes with the folder.
    void giveBack(const QString &path)
    {
        discard();
        if (!mapTemplate())
            return;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return;
        const QString spare = QFileInfo(path).dir().absoluteFilePath(
            QStringLiteral("../spare-%1.fdb").arg(QCoreApplication::applicationPid()));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && restore(fd)
            && ::rename(name.constData(), QFile::encodeName(spare).constData()) == 0)
            m_path = QDir::cleanPath(spare);
        ::close(fd);
    }

    ~SpareDatabase()
    {
        discard();
        if (m_template)
            ::munmap(const_cast<char *>(m_template), m_size);
    }

private:
    void discard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
        m_path.clear();
    }

    bool mapTemplate()
    {
        if (m_template)
            return true;
        const int fd =
            ::open(QFile::encodeName(templateDatabasePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                m_template = static_cast<const char *>(map);
                m_size = size_t(st.st_size);
            }
        }
        ::close(fd);
        return m_template != nullptr;
    }

    // Gives the file the template's size and bytes, page by page through a mapping (nothing is
    // copied where the two agree); true when done.
    bool restore(int fd)
    {
        if (::ftruncate(fd, off_t(m_size)) != 0)
            return false;
        void *map = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED)
            return false;
        char *file = static_cast<char *>(map);
        constexpr size_t kPage = 4096;
        for (size_t offset = 0; offset < m_size; offset += kPage) {
            const size_t length = std::min(kPage, m_size - offset);
            if (std::memcmp(file + offset, m_template + offset, length) != 0)
                std::memcpy(file + offset, m_template + offset, length);
        }
        return ::munmap(map, m_size) == 0;
    }

    QString m_path;
    const char *m_template = nullptr;
    size_t m_size = 0;
};

} // namespace

void DatabaseTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_databaseDir = databaseFolder();
    ASSERT_TRUE(m_databaseDir->isValid());
    m_databasePath = m_databaseDir->filePath(QStringLiteral("KORVA.FDB"));
    if (!SpareDatabase::instance().takeInto(m_databasePath)) {
        ASSERT_TRUE(QFile::copy(templateDatabasePath(), m_databasePath));
    }
    QFile::setPermissions(m_databasePath, QFile::ReadOwner | QFile::WriteOwner);
    ProgramFolder::setPath(m_dir.path());
    IniFile ini(m_dir.filePath(QStringLiteral("dbxconnections.ini")));
    const QString banco = databaseText(m_databasePath);
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), banco);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), banco);
    if (const QString senha = databasePassword(); !senha.isEmpty())
        ini.writeString(QStringLiteral("DEFAULTS"), QStringLiteral("Password"), senha);
    ASSERT_TRUE(ini.save());
    messages = std::make_unique<ScriptedMessages>();
    DMServer = new TDMServer();
    DMServer2 = new TDMServer2();
    DMClient = new TDMClient();
    DMClient->idEmpresa_DM = 1;
    DMClient2 = new TDMClient2();
    // The area modules go with the main one, also where a test deletes that by hand.
    for (const ProgramEntry::Module &m : ProgramEntry::areaDataModules())
        m.create(DMClient);
    // A test server on a loaded machine may take longer than a shop's limit to answer: the
    // test waits for its answer, not for the limit that tells a user a server is off.
    if (banco != m_databasePath) {
        for (SqlConnection *c : {DMServer->Conexao, DMServer->ConexaoDBNFe})
            c->setConnectTimeout(kTestServerAnswerSeconds);
    }
}

void DatabaseTest::TearDown()
{
    delete DMClient2;
    delete DMClient;
    delete DMServer2;
    delete DMServer;
    messages.reset();
    ProgramFolder::setPath(QString());
    if (m_databaseDir)
        SpareDatabase::instance().giveBack(m_databasePath);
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

qint64 DatabaseTest::rowsRead(const QString &table)
{
    // The whole database's count, whichever connection read (the screens' data modules have
    // their own); each statement runs in a transaction of its own, which takes a new snapshot
    // of the monitoring tables.
    return scalar(QStringLiteral(
                      "select coalesce(sum(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) "
                      "from MON$TABLE_STATS t "
                      "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                      "where t.MON$STAT_GROUP = 0 and t.MON$TABLE_NAME = :pa0"),
                  {table.toUpper()})
        .toLongLong();
}

std::pair<QString, QString> DatabaseTest::referenceOf(const QString &table, const QString &column)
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
    return {q.value(0).toString(), q.value(1).toString()};
}

QVariant DatabaseTest::firstReferencedKey(const QString &table, const QString &column)
{
    const auto [parent, key] = referenceOf(table, column);
    if (parent.isEmpty())
        return {};
    return scalar(QStringLiteral("select min(%1) from %2").arg(key, parent));
}

QStringList DatabaseTest::tableRows(const QStringList &tables)
{
    QStringList out;
    for (const QString &table : tables) {
        QSqlQuery q = db().query(QStringLiteral("select * from ") + table);
        const QSqlRecord columns = q.record();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < columns.count(); ++i) {
                const QString column = columns.fieldName(i).toUpper();
                if (column != QLatin1String("DATA_ALT") && column != QLatin1String("DT_ALT"))
                    values << q.value(i).toString();
            }
            rows << table + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        }
        rows.sort();
        out << rows;
    }
    return out;
}

void DatabaseTest::aCustomerRow(int id, int company)
{
    db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                 "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                 "ID_FORMACAO, ID_OCUPACAO, ID_PAIS, ID_DESCONTO_VIP) values (:pa0, :pa1, 0, :pa2, "
                 "-1, 0, 'F', -1, -1, 0, 0, 0, 1, 0)",
                 {id, company, QStringLiteral("CLIENTE %1").arg(id)});
}

QStringList DatabaseTest::moneyTables()
{
    return tableRows({QStringLiteral("LANCAMENTO_A_RECEBER"), QStringLiteral("LANCAMENTO_A_RECEBER_PG"),
                   QStringLiteral("LANCAMENTO_A_PAGAR"), QStringLiteral("LANCAMENTO_A_PAGAR_PG"),
                   QStringLiteral("CAIXA"), QStringLiteral("CAIXA_MOVIMENTO"),
                   QStringLiteral("BANCO_CONTA_EXTRATO"), QStringLiteral("BANCO_CONTA_SALDO_DIA"),
                   QStringLiteral("CHEQUE_EXTERNO"), QStringLiteral("CHEQUE_EXTERNO_DEVOLVIDO"),
                   QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO"), QStringLiteral("CHEQUE_INTERNO"),
                   QStringLiteral("TITULO_COBRANCA"), QStringLiteral("HISTORICO_COBRANCA"),
                   QStringLiteral("CLIENTE_TROCA_HAVER"), QStringLiteral("CUPOMPAGAMENTO"),
                   QStringLiteral("CUPOMFISCAL_CAIXA_MOVIMENTO")});
}
