#pragma once

#include "collection/ReturnFile.h"
#include "platform/Currency.h"
#include "platform/os/Cp1252.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

class TTucaTitulo;

// Fixed-width CNAB records, written from tables of fields and read by position.
//
// Writing: a record layout is a table of Field rows in position order, walked by one builder.
// Every row states where it starts and how wide it is, so the table reads like the bank's
// manual and the builder can prove that the rows tile the whole record (a gap, an overlap or a
// wrong total length is a programming error and raises at once). A value longer than its field
// is refused with an error naming the field and the record, except free text (AT), which the
// banks expect shortened.
//
//     struct Detail { const TTucaTitulo &titulo; QString instrucao; int sequencia; };
//     const Cnab::Field<Detail> kDetail[] = {
//         {1, 1, Cnab::Lit, "1"},
//         {2, 19, Cnab::N},                                   // zeros
//         {21, 1, Cnab::Lit, "0"},
//         {22, 3, Cnab::N, "Carteira", [](const Detail &d) { return d.titulo.Carteira(); }},
//         ...
//         {395, 6, Cnab::N, "Sequencial", {},
//          [](const Detail &d) -> int64_t { return d.sequencia; }},   // a number, no text
//     };
//     lines << Cnab::buildRecord<Detail>(kDetail, detail, 400, Cnab::recordOf(titulo));
//
// Reading: ReturnLine gives the text, numbers, amounts and dates at 1-based inclusive
// positions. A line too short for a field, or a number field that holds something else, fails
// with an error naming the line, so a damaged file is never half understood.
namespace Cnab {

enum class Fill : uint8_t {
    Zeros,      // numbers: right-aligned, zeros on the left (N)
    Blanks,     // texts: left-aligned, blanks on the right (A)
    BlanksLeft, // texts right-aligned with blanks on the left
    ZerosRight, // left-aligned, zeros on the right
    Literal,    // the row's label, written left-aligned with blanks on the right
    // Free text (names, addresses, cities, message lines): left-aligned, blanks on the right,
    // and cut to the field. Banks expect long names shortened; only numbers and codes, whose
    // cutting would change what they mean, are refused when too long.
    TextCut,
};
inline constexpr Fill N = Fill::Zeros;
inline constexpr Fill A = Fill::Blanks;
inline constexpr Fill AR = Fill::BlanksLeft;
inline constexpr Fill NR = Fill::ZerosRight;
inline constexpr Fill Lit = Fill::Literal;
inline constexpr Fill AT = Fill::TextCut;

// One row of a record layout. A row without a value getter is pure filling: zeros for N,
// blanks for A. For a Literal row the label is the text written. A whole number (amounts in
// cents, counters) may come from `number` instead of `value`: it is written as
// QString::number would write it, straight into the record, without a text of its own.
//
//     {127, 13, N, "Valor do título", {},
//      [](const D &d) { return centsOf(d.t.ValorDocumento()); }},
template <class Ctx>
struct Field
{
    int start;
    int width;
    Fill fill;
    const char *label = nullptr;
    QString (*value)(const Ctx &) = nullptr;
    int64_t (*number)(const Ctx &) = nullptr;
    // A text that lives as long as the context (a title's, a payee's, or a part of one), read
    // where it lies instead of copied: {start, width, fill, label, {}, {}, view}.
    QStringView (*view)(const Ctx &) = nullptr;
};

// Eight characters of a record at a time (the compiler's vector extension: one SSE register,
// or its equivalent, on any machine).
typedef unsigned short RecordChars8 __attribute__((vector_size(16)));

// `count` characters of filling (blanks, zeros or another) written at `out`: most of a record
// is filling, and a record has dozens of fields. Eight at a time, the last eight overlapping
// the ones before (a field's filling is a few to a few hundred characters, too few for the
// library's copy to pay its start).
inline void fillRecordRun(char16_t *out, qsizetype count, char16_t filling)
{
    if (count < 8) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = filling;
        return;
    }
    const RecordChars8 run = RecordChars8{} + (unsigned short)filling;
    qsizetype i = 0;
    for (; i + 8 <= count; i += 8)
        std::memcpy(out + i, &run, sizeof run);
    if (i < count)
        std::memcpy(out + count - 8, &run, sizeof run);
}

