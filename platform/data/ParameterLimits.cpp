/*
 * Judges the values bound to a prepared statement before it is sent. Three sources meet by
 * position: the statement's text tells which column each placeholder stands for and whether it is
 * stored, the engine's description gives storage type and scale, and the catalogue reader gives
 * the declared digits. parameterLimits joins them into one limit per placeholder, and
 * numberProblem then holds a single value against a single limit, answering with a message or an
 * empty text. The query must be prepared first, since the description is read through its
 * statement handle. Nothing is kept between calls except the compiled patterns.
 */
#include "platform/data/ParameterLimits.h"

#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <ibase.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// A parameter as the engine describes it: its storage type and scale.
struct Described
{
    int type = 0;
    int scale = 0;
};

// Answers nullopt when the engine cannot be asked (another driver, no statement, a failed call);
// an empty list means that the statement takes no parameters.
std::optional<QList<Described>> describedParameters(const QSqlQuery &prepared)
{
    if (!prepared.driver() || prepared.driver()->dbmsType() != QSqlDriver::Interbase
        || !prepared.result())
        return std::nullopt;
    // The driver's result hands out its statement's handle, a number of the client library.
    const QVariant handle = prepared.result()->handle();
    // The type is compared first because the cast below reads raw memory and checks nothing
    // itself.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_stmt_handle>())
        return std::nullopt;
    isc_stmt_handle statement = *static_cast<const isc_stmt_handle *>(handle.constData());
    if (!statement)
        return std::nullopt;
    ISC_STATUS_ARRAY status;
    // Room for 32 parameters is a first guess. With 40, the first round reports sqld 40 against
    // sqln 32, n becomes 40, and the second round describes them all.
    short n = 32;
    std::unique_ptr<char[]> buffer;
    XSQLDA *d = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        buffer = std::make_unique<char[]>(XSQLDA_LENGTH(n));
        d = reinterpret_cast<XSQLDA *>(buffer.get());
        std::memset(d, 0, XSQLDA_LENGTH(n));
        // The version and the number of slots must be set before the call: the engine reads them
        // to know how much it may fill in.
        d->version = SQLDA_VERSION1;
        d->sqln = n;
        if (isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, d))
            return std::nullopt;
        if (d->sqld <= d->sqln)
            break;
        n = d->sqld;
    }
    QList<Described> found;
    // The lowest bit of sqltype only says that the parameter may be null. Clearing it turns
    // SQL_LONG + 1 into SQL_LONG, so that later comparisons need one constant per type.
    for (int i = 0; i < d->sqld; ++i)
        found.append({d->sqlvar[i].sqltype & ~1, d->sqlvar[i].sqlscale});
    return found;
}

// Walks the text from `from` on, passing over quoted parts, and calls `visit(i, depth)` at each
// character outside quotes with the depth of parentheses counted up to it (a parenthesis
// itself included). Stops at the first visit that answers true and gives its place, or -1.
template <typename Visit>
qsizetype scanOutsideQuotes(QStringView text, qsizetype from, Visit visit)
{
    // Depth counts from `from`, not from the start of the text, so a caller that starts inside
    // parentheses sees 0 there.
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled quote needs no case of its own: in 'it''s' the second mark closes the text and
        // the third opens it again at once.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        // The depth is already updated here: an opening parenthesis is visited at 1 and the one
        // that closes it at 0, which closingParenthesis relies on.
        if (visit(i, depth))
            return i;
    }
    return -1;
}

// Splits the text at the commas outside parentheses and quotes.
QStringList topLevelItems(QStringView text)
{
    // "a, f(b, c), 'x,y'" gives three items: a, f(b, c) and 'x,y'. The visitor always answers
    // false, so the scan runs to the end; an empty text gives one empty item.
    QStringList items;
    qsizetype from = 0;
    scanOutsideQuotes(text, 0, [&](qsizetype i, int depth) {
        if (text[i] == ',' && depth == 0) {
            items << text.mid(from, i - from).trimmed().toString();
            from = i + 1;
        }
        return false;
    });
    items << text.mid(from).trimmed().toString();
    return items;
}

// The closing parenthesis of the one at `open`, or -1.
qsizetype closingParenthesis(const QString &text, qsizetype open)
{
    // `open` must be the place of the parenthesis itself, which brings the depth to 1. In "(a,
    // (b))" from 0, the one at 6 returns to depth 1 and is passed over, and the one at 7 reaches
    // 0.
    return scanOutsideQuotes(text, open, [&](qsizetype i, int depth) {
        return text[i] == ')' && depth == 0;
    });
}

