#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Number and date formatting with Brazilian conventions (decimal comma, "." between
// thousands, dd/MM/yyyy), driven by the pattern language the screens and reports use:
//   numbers: "0", "#", ".", ",", "%", literal text, "E+00" not supported; up to three
//            sections separated by ";" (positive; negative; zero), as in "#,##0.00;-#,##0.00".
//   dates:   d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm "/" ":" and
//            quoted literals ('...' or "...").
namespace Format {

constexpr QChar kDecimalSeparator = QChar(',');
constexpr QChar kThousandSeparator = QChar('.');

QString formatFloat(const QString &pattern, double value);
QString formatDateTime(const QString &pattern, const QDateTime &value);
QString formatDate(const QString &pattern, const QDate &value);

// The decimal reader of files and of the program's own texts: "1.234,56", "1234,56" and
// "1234.56" all read as 1234.56. A text with one "." and no "," reads the "." as the decimal
// point ("1.234" is 1,234, as a file written with a point means it). False in *ok when the text
// is not a number: only an optional sign, digits and the separators are read ("NaN", "inf" and
// "1e5" are refused). A "," followed by a "." ("1,234.56") reads no number: no file of ours
// writes it. What a person types is never read by it: see readTypedNumber and typedValue.
double parseDecimal(const QString &text, bool *ok = nullptr);
// A number as a person in Brazil types it: "." between thousands and "," before the decimals
// ("1.234" is 1234; "1.234,5", "1234,5" and ",5" have decimals). A lone "." that cannot stand
// between thousands ("12.5", "1234.56", "0.500") is the decimal point a keypad types. What
// reads two ways ("1,234.56", "1.23,4", "12.34.56", "1,2,3") is Ambiguous and is never guessed.
struct TypedNumber
{
    enum Reading { Number, NotANumber, Ambiguous };
    Reading reading = NotANumber;
    double value = 0;
    // The number as the database writes it as text, as far as it was typed: the sign, the
    // digits and "." before the decimals ("1.234,50" -> "1234.50", ",5" -> ".5").
    QString plain;
};
TypedNumber readTypedNumber(const QString &text);
// The number a person typed, read by readTypedNumber: 0 and false in *ok when the text is
// empty, is no number or reads two ways. Every box, grid cell and search reads typed numbers
// so, whatever they hold (an amount, a quantity, a rate).
double typedValue(const QString &text, bool *ok = nullptr);
// What the user is told when `text`, typed for `field`, reads as no number, reads two ways
// (saying how to write it) or does not fit a decimal(precision, scale) column; empty when it
// reads as one number that fits. Precision 0: a number of any size.
QString typedNumberRefusal(const QString &field, const QString &text, int precision = 0,
                           int scale = 0);
// What the user is told when `text`, typed for `field` into a box that keeps `decimals`
// decimals, has more (any at all, in a box of whole numbers); empty when it has no more.
QString typedDecimalsRefusal(const QString &field, const QString &text, int decimals);
// The typed text as a number for a decimal(precision, scale) column; throws ConversionError
// with typedNumberRefusal's message when it reads as none, two ways, or does not fit.
double readTypedDecimal(const QString &text, const QString &field, int precision = 15,
                        int scale = 2);
// Whether a value, rounded to `scale` places, fits a decimal(precision, scale) column (at most
// precision - scale whole digits); a non-finite value never does. Precision 0: any finite value.
bool fitsDecimal(double value, int precision, int scale);
// What the user is told when `text`, imported for `field` (or set by the program), is no
// number or does not fit a decimal(precision, scale) column.
QString decimalRefusal(const QString &field, const QString &text, int precision, int scale);
// The text as a number for a decimal(precision, scale) column; throws ConversionError with
// decimalRefusal's message when it is not a number or does not fit.
double readDecimal(const QString &text, const QString &field, int precision = 15, int scale = 2);
// Parses dd/MM/yyyy (also d/M/yy), with an optional hh:mm[:ss] after a blank.
QDateTime parseDateTime(const QString &text, bool *ok = nullptr);

} // namespace Format

namespace Format {

// The value written with 15 significant digits (as the original's general number format
// does), then rounded to the given decimals with halves away from zero, as plain decimal
// text with "." ("1.01" for 1.005 and 2 decimals; "-0.5" for -0.45 and 1 decimal).
QString roundedText(double value, int decimals);
// The same rounding, back as a number.
double roundHalfAway(double value, int decimals);

// The general number form with "." (up to 15 significant digits, no trailing zeros):
// "1234.5", "0.00001", "1E-6", "1E15" - scientific below 0.00001 and from 15 whole digits.
QString generalText(double value);

// The ASCII digits of the text, in order: a document, phone or postal code as typed with its
// mask ("12.345-678" -> "12345678"). Other digits (full-width, Arabic-Indic) are dropped,
// since files, barcodes and check digits take only 0-9.
QString onlyDigits(const QString &text);

} // namespace Format

// Masks by position only: "99.999.999/9999-99", "9.999", "9999.99.99". The fiscal documents
// print them too, so they live here rather than among the program's utilities.
QString FormataCNPJ(const QString &cnpj);
QString FormataCFOP(const QString &cfop);
QString FormataNCM(const QString &ncm);
