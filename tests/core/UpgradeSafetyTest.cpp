// The schema upgrade and the creation of a database meet a failing disk, a killed process and
// unforeseen errors without losing the database.
#include "support/TestDatabase.h"

#include "core/upgrade/BaseSchema.h"
#include "core/upgrade/DatabaseCreator.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The environment of a brenta-db child that the test limits or kills: its own program folder
// and its own engine lock folder, so that a child that dies holding the engine's shared lock
// table cannot stall the other tests' processes.
QProcessEnvironment childEnvironment(const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRENTA_HOME", folder);
    QDir(folder).mkpath("firebird-lock");
    env.insert("FIREBIRD_LOCK", QDir(folder).filePath("firebird-lock"));
    return env;
}

QString tool(const char *name)
{
    return QDir(qEnvironmentVariable("BRENTA_BIN_DIR", QCoreApplication::applicationDirPath()))
        .filePath(QLatin1String(name));
}

// A database as an installation from before the upgrade script has it: the base schema only.
void makeOldDatabase(const QString &file)
{
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(file, defaults.user, defaults.password);
    FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, false);
    {
        SqlConnection c(QStringLiteral("OLD"));
        ConnectionParams p = defaults;
        p.database = file;
        c.setParams(p);
        ASSERT_TRUE(BaseSchema::create(c).isEmpty());
        c.releaseThreadConnection();
    }
    // A database in use writes synchronously, and so meets a full disk at once.
    FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, true);
}

// What the engine's own check finds wrong in the file; empty for a sound database.
QString validationErrors(const QString &file)
{
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {"-v", "-full", "-n", "-user", "SYSDBA", file});
    if (!gfix.waitForFinished(120000))
        return QStringLiteral("gfix did not finish");
    return QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError())
        .trimmed();
}

bool opens(const QString &file)
{
    SqlConnection c(QStringLiteral("CHECK"));
    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = file;
    c.setParams(p);
    const bool ok = c.value(QStringLiteral("select count(*) from EMPRESA")).toInt() > 0;
    c.releaseThreadConnection();
    return ok;
}

} // namespace

class UpgradeSafety : public DatabaseTest
{
};

TEST_F(UpgradeSafety, RefusalsARepeatedRunExpectsPassAndAnyOtherFailureStopsTheRun)
{
    db().execute("CREATE EXCEPTION E_TESTE 'falha imprevista'");
    struct Case
    {
        const char *statement;
        bool passes;
    };
    const Case cases[] = {
        {"CREATE TABLE EMPRESA (ID INTEGER)", true},                    // exists
        {"ALTER TABLE NAO_EXISTE ADD X INTEGER", true},                  // missing table
        {"UPDATE EMPRESA SET NAO_EXISTE = 1", true},                     // missing column
        {"INSERT INTO PERFIL (PKIDPERFIL, NOME) VALUES (0, 'X')", true}, // key refuses the row
        {"UPDATE EMPRESA SET ID = ID / 0", true},                        // value does not fit
        {"EXECUTE BLOCK AS BEGIN EXCEPTION E_TESTE; END", false},        // unforeseen
    };
    for (const Case &c : cases) {
        if (c.passes) {
            EXPECT_FALSE(ExecutarScript(c.statement, &db())) << c.statement;
        } else {
            try {
                ExecutarScript(c.statement, &db());
                ADD_FAILURE() << "did not stop: " << c.statement;
            } catch (const UpgradeError &e) {
                EXPECT_TRUE(e.message().startsWith("A atualização do banco de dados parou no "
                                                   "comando:\n"
                                                   + QString::fromLatin1(c.statement)))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("falha imprevista"));
                EXPECT_FALSE(e.databaseFailed());
            }
        }
    }
    EXPECT_TRUE(messages->shown().empty());

    // A main database that cannot be reached stops the run too, and counts as failed.
    ConnectionParams gone = db().params();
    gone.database = m_dir.filePath("SUMIU.FDB");
    db().releaseThreadConnection();
    db().setParams(gone);
    try {
        ExecutarScript("CREATE TABLE EMPRESA (ID INTEGER)", &db());
        ADD_FAILURE() << "a missing database did not stop the run";
    } catch (const UpgradeError &e) {
        EXPECT_TRUE(e.databaseFailed());
        EXPECT_TRUE(e.message().contains("não foi encontrado")) << e.message().toStdString();
    }
}

