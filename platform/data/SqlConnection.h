#pragma once

#include "platform/Exceptions.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// Where and as whom a connection logs in. A database text without a host opens the file with
// the embedded engine; "host:path" and "host/port:path" go to a server.
struct ConnectionParams
{
    QString database;
    QString user;
    QString password;
    QString role;
    QString driver = QStringLiteral("QIBASE");
    QString hostName; // used by drivers that take the host apart (QMYSQL)
    int port = -1;
    // Firebird: the database must be on a server, reached only with an SRP login over an
    // encrypted wire (a server whose address came from outside the installation).
    bool secureServer = false;
    // More connect options of the driver, "NAME=value;..." (QMYSQL: time limits).
    QString connectOptions;
};

using SqlParams = QMap<QString, QVariant>;

// One named database connection of the program ("KORVA", "DBNFE", ...). It opens on demand,
// with the parameters of its section in the connection file when asked to load them there.
// Qt's connections belong to the thread that made them, so each thread that uses a
// SqlConnection gets its own login with the same parameters.
class FirebirdCursorLogins;
class FirebirdRows;
class SqlSnapshot;

class SqlConnection
{
public:
    explicit SqlConnection(const QString &name);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    const QString &name() const { return m_name; }

    // Parameters used when the connection file leaves them out.
    void setDefaults(const ConnectionParams &defaults) { m_defaults = defaults; }
    const ConnectionParams &defaults() const { return m_defaults; }
    // When on, each connect reads the section named like the connection from the file
    // (keys Database, User_Name, Password, RoleName).
    void setLoadParamsOnConnect(bool on) { m_loadParamsOnConnect = on; }
    void setConnectionFile(const QString &path) { m_connectionFile = path; }
    QString connectionFile() const;
    // Explicit parameters win over the file (tests, the database location dialog).
    void setParams(const ConnectionParams &params);
    // Back to the defaults and the connection file.
    void clearParams();
    ConnectionParams params() const;

    // Seconds to wait for a database server before the connection is given up (0: the
    // engine's own limit). A file opened by the embedded engine is not waited for.
    void setConnectTimeout(int seconds) { m_connectTimeout = seconds; }
    int connectTimeout() const { return m_connectTimeout; }

    // Opens the current thread's login; throws DatabaseError when it cannot, a
    // FirebirdConnect::ConnectionError that names the fault when the engine told why.
    void open();
    // Closes the current thread's login (the others close with their threads).
    void close();
    bool isOpen() const;
    // Closes every login of this connection that belongs to the current thread and forgets it.
    void releaseThreadConnection();

    // The current thread's Qt connection, opened on demand.
    QSqlDatabase database();

    // Statements. Values in a list bind to :pa0, :pa1, ... in order; a map binds by name.
    // Every failure throws DatabaseError with the database's own message.
    int execute(const QString &sql, const QVariantList &pa = {});
    int execute(const QString &sql, const SqlParams &named);
    // A statement without parameters run in a transaction of its own, outside any business
    // transaction, through the engine's own interface where it is Firebird: its failures carry
    // the engine's error codes.
    void executeDirect(const QString &sql);
    QVariant value(const QString &sql, const QVariantList &pa = {});
    QVariant value(const QString &sql, const SqlParams &named);
    bool exists(const QString &sql, const QVariantList &pa = {});
    // An executed, forward-only query positioned before its first row.
    QSqlQuery query(const QString &sql, const QVariantList &pa = {});
    QSqlQuery query(const QString &sql, const SqlParams &named);
    // The result columns of an executed query. Firebird's driver asks the catalogue for the
    // precision of every decimal column each time: the answer is kept per statement text
    // until the connection opens anew or a statement that may change the tables runs.
    QSqlRecord columns(const QSqlQuery &query);

    // Transactions nest: only the outermost begin/commit reach the database.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    // A number of the current thread's outermost transaction, new for each one (0 outside any):
    // what was read inside one may be trusted while the same number stands.
    quint64 transactionSerial() const;

    // A query kept open to be read later (a dataset reading its rows in packets), known by its
    // owner. Before a login of this connection closes, the owner is told to finish reading
    // (connectionGoing false); when the connection itself goes, to let go of the query (true).
    using ReaderRelease = std::function<void(bool connectionGoing)>;
    void holdReader(const void *owner, ReaderRelease release);
    void releaseReader(const void *owner);

    // A reading that several statements share, seeing the database as it stood when it began
    // (see SqlSnapshot); none outside Firebird, or inside a business transaction, whose
    // writes only its own login sees.
    std::unique_ptr<SqlSnapshot> snapshot();

    // The logins kept for the threads that read the runs of a long list at once (Firebird
    // only), shared with those threads: they go when the current thread's login closes, when
    // the parameters change and with the connection.
    std::shared_ptr<FirebirdCursorLogins> readingLogins() const { return m_readingLogins; }

