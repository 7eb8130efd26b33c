#include "core/upgrade/ReestruturarDBSql.h"

#include "core/upgrade/SchemaVersion.h"
#include "core/upgrade/UpgradeCatalogue.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/IndexStatistics.h"
#include "data/ServerConnections.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Where the upgrade being run is, and who hears of it.
Upgrade::Progress g_progress;
std::vector<const std::function<void(const Upgrade::Progress &)> *> g_listeners;

void report()
{
    for (const auto *listener : g_listeners)
        (*listener)(g_progress);
}

// Room the upgrade may take beyond the copy: new tables and columns, rows rewritten by the
// data fixes, indexes rebuilt. A quarter of the database plus a fixed part covers what a run
// over an old database was seen to add.
constexpr qint64 kFixedMargin = 64LL * 1024 * 1024;
constexpr qint64 kMarginDivisor = 4;

// The refusals that a repeated run of the script meets, by the engine's SQLCODE.
bool isExpectedRefusal(const std::exception &error)
{
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    if (!db || dynamic_cast<const UpgradeError *>(&error) || FirebirdConnect::isLostDatabase(*db))
        return false;
    switch (db->sqlCode()) {
    case -104: // the server does not take the statement (syntax, a feature it lacks)
    case -204: // a table, a generator or another object is missing
    case -205: // a column is missing
    case -206:
    case -607: // metadata change refused: the object exists, is missing, or is in use
    case -803: // a primary or unique key refuses the row
    case -530: // a foreign key refuses the row
    case -625: // a column refuses its value
    case -297: // a check constraint refuses the row
    case -413: // a value that does not convert
    case -802: // a value that does not fit
    case -811: // a data fix whose subquery finds several rows
    case -901: // another connection holds the row or the object
    case -913:
        return true;
    default:
        return false;
    }
}

QString messageOf(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const Error *>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}

// `onMain`: the statement went to the main database, whose copy the run holds.
[[noreturn]] void stop(const QString &statement, const std::exception &error, bool onMain)
{
    if (const auto *stopped = dynamic_cast<const UpgradeError *>(&error))
        throw *stopped;
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    const bool failed = onMain && db && FirebirdConnect::isLostDatabase(*db);
    if (statement.isEmpty())
        throw UpgradeError(QStringLiteral("A atualização do banco de dados parou.\nErro: %1")
                               .arg(messageOf(error)),
                           QString(), failed);
    throw UpgradeError(QStringLiteral("A atualização do banco de dados parou no comando:\n%1\n"
                                      "Erro: %2")
                           .arg(statement, messageOf(error)),
                       QString(), failed);
}

void trace(const QString &statement, const std::exception &error)
{
    // A developer's aid: BRENTA_UPGRADE_TRACE lists the statements the database refused.
    static const bool on = qEnvironmentVariableIsSet("BRENTA_UPGRADE_TRACE");
    if (!on)
        return;
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    std::fprintf(stderr, "upgrade: %s\n  -> [%d %ld] %s\n", qPrintable(statement),
                 db ? db->sqlCode() : 0, db && !db->codes().isEmpty() ? db->codes().first() : 0L,
                 qPrintable(messageOf(error).replace('\n', QLatin1String(" - "))));
}

// A developer's aid: BRENTA_UPGRADE_TIMES lists the steps and statements that took a tenth of a
// second or more.
void timed(const char *what, const QString &name, const QElapsedTimer &clock)
{
    static const bool on = qEnvironmentVariableIsSet("BRENTA_UPGRADE_TIMES");
    if (on && clock.elapsed() >= 100)
        std::fprintf(stderr, "upgrade %s %lld ms: %s\n", what, static_cast<long long>(clock.elapsed()),
                     qPrintable(name.left(160)));
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// Copies a closed database file to `target`: written under a temporary name, flushed to the
// disk, and only then given its name, so that a copy cut short never passes for a whole one.
void copyFile(const QString &source, const QString &target)
{
    const QString partial = target + QStringLiteral(".parcial");
    QFile in(source);
    QFile out(partial);
    const auto fail = [&](const QString &why) {
        out.close();
        QFile::remove(partial);
        throw UpgradeError(QStringLiteral("Não foi possível copiar o banco de dados antes da "
                                          "atualização (%1):\n%2\nNada foi alterado.")
                               .arg(why, target));
    };
    if (!in.open(QIODevice::ReadOnly))
        fail(in.errorString());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(out.errorString());
    // Held while the copy is written: a copy nobody holds was cut short and may be removed.
    ::flock(out.handle(), LOCK_EX);
    // The copy is as private as the database it copies.
    out.setPermissions(in.permissions());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            fail(in.errorString());
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            fail(out.errorString());
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        fail(out.errorString());
    // Named while still held, so that no one takes it for an abandoned part meanwhile.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData())
        != 0)
        fail(QStringLiteral("o nome não pôde ser dado à cópia"));
    out.close();
}