// Where the keyword stands from `from` on outside parentheses and quotes, or -1.
qsizetype topLevelWord(const QString &text, const QString &word, qsizetype from)
{
    // The neighbours on both sides are tested so that "somewhere" does not count as "where". The
    // WHERE of a subselect stands at depth 1 or more and is passed over.
    return scanOutsideQuotes(text, from, [&](qsizetype i, int depth) {
        return depth == 0 && (i == 0 || !text[i - 1].isLetterOrNumber())
               && QStringView(text).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
               && (i + word.size() >= text.size() || !text[i + word.size()].isLetterOrNumber());
    });
}

// A name as the catalogue keeps it: upper case unless quoted.
QString catalogueName(QString name)
{
    name = name.trimmed();
    // The size test keeps a lone quote mark, which both starts and ends the text, from being taken
    // for a quoted name.
    if (name.size() > 1 && name.startsWith('"') && name.endsWith('"'))
        return name.mid(1, name.size() - 2);
    return name.toUpper();
}

QString declaredType(const DeclaredColumn &c)
{
    switch (c.type) {
    case 7:
    case 8:
    case 16:
        // NUMERIC and DECIMAL are stored as integers, so the subtype or the decimals tell them
        // from plain ones: type 16 with subtype 2, precision 15 and scale 2 reads DECIMAL(15,2).
        if (c.subType == 1 || c.subType == 2 || c.scale > 0)
            return QStringLiteral("%1(%2,%3)")
                .arg(c.subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(c.precision)
                .arg(c.scale);
        return c.type == 7 ? QStringLiteral("SMALLINT")
                           : c.type == 8 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    default:
        // An empty answer makes limitText show the greatest value alone.
        return QString();
    }
}

// The greatest magnitude the engine stores in an exact type of `scale` decimals.
double storageLargest(int type, int scale)
{
    // The storage holds whole units of the last decimal: a SQL_LONG of 2 decimals reaches
    // 2147483647 / 100 = 21474836.47.
    const double units = type == SQL_SHORT ? 32767.0
                         : type == SQL_LONG ? 2147483647.0
                                            : 9223372036854775807.0;
    return units / std::pow(10.0, scale);
}

QString limitText(const ParameterLimit &limit)
{
    const QString largest = Format::formatFloat(
        limit.scale > 0 ? QStringLiteral("#,##0.") + QString(limit.scale, '0')
                        : QStringLiteral("#,##0"),
        limit.largest);
    return limit.declared.isEmpty() ? QStringLiteral("até %1").arg(largest)
                                    : QStringLiteral("%1, até %2").arg(limit.declared, largest);
}

} // namespace

// Works in two passes: the column list of an insert names its values by place, then whatever is
// still unnamed is looked up by the comparison just before it. Entries keep the order of
// sqlNamedParameters, which parameterLimits needs to pair them with the engine's description.
QList<PlaceholderColumn> placeholderColumns(const QString &sql, QString *table)
{
    const QList<SqlNamedParameter> placeholders = sqlNamedParameters(sql);
    QList<PlaceholderColumn> columns(placeholders.size());
    // "update or insert into" must be tried before plain "update", which would otherwise match too
    // and take "or" for the table's name. Other statements do not match and leave `written` empty.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(insert\\s+into|update\\s+or\\s+insert\\s+into|update)\\s+"
                       "(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = target.match(sql);
    QString written;
    if (m.hasMatch()) {
        written = catalogueName(m.captured(2));
        // An insert's values go to its column list's names, place by place.
        if (m.captured(1).contains(QLatin1String("insert"), Qt::CaseInsensitive)) {
            const qsizetype open = sql.indexOf('(', m.capturedEnd());
            const qsizetype close = open < 0 ? -1 : closingParenthesis(sql, open);
            static const QRegularExpression values(QStringLiteral("^\\s*values\\s*\\("),
                                                   QRegularExpression::CaseInsensitiveOption);
            const auto v = close < 0 ? QRegularExpressionMatch()
                                     : values.match(sql.mid(close + 1));
            if (v.hasMatch()) {
                // The match ran on the text after `close`, so its end is moved back to places in
                // `sql`, less one to stand on the parenthesis. For "insert into T (A, B) values
                // (:pa0, 1)", close is 19 and the match ends at 9, which gives 19 + 1 + 9 - 1 =
                // 28.
                const qsizetype valuesOpen = close + 1 + v.capturedEnd() - 1;
                const qsizetype valuesClose = closingParenthesis(sql, valuesOpen);
                if (valuesClose > 0) {
                    const QStringList names =
                        topLevelItems(QStringView(sql).mid(open + 1, close - open - 1));
                    const QStringList items = topLevelItems(
                        QStringView(sql).mid(valuesOpen + 1, valuesClose - valuesOpen - 1));
                    // An item names its column only when it is the placeholder alone; ":pa0 + 1"
                    // stays unnamed, since the value bound is not the value stored.
                    for (int i = 0; i < items.size() && i < names.size(); ++i) {
                        for (int p = 0; p < placeholders.size(); ++p) {
                            if (placeholders[p].at > valuesOpen && placeholders[p].at < valuesClose
                                && items[i] == QLatin1Char(':') + placeholders[p].name)
                                columns[p].column = catalogueName(names[i]);
                        }
                    }
                    // Every placeholder between the parentheses counts as written, those inside an
                    // expression included.
                    for (int p = 0; p < placeholders.size(); ++p)
                        columns[p].written = placeholders[p].at > valuesOpen
                                             && placeholders[p].at < valuesClose;
                }
            }
        } else {
            // An update writes what it sets, up to its condition.
            const qsizetype condicao = topLevelWord(sql, QStringLiteral("where"), m.capturedEnd());
            // In "update T set A = :pa0 where B = :pa1" only :pa0 is written; without a WHERE all
            // of them are.
            for (int p = 0; p < placeholders.size(); ++p)
                columns[p].written = condicao < 0 || placeholders[p].at < condicao;
        }
    }
    // Elsewhere a placeholder set to or compared with a column: "COLUMN = :pa0".
    static const QRegularExpression compared(
        QStringLiteral("(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)\\s*(=|<>|!=|<=|>=|<|>)\\s*$"));
    for (int p = 0; p < placeholders.size(); ++p) {
        if (!columns[p].column.isEmpty())
            continue;
        // The pattern ends in $, so it is given the text cut just before the placeholder. "where
        // T.CODIGO >= " gives CODIGO, the alias left out; "TOTAL + " gives nothing.
        const auto c = compared.match(sql.left(placeholders[p].at));
        if (c.hasMatch())
            columns[p].column = catalogueName(c.captured(1));
    }
    if (table)
        *table = written;
    return columns;
}

