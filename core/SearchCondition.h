#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The condition of a registry's search, built in one place from the search type the user chose,
// the kind of the field searched and the typed text T (upper-cased, without accents):
//
//   type            text field (C' = C collate WIN_PTBR)  number field  date field (that day)
//   igual           C' = 'T' (C = 'T')                    C = n         the day itself
//   maior           C' > 'T'                              C > n         after that day
//   maior ou igual  C' >= 'T'                             C >= n        from that day on
//   menor           C' < 'T'                              C < n         before that day
//   menor ou igual  C' <= 'T'                             C <= n        up to that day, inclusive
//   que contenha    C' LIKE '%T%'                         n as text     the date as dd/mm/aaaa
//   que inicie com  ... STARTING WITH 'T'                 starts with   starts with T
//
// A text is compared in any case and with or without accents on both sides (the Portuguese
// collation: "MARÍLIA" typed finds "Marília" and "MARILIA"), so that an index can answer it: a
// text of digits (a barcode, a code) compares the column itself (igual, que inicie com) or its
// upper case; any other text compares C', served by an index COMPUTED BY (C COLLATE WIN_PTBR); a
// number compares the column; a day is a range of the column. "%", "_" and "\" are only text.
//
// A number is typed as a person in Brazil types it ("1.234,5"; a lone point that cannot stand
// between thousands is the decimal point, as in "12.5"); a number that reads two ways is
// refused. A date is typed as dd/mm/aaaa. A CPF or CNPJ (Kind::Document) is found typed with or
// without its punctuation, stored either way. The typed text only ever reaches a condition as a
// quoted literal (QuotedStr) or as a number or a date the program writes itself.
namespace SearchCondition {

enum class Kind { Text, Number, Date, Document };
enum class Type { Equal, Greater, GreaterOrEqual, Less, LessOrEqual, Contains, StartsWith };

// The search type an entry of the search-type combo names ("igual", "maior", "maior ou igual",
// "menor", "menor ou igual", "que contenha a(s) palavra(s)", "que inicie com a(s) palavra(s)");
// nothing for any other text.
std::optional<Type> typeNamed(const QString &entry);

// The seven entries of the search-type combo, in the registries' order.
const QStringList &typeNames();

// The condition on the column (an expression of the screen's query) for the typed text, without
// a leading " and ". Throws Error with the message to show when the text is no number or no
// date where the field needs one (`label` names the field in it) or holds characters the
// database does not take.
QString sql(const QString &column, Kind kind, Type type, const QString &typed,
            const QString &label = QString());

// What a list found by such a condition is ordered by so that the index that finds its rows
// also hands them over in order: the column itself, or C' where the condition compares that (a
// text typed with letters, or nothing typed), whose index serves both; a name with accents is
// then among the names without them ("Ávila" among the A's). The engine gives a long list's
// first rows at once, without sorting every row found before the first one shows.
QString orderBy(const QString &column, Kind kind, Type type, const QString &typed);

// The same as a client dataset filter on a field of the dataset's rows, comparing a text field
// as the engine does (Unaccent(Upper(F))); a document field is filtered as a text field.
QString filter(const QString &field, Kind kind, Type type, const QString &typed,
               const QString &label = QString());

} // namespace SearchCondition
