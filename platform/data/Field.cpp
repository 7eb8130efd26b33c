/*
 * Parses compact field declarations into FieldDef records and converts a column's values between
 * what is typed, stored and shown. parseFieldDefs() cuts the text into items, splitItem() cuts an
 * item into name, type and marks, and typeNamed() reads the type. A Field keeps only its
 * definition, its index and its dataset: value() and setValue() go through the ClientDataSet, and
 * the typed getters and setters are built on those two. coerce() brings an input to the column's
 * type, checkFits() refuses a number too large or too fine for it, and textOf() and
 * displayTextOf() turn a value into text.
 */
#include "platform/data/Field.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Only unaccented letters count, where QChar::isLetter() would take any alphabet: a digit, a
// parenthesis or an accented letter ends a type name.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// May leave i at the end of the text, so callers test the bound again before they read t[i].
void skipSpaces(QStringView t, qsizetype &i)
{
    while (i < t.size() && t[i].isSpace())
        ++i;
}

// Digits at i (moving past them) into value; false when there are none.
bool readNumber(QStringView t, qsizetype &i, int &value)
{
    const qsizetype from = i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    if (i == from)
        return false;
    value = t.mid(from, i - from).toInt();
    return true;
}

// A type as written: a name of letters, then optionally "(a)" or "(a,b)" with spaces anywhere
// between; Unknown when it is not of that form.
FieldType typeNamed(QStringView written, int &size, int &precision)
{
    const QStringView t = written.trimmed();
    qsizetype i = 0;
    while (i < t.size() && isAsciiLetter(t[i]))
        ++i;
    if (i == 0)
        return FieldType::Unknown;
    // Lower case makes the type names match however they were written.
    const QString n = t.left(i).toString().toLower();
    // Both stay 0 when no size is written, and the cases below give 0 its meaning. Types without a
    // size ignore the numbers: "integer(4)" is a plain Integer.
    int a = 0;
    int b = 0;
    skipSpaces(t, i);
    if (i < t.size()) {
        if (t[i] != u'(')
            return FieldType::Unknown;
        ++i;
        skipSpaces(t, i);
        if (!readNumber(t, i, a))
            return FieldType::Unknown;
        skipSpaces(t, i);
        if (i < t.size() && t[i] == u',') {
            ++i;
            skipSpaces(t, i);
            if (!readNumber(t, i, b))
                return FieldType::Unknown;
            skipSpaces(t, i);
        }
        // The closing parenthesis must be the last character: "string(50" and "string(50)x" are
        // both Unknown.
        if (i >= t.size() || t[i] != u')' || i + 1 != t.size())
            return FieldType::Unknown;
    }
    if (n == QLatin1String("string") || n == QLatin1String("varchar")) {
        // A string without a size gets 0, which coerce() takes as no limit of length.
        size = a;
        return FieldType::String;
    }
    if (n == QLatin1String("char")) {
        // A char without a length holds one character.
        size = a ? a : 1;
        return FieldType::FixedChar;
    }
    if (n == QLatin1String("smallint"))
        return FieldType::SmallInt;
    if (n == QLatin1String("integer"))
        return FieldType::Integer;
    if (n == QLatin1String("largeint") || n == QLatin1String("bigint"))
        return FieldType::LargeInt;
    if (n == QLatin1String("boolean"))
        return FieldType::Boolean;
    if (n == QLatin1String("float"))
        return FieldType::Float;
    if (n == QLatin1String("single"))
        return FieldType::Single;
    if (n == QLatin1String("currency"))
        return FieldType::Currency;
    if (n == QLatin1String("decimal") || n == QLatin1String("numeric") || n == QLatin1String("bcd")) {
        // For a decimal the size is the number of decimal places, not the length: "decimal(15,2)"
        // gives precision 15 and size 2, and "decimal" alone gives 15 and 0. checkFits() and
        // displayTextOf() rely on this.
        precision = a ? a : 15;
        size = b;
        return FieldType::BCD;
    }
    if (n == QLatin1String("date"))
        return FieldType::Date;
    if (n == QLatin1String("time"))
        return FieldType::Time;
    if (n == QLatin1String("timestamp") || n == QLatin1String("datetime"))
        return FieldType::DateTime;
    if (n == QLatin1String("memo"))
        return FieldType::Memo;
    if (n == QLatin1String("blob"))
        return FieldType::Blob;
    if (n == QLatin1String("dataset"))
        return FieldType::DataSet;
    return FieldType::Unknown;
}

