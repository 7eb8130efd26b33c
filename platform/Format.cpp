/*
 * Turns numbers and dates into text and typed text back into values. Rounding works on the decimal
 * digits of a value's 15-digit form and not on its binary fraction; roundedText and roundHalfAway
 * share that rule, and formatFloat and fitsDecimal build on them. There are two readers of
 * numbers: parseDecimal takes a lone point as the decimal one, while readTypedNumber takes "1.234"
 * as thousands and reports texts it cannot decide. The refusal functions give the user's message,
 * empty when the text is accepted, and the read functions raise it as ConversionError.
 */
#include "platform/Format.h"

#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Format {

namespace {

// The 15 significant digits of a finite, non-negative value and its decimal exponent
// (d.dddddddddddddd x 10^exponent). A value exactly halfway between two 15-digit numbers goes
// to the larger one, as the program has always written such values.
int significantDigits(double value, QVarLengthArray<char, 64> &digits)
{
    char text[32];
    // The shortest digits that read back as the value: when there are 15 or fewer, they are
    // the 15-digit form itself (every 15-digit decimal has a double of its own), which covers
    // amounts and rates. Only a value with more digits is rounded to 15.
    const auto shortest = std::to_chars(text, text + sizeof text, value,
                                        std::chars_format::scientific);
    const char *shortestE = std::find(text, shortest.ptr, 'e');
    // The distance to the 'e' counts the point as well, except in a one-digit form such as
    // "1e+00". For 12.5 the text is "1.25e+01": four characters, three digits.
    const qsizetype shortestDigits = shortestE - text - (shortestE - text > 1 ? 1 : 0);
    if (shortestDigits <= 15) {
        int exponent = 0;
        // from_chars refuses a leading '+', so that sign is skipped, while a '-' is left for it to
        // read.
        std::from_chars(shortestE + (shortestE[1] == '+' ? 2 : 1), shortest.ptr, exponent);
        digits.append(text[0]);
        if (shortestE - text > 2)
            digits.append(text + 2, shortestE - text - 2);
        // Callers index up to 15 digits, so the short form is filled with zeros to that length.
        digits.insert(digits.end(), 15 - digits.size(), '0');
        return exponent;
    }

    const auto written = std::to_chars(text, text + sizeof text, value,
                                       std::chars_format::scientific, 14);
    // "d.dddddddddddddde+XX"
    const char *e = std::find(text, written.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
    digits.append(text[0]);
    digits.append(text + 2, e - text - 2);

    // to_chars takes an exact half to the even digit: find exact halves, rare as they are.
    char longer[32];
    const auto more = std::to_chars(longer, longer + sizeof longer, value,
                                    std::chars_format::scientific, 15);
    const char *longerE = std::find(longer, more.ptr, 'e');
    // An exact half in the 16th digit makes the 16-digit form end in 5. Any other ending settles
    // the matter without the long expansion below.
    if (longerE[-1] != '5')
        return exponent;
    // The exact decimal expansion of a double has at most 767 significant digits.
    char exact[800];
    // 780 decimals are more than any double has, so this text is exact and not rounded.
    const auto all = std::to_chars(exact, exact + sizeof exact, value,
                                   std::chars_format::scientific, 780);
    const char *exactE = std::find(exact, all.ptr, 'e');
    // "d." + 15 digits reach the half digit at index 16; beyond it all must be zeros.
    if (exact[16] != '5' || !std::all_of(static_cast<const char *>(exact + 17), exactE, [](char c) { return c == '0'; }))
        return exponent;
    // Rebuild from the 16 exact digits, rounding the half up.
    int longerExponent = 0;
    std::from_chars(longerE + (longerE[1] == '+' ? 2 : 1), more.ptr, longerExponent);
    // Takes the first 15 of the 16 digits and raises the last one. 100000000000000.5 was rounded
    // to ...000 by the even rule and becomes 100000000000001 here.
    digits.clear();
    digits.append(longer[0]);
    digits.append(longer + 2, 14);
    exponent = longerExponent;
    int i = 14;
    // Nines turn to zero as the carry moves left. If all 15 were nines, a 1 goes in front, the
    // length returns to 15 and the exponent grows by one.
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits.insert(digits.begin(), '1');
        digits.resize(15);
        ++exponent;
    }
    return exponent;
}

} // namespace

