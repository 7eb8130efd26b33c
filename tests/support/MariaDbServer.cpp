#include "MariaDbServer.h"

#include "LocalServer.h"
#include "TestPki.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace {

// A busy machine may take minutes to make the data folder or start the server: each is waited
// for until it ends or answers (the test's own time limit bounds a hang), never for a set time.
constexpr int kWaitWhileAlive = std::numeric_limits<int>::max();
constexpr int kStopTimeoutMs = 30000;
constexpr int kPollMs = 20;
const char *const kUser = "root";

QString program(const QStringList &names)
{
    // The server lives in sbin, which an ordinary user's PATH often lacks.
    const QStringList dirs = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                              QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")};
    for (const QString &name : names) {
        QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(name, dirs);
        if (!found.isEmpty())
            return found;
    }
    throw Error(QStringLiteral("MariaDB não instalado: %1 não encontrado").arg(names.join('/')));
}

QString systemUser()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// The files of a server in its folder.
struct Files
{
    explicit Files(const QString &folder) : folder(folder) {}
    QString data() const { return folder + QStringLiteral("/data"); }
    QString pid() const { return folder + QStringLiteral("/mariadb.pid"); }
    QString port() const { return folder + QStringLiteral("/port"); }
    QString log() const { return folder + QStringLiteral("/mariadb.log"); }
    QString folder;
};

void run(const QString &exe, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0)
        throw Error(QStringLiteral("%1 falhou: %2").arg(exe, QString::fromLocal8Bit(p.readAll())));
}

// Options shared by the data folder's creation and the server: small logs, and table names
// compared without case, as the maker's server does.
QStringList commonOptions(const Files &files)
{
    return {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + files.data(),
            QStringLiteral("--user=") + systemUser(), QStringLiteral("--innodb-log-file-size=4M"),
            QStringLiteral("--lower-case-table-names=1"), QStringLiteral("--skip-name-resolve")};
}

int startServer(const Files &files)
{
    if (!QFileInfo::exists(files.data())) {
        QDir().mkpath(files.folder);
        run(program({QStringLiteral("mariadb-install-db"), QStringLiteral("mysql_install_db")}),
            commonOptions(files) + QStringList{QStringLiteral("--auth-root-authentication-method=normal"),
                                               QStringLiteral("--skip-test-db")});
    }
    QFile::remove(files.pid());
    const int port = LocalServer::freePort();
    // The socket goes to the temporary folder: a build folder's path may be too long for one.
    const QString socket = QDir::temp().filePath(
        QStringLiteral("brenta-mariadb-%1.sock").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QStringList args =
        commonOptions(files)
        + QStringList{QStringLiteral("--port=%1").arg(port),
                      QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--socket=") + socket,
                      QStringLiteral("--pid-file=") + files.pid(),
                      QStringLiteral("--log-error=") + files.log(),
                      QStringLiteral("--innodb-buffer-pool-size=16M"),
                      QStringLiteral("--skip-log-bin"),
                      // Throwaway data: nothing is forced to the disk.
                      QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                      QStringLiteral("--innodb-doublewrite=0"),
                      QStringLiteral("--innodb-flush-method=nosync"),
                      QStringLiteral("--sync-frm=0"),
                      // TLS offered, as the maker's server may: the program asks for it.
                      QStringLiteral("--ssl-cert=") + TestPki::files().serverCert,
                      QStringLiteral("--ssl-key=") + TestPki::files().serverKey};
    // Detached: the server outlives the test that started it and serves the whole run.
    qint64 servidor = 0;
    if (!QProcess::startDetached(program({QStringLiteral("mariadbd"), QStringLiteral("mysqld")}),
                                 args, QString(), &servidor))
        throw Error(QStringLiteral("Não foi possível iniciar o MariaDB"));
    if (LocalServer::waitUntil(
            kWaitWhileAlive,
            [&] { return QFileInfo::exists(files.pid()) && LocalServer::listening(port); },
            [&] { return ::kill(pid_t(servidor), 0) != 0 && errno == ESRCH; })) {
        QFile f(files.port());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Não foi possível gravar %1").arg(files.port()));
        f.write(QByteArray::number(port));
        return port;
    }
    throw Error(QStringLiteral("O MariaDB não respondeu: %1")
                    .arg(QString::fromLocal8Bit(readFile(files.log()).right(2000))));
}

// The port of the server in the folder, starting it when none answers there.
int ensureServer(const QString &folder)
{
    // Test processes of one run start together: one starts the server, the others wait.
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(-1))
        throw Error(QStringLiteral("O servidor MariaDB de teste está bloqueado: %1").arg(folder));
    const Files files(folder);
    const int known = readFile(files.port()).toInt();
    if (LocalServer::listening(known))
        return known;
    return startServer(files);
}

} // namespace