// An empty string is not null here; the cases of coerce() that treat blank text as null test for
// it themselves.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// One item of a declaration list split into its name, its type as written and its marks
// ("NOME string(50) req" gives "NOME", "string(50)", "req"); false when it has no name followed
// by a space and a type that starts with a letter.
bool splitItem(QStringView item, QStringView &name, QStringView &type, QStringView &marks)
{
    qsizetype i = 0;
    skipSpaces(item, i);
    const qsizetype nameStart = i;
    while (i < item.size() && !item[i].isSpace())
        ++i;
    // Fails on an empty name and on a name with nothing after it, not even a space.
    if (i == nameStart || i == item.size())
        return false;
    name = item.mid(nameStart, i - nameStart);
    skipSpaces(item, i);
    const qsizetype typeStart = i;
    while (i < item.size() && isAsciiLetter(item[i]))
        ++i;
    if (i == typeStart)
        return false;
    // A parenthesised size belongs to the type, spaces before it or not.
    qsizetype afterLetters = i;
    // i looks ahead past the spaces while afterLetters keeps the place to cut, which moves only
    // when a closing parenthesis is found. "NOME string req" is cut after "string"; in "NOME
    // string(50" the "(50" stays with the marks, where parseFieldDefs() refuses it as an unknown
    // mark.
    skipSpaces(item, i);
    if (i < item.size() && item[i] == u'(') {
        const qsizetype close = item.indexOf(u')', i);
        if (close >= 0)
            afterLetters = close + 1;
    }
    type = item.mid(typeStart, afterLetters - typeStart);
    marks = item.mid(afterLetters).trimmed();
    return true;
}

} // namespace

