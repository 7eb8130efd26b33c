#pragma once

#include "platform/data/ParameterLimits.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlConnection;

// A statement prepared once and run many times with new values inside one transaction (a run
// of a thousand postings): the checks, the waits for another workstation's lock and the errors
// of SqlConnection::execute, without preparing the text again for each row. Values bind to
// :pa0, :pa1, ... in order; a null value is refused (a prepared text cannot take it written
// in, and the driver would send it as an empty text or 0).
class SqlStatement
{
public:
    SqlStatement(SqlConnection &connection, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Runs it; the rows it changed.
    int execute(const QVariantList &values);
    // Runs a select: the query positioned before its first row, valid until the next run.
    QSqlQuery &query(const QVariantList &values);
    // The query of the last run.
    QSqlQuery &current() { return m_query; }

private:
    void run(const QVariantList &values);

    QString m_sql;
    QSqlQuery m_query;
    QList<ParameterLimit> m_limits;
    QList<int> m_values; // per placeholder, in order: the value it takes (-1: none of ours)
    QStringList m_names; // ":pa0", ":pa1", ...
};
