#include "collection/Cnab.h"

#include "collection/Titulo.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace Cnab {

RecordBuilder::RecordBuilder(int length, QString where)
    : m_length(length), m_where(std::move(where))
{
    m_text.resize(qMax(length, 0));
}

RecordBuilder::RecordBuilder(int length, const TTucaTitulo &titulo)
    : m_length(length), m_titulo(&titulo)
{
    m_text.resize(qMax(length, 0));
}

// Records are written by the ten thousand: the field's name is only made into text for an
// error, and the value goes into the record with its filling, without a padded copy.
void RecordBuilder::misplaced(int start, const char *label) const
{
    throw Error(QStringLiteral("Layout de registro mal definido: o campo \"%1\" começa na "
                               "posição %2, mas a anterior termina na %3.")
                    .arg(label ? QString::fromUtf8(label) : QString())
                    .arg(start)
                    .arg(m_size));
}

void RecordBuilder::putLiteral(int start, int width, const char *label)
{
    const char *l = label ? label : "";
    const qsizetype length = qsizetype(qstrlen(l));
    // The usual literal (ASCII, in its place, no longer than its field) is copied straight
    // into the record, eight characters at a time (the runs of fixed rows that a layout joins
    // are a few dozen to a few hundred); anything else takes the checks of put().
    if (start == m_size + 1 && width > 0 && length <= width) {
        typedef unsigned char Bytes8 __attribute__((vector_size(8)));
        const qsizetype at = m_size;
        if (at + width > m_text.size())
            m_text.resize(at + width);
        char16_t *out = m_text.data() + at;
        qsizetype n = 0;
        bool plain = true;
        for (; n + 8 <= length; n += 8) {
            quint64 bits;
            std::memcpy(&bits, l + n, sizeof bits);
            if (bits & 0x8080808080808080ULL) {
                plain = false;
                break;
            }
            Bytes8 bytes;
            std::memcpy(&bytes, l + n, sizeof bytes);
            const RecordChars8 chars = __builtin_convertvector(bytes, RecordChars8);
            std::memcpy(out + n, &chars, sizeof chars);
        }
        for (; plain && n < length; ++n) {
            const auto c = static_cast<unsigned char>(l[n]);
            plain = c < 0x80;
            out[n] = char16_t(c);
        }
        if (plain) {
            fillRecordRun(out + length, width - length, u' ');
            m_size = at + width;
            return;
        }
    }
    const qsizetype n = length;
    if (std::all_of(l, l + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        QVarLengthArray<char16_t, 64> text(n);
        std::copy(l, l + n, text.begin());
        put(start, width, Fill::Literal, label, QStringView(text.constData(), n));
    } else {
        put(start, width, Fill::Literal, label, QString::fromUtf8(l));
    }
}

void refuseField(int start, int width, const char *label, QStringView value,
                 const QString &where)
{
    throw Error(QStringLiteral("O campo \"%1\" (posições %2 a %3) do %4 aceita %5 "
                               "caracteres e o valor \"%6\" tem %7. Corrija o cadastro "
                               "antes de gerar o arquivo.")
                    .arg(label ? QString::fromUtf8(label) : QString())
                    .arg(start)
                    .arg(start + width - 1)
                    .arg(where)
                    .arg(width)
                    .arg(value.toString())
                    .arg(value.size()));
}

void refuseField(int start, int width, const char *label, QStringView value,
                 const TTucaTitulo &titulo)
{
    refuseField(start, width, label, value, recordOf(titulo));
}

void RecordBuilder::refuse(int start, int width, const char *label, QStringView value) const
{
    refuseField(start, width, label, value, m_titulo ? recordOf(*m_titulo) : m_where);
}

void RecordBuilder::finishInto(QString &out) const
{
    if (m_size != m_length)
        (void)finish(); // refuses the record
    out.append(reinterpret_cast<const QChar *>(m_text.constData()), m_size);
}

QString RecordBuilder::finish() const
{
    if (m_size != m_length) {
        throw Error(QStringLiteral("Layout de registro mal definido: o registro tem %1 "
                                   "posições e o layout exige %2.")
                        .arg(m_size)
                        .arg(m_length));
    }
    return QString(reinterpret_cast<const QChar *>(m_text.constData()), m_size);
}

QString zeroPad(const QString &value, int width, const QString &field, const QString &where)
{
    if (value.size() == width && width > 0)
        return value;
    if (value.size() < width) {
        // Made at its length at once: the zeros, then the value.
        QString out(width, Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        fillRecordRun(o, width - value.size(), u'0');
        std::copy_n(reinterpret_cast<const char16_t *>(value.utf16()), value.size(),
                    o + (width - value.size()));
        return out;
    }
    // The builder words the refusal.
    RecordBuilder b(width, where);
    const QByteArray label = field.toUtf8();
    b.put(1, width, Fill::Zeros, label.constData(), value);
    return b.finish();
}

QString recordOf(const TTucaTitulo &titulo)
{
    const QString doc = titulo.NumeroDocumento().trimmed();
    if (!doc.isEmpty())
        return QStringLiteral("título ") + doc;
    return QStringLiteral("título de nosso número %1").arg(titulo.NossoNumero());
}

namespace {

// A return has a dozen numbers on each of thousands of lines: they are read where they lie,
// with the same rule as isNumber() and QString's conversion (blanks around are allowed, only
// the digits 0 to 9 inside, at least one, and a value that does not fit is not a number).
enum class CnabNumberField : uint8_t { Number, Blank, Other };

CnabNumberField cnabReadNumber(QStringView field, qlonglong limit, qlonglong &value)
{
    // The usual field: digits alone, few enough that they fit in 64 bits, read in one pass.
    if (!field.isEmpty() && field.size() <= 18) {
        const char16_t *c = field.utf16();
        quint64 n = 0;
        qsizetype i = 0;
        for (; i < field.size(); ++i) {
            const unsigned d = unsigned(c[i]) - u'0';
            if (d > 9)
                break;
            n = n * 10 + d;
        }
        if (i == field.size()) {
            if (n > quint64(limit))
                return CnabNumberField::Other;
            value = qlonglong(n);
            return CnabNumberField::Number;
        }
    }
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QStringView t = field;
    // A field that starts and ends with a digit has nothing to trim (the usual case), and one
    // of blanks alone is blank; anything else is trimmed the general way.
    if (t.isEmpty() || !isDigit(t.front()) || !isDigit(t.back())) {
        if (std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char(' '); }))
            return CnabNumberField::Blank;
        t = t.trimmed();
        if (t.isEmpty())
            return CnabNumberField::Blank;
    }
    // Eighteen digits always fit in 64 bits: only a longer field (after its leading zeros)
    // needs the check at each digit.
    qsizetype first = 0;
    while (first < t.size() - 1 && t[first] == QLatin1Char('0'))
        ++first;
    const bool mayOverflow = t.size() - first > 18;
    quint64 n = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const unsigned d = unsigned(t[i].unicode()) - u'0';
        if (d > 9)
            return CnabNumberField::Other;
        if (mayOverflow && n > quint64((limit - qlonglong(d)) / 10))
            return CnabNumberField::Other;
        n = n * 10 + d;
    }
    if (n > quint64(limit))
        return CnabNumberField::Other;
    value = qlonglong(n);
    return CnabNumberField::Number;
}