// Builds one record field by field; used by buildRecord, and directly by code that has no
// fixed context (the same checks apply).
class RecordBuilder
{
public:
    RecordBuilder(int length, QString where);
    // For a title's record: the title is named (recordOf) only when a field is refused.
    RecordBuilder(int length, const TTucaTitulo &titulo);
    // Written in the builders' loops (the usual path inline, the refusals apart).
    void put(int start, int width, Fill fill, const char *label, QStringView value)
    {
        if (start != m_size + 1 || width <= 0) [[unlikely]]
            misplaced(start, label);
        bool left = false;
        char16_t filling = u' ';
        switch (fill) {
        case Fill::TextCut:
            value = value.left(width);
            break;
        case Fill::Zeros:
            left = true;
            filling = u'0';
            break;
        case Fill::BlanksLeft:
            left = true;
            break;
        case Fill::ZerosRight:
            filling = u'0';
            break;
        case Fill::Blanks:
        case Fill::Literal:
            break;
        }
        if (value.size() > width) [[unlikely]]
            refuse(start, width, label, value);
        append(value, width, filling, left);
    }
    // A whole number, written as QString::number writes it, with the checks of put().
    void putNumber(int start, int width, Fill fill, const char *label, int64_t value);
    // A Literal row: its label is the text.
    void putLiteral(int start, int width, const char *label);
    QString finish() const;
    // The same record appended to `out` (records that go out together, without a text each).
    void finishInto(QString &out) const;

private:
    void append(QStringView text, int width, char16_t filling, bool left)
    {
        const qsizetype padding = qMax<qsizetype>(0, width - text.size());
        const qsizetype at = m_size;
        m_size = at + padding + text.size();
        // Only a layout longer than its record grows the room (and is refused when finished).
        if (m_size > m_text.size()) [[unlikely]]
            m_text.resize(m_size);
        char16_t *out = m_text.data() + at;
        if (left) {
            fillRecordRun(out, padding, filling);
            out += padding;
        }
        if (!text.isEmpty())
            std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        if (!left)
            fillRecordRun(out + text.size(), padding, filling);
    }
    [[noreturn]] void misplaced(int start, const char *label) const;
    [[noreturn]] void refuse(int start, int width, const char *label, QStringView value) const;

    int m_length;
    QString m_where;
    const TTucaTitulo *m_titulo = nullptr;
    // The record is laid out in place, in room of its length taken once, and made into text
    // once, when it is finished; m_size is how much of it the fields have filled.
    QVarLengthArray<char16_t, 512> m_text;
    qsizetype m_size = 0;
};

// Several field tables laid one after the other as one record: a part that two layouts share
// (the first positions of every segment, the end of a detail) is declared once.
template <class Ctx>
using Part = std::span<const Field<Ctx>>;
// The rows of the parts, in order, put into the builder.
template <class Ctx>
void putRecordParts(RecordBuilder &b, std::initializer_list<Part<Ctx>> parts, const Ctx &ctx)
{
    for (const Part<Ctx> &part : parts) {
        for (const Field<Ctx> &f : part) {
            if (f.fill == Fill::Literal)
                b.putLiteral(f.start, f.width, f.label);
            else if (f.value)
                b.put(f.start, f.width, f.fill, f.label, f.value(ctx));
            else if (f.number)
                b.putNumber(f.start, f.width, f.fill, f.label, f.number(ctx));
            else if (f.view)
                b.put(f.start, f.width, f.fill, f.label, f.view(ctx));
            else
                b.put(f.start, f.width, f.fill, f.label, QStringView());
        }
    }
}

template <class Ctx, class Where>
QString buildRecordParts(std::initializer_list<Part<Ctx>> parts, const Ctx &ctx, int length,
                         const Where &where)
{
    RecordBuilder b(length, where);
    putRecordParts<Ctx>(b, parts, ctx);
    return b.finish();
}

