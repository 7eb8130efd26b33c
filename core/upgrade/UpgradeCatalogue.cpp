/*
 * Keeps an in-memory picture of the names in the Firebird system tables and answers from it
 * whether a CREATE or ALTER TABLE ... ADD would collide with an existing object. The picture is
 * read on the first recognised statement of a run, then kept in step by passing each accepted
 * statement back in. Recognised creations add a name, a few drops and renames edit the sets, and a
 * statement with an unknown effect discards everything, so the next question reads the tables
 * again. The rule behind the choices is that a missing name only costs a refusal by the engine,
 * while a stale one would hold back a needed statement.
 */
#include "core/upgrade/UpgradeCatalogue.h"

#include "platform/data/SqlConnection.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace {

struct Names
{
    // Identifies whose names these are; it is only compared by address, never used to run a query.
    const SqlConnection *connection = nullptr;
    QSet<QString> relations;
    QSet<QString> columns; // "TABLE.COLUMN"
    QSet<QString> indexes;
    QSet<QString> constraints;
    QSet<QString> generators;
    QSet<QString> triggers;
};

// Empty means "not read yet or no longer reliable"; names() is the one place that fills it.
std::optional<Names> g_names;
bool g_running = false;

void readInto(QSet<QString> &set, SqlConnection &connection, const char *sql)
{
    QSqlQuery q = connection.query(QString::fromLatin1(sql));
    // System-table names can come back padded with blanks, so they are trimmed, and upper-cased to
    // match the form parse() produces.
    while (q.next())
        set.insert(q.value(0).toString().trimmed().toUpper());
}

// The returned reference lives inside g_names, so it dangles after any reset. Asking with a
// different connection replaces the sets with that connection's names.
Names &names(SqlConnection &connection)
{
    if (g_names && g_names->connection == &connection)
        return *g_names;
    g_names.emplace();
    // The owner is set before the reads, so if one of them throws, the half-filled sets would pass
    // for complete on the next call; the caller has to reset g_names on an exception, as
    // alreadyThere() does.
    g_names->connection = &connection;
    readInto(g_names->relations, connection, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
    readInto(g_names->columns, connection,
             "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) "
             "FROM RDB$RELATION_FIELDS");
    readInto(g_names->indexes, connection, "SELECT RDB$INDEX_NAME FROM RDB$INDICES");
    readInto(g_names->constraints, connection,
             "SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS");
    readInto(g_names->generators, connection, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS");
    readInto(g_names->triggers, connection, "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS");
    return *g_names;
}

// The statements understood here, with bare (unquoted) names only: a quoted name keeps its
// case and is left to the engine.
enum class Kind { Table, Sequence, Trigger, Index, Constraint, Column };

struct Parsed
{
    Kind kind;
    QString name; // "TABLE.COLUMN" for a column
};

const QRegularExpression::PatternOptions kOptions = QRegularExpression::CaseInsensitiveOption;
// Holds exactly one capture group, so the numbers given to captured() below depend on how many
// times it appears in a pattern.
#define BRENTA_NAME "([A-Za-z][A-Za-z0-9_$]*)"

// Recognises a statement by its opening words and returns the upper-cased name it would create.
// For example, "alter table Cliente add Vip char(1)" gives Column with "CLIENTE.VIP". Nullopt
// means no opinion, which sends the statement to the engine.
std::optional<Parsed> parse(const QString &statement)
{
    static const QRegularExpression table(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+" BRENTA_NAME "[\\s(]"), kOptions);
    // Anchored to the end of the text: a sequence with further clauses, such as START WITH, is not
    // recognised, and once accepted it makes the catalogue be read again.
    static const QRegularExpression sequence(
        QStringLiteral("^\\s*CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+" BRENTA_NAME "\\s*;?\\s*$"),
        kOptions);
    static const QRegularExpression trigger(
        QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+" BRENTA_NAME "\\s"), kOptions);
    static const QRegularExpression index(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?"
                       "INDEX\\s+" BRENTA_NAME "\\s"),
        kOptions);
    static const QRegularExpression constraint(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME "\\s+ADD\\s+CONSTRAINT\\s+" BRENTA_NAME
                       "\\s"),
        kOptions);
    static const QRegularExpression column(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME "\\s+ADD\\s+" BRENTA_NAME "\\s"),
        kOptions);

    QRegularExpressionMatch m;
    if ((m = table.match(statement)).hasMatch())
        return Parsed{Kind::Table, m.captured(1).toUpper()};
    if ((m = sequence.match(statement)).hasMatch())
        return Parsed{Kind::Sequence, m.captured(1).toUpper()};
    if ((m = trigger.match(statement)).hasMatch())
        return Parsed{Kind::Trigger, m.captured(1).toUpper()};
    if ((m = index.match(statement)).hasMatch())
        return Parsed{Kind::Index, m.captured(1).toUpper()};
    // Tried before the column pattern, which would also match "ADD CONSTRAINT ..." and take
    // CONSTRAINT for the column. The second capture is the constraint's name; the table is not
    // part of the key.
    if ((m = constraint.match(statement)).hasMatch())
        return Parsed{Kind::Constraint, m.captured(2).toUpper()};
    if ((m = column.match(statement)).hasMatch()) {
        const QString added = m.captured(2).toUpper();
        // ADD PRIMARY KEY (...), ADD FOREIGN KEY, ADD UNIQUE, ADD CHECK: unnamed constraints.
        static const QSet<QString> notColumns{QStringLiteral("PRIMARY"), QStringLiteral("FOREIGN"),
                                              QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                              QStringLiteral("CONSTRAINT")};
        // CONSTRAINT still gets here when the constraint's name is quoted, since the pattern above
        // accepts bare names only.
        if (notColumns.contains(added))
            return std::nullopt;
        return Parsed{Kind::Column, m.captured(1).toUpper() + QLatin1Char('.') + added};
    }
    return std::nullopt;
}

QSet<QString> &setOf(Names &n, Kind kind)
{
    switch (kind) {
    case Kind::Table:
        return n.relations;
    case Kind::Sequence:
        return n.generators;
    case Kind::Trigger:
        return n.triggers;
    case Kind::Index:
        return n.indexes;
    case Kind::Constraint:
        return n.constraints;
    case Kind::Column:
        break;
    }
    return n.columns;
}

// What an accepted statement other than those above does to the names known: nothing (rows,
// comments, a type or a position changed, routines), a name gone or renamed, or something not
// followed here, after which the catalogue is read again.
void follow(Names &n, const QString &statement)
{
    static const QRegularExpression unchanged(
        QStringLiteral("^\\s*(?:INSERT|UPDATE|DELETE|MERGE|SELECT|COMMENT\\s+ON|GRANT|"
                       "SET\\s+GENERATOR|ALTER\\s+SEQUENCE|ALTER\\s+INDEX|ALTER\\s+TRIGGER|"
                       "(?:CREATE\\s+OR\\s+ALTER|ALTER|CREATE|RECREATE)\\s+PROCEDURE)\\s"),
        kOptions);
    // Plain CREATE TRIGGER is handled by parse(). These forms replace an existing trigger, so they
    // must never be reported as already there, yet the name has to be known afterwards.
    static const QRegularExpression triggerMade(
        QStringLiteral("^\\s*(?:CREATE\\s+OR\\s+ALTER|RECREATE)\\s+TRIGGER\\s+" BRENTA_NAME "\\s"),
        kOptions);
    static const QRegularExpression triggerGone(
        QStringLiteral("^\\s*DROP\\s+TRIGGER\\s+" BRENTA_NAME "\\s*;?\\s*$"), kOptions);
    static const QRegularExpression indexGone(
        QStringLiteral("^\\s*DROP\\s+INDEX\\s+" BRENTA_NAME "\\s*;?\\s*$"), kOptions);
    static const QRegularExpression columnRenamed(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME "\\s+ALTER\\s+(?:COLUMN\\s+)?" BRENTA_NAME
                       "\\s+TO\\s+" BRENTA_NAME "\\s*;?\\s*$"),
        kOptions);
    static const QRegularExpression columnChanged(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME "\\s+ALTER\\s+(?:COLUMN\\s+)?" BRENTA_NAME
                       "\\s+(?:TYPE|SET|DROP|POSITION)\\s"),
        kOptions);
    static const QRegularExpression columnGone(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+" BRENTA_NAME "\\s+DROP\\s+" BRENTA_NAME "\\s*;?\\s*$"),
        kOptions);

    QRegularExpressionMatch m;
    if (unchanged.match(statement).hasMatch() || columnChanged.match(statement).hasMatch())
        return;
    if ((m = triggerMade.match(statement)).hasMatch()) {
        n.triggers.insert(m.captured(1).toUpper());
        return;
    }
    if ((m = triggerGone.match(statement)).hasMatch()) {
        n.triggers.remove(m.captured(1).toUpper());
        return;
    }
    if ((m = indexGone.match(statement)).hasMatch()) {
        n.indexes.remove(m.captured(1).toUpper());
        return;
    }
    if ((m = columnRenamed.match(statement)).hasMatch()) {
        // Renaming A to B in table T removes "T.A" and adds "T.B", so a later ADD of A is sent and
        // one of B is held back.
        const QString table = m.captured(1).toUpper() + QLatin1Char('.');
        n.columns.remove(table + m.captured(2).toUpper());
        n.columns.insert(table + m.captured(3).toUpper());
        return;
    }
    // "DROP CONSTRAINT" matches here as a column named CONSTRAINT would: its index may go with
    // it under another name, so it is not followed.
    if ((m = columnGone.match(statement)).hasMatch()
        && m.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) != 0) {
        n.columns.remove(m.captured(1).toUpper() + QLatin1Char('.') + m.captured(2).toUpper());
        return;
    }
    // This destroys the object n refers to, so nothing may touch n after it.
    g_names.reset();
}

