#pragma once

#include "collection/BoletoTypes.h"
#include "collection/CalcDigito.h"
#include "collection/OccurrenceTable.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <span>

class TTucaBancoClass;
namespace Cnab {
class ReturnLine;
}

// The field rules and check digits that the bank layouts of collection/banks/ share, so that
// each layout names a rule instead of writing it again. Use them together with Cnab.h, which
// already holds the record builder and most value formats:
//
//   rule of the banks' manuals            where it lives
//   ------------------------------------  -------------------------------------------------
//   text padded right with blanks (A)     Cnab::Field rows with Cnab::A (records)
//   number zero-filled on the left (N)    Cnab::Field rows with Cnab::N; Cnab::zeroPad and
//                                         LayoutRules::digitsField for pieces assembled in code
//                                         (barcode free fields, printed fields)
//   value too long for its field          refused with an error naming the field and the
//                                         record (Cnab::RecordBuilder, Cnab::zeroPad); a value
//                                         is never cut to its first characters, because an
//                                         account or a nosso número cut short is another one
//   digits only                           Cnab::digits
//   without leading zeros                 LayoutRules::withoutLeadingZeros; zero-filled
//                                         again to a width: LayoutRules::numberField
//   amounts in whole cents                Cnab::cents (halves to the even cent)
//   a percentage x 100 ("2,5" -> 250)     LayoutRules::hundredths
//   dates "ddmmyy", "ddmmyyyy", ...       Cnab::date; Cnab::time for "hhnnss"; zeros
//                                         unless there is an amount: LayoutRules::dataSeValor
//   inscription kind "01"/"02", "1"/"2"   LayoutRules::inscricao, LayoutRules::tipoInscricao
//   text to date                          LayoutRules::dateFromText; Cnab::ReturnLine::date
//   days between two dates                Cnab::daysBetween
//   accent removal of the whole file      Cnab::removeAccents (the component applies it)
//   capitals of a CNAB 400 record         Cnab::upperAscii (letters a to z only)
//
// Check digits. Every layout owns one calculator (TTucaBancoClass::Modulo). modulo11() and
// modulo10() set it up, run it and hand back the sum, the remainder and the calculator's own
// digit, so that a layout only writes its remapping of the remainder:
//
//     const LayoutRules::CheckDigit r = LayoutRules::modulo11(Modulo, titulo.NossoNumero(), 7);
//     if (r.remainder == 1) return "P";            // the bank's own rule for remainder 1
//     return QString::number(r.digit);             // 11 - remainder, or 0 for 0 and 1
//
// Code tables. Return occurrences, remittance instructions and motives are constant arrays of
// Occurrences::Code and Occurrences::Motive, one per bank and layout (OccurrenceTable.h).
// remittanceCode() answers the instruction code a remittance writes for an occurrence, and
// especieCode() the code of a document kind, from such tables.
//
// Return files. checkReturnBank() refuses the file of another bank with the message all these
// layouts share; codeOrZero() reads a two- or three-position code where the bank leaves blanks
// for "00". Anything else of a return line is read through Cnab::ReturnLine, which fails the
// whole reading with the line's number when a line is short or a number is not a number.
namespace LayoutRules {

// ---- check digits

struct CheckDigit
{
    int sum = 0;       // the weighted sum
    int remainder = 0; // sum mod 11 (modulo11) or sum mod 10 (modulo10)
    int digit = 0;     // modulo 11: 11 - remainder, 0 for remainders 0 and 1;
                       // modulo 10: 10 - remainder, 0 for remainder 0
};

// Modulo 11 of the digits with weights 2, 3, ... maxWeight, 2, 3, ... from the rightmost digit.
CheckDigit modulo11(TTucaCalcDigito &calc, const QString &digits, int maxWeight = 9);
// Modulo 10 with weights 2, 1, 2, 1 ... from the rightmost digit; a product above 9 counts as
// the sum of its two digits.
CheckDigit modulo10(TTucaCalcDigito &calc, const QString &digits);

// ---- values

// The digits of a text, zero-filled on the left to the width; more digits than the width are
// refused with an error naming the field (`what`) and the record or title (`where`).
QString digitsField(const QString &text, int width, const QString &what, const QString &where);
// The text from its first character other than "0" ("000120" -> "120", "000" -> "").
QString withoutLeadingZeros(const QString &text);
// The discount's date of a CNAB 400 detail as "ddmmyy": zeros without a date or with one
// before 2000, which the six positions cannot tell from a date of this century.
QString dataDesconto400(const QDate &dataDesconto);
// A number of the payee or the title in a field of fixed width: its digits without leading
// zeros, zero-filled; a number that needs more digits is refused rather than cut, since a cut
// one names another account or title.
QString numberField(const QString &text, int width, const QString &what, const QString &where);
// A whole number that a layout needs from a text (a payee code, an account): the trimmed
// text read as a number, or an error naming the value when it is not one.
qint64 requireNumber(const QString &text, const QString &what, const QString &where);
// A percentage (or any value with two implied decimals) x 100, halves to the even number.
QString hundredths(double value);
// A date of the title ("ddmmyyyy") when its amount and the date are both given, else zeros.
QString dataSeValor(Currency valor, const QDate &data);
// A date written with a pattern such as "ddmmyy", "ddmmyyyy" or "yyyymmdd": "0", zeros or an
// empty text give no date; a text that does not read as a date gives the fallback.
QDate dateFromText(const QString &text, const char *pattern, const QDate &fallback = QDate());

// ---- codes

// "01" for a natural person, "02" for a legal one, `other` for anything else.
QString inscricao(TTucaPessoa pessoa, const char *other = "99");

// The one-position kind of the CNAB 240 layouts: "1" for a natural person, "2" for a legal
// one, "9" for anything else.
QString tipoInscricao(TTucaPessoa pessoa);

// The code of the first row of the table that has this occurrence, or `fallback` (the
// registration code of most banks) when none has it.
QString remittanceCode(Occurrences::Layers table, TTucaTipoOcorrencia tipo,
                       const char *fallback = "01");

// Document kinds ("DM", "NP" ...) with the bank's code.
struct Especie
{
    const char *especie;
    const char *codigo;
};
// The bank's code of the trimmed kind; a kind the table lacks is written as the caller gave
// it (trimmed), since the caller may already hold the bank's code.
QString especieCode(std::span<const Especie> table, const QString &especieDoc);

// ---- return files

// Refuses a return file of another bank: "<return file name>não é um arquivo de retorno do
// <bank name>", when the number at start..start+width-1 of the line is not `numero`.
void checkReturnBank(const TTucaBancoClass &layout, const Cnab::ReturnLine &header, int start,
                     int numero, int width = 3);
[[noreturn]] void refuseOtherBank(const TTucaBancoClass &layout);
// A numeric code where blanks mean zero; any other text fails the reading of the line.
int codeOrZero(const Cnab::ReturnLine &line, int start, int width, const char *field);

} // namespace LayoutRules