// Fixed-point text with "." and the given number of decimals, halves away from zero as seen in the
// 15-digit form. 1.005 is stored slightly below its name, yet gives "1.01" at two decimals because
// its 15 digits are 1.00500000000000.
QString roundedText(double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("0");
    const bool negative = value < 0;
    // Mantissa digits and exponent of the 15-significant-digit form. Amounts are written by
    // the thousand in fiscal and bank files, so the digits are worked on in one local buffer.
    QVarLengthArray<char, 64> digits;
    const int exponent = significantDigits(std::fabs(value), digits);
    // Position of the decimal point within digits: after (exponent + 1) digits.
    int point = exponent + 1;
    // Values below 1 get leading zeros so that one digit stands before the point. 0.05 has
    // exponent -2 and point -1; two zeros go in front and the digits read 0.05.
    if (point <= 0) {
        digits.insert(digits.begin(), -point + 1, '0');
        point = 1;
    }
    // A value of 1e15 or more has fewer digits than whole places, and zeros fill the gap.
    if (digits.size() < point)
        digits.insert(digits.end(), point - digits.size(), '0');
    // Keep point + decimals digits, rounding on the next one.
    const int keep = point + decimals;
    if (keep < 0)
        return QStringLiteral("0");
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            // For 9.995 at two decimals the kept digits are 999 and the next is 5: the carry turns
            // them into 000, a 1 goes in front and the point moves on, giving "10.00".
            while (i >= 0) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                    --i;
                } else {
                    ++digits[i];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    } else {
        digits.insert(digits.end(), keep - digits.size(), '0');
    }
    const qsizetype intEnd = qMin<qsizetype>(point, digits.size());
    qsizetype intStart = 0;
    // Drops leading zeros but leaves the last whole digit, so 0.5 keeps its "0".
    while (intEnd - intStart > 1 && digits[intStart] == '0')
        ++intStart;
    QVarLengthArray<char, 64> out;
    bool isZero = true;
    if (negative)
        out.append('-');
    if (intEnd == intStart)
        out.append('0');
    for (qsizetype i = intStart; i < digits.size(); ++i) {
        if (i == point)
            out.append('.');
        isZero = isZero && digits[i] == '0';
        out.append(digits[i]);
    }
    // A negative value whose digits all came out zero loses its minus: -0.004 at two decimals is
    // "0.00".
    const qsizetype skip = negative && isZero ? 1 : 0;
    return QString::fromLatin1(out.constData() + skip, out.size() - skip);
}

// The number that roundedText would write, as a double. Sums close to a round amount take a
// shortcut, ordinary values go through local buffers, and unusual exponents or decimals fall back
// to roundedText itself.
double roundHalfAway(double value, int decimals)
{
    // The digits of roundedText, worked on the stack: amounts of every row of a grid pass here.
    if (std::isnan(value) || std::isinf(value) || decimals < 0 || decimals > 20)
        return roundedText(value, decimals).toDouble();
    // A value a hundredth of a unit of its last decimal away from a whole number of those
    // decimals (sums of amounts with their float noise) has that number as its text: with no
    // more than 13 - decimals whole digits, its 15 significant digits hold two more decimals,
    // whose rounding cannot reach the last one kept. The quotient is the double that text reads.
    if (decimals <= 6 && std::fabs(value) < std::pow(10.0, 13 - decimals)) {
        static const double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
        const double scaled = std::fabs(value) * kScale[decimals];
        const double whole = std::nearbyint(scaled);
        // 0.1 + 0.2 at two decimals scales to just over 30, so the answer is 30 / 100. 1.005
        // scales to about 100.5, far from a whole number, and must go through its digits.
        if (std::fabs(scaled - whole) < 0.01) {
            const double result = whole / kScale[decimals];
            return value < 0 && result != 0 ? -result : result;
        }
    }
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    const int exponent = e.mid(ePos + 1).toInt();
    // Between these exponents the digits need at most 61 places, 41 whole and 20 decimal, which
    // the buffer holds.
    if (exponent < -40 || exponent > 40)
        return roundedText(value, decimals).toDouble();
    // Digits with the decimal point after `point` of them, zeros added where the exponent asks.
    char digits[128];
    int n = 0;
    int point = exponent + 1;
    if (point <= 0) {
        for (int i = 0; i < -point + 1; ++i)
            digits[n++] = '0';
        point = 1;
    }
    for (int i = 0; i < ePos; ++i) {
        if (e[i] != QLatin1Char('.'))
            digits[n++] = char(e[i].unicode());
    }
    while (n < point)
        digits[n++] = '0';
    const int keep = point + decimals;
    if (n > keep) {
        const bool up = digits[keep] >= '5';
        n = keep;
        if (up) {
            // The same carry as in roundedText; when it runs off the left end, the digits shift by
            // one to make room for the new 1 and the point moves with them.
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                std::memmove(digits + 1, digits, size_t(n));
                digits[0] = '1';
                ++n;
                ++point;
            }
        }
    } else {
        while (n < keep)
            digits[n++] = '0';
    }
    char text[140];
    int t = 0;
    for (int i = 0; i < point; ++i)
        text[t++] = digits[i];
    if (n > point) {
        text[t++] = '.';
        for (int i = point; i < n; ++i)
            text[t++] = digits[i];
    }
    double result = 0;
    // from_chars ignores the locale, so the "." written above is read correctly on every system.
    std::from_chars(text, text + t, result);
    // A zero result is returned without a sign, so no negative zero reaches the caller.
    return value < 0 && result != 0 ? -result : result;
}

