#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSqlQuery;

namespace Firebird {
class IAttachment;
class IResultSet;
class IMessageMetadata;
class IStatus;
class ITransaction;
} // namespace Firebird

// The rows of an executed Firebird select read straight from the client library, on the
// statement Qt's driver prepared and ran, or on a cursor of the engine's object interface
// (FirebirdCursorLogin). Qt's driver keeps each row in a cache of values of
// its own and converts every scaled number through a power; a dataset reading a hundred
// thousand rows spent a third of its time there. Values come as the driver gives them, so a
// reader of either kind fills a dataset alike.
class FirebirdRows
{
public:
    // A reader of the query's answer, or none when the query is not an executed Firebird
    // select, or has a column this reader leaves to the driver (blobs, arrays, texts in a
    // character set other than the connection's UTF-8). The query must outlive the reader and
    // must not be moved on by anything else.
    static std::unique_ptr<FirebirdRows> of(const QSqlQuery &query);
    // A reader of an open cursor of the engine's object interface, its rows in the layout
    // `layout` describes (read at once, not kept); none when a column is one this reader
    // leaves to the driver, and the cursor stays the caller's. Otherwise the reader takes the
    // cursor and closes it when it goes.
    static std::unique_ptr<FirebirdRows> ofCursor(Firebird::IResultSet *cursor,
                                                  Firebird::IMessageMetadata *layout);
    // The same, reading blob columns too (as the driver gives them: their bytes) through the
    // cursor's attachment and transaction, which must outlive the reader.
    static std::unique_ptr<FirebirdRows> ofCursor(Firebird::IResultSet *cursor,
                                                  Firebird::IMessageMetadata *layout,
                                                  Firebird::IAttachment *attachment,
                                                  Firebird::ITransaction *transaction);
    ~FirebirdRows();
    FirebirdRows(const FirebirdRows &) = delete;
    FirebirdRows &operator=(const FirebirdRows &) = delete;

    // Moves to the next row; false at the end of the answer or when the fetch failed (error()).
    bool next();
    // A column's value in the current row; null values are invalid variants.
    QVariant value(int column) const;
    // The database's message when a fetch failed; empty otherwise.
    const QString &error() const { return m_error; }

    // Days from the engine's day zero (17 November 1858) to the Julian day count QDate keeps.
    static constexpr qint64 kJulianDayOfDayZero = 2400001;

private:
    struct Column;
    FirebirdRows() = default;
    QVariant blob(const char *id) const;

    unsigned int m_statement = 0;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IStatus *m_status = nullptr; // the cursor's calls', made once
    Firebird::IAttachment *m_attachment = nullptr;   // where its blobs are read, if it reads them
    Firebird::ITransaction *m_transaction = nullptr;
    std::unique_ptr<char[]> m_descriptor; // the client library's row descriptor
    std::unique_ptr<Column[]> m_columns;
    std::unique_ptr<char[]> m_buffer; // the values of the current row
    int m_count = 0;
    mutable QString m_error; // a blob read by value() may fail too
};
