#pragma once

#include <QList>
#include <QString>
#include <exception>

// The program's exception family. Every error carries a message meant for the user.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Ends the running handler quietly: the handler wrapper of the screens swallows it and
// nothing is shown. Used after a message has told the user what is wrong.
class AbortError : public Error
{
public:
    AbortError() : Error(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void abortSilently()
{
    throw AbortError();
}

// A database refused a statement or could not be reached; the message is the database's.
class DatabaseError : public Error
{
public:
    using Error::Error;
    // With the engine's error codes (its status vector, most general first) and its SQLCODE,
    // where the engine gave them: they tell a refused statement from a lost database.
    DatabaseError(QString message, QList<long> codes, int sqlCode)
        : Error(std::move(message)), m_codes(std::move(codes)), m_sqlCode(sqlCode)
    {
    }
    const QList<long> &codes() const { return m_codes; }
    int sqlCode() const { return m_sqlCode; }

private:
    QList<long> m_codes;
    int m_sqlCode = 0;
};

// A dataset was used against its rules (no current record, not in edit mode, a missing field,
// a required field left empty).
class DataSetError : public Error
{
public:
    using Error::Error;
};

// A text could not be converted to the number or date a field or routine expects.
class ConversionError : public Error
{
public:
    using Error::Error;
};
