// Upgrade step of the text columns' code page: every column of a table still declared in the
// Central European code page (WIN1250) moves to WIN1252, the database's own. Over the
// program's UTF-8 connection such a column refuses "ã" and "õ" ("Cannot transliterate
// character between character sets"), so a customer note in Portuguese could not be saved.
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeCatalogue.h"
#include "core/upgrade/UpgradeSteps.h"
#include "platform/data/SqlConnection.h"

#include <QList>

namespace {

// Firebird 3 names are at most 31 characters long.
constexpr int kMaxName = 31;
const QString kSuffix = QStringLiteral("_W1252");

struct TextColumn
{
    QString table;
    QString column;
    QString type;     // the same declaration in WIN1252
    int position = 0; // 1-based place among the table's columns
    bool required = false;
};

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

QString copyName(const QString &column)
{
    return column.left(kMaxName - kSuffix.size()) + kSuffix;
}

// The columns of user tables whose own type (not a named domain) is text in WIN1250.
QList<TextColumn> win1250Columns(SqlConnection &c)
{
    QList<TextColumn> columns;
    QSqlQuery q = c.query(QStringLiteral(
        "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, "
        "f.rdb$field_sub_type, f.rdb$character_length, f.rdb$segment_length, "
        "rf.rdb$field_position, coalesce(rf.rdb$null_flag, 0), rf.rdb$default_source "
        "from rdb$relation_fields rf "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
        "where cs.rdb$character_set_name = 'WIN1250' and coalesce(r.rdb$system_flag, 0) = 0 "
        "and r.rdb$view_blr is null and rf.rdb$field_source starting with 'RDB$' "
        "order by 1, rf.rdb$field_position"));
    while (q.next()) {
        TextColumn col;
        col.table = q.value(0).toString();
        col.column = q.value(1).toString();
        const int type = q.value(2).toInt();
        const int length = q.value(4).toInt();
        if (type == 37)
            col.type = QStringLiteral("VARCHAR(%1)").arg(length);
        else if (type == 14)
            col.type = QStringLiteral("CHAR(%1)").arg(length);
        else if (type == 261 && q.value(3).toInt() == 1)
            col.type = QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE %1")
                           .arg(qMax(1, q.value(5).toInt()));
        else
            continue;
        col.type += QStringLiteral(" CHARACTER SET WIN1252");
        const QString defaultSource = q.value(8).toString().trimmed();
        if (!defaultSource.isEmpty())
            col.type += QLatin1Char(' ') + defaultSource;
        col.position = q.value(6).toInt() + 1;
        col.required = q.value(7).toInt() == 1;
        columns << col;
    }
    return columns;
}

bool hasColumn(SqlConnection &c, const QString &table, const QString &column)
{
    return c.exists(QStringLiteral("select 1 from rdb$relation_fields "
                                   "where rdb$relation_name = :pa0 and rdb$field_name = :pa1"),
                    {table, column});
}

void dropCopy(SqlConnection &c, const TextColumn &col)
{
    try {
        c.execute(QStringLiteral("ALTER TABLE %1 DROP %2")
                      .arg(quoted(col.table), quoted(copyName(col.column))));
    } catch (const Error &) {
    }
}

// A WIN1252 copy of the column is added and filled; only when every value came across does
// the copy take the old column's name and place, in one transaction, so the data is never
// without a column. A column whose text cannot be carried over (a letter that WIN1252 does
// not have) keeps its data and its code page.
bool convert(SqlConnection &c, const TextColumn &col)
{
    const QString table = quoted(col.table);
    const QString column = quoted(col.column);
    const QString copy = quoted(copyName(col.column));
    // A copy left by an interrupted run is made again from the column, which is still whole.
    if (hasColumn(c, col.table, copyName(col.column)))
        dropCopy(c, col);
    try {
        c.execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, copy, col.type));
        c.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %3 IS NOT NULL")
                      .arg(table, copy, column));
        const int lost = c.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL "
                                                "AND %3 IS NULL")
                                     .arg(table, column, copy))
                             .toInt();
        if (lost != 0) {
            dropCopy(c, col);
            return false;
        }
        SqlTransaction t(c);
        c.execute(QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column));
        c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, copy, column));
        c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3")
                      .arg(table, column)
                      .arg(col.position));
        if (col.required)
            c.execute(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(table, column));
        t.commit();
        return true;
    } catch (const Error &) {
        // The swap is one transaction: a failure leaves the old column as it was.
        if (hasColumn(c, col.table, col.column))
            dropCopy(c, col);
        return false;
    }
}

} // namespace

void closingWin1252Columns()
{
    SqlConnection &c = *Upgrade::mainConnection();
    for (const TextColumn &col : win1250Columns(c)) {
        convert(c, col);
        Upgrade::processMessages();
    }
    // Columns were dropped and renamed behind the script's own statements.
    Upgrade::Catalogue::reset();
}
