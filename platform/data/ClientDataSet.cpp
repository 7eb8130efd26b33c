#include "platform/data/ClientDataSet.h"

#include "platform/data/Concorrencia.h"

#include "platform/data/FirebirdCursorLogin.h"
#include "platform/data/FirebirdRows.h"
#include "platform/data/NullValue.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <cmath>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

struct ClientDataSet::Record
{
    std::vector<QVariant> values;
    std::vector<QVariant> original; // values as loaded, kept while the row has a pending change
    std::vector<bool> assigned;     // inserted rows: the fields that were given a value
    UpdateStatus status = UpdateStatus::Unmodified;
    bool pending = false; // an insert not yet posted
    quint64 seq = 0;
};

// Where each field's value is in the answer's columns, and the fixed-width codes the rows
// share.
struct ClientDataSet::RowReader
{
    std::vector<int> column;
    std::vector<bool> padded;
    QHash<QStringView, QString> codes;
};

// The query of a dataset reading in packets, positioned after the last row read.
struct ClientDataSet::Pending
{
    QSqlQuery query;
    std::unique_ptr<FirebirdRows> direct; // the query's rows read past the driver, where they can be
    RowReader reader;
    SqlConnection *connection = nullptr;

    bool read(ClientDataSet &ds, int limit, std::vector<std::unique_ptr<Record>> &out)
    {
        return direct ? ds.readRows(reader, *direct, limit, out) : ds.readRows(reader, query, limit, out);
    }
    // The database's message when the rows stopped on a failure.
    QString failure() const
    {
        if (direct)
            return direct->error();
        return query.lastError().isValid() ? SqlConnection::errorText(query.lastError()) : QString();
    }
};

// A list read in packets: its statement, run once for each set of values (one for a plain
// open), the sets one after another, all in one snapshot of the database.
struct ClientDataSet::ListReading
{
    std::unique_ptr<SqlSnapshot> snapshot;
    SqlConnection *connection = nullptr;
    QString sql;
    std::vector<SqlParams> sets;
    size_t nextSet = 0;               // the set whose query opens next
    std::unique_ptr<Pending> forward; // the set being read, none between two sets
    QSqlRecord columns;               // of the first set's answer
    // The last rows, read backwards ahead of the rows before them: where they begin in the
    // view (-1: they were not), and how many rows of each identity the reading forward will
    // meet among them, and leave out.
    int gapAt = -1;
    QHash<QString, int> tail;
};

namespace {

int g_listPauseMs = 60000;

// Where the list of the order a select ends in begins, and the list's items as written (each
// with its direction); nothing when the text does not end in such an order (none, or one
// followed by anything, or rows limited by the text).
struct FinalOrder
{
    qsizetype at = -1;
    QStringList items;
};

std::optional<FinalOrder> finalOrder(const QString &sql)
{
    // The top level of the text: outside quotes and brackets.
    QList<qsizetype> commas;
    qsizetype orderAt = -1;
    int depth = 0;
    QChar quote;
    const QString upper = sql.toUpper();
    const auto wordAt = [&](qsizetype i, QLatin1StringView word) {
        return upper.mid(i, word.size()) == word && (i == 0 || !upper[i - 1].isLetterOrNumber())
               && (i + word.size() >= upper.size() || !(upper[i + word.size()].isLetterOrNumber()
                                                       || upper[i + word.size()] == u'_'));
    };
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const QChar c = upper[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c.isLetter()) {
            if (wordAt(i, QLatin1StringView("NULLS"))) {
                // "NULLS FIRST" / "NULLS LAST" of an order: not a limit of rows.
                i += 5;
                while (i < upper.size() && upper[i].isSpace())
                    ++i;
                while (i + 1 < upper.size() && upper[i + 1].isLetter())
                    ++i;
                continue;
            }
            for (const auto word : {QLatin1StringView("ROWS"), QLatin1StringView("FIRST"),
                                    QLatin1StringView("SKIP"), QLatin1StringView("FETCH"),
                                    QLatin1StringView("OFFSET"), QLatin1StringView("PLAN"),
                                    QLatin1StringView("FOR"), QLatin1StringView("WITH")}) {
                if (wordAt(i, word))
                    return std::nullopt;
            }
            if (wordAt(i, QLatin1StringView("ORDER"))) {
                qsizetype j = i + 5;
                while (j < upper.size() && upper[j].isSpace())
                    ++j;
                if (!wordAt(j, QLatin1StringView("BY")))
                    return std::nullopt;
                orderAt = j + 2;
                commas.clear();
                i = j + 1;
            } else if (orderAt >= 0 && (wordAt(i, QLatin1StringView("UNION"))
                                        || wordAt(i, QLatin1StringView("WHERE"))
                                        || wordAt(i, QLatin1StringView("FROM")))) {
                return std::nullopt; // the order of a part, not of the whole answer
            }
            while (i + 1 < upper.size() && (upper[i + 1].isLetterOrNumber() || upper[i + 1] == u'_'))
                ++i;
        } else if (depth == 0 && c == u',' && orderAt >= 0) {
            commas << i;
        }
    }
    if (orderAt < 0 || !quote.isNull() || depth != 0)
        return std::nullopt;
    FinalOrder order{orderAt, {}};
    QList<qsizetype> bounds = commas;
    bounds.prepend(orderAt - 1);
    bounds.append(sql.size());
    for (qsizetype k = 0; k + 1 < bounds.size(); ++k)
        order.items << sql.mid(bounds[k] + 1, bounds[k + 1] - bounds[k] - 1).trimmed();
    return order;
}