// Without the client data modules (the brenta-db tool, a new database) the upgrade's few
// needs are met with plain statements.
class StatementServices final : public UpgradeServices
{
public:
    void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) override
    {
        // The same statements as the main client data module's service, without its messages.
        SqlConnection *c = Upgrade::mainConnection();
        QDate latest = data;
        try {
            const QVariant last = c->value(
                QStringLiteral(" select Max(nf.data_emissao)as data from   NOTAFISCAL nf inner join "
                               "notafiscal_item nfi    on(nf.id = nfi.id_notafiscal) where nf.id_empresa = "
                               ":pa0  and nfi.id_produto = :pa1  "),
                QVariantList{idEmpresa, idProduto});
            if (last.isValid() && !last.isNull() && last.toDate() >= latest)
                latest = last.toDate();
            c->execute(QStringLiteral(" UPDATE PRODUTO Set DT_ULTIMA_ENTRADA = :pa0  Where ID = :pa1 "),
                       QVariantList{latest, idProduto});
        } catch (const DatabaseError &e) {
            Upgrade::stopOnLostDatabase(e);
        }
    }
    QList<int> empresas() override
    {
        QList<int> out;
        QSqlQuery q = Upgrade::mainConnection()->query(QStringLiteral("select ID from EMPRESA order by ID"));
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
};

StatementServices g_statementServices;

} // namespace

UpgradeServices &upgradeServices()
{
    UpgradeServices *installed = installedUpgradeServices();
    return installed ? *installed : g_statementServices;
}

namespace {

// The main database, for the run's own statements.
SqlConnection *ligacao()
{
    return serverConnections().Conexao;
}

// New columns' first values, written table by table. A step that adds columns to a table of a
// shop's size (100,000 products) and fills each of them ("UPDATE PRODUTO SET X = 0 WHERE X IS
// NULL") rewrote every row once per column; the fills of a table wait instead, during a run of
// the script, until a statement names the table for anything but another new column (a data
// fix, an index, a required column) or a step reads the database itself, and are then written
// in one pass over the table. A later fill whose value reads a column still waiting goes after
// it.
struct Preenchimento
{
    QString coluna, valor;
};
struct PreenchimentosDaTabela
{
    QString tabela;
    QList<Preenchimento> colunas;
};
QList<PreenchimentosDaTabela> g_preenchimentos;
bool g_emExecucao = false;

bool nomeia(const QString &texto, const QString &nome)
{
    return QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(nome)),
                              QRegularExpression::CaseInsensitiveOption)
        .match(texto)
        .hasMatch();
}

void escreverPreenchimentos(qsizetype i);