#undef BRENTA_NAME

} // namespace

namespace Upgrade::Catalogue {

// Starts from nothing, so names read earlier cannot answer for this run; the reading itself waits
// for the first recognised statement.
Run::Run()
{
    g_names.reset();
    g_running = true;
}

// The running state is a plain flag, not a count: the end of any Run ends the state for all, so
// runs should not be nested.
Run::~Run()
{
    g_running = false;
    g_names.reset();
}

// Leaves the running flag alone, so during a run the next recognised statement reads the tables
// afresh.
void reset()
{
    g_names.reset();
}

bool alreadyThere(const QString &statement, SqlConnection &connection)
{
    if (!g_running)
        return false;
    const std::optional<Parsed> parsed = parse(statement);
    if (!parsed)
        return false;
    try {
        return setOf(names(connection), parsed->kind).contains(parsed->name);
    } catch (const std::exception &) {
        // The statement itself meets the failure and the run handles it as any other.
        g_names.reset();
        // Dropping the sets also discards a partial read; answering false lets the statement go to
        // the engine.
        return false;
    }
}

void accepted(const QString &statement, SqlConnection &connection)
{
    // With nothing read there is nothing to keep current, because a later read will already see
    // this change.
    if (!g_names || g_names->connection != &connection)
        return;
    if (const std::optional<Parsed> parsed = parse(statement)) {
        setOf(*g_names, parsed->kind).insert(parsed->name);
        // A new table's columns are not known here: a later ADD of one of them goes to the
        // engine, which decides.
        return;
    }
    follow(*g_names, statement);
}

} // namespace Upgrade::Catalogue