// The shortest plain text of the 15-digit form, with "." as separator whatever the locale.
QString generalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = e.indexOf('e');
    QString digits = e.left(ePos).remove('.');
    const int exponent = e.mid(ePos + 1).toInt();
    // 12.5 arrives as 125000000000000 and leaves as 125; one digit is always kept.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    // Exponents from -5 to 14 are written out in full: 0.00001 stays as it is, while 0.000001
    // becomes "1E-6" and 1e15 becomes "1E15".
    if (exponent < -5 || exponent >= 15) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += '.' + digits.mid(1);
        return sign + mantissa + 'E' + QString::number(exponent);
    }
    // For 0.05 the exponent is -2, so one zero goes between "0." and the digit 5.
    if (exponent < 0)
        return sign + QStringLiteral("0.") + QString(-exponent - 1, '0') + digits;
    // All the digits lie before the point: 1500 has digits 15 and exponent 3, so two zeros are
    // added.
    if (digits.size() <= exponent + 1)
        return sign + digits + QString(exponent + 1 - digits.size(), '0');
    return sign + digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
}

namespace {

// One parsed section of a number pattern: the literal text around the placeholders and the digit
// counts they ask for.
struct NumberSection
{
    QString prefix, suffix;
    // The fewest whole digits to show; -1 marks a section with no placeholders, which is shown as
    // its text alone.
    int minInt = 0;
    int minDec = 0, maxDec = 0;
    bool thousands = false;
    bool hasPoint = false;
};

// Splits a pattern into its ";" sections, honouring quoted literals.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // The quote marks stay in the section, because parseSection needs them to tell literal
            // text from placeholders.
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section is added even when empty, so "0.00;" gives two sections and formatFloat
    // sees that the second holds nothing.
    out << cur;
    return out;
}

// Finds the first and last placeholder outside quotes; what lies before is the prefix and what
// lies after is the suffix. '"R$ "#,##0.00' gives the prefix "R$ ", grouping, at least one whole
// digit and exactly two decimals.
NumberSection parseSection(const QString &s)
{
    NumberSection sec;
    int first = -1, last = -1;
    QChar quote;
    QString literalOutside; // built as prefix/suffix
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        // Literal text that holds one of these four characters has to be quoted, or it counts as
        // part of the number.
        if (c == '0' || c == '#' || c == '.' || c == ',') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Copies text without its quote marks; a quote of the other kind inside a quoted piece is
    // kept.
    auto literal = [](const QString &t) {
        QString out;
        QChar q;
        for (const QChar c : t) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == '\'' || c == '"') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (first < 0) {
        sec.prefix = literal(s);
        sec.minInt = -1; // no digits at all
        return sec;
    }
    sec.prefix = literal(s.left(first));
    sec.suffix = literal(s.mid(last + 1));
    const QString body = s.mid(first, last - first + 1);
    const int point = body.indexOf('.');
    const QString intPart = point >= 0 ? body.left(point) : body;
    const QString decPart = point >= 0 ? body.mid(point + 1) : QString();
    sec.hasPoint = point >= 0;
    // A comma anywhere before the point turns grouping on; its position does not matter.
    sec.thousands = intPart.contains(',');
    sec.minInt = intPart.count('0');
    sec.minDec = decPart.count('0');
    // "0.00##" asks for at least two decimals and at most four.
    sec.maxDec = decPart.count('0') + decPart.count('#');
    return sec;
}

