// The schema upgrade and the creation of a database meet a failing disk, a killed process and
// unforeseen errors without losing the database.
#include "support/TestDatabase.h"

#include "core/upgrade/BaseSchema.h"
#include "core/upgrade/DatabaseCreator.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "data/DMServer.h"
#include "data/StoredSecrets.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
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

TEST_F(UpgradeSafety, ARunOverAnOlderDatabaseFirstCopiesItBesideItUnderADatedName)
{
    // Older than the program: the fingerprint of the script that last ran is another one.
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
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

// A database at the program's structure has nothing to lose to a run: no copy. Copies of
// older ones are kept to the newest three, and a copy left half-written by a killed upgrade
// goes.
TEST_F(UpgradeSafety, NoCopyOfACurrentDatabaseAndOnlyTheNewestThreeCopiesStay)
{
    const QDir beside = QFileInfo(m_databasePath).dir();
    ExecutarReestruturacao();
    EXPECT_TRUE(beside.entryList({"KORVA-copia-*"}, QDir::Files).isEmpty());

    const QStringList old = {"KORVA-copia-20200101-000000.FDB", "KORVA-copia-20200102-000000.FDB",
                             "KORVA-copia-20200103-000000.FDB"};
    for (int i = 0; i < old.size(); ++i) {
        QFile f(beside.filePath(old[i]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia");
        f.close();
        const QDateTime when = QDateTime::currentDateTime().addDays(-10 + i);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(when, QFileDevice::FileModificationTime);
        f.close();
    }
    const QString abandoned = beside.filePath("KORVA-copia-20200104-000000.FDB.parcial");
    {
        QFile f(abandoned);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("metade");
    }
    const QString outro = beside.filePath("OUTRO-copia-20200101-000000.FDB");
    {
        QFile f(outro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    ExecutarReestruturacao();
    const QStringList copies = beside.entryList({"KORVA-copia-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 3) << copies.join(' ').toStdString();
    EXPECT_FALSE(copies.contains(old[0]));
    EXPECT_TRUE(copies.contains(old[1]));
    EXPECT_TRUE(copies.contains(old[2]));
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_TRUE(QFile::exists(outro)); // another database's copy is not this one's to remove
}

// One upgrade brings a database from before the script to the structure of a new database:
// the runs repeat until the structure stays as it is.
TEST_F(UpgradeSafety, OneUpgradeLeavesAnOldDatabaseAsWholeAsANewOne)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString file = dir.filePath("ANTIGO.FDB");
    makeOldDatabase(file);
    const DatabaseCreator::Report report = DatabaseCreator::upgrade(file);
    EXPECT_FALSE(report.alreadyCurrent);
    const auto shape = [](const QString &database) {
        SqlConnection c(QStringLiteral("SHAPE"));
        ConnectionParams p = TDMServer::firebirdDefaults();
        p.database = database;
        c.setParams(p);
        QStringList out;
        for (const char *sql :
             {"select count(*) from RDB$RELATION_FIELDS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
              "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_TYPE = "
              "'FOREIGN KEY'",
              "select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
              "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
              "'NFE_CONFIGURACAO' and RDB$FIELD_NAME = 'SSLLIB'"})
            out << c.value(QString::fromLatin1(sql)).toString();
        c.releaseThreadConnection();
        return out;
    };
    db().close();
    db().releaseThreadConnection();
    EXPECT_EQ(shape(file), shape(m_databasePath));
    // Recorded as current: the next upgrade leaves it alone, and copies nothing.
    const QDir beside(dir.path());
    const int copies = beside.entryList({"ANTIGO-copia-*"}, QDir::Files).size();
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(DatabaseCreator::upgrade(file).alreadyCurrent);
    EXPECT_EQ(beside.entryList({"ANTIGO-copia-*"}, QDir::Files).size(), copies);
}

TEST(UpgradeOnAFullDisk, TheRunStopsTheDatabaseOpensAndValidatesAndTheCopyIsWhereTheMessageSays)
{
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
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
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
    const QString target = dir.filePath("NOVO.FDB");
    // Killed as soon as its file appears, in the middle of the base schema's load, and in
    // the upgrade runs: the creation made statement by statement (as the build makes the
    // template), since a copy of the template is done in a blink.
    QProcessEnvironment env = childEnvironment(dir.path());
    env.insert("BRENTA_DB_TEMPLATE", dir.filePath("sem-modelo.fdb"));
    for (const qint64 killAt : {0LL, 6LL << 20, 16LL << 20}) {
        QProcess create;
        create.setProgram(tool("brenta-db"));
        create.setArguments({"create", target});
        create.setProcessEnvironment(env);
        create.start();
        ASSERT_TRUE(create.waitForStarted());
        const QString part = target + ".criando-" + QString::number(create.processId());
        QElapsedTimer waited;
        waited.start();
        // Waiting on the process notices its end (its state is only updated so).
        while (!create.waitForFinished(5) && waited.elapsed() < 120000
               && !(QFileInfo::exists(part) && QFileInfo(part).size() >= killAt)) {
        }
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
    const auto folder = newDatabaseFolder();
    QTemporaryDir &dir = *folder;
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

// A new database is usable offline: the country's municipalities by their IBGE codes, and the
// customer type a customer saved without one gets.
TEST_F(UpgradeSafety, ANewDatabaseHoldsTheMunicipalitiesAndTheDefaultCustomerType)
{
    EXPECT_EQ(scalar("select count(*) from MUNICIPIO where ID > 0").toInt(), 5570);
    EXPECT_EQ(scalar("select NOME || '|' || NOMEACENTUADO || '|' || UF || '|' || CD_PREVIDENCIA "
                     "from MUNICIPIO where ID = 3550308")
                  .toString(),
              "SAO PAULO|São Paulo|SP|3550308");
    EXPECT_EQ(scalar("select NOME from MUNICIPIO where ID = 2211001").toString(), "TERESINA");
    // A municipality registered later gets a key after the codes: the generator's next value
    // (its current one plus one) is above the highest code, Brasília's.
    EXPECT_EQ(scalar("select max(ID) from MUNICIPIO").toLongLong(), 5300108);
    EXPECT_GT(scalar("select gen_id(GEN_MUNICIPIO_ID, 1) from RDB$DATABASE").toLongLong(),
              5300108);
    EXPECT_EQ(scalar("select DESCRICAO from CLIENTETIPO where ID = 0").toString(), "Normal");
}

// A database whose secrets an earlier version stored in the clear, and a copy an earlier
// upgrade kept of it, upgraded by the tool with the key file at hand: the secrets are sealed,
// and neither the database file, the copy this upgrade keeps, nor any other file beside it
// holds one of them any more, not even in the space the engine freed; the program still
// reads them.
TEST_F(UpgradeSafety, TheFirstUpgradeWithTheKeyLeavesNoSecretInTheClearInTheFileOrItsCopies)
{
    const QStringList segredos{"Cert#Senha-5521", "Smtp#Senha-7731", "Proxy#Senha-8842",
                               "CSC-0A1B2C3D4E5F-6071", "IDTOKEN-604218", "SmsSenha#931"};
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    // Typed twice, as a shop changes a password: the engine keeps the older value too.
    for (const QString &prefixo : {QStringLiteral("velha-"), QString()}) {
        db().execute("update NFE_CONFIGURACAO set CERTIFICADO_DIGITAL_SENHA = :pa0, EMAIL_SENHA = "
                     ":pa1, WEBSERVICE_PROXY_SENHA = :pa2, CODIGO_CSC = :pa3, CODIGO_CSC_IDTOKEN "
                     "= :pa4 where ID_EMPRESA = 1",
                     {prefixo + segredos[0], prefixo + segredos[1], prefixo + segredos[2],
                      prefixo + segredos[3], prefixo + segredos[4]});
        db().execute("update EMPRESAS_SMS set SENHA = :pa0 where ID = 1",
                     {prefixo + segredos[5]});
    }
    db().releaseThreadConnection();
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    const QDir beside = QFileInfo(m_databasePath).dir();
    const QString antiga = beside.filePath("KORVA-copia-20200101-000000.FDB");
    ASSERT_TRUE(QFile::copy(m_databasePath, antiga));
    const auto emClaro = [&](const QString &arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QStringList{"ilegível"};
        const QByteArray bytes = f.readAll();
        QStringList achados;
        for (const QString &segredo : segredos)
            if (bytes.contains(segredo.toLatin1()))
                achados << segredo;
        return achados;
    };
    // What the test looks for is there before the upgrade.
    ASSERT_EQ(emClaro(m_databasePath), segredos);

    QProcess upgrade;
    upgrade.setProgram(tool("brenta-db"));
    upgrade.setArguments({"upgrade", m_databasePath});
    QProcessEnvironment env = childEnvironment(m_dir.path());
    upgrade.setProcessEnvironment(env);
    upgrade.start();
    ASSERT_TRUE(upgrade.waitForFinished(300000));
    ASSERT_EQ(upgrade.exitCode(), 0) << upgrade.readAllStandardError().toStdString();

    EXPECT_TRUE(QFile::exists(m_dir.filePath("ChaveSegredos.key")));
    const QStringList arquivos = beside.entryList(QDir::Files);
    EXPECT_FALSE(arquivos.contains("KORVA-copia-20200101-000000.FDB")) << arquivos.join(' ').toStdString();
    EXPECT_EQ(beside.entryList({"KORVA-copia-*"}, QDir::Files).size(), 1) << arquivos.join(' ').toStdString();
    for (const QString &arquivo : arquivos)
        EXPECT_EQ(emClaro(beside.filePath(arquivo)), QStringList()) << arquivo.toStdString();
    EXPECT_EQ(validationErrors(m_databasePath), QString());

    // The program reads them with the key file, from the database as it is now.
    EXPECT_EQ(StoredSecrets::reveal(scalar("select EMAIL_SENHA from NFE_CONFIGURACAO where "
                                           "ID_EMPRESA = 1")
                                        .toString(),
                                    StoredSecrets::Secret::EmailSenha),
              segredos[1]);
    EXPECT_EQ(StoredSecrets::reveal(scalar("select SENHA from EMPRESAS_SMS where ID = 1").toString(),
                                    StoredSecrets::Secret::SmsSenha),
              segredos[5]);
}

// Numbers an account gave to two customers' receivables before the database refused them: the
// upgrade leaves them as they are and lists them for the user to issue again, and the tool
// prints that list without being asked for detail.
TEST_F(UpgradeSafety, TheToolPrintsTheNumbersGivenTwiceWithoutBeingAsked)
{
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    aCustomerRow(1);
    aCustomerRow(2);
    for (const auto &[id, cliente] : {std::pair{901, 1}, std::pair{902, 2}})
        db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, "
                     "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                     "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, "
                     "TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, "
                     "ID_BANCO_CONTA, NOSSONUMERO) values (:pa0, 1, :pa1, 0, 0, 0, 0, 'M', 0, 1, "
                     "1, current_date, current_date, 10, 0, 0, 0, 0, 0, 0, 5, '77')",
                     {id, cliente});
    db().releaseThreadConnection();
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    QProcess upgrade;
    upgrade.setProgram(tool("brenta-db"));
    upgrade.setArguments({"upgrade", m_databasePath});
    upgrade.setProcessEnvironment(childEnvironment(m_dir.path()));
    upgrade.start();
    ASSERT_TRUE(upgrade.waitForFinished(300000));
    const QString erros = QString::fromUtf8(upgrade.readAllStandardError());
    ASSERT_EQ(upgrade.exitCode(), 0) << erros.toStdString();
    EXPECT_TRUE(erros.contains("aviso: Atenção... Há nossos números dados a lançamentos de mais "
                               "de um cliente"))
        << erros.toStdString();
    EXPECT_TRUE(erros.contains("Conta 5, nosso nº 77: lançamentos a receber 901, 902"))
        << erros.toStdString();
    // What asks nothing of the user stays out without --verbose.
    EXPECT_FALSE(erros.contains("Última alteração")) << erros.toStdString();
}

// A payment whose receivable is gone holds back the key that refuses such payments. Each
// upgrade lists it again (the version it records does not end the wait), without copying the
// database or running the rest of the script; the first upgrade that finds none adds the key,
// and only after it is the database current.
TEST_F(UpgradeSafety, ThePaymentsKeyComesAtTheFirstUpgradeThatFindsNoOrphans)
{
    const auto chave = [&] {
        return count("RDB$RELATION_CONSTRAINTS",
                     "RDB$CONSTRAINT_NAME = 'FK_LANC_A_RECEBER_PG_LANCTO'");
    };
    db().execute("alter table LANCAMENTO_A_RECEBER_PG drop constraint FK_LANC_A_RECEBER_PG_LANCTO");
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                 "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, "
                 "GERAR_COBRANCA) values (8, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
    const QString pagamento =
        "insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
        "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, "
        "VALOR) select :pa0, 999, 1, 8, min(PKIDUSUARIO), 1, 0, 0, current_date, 25 from USUARIO";
    db().execute(pagamento, {1});
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    const QDir beside = QFileInfo(m_databasePath).dir();
    const auto copias = [&] { return beside.entryList({"*-copia-*"}, QDir::Files).size(); };
    const auto brentaDb = [&](QString *saida) {
        db().releaseThreadConnection();
        DMServer->ConexaoDBNFe->releaseThreadConnection();
        QProcess upgrade;
        upgrade.setProgram(tool("brenta-db"));
        upgrade.setArguments({"upgrade", m_databasePath});
        upgrade.setProcessEnvironment(childEnvironment(m_dir.path()));
        upgrade.start();
        EXPECT_TRUE(upgrade.waitForFinished(300000));
        EXPECT_EQ(upgrade.exitCode(), 0);
        *saida = QString::fromUtf8(upgrade.readAllStandardOutput());
        return QString::fromUtf8(upgrade.readAllStandardError());
    };
    const QString semLancamento = "Lançamento a receber 999 (empresa 1): 1 pagamento(s), R$ "
                                  "25,00, sem o lançamento.";
    QString saida;
    QString avisos = brentaDb(&saida);
    EXPECT_TRUE(avisos.contains(semLancamento)) << avisos.toStdString();
    EXPECT_TRUE(saida.contains(" atualizado em ")) << saida.toStdString();
    EXPECT_EQ(chave(), 0);
    const qsizetype depoisDaPrimeira = copias();

    // Not yet resolved: listed again, and still not current.
    avisos = brentaDb(&saida);
    EXPECT_TRUE(avisos.contains(semLancamento)) << avisos.toStdString();
    EXPECT_FALSE(saida.contains("já está atualizado")) << saida.toStdString();
    EXPECT_EQ(copias(), depoisDaPrimeira);
    EXPECT_EQ(chave(), 0);

    // The user deals with it: the next upgrade adds the key, and the one after finds the
    // database current.
    db().execute("delete from LANCAMENTO_A_RECEBER_PG where ID = 1");
    avisos = brentaDb(&saida);
    EXPECT_FALSE(avisos.contains("sem o lançamento")) << avisos.toStdString();
    EXPECT_TRUE(saida.contains(" atualizado em ")) << saida.toStdString();
    EXPECT_EQ(chave(), 1);
    brentaDb(&saida);
    EXPECT_TRUE(saida.contains("já está atualizado")) << saida.toStdString();
    EXPECT_EQ(copias(), depoisDaPrimeira);

    try {
        db().execute(pagamento, {2});
        ADD_FAILURE() << "a payment without its receivable was written";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith("O que se quis gravar em pagamentos de contas a "
                                           "receber aponta para um registro que não existe"))
            << e.message().toStdString();
    }
}

// An older database holds a receivable of a customer and a payable of a supplier that were
// deleted from the registries, and a payment without its receivable. The upgrade lists both
// documents and leaves their keys waiting; with the payment mended but the documents not, the
// database still waits for them; once they name a party again the keys come, and a party with
// documents can no longer be deleted.
TEST_F(UpgradeSafety, ThePartyKeysComeAtTheFirstUpgradeThatFindsNoDocumentOfNobody)
{
    const auto chaves = [&] {
        return count("RDB$RELATION_CONSTRAINTS", "RDB$CONSTRAINT_NAME in "
                                                 "('FK_LANCAMENTO_A_RECEBER_CAD', "
                                                 "'FK_LANCAMENTO_A_PAGAR_CAD', "
                                                 "'FK_SMS_CLIENTES_CAD', 'FK_SMS_FORNECEDORES_CAD')");
    };
    ASSERT_EQ(chaves(), 4);
    for (const char *tabela :
         {"LANCAMENTO_A_RECEBER", "LANCAMENTO_A_PAGAR", "SMS_CLIENTES", "SMS_FORNECEDORES"})
        db().execute(QStringLiteral("alter table %1 drop constraint FK_%1_CAD").arg(tabela));
    // Messages an older version sent to a customer and to a supplier it then deleted.
    db().execute("insert into SMS_CLIENTES (ID, ID_EMPRESA, ID_CLIENTE, MENSAGEM) values (1, 1, "
                 "996, 'PROMOCAO')");
    db().execute("insert into SMS_FORNECEDORES (ID, ID_EMPRESA, ID_FORNECEDOR, MENSAGEM) values "
                 "(1, 1, 995, 'PEDIDO')");
    db().execute("alter table LANCAMENTO_A_RECEBER_PG drop constraint FK_LANC_A_RECEBER_PG_LANCTO");
    aCustomerRow(5);
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
                 "DT_EMISSAO, DT_VENCIMENTO, VALOR) values (1, 1, 998, 1, 0, 0, 'M', 0, 1, 1, "
                 "current_date, current_date, 40)");
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, "
                 "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO) values (1, "
                 "1, 997, 1, 0, 0, 0, 'D', '1', '0', 1, 1, current_date, current_date, 60, 'NF')");
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                 "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, "
                 "GERAR_COBRANCA) values (8, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                 "DT_PAGAMENTO, VALOR) select 1, 999, 1, 8, min(PKIDUSUARIO), 1, 0, 0, "
                 "current_date, 25 from USUARIO");
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    const auto brentaDb = [&](QString *saida) {
        db().releaseThreadConnection();
        DMServer->ConexaoDBNFe->releaseThreadConnection();
        QProcess upgrade;
        upgrade.setProgram(tool("brenta-db"));
        upgrade.setArguments({"upgrade", m_databasePath});
        upgrade.setProcessEnvironment(childEnvironment(m_dir.path()));
        upgrade.start();
        EXPECT_TRUE(upgrade.waitForFinished(300000));
        EXPECT_EQ(upgrade.exitCode(), 0);
        *saida = QString::fromUtf8(upgrade.readAllStandardOutput());
        return QString::fromUtf8(upgrade.readAllStandardError());
    };
    const QString doCliente =
        "Lançamentos a receber do cliente 998 (empresa 1), que não está no cadastro: 1.";
    const QString doFornecedor =
        "Lançamentos a pagar do fornecedor 997, que não está no cadastro: 1.";
    QString saida;
    QString avisos = brentaDb(&saida);
    EXPECT_TRUE(avisos.contains(doCliente)) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(doFornecedor)) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(
        "Mensagens SMS do cliente 996 (empresa 1), que não está no cadastro: 1."))
        << avisos.toStdString();
    EXPECT_TRUE(avisos.contains("Mensagens SMS do fornecedor 995, que não está no cadastro: 1."))
        << avisos.toStdString();
    EXPECT_EQ(chaves(), 0);

    // The payment mended, the documents not: still waiting for them.
    db().execute("delete from LANCAMENTO_A_RECEBER_PG where ID = 1");
    avisos = brentaDb(&saida);
    EXPECT_FALSE(avisos.contains("sem o lançamento")) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(doCliente)) << avisos.toStdString();
    EXPECT_FALSE(saida.contains("já está atualizado")) << saida.toStdString();
    EXPECT_EQ(chaves(), 0);

    // The user gives them their parties: the keys come, and the next upgrade finds the
    // database current.
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 5 where ID = 1");
    db().execute("update LANCAMENTO_A_PAGAR set ID_FORNECEDOR = 0 where ID = 1");
    db().execute("update SMS_CLIENTES set ID_CLIENTE = 5");
    db().execute("delete from SMS_FORNECEDORES");
    avisos = brentaDb(&saida);
    EXPECT_FALSE(avisos.contains("que não está no cadastro")) << avisos.toStdString();
    EXPECT_EQ(chaves(), 4);
    brentaDb(&saida);
    EXPECT_TRUE(saida.contains("já está atualizado")) << saida.toStdString();
    EXPECT_THROW(db().execute("delete from CLIENTE where ID = 5"), DatabaseError);
    EXPECT_EQ(count("CLIENTE", "ID = 5"), 1);
}