// The order of a select turned round, or nothing when its text does not end in an order the
// dataset can turn round.
QString reversedOrder(const QString &sql)
{
    const std::optional<FinalOrder> order = finalOrder(sql);
    if (!order)
        return QString();
    QString out = sql.left(order->at);
    for (qsizetype k = 0; k < order->items.size(); ++k) {
        QString item = order->items[k];
        QString nulls;
        static const QRegularExpression nullsAt(QStringLiteral("\\s+NULLS\\s+(FIRST|LAST)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (const auto m = nullsAt.match(item); m.hasMatch()) {
            nulls = m.captured(1).compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral(" NULLS LAST")
                        : QStringLiteral(" NULLS FIRST");
            item.chop(m.capturedLength());
        }
        bool descending = false;
        static const QRegularExpression directionAt(
            QStringLiteral("\\s+(ASC|ASCENDING|DESC|DESCENDING)$"),
            QRegularExpression::CaseInsensitiveOption);
        if (const auto m = directionAt.match(item); m.hasMatch()) {
            descending = m.captured(1).startsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
            item.chop(m.capturedLength());
        }
        if (item.trimmed().isEmpty())
            return QString();
        out += (k ? QStringLiteral(", ") : QStringLiteral(" ")) + item
               + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + nulls;
    }
    return out;
}

// Whether a select's final order begins with these fields, ascending, in their order (a
// column named with its table's alias counts as the field).
bool orderBeginsWith(const QString &sql, const QStringList &fields)
{
    const std::optional<FinalOrder> order = finalOrder(sql);
    if (!order || order->items.size() < fields.size())
        return false;
    static const QRegularExpression plain(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*)(?:\\s+ASC(?:ENDING)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const QRegularExpressionMatch m = plain.match(order->items[k]);
        if (!m.hasMatch() || m.captured(1).compare(fields[k], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

// The sets of openInParts after the first, read by a few threads, each on a login of its own
// and taking the next set not yet begun when it has read one: at most concurrentReads() sets
// are read at once, so the engine's sorts of a long period split in many sets stay in its
// memory. A thread only fills the rows of the set it reads, handing them over in runs as it
// reads them, and says when the set is done; the dataset may calculate rows handed over while
// it waits, and takes the rows of a set once it is done, in the sets' order.
struct ClientDataSet::PartReads
{
    struct Part
    {
        std::vector<std::unique_ptr<Record>> rows; // guarded by mutex until done
        std::exception_ptr failure;
        bool done = false;   // guarded by mutex
        size_t prepared = 0; // rows the dataset has already calculated (its thread only)
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Part> parts;
    std::vector<SqlParams> values; // each set's parameter values
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::atomic<size_t> begun{0}; // sets a thread has taken
    size_t next = 0;  // the set whose rows join next
    size_t taken = 0; // rows of it already joined

    // Starts the threads. recordFrom reads only the fields' definitions, which stay as they
    // are while the dataset is open.
    PartReads(const ClientDataSet &ds, const QString &sql, std::vector<SqlParams> sets,
              const RowReader &reader, const SqlConnection &connection)
        : parts(sets.size()), values(std::move(sets))
    {
        const ConnectionParams login = connection.params();
        const QString loginName = connection.name();
        const int timeout = connection.connectTimeout();
        // The logins of the connection's earlier readings, kept for the next (the pool
        // outlives the connection while a thread holds it).
        std::shared_ptr<FirebirdCursorLogins> logins = connection.readingLogins();
        const size_t count = std::min(values.size(), size_t(ClientDataSet::concurrentReads()));
        for (size_t t = 0; t < count; ++t) {
            threads.emplace_back([this, &ds, sql, login, loginName, timeout, logins,
                                  mine = reader]() mutable {
                std::optional<SqlConnection> own;
                std::unique_ptr<FirebirdCursorLogin> cursorLogin;
                bool halfway = false; // a cursor of this login was left before its end
                const bool cursors = FirebirdCursorLogin::serves(login);
                for (size_t i = begun++; i < parts.size() && !stop; i = begun++) {
                    Part &part = parts[i];
                    std::exception_ptr failure;
                    std::vector<std::unique_ptr<Record>> run;
                    const auto handOver = [&] {
                        const std::lock_guard lock(mutex);
                        for (std::unique_ptr<Record> &r : run)
                            part.rows.push_back(std::move(r));
                        run.clear();
                        changed.notify_all();
                    };
                    constexpr size_t kRun = 256;
                    try {
                        QSqlQuery q;
                        std::unique_ptr<FirebirdRows> direct;
                        if (cursors) {
                            if (!cursorLogin)
                                cursorLogin = logins->take(login);
                            direct = cursorLogin->rows(sql, values[i]);
                        }
                        if (!direct) {
                            if (!own) {
                                own.emplace(loginName);
                                own->setParams(login);
                                own->setConnectTimeout(timeout);
                            }
                            q = own->query(sql, values[i]);
                            direct = FirebirdRows::of(q);
                        }
                        if (direct) {
                            bool ended = false;
                            while (!stop) {
                                if (!direct->next()) {
                                    ended = true;
                                    break;
                                }
                                run.push_back(ds.recordFrom(mine, *direct));
                                if (run.size() == kRun)
                                    handOver();
                            }
                            halfway = halfway || !ended;
                            if (!direct->error().isEmpty())
                                throw DatabaseError(direct->error());
                        } else {
                            while (!stop && q.next()) {
                                run.push_back(ds.recordFrom(mine, q));
                                if (run.size() == kRun)
                                    handOver();
                            }
                            if (q.lastError().isValid())
                                throw erroDoBanco(q.lastError());
                        }
                    } catch (...) {
                        failure = std::current_exception();
                        // The next set tries a login of its own again: one that failed is not
                        // kept.
                        own.reset();
                        cursorLogin.reset();
                    }
                    handOver();
                    const std::lock_guard lock(mutex);
                    part.failure = failure;
                    part.done = true;
                    changed.notify_all();
                }
                // A reading stopped halfway leaves its cursor open: that login is not kept.
                // One whose sets all ended is kept, even when the list was closed meanwhile
                // (the last rows taken, the list closes before this thread gets here).
                if (!halfway)
                    logins->giveBack(std::move(cursorLogin));
            });
        }
    }
    ~PartReads()
    {
        stop = true;
        for (std::thread &t : threads)
            t.join();
    }
    // Whether set i is done, waiting for it at most waitMs milliseconds (without end when
    // negative). Rows handed over meanwhile, of set i first and then of the sets after it,
    // go through prepare (when given), once each.
    bool waitFor(size_t i, int waitMs, const std::function<void(Record &)> &prepare)
    {
        const auto deadline = std::chrono::steady_clock::now()
                              + std::chrono::milliseconds(std::max(waitMs, 0));
        Part &part = parts[i];
        // A set at or after i with rows handed over but not yet prepared (the end when none).
        const auto toPrepare = [this, i, &prepare] {
            size_t j = i;
            while (prepare && j < parts.size() && parts[j].prepared == parts[j].rows.size())
                ++j;
            return prepare ? j : parts.size();
        };
        std::unique_lock lock(mutex);
        for (;;) {
            if (part.done)
                return true;
            if (const size_t j = toPrepare(); j < parts.size()) {
                Part &other = parts[j];
                std::vector<Record *> handed;
                for (size_t k = other.prepared; k < other.rows.size(); ++k)
                    handed.push_back(other.rows[k].get());
                lock.unlock();
                for (Record *r : handed)
                    prepare(*r);
                lock.lock();
                other.prepared += handed.size();
                // The time given holds for the calculating too (the screen stays responsive).
                if (waitMs >= 0 && !part.done && std::chrono::steady_clock::now() >= deadline)
                    return false;
                continue;
            }
            if (waitMs < 0)
                changed.wait(lock);
            else if (changed.wait_until(lock, deadline) == std::cv_status::timeout
                     && !part.done && toPrepare() == parts.size())
                return false;
        }
    }
};

namespace {

using NullValue::isNull;

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb;
    return a == b;
}

int compareForSort(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (a.metaType().id()) {
    case QMetaType::QString: {
        const int c = b.metaType().id() == QMetaType::QString
                          ? QString::compare(*static_cast<const QString *>(a.constData()),
                                             *static_cast<const QString *>(b.constData()),
                                             caseInsensitive ? Qt::CaseInsensitive
                                                             : Qt::CaseSensitive)
                          : QString::compare(a.toString(), b.toString(),
                                             caseInsensitive ? Qt::CaseInsensitive
                                                             : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Bool: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDate: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QTime: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        const int c = QString::compare(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

// One sort key's values of every row: as numbers where every value is a number, a date, a time
// or null (dates by their day, times and moments by their milliseconds), ordered exactly as
// compareForSort orders them; as the values themselves otherwise.
class SortKey
{
public:
    template <typename Rows, typename ValueOf>
    void read(const Rows &rows, ValueOf valueOf)
    {
        m_values.reserve(rows.size());
        for (const auto *r : rows)
            m_values.push_back(valueOf(r));
        m_numbers.reserve(m_values.size());
        m_null.reserve(m_values.size());
        int kind = -1; // the one type of the non-null values
        for (const QVariant &v : m_values) {
            const bool null = isNull(v);
            m_null.push_back(null);
            if (null) {
                m_numbers.push_back(0);
                continue;
            }
            const int type = numberKind(v);
            if (type < 0 || (kind >= 0 && type != kind)) {
                m_numbers.clear();
                m_null.clear();
                return;
            }
            kind = type;
            m_numbers.push_back(asNumber(v));
        }
        m_values.clear();
    }
    int compare(size_t a, size_t b, bool caseInsensitive) const
    {
        if (m_numbers.empty())
            return compareForSort(m_values[a], m_values[b], caseInsensitive);
        if (m_null[a] || m_null[b])
            return m_null[a] == m_null[b] ? 0 : (m_null[a] ? -1 : 1);
        const double x = m_numbers[a], y = m_numbers[b];
        return x < y ? -1 : (x > y ? 1 : 0);
    }

private:
    // 0: numbers, 1: dates, 2: times, 3: moments; -1: compared as values.
    static int numberKind(const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Bool:
            return 0;
        case QMetaType::QDate:
            return 1;
        // An invalid time or moment orders before every valid one, which no number says.
        case QMetaType::QTime:
            return v.toTime().isValid() ? 2 : -1;
        case QMetaType::QDateTime:
            return v.toDateTime().isValid() ? 3 : -1;
        default:
            return -1;
        }
    }
    static double asNumber(const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::QDate:
            return double(v.toDate().toJulianDay());
        case QMetaType::QTime:
            return double(v.toTime().msecsSinceStartOfDay());
        case QMetaType::QDateTime:
            return double(v.toDateTime().toMSecsSinceEpoch());
        default:
            return v.toDouble();
        }
    }

    std::vector<QVariant> m_values;
    std::vector<double> m_numbers;
    std::vector<bool> m_null;
};

QStringList splitNames(const QString &names)
{
    QStringList out;
    for (const QString &n : names.split(';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

FieldType typeFromSql(const QSqlField &f, int &size, int &precision)
{
    switch (f.metaType().id()) {
    case QMetaType::Short:
        return FieldType::SmallInt;
    case QMetaType::Int:
        return FieldType::Integer;
    case QMetaType::LongLong:
        return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        if (f.precision() > 0) {
            size = f.precision();
            precision = f.length() > 0 ? f.length() : 18;
            return FieldType::BCD;
        }
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QString:
        if (f.length() <= 0 || f.length() > 32000)
            return FieldType::Memo;
        size = f.length();
        return FieldType::String;
    default:
        size = f.length();
        return FieldType::String;
    }
}

// Keeps only the parameters that the statement names, so that a dataset can carry values
// for several texts.
SqlParams paramsUsedBy(const QString &sql, const SqlParams &params)
{
    SqlParams out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        QString name = it.key();
        if (name.startsWith(':'))
            name.remove(0, 1);
        const QRegularExpression re(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(name)),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(sql).hasMatch())
            out.insert(':' + name, it.value());
    }
    return out;
}

} // namespace

ClientDataSet::ClientDataSet(const QString &name, QObject *owner) : QObject(owner)
{
    setObjectName(name);
}

ClientDataSet::~ClientDataSet()
{
    if (m_masterConnection)
        disconnect(m_masterConnection);
    dropPending();
}

// --- structure -----------------------------------------------------------------------------

Field *ClientDataSet::addField(const FieldDef &def)
{
    if (active())
        throw DataSetError(QStringLiteral("Não é possível incluir campos num dataset aberto: %1").arg(name()));
    if (m_fieldIndex.contains(def.name.toUpper()))
        throw DataSetError(QStringLiteral("Campo duplicado '%1' em %2").arg(def.name, name()));
    m_fields.push_back(std::make_unique<Field>(this, def, int(m_fields.size())));
    m_fieldIndex.insert(def.name.toUpper(), int(m_fields.size()) - 1);
    m_fieldIndex.insert(def.name, int(m_fields.size()) - 1);
    if (def.kind == FieldKind::Calculated && !def.internalCalc)
        m_plainCalculated.push_back(m_fields.size() - 1);
    m_persistentFields = true;
    return m_fields.back().get();
}

void ClientDataSet::declareFields(const QString &declaration)
{
    for (const FieldDef &def : parseFieldDefs(declaration))
        addField(def);
}

Field *ClientDataSet::findField(const QString &name) const
{
    // Handlers name fields as they were declared; only other spellings pay for the upper case.
    auto it = m_fieldIndex.find(name);
    if (it == m_fieldIndex.end())
        it = m_fieldIndex.find(name.toUpper());
    return it == m_fieldIndex.end() ? nullptr : m_fields[size_t(*it)].get();
}

Field *ClientDataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DataSetError(QStringLiteral("%1: Campo '%2' não encontrado").arg(this->name(), name));
    return f;
}

Field *ClientDataSet::fieldByLiteral(const char *name) const
{
    const auto it = m_literalIndex.constFind(name);
    if (it != m_literalIndex.cend())
        return m_fields[size_t(*it)].get();
    Field *f = fieldByName(QString::fromLatin1(name));
    m_literalIndex.insert(name, f->index());
    return f;
}

std::vector<Field *> ClientDataSet::fields() const
{
    std::vector<Field *> out;
    out.reserve(m_fields.size());
    for (const auto &f : m_fields)
        out.push_back(f.get());
    return out;
}

void ClientDataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.startsWith(':') ? name : ':' + name, value);
}

// --- open and close ------------------------------------------------------------------------

void ClientDataSet::buildFieldsFrom(const QSqlRecord &rec)
{
    m_fields.clear();
    m_fieldIndex.clear();
    m_literalIndex.clear();
    m_plainCalculated.clear();
    // A column the answer repeats ("select * from a, b" with a column in both) is known by its
    // name the first time and by the name with "_1", "_2"... after, as declared fields name it.
    QHash<QString, int> repeats;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField sf = rec.field(i);
        FieldDef def;
        def.name = sf.name().toUpper();
        if (m_fieldIndex.contains(def.name)) {
            def.name += QLatin1Char('_') + QString::number(++repeats[def.name]);
            // A column of the answer already called so keeps the name.
            if (m_fieldIndex.contains(def.name) || rec.indexOf(def.name) >= 0)
                continue;
        }
        def.type = typeFromSql(sf, def.size, def.precision);
        m_fields.push_back(std::make_unique<Field>(this, def, int(m_fields.size())));
        m_fieldIndex.insert(def.name, int(m_fields.size()) - 1);
    }
    m_persistentFields = false;
}

void ClientDataSet::loadRows(const QString &sql, const SqlParams &params, bool append, int packet)
{
    if (!m_provider || !m_provider->connection())
        throw DataSetError(QStringLiteral("%1: sem provedor de dados").arg(name()));
    if (sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: sem texto de comando").arg(name()));
    SqlConnection *connection = m_provider->connection();
    if (packet > 0 && startList(sql, {paramsUsedBy(sql, params)}, packet, append))
        return;
    if (m_keepPrepared && packet <= 0 && !append && sql == m_keptSql) {
        if (std::unique_ptr<FirebirdRows> kept =
                connection->keptRows(sql, paramsUsedBy(sql, params))) {
            RowReader reader = prepareRows(m_keptColumns, false);
            readRows(reader, *kept, -1, m_records);
            if (const QString failure = kept->error(); !failure.isEmpty())
                throw DatabaseError(failure);
            return;
        }
    }
    auto pending = std::make_unique<Pending>(
        Pending{connection->query(sql, paramsUsedBy(sql, params)), nullptr, RowReader{}, connection});
    const QSqlRecord columns = connection->columns(pending->query);
    if (m_keepPrepared) {
        m_keptSql = sql;
        m_keptColumns = columns;
    }
    pending->reader = prepareRows(columns, append);
    pending->direct = FirebirdRows::of(pending->query);
    keepReading(std::move(pending));
}

void ClientDataSet::keepReading(std::unique_ptr<Pending> pending)
{
    pending->read(*this, -1, m_records);
    // Rows that stopped on a failure are not the whole answer.
    if (const QString failure = pending->failure(); !failure.isEmpty())
        throw DatabaseError(failure);
}

bool ClientDataSet::startList(const QString &sql, const std::vector<SqlParams> &sets, int packet,
                              bool append)
{
    SqlConnection *connection = m_provider->connection();
    std::unique_ptr<SqlSnapshot> snapshot = connection->snapshot();
    if (!snapshot)
        return false;
    endList();
    m_resume.reset();
    m_list = std::make_unique<ListReading>();
    m_list->snapshot = std::move(snapshot);
    m_list->connection = connection;
    m_list->sql = sql;
    m_list->sets = sets;
    // The first set's columns make the fields (unless they are the dataset's own already).
    m_list->forward = std::make_unique<Pending>(
        Pending{m_list->snapshot->query(sql, sets.front()), nullptr, RowReader{}, connection});
    m_list->nextSet = 1;
    m_list->columns = connection->columns(m_list->forward->query);
    m_list->forward->reader = prepareRows(m_list->columns, append);
    m_list->forward->direct = FirebirdRows::of(m_list->forward->query);
    // An open shows rows when there are any: a first set without a row would make the whole
    // answer look empty (no current row, at its end).
    if (readForward(packet, m_records)) {
        endList();
        return true;
    }
    // The snapshot must not outlive its connection: when the connection closes the list is
    // let go as after a pause, and when it goes for good the reading ends.
    connection->holdReader(this, [this](bool connectionGoing) {
        if (connectionGoing) {
            m_list.reset();
            m_resume.reset();
            return;
        }
        pauseList();
    });
    if (!m_pause) {
        m_pause = new QTimer(this);
        m_pause->setSingleShot(true);
        connect(m_pause, &QTimer::timeout, this, [this] { pauseList(); });
    }
    m_pause->start(g_listPauseMs);
    return true;
}

bool ClientDataSet::readForward(int limit, std::vector<std::unique_ptr<Record>> &out)
{
    ListReading &list = *m_list;
    int read = 0;
    while (limit < 0 || read < limit) {
        if (!list.forward) {
            if (list.nextSet >= list.sets.size())
                return true;
            const SqlParams &values = list.sets[list.nextSet++];
            list.forward = std::make_unique<Pending>(Pending{list.snapshot->query(list.sql, values),
                                                             nullptr, RowReader{}, list.connection});
            list.forward->reader = prepareRows(list.connection->columns(list.forward->query), true);
            list.forward->direct = FirebirdRows::of(list.forward->query);
        }
        std::vector<std::unique_ptr<Record>> rows;
        const bool ended = list.forward->read(*this, limit < 0 ? -1 : limit - read, rows);
        QString failure;
        if (ended) {
            failure = list.forward->failure();
            list.forward.reset();
        }
        for (std::unique_ptr<Record> &r : rows) {
            if (!list.tail.isEmpty()) {
                const auto seen = list.tail.find(rowIdentity(*r));
                if (seen != list.tail.end()) {
                    if (--*seen == 0)
                        list.tail.erase(seen);
                    continue; // already among the last rows
                }
            }
            out.push_back(std::move(r));
            ++read;
        }
        // Rows that stopped on a failure are not the whole answer (those read stay).
        if (!failure.isEmpty())
            throw DatabaseError(failure);
        // A packet ends with its set: the next set's query (and the engine's sort of its rows)
        // waits until rows are asked for again.
        if (ended && limit > 0 && read > 0)
            break;
    }
    return !list.forward && list.nextSet >= list.sets.size();
}

bool ClientDataSet::readTail()
{
    if (!m_list || m_list->gapAt >= 0 || m_packetRecords <= 0)
        return false;
    ListReading &list = *m_list;
    const QString backwards = reversedOrder(list.sql);
    if (backwards.isEmpty())
        return false;
    // The last set with rows among those not yet read to their end, read backwards.
    const size_t current = list.forward ? list.nextSet - 1 : list.nextSet;
    std::vector<std::unique_ptr<Record>> rows;
    size_t from = list.sets.size();
    for (size_t set = list.sets.size(); set-- > current && rows.empty();) {
        from = set;
        QSqlQuery q = list.snapshot->query(backwards, list.sets[set]);
        RowReader reader = prepareRows(list.connection->columns(q), true);
        std::unique_ptr<FirebirdRows> direct = FirebirdRows::of(q);
        m_calculateOnArrival = true;
        const auto done = qScopeGuard([this] { m_calculateOnArrival = false; });
        if (direct) {
            readRows(reader, *direct, m_packetRecords, rows);
            if (!direct->error().isEmpty())
                throw DatabaseError(direct->error());
        } else {
            readRows(reader, q, m_packetRecords, rows);
            if (q.lastError().isValid())
                throw erroDoBanco(q.lastError());
        }
    }
    if (rows.empty())
        return false;
    // Read backwards from the set being read forward, the last rows may reach rows already in:
    // what is left is less than a packet, and is read on instead.
    if (list.forward && from == current) {
        QSet<QString> read;
        for (const Record *r : m_view)
            read.insert(rowIdentity(*r));
        for (const std::unique_ptr<Record> &r : rows)
            if (read.contains(rowIdentity(*r)))
                return false;
    }
    std::reverse(rows.begin(), rows.end());
    for (const std::unique_ptr<Record> &r : rows)
        ++list.tail[rowIdentity(*r)];
    list.gapAt = int(m_view.size());
    const int first = int(m_view.size());
    const int last = first + int(rows.size()) - 1;
    const bool tell = m_disableCount == 0;
    if (tell)
        emit rowsAboutToArrive(first, last);
    else
        m_pendingReset = true;
    for (std::unique_ptr<Record> &r : rows) {
        m_view.push_back(r.get());
        m_records.push_back(std::move(r));
    }
    invalidateLookupCache();
    if (tell)
        emit rowsArrived(first, last);
    return true;
}

bool ClientDataSet::middleRowsToCome() const
{
    return m_list && m_list->gapAt >= 0;
}

int ClientDataSet::listPauseMs()
{
    return g_listPauseMs;
}

void ClientDataSet::setListPauseMs(int milliseconds)
{
    g_listPauseMs = std::max(1, milliseconds);
}

void ClientDataSet::endList()
{
    if (m_pause)
        m_pause->stop();
    if (!m_list)
        return;
    std::unique_ptr<ListReading> list = std::move(m_list);
    list->connection->releaseReader(this);
    list->forward.reset();
    try {
        list->snapshot->end();
    } catch (...) {
        // Ending a read-only snapshot changes nothing: a login that failed there is let go.
    }
}

void ClientDataSet::pauseList()
{
    if (!m_list)
        return;
    // Rows that only a whole reading places (the last ones read ahead) or that the user is
    // changing stay as they are: the rest is read now, and the snapshot ends with it.
    if (m_list->gapAt >= 0 || isEditing() || changeCount() > 0) {
        try {
            fetchAll();
        } catch (...) {
            endList();
        }
        return;
    }
    Resume resume{m_list->sql, m_list->sets, int(m_view.size())};
    endList();
    m_resume = std::move(resume);
}

void ClientDataSet::resumeList(int extra)
{
    if (!m_resume)
        return;
    const Resume resume = std::move(*m_resume);
    m_resume.reset();
    const Record *current = currentRecord();
    const QString identity = current ? rowIdentity(*current) : QString();
    const int oldRow = m_cursor;
    const auto placeCursor = [this](int row) {
        m_cursor = m_view.empty() ? -1 : std::clamp(row, 0, int(m_view.size()) - 1);
        m_bof = m_cursor <= 0;
        m_eof = m_view.empty();
    };
    std::vector<std::unique_ptr<Record>> kept;
    kept.swap(m_records);
    m_view.clear();
    invalidateLookupCache();
    // As far as the list stood, and the packet asked for (every row when negative).
    const int want = extra < 0 ? -1 : resume.held + extra;
    m_calculateOnArrival = true;
    try {
        if (!startList(resume.sql, resume.sets,
                       want > 0 ? want : std::max(m_packetRecords, 1), true)) {
            m_calculateOnArrival = false;
            m_records.swap(kept);
            rebuildView(nullptr);
            placeCursor(oldRow);
            return;
        }
        // A packet ends with its set: go on to the rows the list held.
        while (m_list && (want < 0 || int(m_records.size()) < want)) {
            if (readForward(want < 0 ? -1 : want - int(m_records.size()), m_records))
                endList();
        }
    } catch (...) {
        m_calculateOnArrival = false;
        endList();
        m_records.swap(kept);
        rebuildView(nullptr);
        placeCursor(oldRow);
        throw;
    }
    m_calculateOnArrival = false;
    kept.clear();
    rebuildView(nullptr);
    // The current row stays the same row where it is still listed.
    int row = -1;
    if (!identity.isEmpty()) {
        for (size_t i = 0; i < m_view.size() && row < 0; ++i)
            if (rowIdentity(*m_view[i]) == identity)
                row = int(i);
    }
    placeCursor(row >= 0 ? row : oldRow);
    masterScrolled();
    if (afterScroll)
        afterScroll(*this);
    notifyReset();
}

QString ClientDataSet::rowIdentity(const Record &r) const
{
    QString out;
    const auto add = [&](const Field *f) {
        out += f->textOf(f->index() < int(r.values.size()) ? r.values[size_t(f->index())]
                                                           : QVariant())
               + QChar(0x1F);
    };
    for (const auto &f : m_fields)
        if (f->inKey() && f->isData())
            add(f.get());
    if (out.isEmpty())
        if (const Field *id = findField(QStringLiteral("ID")); id && id->isData())
            add(id);
    if (out.isEmpty())
        for (const auto &f : m_fields)
            if (f->isData() && f->dataType() != FieldType::DataSet)
                add(f.get());
    return out;
}

void ClientDataSet::loadParts(const QString &sql, const std::vector<SqlParams> &parts, int packet)
{
    if (!m_provider || !m_provider->connection())
        throw DataSetError(QStringLiteral("%1: sem provedor de dados").arg(name()));
    if (sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: sem texto de comando").arg(name()));
    SqlConnection *connection = m_provider->connection();
    std::vector<SqlParams> values;
    for (const SqlParams &part : parts) {
        SqlParams p = m_params;
        for (auto it = part.cbegin(); it != part.cend(); ++it)
            p.insert(it.key(), it.value());
        values.push_back(paramsUsedBy(sql, p));
    }
    // A list read in packets reads its sets one after another in one snapshot of the database.
    if (packet > 0 && startList(sql, values, packet, false))
        return;
    // What a transaction of this connection has written only its own login sees, and other
    // drivers are not read from threads: there the parts come one after another.
    if (values.size() < 2 || connection->inTransaction()
        || connection->database().driverName() != QLatin1String("QIBASE")) {
        for (size_t i = 0; i < values.size(); ++i)
            loadRows(sql, values[i], i > 0);
        return;
    }

    auto first = std::make_unique<Pending>(
        Pending{connection->query(sql, values[0]), nullptr, RowReader{}, connection});
    first->reader = prepareRows(connection->columns(first->query), false);
    first->direct = FirebirdRows::of(first->query);
    // Each other part on a login of its own, made, used and closed by its thread. Its rows get
    // their values there; they are numbered and calculated here, where the dataset lives (as
    // they are handed over while it waits for them).
    m_parts = std::make_unique<PartReads>(*this, sql,
                                          std::vector<SqlParams>(values.begin() + 1, values.end()),
                                          first->reader, *connection);
    keepReading(std::move(first));
    while (m_parts)
        takePartRows(-1, -1, m_records);
}

bool ClientDataSet::takePartRows(int limit, int waitMs, std::vector<std::unique_ptr<Record>> &out)
{
    PartReads &reads = *m_parts;
    // Rows of the set are calculated as they are handed over, while its thread reads on.
    std::function<void(Record &)> prepare;
    if (m_calculateOnArrival)
        prepare = [this](Record &r) { calculate(r); };
    if (!reads.waitFor(reads.next, waitMs, prepare))
        return false;
    PartReads::Part &part = reads.parts[reads.next];
    if (part.failure) {
        const std::exception_ptr failure = part.failure;
        m_parts.reset();
        std::rethrow_exception(failure);
    }
    const size_t rest = part.rows.size() - reads.taken;
    const size_t count = limit < 0 ? rest : std::min(rest, size_t(limit));
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const bool calculated = reads.taken < part.prepared;
        std::unique_ptr<Record> r = std::move(part.rows[reads.taken++]);
        r->seq = m_nextSeq++;
        if (m_calculateOnArrival && !calculated)
            calculate(*r);
        out.push_back(std::move(r));
    }
    if (reads.taken == part.rows.size()) {
        std::vector<std::unique_ptr<Record>>().swap(part.rows);
        reads.taken = 0;
        if (++reads.next == reads.parts.size())
            m_parts.reset();
    }
    return true;
}

bool ClientDataSet::mayReadInPackets() const
{
    if (m_packetRecords <= 0 || !m_provider || !m_provider->connection())
        return false;
    // A detail, a filter or a local order needs every row to show the first ones; but for a
    // local order that the query hands its rows over in already, each packet joining the end.
    if (m_filtered || !m_indexName.isEmpty() || m_master || m_nestedMaster || !m_nested.empty())
        return false;
    if (!m_indexFieldNames.isEmpty()
        && !orderBeginsWith(fetchRequest().sql, splitNames(m_indexFieldNames)))
        return false;
    SqlConnection *connection = m_provider->connection();
    // A query inside a business transaction ends with it; other drivers allow no second
    // statement while an answer is still being read.
    return !connection->inTransaction()
           && connection->database().driverName() == QLatin1String("QIBASE");
}

void ClientDataSet::dropPending()
{
    endList();
    m_resume.reset();
    m_parts.reset();
}

void ClientDataSet::fetchMore(int milliseconds)
{
    readPacket(m_packetRecords > 0 ? m_packetRecords : -1, milliseconds);
}

void ClientDataSet::fetchAll()
{
    readPacket(-1);
}

int ClientDataSet::recordCount() const
{
    readAllRows();
    return int(m_view.size());
}

void ClientDataSet::readPacket(int limit, int milliseconds)
{
    if (!canFetchMore())
        return;
    if (m_resume) {
        // A list let go after a pause: read again up to where it stood, and the packet.
        resumeList(limit);
        if (!canFetchMore() && m_disableCount == 0)
            emit allRowsIn();
        return;
    }
    // Where rows read now join: before the last rows where those were read ahead.
    const int gap = middleRowsToCome() ? m_list->gapAt : -1;
    std::vector<std::unique_ptr<Record>> rows;
    QString failure;
    std::exception_ptr partFailure;
    m_calculateOnArrival = true;
    QElapsedTimer clock;
    clock.start();
    try {
        // Rows join the view in one step however many packets the time allows: each step
        // costs the grid a pass over what it shows.
        do {
            if (m_list) {
                try {
                    if (readForward(limit, rows))
                        endList();
                } catch (const DatabaseError &e) {
                    // The rows read before the failure stay, as those of a failed packet do.
                    failure = e.message();
                    endList();
                }
                continue;
            }
            // A set still being read is waited for while the time lasts (every row: to its end).
            const int wait = limit < 0 || milliseconds <= 0
                                 ? -1
                                 : std::max(0, milliseconds - int(clock.elapsed()));
            try {
                if (!takePartRows(limit, wait, rows))
                    break;
            } catch (...) {
                // The rows joined before the failing set stay, as those of a failed packet do.
                partFailure = std::current_exception();
                break;
            }
        } while (failure.isEmpty() && canFetchMore() && (limit < 0 || clock.elapsed() < milliseconds));
    } catch (...) {
        m_calculateOnArrival = false;
        dropPending();
        throw;
    }
    m_calculateOnArrival = false;
    if (!failure.isEmpty() || partFailure)
        dropPending();
    // The view is plain while rows are still to be read: they join its end in their order, or
    // the place before the last rows where those were read ahead.
    if (!rows.empty()) {
        const int first = gap >= 0 ? gap : int(m_view.size());
        const int last = first + int(rows.size()) - 1;
        const int count = int(rows.size());
        const bool tell = m_disableCount == 0;
        if (tell)
            emit rowsAboutToArrive(first, last);
        else
            m_pendingReset = true;
        if (gap >= 0) {
            const Record *before = m_view[size_t(gap)];
            auto at = std::find_if(m_records.begin(), m_records.end(),
                                   [before](const auto &r) { return r.get() == before; });
            std::vector<Record *> views;
            views.reserve(rows.size());
            for (auto &r : rows)
                views.push_back(r.get());
            m_view.insert(m_view.begin() + gap, views.begin(), views.end());
            m_records.insert(at, std::make_move_iterator(rows.begin()),
                             std::make_move_iterator(rows.end()));
            if (m_list)
                m_list->gapAt += count;
            if (m_cursor >= gap)
                m_cursor += count;
        } else {
            m_view.reserve(m_view.size() + rows.size());
            for (auto &r : rows) {
                m_view.push_back(r.get());
                m_records.push_back(std::move(r));
            }
        }
        invalidateLookupCache();
        if (tell) {
            emit rowsArrived(first, last);
            if (gap >= 0 && m_cursor >= first)
                emit currentChanged(m_cursor);
        }
    }
    if (m_list)
        m_pause->start(g_listPauseMs);
    if (!canFetchMore() && m_disableCount == 0)
        emit allRowsIn();
    if (!failure.isEmpty())
        throw DatabaseError(failure);
    if (partFailure)
        std::rethrow_exception(partFailure);
}

namespace {

// Walks rows read ahead as a query walks its answer.
class FetchedCursor
{
public:
    explicit FetchedCursor(const FetchedRows &rows) : m_rows(rows) {}
    bool next() { return ++m_row < m_rows.rows.size(); }
    QVariant value(int column) const { return m_rows.rows[m_row].value(column); }

private:
    const FetchedRows &m_rows;
    qsizetype m_row = -1;
};

} // namespace

FetchRequest ClientDataSet::fetchRequest() const
{
    if (!m_provider || !m_provider->connection())
        throw DataSetError(QStringLiteral("%1: sem provedor de dados").arg(name()));
    FetchRequest r;
    r.sql = !m_commandText.trimmed().isEmpty()
                ? m_commandText
                : (m_provider->dataSet() ? m_provider->dataSet()->commandText() : QString());
    if (r.sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: sem texto de comando").arg(name()));
    r.params = paramsUsedBy(r.sql, m_params);
    return r;
}

FetchedRows ClientDataSet::fetch(SqlConnection &connection, const FetchRequest &request)
{
    QSqlQuery q = connection.query(request.sql, request.params);
    FetchedRows out;
    out.columns = connection.columns(q);
    const int n = out.columns.count();
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << q.value(c);
        out.rows << row;
    }
    return out;
}

template <typename Source>
void ClientDataSet::fillRows(const QSqlRecord &rec, Source &q, bool append)
{
    RowReader reader = prepareRows(rec, append);
    readRows(reader, q, -1, m_records);
}

ClientDataSet::RowReader ClientDataSet::prepareRows(const QSqlRecord &rec, bool append)
{
    if (!append && !m_persistentFields)
        buildFieldsFrom(rec);
    // Column of each data field; fields declared but absent from the answer are an error,
    // as they would be with persistent fields of any dataset.
    RowReader reader;
    std::vector<int> &column = reader.column;
    column.assign(m_fields.size(), -1);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field *f = m_fields[i].get();
        if (!f->isData() || f->dataType() == FieldType::DataSet)
            continue;
        const int c = rec.indexOf(f->fieldName());
        if (c < 0) {
            // Qt keeps the case the database wrote; names are compared without it.
            int found = -1;
            for (int k = 0; k < rec.count(); ++k) {
                if (rec.fieldName(k).compare(f->fieldName(), Qt::CaseInsensitive) == 0) {
                    found = k;
                    break;
                }
            }
            // A column the answer repeats ("select * from a, b" with a column in both) is
            // known by its name the first time and by the name with "_1", "_2"... after.
            static const QRegularExpression repeated(QStringLiteral("^(.+)_([1-9][0-9]*)$"));
            if (const auto m = repeated.match(f->fieldName()); found < 0 && m.hasMatch()) {
                int seen = -1;
                for (int k = 0; k < rec.count() && found < 0; ++k) {
                    if (rec.fieldName(k).compare(m.captured(1), Qt::CaseInsensitive) == 0
                        && ++seen == m.captured(2).toInt())
                        found = k;
                }
            }
            if (found < 0)
                throw DataSetError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name(), f->fieldName()));
            column[i] = found;
        } else {
            column[i] = c;
        }
    }
    // Firebird pads CHAR columns to their width in bytes of the connection's character set,
    // so a CHAR(1) flag arrives as "S" and three blanks: fixed-width texts lose the padding.
    std::vector<bool> &padded = reader.padded;
    padded.assign(m_fields.size(), false);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (column[i] >= 0)
            padded[i] = SqlConnection::isFixedChar(rec.field(column[i]));
    }
    return reader;
}

template <typename Source>
bool ClientDataSet::readRows(RowReader &reader, Source &q, int limit,
                             std::vector<std::unique_ptr<Record>> &out)
{
    for (int read = 0; limit < 0 || read < limit; ++read) {
        if (!q.next())
            return true;
        std::unique_ptr<Record> r = recordFrom(reader, q);
        r->seq = m_nextSeq++;
        if (m_calculateOnArrival)
            calculate(*r);
        out.push_back(std::move(r));
    }
    return false;
}

template <typename Source>
std::unique_ptr<ClientDataSet::Record> ClientDataSet::recordFrom(RowReader &reader,
                                                                 const Source &q) const
{
    const std::vector<int> &column = reader.column;
    const std::vector<bool> &padded = reader.padded;
    const size_t n = m_fields.size();
    // Fixed-width codes repeat from row to row ("S", "N", a state): rows share one text of each.
    QHash<QStringView, QString> &codes = reader.codes;
    auto r = std::make_unique<Record>();
    r->values.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (column[i] < 0)
            continue;
        QVariant v = q.value(column[i]);
        if (isNull(v))
            continue;
        const Field *f = m_fields[i].get();
        switch (f->dataType()) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::Memo:
            if (v.metaType().id() == QMetaType::QString) {
                if (!padded[i]) {
                    if (!static_cast<const QString *>(v.constData())->isEmpty())
                        r->values[i] = std::move(v);
                    continue;
                }
                QString text = v.toString();
                QStringView trimmed(text);
                while (!trimmed.isEmpty() && trimmed.back() == u' ')
                    trimmed.chop(1);
                if (trimmed.size() <= 2) {
                    auto code = codes.constFind(trimmed);
                    if (code == codes.cend()) {
                        const QString shared = trimmed.toString();
                        code = codes.insert(QStringView(shared), shared);
                    }
                    text = *code;
                } else {
                    text.chop(text.size() - trimmed.size());
                }
                if (!text.isEmpty())
                    r->values[i] = text;
                continue;
            }
            if (v.metaType().id() == QMetaType::QByteArray) {
                r->values[i] = QString::fromUtf8(v.toByteArray());
                continue;
            }
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
            if (v.metaType().id() == QMetaType::Int) {
                r->values[i] = std::move(v);
                continue;
            }
            break;
        case FieldType::Float:
        case FieldType::Single:
        case FieldType::Currency:
        case FieldType::BCD:
            if (v.metaType().id() == QMetaType::Double) {
                r->values[i] = std::move(v);
                continue;
            }
            break;
        default:
            break;
        }
        r->values[i] = f->coerce(v);
    }
    return r;
}