// A text column retyped to the type it already has: the engine would take the statement and
// rebuild every index of the column (each run of the script, a sort of the whole table).
bool jaTemOTipo(const QString &texto, SqlConnection &conexao)
{
    static const QRegularExpression retipo(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(\\w+)\\s+TYPE\\s+(VARCHAR|CHAR)\\s*"
                       "\\(\\s*(\\d+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = retipo.match(texto);
    if (!m.hasMatch())
        return false;
    try {
        return conexao.exists(
            QStringLiteral("select 1 from RDB$RELATION_FIELDS RF join RDB$FIELDS F on "
                           "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = "
                           ":pa0 and RF.RDB$FIELD_NAME = :pa1 and F.RDB$FIELD_TYPE = :pa2 and "
                           "F.RDB$CHARACTER_LENGTH = :pa3"),
            {m.captured(1).toUpper(), m.captured(2).toUpper(),
             m.captured(3).compare(QLatin1String("VARCHAR"), Qt::CaseInsensitive) == 0 ? 37 : 14,
             m.captured(4).toInt()});
    } catch (const DatabaseError &) {
        return false;
    }
}

// The fills the statement depends on: those of the tables it names, unless it only adds a
// column to one of them or comments on it.
void escreverPreenchimentosDe(const QString &texto)
{
    static const QRegularExpression soColuna(
        QStringLiteral("^\\s*(?:ALTER\\s+TABLE\\s+\"?(\\w+)\"?\\s+ADD\\s+(?!CONSTRAINT\\b|PRIMARY\\b|"
                       "FOREIGN\\b|UNIQUE\\b|CHECK\\b)|COMMENT\\s+ON\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (soColuna.match(texto).hasMatch())
        return;
    for (qsizetype i = g_preenchimentos.size() - 1; i >= 0; --i) {
        if (i < g_preenchimentos.size() && nomeia(texto, g_preenchimentos[i].tabela))
            escreverPreenchimentos(i);
    }
}

void escreverTodosOsPreenchimentos()
{
    while (!g_preenchimentos.isEmpty())
        escreverPreenchimentos(0);
}

// Takes a new column's fill to write later: "UPDATE T SET C = V WHERE C IS NULL".
bool adiarPreenchimento(const QString &texto)
{
    static const QRegularExpression preenchimento(
        QStringLiteral("^\\s*UPDATE\\s+(\\w+)\\s+SET\\s+(\\w+)\\s*=\\s*(.+?)\\s+WHERE\\s+\\2\\s+IS\\s+"
                       "NULL\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = preenchimento.match(texto);
    if (!m.hasMatch())
        return false;
    const QString tabela = m.captured(1).toUpper();
    const QString coluna = m.captured(2).toUpper();
    const QString valor = m.captured(3).trimmed();
    // Only a plain value waits: a number, a text, another column or the date.
    static const QRegularExpression simples(
        QStringLiteral("^(?:-?\\d+(?:\\.\\d+)?|'[^']*'|[A-Za-z_][A-Za-z0-9_]*)$"));
    if (!simples.match(valor).hasMatch())
        return false;
    // The value reads what is already written.
    for (qsizetype i = g_preenchimentos.size() - 1; i >= 0; --i) {
        if (i >= g_preenchimentos.size())
            continue;
        const PreenchimentosDaTabela &p = g_preenchimentos[i];
        const bool le = nomeia(valor, p.tabela)
                        || (p.tabela == tabela
                            && std::any_of(p.colunas.begin(), p.colunas.end(),
                                           [&](const Preenchimento &c) { return nomeia(valor, c.coluna); }));
        if (le)
            escreverPreenchimentos(i);
    }
    auto p = std::find_if(g_preenchimentos.begin(), g_preenchimentos.end(),
                          [&](const PreenchimentosDaTabela &t) { return t.tabela == tabela; });
    if (p == g_preenchimentos.end()) {
        g_preenchimentos.append({tabela, {}});
        p = g_preenchimentos.end() - 1;
    }
    // The same fill again finds the column written.
    if (std::none_of(p->colunas.begin(), p->colunas.end(),
                     [&](const Preenchimento &c) { return c.coluna == coluna; }))
        p->colunas.append({coluna, valor});
    return true;
}

void escreverPreenchimentos(qsizetype i)
{
    const PreenchimentosDaTabela p = g_preenchimentos.takeAt(i);
    // Its own statements are written at once.
    g_emExecucao = false;
    const auto depois = qScopeGuard([] { g_emExecucao = true; });
    const auto um = [&](const Preenchimento &c) {
        return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(p.tabela, c.coluna, c.valor);
    };
    if (p.colunas.size() == 1) {
        ExecutarScript(um(p.colunas.first()), ligacao());
        return;
    }
    QStringList valores, vazias;
    for (const Preenchimento &c : p.colunas) {
        // Of the column's own type, so that any value the step gave compares with it.
        valores << QStringLiteral("%1 = COALESCE(%1, CAST(%2 AS TYPE OF COLUMN %3.%1))")
                       .arg(c.coluna, c.valor, p.tabela);
        vazias << c.coluna + QStringLiteral(" IS NULL");
    }
    // A column the engine refused (its table missing, a value of another type) is filled on
    // its own, as the step asked, and the others with it.
    if (ExecutarScript(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(p.tabela, valores.join(QStringLiteral(", ")),
                                vazias.join(QStringLiteral(" OR "))),
                       ligacao()))
        return;
    for (const Preenchimento &c : p.colunas)
        ExecutarScript(um(c), ligacao());
}

// The archive database may not exist or be out of reach: its statements then fail and are
// passed over. Any database that fails once reached stops the run.
bool isUnreachableArchive(const std::exception &error, const SqlConnection *conexao)
{
    return conexao != ligacao()
           && dynamic_cast<const FirebirdConnect::ConnectionError *>(&error);
}

} // namespace

bool ExecutarScript(const QString &texto, SqlConnection *conexao)
{
    // On the main database a statement whose object is already there is not sent: the engine
    // would refuse it, and the run would pass the refusal over.
    const bool principal = conexao == ligacao();
    if (principal && Upgrade::Catalogue::alreadyThere(texto, *conexao))
        return false;
    if (principal && g_emExecucao) {
        if (adiarPreenchimento(texto))
            return true;
        if (jaTemOTipo(texto, *conexao))
            return false;
        escreverPreenchimentosDe(texto);
    }
    WaitCursor wait(Qt::BusyCursor);
    if (!g_listeners.empty()) {
        g_progress.doing = Upgrade::describe(texto);
        report();
    }
    try {
        QElapsedTimer clock;
        clock.start();
        conexao->executeDirect(texto);
        timed("statement", texto, clock);
        if (principal)
            Upgrade::Catalogue::accepted(texto, *conexao);
        return true;
    } catch (const Error &e) {
        trace(texto, e);
        if (!isExpectedRefusal(e) && !isUnreachableArchive(e, conexao))
            stop(texto, e, conexao == ligacao());
        Messages::bringApplicationToFront();
        return false;
    }
}

bool ExecutarScriptMsg(const QString &texto, SqlConnection *conexao)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        conexao->executeDirect(texto);
        return true;
    } catch (const Error &e) {
        trace(texto, e);
        if (!isExpectedRefusal(e))
            stop(texto, e, conexao == ligacao());
        Messages::error(QStringLiteral("Erro SQL \"Script\":\n%1\nErro: %2").arg(texto, e.message()));
        return false;
    }
}

namespace Upgrade {

ProgressListener::ProgressListener(std::function<void(const Progress &)> listener)
    : m_listener(std::move(listener))
{
    g_listeners.push_back(&m_listener);
}

ProgressListener::~ProgressListener()
{
    std::erase(g_listeners, &m_listener);
}

QString progressLine(const Progress &progress)
{
    if (progress.steps <= 0)
        return progress.doing;
    QString line = QStringLiteral("Etapa %1 de %2").arg(progress.step).arg(progress.steps);
    if (progress.pass > 1)
        line += QStringLiteral(" (%1ª passagem)").arg(progress.pass);
    if (!progress.doing.isEmpty())
        line += QStringLiteral(": ") + progress.doing;
    return line;
}

QString describe(const QString &statement)
{
    static const QRegularExpression::PatternOptions options =
        QRegularExpression::CaseInsensitiveOption;
#define BRENTA_NAME "\"?([A-Za-z][A-Za-z0-9_$]*)\"?"
    static const struct
    {
        QRegularExpression pattern;
        const char *text; // %1, %2: the names the pattern takes
    } kinds[] = {
        {QRegularExpression(QStringLiteral("^\\s*(?:RE)?CREATE\\s+TABLE\\s+" BRENTA_NAME), options),
         "criando a tabela %1"},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|"
                                           "DESCENDING)\\s+)?INDEX\\s+" BRENTA_NAME
                                           "\\s+ON\\s+" BRENTA_NAME),
                            options),
         "criando o índice %1 de %2"},
        {QRegularExpression(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME
                                           "\\s+ADD\\s+CONSTRAINT\\s+" BRENTA_NAME),
                            options),
         "criando a chave %2 de %1"},
        {QRegularExpression(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME
                                           "\\s+ADD\\s+(?!PRIMARY\\b|FOREIGN\\b|UNIQUE\\b|CHECK\\b)"
                                           BRENTA_NAME),
                            options),
         "incluindo a coluna %2 em %1"},
        {QRegularExpression(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME), options),
         "alterando a tabela %1"},
        {QRegularExpression(QStringLiteral("^\\s*(?:UPDATE\\s+OR\\s+INSERT\\s+INTO|INSERT\\s+INTO)\\s+"
                                           BRENTA_NAME),
                            options),
         "gravando registros em %1"},
        {QRegularExpression(QStringLiteral("^\\s*(?:UPDATE|MERGE\\s+INTO)\\s+" BRENTA_NAME), options),
         "atualizando os registros de %1"},
        {QRegularExpression(QStringLiteral("^\\s*DELETE\\s+FROM\\s+" BRENTA_NAME), options),
         "removendo registros de %1"},
        {QRegularExpression(QStringLiteral("^\\s*SET\\s+STATISTICS\\s+INDEX\\s+" BRENTA_NAME), options),
         "atualizando as estatísticas do índice %1"},
    };