// A field's value written over its place in a record that already holds the field's filling
// (RecordLayout): left-aligned, or right-aligned for zeros and blanks on the left; free text
// cut to the field. False when the value is too long for the field (the caller refuses it).
inline bool putOverFilling(char16_t *field, int width, Fill fill, QStringView value)
{
    if (fill == Fill::TextCut && value.size() > width)
        value = value.left(width);
    if (value.size() > width) [[unlikely]]
        return false;
    const bool right = fill == Fill::Zeros || fill == Fill::BlanksLeft;
    if (!value.isEmpty())
        std::memcpy(field + (right ? width - value.size() : 0), value.utf16(),
                    size_t(value.size()) * sizeof(char16_t));
    return true;
}
// A whole number not below zero written over a zero-filled field, two digits a division; false
// when it has more digits than the field.
// The zeros before the digits are written unless `zeros` is false (a field that holds them).
bool putNumberOverZeros(char16_t *field, int width, int64_t value, bool zeros = true);
// The same over a field of the file's bytes (Windows-1252): 0 when written, 1 when the value is
// too long for the field, 2 when it holds half of a surrogate pair (a character beyond the
// code page's plane, which the file writes as one '?' for two halves: the record is then
// written as text and encoded whole, as before).
inline int putBytesOverFilling(char *field, int width, Fill fill, QStringView value)
{
    if (fill == Fill::TextCut && value.size() > width)
        value = value.left(width);
    if (value.size() > width) [[unlikely]]
        return 1;
    const bool right = fill == Fill::Zeros || fill == Fill::BlanksLeft;
    char *o = field + (right ? width - value.size() : 0);
    const char16_t *in = value.utf16();
    qsizetype i = 0;
    // ASCII (nearly every value) eight characters at a time.
    typedef unsigned char RecordBytes8 __attribute__((vector_size(8)));
    for (; i + 8 <= value.size(); i += 8) {
        quint64 halves[2];
        std::memcpy(halves, in + i, sizeof halves);
        if ((halves[0] | halves[1]) & 0xFF80FF80FF80FF80ULL)
            break;
        RecordChars8 chars;
        std::memcpy(&chars, in + i, sizeof chars);
        const RecordBytes8 bytes = __builtin_convertvector(chars, RecordBytes8);
        std::memcpy(o + i, &bytes, sizeof bytes);
    }
    for (; i < value.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80) [[likely]] {
            o[i] = char(c);
        } else if (QChar::isSurrogate(c)) {
            return 2;
        } else {
            Cp1252::encode(QStringView(in + i, 1), o + i);
        }
    }
    return 0;
}
// A whole number not below zero written over a zero-filled field of bytes; false when it has
// more digits than the field.
inline bool putNumberOverZeros(char *field, int width, int64_t value)
{
    // Two digits for each division (an amount or a date has several).
    static constexpr char kPairs[] = "000102030405060708091011121314151617181920212223242526272829"
                                     "303132333435363738394041424344454647484950515253545556575859"
                                     "606162636465666768697071727374757677787980818283848586878889"
                                     "90919293949596979899";
    char *at = field + width;
    uint64_t n = uint64_t(value);
    while (n >= 10 && at - field >= 2) {
        at -= 2;
        std::memcpy(at, kPairs + size_t(n % 100) * 2, 2);
        n /= 100;
    }
    if (n != 0 && at != field) {
        *--at = char('0' + n % 10);
        n /= 10;
    }
    return n == 0;
}
// A whole number as QString::number writes it, at the end of `text`: where it starts.
char16_t *numberTextBefore(char16_t *end, int64_t value);
// The refusal of a value too long for its field, naming the field and the record.
[[noreturn]] void refuseField(int start, int width, const char *label, QStringView value,
                              const QString &where);
[[noreturn]] void refuseField(int start, int width, const char *label, QStringView value,
                              const TTucaTitulo &titulo);

