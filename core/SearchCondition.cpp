#include "core/SearchCondition.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

#include <QDate>

namespace SearchCondition {

namespace {

const char *const kOperators[] = {"=", ">", ">=", "<", "<="};

QString operatorOf(Type type)
{
    return QString::fromLatin1(kOperators[int(type)]);
}

bool isLike(Type type)
{
    return type == Type::Contains || type == Type::StartsWith;
}

// The LIKE pattern of the typed text: anywhere in the value, or at its start.
QString pattern(Type type, const QString &text)
{
    return type == Type::Contains ? QLatin1Char('%') + text + QLatin1Char('%')
                                  : text + QLatin1Char('%');
}

QString checkedText(const QString &typed)
{
    const QString text = typed.toUpper();
    if (const QString problem = searchTextProblem(text); !problem.isEmpty())
        throw Error(problem);
    return text;
}

QString named(const QString &label)
{
    return label.isEmpty() ? QString() : QStringLiteral(" em \"%1\"").arg(label);
}

double number(const QString &typed, const QString &label)
{
    bool ok = false;
    const double value = Format::parseDecimal(typed, &ok);
    if (!ok) {
        throw Error(QStringLiteral("Atenção... \"%1\" não é um número: informe o valor a "
                                   "pesquisar%2 só com algarismos, vírgula e ponto.")
                        .arg(typed.trimmed(), named(label)));
    }
    return value;
}

QDate day(const QString &typed, const QString &label)
{
    bool ok = false;
    const QDateTime moment = Format::parseDateTime(typed.trimmed(), &ok);
    if (!ok || !moment.date().isValid()) {
        throw Error(QStringLiteral("Atenção... \"%1\" não é uma data: informe a data a "
                                   "pesquisar%2 como dd/mm/aaaa.")
                        .arg(typed.trimmed(), named(label)));
    }
    return moment.date();
}

// A number's digits as the database writes it as text: the decimal comma typed becomes the
// point, thousands separators go.
QString numberAsText(const QString &typed)
{
    QString t = typed.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return t;
}

QString isoDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::optional<Type> typeNamed(const QString &entry)
{
    static const std::pair<const char *, Type> kNames[] = {
        {"igual", Type::Equal},
        {"maior", Type::Greater},
        {"maior ou igual", Type::GreaterOrEqual},
        {"menor", Type::Less},
        {"menor ou igual", Type::LessOrEqual},
        {"que contenha a(s) palavra(s)", Type::Contains},
        {"que inicie com a(s) palavra(s)", Type::StartsWith},
    };
    const QString t = entry.trimmed();
    for (const auto &[name, type] : kNames) {
        if (t.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

QString sql(const QString &column, Kind kind, Type type, const QString &typed, const QString &label)
{
    const QString text = checkedText(typed);
    switch (kind) {
    case Kind::Text:
        if (isLike(type))
            return QStringLiteral("Upper(%1) like %2").arg(column, QuotedStr(pattern(type, text)));
        return QStringLiteral("Upper(%1) %2 %3").arg(column, operatorOf(type), QuotedStr(text));
    case Kind::Number:
        // "Contains" and "starts with" read the number as the text the user sees typed.
        if (isLike(type)) {
            return QStringLiteral("cast(%1 as varchar(40)) like %2")
                .arg(column, QuotedStr(pattern(type, numberAsText(text))));
        }
        return QStringLiteral("%1 %2 %3")
            .arg(column, operatorOf(type), Format::generalText(number(typed, label)));
    case Kind::Date:
        // "Contains" and "starts with" read the date as the screens show it, dd/mm/aaaa; the
        // comparisons take whole days, whatever time a moment holds.
        if (isLike(type)) {
            return QStringLiteral("(lpad(extract(day from %1), 2, '0') || '/' || "
                                  "lpad(extract(month from %1), 2, '0') || '/' || "
                                  "extract(year from %1)) like %2")
                .arg(column, QuotedStr(pattern(type, text)));
        }
        return QStringLiteral("cast(%1 as date) %2 date '%3'")
            .arg(column, operatorOf(type), isoDay(day(typed, label)));
    }
    return QString();
}

QString filter(const QString &field, Kind kind, Type type, const QString &typed, const QString &label)
{
    const QString text = checkedText(typed);
    switch (kind) {
    case Kind::Text:
        if (isLike(type))
            return QStringLiteral("Upper(%1) LIKE %2").arg(field, QuotedStr(pattern(type, text)));
        return QStringLiteral("Upper(%1) %2 %3").arg(field, operatorOf(type), QuotedStr(text));
    case Kind::Number:
        if (isLike(type))
            return QStringLiteral("(%1) LIKE %2").arg(field, QuotedStr(pattern(type, numberAsText(text))));
        return QStringLiteral("(%1) %2 %3")
            .arg(field, operatorOf(type), QuotedStr(Format::generalText(number(typed, label))));
    case Kind::Date: {
        if (isLike(type)) {
            throw Error(QStringLiteral("Atenção... Para pesquisar%1 escolha igual, maior ou menor "
                                       "e informe a data como dd/mm/aaaa.")
                            .arg(named(label)));
        }
        // A moment of the day counts as the day: compared with the day's first moment and the
        // next day's.
        const QDate d = day(typed, label);
        const QString first = QuotedStr(isoDay(d));
        const QString next = QuotedStr(isoDay(d.addDays(1)));
        switch (type) {
        case Type::Equal:
            return QStringLiteral("((%1) >= %2 AND (%1) < %3)").arg(field, first, next);
        case Type::Greater:
            return QStringLiteral("(%1) >= %2").arg(field, next);
        case Type::GreaterOrEqual:
            return QStringLiteral("(%1) >= %2").arg(field, first);
        case Type::Less:
            return QStringLiteral("(%1) < %2").arg(field, first);
        default:
            return QStringLiteral("(%1) < %2").arg(field, next);
        }
    }
    }
    return QString();
}

} // namespace SearchCondition
