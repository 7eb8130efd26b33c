#include "core/upgrade/DatabaseCreator.h"

#include "core/UserPassword.h"
#include "core/Utilities.h"
#include "core/upgrade/BaseSchema.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// Outside the running program nobody answers message boxes: they are recorded instead.
class RecordingMessages final : public Messages::Handler
{
public:
    explicit RecordingMessages(DatabaseCreator::Report &report)
        : m_out(report.messages), m_warnings(report.warnings)
    {
        m_previous = Messages::setHandler(this);
    }
    ~RecordingMessages() override { Messages::setHandler(m_previous); }
    void show(Messages::Kind kind, const QString &text, const QString &) override
    {
        m_out << text;
        if (kind == Messages::Kind::Warning || kind == Messages::Kind::Error)
            m_warnings << text;
    }
    bool confirm(const QString &text, const QString &, bool) override
    {
        m_out << text;
        return false;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }

private:
    QStringList &m_out;
    QStringList &m_warnings;
    Messages::Handler *m_previous = nullptr;
};

// Points a server data module at the file for the length of an upgrade.
class ServerScope
{
public:
    explicit ServerScope(const QString &file) : m_previous(DMServer)
    {
        m_server = new TDMServer();
        ConnectionParams p = TDMServer::firebirdDefaults();
        p.database = file;
        m_server->Conexao->setParams(p);
        m_server->ConexaoDBNFe->setParams(p);
        DMServer = m_server;
    }
    ~ServerScope()
    {
        m_server->Conexao->releaseThreadConnection();
        m_server->ConexaoDBNFe->releaseThreadConnection();
        delete m_server;
        DMServer = m_previous;
    }

private:
    TDMServer *m_previous;
    TDMServer *m_server;
};

} // namespace

namespace DatabaseCreator {

namespace {

const QString kPartTag = QStringLiteral(".criando-");

// Parts left by a creation that was cut short (its process is gone) are removed; a part whose
// process still runs belongs to a creation under way and is left alone.
void removeAbandonedParts(const QFileInfo &target)
{
    const QDir dir = target.dir();
    const QString prefix = target.fileName() + kPartTag;
    for (const QString &name : dir.entryList({prefix + '*'}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
        if (ok && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        QFile::remove(dir.filePath(name));
    }
}

void syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível gravar no disco: %1").arg(path));
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok)
        throw Error(QStringLiteral("Não foi possível gravar no disco: %1").arg(path));
}

// What a template made by this build says of itself (kept beside it, so that no one needs to
// open the template, which the embedded engine would lock to one process).
// "escrita-sincrona": the template keeps forced writes on (a template made before it did is
// not taken).
QByteArray templateStamp()
{
    return (SchemaVersion::fingerprint() + QLatin1Char(' ') + VersaoDoExecutavel()
            + QStringLiteral(" escrita-sincrona"))
        .toUtf8();
}

QString stampPath(const QString &templateFile)
{
    return templateFile + QStringLiteral(".versao");
}

// Copies the template to `part` when it is there and was made by this build's upgrade.
bool copyTemplate(const QString &part)
{
    const QString source = templatePath();
    QFile stamp(stampPath(source));
    if (!QFileInfo(source).isFile() || !stamp.open(QIODevice::ReadOnly)
        || stamp.readAll().trimmed() != templateStamp())
        return false;
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

QString templatePath()
{
    const QString named = qEnvironmentVariable("BRENTA_DB_TEMPLATE");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("brenta-template.fdb"));
}

Report create(const QString &path, const Options &options)
{
    const QFileInfo target(QFileInfo(path).absoluteFilePath());
    if (target.exists() && !options.replaceExisting)
        throw DatabaseError(QStringLiteral("O arquivo já existe: %1").arg(target.filePath()));
    if (!target.dir().exists())
        throw Error(QStringLiteral("A pasta não existe: %1").arg(target.absolutePath()));
    removeAbandonedParts(target);
    const QStorageInfo disk(target.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < kRoomForNewDatabase) {
        throw Error(QStringLiteral("Não há espaço em disco para criar o banco de dados: são "
                                   "precisos %1 MB livres em %2 e há %3 MB.")
                        .arg(kRoomForNewDatabase / (1024 * 1024))
                        .arg(target.absolutePath())
                        .arg(disk.bytesAvailable() / (1024 * 1024)));
    }

    const QString part = target.filePath() + kPartTag + QString::number(::getpid());
    struct RemovePart
    {
        QString file;
        bool done = false;
        ~RemovePart()
        {
            if (!done)
                QFile::remove(file);
        }
    } removePart{part};

    // A mark left for the new file goes with a creation that does not finish.
    struct RemoveMark
    {
        QString file;
        bool done = false;
        ~RemoveMark()
        {
            if (!done && !file.isEmpty())
                QFile::remove(file);
        }
    } removeMark;

    const QString failure = QStringLiteral("O banco de dados novo não pôde ser criado:\n");
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    Report report;
    try {
        report.fromTemplate = options.fromTemplate && copyTemplate(part);
        // The template has forced writes on, as a new database wants them: a copy of it needs
        // no attachment of its own to switch them. A throwaway copy has them off before its
        // own changes are written; a database built here, while it is built.
        if (!report.fromTemplate)
            FirebirdAdmin::createDatabase(part, defaults.user, defaults.password);
        // The embedded engine checks no password: whoever reads the file reads the shop's
        // data. It is its system user's alone, as the key file and the settings are (a server
        // that is to serve it is given it by its administrator).
        if (!QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner))
            throw Error(QStringLiteral("Não foi possível restringir as permissões de %1")
                            .arg(part));
        if (!report.fromTemplate || options.keepForcedWritesOff)
            FirebirdAdmin::setForcedWrites(part, defaults.user, defaults.password, false);
        {
            RecordingMessages recorder(report);
            ServerScope scope(part);
            // A copy of the template takes its few changes in one transaction: each commit
            // waits for the disk.
            std::optional<SqlTransaction> firstChanges;
            if (report.fromTemplate) {
                firstChanges.emplace(*DMServer->Conexao);
                // The template was made on the day the program was built.
                DMServer->Conexao->execute(
                    QStringLiteral("UPDATE EMPRESA SET DTCADASTRO = CURRENT_DATE WHERE ID = 1"));
            } else {
                const QStringList failed = BaseSchema::create(*DMServer->Conexao);
                if (!failed.isEmpty())
                    throw DatabaseError(failed.join('\n'));
                // Statements that need objects of later steps (or rows a later step seeds)
                // take effect on the following runs; three runs at least, and then until the
                // structure stays as it is, leave a new database settled.
                report.runs = Upgrade::runUntilSettled(3);
                // Made at the program's version: its first start runs no upgrade.
                SchemaVersion::record(*DMServer->Conexao);
            }
            if (!options.masterPassword.isEmpty())
                UserPassword::setMasterPassword(*DMServer->Conexao, options.masterPassword);
            else if (options.firstStartMark) {
                removeMark.file = UserPassword::firstStartMarkPath(target.filePath());
                UserPassword::leaveFirstStartMark(*DMServer->Conexao, target.filePath());
            }
            if (firstChanges)
                firstChanges->commit();
        }
        if (!report.fromTemplate && !options.keepForcedWritesOff)
            FirebirdAdmin::setForcedWrites(part, defaults.user, defaults.password, true);
    } catch (const DatabaseError &e) {
        throw DatabaseError(failure + e.message(), e.codes(), e.sqlCode());
    }