// Returns the definitions in the order written, and an empty list for blank text. The first bad
// item throws DataSetError and nothing is returned. Names are not compared with each other here,
// so a repeated one gives two definitions.
std::vector<FieldDef> parseFieldDefs(const QString &text)
{
    std::vector<FieldDef> out;
    // Items are separated by ";" outside parentheses.
    std::vector<QStringView> items;
    // An upper bound, as a ";" inside parentheses does not separate items. The items are views
    // into text, which stays alive and unchanged for the whole call.
    items.reserve(size_t(text.count(u';')) + 1);
    {
        int depth = 0;
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // The depth protects a ";" within an argument: "VALOR float fmt(0.00;-0.00); ID
            // integer" is cut once, before " ID integer", because the first ";" is met at depth 1.
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u';' && depth == 0) {
                items.push_back(QStringView(text).mid(from, i - from));
                from = i + 1;
            }
        }
        items.push_back(QStringView(text).mid(from));
    }
    out.reserve(items.size());
    // Static, so the pattern is compiled once. For "lookup(cdsX, KEY=LKEY, RESULT)" the four
    // captures are cdsX, KEY, LKEY and RESULT, in the order they are assigned below.
    static const QRegularExpression lookupRe(
        QStringLiteral(R"(lookup\(\s*([^,\s]+)\s*,\s*([^=\s]+)\s*=\s*([^,\s]+)\s*,\s*([^)\s]+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QStringView item : items) {
        // Blank items are allowed, so a list may end in ";".
        if (item.trimmed().isEmpty())
            continue;
        QStringView name, type, marksView;
        if (!splitItem(item, name, type, marksView))
            throw DataSetError(QStringLiteral("Declaração de campo inválida: %1").arg(item.trimmed()));
        FieldDef def;
        def.name = name.toString();
        def.type = typeNamed(type, def.size, def.precision);
        if (def.type == FieldType::Unknown)
            throw DataSetError(QStringLiteral("Tipo de campo desconhecido: %1").arg(item.trimmed()));
        // Marks are words, some with a parenthesised argument: key req calc noapply
        // fmt(#,##0.00) lookup(cdsX, KEY=LKEY, RESULT).
        const QString marks = marksView.toString();
        int i = 0;
        while (i < marks.size()) {
            while (i < marks.size() && marks[i].isSpace())
                ++i;
            if (i >= marks.size())
                break;
            // A mark's word ends at a space or at its parenthesis, and the argument must follow
            // without a space: in "fmt (0.00)" the "(0.00)" would be read as a mark with an empty
            // name and refused.
            int j = i;
            while (j < marks.size() && !marks[j].isSpace() && marks[j] != '(')
                ++j;
            // Only the word is put in lower case; the argument keeps its case, which matters for
            // formats, masks and default values.
            const QString word = marks.mid(i, j - i).toLower();
            QString arg;
            if (j < marks.size() && marks[j] == '(') {
                // Counts nested parentheses so that they stay in the argument: "fmt(0 (0))" gives
                // "0 (0)". Without a closing one, the argument runs to the end of the marks and
                // the loop ends there.
                int depth = 0, k = j;
                for (; k < marks.size(); ++k) {
                    if (marks[k] == '(')
                        ++depth;
                    else if (marks[k] == ')' && --depth == 0)
                        break;
                }
                arg = marks.mid(j + 1, k - j - 1);
                j = k + 1;
            }
            i = j;
            if (word == QLatin1String("key"))
                def.key = true;
            else if (word == QLatin1String("req"))
                def.required = true;
            else if (word == QLatin1String("calc"))
                def.kind = FieldKind::Calculated;
            else if (word == QLatin1String("internal")) {
                // An internal field is a calculated one with a flag on top, so code that tests
                // only the kind treats both alike.
                def.kind = FieldKind::Calculated;
                def.internalCalc = true;
            }
            else if (word == QLatin1String("noapply"))
                def.applied = false;
            else if (word == QLatin1String("fmt"))
                def.displayFormat = arg;
            else if (word == QLatin1String("mask"))
                def.editMask = arg;
            else if (word == QLatin1String("default"))
                def.defaultValue = arg;
            else if (word == QLatin1String("lookup")) {
                // The word and its parentheses were taken off above, so they are put back for the
                // pattern to match.
                const auto lm = lookupRe.match(QStringLiteral("lookup(") + arg + ')');
                if (!lm.hasMatch())
                    throw DataSetError(QStringLiteral("Campo de consulta inválido: %1").arg(item.trimmed()));
                def.kind = FieldKind::Lookup;
                def.lookupDataSetName = lm.captured(1);
                def.keyFields = lm.captured(2);
                def.lookupKeyFields = lm.captured(3);
                def.lookupResultField = lm.captured(4);
            } else {
                throw DataSetError(QStringLiteral("Marca de campo desconhecida '%1' em %2")
                                       .arg(word, item.trimmed().toString()));
            }
        }
        out.push_back(std::move(def));
    }
    return out;
}

Field::Field(ClientDataSet *dataSet, const FieldDef &def, int index)
    : m_dataSet(dataSet), m_def(def), m_index(index)
{
}

// A Memo does not count as text here: callers that want it included, such as setAsString() and
// asInteger(), test for it as well.
bool Field::isText() const
{
    return m_def.type == FieldType::String || m_def.type == FieldType::FixedChar;
}

bool Field::isNumeric() const
{
    switch (m_def.type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
    case FieldType::Float: case FieldType::Single: case FieldType::Currency: case FieldType::BCD:
        return true;
    default:
        return false;
    }
}

