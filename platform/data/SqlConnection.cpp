#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"

#include "platform/data/Concorrencia.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/FirebirdClientSettings.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/FirebirdCursorLogin.h"
#include "platform/data/FirebirdRows.h"
#include "platform/data/FirebirdTransactions.h"
#include "platform/data/ParameterLimits.h"
#include "platform/os/Cp1252.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

QAtomicInt g_instanceCounter;

// Only data-changing statements have a row count; asking for one of DDL makes the driver warn.
int rowsAffected(QSqlQuery &q, const QString &sql)
{
    static const QRegularExpression dml(QStringLiteral("^\\s*(insert|update|delete|merge)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch() ? q.numRowsAffected() : 0;
}

// A failure of a Qt call, with the engine's SQLCODE where the driver gave one.
DatabaseError driverError(const QSqlError &error)
{
    return erroDoBanco(error);
}

SqlParams positional(const QVariantList &pa)
{
    SqlParams named;
    for (int i = 0; i < pa.size(); ++i)
        named.insert(QStringLiteral(":pa%1").arg(i), pa[i]);
    return named;
}

} // namespace

QList<SqlNamedParameter> sqlNamedParameters(const QString &sql)
{
    QList<SqlNamedParameter> found;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            found.append({i, j - i, sql.mid(i + 1, j - i - 1)});
            i = j - 1;
        }
    }
    return found;
}

QString QuotedStr(const QString &value)
{
    QString out = value;
    out.replace('\'', QStringLiteral("''"));
    return '\'' + out + '\'';
}

namespace {

QString describeCharacter(char32_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// The first half-pair or NUL of a text, described; empty when there is none. Either one would
// reach the engine as something else than what was typed.
QString brokenCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0)
            return describeCharacter(c.unicode());
    }
    return QString();
}

} // namespace

QString searchTextProblem(const QString &text)
{
    if (text.size() > kMaxSearchText) {
        return QStringLiteral("Atenção... O texto da pesquisa é longo demais: são %1 caracteres "
                              "e o máximo é %2.")
            .arg(text.size())
            .arg(kMaxSearchText);
    }
    QStringList refused;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        QString shown;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            shown = text.mid(i, 2) + QStringLiteral(" (") + describeCharacter(code) + ')';
            ++i;
        } else if (c.isSurrogate() || code < 0x20 || code == 0x7F) {
            shown = describeCharacter(code);
        } else if (!Cp1252::canEncode(QString(c))) {
            shown = QString(c) + QStringLiteral(" (") + describeCharacter(code) + ')';
        }
        if (!shown.isEmpty() && !refused.contains(shown))
            refused << shown;
    }
    if (refused.isEmpty())
        return QString();
    return QStringLiteral("Atenção... O texto da pesquisa tem caracteres que o banco de dados não "
                          "aceita: %1. Apague-os e pesquise de novo.")
        .arg(refused.join(QStringLiteral(", ")));
}

struct SqlConnection::ParameterLimits
{
    QHash<QString, QList<ParameterLimit>> byStatement;
};

struct SqlConnection::KeptReading
{
    std::unique_ptr<FirebirdCursorLogin> login;
    Qt::HANDLE thread = nullptr;
    bool unusable = false; // the database is not one this way reaches
    std::unique_ptr<QTimer> pause;
};

namespace {

// How long the look-ups may pause before the kept login lets its statement and transaction go.
constexpr int kKeptReadingPauseMs = 60000;

} // namespace

SqlConnection::SqlConnection(const QString &name)
    : m_name(name), m_instanceTag(QString::number(g_instanceCounter.fetchAndAddRelaxed(1))),
      m_parameterLimits(std::make_unique<ParameterLimits>()),
      m_readingLogins(std::make_shared<FirebirdCursorLogins>())
{
}

SqlConnection::~SqlConnection()
{
    releaseReaders(true);
    m_readingLogins->clear();
    m_kept.reset();
    // Qt wants connections removed only when no query is alive; the owner destroys the
    // connection after its datasets, so this is the last user.
    const QStringList names = QSqlDatabase::connectionNames();
    const QString prefix = m_name + '@' + m_instanceTag + '#';
    for (const QString &n : names) {
        if (n.startsWith(prefix)) {
            {
                QSqlDatabase db = QSqlDatabase::database(n, false);
                if (db.isOpen())
                    db.close();
            }
            QSqlDatabase::removeDatabase(n);
        }
    }
}