bool cnabWholeNumberIn(QStringView field, qlonglong limit, qlonglong &value)
{
    return cnabReadNumber(field, limit, value) == CnabNumberField::Number;
}

} // namespace

QString digits(const QString &text)
{
    // Codes kept as digits already (agencies, accounts, nosso números) are the usual case:
    // they are shared, not copied.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        })) {
        return text;
    }
    QString out(text.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            *o++ = c.unicode();
    }
    out.truncate(o - reinterpret_cast<const char16_t *>(out.constData()));
    return out;
}

int64_t digitsNumber(const QString &text)
{
    int64_t n = 0;
    int significant = 0;
    for (const QChar c : text) {
        const unsigned d = unsigned(c.unicode()) - u'0';
        if (d > 9)
            continue;
        if (n != 0 || d != 0)
            ++significant;
        if (significant > 18)
            return std::numeric_limits<int64_t>::max();
        n = n * 10 + d;
    }
    return n;
}

int64_t scaledHalfEven(Currency value, int places)
{
    // Currency holds value x 10^4; bring it to value x 10^places.
    int64_t raw = value.raw();
    if (places >= 4) {
        for (int i = 4; i < places; ++i)
            raw *= 10;
        return raw;
    }
    int64_t div = 1;
    for (int i = places; i < 4; ++i)
        div *= 10;
    int64_t q = raw / div;
    const int64_t r = raw % div;
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > div || (twice == div && (q % 2 != 0)))
        q += raw < 0 ? -1 : 1;
    return q;
}