// Expects the value without its sign: formatFloat picks the section and puts the minus where one
// is due.
QString formatSection(const NumberSection &sec, double absValue)
{
    if (sec.minInt < 0)
        return sec.prefix;
    const QString text = roundedText(absValue, sec.maxDec);
    const int point = text.indexOf('.');
    QString intDigits = point >= 0 ? text.left(point) : text;
    QString decDigits = point >= 0 ? text.mid(point + 1) : QString();
    if (intDigits.startsWith('-'))
        intDigits.remove(0, 1);
    // Rounding gave maxDec decimals; zeros beyond the required ones go, so 1.5 under "0.0##" keeps
    // one decimal.
    while (decDigits.size() > sec.minDec && decDigits.endsWith('0'))
        decDigits.chop(1);
    // With no "0" before the point a zero whole part is not shown: 0.5 under "#.00" starts at the
    // separator.
    if (intDigits == QLatin1String("0") && sec.minInt == 0)
        intDigits.clear();
    // 7 under "000" becomes "007".
    if (intDigits.size() < sec.minInt)
        intDigits = QString(sec.minInt - intDigits.size(), '0') + intDigits;
    if (sec.thousands && intDigits.size() > 3) {
        QString grouped;
        int count = 0;
        for (int i = intDigits.size() - 1; i >= 0; --i) {
            grouped.prepend(intDigits[i]);
            // Counts from the right and skips the separator at the front, so 123456 gets one and
            // not two.
            if (++count % 3 == 0 && i > 0)
                grouped.prepend(kThousandSeparator);
        }
        intDigits = grouped;
    }
    QString out = intDigits;
    // The separator comes only with decimals behind it: 3 under "0.##" is just "3".
    if (!decDigits.isEmpty())
        out += kDecimalSeparator + decDigits;
    return sec.prefix + out + sec.suffix;
}

} // namespace