    // The rows of a look-up run again and again with new values (the counter's barcode), read
    // on a login of its own whose statement stays prepared and whose read-only read-committed
    // transaction stays open from one look-up to the next (FirebirdCursorLogin::keptRows):
    // none of the transaction's start and end per look-up, which a database with synchronous
    // writes waits for on the disk. Nothing (the caller reads the usual way) inside a business
    // transaction, whose writes only its own login sees; on another thread than the one that
    // asked first; for a database this way does not reach; or when a value or a column is one
    // it leaves to the driver. The login lets its statement and transaction go when the
    // look-ups pause, and goes when this connection's login closes, when the parameters change
    // and before a change of the structure goes through this connection.
    std::unique_ptr<FirebirdRows> keptRows(const QString &sql, const SqlParams &values);
    void releaseKeptReading();

    // Whether a result column is a fixed-width text, whose values the driver pads.
    static bool isFixedChar(const QSqlField &field);
    // A value with the padding of fixed-width texts removed.
    static QVariant unpadded(const QSqlField &field, const QVariant &value);

    // The message of a failed Qt call, as the database wrote it.
    static QString errorText(const QSqlError &error);

private:
    friend class SqlSnapshot;
    QString threadConnectionName() const;
    // The login of that name of the current thread, made and opened on demand with the
    // connection's parameters.
    QSqlDatabase openLogin(const QString &name);
    QSqlQuery prepareAndRunOn(QSqlDatabase db, const QString &sql, const SqlParams &given,
                              bool bind);
    // Ends the snapshot logins of the current thread that wait idle.
    void closeIdleSnapshots();
    void releaseReaders(bool connectionGoing);
    bool runAsMetadata(const QString &sql);
    QSqlQuery prepareAndRun(const QString &sql, const SqlParams &given, bool bind);
    // Refuses (DatabaseError) a number its parameter's column cannot hold, before the
    // prepared statement is run.
    void checkNumbers(const QSqlQuery &prepared, const QString &sql, const SqlParams &values);
    void forgetColumns();

    QString m_name;
    QString m_instanceTag;
    ConnectionParams m_defaults;
    bool m_loadParamsOnConnect = true;
    bool m_hasExplicitParams = false;
    ConnectionParams m_explicit;
    QString m_connectionFile;
    int m_connectTimeout = 5;
    QMap<QString, int> m_transactionDepth; // per thread connection name
    QMap<QString, quint64> m_transactionSerial;
    quint64 m_lastTransactionSerial = 0;
    QSet<QString> m_rollbackOnly;
    std::vector<std::pair<const void *, ReaderRelease>> m_readers;
    QMutex m_columnsLock;
    QHash<QString, QSqlRecord> m_columns;
    struct ParameterLimits; // what each statement text's parameters hold, kept as m_columns
    std::unique_ptr<ParameterLimits> m_parameterLimits;
    std::shared_ptr<FirebirdCursorLogins> m_readingLogins;
    struct KeptReading;
    std::unique_ptr<KeptReading> m_kept;
    QMap<QString, QStringList> m_idleSnapshots; // per thread connection name
    int m_lastSnapshot = 0;
};

// The reading of a list whose statements must agree with one another (its packets, its parts,
// its last rows read backwards): one read-only snapshot transaction on a login of the
// connection's own, kept for the current thread from one list to the next. Its queries may be
// open at once and read in any order while it lives. It holds back the engine's clean-up of
// old row versions for every workstation while it lasts: end it as soon as the list is read,
// or when the list waits for its user. Lives on the thread that made it, within the
// connection's life.
class SqlSnapshot
{
public:
    ~SqlSnapshot();
    SqlSnapshot(const SqlSnapshot &) = delete;
    SqlSnapshot &operator=(const SqlSnapshot &) = delete;

    // A select run in the snapshot, positioned before its first row; values bound by name.
    QSqlQuery query(const QString &sql, const SqlParams &named);
    // Ends the transaction (its queries let go first) and gives the login back.
    void end();
    bool active() const { return m_active; }

private:
    friend class SqlConnection;
    SqlSnapshot(SqlConnection &connection, const QString &login);

    SqlConnection &m_connection;
    QString m_login;
    QString m_thread; // the thread connection name the login belongs to
    bool m_active = false;
};

// Encloses a value in single quotes, doubling the quotes inside it: the one way a text from a
// user or a file may enter SQL text.
QString QuotedStr(const QString &value);

// A named parameter of a statement's text (":name", outside quoted texts and names): where it
// stands (the colon included) and its name without the colon.
struct SqlNamedParameter
{
    qsizetype at = 0;
    qsizetype length = 0;
    QString name;
};
// The statement's named parameters, in the order they stand.
QList<SqlNamedParameter> sqlNamedParameters(const QString &sql);

// The longest text a search compares with: far beyond any column a user searches, and well
// within what the engine takes in one statement.
constexpr int kMaxSearchText = 1000;

// Why a text typed for a search cannot go to the database, in the user's terms ("Atenção..."),
// or empty when it can: a broken character (half of a pair of UTF-16 units), a control
// character, a character the database's code page (Windows-1252) does not hold, or more than
// kMaxSearchText characters.
QString searchTextProblem(const QString &text);

// Commits on commit(); rolls back when it goes out of scope without one, so a posting that
// touches several tables never stays half done.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlConnection &connection);
    ~SqlTransaction();
    void commit();

private:
    SqlConnection &m_connection;
    bool m_done = false;
};