// Renegotiations an older version made kept no word of the operation that had written each
// instalment they replaced. The upgrade that brings the column tells it where the instalment
// was issued on an earlier operation's day, for its customer and contract, after the
// instalments that operation replaced; an instalment of the sale stays without one.
TEST_F(UpgradeSafety, TheReplacedInstalmentsOfAnOlderVersionAreToldWhoWroteThem)
{
    db().execute("alter table LANCTO_A_REC_REFINAN drop ID_REFIN_ORIGEM");
    aCustomerRow(5);
    // Renegotiation 1 on 10/03 replaced sale instalment 101; renegotiation 2 on 10/04 replaced
    // 201 and 202, which the first wrote on 10/03, and 100, an instalment of the contract
    // issued on 10/03 too but before the first's instalments (its key comes before 101's).
    const QString controle =
        "insert into LANCTO_A_REC_CONTRREFI (ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, "
        "VALOR_PRESENTE_AMORT, PARC_INIC_AMORT, PARC_FIM_AMORT, VALOR_PAGO_AMORT, SALDO_DEVEDOR, "
        "QUANT_PARC_REFIN, COEFICIENTE, VALOR_PRESTACAO, DESFEITO, CAIXA_OU_BANCO, DATA_ALT) "
        "values (:pa0, 1, 5, 17, 0, 1, 1, 0, 0, 2, 0, 150, 'N', 'X', :pa1)";
    db().execute(controle, {1, QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
    db().execute(controle, {2, QDateTime(QDate(2026, 4, 10), QTime(0, 0))});
    const QString copia =
        "insert into LANCTO_A_REC_REFINAN (ID, ID_LANCTO, ID_EMPRESA, ID_CLIENTE, "
        "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
        "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, ID_REFINANCIAMENTO) values (:pa0, :pa1, "
        "1, 5, 1, 0, 0, 'L', 17, 1, 1, :pa2, :pa2, 100, :pa3)";
    db().execute(copia, {1, 101, QDate(2026, 1, 10), 1});
    db().execute(copia, {2, 100, QDate(2026, 3, 10), 2});
    db().execute(copia, {3, 201, QDate(2026, 3, 10), 2});
    db().execute(copia, {4, 202, QDate(2026, 3, 10), 2});
    db().execute("update VERSAO set VERSAO = 'antiga' where MODULO = 'KORVA_ESTRUTURA'");
    db().releaseThreadConnection();
    DMServer->ConexaoDBNFe->releaseThreadConnection();
    QProcess upgrade;
    upgrade.setProgram(tool("brenta-db"));
    upgrade.setArguments({"upgrade", m_databasePath});
    upgrade.setProcessEnvironment(childEnvironment(m_dir.path()));
    upgrade.start();
    ASSERT_TRUE(upgrade.waitForFinished(300000));
    EXPECT_EQ(upgrade.exitCode(), 0) << upgrade.readAllStandardError().toStdString();
    EXPECT_EQ(scalar("select list(ID_LANCTO || ':' || coalesce(ID_REFIN_ORIGEM, 0), ' ') from "
                     "(select * from LANCTO_A_REC_REFINAN order by ID)")
                  .toString(),
              "101:0 100:0 201:1 202:1");
}