// A record layout made ready once for every record of a file: the rows that always write the
// same (literals, blanks, zeros) are laid once into a pattern of the whole record, and each
// record starts as a copy of it, with only the rows that have a value written over their
// place. The rows must tile the record (ASCII literals, each no longer than its field); a
// table that does not is written through RecordBuilder, which refuses it as before.
template <class Ctx>
class RecordLayout
{
public:
    RecordLayout(std::initializer_list<Part<Ctx>> parts, int length) : m_length(length)
    {
        for (const Part<Ctx> &part : parts)
            m_rows.insert(m_rows.end(), part.begin(), part.end());
        m_pattern.resize(size_t(qMax(length, 0)));
        int next = 1;
        for (const Field<Ctx> &f : m_rows) {
            const std::size_t labelSize = f.label ? std::strlen(f.label) : 0;
            if (f.start != next || f.width <= 0 || f.start + f.width - 1 > length
                || (f.fill == Fill::Literal
                    && (labelSize > std::size_t(f.width)
                        || !std::all_of(f.label, f.label + labelSize,
                                        [](char c) { return (unsigned char)c < 0x80; })))) {
                m_plain = false;
                return;
            }
            char16_t *at = m_pattern.data() + (f.start - 1);
            const bool zeros = f.fill == Fill::Zeros || f.fill == Fill::ZerosRight;
            std::fill_n(at, f.width, zeros ? u'0' : u' ');
            if (f.fill == Fill::Literal)
                std::copy_n(f.label, labelSize, at);
            else if (f.value || f.number || f.view)
                m_slots.push_back(f);
            next = f.start + f.width;
        }
        m_plain = next == length + 1;
        m_bytes.assign(m_pattern.begin(), m_pattern.end()); // ASCII alone
    }

    // The record appended to `out`; `where` names it in a refusal (a text, or the title). A
    // refused record leaves `out` as it was.
    template <class Where>
    void writeInto(const Ctx &ctx, QString &out, const Where &where) const
    {
        if (!m_plain) [[unlikely]] {
            RecordBuilder b(m_length, where);
            putRecordParts<Ctx>(b, {Part<Ctx>(m_rows)}, ctx);
            b.finishInto(out);
            return;
        }
        const qsizetype at = out.size();
        out.resize(at + m_length);
        char16_t *record = reinterpret_cast<char16_t *>(out.data()) + at;
        std::memcpy(record, m_pattern.data(), m_pattern.size() * sizeof(char16_t));
        try {
            for (const Field<Ctx> &f : m_slots) {
                char16_t *field = record + (f.start - 1);
                if (f.value) {
                    const QString value = f.value(ctx);
                    if (!putOverFilling(field, f.width, f.fill, value)) [[unlikely]]
                        refuseField(f.start, f.width, f.label, value, where);
                    continue;
                }
                if (f.view) {
                    const QStringView value = f.view(ctx);
                    if (!putOverFilling(field, f.width, f.fill, value)) [[unlikely]]
                        refuseField(f.start, f.width, f.label, value, where);
                    continue;
                }
                const int64_t n = f.number(ctx);
                if (f.fill == Fill::Zeros && n >= 0) {
                    // The field holds its zeros already: only the digits are written.
                    if (putNumberOverZeros(field, f.width, n, false)) [[likely]]
                        continue;
                }
                char16_t text[24];
                const char16_t *begin = numberTextBefore(text + 24, n);
                const QStringView value(begin, text + 24 - begin);
                if (!putOverFilling(field, f.width, f.fill, value))
                    refuseField(f.start, f.width, f.label, value, where);
            }
        } catch (...) {
            out.truncate(at);
            throw;
        }
    }
    // The same record appended to `out` as the file's bytes (Windows-1252): false, with `out`
    // as it was, for a record that the text must be made of first (a value beyond the code
    // page's plane, or a table that does not tile), which the caller writes with writeInto.
    template <class Where>
    bool writeBytesInto(const Ctx &ctx, QByteArray &out, const Where &where) const
    {
        if (!m_plain) [[unlikely]]
            return false;
        const qsizetype at = out.size();
        out.resize(at + m_length);
        char *record = out.data() + at;
        std::memcpy(record, m_bytes.data(), m_bytes.size());
        int result = 0;
        try {
            for (const Field<Ctx> &f : m_slots) {
                char *field = record + (f.start - 1);
                if (f.value) {
                    const QString value = f.value(ctx);
                    result = putBytesOverFilling(field, f.width, f.fill, value);
                    if (result == 1) [[unlikely]]
                        refuseField(f.start, f.width, f.label, value, where);
                } else if (f.view) {
                    const QStringView value = f.view(ctx);
                    result = putBytesOverFilling(field, f.width, f.fill, value);
                    if (result == 1) [[unlikely]]
                        refuseField(f.start, f.width, f.label, value, where);
                } else {
                    const int64_t n = f.number(ctx);
                    // Zero (most amounts) is the zeros the field holds already.
                    if (f.fill == Fill::Zeros
                        && (n == 0 || (n > 0 && putNumberOverZeros(field, f.width, n))))
                        continue;
                    char16_t text[24];
                    const char16_t *begin = numberTextBefore(text + 24, n);
                    const QStringView value(begin, text + 24 - begin);
                    result = putBytesOverFilling(field, f.width, f.fill, value);
                    if (result == 1)
                        refuseField(f.start, f.width, f.label, value, where);
                }
                if (result != 0) [[unlikely]]
                    break;
            }
        } catch (...) {
            out.truncate(at);
            throw;
        }
        if (result != 0) [[unlikely]] {
            out.truncate(at);
            return false;
        }
        return true;
    }
    template <class Where>
    QString write(const Ctx &ctx, const Where &where) const
    {
        QString out;
        out.reserve(m_length);
        writeInto(ctx, out, where);
        return out;
    }

private:
    int m_length;
    bool m_plain = true;
    std::vector<Field<Ctx>> m_rows;
    std::vector<Field<Ctx>> m_slots;
    std::vector<char16_t> m_pattern;
    std::vector<char> m_bytes;
};