void ClientDataSet::open()
{
    m_partValues.clear();
    openWith(nullptr);
}

void ClientDataSet::openFetched(const FetchedRows &rows)
{
    m_partValues.clear();
    openWith(&rows);
}

void ClientDataSet::openInParts(const std::vector<SqlParams> &parts)
{
    m_partValues = parts;
    openWith(nullptr, &m_partValues);
}

int ClientDataSet::concurrentReads()
{
    // Past four the engine's own locks eat what more logins would win.
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

void ClientDataSet::openWith(const FetchedRows *fetched, const std::vector<SqlParams> *parts)
{
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    m_records.clear();
    m_deleted.clear();
    m_nestedLoaded.clear();
    invalidateLookupCache();
    // Each row is calculated as it arrives, while its values are still at hand; the dataset
    // reads as open to the calculation, as it would once every row is in.
    m_state = DataSetState::Browse;
    m_calculateOnArrival = true;
    try {
        if (fetched) {
            FetchedCursor cursor(*fetched);
            fillRows(fetched->columns, cursor, false);
        } else if (m_provider) {
            const QString sql = !m_commandText.trimmed().isEmpty()
                                    ? m_commandText
                                    : (m_provider->dataSet() ? m_provider->dataSet()->commandText() : QString());
            if (parts && !parts->empty())
                loadParts(sql, *parts, mayReadInPackets() ? m_packetRecords : -1);
            else
                loadRows(sql, m_params, false, mayReadInPackets() ? m_packetRecords : -1);
        } else if (!m_persistentFields) {
            throw DataSetError(QStringLiteral("%1: sem provedor de dados").arg(name()));
        }
    } catch (...) {
        m_calculateOnArrival = false;
        m_state = DataSetState::Inactive;
        dropPending();
        m_records.clear();
        throw;
    }
    m_calculateOnArrival = false;
    for (const NestedLink &link : m_nested) {
        link.detail->m_state = DataSetState::Browse;
        link.detail->m_records.clear();
        link.detail->m_deleted.clear();
    }
    rebuildView(nullptr);
    m_cursor = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    if (afterOpen)
        afterOpen(*this);
    masterScrolled();
    if (afterScroll)
        afterScroll(*this);
    notifyReset();
    notifyState();
}

void ClientDataSet::createDataSet()
{
    if (m_fields.empty())
        throw DataSetError(QStringLiteral("%1: sem definição de campos").arg(name()));
    dropPending();
    m_records.clear();
    m_deleted.clear();
    m_view.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Browse;
    invalidateLookupCache();
    if (afterOpen)
        afterOpen(*this);
    notifyReset();
    notifyState();
}

void ClientDataSet::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    for (const NestedLink &link : m_nested)
        link.detail->close();
    dropPending();
    m_records.clear();
    m_deleted.clear();
    m_view.clear();
    m_buffer.clear();
    m_editRecord = nullptr;
    m_cursor = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    m_nestedLoaded.clear();
    invalidateLookupCache();
    if (!m_persistentFields) {
        m_fields.clear();
        m_fieldIndex.clear();
        m_literalIndex.clear();
        m_plainCalculated.clear();
    }
    if (afterClose)
        afterClose(*this);
    notifyReset();
    notifyState();
}

void ClientDataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    if (changeCount() > 0)
        throw DataSetError(QStringLiteral("%1: é preciso gravar as alterações antes de atualizar").arg(name()));
    // Come back to the same row by its key when it still exists.
    QStringList keyNames;
    for (const auto &f : m_fields) {
        if (f->inKey() && f->isData())
            keyNames << f->fieldName();
    }
    if (keyNames.isEmpty() && !m_fields.empty() && m_fields[0]->isData())
        keyNames << m_fields[0]->fieldName();
    QVariantList keyValues;
    const bool hadRow = m_cursor >= 0;
    if (hadRow) {
        for (const QString &k : keyNames)
            keyValues << fieldByName(k)->value();
    }
    const int oldRow = m_cursor;
    disableControls();
    try {
        close();
        // Rows read in parts are read again in the same parts.
        if (m_partValues.empty())
            open();
        else
            openInParts(m_partValues);
        if (hadRow && !keyNames.isEmpty()
            && !locate(keyNames.join(';'), keyNames.size() == 1 ? keyValues[0] : QVariant(keyValues)))
            setRecNo(qMin(oldRow + 1, recordCount()));
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    if (isEditing())
        cancel();
    dropPending();
    m_records.clear();
    m_deleted.clear();
    m_view.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    invalidateLookupCache();
    notifyReset();
}