namespace {

// The digits of a whole number (with "-" before a negative one) at the end of `text`; answers
// where they start.
char16_t *cnabDigitsBefore(char16_t *end, int64_t value)
{
    char16_t *at = end;
    // The magnitude as unsigned, so that the most negative value has one too.
    uint64_t n = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        *--at = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (value < 0)
        *--at = u'-';
    return at;
}

} // namespace

QString decimalText(int64_t value)
{
    char16_t text[24];
    const char16_t *at = cnabDigitsBefore(text + 24, value);
    return QString(reinterpret_cast<const QChar *>(at), text + 24 - at);
}

QString digitText(int64_t value)
{
    static const QString kDigits[] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9")};
    return value >= 0 && value <= 9 ? kDigits[value] : decimalText(value);
}

char16_t *numberTextBefore(char16_t *end, int64_t value)
{
    return cnabDigitsBefore(end, value);
}

bool putNumberOverZeros(char16_t *field, int width, int64_t value, bool zeros)
{
    // "00" to "99": two digits for each division (an amount has a dozen digits).
    static constexpr auto kPairs = [] {
        std::array<char16_t, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[size_t(2 * i)] = char16_t(u'0' + i / 10);
            pairs[size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
        }
        return pairs;
    }();
    char16_t *at = field + width;
    uint64_t n = uint64_t(value);
    while (n >= 10 && at - field >= 2) {
        const size_t pair = size_t(n % 100) * 2;
        at -= 2;
        std::memcpy(at, kPairs.data() + pair, 2 * sizeof(char16_t));
        n /= 100;
    }
    // The digit left over (or the only one); zero itself is the zeros before.
    if (n != 0 && at != field) {
        *--at = char16_t(u'0' + n % 10);
        n /= 10;
    }
    if (n != 0)
        return false;
    if (zeros)
        fillRecordRun(field, at - field, u'0');
    return true;
}

QString twoDigitText(int64_t value)
{
    static const std::array<QString, 100> kTexts = [] {
        std::array<QString, 100> texts;
        for (int i = 0; i < 100; ++i) {
            const char16_t text[2] = {char16_t(u'0' + i / 10), char16_t(u'0' + i % 10)};
            texts[size_t(i)] = QString(reinterpret_cast<const QChar *>(text), 2);
        }
        return texts;
    }();
    return value >= 0 && value <= 99 ? kTexts[size_t(value)] : decimalText(value);
}

void RecordBuilder::putNumber(int start, int width, Fill fill, const char *label, int64_t value)
{
    // The usual number (not negative, zero-filled, in its place) is written where it goes:
    // its digits from the end of the field back, then the zeros before them.
    if (fill == Fill::Zeros && value >= 0 && start == m_size + 1 && width > 0
        && m_size + width <= m_text.size()) {
        if (putNumberOverZeros(m_text.data() + m_size, width, value)) {
            m_size += width;
            return;
        }
        // More digits than the field: refused below, as put() words it.
    }
    char16_t text[24];
    const char16_t *at = cnabDigitsBefore(text + 24, value);
    put(start, width, fill, label, QStringView(at, text + 24 - at));
}

int64_t roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even by default.
    return static_cast<int64_t>(std::nearbyint(value));
}