// `where` names the record in an error: a text, or the title (named only when a field is
// refused, as recordOf does).
template <class Ctx, class Where = QString>
QString buildRecord(std::span<const Field<Ctx>> fields, const Ctx &ctx, int length,
                    const Where &where)
{
    return buildRecordParts<Ctx, Where>({fields}, ctx, length, where);
}

// How an error names a record: "título 123" (the document number, or the nosso número when
// there is none).
QString recordOf(const TTucaTitulo &titulo);

// ---- values for fields

// A value zero-filled on the left to the width, for values assembled in code before they go
// into a field; a longer value is refused like a field of a record.
QString zeroPad(const QString &value, int width, const QString &field, const QString &where);

QString digits(const QString &text);
// The digits of a text (a CNPJ, a CEP) as one whole number, for a row's number getter in a
// zero-filled field: the same characters as digits() there, without a text. Beyond 18 digits
// (which no such field holds) the number is the largest, refused as too long.
int64_t digitsNumber(const QString &text);
// value x 10^places as a whole number, halves to the even number (the banks' rounding).
int64_t scaledHalfEven(Currency value, int places);
// A whole number as QString::number writes it ("-" before a negative one), made without the
// locale machinery: a remittance writes several per title.
QString decimalText(int64_t value);
// The same, shared rather than made for the digits 0 to 9 (check digits, one a title).
QString digitText(int64_t value);
// Two digits ("01") for 0 to 99, shared rather than made (movement codes, one a title); any
// other number as decimalText writes it.
QString twoDigitText(int64_t value);
inline QString cents(Currency value) { return decimalText(scaledHalfEven(value, 2)); }
// The same as a number, for a row's number getter.
inline int64_t centsOf(Currency value) { return scaledHalfEven(value, 2); }
// The amount in cents when above zero, else 0 (which a zero-filled field writes as zeros).
inline int64_t centsIfAnyOf(Currency value) { return value > Currency() ? centsOf(value) : 0; }
// A double rounded to a whole number, halves to the even number.
int64_t roundHalfEven(double value);
// Date in the given pattern ("ddmmyy", "ddmmyyyy", "yyyymmdd", "hhnnss"); a null date gives
// zeros of the pattern's width.
QString date(const QDate &d, const char *pattern);
QString time(const QDateTime &t); // "hhnnss"
// The digits of a date as a whole number, for a row's number getter in a zero-filled field of
// the pattern's width: the same characters as date() with "ddmmyy", "ddmmyyyy" or "yyyymmdd"
// (zeros for a null date), written into the record without a text.
int64_t ddmmyy(const QDate &d);
int64_t ddmmyyyy(const QDate &d);
int64_t yyyymmdd(const QDate &d);
// Whole days from a to b, as a positive number.
int daysBetween(const QDate &a, const QDate &b);
// Letters a to z to capitals; every other character stays as it is.
QString upperAscii(QString text);
// The same done on a file's bytes where they lie.
void upperAsciiInBytes(char *bytes, qsizetype size);
// "Logradouro Numero Complemento", as the payer's address fields are sent.
QString joinAddress(const QString &street, const QString &number, const QString &complement);
// Room that a row's context keeps for a text its row joins from parts, so that the text is
// made without the heap (a remittance joins an address per title).
using JoinRoom = QVarLengthArray<char16_t, 128>;
// joinAddress made in `room`: the view lives until the room is used again.
QStringView joinAddressIn(JoinRoom &room, const QString &street, const QString &number,
                          const QString &complement);