// --- cursor --------------------------------------------------------------------------------

void ClientDataSet::checkActive() const
{
    if (!active())
        throw DataSetError(QStringLiteral("%1: não é possível executar esta operação num dataset fechado").arg(name()));
}

void ClientDataSet::checkCurrent() const
{
    checkActive();
    if (m_cursor < 0)
        throw DataSetError(QStringLiteral("%1: não é possível executar esta operação num dataset vazio").arg(name()));
}

ClientDataSet::Record *ClientDataSet::currentRecord() const
{
    return m_cursor >= 0 && m_cursor < int(m_view.size()) ? m_view[size_t(m_cursor)] : nullptr;
}

void ClientDataSet::setCursor(int row, bool fireScroll)
{
    if (fireScroll && beforeScroll)
        beforeScroll(*this);
    m_cursor = row;
    if (fireScroll) {
        masterScrolled();
        if (afterScroll)
            afterScroll(*this);
    }
    if (m_disableCount == 0)
        emit currentChanged(m_cursor);
    else
        m_pendingReset = true;
}

void ClientDataSet::first()
{
    checkActive();
    checkBrowseMode();
    setCursor(m_view.empty() ? -1 : 0, true);
    m_bof = true;
    m_eof = m_view.empty();
}

void ClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    resumeIfPaused();
    // The last packet read backwards where the list's order allows it; the rows before it
    // come later. Otherwise every row is read.
    if (canFetchMore() && !readTail())
        fetchAll();
    setCursor(int(m_view.size()) - 1, true);
    m_eof = true;
    m_bof = m_view.empty();
}

