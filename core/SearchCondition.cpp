#include "core/SearchCondition.h"

#include "platform/Exceptions.h"
#include "platform/Accents.h"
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

// The escape character of every LIKE: with it a typed "%", "_" or "\" is only that character.
constexpr QChar kEscape = QLatin1Char('\\');

// Where a condition goes: the screen's query, or a client dataset's filter (written with the
// keywords in capitals, as the registries' filters always were).
enum class Target { Sql, Filter };

// The LIKE of the typed text on an expression: anywhere in the value, or at its start. The
// escape clause goes in only where the text holds a character that needs it.
QString like(const QString &expression, Type type, const QString &text, Target target = Target::Sql)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == kEscape)
            escaped += kEscape;
        escaped += c;
    }
    const QString pattern = type == Type::Contains ? QLatin1Char('%') + escaped + QLatin1Char('%')
                                                   : escaped + QLatin1Char('%');
    const bool filter = target == Target::Filter;
    QString out = QStringLiteral("%1 %2 %3")
                      .arg(expression, filter ? QStringLiteral("LIKE") : QStringLiteral("like"),
                           QuotedStr(pattern));
    if (escaped.size() != text.size())
        out += filter ? QStringLiteral(" ESCAPE '\\'") : QStringLiteral(" escape '\\'");
    return out;
}

QString checkedText(const QString &typed)
{
    const QString text = typed.toUpper();
    if (const QString problem = searchTextProblem(text); !problem.isEmpty())
        throw Error(problem);
    return text;
}

// A text field is compared as the lists show it to the eye: in any case and with or without its
// accents, on both sides ("MARÍLIA" typed finds "Marília" and "MARILIA"). The engine's
// Portuguese collation of the columns' character set ignores both; an index of the column in
// that collation finds the rows and hands them over in order.
QString semAcentos(const QString &column)
{
    return QStringLiteral("%1 collate WIN_PTBR").arg(column);
}

// A code typed as digits (a barcode, a number): a column equals it, or starts with it, exactly
// when the column's upper case does, and a column of numbers takes it too.
bool digitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// What a typed text is compared with. Where neither case nor accents can matter (digits) the
// column is compared as it is, so that its own index serves, or its upper case, which a column
// of numbers searched as text also takes; any other text, the column in the collation.
QString comparedColumn(const QString &column, Type type, const QString &text)
{
    if (!digitsOnly(text))
        return semAcentos(column);
    return type == Type::Equal || type == Type::StartsWith ? column
                                                           : QStringLiteral("Upper(%1)").arg(column);
}

QString named(const QString &label)
{
    return label.isEmpty() ? QString() : QStringLiteral(" em \"%1\"").arg(label);
}

