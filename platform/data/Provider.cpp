/*
 * Finds the table a query reads from and asks Firebird's catalogue for its columns and primary
 * key. Both answers are kept per table name until forgetCatalogue is called, so a change to the
 * table's structure goes unseen until then.
 */
#include "platform/data/Provider.h"

#include <QRegularExpression>
#include <QSqlQuery>

QString DataSetProvider::firstTableOf(const QString &sql)
{
    // The back reference wants the closing quote only where there was an opening one.
    static const QRegularExpression re(QStringLiteral(R"(\bfrom\s+("?)([A-Za-z0-9_$]+)\1)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(2).toUpper() : QString();
}

QString DataSetProvider::tableName(const QString &commandText) const
{
    // The name set by hand wins, then the text given, then the data set's own text; empty when
    // none has a FROM.
    if (!m_tableName.isEmpty())
        return m_tableName;
    QString t = firstTableOf(commandText);
    if (t.isEmpty() && m_dataSet)
        t = firstTableOf(m_dataSet->commandText());
    return t;
}

QSet<QString> DataSetProvider::tableColumns(const QString &table)
{
    auto it = m_columns.find(table);
    if (it != m_columns.end())
        return *it;
    QSet<QString> cols;
    // Needs a data set with a connection, and the name in upper case as tableName gives it.
    QSqlQuery q = connection()->query(
        QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                       "where rdb$relation_name = :pa0"),
        QVariantList{table});
    while (q.next())
        cols.insert(q.value(0).toString().trimmed().toUpper());
    // An empty answer is kept too.
    m_columns.insert(table, cols);
    return cols;
}

QStringList DataSetProvider::primaryKey(const QString &table)
{
    auto it = m_keys.find(table);
    if (it != m_keys.end())
        return *it;
    QStringList keys;
    // Ordered by position, so a key of several fields keeps its declared order.
    QSqlQuery q = connection()->query(
        QStringLiteral("select trim(s.rdb$field_name) from rdb$relation_constraints c "
                       "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                       "where c.rdb$relation_name = :pa0 and c.rdb$constraint_type = 'PRIMARY KEY' "
                       "order by s.rdb$field_position"),
        QVariantList{table});
    while (q.next())
        keys << q.value(0).toString().trimmed().toUpper();
    m_keys.insert(table, keys);
    return keys;
}