void ClientDataSet::next()
{
    checkActive();
    checkBrowseMode();
    resumeIfPaused();
    if (m_cursor + 1 >= int(m_view.size()))
        fetchMore();
    if (m_cursor + 1 < int(m_view.size())) {
        setCursor(m_cursor + 1, true);
        m_bof = m_eof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    resumeIfPaused();
    // From the first of the last rows read ahead, the row before is still to come.
    if (m_list && m_list->gapAt >= 0 && m_cursor == m_list->gapAt)
        fetchAll();
    if (m_cursor > 0) {
        setCursor(m_cursor - 1, true);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

void ClientDataSet::moveBy(int distance)
{
    for (; distance > 0 && !m_eof; --distance)
        next();
    for (; distance < 0 && !m_bof; ++distance)
        prior();
}

void ClientDataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    resumeIfPaused();
    while (recNo > int(m_view.size()) && canFetchMore())
        fetchMore();
    if (recNo < 1 || recNo > int(m_view.size()))
        return;
    setCursor(recNo - 1, true);
    m_bof = m_eof = false;
}

bool ClientDataSet::locate(const QString &keyFields, const QVariant &values, unsigned options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitNames(keyFields);
    std::vector<Field *> keys;
    for (const QString &n : names)
        keys.push_back(fieldByName(n));
    QVariantList wanted;
    if (keys.size() == 1)
        wanted << values;
    else
        wanted = values.toList();
    if (wanted.size() != int(keys.size()))
        throw DataSetError(QStringLiteral("%1: número de valores diferente do de campos").arg(name()));
    std::vector<QVariant> coerced;
    for (size_t i = 0; i < keys.size(); ++i) {
        try {
            coerced.push_back(keys[i]->coerce(wanted[int(i)]));
        } catch (const ConversionError &) {
            return false;
        }
    }
    const bool ci = options & LocateOption::CaseInsensitive;
    const bool partial = options & LocateOption::PartialKey;
    resumeIfPaused();
    // Rows read a packet at a time join before the last rows read ahead: the list is read
    // whole first, so that the rows are searched in their order.
    if (middleRowsToCome())
        fetchAll();
    // A list still being read is searched a packet at a time: the row found first is the same,
    // and a row near the top does not wait for (nor hold) the rest of the list.
    for (size_t row = 0; row < m_view.size() || canFetchMore(); ++row) {
        // (A set of openInParts may bring no row: the next one is read then.)
        while (row == m_view.size() && canFetchMore())
            readPacket(m_packetRecords > 0 ? m_packetRecords : -1);
        if (row == m_view.size())
            break;
        const Record &r = *m_view[row];
        bool match = true;
        for (size_t i = 0; i < keys.size() && match; ++i) {
            const QVariant v = recordValue(r, keys[i]);
            if (keys[i]->isText() || keys[i]->dataType() == FieldType::Memo) {
                if (isNull(coerced[i]) || isNull(v)) {
                    match = isNull(coerced[i]) && isNull(v);
                    continue;
                }
                const QString a = v.toString(), b = coerced[i].toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                match = sameValue(v, coerced[i]);
            }
        }
        if (match) {
            if (int(row) != m_cursor)
                setCursor(int(row), true);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

QVariant ClientDataSet::lookup(const QString &keyFields, const QVariant &values,
                               const QString &resultField)
{
    if (!active())
        return QVariant();
    const QStringList names = splitNames(keyFields);
    std::vector<Field *> keys;
    for (const QString &n : names)
        keys.push_back(fieldByName(n));
    const QVariantList wanted = keys.size() == 1 ? QVariantList{values} : values.toList();
    if (wanted.size() != int(keys.size()))
        return QVariant();
    QString wantedKey;
    for (size_t i = 0; i < keys.size(); ++i) {
        try {
            wantedKey += keys[i]->textOf(keys[i]->coerce(wanted[int(i)])) + QChar(0x1F);
        } catch (const ConversionError &) {
            return QVariant();
        }
    }
    fetchAll();
    const QString cacheName = names.join(';').toUpper();
    auto cacheIt = m_lookupCache.find(cacheName);
    if (cacheIt == m_lookupCache.end()) {
        QHash<QString, const Record *> index;
        for (const Record *r : m_view) {
            QString k;
            for (Field *f : keys)
                k += f->textOf(recordValue(*r, f)) + QChar(0x1F);
            if (!index.contains(k))
                index.insert(k, r);
        }
        cacheIt = m_lookupCache.insert(cacheName, index);
    }
    const Record *r = cacheIt->value(wantedKey, nullptr);
    if (!r)
        return QVariant();
    return recordValue(*r, fieldByName(resultField));
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    const Record *r = currentRecord();
    return r ? r->seq : 0;
}

bool ClientDataSet::bookmarkValid(Bookmark b) const
{
    return std::any_of(m_view.begin(), m_view.end(), [b](const Record *r) { return r->seq == b; });
}

bool ClientDataSet::gotoBookmark(Bookmark b)
{
    checkActive();
    checkBrowseMode();
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i]->seq == b) {
            setCursor(int(i), true);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// --- values --------------------------------------------------------------------------------

QVariant ClientDataSet::recordValue(const Record &r, const Field *f) const
{
    if (f->isLookup()) {
        ClientDataSet *ds = f->lookupDataSet();
        if (!ds || !ds->active())
            return QVariant();
        const QStringList keys = splitNames(f->def().keyFields);
        QVariantList keyValues;
        for (const QString &k : keys) {
            const Field *kf = findField(k);
            if (!kf)
                return QVariant();
            const QVariant v = recordValue(r, kf);
            if (isNull(v))
                return QVariant();
            keyValues << v;
        }
        return ds->lookup(f->def().lookupKeyFields,
                          keyValues.size() == 1 ? keyValues[0] : QVariant(keyValues),
                          f->def().lookupResultField);
    }
    const size_t i = size_t(f->index());
    return i < r.values.size() ? r.values[i] : QVariant();
}

QVariant ClientDataSet::valueOf(const Field *f) const
{
    if (m_calcBuffer) {
        if (f->isLookup()) {
            Record tmp;
            tmp.values = *m_calcBuffer;
            return recordValue(tmp, f);
        }
        return (*m_calcBuffer)[size_t(f->index())];
    }
    if (m_calcTarget)
        return recordValue(*m_calcTarget, f);
    if (m_filterRecord)
        return recordValue(*m_filterRecord, f);
    if (isEditing()) {
        if (f->isLookup()) {
            Record tmp;
            tmp.values = m_buffer;
            return recordValue(tmp, f);
        }
        return m_buffer[size_t(f->index())];
    }
    const Record *r = currentRecord();
    return r ? recordValue(*r, f) : QVariant();
}

QVariant ClientDataSet::valueAt(int row, const Field *f) const
{
    if (row < 0 || row >= int(m_view.size()))
        return QVariant();
    if (row == m_cursor && isEditing())
        return valueOf(f);
    return recordValue(*m_view[size_t(row)], f);
}

QVariant ClientDataSet::oldValueOf(const Field *f) const
{
    const Record *r = isEditing() ? m_editRecord : currentRecord();
    if (!r || f->isLookup())
        return QVariant();
    if (r->status == UpdateStatus::Modified && !r->original.empty())
        return r->original[size_t(f->index())];
    if (r->pending)
        return QVariant();
    return r->values[size_t(f->index())];
}

void ClientDataSet::setValueOf(Field *f, const QVariant &v)
{
    if (m_calcBuffer || m_calcTarget) {
        // Inside the calculated-fields handler only the calculated fields take values.
        std::vector<QVariant> &target = m_calcBuffer ? *m_calcBuffer : m_calcTarget->values;
        target[size_t(f->index())] = f->coerce(v);
        return;
    }
    if (!isEditing())
        throw DataSetError(QStringLiteral("%1: o dataset não está em modo de edição ou inclusão").arg(name()));
    if (f->isLookup())
        throw DataSetError(QStringLiteral("%1: o campo '%2' não pode ser alterado").arg(name(), f->fieldName()));
    QVariant c = f->coerce(v);
    // No column holds a value that is not a number; one that has more whole digits than its
    // column is refused when the row is posted, so that typing may pass through it.
    if (f->isData() && c.metaType().id() == QMetaType::Double && !std::isfinite(c.toDouble()))
        f->checkFits(c, v);
    if ((f->isText() || f->dataType() == FieldType::Memo) && !isNull(c) && c.toString().isEmpty())
        c = QVariant(); // an empty text is no value, as the screens expect of empty edits
    const size_t i = size_t(f->index());
    m_buffer[i] = c;
    m_bufferAssigned[i] = true;
    m_bufferModified = true;
    if (f->isData())
        calculateBuffer();
    notifyRow();
}

void ClientDataSet::clearCalculated(std::vector<QVariant> &values) const
{
    for (size_t i : m_plainCalculated)
        values[i] = QVariant();
}

void ClientDataSet::calculate(Record &r)
{
    if (!onCalcFields)
        return;
    // A field the handler leaves alone for this row shows empty, not the value of an earlier
    // calculation.
    clearCalculated(r.values);
    Record *saved = m_calcTarget;
    m_calcTarget = &r;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcTarget = saved;
        throw;
    }
    m_calcTarget = saved;
}

void ClientDataSet::calculateBuffer()
{
    if (!onCalcFields)
        return;
    clearCalculated(m_buffer);
    std::vector<QVariant> *saved = m_calcBuffer;
    m_calcBuffer = &m_buffer;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcBuffer = saved;
        throw;
    }
    m_calcBuffer = saved;
}

// --- editing -------------------------------------------------------------------------------

void ClientDataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_bufferModified || m_state == DataSetState::Insert)
        post();
    else
        cancel();
}

void ClientDataSet::append()
{
    insertRow(true);
}

void ClientDataSet::insert()
{
    insertRow(false);
}

void ClientDataSet::insertRow(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    fetchAll();
    if (m_nestedMaster && !m_nestedMaster->active())
        throw DataSetError(QStringLiteral("%1: o dataset mestre não está aberto").arg(name()));
    if (beforeInsert)
        beforeInsert(*this);
    auto rec = std::make_unique<Record>();
    rec->values.resize(m_fields.size());
    rec->seq = m_nextSeq++;
    rec->pending = true;
    rec->status = UpdateStatus::Inserted;
    Record *r = rec.get();
    // An appended row goes to the end; an inserted one before the current row, in both the
    // natural order and the visible order.
    const Record *cur = atEnd ? nullptr : currentRecord();
    auto pos = cur ? std::find_if(m_records.begin(), m_records.end(),
                                  [cur](const auto &p) { return p.get() == cur; })
                   : m_records.end();
    m_records.insert(pos, std::move(rec));
    const int row = atEnd ? int(m_view.size()) : (m_cursor < 0 ? 0 : m_cursor);
    m_view.insert(m_view.begin() + row, r);
    m_cursor = row;
    m_bof = m_eof = false;
    m_editRecord = r;
    m_buffer.assign(m_fields.size(), QVariant());
    m_bufferAssigned.assign(m_fields.size(), false);
    m_state = DataSetState::Insert;
    m_bufferModified = false;
    invalidateLookupCache();
    // A nested detail row belongs to the master's current row.
    if (m_nestedMaster) {
        for (const NestedLink &link : m_nestedMaster->m_nested) {
            if (link.detail != this)
                continue;
            for (int i = 0; i < link.detailFields.size(); ++i) {
                Field *df = fieldByName(link.detailFields[i]);
                const QVariant mv = m_nestedMaster->fieldByName(link.masterFields[i])->value();
                m_buffer[size_t(df->index())] = df->coerce(mv);
                m_bufferAssigned[size_t(df->index())] = true;
            }
        }
    }
    if (m_master) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            Field *df = fieldByName(m_detailFields[i]);
            m_buffer[size_t(df->index())] = df->coerce(m_master->fieldByName(m_masterFields[i])->value());
            m_bufferAssigned[size_t(df->index())] = true;
        }
    }
    notifyReset();
    notifyState();
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // The row is abandoned when its new-record handler fails.
        cancel();
        throw;
    }
    m_bufferModified = false;
    calculateBuffer();
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
    notifyRow();
}

void ClientDataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    checkCurrent();
    if (beforeEdit)
        beforeEdit(*this);
    m_editRecord = currentRecord();
    m_buffer = m_editRecord->values;
    m_bufferAssigned.assign(m_fields.size(), false);
    m_bufferModified = false;
    m_state = DataSetState::Edit;
    if (afterEdit)
        afterEdit(*this);
    notifyState();
}

void ClientDataSet::post()
{
    if (!isEditing())
        return;
    for (const auto &f : m_fields) {
        if (!f->required() || !f->isData() || f->dataType() == FieldType::DataSet)
            continue;
        if (isNull(m_buffer[size_t(f->index())]))
            throw DataSetError(QStringLiteral("Campo '%1' deve ter um valor").arg(f->messageLabel()));
    }
    if (beforePost)
        beforePost(*this);
    // What no column can hold never reaches the rows to apply: the field is named.
    for (const auto &f : m_fields) {
        const size_t i = size_t(f->index());
        if (f->isData() && i < m_bufferAssigned.size() && m_bufferAssigned[i])
            f->checkFits(m_buffer[i]);
    }
    Record *r = m_editRecord;
    if (m_state == DataSetState::Insert) {
        r->values = m_buffer;
        r->assigned = m_bufferAssigned;
        r->pending = false;
        r->status = UpdateStatus::Inserted;
    } else {
        bool changed = false;
        for (size_t i = 0; i < m_buffer.size() && !changed; ++i)
            changed = !sameValue(m_buffer[i], r->values[i]);
        if (changed) {
            if (r->status == UpdateStatus::Unmodified) {
                r->original = r->values;
                r->status = UpdateStatus::Modified;
            }
            r->values = m_buffer;
            if (r->status == UpdateStatus::Inserted) {
                for (size_t i = 0; i < r->assigned.size(); ++i)
                    r->assigned[i] = r->assigned[i] || m_bufferAssigned[i];
            }
        }
    }
    if (!m_logChanges)
        mergeRecord(r);
    m_state = DataSetState::Browse;
    m_editRecord = nullptr;
    m_buffer.clear();
    m_bufferModified = false;
    calculate(*r);
    invalidateLookupCache();
    rebuildView(r);
    m_bof = m_eof = m_view.empty();
    if (afterPost)
        afterPost(*this);
    notifyReset();
    notifyState();
}

void ClientDataSet::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == DataSetState::Insert;
    if (wasInsert) {
        Record *r = m_editRecord;
        m_view.erase(std::remove(m_view.begin(), m_view.end(), r), m_view.end());
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [r](const auto &p) { return p.get() == r; }),
                        m_records.end());
        if (m_cursor >= int(m_view.size()))
            m_cursor = int(m_view.size()) - 1;
        m_bof = m_eof = m_view.empty();
    }
    m_state = DataSetState::Browse;
    m_editRecord = nullptr;
    m_buffer.clear();
    m_bufferModified = false;
    invalidateLookupCache();
    if (afterCancel)
        afterCancel(*this);
    if (wasInsert && afterScroll)
        afterScroll(*this);
    notifyReset();
    notifyState();
}

void ClientDataSet::removeDetailRowsOf(const Record &masterRecord)
{
    for (const NestedLink &link : m_nested) {
        ClientDataSet *d = link.detail;
        if (d->isEditing())
            d->cancel();
        std::vector<QVariant> masterValues;
        for (const QString &mf : link.masterFields)
            masterValues.push_back(recordValue(masterRecord, fieldByName(mf)));
        auto belongs = [&](const Record &r) {
            for (int i = 0; i < link.detailFields.size(); ++i) {
                if (!sameValue(d->recordValue(r, d->fieldByName(link.detailFields[i])),
                               d->fieldByName(link.detailFields[i])->coerce(masterValues[size_t(i)])))
                    return false;
            }
            return true;
        };
        for (auto it = d->m_records.begin(); it != d->m_records.end();) {
            if (!belongs(**it)) {
                ++it;
                continue;
            }
            d->removeDetailRowsOf(**it);
            if ((*it)->status != UpdateStatus::Inserted && m_logChanges) {
                (*it)->status = UpdateStatus::Deleted;
                d->m_deleted.push_back(std::move(*it));
            }
            it = d->m_records.erase(it);
        }
        d->rebuildView(nullptr);
        d->m_cursor = d->m_view.empty() ? -1 : 0;
        d->notifyReset();
    }
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    checkCurrent();
    if (beforeDelete)
        beforeDelete(*this);
    Record *r = currentRecord();
    removeDetailRowsOf(*r);
    const int row = m_cursor;
    m_view.erase(m_view.begin() + row);
    auto it = std::find_if(m_records.begin(), m_records.end(), [r](const auto &p) { return p.get() == r; });
    if (r->status == UpdateStatus::Inserted || !m_logChanges) {
        m_records.erase(it);
    } else {
        r->status = UpdateStatus::Deleted;
        m_deleted.push_back(std::move(*it));
        m_records.erase(it);
    }
    m_cursor = m_view.empty() ? -1 : qMin(row, int(m_view.size()) - 1);
    m_bof = m_eof = m_view.empty();
    invalidateLookupCache();
    if (afterDelete)
        afterDelete(*this);
    masterScrolled();
    if (afterScroll)
        afterScroll(*this);
    notifyReset();
}