#undef BRENTA_NAME
    for (const auto &kind : kinds) {
        const QRegularExpressionMatch m = kind.pattern.match(statement);
        if (!m.hasMatch())
            continue;
        QString text = QString::fromUtf8(kind.text);
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            text = text.arg(m.captured(i).toUpper());
        return text;
    }
    return QStringLiteral("alterando a estrutura do banco de dados");
}

void stopOnLostDatabase(const std::exception &error)
{
    const auto *db = dynamic_cast<const DatabaseError *>(&error);
    if (dynamic_cast<const UpgradeError *>(&error))
        throw *static_cast<const UpgradeError *>(&error);
    if (db && FirebirdConnect::isLostDatabase(*db))
        stop(QString(), error, true);
}

namespace {

// The engine writes the main database file until its last attachment closes: every attachment
// of this program to it is closed, after refusing (with `emUso`, which names the file) while
// another connection holds it.
void closeAttachmentsOf(const QFileInfo &file, const QString &emUso)
{
    SqlConnection *main = mainConnection();
    main->open();
    const int others = main->value(QStringLiteral(
                                       "select count(*) from MON$ATTACHMENTS where "
                                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION and "
                                       "MON$SYSTEM_FLAG = 0"))
                           .toInt();
    SqlConnection *archive = archiveConnection();
    const bool archiveHere = archive && archive != main && archive->isOpen()
                             && QFileInfo(archive->params().database) == file;
    if (others > (archiveHere ? 1 : 0))
        throw UpgradeError(emUso.arg(file.absoluteFilePath()));
    main->close();
    if (archiveHere)
        archive->close();
}

// Refuses, before anything changes, when the disk lacks `needed` bytes beside the file.
void requireRoom(const QFileInfo &file, qint64 needed, const QString &paraQue)
{
    const QStorageInfo disk(file.absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < needed) {
        throw UpgradeError(
            QStringLiteral("Não há espaço em disco para atualizar o banco de dados com segurança: "
                           "são precisos %1 MB livres em %2 (%3) e há %4 MB. Nada foi alterado.")
                .arg(megabytes(needed), file.absolutePath(), paraQue,
                     megabytes(disk.bytesAvailable())));
    }
}

} // namespace

