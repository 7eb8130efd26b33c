#include "core/upgrade/DatabaseCreator.h"

#include "core/NewPasswordDialog.h"
#include "core/upgrade/BaseSchema.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"

#include <QFileInfo>

namespace {

// Outside the running program nobody answers message boxes: they are recorded instead.
class RecordingMessages final : public Messages::Handler
{
public:
    explicit RecordingMessages(QStringList &out) : m_out(out) { m_previous = Messages::setHandler(this); }
    ~RecordingMessages() override { Messages::setHandler(m_previous); }
    void show(Messages::Kind, const QString &text, const QString &) override { m_out << text; }
    bool confirm(const QString &text, const QString &, bool) override
    {
        m_out << text;
        return false;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }

private:
    QStringList &m_out;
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

Report create(const QString &path, const Options &options)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const ConnectionParams defaults = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(file, defaults.user, defaults.password);
    FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, false);
    Report report;
    {
        RecordingMessages recorder(report.messages);
        ServerScope scope(file);
        report.failedBaseStatements = BaseSchema::create(*DMServer->Conexao);
        // Statements that need objects of later steps (or rows a later step seeds) take
        // effect on the following runs; three runs leave a new database settled.
        for (int run = 0; run < 3; ++run)
            ExecutarReestruturacao();
        // Made at the program's version: its first start runs no upgrade.
        SchemaVersion::record(*DMServer->Conexao);
        if (!options.masterPassword.isEmpty())
            UserPassword::setMasterPassword(*DMServer->Conexao, options.masterPassword);
    }
    if (!options.keepForcedWritesOff)
        FirebirdAdmin::setForcedWrites(file, defaults.user, defaults.password, true);
    return report;
}

Report upgrade(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(file));
    Report report;
    RecordingMessages recorder(report.messages);
    ServerScope scope(file);
    DMServer->Conexao->open();
    ExecutarReestruturacao();
    SchemaVersion::record(*DMServer->Conexao);
    return report;
}

} // namespace DatabaseCreator