// The remittance text without accents: letters lose their marks, and anything outside line
// ends, backspace and printable ASCII becomes a blank. The length never changes.
QString removeAccents(const QString &text);
// The same text as the Windows-1252 bytes of the file.
QByteArray removeAccentsToBytes(const QString &text);
// The same done on Windows-1252 bytes where they lie.
void removeAccentsInBytes(char *bytes, qsizetype size);

// A property that holds a number of the bank's size (agency, account, carteira): a text that
// reads as a whole number above 0 is written with exactly `size` digits (zeros on the left;
// size 0 keeps the number as it is), any other text stays as given. A number with more
// digits than the size is refused with an error naming `what` and the bank.
QString fitNumber(const QString &value, int size, const QString &what, const QString &bank);

// ---- reading

class ReturnLine
{
public:
    ReturnLine(const QString &text, int number)
        : m_text(text), m_length(int(text.size())), m_number(number), m_made(true)
    {
    }
    // A line sliced from a file's Windows-1252 bytes, which stay where they are while the line
    // is used: numbers, amounts, dates and plain fields are read from the bytes, and the
    // line's text is made only when it is asked for.
    ReturnLine(QByteArrayView bytes, int number)
        : m_bytes(bytes.data()), m_length(int(bytes.size())), m_number(number)
    {
    }
    // The same from the buffer of a file's reading that holds the bytes, kept with the line.
    ReturnLine(QByteArrayView bytes, int number, QByteArray &&keeper)
        : m_bytes(bytes.data()), m_length(int(bytes.size())), m_number(number),
          m_keeper(std::move(keeper))
    {
    }
    const QString &text() const
    {
        if (!m_made) [[unlikely]]
            makeText();
        return m_text;
    }
    int number() const { return m_number; }
    int length() const { return m_length; }