    // The whole file reaches the disk before it takes its name, and the name never replaces
    // a file that appeared meanwhile.
    syncPath(part, O_RDONLY);
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(target.filePath());
    int renamed = options.replaceExisting
                      ? ::rename(from.constData(), to.constData())
                      : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                    RENAME_NOREPLACE);
    // File systems without the no-replace form get the plain rename after a check.
    if (renamed != 0 && !options.replaceExisting && (errno == EINVAL || errno == ENOSYS)) {
        errno = EEXIST;
        renamed = QFileInfo::exists(target.filePath()) ? -1 : ::rename(from.constData(), to.constData());
    }
    if (renamed != 0) {
        throw DatabaseError(QStringLiteral("O banco de dados novo não pôde tomar o nome %1: %2")
                                .arg(target.filePath(), QString::fromLocal8Bit(strerror(errno))));
    }
    removePart.done = true;
    removeMark.done = true;
    syncPath(target.absolutePath(), O_RDONLY | O_DIRECTORY);
    return report;
}

void makeTemplate(const QString &path)
{
    QFile::remove(stampPath(path));
    Options options;
    options.keepForcedWritesOff = true;
    options.replaceExisting = true;
    options.fromTemplate = false;
    options.firstStartMark = false;
    create(path, options);
    // Built with forced writes off (faster); kept with them on, as its copies want them.
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    FirebirdAdmin::setForcedWrites(path, defaults.user, defaults.password, true);
    QFile stamp(stampPath(path));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || stamp.write(templateStamp() + '\n') < 0 || !stamp.flush())
        throw Error(QStringLiteral("Não foi possível gravar %1").arg(stamp.fileName()));
}

Report upgrade(const QString &path, const QString &masterPassword)
{
    // A password that breaks the rules stops the tool before the database changes.
    if (!masterPassword.isEmpty()) {
        const QString why = UserPassword::problem(masterPassword);
        if (!why.isEmpty())
            throw Error(why);
    }
    // A database on a server is named as the program names it ("servidor:/caminho").
    const bool onServer = FirebirdConnect::serverOf(path).has_value();
    const QString file = onServer ? path : QFileInfo(path).absoluteFilePath();
    if (!onServer && !QFileInfo::exists(file))
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(file));
    Report report;
    RecordingMessages recorder(report);
    ServerScope scope(file);
    DMServer->Conexao->open();
    if (!SchemaVersion::olderThanProgram(*DMServer->Conexao)) {
        report.alreadyCurrent = true;
    } else {
        ExecutarReestruturacao();
        SchemaVersion::record(*DMServer->Conexao);
    }
    if (!masterPassword.isEmpty())
        UserPassword::setMasterPassword(*DMServer->Conexao, masterPassword);
    return report;
}

} // namespace DatabaseCreator