// Gives one entry per placeholder even when the engine describes nothing: the kind then stays
// Unknown, and numberProblem refuses only numbers that are not finite.
QList<ParameterLimit> parameterLimits(const QSqlQuery &prepared, const QString &sql,
                                      const CatalogueReader &catalogue)
{
    QString table;
    const QList<PlaceholderColumn> columns = placeholderColumns(sql, &table);
    QList<ParameterLimit> limits(columns.size());
    QList<DeclaredColumn> declared;
    // An empty std::function throws when called, so a caller without a catalogue is let through
    // here.
    if (!table.isEmpty() && catalogue)
        declared = catalogue(table);
    for (int i = 0; i < columns.size(); ++i) {
        limits[i].column = columns[i].column;
        limits[i].written = columns[i].written;
        for (const DeclaredColumn &c : declared) {
            if (c.name == columns[i].column) {
                limits[i].column = table + QLatin1Char('.') + c.name;
                limits[i].declared = declaredType(c);
                // The digits the column declares are its limit, as the screens hold typed
                // amounts to them, though the engine would store up to its integer's limit.
                if (c.subType == 1 || c.subType == 2)
                    limits[i].precision = c.precision;
            }
        }
    }
    const std::optional<QList<Described>> described = describedParameters(prepared);
    // A description that does not match the placeholders one by one is of no use.
    if (!described || described->size() != limits.size())
        return limits;
    for (int i = 0; i < limits.size(); ++i) {
        ParameterLimit &l = limits[i];
        const Described &d = described->at(i);
        if (d.type == SQL_SHORT || d.type == SQL_LONG || d.type == SQL_INT64) {
            l.kind = ParameterLimit::Kind::Exact;
            // The engine gives the scale as a power of ten: -2 means 2 decimals.
            l.scale = -d.scale;
            l.largest = storageLargest(d.type, l.scale);
            // For NUMERIC(15,2) this is 10^13 - 0.01 = 9999999999999.99, far below what its 64-bit
            // storage holds; the smaller of the two limits counts.
            if (l.precision > 0)
                l.largest = std::min(l.largest, std::pow(10.0, l.precision - l.scale)
                                                     - std::pow(10.0, -l.scale));
        } else if (d.type == SQL_FLOAT || d.type == SQL_DOUBLE || d.type == SQL_D_FLOAT) {
            l.kind = ParameterLimit::Kind::Floating;
            l.largest = d.type == SQL_FLOAT ? double(FLT_MAX) : DBL_MAX;
        } else if (d.type == SQL_TYPE_DATE) {
            l.kind = ParameterLimit::Kind::Date;
        } else if (d.type == SQL_TYPE_TIME) {
            l.kind = ParameterLimit::Kind::Time;
        } else if (d.type == SQL_TIMESTAMP) {
            l.kind = ParameterLimit::Kind::Timestamp;
        }
    }
    return limits;
}