    QString at(int start, int width) const;
    // The same without blanks at either end, made once.
    QString trimmedAt(int start, int width) const;
    // Whether the field holds blanks alone (or nothing).
    bool blank(int start, int width) const
    {
        check(start, width);
        if (m_bytes) {
            for (int i = start - 1; i < start - 1 + width; ++i) {
                if (m_bytes[i] != ' ' && (m_bytes[i] < '\t' || m_bytes[i] > '\r'))
                    return false;
            }
            return true;
        }
        return view(start, width).trimmed().isEmpty();
    }
    // The same without a copy, valid while the line is.
    QStringView view(int start, int width) const
    {
        check(start, width);
        return QStringView(text().constData() + (start - 1), width);
    }
    // The same as the file's characters where they are plain ASCII (no text made for the
    // line), else as view() gives it.
    QAnyStringView field(int start, int width) const
    {
        check(start, width);
        if (m_bytes && plainAscii(m_bytes + (start - 1), width))
            return QLatin1StringView(m_bytes + (start - 1), width);
        return view(start, width);
    }
    QChar charAt(int position) const
    {
        check(position, 1);
        if (m_bytes && quint8(m_bytes[position - 1]) < 0x80)
            return QLatin1Char(m_bytes[position - 1]);
        return text().at(position - 1);
    }
    // A whole number; a field that holds anything else fails the reading.
    int integer(int start, int width, const char *field) const
    {
        qint64 n = 0;
        if (width <= 9 && digitsAt(start, width, n))
            return int(n);
        return integerOther(start, width, field);
    }
    // A whole number, or the fallback when the field is not one (header counters and the
    // like, where the banks are known to leave blanks).
    int integerOr(int start, int width, int fallback) const
    {
        qint64 n = 0;
        if (width <= 9 && digitsAt(start, width, n))
            return int(n);
        return integerOrOther(start, width, fallback);
    }
    // An amount in cents; blanks read as 0, anything else that is not a number fails.
    Currency cents(int start, int width, const char *field) const
    {
        qint64 n = 0;
        if (m_bytes && width >= 8 && width <= 16) {
            // The banks' amounts (13 and 15 digits) as two words of eight bytes, the second
            // overlapping the first where the field is shorter than sixteen.
            check(start, width);
            switch (twoWords(m_bytes + (start - 1), width, n)) {
            case Words::Digits: return Currency::fromRaw(n * 100);
            case Words::Blank: return Currency();
            case Words::Other: break;
            }
        } else if (width <= 18 && digitsAt(start, width, n)) {
            return Currency::fromRaw(n * 100);
        }
        return centsOther(start, width, field);
    }
    // "ddmmyy" (years 20yy), "ddmmyyyy" or "yyyymmdd"; zeros, blanks or an impossible date
    // give a null date.
    QDate date(int start, const char *pattern) const;