QString copyDatabase()
{
    SqlConnection *main = mainConnection();
    const ConnectionParams params = main->params();
    if (FirebirdConnect::serverOf(params.database))
        return QString();
    const QFileInfo file(params.database);
    closeAttachmentsOf(file, QStringLiteral("O banco de dados está em uso por outra conexão e "
                                            "não pode ser copiado antes da atualização:\n%1\n"
                                            "Feche as outras conexões e tente de novo. Nada foi "
                                            "alterado."));
    const qint64 size = file.size();
    requireRoom(file, size + size / kMarginDivisor + kFixedMargin,
                QStringLiteral("uma cópia do banco de dados e a margem para a atualização"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
    QString target;
    for (int n = 1; target.isEmpty() || QFileInfo::exists(target); ++n) {
        target = file.dir().filePath(file.completeBaseName() + QStringLiteral("-copia-") + stamp
                                     + (n > 1 ? '-' + QString::number(n) : QString()) + suffix);
    }
    Upgrade::removeAbandonedPartialCopies(file.absoluteFilePath());
    copyFile(file.absoluteFilePath(), target);
    Upgrade::keepNewestCopies(file.absoluteFilePath(), Upgrade::kCopiesKept);
    return target;
}

QString rewriteMarker()
{
    const QString database = mainConnection()->params().database;
    if (FirebirdConnect::serverOf(database))
        return QString();
    return QFileInfo(database).absoluteFilePath() + QStringLiteral(".regravar");
}

void rewriteDatabaseFile()
{
    SqlConnection *main = mainConnection();
    const ConnectionParams params = main->params();
    const QFileInfo file(params.database);
    const QString database = file.absoluteFilePath();
    const QString backupFile = database + QStringLiteral(".regravando.fbk");
    const QString partial = database + QStringLiteral(".regravando");
    closeAttachmentsOf(file, QStringLiteral("O banco de dados está em uso por outra conexão e "
                                            "não pode ser regravado:\n%1\nFeche as outras "
                                            "conexões e tente de novo."));
    // What a run cut short left behind.
    QFile::remove(backupFile);
    QFile::remove(partial);
    const qint64 size = file.size();
    requireRoom(file, 2 * size + kFixedMargin,
                QStringLiteral("o banco de dados é regravado sem os valores antigos das senhas"));
    WaitCursor wait(Qt::BusyCursor);
    try {
        FirebirdAdmin::backup(database, backupFile, params.user, params.password);
        FirebirdAdmin::restore(backupFile, partial, params.user, params.password);
    } catch (const DatabaseError &e) {
        QFile::remove(backupFile);
        QFile::remove(partial);
        throw UpgradeError(QStringLiteral("Não foi possível regravar o banco de dados %1 sem os "
                                          "valores antigos das senhas, que ficaram em claro no "
                                          "arquivo.\nErro: %2\nO banco de dados não foi "
                                          "alterado.")
                               .arg(database, e.message()));
    }
    QFile::remove(backupFile);
    QFile::setPermissions(partial, QFile::permissions(database));
    const QByteArray newName = QFile::encodeName(partial);
    const QByteArray name = QFile::encodeName(database);
    if (const int fd = ::open(newName.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // The old file takes the new one's place in one step (a database is always at its path);
    // its bytes, still reachable through the handle held, are overwritten before it goes, so
    // that what it held is not left on the disk for whoever reads it next.
    const int old = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (::rename(newName.constData(), name.constData()) != 0) {
        if (old >= 0)
            ::close(old);
        QFile::remove(partial);
        throw UpgradeError(QStringLiteral("Não foi possível pôr o banco de dados regravado no "
                                          "lugar de %1. O banco de dados não foi alterado.")
                               .arg(database));
    }
    if (old >= 0) {
        const QByteArray zeros(1 << 20, '\0');
        for (qint64 written = 0; written < size;) {
            const ssize_t n = ::pwrite(old, zeros.constData(),
                                       size_t(qMin<qint64>(zeros.size(), size - written)),
                                       off_t(written));
            if (n <= 0)
                break;
            written += n;
        }
        ::fsync(old);
        ::close(old);
    }
}

// After the database failed under the run: the file it left goes aside and the copy taken
// before the run is copied back to the database's path (the copy itself stays where the
// message says). Answers what the user is told.
QString putBackCopy(const QString &copy)
{
    SqlConnection *main = mainConnection();
    const QString database = QFileInfo(main->params().database).absoluteFilePath();
    main->releaseThreadConnection();
    if (SqlConnection *archive = archiveConnection();
        archive && QFileInfo(archive->params().database).absoluteFilePath() == database) {
        archive->releaseThreadConnection();
    }
    const QFileInfo file(database);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
    const QString failed = file.dir().filePath(file.completeBaseName() + QStringLiteral("-falha-")
                                               + stamp + suffix);
    const QString putBack = QStringLiteral("\nO banco de dados voltou a ser como estava antes da "
                                           "atualização.");
    if (!QFile::rename(database, failed))
        return QStringLiteral("\nNão use o banco de dados %1: copie sobre ele a cópia acima.")
            .arg(database);
    try {
        copyFile(copy, database);
    } catch (const UpgradeError &) {
        // A full disk has room for the copy once the damaged file is gone.
        QFile::remove(failed);
        try {
            copyFile(copy, database);
        } catch (const UpgradeError &) {
            return QStringLiteral("\nO banco de dados ficou danificado e não pôde ser posto de "
                                  "volta: libere espaço no disco e copie a cópia acima para %1.")
                .arg(database);
        }
        return putBack;
    }
    return putBack
           + QStringLiteral("\nO arquivo que a atualização deixou incompleto foi guardado em:\n%1")
                 .arg(failed);
}

SqlConnection *mainConnection()
{
    // A step that reads or writes the database itself finds the new columns filled.
    escreverTodosOsPreenchimentos();
    return ligacao();
}

SqlConnection *archiveConnection()
{
    return serverConnections().ConexaoDBNFe;
}

void run(std::initializer_list<const char *> statements)
{
    for (const char *s : statements)
        ExecutarScript(QString::fromUtf8(s), ligacao());
}

void run(const QString &statement)
{
    ExecutarScript(statement, ligacao());
}

void addColumn(const char *table, const char *column, const char *type, const char *defaultValue)
{
    run(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(QLatin1String(table), QLatin1String(column),
                                                        QString::fromUtf8(type)));
    if (defaultValue) {
        run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                .arg(QLatin1String(table), QLatin1String(column), QString::fromUtf8(defaultValue)));
    }
}

void addRequiredColumn(const char *table, const char *column, const char *type,
                       const char *defaultValue)
{
    addColumn(table, column, type, defaultValue);
    run(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL")
            .arg(QLatin1String(table), QLatin1String(column)));
}

void processMessages()
{
    QCoreApplication::processEvents();
}

QList<QStringList> referenceRows(const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Tabela de referência não encontrada: %1").arg(resource));
    QList<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        if (!line.isEmpty())
            rows << line.split(';');
    }
    return rows;
}

} // namespace Upgrade

namespace {

void refreshIndexStatistics()
{
    g_progress.doing = QStringLiteral("atualizando as estatísticas dos índices");
    report();
    try {
        IndexStatistics::refresh(*Upgrade::mainConnection());
        IndexStatistics::claimToday(*Upgrade::mainConnection());
    } catch (const DatabaseError &e) {
        // Only a failing database stops the upgrade; the daily refresh tries again.
        Upgrade::stopOnLostDatabase(e);
    }
}

// Payments without their receivable, or documents without their customer or supplier, that a
// run left as they were: the keys that refuse such rows wait for them.
void avisarPassosEmEspera()
{
    if (const QStringList pagamentos = pagamentosSemLancamento(); !pagamentos.isEmpty())
        Messages::warning(
            QStringLiteral("Atenção... Havia pagamentos de contas a receber cujo lançamento "
                           "tinha sido apagado por uma renegociação. Onde a cópia da "
                           "renegociação ainda tinha a parcela, ela voltou, quitada pelo que "
                           "foi pago; os que não puderam ser ligados a um lançamento ficaram "
                           "como estão, e o banco de dados só passará a recusar pagamentos "
                           "sem lançamento depois que forem resolvidos:\n")
            + pagamentos.join(QLatin1Char('\n')));
    if (const QStringList documentos = documentosSemCadastro(); !documentos.isEmpty())
        Messages::warning(
            QStringLiteral("Atenção... Há documentos de clientes ou fornecedores que foram "
                           "excluídos do cadastro. Eles ficaram como estão, e o banco de dados "
                           "só passará a recusar a exclusão de um cliente ou fornecedor que tem "
                           "esses documentos depois que eles forem ligados a um cadastro:\n")
            + documentos.join(QLatin1Char('\n')));
}

// While the run rewrites a shop's tables the file is written without waiting for the disk at
// each page: with synchronous writes each page a whole-table step changed went to the disk on
// its own, over and over (a 200 MB file took 32 GB of writes and minutes). Only over a file
// the run copied first: the copy is what a crash meanwhile goes back to. The run ends with the
// writes synchronous again and the file on the disk, whatever its outcome.
class WritesWithoutWaitingForTheDisk
{
public:
    explicit WritesWithoutWaitingForTheDisk(bool copied)
    {
        if (!copied)
            return;
        m_params = Upgrade::mainConnection()->params();
        try {
            FirebirdAdmin::setForcedWrites(m_params.database, m_params.user, m_params.password,
                                           false);
            m_on = true;
        } catch (const DatabaseError &) {
            // The run goes on as the file is set.
        }
    }
    ~WritesWithoutWaitingForTheDisk()
    {
        if (!m_on)
            return;
        try {
            FirebirdAdmin::setForcedWrites(m_params.database, m_params.user, m_params.password,
                                           true);
        } catch (const DatabaseError &) {
            // A database the run lost was put back from its copy, which has them on.
        }
        const QByteArray name = QFile::encodeName(QFileInfo(m_params.database).absoluteFilePath());
        if (const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    WritesWithoutWaitingForTheDisk(const WritesWithoutWaitingForTheDisk &) = delete;
    WritesWithoutWaitingForTheDisk &operator=(const WritesWithoutWaitingForTheDisk &) = delete;

private:
    ConnectionParams m_params;
    bool m_on = false;
};

} // namespace

void ExecutarReestruturacao()
{
    // A database at this build's structure whose last run left a step waiting for the user
    // (payments without their receivable, documents without their party) runs those steps
    // alone: nothing else changes.
    if (SchemaVersion::onlyWaitingSteps(*Upgrade::mainConnection())) {
        closingReceivablePaymentKey();
        closingPartyDocumentKeys();
        avisarPassosEmEspera();
        return;
    }
    g_progress = {0, 0, 0, QString()};

    // A database already at this program's structure has nothing to lose to the run: no copy.
    const bool atProgramVersion = !SchemaVersion::olderThanProgram(*Upgrade::mainConnection());
    // No copy and no file of the database keeps a secret in the clear.
    const bool selou = sealSecretsBeforeCopy();
    QString copia;
    try {
        copia = atProgramVersion ? QString() : Upgrade::copyDatabase();
    } catch (const UpgradeError &e) {
        if (!selou)
            throw;
        throw stoppedAfterSealing(e);
    }
    const WritesWithoutWaitingForTheDisk semEsperarODisco(!copia.isEmpty());
    const QString ondeEstaCopia =
        copia.isEmpty() ? QString()
                        : QStringLiteral("\nO banco de dados como estava antes da atualização foi "
                                         "copiado para:\n%1")
                              .arg(copia);
    try {
        Upgrade::runUntilSettled();
        // The run's data fixes and new indexes change what the engine knows of the indexes:
        // the searches' plans follow the data from the first start on.
        refreshIndexStatistics();
        // Numbers given twice before the database refused them stay as they were: the bank's
        // return cannot tell whose they are, and the user issues those boletos again.
        if (const QStringList repetidos = nossosNumerosRepetidos(); !repetidos.isEmpty())
            Messages::warning(
                QStringLiteral("Atenção... Há nossos números dados a lançamentos de mais de um "
                               "cliente na mesma conta bancária. Eles foram deixados como estão: "
                               "o retorno do banco não baixa esses boletos. Gere novamente a "
                               "remessa desses lançamentos e baixe à mão o que o banco já "
                               "pagou.\n")
                + repetidos.join(QLatin1Char('\n')));
        avisarPassosEmEspera();
    } catch (const UpgradeError &e) {
        const QString restauracao =
            e.databaseFailed() && !copia.isEmpty() ? Upgrade::putBackCopy(copia) : QString();
        throw UpgradeError(e.message() + ondeEstaCopia + restauracao, copia, e.databaseFailed());
    } catch (const DatabaseError &e) {
        throw UpgradeError(QStringLiteral("A atualização do banco de dados parou.\nErro: %1")
                                   .arg(e.message())
                               + ondeEstaCopia,
                           copia);
    }
}

namespace {

using Step = void (*)();

// The script's steps in their working order, then its closing statements. The last closing
// step comes after every row the steps above wrote with their keys.
const Step kSteps[] = {
    ReestruturarCobranca,
    ReestruturarLoteLancamentos,
    ReestruturarLog,
    ReestruturarTransportadora,
    ReestruturarPromocao,
    AtualizarDataUltimaEntrada,
    ReestruturarConfiguracoesGerais,
    ReestruturarIGPM,
    ReestruturarRefinanciamento,
    ReestruturarContratoRefinanciamento,
    ReestruturarNotaFiscal,
    ReestruturarCupomReferenciado,
    ReestruturarCupomItem,
    ReestruturarTransferenciaCentral,
    ReestruturarSubsetor,
    ReestruturarCadastros,
    ReestruturarRegistrosPadrao,
    ReestruturarPlanoConta,
    ReestruturarProdutoVip,
    ReestruturarUsuarioEmpresas,
    ReestruturarFornecedor,
    ReestruturarPedidoCompra,
    ReestruturarDescontoVip,
    ReestruturarEcfTipoPagto,
    ReestruturarApp,
    ReestruturarClinica,
    ReestruturarClinica2,
    ReestruturarFidelidade,
    ReestruturarRomaneio,
    ReestruturarContagemEstoque,
    ReestruturarEnderecoEstoque,
    ReestruturarVeiculosOS,
    ReestruturarCobrancaBancaria,
    ReestruturarTributacao,
    ReestruturarTransportadora,
    ReestruturarCFOP1,
    ReestruturarCFOP2,
    ReestruturarCFOP3,
    ReestruturarCFOP4,
    ReestruturarNFe,
    ReestruturarProduto,
    ReestruturarSAT,
    ReestruturarLoteamento,
    ReestruturarClienteAcompanhar,
    ReestruturarContasReceber,
    ReestruturarMesasPedidos,
    ReestruturarDifal,
    ReestruturarPdv,
    ReestruturarImobiliaria,
    ReestruturarVersao,
    AtualizarNumeroVersaoLocal,
    closingChequeFlags,
    closingSaleRates,
    closingPayableRates,
    closingBuffetRates,
    closingChequeRowAndAnticipation,
    closingPurchaseUnitsAndProducts,
    closingInvoiceOrder,
    closingPurchaseItemBalance,
    closingPaymentFormCash,
    closingProductMarkupAndSectors,
    closingSms,
    closingProductVip,
    closingCustomerVip,
    closingProductVip,
    closingCustomerVip,
    closingCustomerReminder,
    closingQuoteNumber,
    closingSupplierFollowUpTradeInMunicipality,
    closingSaleVolume,
    closingUserCashAuditor,
    closingCrmGenerators,
    closingChartOfAccountsCompany,
    closingCustomerMunicipalityTradeIn,
    closingSaleTradeTotal,
    closingLandLotEntryNote,
    closingSupplierTypeRow,
    closingSaleCarrierAndTotals,
    closingBillingPlaces,
    closingWin1252Columns,
    closingTriangularInvoiceFlags,
    closingNFeNumbers,
    closingRomaneioAddressText,
    closingNcmCodeIndex,
    closingStockCountAndShipping,
    closingProductSupplierIndex,
    closingBankStatementDayIndex,
    closingSalesReportIndexes,
    closingServiceOrderTransfer,
    closingAnticipationSummaryKey,
    closingSettlementRateScale,
    closingSettlementMovementKeys,
    closingReceivablePaymentStatementLink,
    closingReturnedChequePaymentStatementLink,
    closingRenegotiatedCharges,
    closingMunicipalities,
    closingDefaultCustomerType,
    closingNFeNumericCode,
    closingNotaOwnUse,
    closingNotaDuplicatas,
    closingNotaItemPricePlaces,
    closingSealedSecrets,
    closingReceivableDueDateIndex,
    closingCollectionTitles,
    closingCollectionReturns,
    closingCollectionReturnLines,
    closingSellerRegions,
    closingReceivablePaymentKey,
    closingLoginFailures,
    closingExactCustomerCredit,
    closingReturnExcessCredit,
    closingCollectionReturnLineCredits,
    closingUnidentifiedCreditUses,
    closingRefinancingOrigin,
    closingPartyDocumentKeys,
    closingProductSearchIndexes,
    closingPartySearchIndexes,
    closingPurchaseItemExported,
    closingAccountsSearchIndexes,
    closingDocumentMoneyWidths,
    closingAccentlessSearchIndexes,
    recordOfUpkeep,
    closingGeneratorsAboveSeededKeys,
};

} // namespace

void Upgrade::runScript()
{
    // What the database holds is read again at each run: the structure may have changed
    // since the last one.
    const Catalogue::Run catalogue;
    // The new columns' fills wait within the run; what a run that stopped left unwritten goes
    // with it.
    g_emExecucao = true;
    const auto fim = qScopeGuard([] {
        g_emExecucao = false;
        g_preenchimentos.clear();
    });
    ++g_progress.pass;
    g_progress.steps = int(std::size(kSteps));
    for (int i = 0; i < g_progress.steps; ++i) {
        g_progress.step = i + 1;
        g_progress.doing.clear();
        report();
        QElapsedTimer clock;
        clock.start();
        kSteps[i]();
        timed("step", QString::number(i + 1), clock);
    }
    escreverTodosOsPreenchimentos();
}

// The main client data module starts the upgrade when its version row asks for it.
// A database its version row says is already at this build's structure has nothing to
// change: the start reads the row and goes on.
static const bool registeredRunSchemaUpgrade =
    (runSchemaUpgrade =
         [] {
             SqlConnection &conexao = *serverConnections().Conexao;
             if (!SchemaVersion::olderThanProgram(conexao))
                 return;
             ExecutarReestruturacao();
             SchemaVersion::record(conexao);
         },
     true);