namespace {

QString whereText(const ParameterLimit &limit, const QString &placeholder)
{
    return limit.column.isEmpty() ? QStringLiteral("do parâmetro %1").arg(placeholder)
                                  : QStringLiteral("de %1").arg(limit.column);
}

// A text bound to a number or a date that the driver would not read as what it says.
QString textProblem(const ParameterLimit &limit, const QString &placeholder, const QString &text)
{
    using Kind = ParameterLimit::Kind;
    QString wanted;
    switch (limit.kind) {
    case Kind::Exact: {
        bool ok = false;
        // Without decimals the driver reads the text as a whole number; with them, as a
        // decimal with a point.
        if (limit.scale == 0)
            text.trimmed().toLongLong(&ok);
        else
            text.trimmed().toDouble(&ok);
        // Text is read whole and with a point whatever the user's locale: "12.5" fails for an
        // integer column, and "12,5" fails for one with decimals.
        if (!ok)
            wanted = limit.scale == 0 ? QStringLiteral("um número inteiro")
                                      : QStringLiteral("um número");
        break;
    }
    case Kind::Floating: {
        bool ok = false;
        text.trimmed().toDouble(&ok);
        if (!ok)
            wanted = QStringLiteral("um número");
        break;
    }
    case Kind::Date:
        // The conversion from text expects the ISO form; a day written first with slashes gives an
        // invalid date.
        if (!QVariant(text).toDate().isValid())
            wanted = QStringLiteral("uma data (aaaa-mm-dd)");
        break;
    case Kind::Time:
        if (!QVariant(text).toTime().isValid())
            wanted = QStringLiteral("uma hora (hh:mm:ss)");
        break;
    case Kind::Timestamp:
        if (!QVariant(text).toDateTime().isValid())
            wanted = QStringLiteral("uma data e hora (aaaa-mm-ddThh:mm:ss)");
        break;
    case Kind::Unknown:
        break;
    }
    if (wanted.isEmpty())
        return QString();
    // One call fills in all three places at once, so a "%3" inside the user's text is shown as
    // typed and not replaced.
    return QStringLiteral("O valor %1 (\"%2\") não é %3: o comando não foi enviado ao banco de "
                          "dados.")
        .arg(whereText(limit, placeholder), text.left(40), wanted);
}

} // namespace

QString numberProblem(const ParameterLimit &limit, const QString &placeholder,
                      const QVariant &value)
{
    // A null has no magnitude to check and raises no objection here.
    if (!value.isValid() || value.isNull())
        return QString();
    bool number = false;
    double v = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        v = value.toDouble(&number);
        break;
    case QMetaType::QString:
        if (const QString problem = textProblem(limit, placeholder, value.toString());
            !problem.isEmpty())
            return problem;
        // A text becomes a number only in a numeric column.
        if (limit.kind == ParameterLimit::Kind::Exact
            || limit.kind == ParameterLimit::Kind::Floating)
            v = value.toString().trimmed().toDouble(&number);
        break;
    default:
        break;
    }
    // Dates, booleans and other types that are not numbers end here without objection, as does a
    // text bound to a column that is not numeric.
    if (!number)
        return QString();
    const QString where = whereText(limit, placeholder);
    // Comes before the tests of kind and of `written`, so NaN and the infinities are refused in a
    // comparison too. A text such as "nan" converts without error and is caught here.
    if (!std::isfinite(v)) {
        const QString shown = std::isnan(v) ? QStringLiteral("NaN")
                              : v > 0       ? QStringLiteral("infinito")
                                            : QStringLiteral("-infinito");
        return QStringLiteral("O valor %1 não é um número (%2): o comando não foi enviado ao "
                              "banco de dados.")
            .arg(where, shown);
    }
    if (limit.kind == ParameterLimit::Kind::Unknown || !limit.written)
        return QString();
    // An exact column keeps the value rounded to its decimals.
    const double rounding =
        limit.kind == ParameterLimit::Kind::Exact ? 0.5 * std::pow(10.0, -limit.scale) : 0;
    // With NUMERIC(4,2) the limit is 99.99 + 0.005: 99.994 is stored as 99.99 and passes, while
    // 99.996 would round to 100.00 and is refused.
    if (std::fabs(v) < limit.largest + rounding)
        return QString();
    return QStringLiteral("O valor %1 (%2) passa do limite da coluna (%3): o comando não foi "
                          "enviado ao banco de dados.")
        .arg(where, Format::generalText(v).replace('.', Format::kDecimalSeparator),
             limitText(limit));
}
