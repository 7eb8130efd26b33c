#include "FirebirdServer.h"

#include "LocalServer.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <limits>
#include <unistd.h>

namespace {

// A busy machine may take long to prepare or start the server: it is waited for until it
// answers or ends (the test's own time limit bounds a hang), never for a set time.
constexpr int kWhileItRuns = std::numeric_limits<int>::max();
const char *const kLegacySecurityScript = "/usr/share/firebird/3.0/security.sql";

QString firebirdProgram(const QString &name)
{
    // The server lives in sbin, which an ordinary user's PATH often lacks.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"),
                                                      QStringLiteral("/usr/bin")});
    if (found.isEmpty())
        throw Error(QStringLiteral("Firebird não instalado: %1 não encontrado").arg(name));
    return found;
}

// The engine's character sets: the module is found under the server's root, and only as a
// file of its own there (a link to the installed one is not taken).
void copyCharacterSets(const QString &root)
{
    const QStringList found = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &dir : QStringList{QString()} + found) {
        const QString module = QStringLiteral("/usr/lib/%1/firebird/3.0/intl/libfbintl.so").arg(dir);
        if (QFile::exists(module)) {
            QDir(root).mkpath(QStringLiteral("intl"));
            if (QFile::copy(module, root + QStringLiteral("/intl/libfbintl.so")))
                return;
        }
    }
    throw Error(QStringLiteral("Firebird: módulo de conjuntos de caracteres não encontrado"));
}

QString quoted(const QString &text)
{
    QString t = text;
    t.replace('\'', QStringLiteral("''"));
    return '\'' + t + '\'';
}

} // namespace

FirebirdServer::FirebirdServer(const QString &password) : FirebirdServer(password, Options{}) {}

FirebirdServer::FirebirdServer(const QString &password, const Options &options)
{
    if (!m_root.isValid())
        throw Error(QStringLiteral("Pasta temporária indisponível"));
    const QString root = m_root.path();
    QDir(root).mkpath(QStringLiteral("lock"));
    QDir(root).mkpath(QStringLiteral("data"));
    m_port = LocalServer::freePort();
    const QString security = root + QStringLiteral("/security3.fdb");
    const bool legacy = options.authServer.contains(QLatin1String("Legacy"));

    QFile conf(root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar %1").arg(conf.fileName()));
    conf.write(QStringLiteral("RemoteBindAddress = 127.0.0.1\n"
                              "RemoteServicePort = %1\n"
                              "ServerMode = Super\n"
                              "SecurityDatabase = %2\n"
                              "AuthServer = %3\n"
                              "UserManager = Srp, Legacy_UserManager\n"
                              "WireCrypt = %4\n"
                              "DefaultDbCachePages = 256\n")
                   .arg(m_port)
                   .arg(security, options.authServer, options.wireCrypt)
                   .toUtf8());
    conf.close();

    copyCharacterSets(root);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));

    // The security database, made with the embedded engine under the server's own settings.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(firebirdProgram(QStringLiteral("isql-fb")), {QStringLiteral("-q")});
    // The legacy user manager keeps its users in tables of the package's script.
    const QString legacyTables = legacy ? QStringLiteral("input %1;\ncommit;\n")
                                              .arg(quoted(kLegacySecurityScript))
                                        : QString();
    isql.write(QStringLiteral("create database %1 user 'SYSDBA';\n%4"
                              "create or alter user SYSDBA password %2 using plugin %3;\n"
                              "commit;\nquit;\n")
                   .arg(quoted(security), quoted(password),
                        legacy ? QStringLiteral("Legacy_UserManager") : QStringLiteral("Srp"),
                        legacyTables)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(-1) || isql.exitCode() != 0
        || !QFile::exists(security))
        throw Error(QStringLiteral("Não foi possível preparar o servidor Firebird: %1")
                        .arg(QString::fromLocal8Bit(isql.readAll())));

    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(firebirdProgram(QStringLiteral("firebird")), {});
    if (!m_process.waitForStarted(-1))
        throw Error(QStringLiteral("O servidor Firebird não iniciou: %1").arg(m_process.errorString()));
    if (LocalServer::waitUntil(kWhileItRuns, [this] { return LocalServer::listening(m_port); },
                               [this] { return m_process.state() == QProcess::NotRunning; }))
        return;
    // The destructor does not run for an object whose construction fails.
    m_process.kill();
    m_process.waitForFinished(5000);
    throw Error(QStringLiteral("O servidor Firebird não atendeu na porta %1: %2")
                    .arg(m_port)
                    .arg(QString::fromLocal8Bit(m_process.readAll())));
}

FirebirdServer::~FirebirdServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FirebirdServer::dataFolder() const
{
    return m_root.path() + QStringLiteral("/data");
}

QString FirebirdServer::database(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
}