QString date(const QDate &d, const char *pattern)
{
    // Each "dd", "mm", "yyyy" or "yy" of the pattern becomes its two or four digits; any other
    // character stays. Written straight from the pattern, the date's parts taken at once: a
    // file has a date or two per title.
    const qsizetype length = qsizetype(qstrlen(pattern));
    if (!d.isValid())
        return QString(length, '0');
    const bool fourDigitYear = std::strstr(pattern, "yyyy") != nullptr;
    int year = 0;
    int month = 0;
    int day = 0;
    d.getDate(&year, &month, &day);
    QVarLengthArray<char16_t, 16> out;
    const auto two = [&out](int v) {
        out.append(char16_t(u'0' + v / 10 % 10));
        out.append(char16_t(u'0' + v % 10));
    };
    for (qsizetype i = 0; i < length;) {
        const char *at = pattern + i;
        if (at[0] == 'd' && at[1] == 'd') {
            two(day);
            i += 2;
        } else if (at[0] == 'm' && at[1] == 'm') {
            two(month);
            i += 2;
        } else if (fourDigitYear && std::strncmp(at, "yyyy", 4) == 0) {
            if (year >= 0 && year <= 9999) {
                two(year / 100);
                two(year % 100);
            } else {
                const QString y = QString::number(year).rightJustified(4, '0');
                out.append(reinterpret_cast<const char16_t *>(y.utf16()), y.size());
            }
            i += 4;
        } else if (!fourDigitYear && at[0] == 'y' && at[1] == 'y') {
            two(year % 100);
            i += 2;
        } else {
            out.append(char16_t(static_cast<unsigned char>(*at)));
            ++i;
        }
    }
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

namespace {

// Year, month and day of a valid date. Dates of the years 1 to 9999 (every date of a bank
// file) are worked out from the day number in a few steps, by the usual arithmetic of the
// Gregorian calendar's 400-year cycles; any other takes the calendar's own way.
void cnabDateParts(const QDate &d, int &year, int &month, int &day)
{
    const qint64 jd = d.toJulianDay();
    if (jd < 1721426 || jd > 5373484) { // 1 January 1 .. 31 December 9999
        d.getDate(&year, &month, &day);
        return;
    }
    // Days from 1 March of year 0, in whole cycles of 400 years (146,097 days).
    const uint32_t z = uint32_t(jd - 2440588 + 719468);
    const uint32_t era = z / 146097;
    const uint32_t doe = z - era * 146097;
    const uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const uint32_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

int64_t ddmmyy(const QDate &d)
{
    if (!d.isValid())
        return 0;
    int year = 0, month = 0, day = 0;
    cnabDateParts(d, year, month, day);
    // As date() writes the last two digits of the year.
    const int yy = (year % 100 + 100) % 100;
    return int64_t(day) * 10000 + month * 100 + yy;
}

int64_t ddmmyyyy(const QDate &d)
{
    if (!d.isValid())
        return 0;
    int year = 0, month = 0, day = 0;
    cnabDateParts(d, year, month, day);
    return int64_t(day) * 1000000 + int64_t(month) * 10000 + year;
}

int64_t yyyymmdd(const QDate &d)
{
    if (!d.isValid())
        return 0;
    int year = 0, month = 0, day = 0;
    cnabDateParts(d, year, month, day);
    return int64_t(year) * 10000 + month * 100 + day;
}

QString time(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HHmmss"));
}

int daysBetween(const QDate &a, const QDate &b)
{
    return int(std::abs(a.daysTo(b)));
}

namespace {

// Eight characters at a time (the compiler's vector extension: one SSE register, or its
// equivalent, on any machine).
typedef unsigned short CnabChars8 __attribute__((vector_size(16)));

} // namespace

QString upperAscii(QString text)
{
    char16_t *c = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        CnabChars8 v;
        std::memcpy(&v, c + i, sizeof v);
        const CnabChars8 lower =
            (CnabChars8)((CnabChars8)(v - (unsigned short)u'a') < (unsigned short)26);
        v -= lower & (unsigned short)32;
        std::memcpy(c + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        c[i] = char16_t(c[i] - (char16_t(c[i] - u'a') < 26 ? 32 : 0));
    return text;
}

void upperAsciiInBytes(char *bytes, qsizetype size)
{
    // Sixteen bytes at a time (one SSE register, or its equivalent).
    typedef unsigned char CnabBytes16 __attribute__((vector_size(16)));
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        CnabBytes16 v;
        std::memcpy(&v, bytes + i, sizeof v);
        const CnabBytes16 lower = (CnabBytes16)((CnabBytes16)(v - (unsigned char)'a') < 26);
        v -= lower & (unsigned char)32;
        std::memcpy(bytes + i, &v, sizeof v);
    }
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i] - 'a') < 26)
            bytes[i] = char(bytes[i] - 32);
    }
}

