#include "platform/data/FirebirdRows.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kUtf8 = 4; // the connection's character set, as the engine numbers it

XSQLDA *descriptor(char *bytes)
{
    return reinterpret_cast<XSQLDA *>(bytes);
}

QDate fromEngineDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + FirebirdRows::kJulianDayOfDayZero);
}

// A value of the engine's type T, unaligned in the row buffer.
template <typename T>
T read(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The engine's message for a fetch that failed, from its status vector.
QString fetchError(const ISC_STATUS *status)
{
    char text[1024];
    QString message;
    while (fb_interpret(text, sizeof text, &status) > 0) {
        if (!message.isEmpty())
            message += QLatin1Char(' ');
        message += QString::fromUtf8(text);
    }
    return message.isEmpty() ? QStringLiteral("Falha ao ler as linhas da consulta") : message;
}

QTime fromEngineTime(ISC_TIME t)
{
    // The engine counts tenths of a millisecond; Qt keeps milliseconds.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

} // namespace

// Texts repeat down a column (a customer's name on each line of the sale, a product on each of
// its sales): a column's rows share one copy of each text, up to a bound, so an answer of a
// hundred thousand rows keeps its names once instead of once per row.
class FirebirdSharedTexts
{
public:
    QString text(const char *bytes, qsizetype size)
    {
        if (size > kLongest)
            return QString::fromUtf8(bytes, size);
        const std::string_view key(bytes, size_t(size));
        if (const auto found = m_texts.find(key); found != m_texts.end())
            return found->second;
        QString text = QString::fromUtf8(bytes, size);
        if (m_texts.size() < kMostTexts)
            m_texts.emplace(std::string(key), text);
        return text;
    }

private:
    static constexpr qsizetype kLongest = 200;
    static constexpr size_t kMostTexts = 4096;
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

struct FirebirdRows::Column
{
    short type = 0; // without the nullable bit
    short scale = 0;
    short length = 0;
    // Scaled numbers are the integer times ten to the scale, as the driver computes them: the
    // same double, last bit included.
    double factor = 1;
    char *data = nullptr;
    short *nullIndicator = nullptr;
    mutable FirebirdSharedTexts texts;

    // The column's kind, as the engine describes it; false for a kind left to the driver
    // (blobs, arrays, anything newer, texts in a character set other than the connection's).
    bool describe(unsigned sqlType, int sqlScale, unsigned sqlLength, unsigned charset,
                  bool blobs = false)
    {
        type = short(sqlType & ~1u);
        scale = short(sqlScale);
        length = short(sqlLength);
        switch (type) {
        case SQL_BLOB:
            return blobs;
        case SQL_TEXT:
        case SQL_VARYING:
            return (charset & 0xFF) == kUtf8;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            factor = std::pow(10.0, scale);
            return true;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_BOOLEAN:
            return true;
        default:
            return false;
        }
    }

    // An integer column as the driver gives it: a double when scaled, else the integer itself.
    template <typename Stored, typename Given>
    QVariant integer() const
    {
        const Stored v = read<Stored>(data);
        if (scale < 0)
            return double(v) * factor;
        return Given(v);
    }
};

FirebirdRows::~FirebirdRows()
{
    if (m_cursor) {
        Firebird::CheckStatusWrapper status(m_status);
        m_cursor->close(&status);
        if (status.getState() & Firebird::IStatus::STATE_ERRORS)
            m_cursor->release();
    }
    if (m_status)
        m_status->dispose();
}

std::unique_ptr<FirebirdRows> FirebirdRows::ofCursor(Firebird::IResultSet *cursor,
                                                     Firebird::IMessageMetadata *layout)
{
    return ofCursor(cursor, layout, nullptr, nullptr);
}

std::unique_ptr<FirebirdRows> FirebirdRows::ofCursor(Firebird::IResultSet *cursor,
                                                     Firebird::IMessageMetadata *layout,
                                                     Firebird::IAttachment *attachment,
                                                     Firebird::ITransaction *transaction)
{
    std::unique_ptr<FirebirdRows> rows(new FirebirdRows);
    rows->m_cursor = cursor;
    rows->m_attachment = attachment;
    rows->m_transaction = transaction;
    rows->m_status = Firebird::fb_get_master_interface()->getStatus();
    Firebird::CheckStatusWrapper status(rows->m_status);
    const auto failed = [&] { return (status.getState() & Firebird::IStatus::STATE_ERRORS) != 0; };
    const unsigned count = layout->getCount(&status);
    const unsigned length = layout->getMessageLength(&status);
    rows->m_count = int(count);
    rows->m_columns = std::make_unique<Column[]>(size_t(std::max(rows->m_count, 1)));
    rows->m_buffer = std::make_unique<char[]>(std::max<size_t>(length, 1));
    bool usable = !failed();
    for (unsigned i = 0; usable && i < count; ++i) {
        Column &c = rows->m_columns[i];
        usable = c.describe(layout->getType(&status, i), layout->getScale(&status, i),
                            layout->getLength(&status, i), layout->getCharSet(&status, i),
                            attachment && transaction);
        c.data = rows->m_buffer.get() + layout->getOffset(&status, i);
        c.nullIndicator = reinterpret_cast<short *>(rows->m_buffer.get()
                                                    + layout->getNullOffset(&status, i));
        usable = usable && !failed();
    }
    if (!usable) {
        rows->m_cursor = nullptr; // the caller still owns it
        return nullptr;
    }
    return rows;
}

std::unique_ptr<FirebirdRows> FirebirdRows::of(const QSqlQuery &query)
{
    if (!query.isActive() || !query.isSelect() || !query.driver()
        || query.driver()->dbmsType() != QSqlDriver::Interbase || !query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    // The driver's result hands out its statement's handle, a number of the client library.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return nullptr;
    std::unique_ptr<FirebirdRows> rows(new FirebirdRows);
    rows->m_statement = *static_cast<const isc_stmt_handle *>(handle.constData());
    if (!rows->m_statement)
        return nullptr;

    // Ask the statement for its columns into a descriptor of our own: the driver's stays as
    // the driver made it. Nor is the driver's record of the columns asked for the count: it
    // reads the catalogue once per column each time. A first guess is described again when
    // short.
    ISC_STATUS_ARRAY status;
    int n = 64;
    for (int attempt = 0; attempt < 2; ++attempt) {
        rows->m_descriptor = std::make_unique<char[]>(XSQLDA_LENGTH(std::max(n, 1)));
        XSQLDA *d = descriptor(rows->m_descriptor.get());
        std::memset(d, 0, XSQLDA_LENGTH(std::max(n, 1)));
        d->version = SQLDA_VERSION1;
        d->sqln = short(std::max(n, 1));
        if (isc_dsql_describe(status, &rows->m_statement, SQL_DIALECT_V6, d))
            return nullptr;
        if (d->sqld <= d->sqln)
            break;
        n = d->sqld;
    }
    XSQLDA *d = descriptor(rows->m_descriptor.get());
    rows->m_count = d->sqld;
    rows->m_columns = std::make_unique<Column[]>(size_t(std::max(rows->m_count, 1)));

    // One buffer for every column, each value aligned for its type.
    size_t size = 0;
    std::vector<size_t> offsets(size_t(rows->m_count));
    for (int i = 0; i < rows->m_count; ++i) {
        XSQLVAR &v = d->sqlvar[i];
        Column &c = rows->m_columns[size_t(i)];
        // For a text the character set is in the subtype's low byte.
        if (!c.describe(unsigned(v.sqltype), v.sqlscale, unsigned(v.sqllen),
                        unsigned(v.sqlsubtype)))
            return nullptr;
        size = (size + 7) & ~size_t(7);
        offsets[size_t(i)] = size;
        size += size_t(v.sqllen) + (c.type == SQL_VARYING ? sizeof(short) : 0);
        size = (size + 1) & ~size_t(1);
        size += sizeof(short); // the null indicator
    }
    rows->m_buffer = std::make_unique<char[]>(std::max<size_t>(size, 1));
    for (int i = 0; i < rows->m_count; ++i) {
        XSQLVAR &v = d->sqlvar[i];
        Column &c = rows->m_columns[size_t(i)];
        c.data = rows->m_buffer.get() + offsets[size_t(i)];
        size_t indicator = offsets[size_t(i)] + size_t(v.sqllen)
                           + (c.type == SQL_VARYING ? sizeof(short) : 0);
        indicator = (indicator + 1) & ~size_t(1);
        c.nullIndicator = reinterpret_cast<short *>(rows->m_buffer.get() + indicator);
        v.sqldata = c.data;
        v.sqlind = c.nullIndicator;
        // Every column gets an indicator, whether or not the engine says it may be null.
        v.sqltype = short(c.type | 1);
    }
    return rows;
}

bool FirebirdRows::next()
{
    if (!m_error.isEmpty())
        return false;
    if (m_cursor) {
        Firebird::CheckStatusWrapper status(m_status);
        const int r = m_cursor->fetchNext(&status, m_buffer.get());
        if (status.getState() & Firebird::IStatus::STATE_ERRORS) {
            m_error = fetchError(status.getErrors());
            return false;
        }
        return r == Firebird::IStatus::RESULT_OK;
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS r = isc_dsql_fetch(status, &m_statement, SQL_DIALECT_V6,
                                        descriptor(m_descriptor.get()));
    if (r == 0)
        return true;
    if (r != 100)
        m_error = fetchError(status);
    return false;
}

QVariant FirebirdRows::value(int column) const
{
    if (column < 0 || column >= m_count)
        return QVariant();
    const Column &c = m_columns[size_t(column)];
    if (*c.nullIndicator < 0)
        return QVariant();
    const char *p = c.data;
    switch (c.type) {
    case SQL_VARYING:
        return c.texts.text(p + sizeof(short), read<short>(p));
    case SQL_TEXT:
        return c.texts.text(p, c.length);
    case SQL_SHORT:
        return c.integer<short, int>();
    case SQL_LONG:
        return c.integer<ISC_LONG, int>();
    case SQL_INT64:
        return c.integer<ISC_INT64, qlonglong>();
    case SQL_FLOAT:
        return double(read<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return read<double>(p);
    case SQL_TYPE_DATE:
        return fromEngineDate(read<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return fromEngineTime(read<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto v = read<ISC_TIMESTAMP>(p);
        return QDateTime(fromEngineDate(v.timestamp_date), fromEngineTime(v.timestamp_time));
    }
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_BLOB:
        return blob(p);
    default:
        return QVariant();
    }
}

QVariant FirebirdRows::blob(const char *id) const
{
    if (!m_attachment || !m_transaction)
        return QVariant();
    ISC_QUAD quad;
    std::memcpy(&quad, id, sizeof quad);
    Firebird::CheckStatusWrapper status(m_status);
    Firebird::IBlob *b = m_attachment->openBlob(&status, m_transaction, &quad, 0, nullptr);
    if (status.getState() & Firebird::IStatus::STATE_ERRORS) {
        m_error = fetchError(status.getErrors());
        return QVariant();
    }
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned got = 0;
        const int r = b->getSegment(&status, sizeof segment, segment, &got);
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT)
            bytes.append(segment, qsizetype(got));
        else
            break;
    }
    const bool readFailed = (status.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
    if (readFailed)
        m_error = fetchError(status.getErrors());
    Firebird::CheckStatusWrapper closing(m_status);
    b->close(&closing);
    if (closing.getState() & Firebird::IStatus::STATE_ERRORS)
        b->release();
    // Blobs come as the driver gives them: their bytes.
    return readFailed ? QVariant() : QVariant(bytes);
}
