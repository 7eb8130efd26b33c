/*
 * Runs read-only queries over attachments of its own, made through the engine's object interface,
 * and hands the open cursor to FirebirdRows. A read goes through four steps: transaction, prepared
 * statement, parameter message, cursor; the first two may be reused from the read before. A null
 * result means that this login cannot serve the run, while an engine failure is thrown.
 * FirebirdCursorLogins keeps idle logins for reuse: take gives one out, giveBack cleans it and
 * stores or drops it, and clear makes the ones still in use unfit to be stored. Its mutex guards
 * the list and the generation number, not the logins themselves.
 */
#include "platform/data/FirebirdCursorLogin.h"

#include "platform/Exceptions.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/FirebirdRows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <firebird/Interface.h>
#include <ibase.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Only errors count; a status that holds just warnings is a success.
bool failed(Firebird::CheckStatusWrapper &status)
{
    return (status.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

// The statement's text with its named parameters as the engine's "?", and their names in
// order.
QString positionalText(const QString &sql, QStringList &names)
{
    // "ID = :ID AND UF = :UF" becomes "ID = ? AND UF = ?" with the names ID and UF. The engine
    // knows parameters by position alone, so the order of `names` is what ties a value to its "?".
    QString out;
    out.reserve(sql.size());
    qsizetype from = 0;
    for (const SqlNamedParameter &p : sqlNamedParameters(sql)) {
        out += QStringView(sql).mid(from, p.at - from);
        out += QLatin1Char('?');
        names << p.name;
        from = p.at + p.length;
    }
    out += QStringView(sql).mid(from);
    return out;
}

// 00:00:01.500 is 1500 milliseconds and gives 15000.
ISC_TIME engineTime(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10; // tenths of a millisecond
}

// Writes `value` as a parameter of the engine's `type` at `at`; false when this login does
// not write that kind (the driver's login reads such a run).
bool writeParameter(const QVariant &value, unsigned type, int scale, unsigned length,
                    unsigned charset, char *at)
{
    const int id = value.metaType().id();
    switch (type) {
    case SQL_VARYING: {
        // A text in the login's character set (UTF-8), within the room the engine gives it.
        constexpr unsigned kUtf8 = 4;
        // The low byte of the engine's value is the character set and the rest is the collation,
        // so the mask accepts UTF-8 under any collation.
        if (id != QMetaType::QString || (charset & 0xFF) != kUtf8)
            return false;
        const QByteArray bytes = value.toString().toUtf8();
        // The room is counted in bytes, not characters: "São" needs 4. A longer text is refused
        // rather than cut, because a cut value would search for something else.
        if (unsigned(bytes.size()) > length)
            return false;
        // A varying text is a two-byte length followed directly by its bytes, with no terminating
        // zero.
        const short size = short(bytes.size());
        std::memcpy(at, &size, sizeof size);
        std::memcpy(at + sizeof size, bytes.constData(), size_t(bytes.size()));
        return true;
    }
    case SQL_TYPE_DATE: {
        const QDate d = id == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!d.isValid() || (id != QMetaType::QDate && id != QMetaType::QDateTime))
            return false;
        // Qt's Julian day and the engine's date both count days, so subtracting the engine's day
        // zero converts one to the other. Earlier days give negative numbers.
        const ISC_DATE v = ISC_DATE(d.toJulianDay() - FirebirdRows::kJulianDayOfDayZero);
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    case SQL_TIMESTAMP: {
        QDateTime dt;
        if (id == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (id == QMetaType::QDate)
            dt = value.toDate().startOfDay();
        else
            return false;
        if (!dt.isValid())
            return false;
        ISC_TIMESTAMP v;
        v.timestamp_date = ISC_DATE(dt.date().toJulianDay() - FirebirdRows::kJulianDayOfDayZero);
        v.timestamp_time = engineTime(dt.time());
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The number times ten to the minus scale, exact for whole numbers.
        qint64 n = 0;
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt) {
            n = value.toLongLong();
            // With scale -2 the loop runs twice and 12 becomes 1200. The test comes before each
            // multiplication because signed overflow is undefined and could not be detected
            // afterwards.
            for (int s = scale; s < 0; ++s) {
                if (n > std::numeric_limits<qint64>::max() / 10
                    || n < std::numeric_limits<qint64>::min() / 10)
                    return false;
                n *= 10;
            }
        } else if (id == QMetaType::Double) {
            // With scale -2, 12.34 becomes 1234; rounding removes the binary fraction that the
            // multiplication may leave.
            const double scaled = std::round(value.toDouble() * std::pow(10.0, -scale));
            // The limit lies just under the largest 64-bit integer, so the cast below is defined.
            // The test is written in the negative so that NaN, for which every comparison is
            // false, is refused too.
            if (!(std::abs(scaled) < 9.2e18))
                return false;
            n = qint64(scaled);
        } else {
            return false;
        }
        // The scaled number has to fit the column's storage: 400 with scale -2 is 40000, which
        // exceeds a 16-bit integer, and is refused instead of wrapping round.
        if (type == SQL_SHORT) {
            if (n < std::numeric_limits<short>::min() || n > std::numeric_limits<short>::max())
                return false;
            const short v = short(n);
            std::memcpy(at, &v, sizeof v);
        } else if (type == SQL_LONG) {
            if (n < std::numeric_limits<ISC_LONG>::min() || n > std::numeric_limits<ISC_LONG>::max())
                return false;
            const ISC_LONG v = ISC_LONG(n);
            std::memcpy(at, &v, sizeof v);
        } else {
            const ISC_INT64 v = n;
            std::memcpy(at, &v, sizeof v);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Connections marked secureServer are left out: FirebirdClientSettings adds its lines inside
// isc_attach_database, and the provider call used by this class does not pass there.
bool FirebirdCursorLogin::serves(const ConnectionParams &params)
{
    return params.driver == QLatin1String("QIBASE") && !params.secureServer
           && !params.database.isEmpty();
}

FirebirdCursorLogin::FirebirdCursorLogin(const ConnectionParams &params) : m_params(params)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    m_status = master->getStatus();
    Firebird::CheckStatusWrapper status(m_status);
    Firebird::IXpbBuilder *dpb = master->getUtilInterface()->getXpbBuilder(
        &status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    if (failed(status))
        fail();
    // As the driver's login: a name and a password only where given.
    if (!params.user.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
    // The engine then exchanges texts in UTF-8, the one character set writeParameter accepts.
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    // "RoleName" counts as no role at all and is not sent.
    if (!params.role.isEmpty() && params.role != QLatin1String("RoleName"))
        dpb->insertString(&status, isc_dpb_sql_role_name, params.role.toUtf8().constData());
    Firebird::IProvider *provider = master->getDispatcher();
    if (!failed(status)) {
        m_attachment = provider->attachDatabase(&status, params.database.toUtf8().constData(),
                                                dpb->getBufferLength(&status),
                                                dpb->getBuffer(&status));
    }
    // Neither dispose nor release takes a status, so an error of the attachment is still there to
    // be tested and thrown below.
    dpb->dispose();
    provider->release();
    if (failed(status) || !m_attachment) {
        // The destructor does not run for a constructor that throws, so the status object is
        // disposed of here, after the error has been copied out of it.
        const DatabaseError error = FirebirdAdmin::statusError(status.getErrors());
        m_status->dispose();
        throw error;
    }
}

// Goes from the inside out: the transaction, the statement, the attachment, and last the status
// object that the other calls write to. A successful free or detach also gives up the interface;
// only after a failure does it still need release.
FirebirdCursorLogin::~FirebirdCursorLogin()
{
    Firebird::CheckStatusWrapper status(m_status);
    endTransaction();
    if (m_statement) {
        m_statement->free(&status);
        if (failed(status))
            m_statement->release();
    }
    if (m_attachment) {
        m_attachment->detach(&status);
        if (failed(status))
            m_attachment->release();
    }
    m_status->dispose();
}

// Leaves just the attachment, the costly part to make again. No transaction stays open while the
// login waits in the pool, and the next user prepares its own statement.
void FirebirdCursorLogin::idle()
{
    endTransaction();
    if (m_statement) {
        Firebird::CheckStatusWrapper status(m_status);
        m_statement->free(&status);
        if (failed(status))
            m_statement->release();
        m_statement = nullptr;
    }
    m_statementSql.clear();
    m_parameterNames.clear();
}

// Every setting that chose or shaped the login is compared, the password included, so a login is
// not handed to a caller with other credentials.
bool FirebirdCursorLogin::madeWith(const ConnectionParams &params) const
{
    return m_params.database == params.database && m_params.user == params.user
           && m_params.password == params.password && m_params.role == params.role
           && m_params.driver == params.driver && m_params.secureServer == params.secureServer;
}

// Must follow the failed call directly: the local wrappers all write to m_status, and the next
// call made with one replaces the error.
void FirebirdCursorLogin::fail() const
{
    throw FirebirdAdmin::statusError(m_status->getErrors());
}

// Does nothing when no transaction is open, so callers need not check. Cursors opened in the
// transaction end with it.
void FirebirdCursorLogin::endTransaction()
{
    if (!m_transaction)
        return;
    Firebird::CheckStatusWrapper status(m_status);
    // Read only: ending it changes nothing, whichever way.
    m_transaction->commit(&status);
    if (failed(status))
        m_transaction->release();
    m_transaction = nullptr;
    m_keptTransaction = false;
}

std::unique_ptr<FirebirdRows> FirebirdCursorLogin::rows(const QString &sql,
                                                        const SqlParams &values)
{
    return read(sql, values, false);
}

std::unique_ptr<FirebirdRows> FirebirdCursorLogin::keptRows(const QString &sql,
                                                            const SqlParams &values)
{
    return read(sql, values, true);
}

std::unique_ptr<FirebirdRows> FirebirdCursorLogin::read(const QString &sql,
                                                        const SqlParams &values, bool kept)
{
    // Only a kept read that follows a kept read goes on in the same transaction. Any other order
    // ends the old one first, so rows always starts a fresh snapshot.
    if (!kept || !m_keptTransaction)
        endTransaction();
    Firebird::CheckStatusWrapper status(m_status);
    if (!m_transaction) {
        // The engine's default transaction, the one the driver runs a query in, but read
        // only; or, kept from one look-up to the next, one that reads what is committed.
        static const unsigned char kSnapshot[] = {isc_tpb_version3, isc_tpb_read,
                                                  isc_tpb_concurrency, isc_tpb_wait};
        static const unsigned char kCommitted[] = {isc_tpb_version3, isc_tpb_read,
                                                   isc_tpb_read_committed, isc_tpb_rec_version,
                                                   isc_tpb_wait};
        // The snapshot shows the data as it stood when the transaction began. Read committed lets
        // each later look-up in the same transaction see what others have committed since.
        m_transaction = kept ? m_attachment->startTransaction(&status, sizeof kCommitted,
                                                               kCommitted)
                             : m_attachment->startTransaction(&status, sizeof kSnapshot,
                                                               kSnapshot);
        if (failed(status)) {
            m_transaction = nullptr;
            fail();
        }
        m_keptTransaction = kept;
    }
    // The same text run again skips the preparation and keeps its parameter names. After a failed
    // preparation m_statement is null, so the next call prepares again even if the text is equal.
    if (!m_statement || m_statementSql != sql) {
        if (m_statement) {
            m_statement->free(&status);
            m_statement = nullptr;
        }
        m_parameterNames.clear();
        const QByteArray text = positionalText(sql, m_parameterNames).toUtf8();
        m_statement = m_attachment->prepare(&status, m_transaction, unsigned(text.size()),
                                            text.constData(), SQL_DIALECT_V6,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        if (failed(status)) {
            m_statement = nullptr;
            fail();
        }
        m_statementSql = sql;
    }

    Firebird::IMessageMetadata *in = m_statement->getInputMetadata(&status);
    if (failed(status))
        fail();
    const unsigned count = in->getCount(&status);
    // At least one byte, so that the buffer has a real address even when the statement takes no
    // parameters.
    std::vector<char> input(std::max<unsigned>(in->getMessageLength(&status), 1));
    // The names found in the text must match the engine's count one to one; otherwise a value
    // could land on the wrong parameter, and the run is declined with a null result.
    bool written = !failed(status) && count == unsigned(m_parameterNames.size());
    for (unsigned i = 0; written && i < count; ++i) {
        const QString &name = m_parameterNames[qsizetype(i)];
        // A value may be stored under ":ID" or under "ID", and the form with the colon wins. A
        // parameter without a value is sent as null.
        auto it = values.constFind(QLatin1Char(':') + name);
        if (it == values.constEnd())
            it = values.constFind(name);
        const QVariant value = it == values.constEnd() ? QVariant() : *it;
        // Each parameter has a separate two-byte indicator in the message: -1 means null, and its
        // data is then not written; 0 means that the data counts.
        auto *isNull = reinterpret_cast<short *>(input.data() + in->getNullOffset(&status, i));
        if (!value.isValid() || value.isNull()) {
            *isNull = -1;
            continue;
        }
        *isNull = 0;
        // The lowest bit of the type only says that the parameter may be null. Clearing it lets
        // the switch in writeParameter compare with the plain type constants.
        written = writeParameter(value, in->getType(&status, i) & ~1u, in->getScale(&status, i),
                                 in->getLength(&status, i), in->getCharSet(&status, i),
                                 input.data() + in->getOffset(&status, i))
                  && !failed(status);
    }
    // Not an error: null tells the caller that this login does not write such a value. The
    // transaction and the prepared statement stay for the next call.
    if (!written) {
        in->release();
        return nullptr;
    }
    Firebird::IMessageMetadata *out = m_statement->getOutputMetadata(&status);
    if (failed(status)) {
        in->release();
        fail();
    }
    Firebird::IResultSet *cursor = m_statement->openCursor(&status, m_transaction, in,
                                                           input.data(), out, 0);
    in->release();
    if (failed(status)) {
        out->release();
        fail();
    }
    std::unique_ptr<FirebirdRows> rows =
        kept ? FirebirdRows::ofCursor(cursor, out, m_attachment, m_transaction)
             : FirebirdRows::ofCursor(cursor, out);
    out->release();
    // Without a rows object nobody else closes the cursor, so it is closed here, and the caller
    // gets the same null as for a refused parameter.
    if (!rows) {
        cursor->close(&status);
        if (failed(status))
            cursor->release();
    }
    return rows;
}

std::unique_ptr<FirebirdCursorLogin> FirebirdCursorLogins::take(const ConnectionParams &params)
{
    // Declared before the lock so that it is destroyed after it: detaching talks to the engine and
    // would hold up other threads.
    std::vector<std::unique_ptr<FirebirdCursorLogin>> stale;
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Read before the attachment is made. If clear runs while this thread is attaching, the
        // login carries the old number, and giveBack will not store it.
        generation = m_generation;
        while (!m_idle.empty()) {
            std::unique_ptr<FirebirdCursorLogin> login = std::move(m_idle.back());
            m_idle.pop_back();
            // Logins made with other parameters that are met before a match leave the pool for
            // good. An idle login has the current generation, since clear empties the list in the
            // same step that raises the number.
            if (login->madeWith(params))
                return login;
            stale.push_back(std::move(login)); // detached outside the lock
        }
    }
    auto login = std::make_unique<FirebirdCursorLogin>(params);
    login->m_generation = generation;
    return login;
}

void FirebirdCursorLogins::giveBack(std::unique_ptr<FirebirdCursorLogin> login)
{
    if (!login)
        return;
    // Done before taking the lock, as it calls the engine.
    login->idle();
    // As many as the readings of one list use at once, and a few more for a second list.
    constexpr size_t kMostIdle = 8;
    {
        const std::lock_guard lock(m_mutex);
        // If clear raised the generation from 3 to 4 while a login of generation 3 was out, the
        // numbers differ and it is dropped. So is a ninth idle login.
        if (login->m_generation == m_generation && m_idle.size() < kMostIdle)
            m_idle.push_back(std::move(login));
    }
    // One not kept detaches here, outside the lock.
}

void FirebirdCursorLogins::clear()
{
    std::vector<std::unique_ptr<FirebirdCursorLogin>> going;
    {
        const std::lock_guard lock(m_mutex);
        ++m_generation;
        // The swap empties the pool under the lock, and the logins detach when `going` is
        // destroyed, after the lock is released. Logins in use are not touched; the raised
        // generation drops them on their return.
        going.swap(m_idle);
    }
}

// Counts only the logins waiting in the pool, not those taken. Another thread may change the
// number as soon as the lock is released.
int FirebirdCursorLogins::idleCount()
{
    const std::lock_guard lock(m_mutex);
    return int(m_idle.size());
}