QString joinAddress(const QString &street, const QString &number, const QString &complement)
{
    // Made at its length at once (a remittance joins one address per title).
    QString out;
    out.reserve(street.size() + number.size() + complement.size() + 2);
    out.append(street).append(QLatin1Char(' ')).append(number).append(QLatin1Char(' '));
    out.append(complement);
    return out;
}

QStringView joinAddressIn(JoinRoom &room, const QString &street, const QString &number,
                          const QString &complement)
{
    room.resize(street.size() + number.size() + complement.size() + 2);
    char16_t *o = room.data();
    // The parts' characters read where they lie (QString::utf16 would give an empty part of
    // the title a buffer of its own, for every title).
    const auto put = [&o](const QString &part) {
        if (!part.isEmpty())
            std::memcpy(o, part.constData(), size_t(part.size()) * sizeof(char16_t));
        o += part.size();
    };
    put(street);
    *o++ = u' ';
    put(number);
    *o++ = u' ';
    put(complement);
    return QStringView(room.constData(), room.size());
}

QByteArray removeAccentsToBytes(const QString &text)
{
    QByteArray bytes = Cp1252::encode(text);
    removeAccentsInBytes(bytes.data(), bytes.size());
    return bytes;
}

void removeAccentsInBytes(char *bytes, qsizetype size)
{
    // Windows-1252 bytes 192 to 255, in order.
    static const char kMap[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
    static_assert(sizeof(kMap) == 64 + 1);
    for (char &c : std::span(bytes, size_t(size))) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 126)
            continue;
        char out = c;
        if (b >= 192)
            out = kMap[b - 192];
        const auto o = static_cast<unsigned char>(out);
        if (!(o == 8 || o == 10 || o == 13 || (o >= 32 && o <= 126)))
            out = ' ';
        c = out;
    }
}

QString removeAccents(const QString &text)
{
    return QString::fromLatin1(removeAccentsToBytes(text));
}

QString fitNumber(const QString &value, int size, const QString &what, const QString &bank)
{
    qlonglong n = 0;
    if (!cnabWholeNumberIn(value, std::numeric_limits<int>::max(), n) || n <= 0)
        return value;
    // Already the number in `size` digits (or as it is, without a size): kept, not copied.
    const bool onlyDigits = std::all_of(value.begin(), value.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (onlyDigits && value.size() == size)
        return value;
    // Digits alone (a return's "009" for carteira 09, "5" for carteira 005): the significant
    // digits with zeros in front, made at once.
    if (onlyDigits && size > 0) {
        qsizetype first = 0;
        while (value[first] == u'0')
            ++first;
        const qsizetype significant = value.size() - first;
        if (significant <= size) {
            QString out(size, Qt::Uninitialized);
            char16_t *o = reinterpret_cast<char16_t *>(out.data());
            fillRecordRun(o, size - significant, u'0');
            std::copy_n(reinterpret_cast<const char16_t *>(value.constData()) + first, significant,
                        o + (size - significant));
            return out;
        }
    }
    const QString number = decimalText(n);
    if (size <= 0)
        return number;
    if (number.size() > size) {
        throw Error(QStringLiteral("%1 %2 tem mais dígitos que os %3 aceitos pelo banco %4.")
                        .arg(what, value)
                        .arg(size)
                        .arg(bank));
    }
    return number.rightJustified(size, '0');
}

QString code2(QStringView text)
{
    // The hundred codes "00" to "99", made once: static characters that every copy shares.
    static const auto kCodes = [] {
        struct Codes
        {
            char16_t chars[200];
            QString text[100];
        };
        auto *codes = new Codes;
        for (int i = 0; i < 100; ++i) {
            codes->chars[2 * i] = char16_t(u'0' + i / 10);
            codes->chars[2 * i + 1] = char16_t(u'0' + i % 10);
            codes->text[i] =
                QString::fromRawData(reinterpret_cast<const QChar *>(codes->chars + 2 * i), 2);
        }
        return codes;
    }();
    if (text.size() == 2) {
        const unsigned tens = unsigned(text[0].unicode()) - u'0';
        const unsigned units = unsigned(text[1].unicode()) - u'0';
        if (tens <= 9 && units <= 9)
            return kCodes->text[tens * 10 + units];
        // A code the bank left blank, as common as any: shared as well.
        if (text[0] == u' ' && text[1] == u' ') {
            static const QString kBlank = QStringLiteral("  ");
            return kBlank;
        }
    }
    return text.toString();
}

namespace {

bool cnabAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

QString code2(QAnyStringView text)
{
    return text.visit([](auto v) -> QString {
        using View = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<View, QStringView>) {
            return code2(v);
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            const auto *c = reinterpret_cast<const quint8 *>(v.data());
            if (v.size() == 2 && c[0] < 0x80 && c[1] < 0x80) {
                const char16_t wide[2] = {char16_t(c[0]), char16_t(c[1])};
                return code2(QStringView(wide, 2));
            }
            return QString(v);
        } else {
            return v.toString();
        }
    });
}

QAnyStringView trimmedField(QAnyStringView text)
{
    return text.visit([](auto v) -> QAnyStringView {
        using View = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<View, QStringView>) {
            return v.trimmed();
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            // A line's Latin-1 fields are plain ASCII, whose blanks are these six.
            qsizetype first = 0, last = v.size();
            // Codes and numbers end in runs of blanks: passed eight at a time.
            while (last >= 8) {
                quint64 w;
                std::memcpy(&w, v.data() + last - 8, 8);
                if (w != 0x2020202020202020ULL)
                    break;
                last -= 8;
            }
            while (first < last && cnabAsciiSpace(v.data()[first]))
                ++first;
            while (last > first && cnabAsciiSpace(v.data()[last - 1]))
                --last;
            return v.sliced(first, last - first);
        } else {
            return v; // a line's fields are Latin-1 or UTF-16, never UTF-8
        }
    });
}