QString SqlConnection::connectionFile() const
{
    return m_connectionFile.isEmpty() ? ProgramFolder::path() + "dbxconnections.ini"
                                      : m_connectionFile;
}

void SqlConnection::setParams(const ConnectionParams &params)
{
    m_explicit = params;
    m_hasExplicitParams = true;
    m_readingLogins->clear();
    m_kept.reset();
}

void SqlConnection::clearParams()
{
    m_hasExplicitParams = false;
    m_readingLogins->clear();
    m_kept.reset();
}

std::unique_ptr<FirebirdRows> SqlConnection::keptRows(const QString &sql, const SqlParams &values)
{
    if (inTransaction())
        return nullptr;
    if (!m_kept) {
        m_kept = std::make_unique<KeptReading>();
        m_kept->thread = QThread::currentThreadId();
        const ConnectionParams p = params();
        m_kept->unusable = !FirebirdCursorLogin::serves(p);
    }
    KeptReading &k = *m_kept;
    if (k.unusable || k.thread != QThread::currentThreadId())
        return nullptr;
    // A value the usual way refuses is refused there, with its message.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->typeId() == QMetaType::QString && !brokenCharacter(it->toString()).isEmpty())
            return nullptr;
    }
    try {
        if (!k.login)
            k.login = std::make_unique<FirebirdCursorLogin>(params());
        std::unique_ptr<FirebirdRows> rows = k.login->keptRows(sql, values);
        if (!k.pause) {
            k.pause = std::make_unique<QTimer>();
            k.pause->setSingleShot(true);
            QObject::connect(k.pause.get(), &QTimer::timeout, [this] {
                if (m_kept && m_kept->login)
                    m_kept->login->idle();
            });
        }
        k.pause->start(kKeptReadingPauseMs);
        return rows;
    } catch (const DatabaseError &) {
        // The usual way reads it, and meets and reports whatever failed.
        k.login.reset();
        return nullptr;
    }
}

void SqlConnection::releaseKeptReading()
{
    if (m_kept)
        m_kept->login.reset();
}

ConnectionParams SqlConnection::params() const
{
    if (m_hasExplicitParams)
        return m_explicit;
    ConnectionParams p = m_defaults;
    if (m_loadParamsOnConnect) {
        const IniFile ini(connectionFile());
        auto take = [&](const char *key, QString &target) {
            const QString v = ini.readString(m_name, QString::fromLatin1(key));
            if (!v.isEmpty())
                target = v;
        };
        take("Database", p.database);
        take("User_Name", p.user);
        take("Password", p.password);
        take("RoleName", p.role);
        take("HostName", p.hostName);
    }
    return p;
}