// In characters. A string's width is its size held between 4 and 60: 2 gives 4, 200 gives 60, and
// no size gives 4. The 10 and 19 are the lengths of "dd/MM/yyyy" and "dd/MM/yyyy HH:mm:ss", the
// forms textOf() writes.
int Field::displayWidth() const
{
    switch (m_def.type) {
    case FieldType::String: case FieldType::FixedChar:
        return qBound(4, m_def.size, 60);
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 19;
    case FieldType::Memo: case FieldType::Blob:
        return 20;
    default:
        return 12;
    }
}

QVariant Field::value() const
{
    return m_dataSet->valueOf(this);
}

void Field::setValue(const QVariant &v)
{
    m_dataSet->setValueOf(this, v);
}

QVariant Field::oldValue() const
{
    return m_dataSet->oldValueOf(this);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return isNullValue(v);
}

void Field::clear()
{
    setValue(QVariant());
}

// Brings a value to the type this column stores without storing it: int for the small integers,
// qint64 for the large, double for every decimal kind. Null stays null. Blank text becomes null
// for numbers, dates and times, but stays text in a text column and is false in a Boolean. Input
// that cannot be read as a number, date or time throws ConversionError. Whether a decimal fits its
// digits is left to checkFits().
QVariant Field::coerce(const QVariant &v) const
{
    if (isNullValue(v))
        return QVariant();
    const bool isString = v.metaType().id() == QMetaType::QString;
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        QString s;
        // Dates and doubles are put into text as textOf() shows them, not in QVariant's own form.
        if (v.metaType().id() == QMetaType::QDate)
            s = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.metaType().id() == QMetaType::Double)
            s = Format::formatFloat(QString(), v.toDouble());
        else
            s = v.toString();
        // Text that is too long is cut without an error: with size 5, "ABCDEFG" is kept as
        // "ABCDE". A Memo or a size of 0 sets no limit.
        if (m_def.type != FieldType::Memo && m_def.size > 0 && s.size() > m_def.size)
            s.truncate(m_def.size);
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer: {
        bool ok = false;
        int i = 0;
        if (isString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            i = s.toInt(&ok);
        } else if (v.metaType().id() == QMetaType::Double) {
            // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5
            // gives -3. NaN and infinity are refused through ok.
            const double d = v.toDouble();
            ok = std::isfinite(d);
            i = int(std::llround(d));
        } else {
            i = v.toInt(&ok);
        }
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return i;
    }
    case FieldType::LargeInt: {
        bool ok = false;
        qint64 i = 0;
        if (isString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            i = s.toLongLong(&ok);
        } else {
            i = v.toLongLong(&ok);
        }
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return i;
    }
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Currency:
    case FieldType::BCD: {
        bool ok = false;
        double d = 0;
        if (isString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            // Typed amounts are read by the program's own parser, not by QVariant's conversion,
            // which knows only the point as decimal separator.
            d = Format::parseDecimal(s, &ok);
        } else {
            d = v.toDouble(&ok);
        }
        // Named, as the user typed it: "NaN", "inf" and exponents are no amounts either.
        if (!ok)
            throw ConversionError(Format::decimalRefusal(messageLabel(), v.toString(),
                                                         m_def.type == FieldType::BCD
                                                             ? m_def.precision
                                                             : 0,
                                                         m_def.size));
        return d;
    }
    // Any text outside this list, the empty one included, is false and never an error.
    case FieldType::Boolean:
        if (isString) {
            const QString s = v.toString().trimmed().toUpper();
            return s == QLatin1String("TRUE") || s == QLatin1String("S") || s == QLatin1String("1")
                   || s == QLatin1String("SIM") || s == QLatin1String("V");
        }
        return v.toBool();
    case FieldType::Date: {
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        // An untouched date mask "  /  /    " is trimmed to "/  /", which means no date and not a
        // wrong one.
        const QString s = v.toString().trimmed();
        if (s.isEmpty() || s == QLatin1String("/  /") || s == QLatin1String("  /  /    "))
            return QVariant();
        bool ok = false;
        // The program's own date forms come first and ISO is the fallback. A time in the text is
        // dropped, since the column holds only the day.
        QDateTime dt = Format::parseDateTime(s, &ok);
        if (!ok) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(s));
            return d;
        }
        return dt.date();
    }
    case FieldType::DateTime: {
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime();
        // A date alone becomes midnight, which textOf() shows as a date again.
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        bool ok = false;
        QDateTime dt = Format::parseDateTime(s, &ok);
        if (!ok) {
            dt = QDateTime::fromString(s, Qt::ISODate);
            if (!dt.isValid())
                throw ConversionError(QStringLiteral("'%1' não é uma data e hora válida").arg(s));
        }
        return dt;
    }
    case FieldType::Time: {
        if (v.metaType().id() == QMetaType::QTime)
            return v.toTime();
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().time();
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        // Seconds are optional: "8:05:30" fits the first form, "8:05" fails it and fits the
        // second.
        QTime t = QTime::fromString(s, QStringLiteral("H:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("H:mm"));
        if (!t.isValid())
            throw ConversionError(QStringLiteral("'%1' não é uma hora válida").arg(s));
        return t;
    }
    // Anything but bytes is stored as the UTF-8 of its text, the encoding textOf() and asBytes()
    // use as well.
    case FieldType::Blob:
        return v.metaType().id() == QMetaType::QByteArray ? v : QVariant(v.toString().toUtf8());
    default:
        return v;
    }
}