bool isNumber(const QString &text)
{
    // Any count of digits is a number here, however large.
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int toIntOr(const QString &text, int fallback)
{
    qlonglong n = 0;
    return cnabWholeNumberIn(text, std::numeric_limits<int>::max(), n) ? int(n) : fallback;
}

void ReturnLine::endsBefore(int position) const
{
    fail(QStringLiteral("a linha tem %1 caracteres e termina antes da posição %2.")
             .arg(m_length)
             .arg(position));
}

void ReturnLine::makeText() const
{
    // Bank files are plain ASCII almost always, where the code page is Latin-1 and Qt's own
    // conversion gives the same text; a line with any byte above 127 takes the code page's.
    m_text = plainAscii(m_bytes, m_length)
                 ? QString::fromLatin1(m_bytes, m_length)
                 : Cp1252::decode(QByteArray::fromRawData(m_bytes, m_length));
    m_made = true;
}

QString ReturnLine::at(int start, int width) const
{
    check(start, width);
    if (m_bytes && plainAscii(m_bytes + (start - 1), width))
        return QString::fromLatin1(m_bytes + (start - 1), width);
    return view(start, width).toString();
}

QString ReturnLine::trimmedAt(int start, int width) const
{
    check(start, width);
    if (!m_bytes || !plainAscii(m_bytes + (start - 1), width))
        return view(start, width).trimmed().toString();
    const char *first = m_bytes + (start - 1);
    const char *last = first + width;
    // Names and documents end in runs of blanks: passed eight at a time.
    while (last - first >= 8) {
        quint64 w;
        std::memcpy(&w, last - 8, 8);
        if (w != 0x2020202020202020ULL)
            break;
        last -= 8;
    }
    while (first < last && cnabAsciiSpace(*first))
        ++first;
    while (last > first && cnabAsciiSpace(last[-1]))
        --last;
    return QString::fromLatin1(first, last - first);
}

QStringView ReturnLine::utf16(int start, int width, char16_t (&buffer)[64]) const
{
    check(start, width);
    if (!m_bytes || width > 64 || !plainAscii(m_bytes + (start - 1), width))
        return view(start, width);
    for (int i = 0; i < width; ++i)
        buffer[i] = char16_t(quint8(m_bytes[start - 1 + i]));
    return QStringView(buffer, width);
}


int ReturnLine::integerOther(int start, int width, const char *field) const
{
    char16_t buffer[64];
    const QStringView v = utf16(start, width, buffer);
    qlonglong n = 0;
    if (!cnabWholeNumberIn(v, std::numeric_limits<int>::max(), n)) {
        fail(QStringLiteral("%1 (posições %2 a %3) não é um número: \"%4\".")
                 .arg(QString::fromUtf8(field))
                 .arg(start)
                 .arg(start + width - 1)
                 .arg(v.toString()));
    }
    return int(n);
}

int ReturnLine::integerOrOther(int start, int width, int fallback) const
{
    if (m_bytes && blank(start, width))
        return fallback;
    qlonglong n = 0;
    char16_t buffer[64];
    return cnabWholeNumberIn(utf16(start, width, buffer), std::numeric_limits<int>::max(), n)
               ? int(n)
               : fallback;
}

Currency ReturnLine::centsOther(int start, int width, const char *field) const
{
    // Amounts a bank leaves blank are common (several on each line of some returns): known
    // as blank where they lie, eight bytes at a time.
    if (m_bytes) {
        const char *c = m_bytes + (start - 1);
        int i = 0;
        bool blank = width > 0;
        for (; blank && i + 8 <= width; i += 8) {
            quint64 w;
            std::memcpy(&w, c + i, 8);
            blank = w == 0x2020202020202020ULL;
        }
        for (; blank && i < width; ++i)
            blank = c[i] == ' ';
        if (blank)
            return Currency();
    }
    char16_t buffer[64];
    const QStringView v = utf16(start, width, buffer);
    qlonglong n = 0;
    switch (cnabReadNumber(v, std::numeric_limits<qlonglong>::max(), n)) {
    case CnabNumberField::Number:
        return Currency::fromRaw(n * 100);
    case CnabNumberField::Blank:
        return Currency();
    case CnabNumberField::Other:
        break;
    }
    fail(QStringLiteral("%1 (posições %2 a %3) não é um valor: \"%4\".")
             .arg(QString::fromUtf8(field))
             .arg(start)
             .arg(start + width - 1)
             .arg(v.toString()));
}

namespace {

// The date of a year from 1 on, a month and a day, or a null date when there is no such day:
// what QDate(year, month, day) gives, worked out here from the day number (a return has a few
// dates on each of thousands of lines).
QDate cnabGregorianDate(int year, int month, int day)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return QDate();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return QDate();
    // The Julian day of a Gregorian date (Fliegel and Van Flandern).
    const qint64 a = (14 - month) / 12;
    const qint64 y = qint64(year) + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return QDate::fromJulianDay(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400
                                - 32045);
}

} // namespace

