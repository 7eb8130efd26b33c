#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QSqlQuery;

// The numbers the parameters of a prepared statement can take. Qt's Firebird driver turns a
// number bound to an exact numeric column into its integer of hundredths (or of the column's
// scale) without looking: a NaN, an infinity or 1e20 reaches the table as the integer type's
// limit (-92.233.720.368.547.758,08 in a money column). Such a value is refused before the
// statement is sent, naming the column.
struct ParameterLimit
{
    enum class Kind { Unknown, Exact, Floating, Date, Time, Timestamp };

    // The column the parameter is written to or compared with, as "TABLE.COLUMN" when the
    // statement's table has it, else as the statement names it; empty when it is no column's.
    QString column;
    // Whether the statement stores it (an insert's value, an update's new value): only then
    // is it held to what the column holds. A value compared with or counted into a column
    // may lie beyond it; it only has to be a number.
    bool written = false;
    Kind kind = Kind::Unknown;
    int scale = 0;     // decimals of an exact column
    int precision = 0; // digits a NUMERIC or DECIMAL column declares; 0: as its storage holds
    double largest = 0; // the greatest magnitude the column holds
    QString declared;  // its type as declared ("NUMERIC(15,2)", "INTEGER", "DOUBLE PRECISION")
};

// A column of a table as the catalogue declares it.
struct DeclaredColumn
{
    QString name;
    int type = 0;      // the catalogue's field type (7 SMALLINT, 8 INTEGER, 16 BIGINT, ...)
    int subType = 0;   // 1 NUMERIC, 2 DECIMAL
    int precision = 0;
    int scale = 0;     // decimals (positive)
};
using CatalogueReader = std::function<QList<DeclaredColumn>(const QString &table)>;

// One entry per placeholder of `sql` in the order they stand (the order the driver binds
// them), from the prepared query's description of its parameters and the catalogue's columns
// of the table the statement writes. Without a description (another driver) the entries only
// name their columns.
QList<ParameterLimit> parameterLimits(const QSqlQuery &prepared, const QString &sql,
                                      const CatalogueReader &catalogue);

// Why `value` cannot go to the parameter `placeholder` (":pa0") limited by `limit`, in the
// user's terms, or empty when it can: not a number (NaN, an infinity), or beyond the column.
// A text bound to a number or a date is held to the same: the driver would turn a text that is
// no number into 0 or the integer's limit, and one that is no date into the engine's day zero
// (17/11/1858), so it must read whole as the number or date (yyyy-MM-dd) it stands for.
QString numberProblem(const ParameterLimit &limit, const QString &placeholder,
                      const QVariant &value);

// What each placeholder of `sql` stands for, in order: the column of an insert's column list
// at the value's place, or the one it is set to or compared with ("COLUMN = :pa0"), empty
// inside an expression; and whether the statement writes it (an insert's values, an update's
// assignments before its condition). `table` gets the table an insert or update writes
// (upper case), or nothing.
struct PlaceholderColumn
{
    QString column;
    bool written = false;
};
QList<PlaceholderColumn> placeholderColumns(const QString &sql, QString *table = nullptr);