QString formatFloat(const QString &pattern, double value)
{
    if (pattern.isEmpty())
        return generalText(value).replace('.', kDecimalSeparator);
    const QStringList sections = splitSections(pattern);
    const NumberSection positive = parseSection(sections.value(0));
    // The value as the first section would show it decides whether it counts as zero.
    const QString roundedFirst = roundedText(std::fabs(value), positive.maxDec);
    // -0.004 under "0.00" rounds to zeros, so it takes the zero section if there is one and
    // otherwise shows no minus.
    const bool zero = std::none_of(roundedFirst.cbegin(), roundedFirst.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    if (zero && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(parseSection(sections[2]), 0.0);
    if (value < 0 && !zero) {
        // The second section carries the sign itself: "0.00;(0.00)" shows -5 in parentheses and
        // without a minus. An empty one falls back to the first section.
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return formatSection(parseSection(sections[1]), -value);
        // The minus goes before the prefix, not between the prefix and the digits.
        return '-' + formatSection(positive, -value);
    }
    return formatSection(positive, std::fabs(value));
}

namespace {

// A date (and time) as the pattern says. A date alone never goes through a QDateTime: that
// would ask the time zone (and the disk, for its rules) of every date formatted, and a
// midnight that a change to summer time skips would not be that date's.
QString formatParts(const QString &pattern, const QDate &d, const QTime &t)
{
    static const char *const kMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio",
                                          "junho", "julho", "agosto", "setembro", "outubro",
                                          "novembro", "dezembro"};
    static const char *const kDays[] = {"segunda-feira", "terça-feira", "quarta-feira",
                                        "quinta-feira", "sexta-feira", "sábado", "domingo"};
    QString out;
    const QString p = pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : pattern;
    // Tells the two meanings of "m" apart: in "dd/mm/yyyy hh:mm" the first is the month and the
    // second, just after the hour, the minutes.
    bool lastWasHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // The length of the run of one letter from here, upper or lower case; each branch must
        // advance by it or the loop would not end.
        auto run = [&](QChar ch) {
            int n = 0;
            while (i + n < p.size() && p[i + n].toLower() == ch)
                ++n;
            return n;
        };
        if (c == '\'' || c == '"') {
            const int end = p.indexOf(c, i + 1);
            // Quoted text is copied without its marks; an unclosed quote runs to the end of the
            // pattern.
            out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        // Tested before the single letters, or the "m" in it would be read as month or minute.
        if (p.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        // One or two letters give the number, three the first three letters of the day's name,
        // more the whole name. Qt numbers the days from Monday as 1, hence the - 1. The text is
        // decoded before it is cut, so "sáb" counts characters and not bytes.
        if (lc == 'd') {
            const int n = run('d');
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QString::number(d.day()).rightJustified(2, '0');
            else if (n == 3)
                out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
            i += n;
            lastWasHour = false;
        } else if (lc == 'm') {
            const int n = run('m');
            // Three or more letters mean the month's name even after an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute())
                              : QString::number(t.minute()).rightJustified(2, '0');
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QString::number(d.month()).rightJustified(2, '0');
            } else if (n == 3) {
                out += QString::fromUtf8(kMonths[d.month() - 1]).left(3);
            } else {
                out += QString::fromUtf8(kMonths[d.month() - 1]);
            }
            i += n;
            lastWasHour = false;
        } else if (lc == 'y') {
            const int n = run('y');
            // One or two letters give the year within its century, "24" for 2024; three or more
            // give at least four digits.
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, '0')
                          : QString::number(d.year()).rightJustified(4, '0');
            i += n;
            lastWasHour = false;
        } else if (lc == 'h') {
            const int n = run('h');
            out += n == 1 ? QString::number(t.hour())
                          : QString::number(t.hour()).rightJustified(2, '0');
            i += n;
            lastWasHour = true;
        } else if (lc == 'n') {
            const int n = run('n');
            out += n == 1 ? QString::number(t.minute())
                          : QString::number(t.minute()).rightJustified(2, '0');
            i += n;
            lastWasHour = false;
        } else if (lc == 's') {
            const int n = run('s');
            out += n == 1 ? QString::number(t.second())
                          : QString::number(t.second()).rightJustified(2, '0');
            i += n;
            lastWasHour = false;
        } else if (lc == 'z') {
            const int n = run('z');
            // 7 milliseconds are "007" under "zzz" and "7" under "z".
            out += n >= 3 ? QString::number(t.msec()).rightJustified(3, '0')
                          : QString::number(t.msec());
            i += n;
            lastWasHour = false;
        } else {
            // "hh:mm" reads minutes: the hour context survives the ':' only.
            if (c != ':')
                lastWasHour = false;
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString formatDateTime(const QString &pattern, const QDateTime &value)
{
    // An empty date shows as nothing. The test is also needed because an invalid date has day 0,
    // which would index before the name tables.
    if (!value.isValid())
        return QString();
    return formatParts(pattern, value.date(), value.time());
}

QString formatDate(const QString &pattern, const QDate &value)
{
    if (!value.isValid())
        return QString();
    // Time letters in the pattern come out as midnight.
    return formatParts(pattern, value, QTime(0, 0));
}

// Reads an amount whose lone point is the decimal one: "1.234" is 1.234 here, but 1234 in
// readTypedNumber. Gives 0 and a false ok for what is no number, the empty text included.
double parseDecimal(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.remove(' ');
    // A sign, digits and the two separators only: "NaN", "inf" and exponents ("1e308") are
    // not amounts a person types or a file of amounts holds, and none of them fits a column.
    bool good = false;
    // good turns true at the first digit, so a text of separators alone is refused; a sign counts
    // only in the first place.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            good = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(',')
                 && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))) {
            good = false;
            break;
        }
    }
    const qsizetype comma = t.indexOf(',');
    if (comma >= 0) {
        if (t.indexOf('.', comma) >= 0)
            good = false;
        t.remove('.');
        t.replace(',', '.');
    }
    double v = 0;
    if (good)
        v = t.toDouble(&good);
    good = good && std::isfinite(v);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

// Reads a number as a person types it and tells a wrong text from one with two possible meanings.
// The three outcomes are a number, an ambiguous text, or the result as it was first built for a
// text that is no number.
TypedNumber readTypedNumber(const QString &text)
{
    TypedNumber out;
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    QString sign;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        if (t.front() == QLatin1Char('-'))
            sign = QStringLiteral("-");
        // One sign is taken off; a second one fails the character test below.
        t.remove(0, 1);
    }
    bool digits = false;
    for (const QChar c : std::as_const(t)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(','))
            return out;
    }
    if (!digits)
        return out;
    // Digits in groups of three after a first group of one to three that is no lone zero:
    // "1.234", "12.345.678".
    static const QRegularExpression thousands(QStringLiteral("^[1-9][0-9]{0,2}(\\.[0-9]{3})+$"));
    QString whole = t, decimals;
    bool point = false;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        whole = t.left(comma);
        decimals = t.mid(comma + 1);
        point = true;
        // After a comma only digits may follow, and points before it must part groups of three.
        // "1.234,56" passes, while "12.34,5" and "1,234.56" are ambiguous.
        if (decimals.contains(QLatin1Char(',')) || decimals.contains(QLatin1Char('.'))
            || (whole.contains(QLatin1Char('.')) && !thousands.match(whole).hasMatch())) {
            out.reading = TypedNumber::Ambiguous;
            return out;
        }
        whole.remove(QLatin1Char('.'));
    } else if (t.contains(QLatin1Char('.'))) {
        // Without a comma, "1.234" is 1234. "0.123" and "1234.567" do not form such groups, so
        // their single point is the decimal one; "1.23.4" is neither and is ambiguous.
        if (thousands.match(t).hasMatch()) {
            whole = t;
            whole.remove(QLatin1Char('.'));
        } else if (t.count(QLatin1Char('.')) == 1) {
            const qsizetype dot = t.indexOf(QLatin1Char('.'));
            whole = t.left(dot);
            decimals = t.mid(dot + 1);
            point = true;
        } else {
            out.reading = TypedNumber::Ambiguous;
            return out;
        }
    }
    // Keeps the decimals as typed, trailing zeros too: "-1.234,50" gives "-1234.50".
    // typedDecimalsRefusal counts its decimals from this text.
    out.plain = sign + whole + (point ? QStringLiteral(".") + decimals : QString());
    bool ok = false;
    // Fills the gaps that typing allows: ",5" is read as 0.5 and "5," as 5.
    const QString number = (whole.isEmpty() ? QStringLiteral("0") : whole)
                           + (decimals.isEmpty() ? QString() : QStringLiteral(".") + decimals);
    const double v = number.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        // Digits too many for a double leave no plain text behind, as with any other text that is
        // no number.
        out.plain.clear();
        return out;
    }
    out.reading = TypedNumber::Number;
    out.value = sign.isEmpty() ? v : -v;
    return out;
}