// Gives null when the text is no value for this column. On a whole-number column a result such as
// 2.5 is null too, where coerce() would have rounded it to 3.
QVariant Field::typedValue(const QString &text) const
{
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?[0-9]+\\s*$"));
    const bool whole = m_def.type == FieldType::SmallInt || m_def.type == FieldType::Integer
                       || m_def.type == FieldType::LargeInt;
    // Plain digits go to coerce() as text and never pass through a double, which cannot tell whole
    // numbers above 2^53 apart: 9007199254740993 would become 9007199254740992. Digits beyond the
    // column's integer type make coerce() throw.
    if (whole && digits.match(text).hasMatch())
        return coerce(text);
    bool ok = false;
    const double v = Format::typedValue(text, &ok);
    if (!ok || (whole && v != std::trunc(v)))
        return QVariant();
    return coerce(v);
}

// The plain text of a value, without the field's display format; null gives an empty string.
QString Field::textOf(const QVariant &v) const
{
    if (isNullValue(v))
        return QString();
    switch (m_def.type) {
    case FieldType::Float:
    case FieldType::Single:
    case FieldType::Currency:
    case FieldType::BCD:
        return Format::formatFloat(QString(), v.toDouble());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as "no time given", so 05/03/2024 00:00:00 is shown as 05/03/2024.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::asString() const
{
    return textOf(value());
}

// Takes the result of coerce() and the value as it was given; the second serves only the message.
// Nulls and values that are not doubles pass, so whole numbers and text are not tested here.
// Throws ConversionError when the number does not fit.
void Field::checkFits(const QVariant &coerced, const QVariant &given) const
{
    if (isNullValue(coerced) || coerced.metaType().id() != QMetaType::Double)
        return;
    const double d = coerced.toDouble();
    int precision = 0, scale = 0;
    switch (m_def.type) {
    case FieldType::BCD:
        precision = m_def.precision;
        scale = m_def.size;
        break;
    case FieldType::Currency: // DECIMAL(18,4) columns
        precision = 18;
        scale = 4;
        break;
    // These declare no digits: precision and scale go to fitsDecimal() as 0.
    case FieldType::Float:
    case FieldType::Single:
        break;
    default:
        return;
    }
    if (Format::fitsDecimal(d, precision, scale))
        return;
    // The refusal quotes what the user typed when it was text. A number is written with the
    // column's decimals, at most 6, so 1234.5 at scale 2 reads "1234.50"; NaN and infinity appear
    // as "?".
    const QString text =
        given.metaType().id() == QMetaType::QString
            ? given.toString()
            : (std::isfinite(d) ? QString::number(d, 'f', std::clamp(scale, 0, 6))
                                : QStringLiteral("?"));
    throw ConversionError(Format::decimalRefusal(messageLabel(), text, precision, scale));
}

// Empty text clears a number, a date or a Boolean, while text and memo columns keep it as an empty
// string. Without this test coerce() would read an empty Boolean as false instead of null.
void Field::setAsString(const QString &v)
{
    if (v.isEmpty() && !isText() && m_def.type != FieldType::Memo)
        setValue(QVariant());
    else
        setValue(v);
}

// Null reads as 0, so isNull() is needed to tell them apart. Text must hold a whole number: blank
// text throws as well.
int Field::asInteger() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0;
    if (isText() || m_def.type == FieldType::Memo) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        return i;
    }
    // The same rounding as in coerce(), so 2.5 reads as 3 either way.
    if (v.metaType().id() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

void Field::setAsInteger(int v)
{
    setValue(v);
}

// Leaves the conversion to QVariant: text that is no number gives 0 here, where asInteger()
// throws.
qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    return isNullValue(v) ? 0 : v.toLongLong();
}

// Null reads as 0.0. Text is read with the parser coerce() uses for typed amounts, and throws when
// it is not a number.
double Field::asFloat() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return 0.0;
    if (isText() || m_def.type == FieldType::Memo) {
        bool ok = false;
        const double d = Format::parseDecimal(v.toString(), &ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
        return d;
    }
    return v.toDouble();
}

void Field::setAsFloat(double v)
{
    setValue(v);
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return coerce(v).toDate();
}

// An invalid date clears the field. As asDate() gives an invalid date for null, copying one field
// to another through the pair keeps nulls; setAsDateTime() and asDateTime() pair up the same way.
void Field::setAsDate(const QDate &v)
{
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // A time alone is placed on 30/12/1899, day zero of OLE dates; displayTextOf() uses the same
    // day.
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

void Field::setAsDateTime(const QDateTime &v)
{
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

// Null is false. A text column is true only for these four words, in either case; "SIM", which
// coerce() accepts for a Boolean column, is not among them.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    if (isText()) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("S") || s == QLatin1String("TRUE") || s == QLatin1String("V")
               || s == QLatin1String("1");
    }
    return v.toBool();
}

void Field::setAsBoolean(bool v)
{
    setValue(v);
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return QByteArray();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QString Field::displayText() const
{
    return displayTextOf(value());
}

// The first rule that applies decides: the field's own format, cents for a decimal of two places,
// the short forms of Memo and Blob, and then textOf(). It takes the value as an argument, so a
// value other than the current one can be shown the same way.
QString Field::displayTextOf(const QVariant &v) const
{
    if (isNullValue(v))
        return QString();
    // Only numbers, dates and times use the format; on other types it is passed over and the rules
    // below apply.
    if (!m_def.displayFormat.isEmpty()) {
        if (isNumeric())
            return Format::formatFloat(m_def.displayFormat, v.toDouble());
        if (m_def.type == FieldType::Date || m_def.type == FieldType::DateTime
            || m_def.type == FieldType::Time) {
            QDateTime dt;
            if (v.metaType().id() == QMetaType::QDate)
                dt = QDateTime(v.toDate(), QTime(0, 0));
            else if (v.metaType().id() == QMetaType::QTime)
                dt = QDateTime(QDate(1899, 12, 30), v.toTime());
            else
                dt = v.toDateTime();
            return Format::formatDateTime(m_def.displayFormat, dt);
        }
    }
    // A decimal of two places is an amount: it shows its cents, 58,90 and not 58,9.
    if (m_def.type == FieldType::BCD && m_def.size == 2)
        return Format::formatFloat(QStringLiteral("#,##0.00"), v.toDouble());
    // Only the first line of a memo is shown; asString() gives all of it.
    if (m_def.type == FieldType::Memo)
        return v.toString().section('\n', 0, 0);
    if (m_def.type == FieldType::Blob)
        return QStringLiteral("(BLOB)");
    return textOf(v);
}