Format::TypedNumber number(const QString &typed, const QString &label)
{
    const Format::TypedNumber n = Format::readTypedNumber(typed);
    if (n.reading == Format::TypedNumber::Ambiguous) {
        throw Error(QStringLiteral("Atenção... \"%1\" pode ser lido de mais de um jeito: informe "
                                   "o valor a pesquisar%2 com o ponto só entre os milhares e a "
                                   "vírgula antes dos decimais, como em 1.234,56.")
                        .arg(typed.trimmed(), named(label)));
    }
    if (n.reading != Format::TypedNumber::Number) {
        throw Error(QStringLiteral("Atenção... \"%1\" não é um número: informe o valor a "
                                   "pesquisar%2 só com algarismos, vírgula e ponto.")
                        .arg(typed.trimmed(), named(label)));
    }
    return n;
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

QString isoDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A day searched as a range of the column, whatever time a moment holds: from the day's first
// moment to the next day's, so that an index of the column serves it.
QString dayRange(const QString &column, Type type, const QDate &d, Target target)
{
    auto literal = [target](const QDate &day) {
        return target == Target::Sql ? QStringLiteral("date '%1'").arg(isoDay(day))
                                     : QuotedStr(isoDay(day));
    };
    const QString first = literal(d);
    const QString next = literal(d.addDays(1));
    switch (type) {
    case Type::Equal:
        return QStringLiteral("((%1) >= %2 %4 (%1) < %3)")
            .arg(column, first, next,
                 target == Target::Sql ? QStringLiteral("and") : QStringLiteral("AND"));
    case Type::Greater:
        return QStringLiteral("(%1) >= %2").arg(column, next);
    case Type::GreaterOrEqual:
        return QStringLiteral("(%1) >= %2").arg(column, first);
    case Type::Less:
        return QStringLiteral("(%1) < %2").arg(column, first);
    default:
        return QStringLiteral("(%1) < %2").arg(column, next);
    }
}

// --- CPF and CNPJ --------------------------------------------------------------------------

// The digits placed in a document's mask as far as they go: "123456" -> "123.456" (CPF),
// "12.345.6" (CNPJ). Nothing when there are more digits than the mask holds.
QString masked(const QString &digits, std::initializer_list<int> groups, const char *separators)
{
    QString out;
    qsizetype used = 0;
    int g = 0;
    for (const int size : groups) {
        if (used >= digits.size())
            break;
        if (g > 0)
            out += QLatin1Char(separators[g - 1]);
        out += digits.mid(used, size);
        used += size;
        ++g;
    }
    return used >= digits.size() ? out : QString();
}

QString cpfMasked(const QString &digits)
{
    return masked(digits, {3, 3, 3, 2}, "..-");
}

QString cnpjMasked(const QString &digits)
{
    return masked(digits, {2, 3, 3, 4, 2}, "../-");
}

// The column without its punctuation, for what no index serves anyway.
QString documentDigits(const QString &column)
{
    return QStringLiteral("replace(replace(replace(replace(%1, '.', ''), '-', ''), '/', ''), "
                          "' ', '')")
        .arg(column);
}

// A typed document: digits with or without the masks' punctuation.
bool typedAsDocument(const QString &text)
{
    bool digits = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (!QStringLiteral(".-/ ").contains(c))
            return false;
    }
    return digits;
}

QString documentSql(const QString &column, Type type, const QString &text)
{
    const QString digits = Format::onlyDigits(text);
    if (type == Type::Contains)
        return like(documentDigits(column), type, digits);
    if (type != Type::Equal && type != Type::StartsWith)
        return QStringLiteral("%1 %2 %3")
            .arg(documentDigits(column), operatorOf(type), QuotedStr(digits));
    // The forms a stored document may have: as typed, in the CPF's or the CNPJ's mask, bare.
    QStringList forms{text.trimmed()};
    if (type == Type::StartsWith || digits.size() == 11)
        forms << cpfMasked(digits);
    if (type == Type::StartsWith || digits.size() == 14)
        forms << cnpjMasked(digits);
    forms << digits;
    forms.removeAll(QString());
    forms.removeDuplicates();
    QStringList quoted;
    for (const QString &f : std::as_const(forms))
        quoted << QuotedStr(f);
    if (type == Type::Equal && quoted.size() == 1)
        return QStringLiteral("%1 = %2").arg(column, quoted.front());
    if (type == Type::Equal)
        return QStringLiteral("%1 in (%2)").arg(column, quoted.join(QStringLiteral(", ")));
    QStringList parts;
    for (const QString &q : std::as_const(quoted))
        parts << QStringLiteral("%1 starting with %2").arg(column, q);
    if (parts.size() == 1)
        return parts.front();
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString textSql(const QString &column, Type type, const QString &typed)
{
    const QString text = withoutAccents(typed);
    const QString compared = comparedColumn(column, type, text);
    if (type == Type::Contains)
        return like(compared, type, text);
    if (type == Type::StartsWith)
        return QStringLiteral("%1 starting with %2").arg(compared, QuotedStr(text));
    return QStringLiteral("%1 %2 %3").arg(compared, operatorOf(type), QuotedStr(text));
}

} // namespace