// A refused or ambiguous text gives 0, the same as a typed zero; only ok tells them apart.
double typedValue(const QString &text, bool *ok)
{
    const TypedNumber n = readTypedNumber(text);
    if (ok)
        *ok = n.reading == TypedNumber::Number;
    return n.reading == TypedNumber::Number ? n.value : 0.0;
}

namespace {

QString limitRefusal(const QString &field, const QString &text, int precision, int scale)
{
    // The same count as in fitsDecimal, so that the message names the limit really applied:
    // precision 15 and scale 2 leave 13 digits.
    const int whole = std::max(0, std::min(precision, 18) - std::max(scale, 0));
    return QStringLiteral("O valor informado em \"%1\" passa do limite do campo: "
                          "%2 (no máximo %3 dígitos antes da vírgula).")
        .arg(field, text.trimmed())
        .arg(whole);
}

QString notANumber(const QString &field, const QString &text)
{
    return QStringLiteral("O valor informado em \"%1\" não é um número válido: %2")
        .arg(field, text.trimmed());
}

} // namespace

// Empty means accepted. The tests go from the reading of the text to its size, since the value
// means nothing until the text was read as a number. An empty text is refused too.
QString typedNumberRefusal(const QString &field, const QString &text, int precision, int scale)
{
    const TypedNumber n = readTypedNumber(text);
    if (n.reading == TypedNumber::Ambiguous)
        return QStringLiteral("O valor informado em \"%1\" pode ser lido de mais de um jeito: "
                              "%2. Informe-o com o ponto só entre os milhares e a vírgula antes "
                              "dos decimais, como em 1.234,56.")
            .arg(field, text.trimmed());
    if (n.reading != TypedNumber::Number)
        return notANumber(field, text);
    if (!fitsDecimal(n.value, precision, scale))
        return limitRefusal(field, text, precision, scale);
    return QString();
}