QDate ReturnLine::date(int start, const char *pattern) const
{
    if (m_bytes)
        return dateIn(m_bytes, pattern, start);
    return dateIn(reinterpret_cast<const char16_t *>(m_text.constData()), pattern, start);
}

template <class Char>
QDate ReturnLine::dateIn(const Char *line, const char *pattern, int start) const
{
    // A return has a few dates on each of thousands of lines: a field of digits alone is read
    // in place; anything else (blanks, signs) the general way below.
    // The pattern is looked at once, character by character: the library's searches cost
    // more on these few characters than the reading of the date.
    qsizetype width = 0;
    qsizetype yAt = -1, mAt = -1, dAt = -1, yearWidth = 0;
    if (pattern[0] == 'd' && pattern[1] == 'd' && pattern[2] == 'm' && pattern[3] == 'm'
        && pattern[4] == 'y' && pattern[5] == 'y'
        && (pattern[6] == '\0' || (pattern[6] == 'y' && pattern[7] == 'y' && pattern[8] == '\0'))) {
        // "ddmmyy" and "ddmmyyyy", the banks' usual dates, known at once.
        dAt = 0;
        mAt = 2;
        yAt = 4;
        yearWidth = pattern[6] == '\0' ? 2 : 4;
        width = 4 + yearWidth;
    } else {
        for (; pattern[width]; ++width) {
            const char c = pattern[width];
            if (c == 'y') {
                if (yAt < 0)
                    yAt = width;
                ++yearWidth;
            } else if (c == 'm' && mAt < 0 && pattern[width + 1] == 'm') {
                mAt = width;
            } else if (c == 'd' && dAt < 0 && pattern[width + 1] == 'd') {
                dAt = width;
            }
        }
    }
    if (yAt >= 0 && mAt >= 0 && dAt >= 0 && width <= 8 && start >= 1
        && start + width - 1 <= m_length) {
        const Char *c = line + (start - 1);
        // The same few dates come back on line after line (the day of the occurrence, of the
        // credit): the last dates read, by their characters and pattern, are given again.
        struct Seen
        {
            quint64 chars = 0; // never digits
            qsizetype shape = 0;
            QDate date;
        };
        thread_local Seen seen[8];
        quint64 chars = 0;
        const qsizetype shape = ((yAt * 8 + mAt) * 8 + dAt) * 8 + yearWidth;
        Seen *slot = nullptr;
        if constexpr (sizeof(Char) == 1) {
            std::memcpy(&chars, c, size_t(width));
            slot = &seen[((chars + quint64(shape)) * 0x9E3779B97F4A7C15ULL) >> 61];
            if (slot->chars == chars && slot->shape == shape)
                return slot->date;
        }
        // The digits in one pass; zeros (no date) give a month 0, which is no date either.
        int digit[8];
        unsigned bad = 0;
        for (qsizetype i = 0; i < width; ++i) {
            digit[i] = int(c[i]) - '0';
            bad |= unsigned(digit[i]) > 9 ? 1u : 0u;
        }
        if (!bad) {
            const auto number = [&digit](qsizetype at, qsizetype n) {
                int value = 0;
                for (qsizetype i = at; i < at + n; ++i)
                    value = value * 10 + digit[i];
                return value;
            };
            int year = number(yAt, yearWidth);
            if (yearWidth == 2)
                year += 2000;
            const QDate d = cnabGregorianDate(year, number(mAt, 2), number(dAt, 2));
            if (slot)
                *slot = {chars, shape, d};
            return d;
        }
    }
    const QString p = QString::fromLatin1(pattern);
    const QString v = at(start, int(p.size()));
    if (!isNumber(v) || v.toLongLong() == 0)
        return QDate();
    int year = v.mid(yAt, yearWidth).toInt();
    if (yearWidth == 2)
        year += 2000;
    const QDate d(year, v.mid(int(p.indexOf(QLatin1String("mm"))), 2).toInt(),
                  v.mid(int(p.indexOf(QLatin1String("dd"))), 2).toInt());
    return d.isValid() ? d : QDate();
}