// --- change log ----------------------------------------------------------------------------

int ClientDataSet::changeCount() const
{
    int n = int(m_deleted.size());
    for (const auto &r : m_records) {
        if (!r->pending && r->status != UpdateStatus::Unmodified)
            ++n;
    }
    for (const NestedLink &link : m_nested)
        n += link.detail->changeCount();
    return n;
}

UpdateStatus ClientDataSet::updateStatus() const
{
    const Record *r = currentRecord();
    return r ? r->status : UpdateStatus::Unmodified;
}

void ClientDataSet::mergeRecord(Record *r)
{
    r->status = UpdateStatus::Unmodified;
    r->original.clear();
    r->assigned.clear();
}

void ClientDataSet::mergeChangeLog()
{
    for (auto &r : m_records) {
        if (!r->pending)
            mergeRecord(r.get());
    }
    m_deleted.clear();
    for (const NestedLink &link : m_nested)
        link.detail->mergeChangeLog();
}

void ClientDataSet::cancelUpdates()
{
    if (isEditing())
        cancel();
    for (const NestedLink &link : m_nested)
        link.detail->cancelUpdates();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const auto &r) { return r->status == UpdateStatus::Inserted; }),
                    m_records.end());
    for (auto &r : m_records) {
        if (r->status == UpdateStatus::Modified) {
            r->values = r->original;
            mergeRecord(r.get());
            calculate(*r);
        }
    }
    for (auto &d : m_deleted) {
        if (!d->original.empty())
            d->values = d->original;
        mergeRecord(d.get());
        // Back in its place in the natural order.
        auto pos = std::find_if(m_records.begin(), m_records.end(),
                                [&d](const auto &r) { return r->seq > d->seq; });
        m_records.insert(pos, std::move(d));
    }
    m_deleted.clear();
    invalidateLookupCache();
    const Record *cur = currentRecord();
    rebuildView(cur);
    if (m_cursor < 0 && !m_view.empty())
        m_cursor = 0;
    m_bof = m_eof = m_view.empty();
    if (active())
        masterScrolled();
    notifyReset();
}

void ClientDataSet::resolve(SqlConnection &conn, Record &r, UpdateKind kind)
{
    const QString table = m_provider->tableName(m_commandText);
    if (table.isEmpty())
        throw DatabaseError(QStringLiteral("%1: não foi possível determinar a tabela de atualização").arg(name()));
    const QSet<QString> columns = m_provider->tableColumns(table);
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("Tabela %1 não encontrada").arg(table));
    const bool quote = m_provider->hasOption(ProviderOption::UseQuoteChar);
    auto ident = [quote](const QString &n) { return quote ? '"' + n.toUpper() + '"' : n.toUpper(); };

    std::vector<Field *> updatable;
    for (const auto &f : m_fields) {
        if (f->isData() && f->applied() && f->dataType() != FieldType::DataSet
            && columns.contains(f->fieldName().toUpper()))
            updatable.push_back(f.get());
    }

    QString sql;
    QVariantList binds;
    const std::vector<QVariant> &orig = r.original.empty() ? r.values : r.original;

    auto whereClause = [&]() {
        std::vector<Field *> keys;
        for (Field *f : updatable) {
            if (f->inKey())
                keys.push_back(f);
        }
        if (keys.empty()) {
            for (const QString &k : m_provider->primaryKey(table)) {
                if (Field *f = findField(k); f && std::find(updatable.begin(), updatable.end(), f) != updatable.end())
                    keys.push_back(f);
            }
        }
        std::vector<Field *> where = keys;
        const UpdateMode mode = m_provider->updateMode();
        if (mode != UpdateMode::WhereKeyOnly || keys.empty()) {
            for (Field *f : updatable) {
                if (std::find(where.begin(), where.end(), f) != where.end())
                    continue;
                switch (f->dataType()) {
                case FieldType::Memo: case FieldType::Blob: case FieldType::Float:
                case FieldType::Single: case FieldType::DateTime: case FieldType::Time:
                    continue; // values that do not survive a round trip exactly
                default:
                    break;
                }
                if (mode == UpdateMode::WhereChanged && !keys.empty()
                    && sameValue(r.values[size_t(f->index())], orig[size_t(f->index())]))
                    continue;
                where.push_back(f);
            }
        }
        QStringList parts;
        for (Field *f : where) {
            const QVariant v = orig[size_t(f->index())];
            if (isNull(v)) {
                parts << ident(f->fieldName()) + QStringLiteral(" IS NULL");
            } else {
                parts << ident(f->fieldName()) + QStringLiteral(" = ?");
                binds << v;
            }
        }
        return parts.join(QStringLiteral(" AND "));
    };

    switch (kind) {
    case UpdateKind::Insert: {
        QStringList cols, marks;
        for (Field *f : updatable) {
            const size_t i = size_t(f->index());
            const bool given = i < r.assigned.size() ? r.assigned[i] : !isNull(r.values[i]);
            if (!given)
                continue; // the column's default applies
            cols << ident(f->fieldName());
            // A null goes into the text: the driver would send a bound null to a NOT NULL
            // column as an empty text or 0, and the database would never refuse it.
            if (isNull(r.values[i])) {
                marks << QStringLiteral("NULL");
            } else {
                marks << QStringLiteral("?");
                binds << r.values[i];
            }
        }
        if (cols.isEmpty())
            throw DatabaseError(QStringLiteral("%1: nenhum campo para incluir").arg(name()));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(ident(table), cols.join(','), marks.join(','));
        break;
    }
    case UpdateKind::Modify: {
        QStringList sets;
        for (Field *f : updatable) {
            const size_t i = size_t(f->index());
            if (sameValue(r.values[i], orig[i]))
                continue;
            if (isNull(r.values[i])) {
                sets << ident(f->fieldName()) + QStringLiteral(" = NULL");
            } else {
                sets << ident(f->fieldName()) + QStringLiteral(" = ?");
                binds << r.values[i];
            }
        }
        if (sets.isEmpty())
            return;
        const QString where = whereClause();
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(ident(table), sets.join(QStringLiteral(", ")), where);
        break;
    }
    case UpdateKind::Delete: {
        if (m_provider->hasOption(ProviderOption::CascadeDeletes)) {
            // Rows of nested details that were never loaded go with their master.
            for (const NestedLink &link : m_nested) {
                DataSetProvider *dp = link.detail->provider();
                const QString dtable = dp ? dp->tableName(link.detail->commandText()) : QString();
                if (dtable.isEmpty())
                    continue;
                QStringList parts;
                QVariantList dbinds;
                for (int i = 0; i < link.detailFields.size(); ++i) {
                    parts << ident(link.detailFields[i]) + QStringLiteral(" = ?");
                    dbinds << orig[size_t(fieldByName(link.masterFields[i])->index())];
                }
                QSqlQuery dq(conn.database());
                dq.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(ident(dtable), parts.join(QStringLiteral(" AND "))));
                for (const QVariant &b : dbinds)
                    dq.addBindValue(b);
                EsperaPorTrava esperaDetalhe;
                for (esperaDetalhe.tentativa(); !dq.exec(); esperaDetalhe.tentativa())
                    esperaDetalhe.again(dq.lastError());
            }
        }
        const QString where = whereClause();
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(ident(table), where);
        break;
    }
    }
    QSqlQuery q(conn.database());
    if (!q.prepare(sql))
        throw erroDoBanco(q.lastError());
    for (const QVariant &b : binds)
        q.addBindValue(b);
    // Another workstation's hold on the row is waited for as every statement's is.
    EsperaPorTrava espera;
    for (espera.tentativa(); !q.exec(); espera.tentativa())
        espera.again(q.lastError());
    if (kind != UpdateKind::Insert && q.numRowsAffected() == 0)
        throw DatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

int ClientDataSet::applyInto(
    SqlConnection &conn, std::vector<std::pair<ClientDataSet *, Record *>> &applied,
    std::vector<std::tuple<ClientDataSet *, Record *, DatabaseError, UpdateKind>> &errors,
    int maxErrors, bool deletesOnly, bool skipDeletes)
{
    auto tooMany = [&]() { return maxErrors >= 0 && int(errors.size()) > maxErrors; };
    auto run = [&](Record *r, UpdateKind kind) {
        try {
            resolve(conn, *r, kind);
            applied.emplace_back(this, r);
        } catch (const DatabaseError &e) {
            errors.emplace_back(this, r, e, kind);
        }
        return !tooMany();
    };
    if (!deletesOnly) {
        for (auto &r : m_records) {
            if (r->pending || r->status == UpdateStatus::Unmodified)
                continue;
            if (!run(r.get(), r->status == UpdateStatus::Inserted ? UpdateKind::Insert : UpdateKind::Modify))
                return -1;
        }
        for (const NestedLink &link : m_nested) {
            if (link.detail->applyInto(conn, applied, errors, maxErrors, true, false) < 0)
                return -1;
            if (link.detail->applyInto(conn, applied, errors, maxErrors, false, true) < 0)
                return -1;
        }
    }
    if (!skipDeletes) {
        for (auto &r : m_deleted) {
            if (!run(r.get(), UpdateKind::Delete))
                return -1;
        }
    }
    return 0;
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    for (const NestedLink &link : m_nested)
        link.detail->checkBrowseMode();
    if (changeCount() == 0)
        return 0;
    if (!m_provider || !m_provider->connection())
        throw DataSetError(QStringLiteral("%1: sem provedor de dados").arg(name()));
    if (m_provider->hasOption(ProviderOption::ReadOnly))
        throw DataSetError(QStringLiteral("%1: o provedor não aceita alterações").arg(name()));
    SqlConnection &conn = *m_provider->connection();
    std::vector<std::pair<ClientDataSet *, Record *>> applied;
    std::vector<std::tuple<ClientDataSet *, Record *, DatabaseError, UpdateKind>> errors;
    bool committed = false;
    {
        SqlTransaction tx(conn);
        const int rc = applyInto(conn, applied, errors, maxErrors, false, false);
        if (rc == 0) {
            tx.commit();
            committed = true;
        }
    }
    if (committed) {
        for (auto &[ds, r] : applied) {
            if (r->status == UpdateStatus::Deleted) {
                ds->m_deleted.erase(std::remove_if(ds->m_deleted.begin(), ds->m_deleted.end(),
                                                   [r = r](const auto &p) { return p.get() == r; }),
                                    ds->m_deleted.end());
            } else {
                ds->mergeRecord(r);
            }
        }
    }
    // The save-error handlers run after the transaction has ended.
    bool abortReconcile = false;
    for (auto &[ds, r, err, kind] : errors) {
        if (abortReconcile)
            break;
        ReconcileAction action = ReconcileAction::Skip;
        if (ds->onReconcileError) {
            Record *saved = ds->m_calcTarget;
            ds->m_calcTarget = r;
            try {
                ds->onReconcileError(*ds, err, kind, action);
            } catch (...) {
                ds->m_calcTarget = saved;
                throw;
            }
            ds->m_calcTarget = saved;
        }
        if (action == ReconcileAction::Abort)
            abortReconcile = true;
        else if (action == ReconcileAction::Merge && committed && kind != UpdateKind::Delete)
            ds->mergeRecord(r);
    }
    notifyReset();
    return int(errors.size());
}