QString SqlConnection::threadConnectionName() const
{
    return m_name + '@' + m_instanceTag + '#'
           + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

QSqlDatabase SqlConnection::database()
{
    return openLogin(threadConnectionName());
}

QSqlDatabase SqlConnection::openLogin(const QString &cn)
{
    QSqlDatabase db = QSqlDatabase::database(cn, false);
    if (!db.isValid()) {
        const ConnectionParams p = params();
        db = QSqlDatabase::addDatabase(p.driver, cn);
    }
    if (!db.isOpen()) {
        forgetColumns();
        const ConnectionParams p = params();
        if (p.database.isEmpty())
            throw DatabaseError(QStringLiteral("Banco de dados não configurado para a conexão %1.")
                                    .arg(m_name));
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        if (!p.hostName.isEmpty())
            db.setHostName(p.hostName);
        if (p.port > 0)
            db.setPort(p.port);
        std::optional<FirebirdClientSettings> secure;
        if (p.driver == QLatin1String("QIBASE") && p.secureServer) {
            if (!FirebirdConnect::serverOf(p.database))
                throw DatabaseError(QStringLiteral("A conexão remota precisa do endereço de um "
                                                   "servidor: \"%1\".")
                                        .arg(p.database));
            secure.emplace(FirebirdClientSettings::secureServer());
        }
        if (p.driver == QLatin1String("QIBASE") && p.password.isEmpty()
            && FirebirdConnect::serverOf(p.database)) {
            // The program brings no password of its own: a server's is the installation's.
            const DatabaseError cause(QStringLiteral("Senha do banco de dados não configurada."),
                                      {}, 0);
            throw FirebirdConnect::ConnectionError(
                FirebirdConnect::Fault::Login,
                QStringLiteral("A senha do banco de dados no servidor não está configurada.\n"
                               "Informe-a em Password, na seção DEFAULTS (ou na seção %1) do "
                               "arquivo %2, e abra o programa de novo.")
                    .arg(m_name, connectionFile()),
                cause);
        }
        if (p.driver == QLatin1String("QMYSQL")) {
            // Encrypted where the maker's server offers it, in the clear where it does not (the
            // server's certificate is not checked: what the update installs is checked by its
            // signature). Naming the ciphers is what makes the client library ask for TLS.
            QString options = QStringLiteral("SSL_CIPHER=HIGH:!aNULL:!MD5");
            if (!p.connectOptions.isEmpty())
                options += QLatin1Char(';') + p.connectOptions;
            db.setConnectOptions(options);
        }
        if (p.driver == QLatin1String("QIBASE")) {
            QString options = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
            if (!p.role.isEmpty() && p.role != QLatin1String("RoleName"))
                options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + p.role;
            db.setConnectOptions(options);
            // The engine waits minutes for a server that does not answer: find out first,
            // within the time limit, whether one does.
            if (m_connectTimeout > 0 && FirebirdConnect::serverOf(p.database))
                FirebirdConnect::check(p.database, p.user, p.password, m_connectTimeout);
        }
        if (!db.open()) {
            const DatabaseError failure = driverError(db.lastError());
            // The driver tells only that the connection failed; the engine's codes say why.
            if (p.driver == QLatin1String("QIBASE"))
                FirebirdConnect::check(p.database, p.user, p.password, m_connectTimeout);
            throw failure;
        }
    }
    return db;
}

void SqlConnection::open()
{
    database();
}

void SqlConnection::holdReader(const void *owner, ReaderRelease release)
{
    releaseReader(owner);
    m_readers.emplace_back(owner, std::move(release));
}

void SqlConnection::releaseReader(const void *owner)
{
    std::erase_if(m_readers, [owner](const auto &r) { return r.first == owner; });
}

void SqlConnection::releaseReaders(bool connectionGoing)
{
    // Each owner lets go of its entry while it is told.
    while (!m_readers.empty()) {
        auto [owner, release] = std::move(m_readers.back());
        m_readers.pop_back();
        try {
            release(connectionGoing);
        } catch (...) {
            // A reader that cannot finish keeps the rows it has.
        }
    }
}

void SqlConnection::close()
{
    const QString cn = threadConnectionName();
    if (!QSqlDatabase::contains(cn))
        return;
    releaseReaders(false);
    m_readingLogins->clear();
    releaseKeptReading();
    closeIdleSnapshots();
    QSqlDatabase db = QSqlDatabase::database(cn, false);
    if (db.isOpen())
        db.close();
    forgetColumns();
    m_transactionDepth.remove(cn);
    m_rollbackOnly.remove(cn);
}

bool SqlConnection::isOpen() const
{
    const QString cn = threadConnectionName();
    return QSqlDatabase::contains(cn) && QSqlDatabase::database(cn, false).isOpen();
}

void SqlConnection::releaseThreadConnection()
{
    const QString cn = threadConnectionName();
    if (!QSqlDatabase::contains(cn))
        return;
    releaseReaders(false);
    releaseKeptReading();
    closeIdleSnapshots();
    {
        QSqlDatabase db = QSqlDatabase::database(cn, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(cn);
    forgetColumns();
    m_transactionDepth.remove(cn);
    m_rollbackOnly.remove(cn);
}

bool SqlConnection::isFixedChar(const QSqlField &field)
{
    constexpr int kFirebirdText = 452; // SQL_TEXT: CHAR(n)
    return field.metaType().id() == QMetaType::QString && (field.typeID() & ~1) == kFirebirdText;
}

QVariant SqlConnection::unpadded(const QSqlField &field, const QVariant &value)
{
    if (!isFixedChar(field) || value.isNull())
        return value;
    QString text = value.toString();
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

QString SqlConnection::errorText(const QSqlError &error)
{
    QString t = error.databaseText().trimmed();
    if (t.isEmpty())
        t = error.driverText().trimmed();
    if (t.isEmpty())
        t = error.text().trimmed();
    return t;
}

namespace {

// Whether a statement only reads or writes rows; anything else may change the tables.
bool isDataStatement(const QString &sql)
{
    static const QRegularExpression data(
        QStringLiteral("^\\s*(select|insert|update|delete|merge|with|execute\\s+procedure)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return data.match(sql).hasMatch();
}

// Statement texts whose columns are kept; past it the list starts again.
constexpr int kKeptColumnSets = 512;

// Runs a statement, again while another workstation's lock keeps it from running (the engine
// waits for the lock a slice at a time, and the window paints between two slices) or while the
// other transaction committed the row meanwhile: run again, the statement works from what was
// committed, as a statement of a read-committed transaction should. A failed run leaves nothing
// behind. Past the lock time the record is in use, and the statement fails saying so.
void runWaitingForLocks(QSqlQuery &q, const std::function<bool()> &run)
{
    EsperaPorTrava espera;
    for (espera.tentativa(); !run(); espera.tentativa())
        espera.again(q.lastError());
}

// The statement with every placeholder whose value is null replaced by NULL. The driver sends
// a bound null to a NOT NULL column as an empty text or 0, so the database would never refuse
// it; written in the text, the null is seen for what it is.
QString nullsInText(const QString &sql, const SqlParams &named, SqlParams &rest)
{
    QString out;
    out.reserve(sql.size());
    qsizetype from = 0;
    for (const SqlNamedParameter &p : sqlNamedParameters(sql)) {
        const auto it = named.constFind(QLatin1Char(':') + p.name);
        if (it != named.constEnd() && (!it->isValid() || it->isNull())) {
            out += QStringView(sql).mid(from, p.at - from);
            out += QStringLiteral("NULL");
            from = p.at + p.length;
        }
    }
    out += QStringView(sql).mid(from);
    for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
        if (it->isValid() && !it->isNull())
            rest.insert(it.key(), it.value());
    }
    return out;
}

} // namespace

QSqlQuery SqlConnection::prepareAndRun(const QString &sql, const SqlParams &given, bool bind)
{
    return prepareAndRunOn(database(), sql, given, bind);
}

QSqlQuery SqlConnection::prepareAndRunOn(QSqlDatabase db, const QString &sql,
                                         const SqlParams &given, bool bind)
{
    // A broken character would reach the engine changed (and can swallow the placeholders
    // after it): it is refused here, whatever screen let it through.
    QString broken = brokenCharacter(sql);
    for (auto it = given.begin(); broken.isEmpty() && it != given.end(); ++it) {
        if (it->typeId() == QMetaType::QString)
            broken = brokenCharacter(it->toString());
    }
    if (!broken.isEmpty()) {
        throw DatabaseError(QStringLiteral("O comando tem um caractere inválido (%1) e não foi "
                                           "enviado ao banco de dados.")
                                .arg(broken));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    struct ForgetColumnsAfter
    {
        SqlConnection *connection;
        ~ForgetColumnsAfter()
        {
            if (connection)
                connection->forgetColumns();
        }
    } forgetAfter{isDataStatement(sql) ? nullptr : this};
    if (!bind) {
        runWaitingForLocks(q, [&] { return q.exec(sql); });
        return q;
    }
    SqlParams named;
    for (auto it = given.begin(); it != given.end(); ++it)
        named.insert(it.key().startsWith(':') ? it.key() : ':' + it.key(), it.value());
    SqlParams values;
    const QString text = nullsInText(sql, named, values);
    if (values.isEmpty()) {
        runWaitingForLocks(q, [&] { return q.exec(text); });
        return q;
    }
    if (!q.prepare(text))
        throw driverError(q.lastError());
    checkNumbers(q, text, values);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bindValue(it.key(), it.value());
    runWaitingForLocks(q, [&] { return q.exec(); });
    return q;
}

int SqlConnection::execute(const QString &sql, const QVariantList &pa)
{
    if (pa.isEmpty() && runAsMetadata(sql))
        return 0;
    QSqlQuery q = prepareAndRun(sql, positional(pa), !pa.isEmpty());
    return rowsAffected(q, sql);
}

bool SqlConnection::runAsMetadata(const QString &sql)
{
    // The driver commits a statement after running it and loses the transaction when that
    // commit fails, which is where Firebird reports most metadata errors: such a failure
    // would pass for success and leave locks behind. Metadata statements outside a business
    // transaction therefore run through the engine's own interface.
    if (inTransaction() || isDataStatement(sql))
        return false;
    QSqlDatabase db = database();
    if (db.driverName() != QLatin1String("QIBASE"))
        return false;
    forgetColumns();
    // A kept look-up's statement holds the tables it reads.
    releaseKeptReading();
    FirebirdAdmin::executeImmediate(db.driver()->handle().toUInt(), sql);
    forgetColumns();
    return true;
}

void SqlConnection::executeDirect(const QString &sql)
{
    QSqlDatabase db = database();
    if (inTransaction() || db.driverName() != QLatin1String("QIBASE")) {
        execute(sql);
        return;
    }
    forgetColumns();
    releaseKeptReading();
    FirebirdAdmin::executeImmediate(db.driver()->handle().toUInt(), sql);
    forgetColumns();
}

QSqlRecord SqlConnection::columns(const QSqlQuery &query)
{
    const QString statement = query.lastQuery();
    {
        QMutexLocker lock(&m_columnsLock);
        const auto kept = m_columns.constFind(statement);
        if (kept != m_columns.constEnd())
            return *kept;
    }
    QSqlRecord found = query.record();
    if (statement.isEmpty() || !query.isActive())
        return found;
    QMutexLocker lock(&m_columnsLock);
    if (m_columns.size() >= kKeptColumnSets)
        m_columns.clear();
    m_columns.insert(statement, found);
    return found;
}

void SqlConnection::forgetColumns()
{
    QMutexLocker lock(&m_columnsLock);
    m_columns.clear();
    m_parameterLimits->byStatement.clear();
}

namespace {

// The columns of a Firebird table as its catalogue declares them.
QList<DeclaredColumn> declaredColumns(SqlConnection &connection, const QString &table)
{
    QList<DeclaredColumn> columns;
    QSqlQuery q = connection.query(
        QStringLiteral("select trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                       "coalesce(F.RDB$FIELD_SUB_TYPE, 0), coalesce(F.RDB$FIELD_PRECISION, 0), "
                       "-coalesce(F.RDB$FIELD_SCALE, 0) from RDB$RELATION_FIELDS RF join "
                       "RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "where RF.RDB$RELATION_NAME = :pa0"),
        QVariantList{table});
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                        q.value(3).toInt(), q.value(4).toInt()});
    return columns;
}

} // namespace

SqlStatement::SqlStatement(SqlConnection &connection, const QString &sql)
    : m_sql(sql), m_query(connection.database())
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw driverError(m_query.lastError());
    CatalogueReader catalogue;
    if (m_query.driver() && m_query.driver()->dbmsType() == QSqlDriver::Interbase)
        catalogue = [&connection](const QString &table) {
            return declaredColumns(connection, table);
        };
    m_limits = parameterLimits(m_query, sql, catalogue);
    // The limits stand in the order of the placeholders: which value each one checks.
    for (const SqlNamedParameter &p : sqlNamedParameters(sql))
        m_values << (p.name.startsWith(QLatin1String("pa")) ? p.name.mid(2).toInt() : -1);
}

SqlStatement::~SqlStatement() = default;

void SqlStatement::run(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const QString placeholder = QStringLiteral(":pa%1").arg(i);
        if (!v.isValid() || v.isNull())
            throw DatabaseError(
                QStringLiteral("O valor %1 de um comando preparado está em branco.").arg(placeholder));
        if (v.typeId() == QMetaType::QString) {
            const QString broken = brokenCharacter(v.toString());
            if (!broken.isEmpty())
                throw DatabaseError(QStringLiteral("O comando tem um caractere inválido (%1) e "
                                                   "não foi enviado ao banco de dados.")
                                        .arg(broken));
        }
    }
    for (int i = 0; i < m_values.size() && i < m_limits.size(); ++i) {
        const int index = m_values[i];
        if (index < 0 || index >= values.size())
            continue;
        const QString problem =
            numberProblem(m_limits[i], QStringLiteral(":pa%1").arg(index), values[index]);
        if (!problem.isEmpty())
            throw DatabaseError(problem);
    }
    m_query.finish();
    if (m_names.size() < values.size()) {
        for (int i = int(m_names.size()); i < values.size(); ++i)
            m_names << QStringLiteral(":pa%1").arg(i);
    }
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(m_names[i], values[i]);
    runWaitingForLocks(m_query, [this] { return m_query.exec(); });
}

int SqlStatement::execute(const QVariantList &values)
{
    run(values);
    return rowsAffected(m_query, m_sql);
}

QSqlQuery &SqlStatement::query(const QVariantList &values)
{
    run(values);
    return m_query;
}

void SqlConnection::checkNumbers(const QSqlQuery &prepared, const QString &sql,
                                 const SqlParams &values)
{
    // Only numbers can be out of a column's range, and only texts may not be the number or
    // date they are bound to; other values need no look.
    bool numbers = false;
    for (const QVariant &v : values) {
        const int type = v.typeId();
        if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
            || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::ULongLong || type == QMetaType::QString) {
            numbers = true;
            break;
        }
    }
    if (!numbers)
        return;
    QList<ParameterLimit> limits;
    {
        QMutexLocker lock(&m_columnsLock);
        const auto kept = m_parameterLimits->byStatement.constFind(sql);
        if (kept != m_parameterLimits->byStatement.constEnd())
            limits = *kept;
    }
    if (limits.isEmpty()) {
        // Only Firebird's catalogue is read here; another database's statements get their
        // parameters named, and no number that is not one goes to them either.
        CatalogueReader catalogue;
        if (prepared.driver() && prepared.driver()->dbmsType() == QSqlDriver::Interbase)
            catalogue = [this](const QString &table) { return declaredColumns(*this, table); };
        limits = parameterLimits(prepared, sql, catalogue);
        QMutexLocker lock(&m_columnsLock);
        if (m_parameterLimits->byStatement.size() >= kKeptColumnSets)
            m_parameterLimits->byStatement.clear();
        m_parameterLimits->byStatement.insert(sql, limits);
    }
    const QList<SqlNamedParameter> placeholders = sqlNamedParameters(sql);
    for (int i = 0; i < placeholders.size() && i < limits.size(); ++i) {
        const QString name = QLatin1Char(':') + placeholders[i].name;
        const auto value = values.constFind(name);
        if (value == values.constEnd())
            continue;
        const QString problem = numberProblem(limits[i], name, *value);
        if (!problem.isEmpty())
            throw DatabaseError(problem);
    }
}

int SqlConnection::execute(const QString &sql, const SqlParams &named)
{
    if (named.isEmpty() && runAsMetadata(sql))
        return 0;
    QSqlQuery q = prepareAndRun(sql, named, !named.isEmpty());
    return rowsAffected(q, sql);
}

QVariant SqlConnection::value(const QString &sql, const QVariantList &pa)
{
    return value(sql, positional(pa));
}

QVariant SqlConnection::value(const QString &sql, const SqlParams &named)
{
    QSqlQuery q = prepareAndRun(sql, named, !named.isEmpty());
    if (!q.next()) {
        // A row the engine refused to hand over (a lock, a conflict) is no missing row.
        if (q.lastError().isValid())
            throw driverError(q.lastError());
        return QVariant();
    }
    return unpadded(q.record().field(0), q.value(0));
}

bool SqlConnection::exists(const QString &sql, const QVariantList &pa)
{
    QSqlQuery q = prepareAndRun(sql, positional(pa), !pa.isEmpty());
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw driverError(q.lastError());
    return false;
}

QSqlQuery SqlConnection::query(const QString &sql, const QVariantList &pa)
{
    return prepareAndRun(sql, positional(pa), !pa.isEmpty());
}

QSqlQuery SqlConnection::query(const QString &sql, const SqlParams &named)
{
    return prepareAndRun(sql, named, !named.isEmpty());
}

void SqlConnection::beginTransaction()
{
    const QString cn = threadConnectionName();
    int &depth = m_transactionDepth[cn];
    if (depth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw driverError(db.lastError());
        m_transactionSerial[cn] = ++m_lastTransactionSerial;
    }
    ++depth;
}

void SqlConnection::commit()
{
    const QString cn = threadConnectionName();
    int &depth = m_transactionDepth[cn];
    if (depth <= 0)
        return;
    if (--depth > 0)
        return;
    QSqlDatabase db = database();
    if (m_rollbackOnly.remove(cn)) {
        db.rollback();
        throw DatabaseError(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    if (!db.commit()) {
        const DatabaseError failure = driverError(db.lastError());
        db.rollback();
        throw failure;
    }
}

void SqlConnection::rollback()
{
    const QString cn = threadConnectionName();
    int &depth = m_transactionDepth[cn];
    if (depth <= 0)
        return;
    // An inner rollback dooms the whole unit of work; the outermost level undoes it.
    if (--depth > 0) {
        m_rollbackOnly.insert(cn);
        return;
    }
    m_rollbackOnly.remove(cn);
    QSqlDatabase db = QSqlDatabase::database(cn, false);
    if (db.isOpen())
        db.rollback();
}

bool SqlConnection::inTransaction() const
{
    return m_transactionDepth.value(threadConnectionName()) > 0;
}

quint64 SqlConnection::transactionSerial() const
{
    const QString cn = threadConnectionName();
    return m_transactionDepth.value(cn) > 0 ? m_transactionSerial.value(cn) : 0;
}

// --- snapshots ------------------------------------------------------------------------------

namespace {

// Snapshot logins kept idle per thread: as many as a few screens' lists read at once.
constexpr int kMostIdleSnapshots = 3;

} // namespace

std::unique_ptr<SqlSnapshot> SqlConnection::snapshot()
{
    if (inTransaction() || database().driverName() != QLatin1String("QIBASE"))
        return nullptr;
    const QString cn = threadConnectionName();
    QStringList &idle = m_idleSnapshots[cn];
    const QString login = idle.isEmpty()
                              ? cn + QStringLiteral("#lista") + QString::number(++m_lastSnapshot)
                              : idle.takeLast();
    QSqlDatabase db;
    try {
        db = openLogin(login);
    } catch (...) {
        QSqlDatabase::removeDatabase(login);
        throw;
    }
    bool started = false;
    {
        const FirebirdTransactions::ReadOnlySnapshot readOnly;
        started = db.transaction();
    }
    if (!started) {
        const DatabaseError failure = driverError(db.lastError());
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(login);
        throw failure;
    }
    std::unique_ptr<SqlSnapshot> out(new SqlSnapshot(*this, login));
    out->m_thread = cn;
    out->m_active = true;
    return out;
}

void SqlConnection::closeIdleSnapshots()
{
    const QStringList idle = m_idleSnapshots.take(threadConnectionName());
    for (const QString &login : idle) {
        {
            QSqlDatabase db = QSqlDatabase::database(login, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(login);
    }
}

SqlSnapshot::SqlSnapshot(SqlConnection &connection, const QString &login)
    : m_connection(connection), m_login(login)
{
}

SqlSnapshot::~SqlSnapshot()
{
    try {
        end();
    } catch (...) {
    }
}

QSqlQuery SqlSnapshot::query(const QString &sql, const SqlParams &named)
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("A leitura da lista já terminou."));
    return m_connection.prepareAndRunOn(QSqlDatabase::database(m_login, false), sql, named,
                                        !named.isEmpty());
}

void SqlSnapshot::end()
{
    if (!m_active)
        return;
    m_active = false;
    bool kept = false;
    {
        QSqlDatabase db = QSqlDatabase::database(m_login, false);
        // Read only: ending it changes nothing, whichever way; a login whose end failed is
        // not kept.
        if (db.isOpen() && db.commit()
            && m_connection.m_idleSnapshots.value(m_thread).size() < kMostIdleSnapshots) {
            m_connection.m_idleSnapshots[m_thread] << m_login;
            kept = true;
        } else if (db.isOpen()) {
            db.rollback();
            db.close();
        }
    }
    if (!kept)
        QSqlDatabase::removeDatabase(m_login);
}

SqlTransaction::SqlTransaction(SqlConnection &connection) : m_connection(connection)
{
    m_connection.beginTransaction();
}

SqlTransaction::~SqlTransaction()
{
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
        }
    }
}

void SqlTransaction::commit()
{
    m_done = true;
    m_connection.commit();
}