const QStringList &typeNames()
{
    static const QStringList kNames{
        QStringLiteral("igual"),
        QStringLiteral("maior"),
        QStringLiteral("maior ou igual"),
        QStringLiteral("menor"),
        QStringLiteral("menor ou igual"),
        QStringLiteral("que contenha a(s) palavra(s)"),
        QStringLiteral("que inicie com a(s) palavra(s)"),
    };
    return kNames;
}

std::optional<Type> typeNamed(const QString &entry)
{
    const QString t = entry.trimmed();
    const QStringList &names = typeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (t.compare(names[i], Qt::CaseInsensitive) == 0)
            return Type(i);
    }
    return std::nullopt;
}

QString sql(const QString &column, Kind kind, Type type, const QString &typed, const QString &label)
{
    const QString text = checkedText(typed);
    switch (kind) {
    case Kind::Text:
        return textSql(column, type, text);
    case Kind::Document:
        return typedAsDocument(text) ? documentSql(column, type, text)
                                     : textSql(column, type, text);
    case Kind::Number: {
        const Format::TypedNumber n = number(typed, label);
        // "Contains" and "starts with" read the number as the text the database writes.
        if (type == Type::Contains)
            return like(QStringLiteral("cast(%1 as varchar(40))").arg(column), type, n.plain);
        if (type == Type::StartsWith)
            return QStringLiteral("cast(%1 as varchar(40)) starting with %2")
                .arg(column, QuotedStr(n.plain));
        return QStringLiteral("%1 %2 %3")
            .arg(column, operatorOf(type), Format::generalText(n.value));
    }
    case Kind::Date:
        // "Contains" and "starts with" read the date as the screens show it, dd/mm/aaaa.
        if (isLike(type)) {
            const QString shown = QStringLiteral("(lpad(extract(day from %1), 2, '0') || '/' || "
                                                 "lpad(extract(month from %1), 2, '0') || '/' || "
                                                 "extract(year from %1))")
                                      .arg(column);
            if (type == Type::StartsWith)
                return QStringLiteral("%1 starting with %2").arg(shown, QuotedStr(text));
            return like(shown, type, text);
        }
        return dayRange(column, type, day(typed, label), Target::Sql);
    }
    return QString();
}

QString orderBy(const QString &column, Kind kind, Type type, const QString &typed)
{
    if (kind != Kind::Text)
        return column;
    const QString text = typed.toUpper();
    return text.isEmpty() ? semAcentos(column) : comparedColumn(column, type, text);
}

QString filter(const QString &field, Kind kind, Type type, const QString &typed, const QString &label)
{
    const QString text = checkedText(typed);
    switch (kind) {
    case Kind::Text:
    case Kind::Document: {
        // As the engine compares a text field: in any case, with or without accents.
        const QString compared = QStringLiteral("Unaccent(Upper(%1))").arg(field);
        const QString semAcento = withoutAccents(text);
        if (isLike(type))
            return like(compared, type, semAcento, Target::Filter);
        return QStringLiteral("%1 %2 %3").arg(compared, operatorOf(type), QuotedStr(semAcento));
    }
    case Kind::Number: {
        const Format::TypedNumber n = number(typed, label);
        if (isLike(type))
            return like(QStringLiteral("(%1)").arg(field), type, n.plain, Target::Filter);
        return QStringLiteral("(%1) %2 %3")
            .arg(field, operatorOf(type), QuotedStr(Format::generalText(n.value)));
    }
    case Kind::Date:
        if (isLike(type)) {
            throw Error(QStringLiteral("Atenção... Para pesquisar%1 escolha igual, maior ou menor "
                                       "e informe a data como dd/mm/aaaa.")
                            .arg(named(label)));
        }
        // A moment of the day counts as the day: compared with the day's first moment and the
        // next day's.
        return dayRange(field, type, day(typed, label), Target::Filter);
    }
    return QString();
}

} // namespace SearchCondition