namespace MariaDbServer {

Endpoint shared()
{
    static QMutex mutex;
    static int port = 0;
    QMutexLocker locker(&mutex);
    if (port == 0) {
        const QString folder = qEnvironmentVariable("BRENTA_TEST_MARIADB_DIR");
        if (!folder.isEmpty()) {
            port = ensureServer(QDir(folder).absolutePath());
        } else {
            // Started by hand: a server of this process, gone with it.
            static QTemporaryDir own;
            static const QString ownFolder = own.filePath(QStringLiteral("mariadb"));
            port = ensureServer(ownFolder);
            std::atexit([] { stop(ownFolder); });
        }
    }
    return {QStringLiteral("127.0.0.1"), port, QString::fromLatin1(kUser)};
}

void stop(const QString &folder)
{
    const Files files(folder);
    const pid_t pid = pid_t(readFile(files.pid()).toLongLong());
    if (pid > 0 && ::kill(pid, SIGTERM) == 0) {
        int waited = 0;
        while (::kill(pid, 0) == 0 && waited < kStopTimeoutMs) {
            QThread::msleep(kPollMs);
            waited += kPollMs;
        }
        if (waited >= kStopTimeoutMs)
            ::kill(pid, SIGKILL);
    }
    QDir(folder).removeRecursively();
    QFile::remove(folder + QStringLiteral(".lock"));
}

} // namespace MariaDbServer

namespace {

ConnectionParams serverParams(const MariaDbServer::Endpoint &server, const QString &database)
{
    ConnectionParams p;
    p.driver = QStringLiteral("QMYSQL");
    p.hostName = server.host;
    p.port = server.port;
    p.user = server.user;
    p.database = database;
    return p;
}

// Runs one administration statement on the server.
void administer(const MariaDbServer::Endpoint &server, const QString &sql)
{
    SqlConnection admin(QStringLiteral("MARIADB_ADMIN"));
    admin.setParams(serverParams(server, QStringLiteral("mysql")));
    admin.execute(sql);
    admin.releaseThreadConnection();
}

} // namespace

MariaDbDatabase::MariaDbDatabase() : m_server(MariaDbServer::shared())
{
    static QAtomicInt counter;
    m_name = QStringLiteral("brenta_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1));
    administer(m_server,
               QStringLiteral("create database %1 character set utf8mb4").arg(m_name));
    m_connection = std::make_unique<SqlConnection>(QStringLiteral("MARIADB_TEST"));
    m_connection->setParams(params());
}

MariaDbDatabase::~MariaDbDatabase()
{
    m_connection.reset();
    try {
        administer(m_server, QStringLiteral("drop database if exists %1").arg(m_name));
    } catch (const std::exception &) {
        // The server goes at the end of the run with everything it holds.
    }
}

ConnectionParams MariaDbDatabase::params() const
{
    return serverParams(m_server, m_name);
}

void MariaDbDatabase::execute(const QString &sql, const QVariantList &params)
{
    m_connection->execute(sql, params);
}