    [[noreturn]] void fail(const QString &what) const;

private:
    void check(int start, int width) const
    {
        if (start < 1 || start + width - 1 > m_length) [[unlikely]]
            endsBefore(start + width - 1);
    }
    [[noreturn]] void endsBefore(int position) const;
    void makeText() const;
    // The field as UTF-16 characters: in place in a line of text; from a file's bytes widened
    // into `buffer`, without making the text of the whole line for one field.
    QStringView utf16(int start, int width, char16_t (&buffer)[64]) const;
    template <class Char>
    QDate dateIn(const Char *c, const char *pattern, int start) const;
    static bool plainAscii(const char *c, int width)
    {
        quint64 high = 0;
        int i = 0;
        for (; i + 8 <= width; i += 8) {
            quint64 w;
            std::memcpy(&w, c + i, 8);
            high |= w;
        }
        for (; i < width; ++i)
            high |= quint8(c[i]);
        return (high & 0x8080808080808080ULL) == 0;
    }
    // The usual number field, digits alone (a return has a dozen on each line), read where it
    // lies; anything else (blanks, signs, no digits) goes the general way.
    template <class Char>
    static bool digitsIn(const Char *c, qsizetype size, qint64 &value)
    {
        qint64 n = 0;
        qsizetype i = 0;
        if constexpr (sizeof(Char) == 1 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // Eight digits at a time (a little-endian word, the first digit lowest): every
            // byte's high half 3 and still 3 after adding 6, then the digits joined in pairs,
            // fours and eights by three multiplications.
            for (; i + 8 <= size; i += 8) {
                quint64 w;
                std::memcpy(&w, c + i, 8);
                if (!eightDigits(w))
                    return false;
                const quint64 v = eightDigitsValue(w);
                n = n * 100000000 + qint64(v);
            }
        }
        for (; i < size; ++i) {
            const unsigned d = unsigned(c[i]) - u'0';
            if (d > 9)
                return false;
            n = n * 10 + d;
        }
        value = n;
        return size > 0;
    }
    bool digitsAt(int start, int width, qint64 &value) const
    {
        check(start, width);
        if (m_bytes)
            return digitsIn(m_bytes + (start - 1), width, value);
        return digitsIn(reinterpret_cast<const char16_t *>(m_text.constData()) + (start - 1),
                        width, value);
    }
    enum class Words : uint8_t { Digits, Blank, Other };
    static Words twoWords(const char *c, int width, qint64 &value)
    {
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
            return Words::Other;
        } else {
            quint64 first, last;
            std::memcpy(&first, c, 8);
            std::memcpy(&last, c + width - 8, 8);
            constexpr quint64 kBlanks = 0x2020202020202020ULL;
            if (first == kBlanks && last == kBlanks)
                return Words::Blank;
            // The bytes of `last` that `first` holds already read as zeros.
            const int overlap = 16 - width;
            const quint64 mask = overlap == 8 ? ~0ULL : (1ULL << (8 * overlap)) - 1;
            last = (last & ~mask) | (0x3030303030303030ULL & mask);
            if (!eightDigits(first) || !eightDigits(last))
                return Words::Other;
            value = qint64(eightDigitsValue(first)) * kPowers10[width - 8]
                    + qint64(eightDigitsValue(last));
            return Words::Digits;
        }
    }
    static bool eightDigits(quint64 w)
    {
        return ((w & 0xF0F0F0F0F0F0F0F0ULL)
                | (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4))
               == 0x3333333333333333ULL;
    }
    static quint64 eightDigitsValue(quint64 w)
    {
        quint64 v = ((w & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
        v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
        return ((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
    }
    static constexpr qint64 kPowers10[9] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
    int integerOther(int start, int width, const char *field) const;
    int integerOrOther(int start, int width, int fallback) const;
    Currency centsOther(int start, int width, const char *field) const;

    mutable QString m_text;
    const char *m_bytes = nullptr;
    int m_length;
    int m_number;
    mutable bool m_made = false;
    QByteArray m_keeper; // holds m_bytes where they are
};

// Line `number` (from 1) of a file, failing the reading when the file is shorter.
ReturnLine lineAt(const ReturnFile &lines, int number);

// The text of a two-character code; a code of two digits is shared, not made again (a return
// gives a code or more for each title).
QString code2(QStringView text);
QString code2(QAnyStringView text);
// The field without blanks at either end.
QAnyStringView trimmedField(QAnyStringView text);

// Whole-number text check: only the digits 0 to 9 (after trimming), at least one.
bool isNumber(const QString &text);
// The text read as a whole number, or the fallback.
int toIntOr(const QString &text, int fallback);

// Plain-field tables for return readers: text, amount and date properties of a title at
// fixed positions. Properties with writer rules (NossoNumero, Carteira, Vencimento,
// ValorDocumento) are set in code.
struct TextField
{
    int start;
    int width;
    QString TTucaTitulo::*member;
    // Where the title keeps the characters themselves (keepSeuNumero, keepNumeroDocumento),
    // in place of a member.
    void (TTucaTitulo::*keep)(QAnyStringView) = nullptr;
};
struct AmountField
{
    int start;
    int width;
    Currency TTucaTitulo::*member;
    const char *label;
};
struct DateField
{
    int start;
    const char *pattern;
    QDate TTucaTitulo::*member;
};
void readFields(TTucaTitulo &titulo, const ReturnLine &line, std::span<const TextField> texts,
                std::span<const AmountField> amounts, std::span<const DateField> dates);

// The amounts that most banks' CNAB 400 return details give at the same positions, 13 digits
// each: IOF (215), rebate (228), discount (241), amount received (254), interest (267) and
// other credits (280).
std::span<const AmountField> creditos400();
// The same preceded by the collection (176) and other (189) expenses, as the banks that
// follow Bradesco's detail give them.
std::span<const AmountField> despesasECreditos400();
// Collection expenses in 7 digits (182) and other expenses (189), which the Banco do Brasil
// detail and the cooperatives' give after the credits.
std::span<const AmountField> despesas400();

} // namespace Cnab