TEST_F(UpgradeSafety, EveryRunFirstCopiesTheDatabaseBesideItUnderADatedName)
{
    QFile::setPermissions(m_databasePath, QFile::ReadOwner | QFile::WriteOwner);
    const qint64 size = QFileInfo(m_databasePath).size();
    ExecutarReestruturacao();
    const QDir beside = QFileInfo(m_databasePath).dir();
    const QStringList copies = beside.entryList({"KORVA-copia-*.FDB"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^KORVA-copia-\\d{8}-\\d{6}\\.FDB$").match(copies[0]).hasMatch());
    const QFileInfo copy(beside.filePath(copies[0]));
    EXPECT_EQ(copy.size(), size);
    // As private as the database itself.
    EXPECT_EQ(copy.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(validationErrors(copy.filePath()).isEmpty());
    // The run goes on over the database after the copy.
    EXPECT_GT(count("EMPRESA"), 0);
}

TEST(UpgradeOnAFullDisk, TheRunStopsTheDatabaseOpensAndValidatesAndTheCopyIsWhereTheMessageSays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("KORVA.FDB");
    makeOldDatabase(file);
    const qint64 size = QFileInfo(file).size();

    // The disk fills a little after the copy: the file may grow by some pages only.
    QProcess upgrade;
    upgrade.setProgram(tool("brenta-db"));
    upgrade.setArguments({"upgrade", file});
    upgrade.setProcessEnvironment(childEnvironment(dir.path()));
    const rlim_t limit = rlim_t(size + 512 * 1024);
    upgrade.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
    });
    upgrade.start();
    ASSERT_TRUE(upgrade.waitForFinished(300000));
    const QString out = QString::fromUtf8(upgrade.readAllStandardError());
    EXPECT_EQ(upgrade.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(upgrade.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("A atualização do banco de dados parou")) << out.toStdString();

    const QRegularExpression copied("copiado para:\n(\\S+)");
    const auto m = copied.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const QString copy = m.captured(1);
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_EQ(QFileInfo(copy).size(), size);
    EXPECT_TRUE(validationErrors(copy).isEmpty());

    EXPECT_TRUE(out.contains("voltou a ser como estava antes da atualização")) << out.toStdString();
    EXPECT_TRUE(validationErrors(file).isEmpty()) << validationErrors(file).toStdString();
    EXPECT_TRUE(opens(file));
}

TEST(DatabaseCreation, ACreateKilledPartWayLeavesNothingAtTheTargetAndTheNextCreateSucceeds)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("NOVO.FDB");
    // Killed as soon as its file appears, in the middle of the base schema's load, and in
    // the upgrade runs.
    for (const qint64 killAt : {0LL, 6LL << 20, 16LL << 20}) {
        QProcess create;
        create.setProgram(tool("brenta-db"));
        create.setArguments({"create", target});
        create.setProcessEnvironment(childEnvironment(dir.path()));
        create.start();
        ASSERT_TRUE(create.waitForStarted());
        const QString part = target + ".criando-" + QString::number(create.processId());
        QElapsedTimer waited;
        waited.start();
        while (create.state() == QProcess::Running && waited.elapsed() < 120000
               && !(QFileInfo::exists(part) && QFileInfo(part).size() >= killAt))
            QThread::msleep(5);
        ASSERT_EQ(create.state(), QProcess::Running) << "finished before the kill at " << killAt;
        ::kill(pid_t(create.processId()), SIGKILL);
        create.waitForFinished();
        EXPECT_FALSE(QFileInfo::exists(target)) << "killed at " << killAt;
    }
    DatabaseCreator::Options fast;
    fast.keepForcedWritesOff = true;
    DatabaseCreator::create(target, fast);
    EXPECT_TRUE(opens(target));
    // The parts of the killed creations are gone.
    EXPECT_EQ(QDir(dir.path()).entryList({"NOVO.FDB.criando-*"}, QDir::Files).size(), 0);
}

TEST(DatabaseCreation, ACreateOnADiskThatCannotHoldItFailsAtOnceAndLeavesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("NOVO.FDB");
    QProcess create;
    create.setProgram(tool("brenta-db"));
    create.setArguments({"create", target});
    create.setProcessEnvironment(childEnvironment(dir.path()));
    create.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{3 << 20, 3 << 20};
        setrlimit(RLIMIT_FSIZE, &r);
    });
    QElapsedTimer took;
    took.start();
    create.start();
    ASSERT_TRUE(create.waitForFinished(60000));
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_NE(create.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(create.readAllStandardError())
                    .contains("O banco de dados novo não pôde ser criado"));
    EXPECT_TRUE(QDir(dir.path()).entryList({"NOVO*"}, QDir::Files).isEmpty());
}