ReturnLine lineAt(const ReturnFile &lines, int number)
{
    if (!lines.contains(number)) {
        throw Error(QStringLiteral("O arquivo de retorno tem %1 linhas e falta a linha %2.")
                        .arg(lines.size())
                        .arg(number));
    }
    QByteArrayView bytes;
    QByteArray keeper;
    if (lines.lineBytes(number, bytes, keeper))
        return ReturnLine(bytes, number, std::move(keeper));
    return ReturnLine(lines.line(number), number);
}

void ReturnLine::fail(const QString &what) const
{
    throw Error(QStringLiteral("Linha %1 do arquivo de retorno: %2").arg(m_number).arg(what));
}

void readFields(TTucaTitulo &titulo, const ReturnLine &line, std::span<const TextField> texts,
                std::span<const AmountField> amounts, std::span<const DateField> dates)
{
    for (const TextField &f : texts) {
        if (f.keep)
            (titulo.*(f.keep))(line.field(f.start, f.width));
        else
            titulo.*(f.member) = line.at(f.start, f.width);
    }
    for (const AmountField &f : amounts)
        titulo.*(f.member) = line.cents(f.start, f.width, f.label);
    for (const DateField &f : dates)
        titulo.*(f.member) = line.date(f.start, f.pattern);
}

namespace {

const AmountField kDespesasECreditos400[] = {
    {176, 13, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    {215, 13, &TTucaTitulo::ValorIOF, "Valor do IOF"},
    {228, 13, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
    {241, 13, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
    {254, 13, &TTucaTitulo::ValorRecebido, "Valor recebido"},
    {267, 13, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
    {280, 13, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
};

const AmountField kDespesas400[] = {
    {182, 7, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    {189, 13, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
};

} // namespace

std::span<const AmountField> creditos400()
{
    return std::span(kDespesasECreditos400).subspan(2);
}

std::span<const AmountField> despesasECreditos400()
{
    return kDespesasECreditos400;
}

std::span<const AmountField> despesas400()
{
    return kDespesas400;
}

} // namespace Cnab