QString typedDecimalsRefusal(const QString &field, const QString &text, int decimals)
{
    const TypedNumber n = readTypedNumber(text);
    const qsizetype point = n.plain.indexOf(QLatin1Char('.'));
    QString typed = point < 0 ? QString() : n.plain.mid(point + 1);
    // Trailing zeros add nothing to the value, so "1,500" passes for two decimals and "12,0" for a
    // whole number.
    while (typed.endsWith(QLatin1Char('0')))
        typed.chop(1);
    // A text that is no number passes here; typedNumberRefusal is the one that reports it, so a
    // field needs both checks.
    if (n.reading != TypedNumber::Number || typed.size() <= std::max(decimals, 0))
        return QString();
    if (decimals <= 0)
        return QStringLiteral("O valor informado em \"%1\" deve ser um número inteiro: %2")
            .arg(field, text.trimmed());
    return QStringLiteral("O valor informado em \"%1\" tem mais casas decimais do que o campo "
                          "aceita: %2 (no máximo %3).")
        .arg(field, text.trimmed())
        .arg(decimals);
}

// Reads by the rules for typed text, so "1.234" gives 1234; readDecimal would give 1.234 for it.
double readTypedDecimal(const QString &text, const QString &field, int precision, int scale)
{
    const QString refusal = typedNumberRefusal(field, text, precision, scale);
    if (!refusal.isEmpty())
        throw ConversionError(refusal);
    return readTypedNumber(text).value;
}

bool fitsDecimal(double value, int precision, int scale)
{
    if (!std::isfinite(value))
        return false;
    // A precision of zero or less means no limit, though infinities and NaN were refused above.
    if (precision <= 0)
        return true;
    const int whole = std::max(0, std::min(precision, 18) - std::max(scale, 0));
    // Compares the value as it would be stored. With precision 5 and scale 2 the limit is 1000:
    // 999.99 fits, but 999.996 rounds to 1000.00 and does not.
    return std::fabs(roundHalfAway(value, std::clamp(scale, 0, 18))) < std::pow(10.0, whole);
}

// Meant for a text already refused: one that reads as a number is reported as over the limit
// without being measured again.
QString decimalRefusal(const QString &field, const QString &text, int precision, int scale)
{
    bool ok = false;
    parseDecimal(text, &ok);
    return ok ? limitRefusal(field, text, precision, scale) : notANumber(field, text);
}

// Gives the value unrounded; the scale serves the limit test only, so extra decimals pass through.
double readDecimal(const QString &text, const QString &field, int precision, int scale)
{
    bool ok = false;
    const double v = parseDecimal(text, &ok);
    if (!ok || !fitsDecimal(v, precision, scale))
        throw ConversionError(decimalRefusal(field, text, precision, scale));
    return v;
}

QDateTime parseDateTime(const QString &text, bool *ok)
{
    // Day, month and year in that order. The time may be missing, but with an hour come minutes,
    // and the seconds are optional.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = re.match(text);
    QDateTime out;
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years below 50 belong to this century: 49 is 2049 and 50 is 1950.
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
        // Parts that were not typed are empty and read as 0, so a date alone means midnight.
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // The pattern lets "31/02/2024" through; the calendar test refuses it here.
        if (d.isValid() && t.isValid())
            out = QDateTime(d, t);
    }
    if (ok)
        *ok = out.isValid();
    return out;
}

QString onlyDigits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Compares with the ASCII digits because QChar::isDigit would also accept those of other
        // scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

} // namespace Format

// Cuts by position without checking the text: "AABBBCCCDDDDEE" gives "AA.BBB.CCC/DDDD-EE". A
// shorter text still gets all the separators, so an empty one gives "../-".
QString FormataCNPJ(const QString &cnpj)
{
    return cnpj.mid(0, 2) + '.' + cnpj.mid(2, 3) + '.' + cnpj.mid(5, 3) + '/' + cnpj.mid(8, 4)
        + '-' + cnpj.mid(12, 2);
}

// "5102" gives "5.102"; characters past the fourth are dropped.
QString FormataCFOP(const QString &cfop)
{
    return cfop.mid(0, 1) + '.' + cfop.mid(1, 3);
}

// "22030000" gives "2203.00.00"; as above, the points appear even when the text is too short.
QString FormataNCM(const QString &ncm)
{
    return ncm.mid(0, 4) + '.' + ncm.mid(4, 2) + '.' + ncm.mid(6, 2);
}