// --- filter and order ----------------------------------------------------------------------

void ClientDataSet::setFilter(const QString &text)
{
    FilterExpression e = FilterExpression::parse(text);
    m_filterText = text;
    m_filterExpr = std::move(e);
    if (m_filtered && active()) {
        fetchAll();
        rebuildView(currentRecord());
        if (m_cursor < 0 && !m_view.empty())
            m_cursor = 0;
        m_bof = m_eof = m_view.empty();
        notifyReset();
    }
}

void ClientDataSet::setFiltered(bool on)
{
    if (on) {
        for (const QString &n : m_filterExpr.fieldNames())
            fieldByName(n);
    }
    if (on == m_filtered)
        return;
    if (active()) {
        checkBrowseMode();
        fetchAll();
    }
    m_filtered = on;
    if (active()) {
        rebuildView(currentRecord());
        if (m_cursor < 0 && !m_view.empty())
            m_cursor = 0;
        m_bof = m_eof = m_view.empty();
        notifyReset();
    }
}

void ClientDataSet::setFilterCaseInsensitive(bool on)
{
    m_filterCaseInsensitive = on;
    if (m_filtered && active()) {
        fetchAll();
        rebuildView(currentRecord());
        notifyReset();
    }
}

void ClientDataSet::setIndexFieldNames(const QString &names)
{
    for (const QString &n : splitNames(names))
        fieldByName(n);
    // A pending row is posted first: when it is refused the order stays as it was.
    if (active()) {
        checkBrowseMode();
        fetchAll();
    }
    m_indexFieldNames = names;
    m_indexName.clear();
    if (active()) {
        rebuildView(currentRecord());
        notifyReset();
    }
}

void ClientDataSet::addIndex(const IndexDef &index)
{
    for (const QString &n : splitNames(index.fields))
        fieldByName(n);
    m_indexDefs.erase(std::remove_if(m_indexDefs.begin(), m_indexDefs.end(),
                                     [&](const IndexDef &d) {
                                         return d.name.compare(index.name, Qt::CaseInsensitive) == 0;
                                     }),
                      m_indexDefs.end());
    m_indexDefs.push_back(index);
}

void ClientDataSet::clearIndexDefs()
{
    setIndexName(QString());
    m_indexDefs.clear();
}

bool ClientDataSet::hasIndex(const QString &name) const
{
    return std::any_of(m_indexDefs.begin(), m_indexDefs.end(), [&](const IndexDef &d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void ClientDataSet::setIndexName(const QString &name)
{
    if (!name.isEmpty() && !hasIndex(name))
        throw DataSetError(QStringLiteral("%1: índice '%2' não encontrado").arg(this->name(), name));
    if (active()) {
        checkBrowseMode();
        fetchAll();
    }
    m_indexName = name;
    m_indexFieldNames.clear();
    if (active()) {
        rebuildView(currentRecord());
        notifyReset();
    }
}

bool ClientDataSet::recordVisible(const Record &r) const
{
    if (r.pending)
        return true;
    if (m_master && m_master->active()) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const Field *df = fieldByName(m_detailFields[i]);
            const QVariant mv = m_master->fieldByName(m_masterFields[i])->value();
            if (!sameValue(recordValue(r, df), isNull(mv) ? QVariant() : df->coerce(mv)))
                return false;
        }
    }
    if (m_nestedMaster) {
        for (const NestedLink &link : m_nestedMaster->m_nested) {
            if (link.detail != this)
                continue;
            if (!m_nestedMaster->active() || m_nestedMaster->m_cursor < 0)
                return false;
            for (int i = 0; i < link.detailFields.size(); ++i) {
                const Field *df = fieldByName(link.detailFields[i]);
                const QVariant mv = m_nestedMaster->fieldByName(link.masterFields[i])->value();
                if (!sameValue(recordValue(r, df), isNull(mv) ? QVariant() : df->coerce(mv)))
                    return false;
            }
        }
    }
    if (m_filtered) {
        auto self = const_cast<ClientDataSet *>(this);
        const Record *saved = m_filterRecord;
        self->m_filterRecord = &r;
        bool ok = true;
        try {
            if (!m_filterExpr.isEmpty()) {
                ok = m_filterExpr.matches(
                    [&](const QString &n) { return recordValue(r, fieldByName(n)); },
                    m_filterCaseInsensitive);
            }
            if (ok && onFilterRecord)
                ok = onFilterRecord(*self);
        } catch (...) {
            self->m_filterRecord = saved;
            throw;
        }
        self->m_filterRecord = saved;
        if (!ok)
            return false;
    }
    return true;
}

void ClientDataSet::sortView()
{
    QStringList names;
    QStringList desc;
    bool allDesc = false, ci = false;
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &d : m_indexDefs) {
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                names = splitNames(d.fields);
                desc = splitNames(d.descFields);
                allDesc = d.descending;
                ci = d.caseInsensitive;
            }
        }
    } else {
        names = splitNames(m_indexFieldNames);
    }
    if (names.isEmpty())
        return;
    std::vector<std::pair<Field *, bool>> keys;
    for (const QString &n : names) {
        const bool d = allDesc || std::any_of(desc.begin(), desc.end(), [&](const QString &x) {
                           return x.compare(n, Qt::CaseInsensitive) == 0;
                       });
        keys.emplace_back(fieldByName(n), d);
    }
    // Each row's keys are read once: reading them inside the comparison would copy them
    // some twenty times per row on a large set. A key whose values are all numbers or dates
    // (or null) is kept as plain numbers, compared without looking at the values' types.
    const size_t n = keys.size();
    const size_t rows = m_view.size();
    std::vector<SortKey> colunas(n);
    for (size_t k = 0; k < n; ++k)
        colunas[k].read(m_view, [&](const Record *r) { return recordValue(*r, keys[k].first); });
    std::vector<size_t> ordem(rows);
    std::iota(ordem.begin(), ordem.end(), size_t(0));
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < n; ++k) {
            const int c = colunas[k].compare(a, b, ci);
            if (c != 0)
                return keys[k].second ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Record *> ordenada;
    ordenada.reserve(m_view.size());
    for (size_t i : ordem)
        ordenada.push_back(m_view[i]);
    m_view = std::move(ordenada);
}

void ClientDataSet::rebuildView(const Record *keep)
{
    m_view.clear();
    m_view.reserve(m_records.size());
    for (const auto &r : m_records) {
        if (recordVisible(*r))
            m_view.push_back(r.get());
    }
    sortView();
    m_cursor = -1;
    if (keep) {
        for (size_t i = 0; i < m_view.size(); ++i) {
            if (m_view[i] == keep) {
                m_cursor = int(i);
                break;
            }
        }
    }
    if (m_cursor < 0 && !m_view.empty() && keep)
        m_cursor = 0;
}

// --- master-detail -------------------------------------------------------------------------

void ClientDataSet::setMasterSource(ClientDataSet *master, const QString &masterFields,
                                    const QString &detailFields)
{
    if (m_masterConnection)
        disconnect(m_masterConnection);
    fetchAll();
    m_master = master;
    m_masterFields = splitNames(masterFields);
    m_detailFields = splitNames(detailFields);
    if (m_master) {
        m_masterConnection = connect(m_master, &ClientDataSet::currentChanged, this, [this] {
            if (!active())
                return;
            rebuildView(nullptr);
            m_cursor = m_view.empty() ? -1 : 0;
            m_bof = true;
            m_eof = m_view.empty();
            if (afterScroll)
                afterScroll(*this);
            notifyReset();
        });
    }
    if (active()) {
        rebuildView(nullptr);
        m_cursor = m_view.empty() ? -1 : 0;
        notifyReset();
    }
}

void ClientDataSet::addNestedDetail(ClientDataSet *detail, const QString &masterFields,
                                    const QString &detailFields)
{
    fetchAll();
    detail->fetchAll();
    detail->m_nestedMaster = this;
    m_nested.push_back({detail, splitNames(masterFields), splitNames(detailFields)});
}

QStringList ClientDataSet::masterValuesKey(const Record &r, const QStringList &fields) const
{
    QStringList out;
    for (const QString &f : fields) {
        const Field *mf = fieldByName(f);
        out << mf->textOf(recordValue(r, mf));
    }
    return out;
}

void ClientDataSet::loadNestedFor(const Record *masterRecord)
{
    for (const NestedLink &link : m_nested) {
        ClientDataSet *d = link.detail;
        if (masterRecord) {
            const QString key = masterValuesKey(*masterRecord, link.masterFields).join(QChar(0x1F));
            const bool newRow = masterRecord->pending || masterRecord->status == UpdateStatus::Inserted;
            if (!d->m_nestedLoaded.contains(key)) {
                d->m_nestedLoaded.insert(key);
                if (!newRow && d->m_provider) {
                    SqlParams params;
                    QString sql = d->m_provider->dataSet() ? d->m_provider->dataSet()->commandText() : QString();
                    if (sql.trimmed().isEmpty()) {
                        QStringList parts;
                        for (const QString &df : link.detailFields)
                            parts << df + QStringLiteral(" = :") + df;
                        sql = QStringLiteral("select * from %1 where %2")
                                  .arg(d->m_provider->tableName(QString()), parts.join(QStringLiteral(" and ")));
                    }
                    for (int i = 0; i < link.detailFields.size(); ++i)
                        params.insert(':' + link.detailFields[i],
                                      recordValue(*masterRecord, fieldByName(link.masterFields[i])));
                    d->loadRows(sql, params, !d->m_records.empty() || d->m_persistentFields);
                    for (auto &r : d->m_records)
                        d->calculate(*r);
                }
            }
        }
        d->m_state = active() ? DataSetState::Browse : DataSetState::Inactive;
        d->invalidateLookupCache();
        d->rebuildView(nullptr);
        d->m_cursor = d->m_view.empty() ? -1 : 0;
        d->m_bof = true;
        d->m_eof = d->m_view.empty();
        d->loadNestedFor(d->currentRecord());
        if (d->afterScroll)
            d->afterScroll(*d);
        d->notifyReset();
    }
}

void ClientDataSet::masterScrolled()
{
    if (m_nested.empty() || !active())
        return;
    loadNestedFor(currentRecord());
}

// --- aggregates and notifications ----------------------------------------------------------

double ClientDataSet::sum(const QString &fieldName) const
{
    const Field *f = fieldByName(fieldName);
    readAllRows();
    double total = 0;
    for (size_t i = 0; i < m_view.size(); ++i) {
        const QVariant v = (int(i) == m_cursor && isEditing()) ? valueOf(f) : recordValue(*m_view[i], f);
        if (!isNull(v))
            total += v.toDouble();
    }
    return total;
}

void ClientDataSet::disableControls()
{
    ++m_disableCount;
}

void ClientDataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit dataReset();
        emit currentChanged(m_cursor);
        emit stateChanged();
    }
}

void ClientDataSet::notifyReset()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit dataReset();
    emit currentChanged(m_cursor);
}

void ClientDataSet::notifyRow()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit rowChanged(m_cursor);
}

void ClientDataSet::notifyState()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit stateChanged();
}

void ClientDataSet::invalidateLookupCache()
{
    m_lookupCache.clear();
}
