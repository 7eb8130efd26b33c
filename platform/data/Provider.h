#pragma once

#include "platform/data/SqlConnection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// A server-side SQL dataset: a connection and the query text that a provider runs when its
// client dataset brings no text of its own.
class SqlDataSet
{
public:
    SqlDataSet(const QString &name, SqlConnection *connection, const QString &commandText = {})
        : m_name(name), m_connection(connection), m_commandText(commandText)
    {
    }
    const QString &name() const { return m_name; }
    SqlConnection *connection() const { return m_connection; }
    void setConnection(SqlConnection *c) { m_connection = c; }
    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &t) { m_commandText = t; }

private:
    QString m_name;
    SqlConnection *m_connection;
    QString m_commandText;
};

enum class UpdateMode { WhereAll, WhereChanged, WhereKeyOnly };

namespace ProviderOption {
enum Flag : unsigned {
    None = 0,
    AllowCommandText = 1u << 0,
    CascadeDeletes = 1u << 1,
    CascadeUpdates = 1u << 2,
    UseQuoteChar = 1u << 3,
    FetchBlobsOnDemand = 1u << 4,
    FetchDetailsOnDemand = 1u << 5,
    ReadOnly = 1u << 6,
};
}

// Reads rows for a client dataset and writes its changes back to one table, with statements
// located by key fields or by every comparable field.
class DataSetProvider
{
public:
    DataSetProvider(const QString &name, SqlDataSet *dataSet, unsigned options = 0,
                    UpdateMode mode = UpdateMode::WhereAll)
        : m_name(name), m_dataSet(dataSet), m_options(options), m_updateMode(mode)
    {
    }

    const QString &name() const { return m_name; }
    SqlDataSet *dataSet() const { return m_dataSet; }
    SqlConnection *connection() const { return m_dataSet ? m_dataSet->connection() : nullptr; }
    unsigned options() const { return m_options; }
    bool hasOption(ProviderOption::Flag f) const { return (m_options & f) != 0; }
    void setOptions(unsigned o) { m_options = o; }
    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode m) { m_updateMode = m; }

    // The table that receives the changes: the one set here, or else the first table after
    // FROM in the query text.
    void setTableName(const QString &table) { m_tableName = table.toUpper(); }
    QString tableName(const QString &commandText) const;

    // Columns of a table and its primary key, read once from the catalogue.
    QSet<QString> tableColumns(const QString &table);
    QStringList primaryKey(const QString &table);
    void forgetCatalogue() { m_columns.clear(); m_keys.clear(); }

    static QString firstTableOf(const QString &sql);

private:
    QString m_name;
    SqlDataSet *m_dataSet;
    unsigned m_options;
    UpdateMode m_updateMode;
    QString m_tableName;
    QHash<QString, QSet<QString>> m_columns;
    QHash<QString, QStringList> m_keys;
};
