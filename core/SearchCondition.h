#pragma once

#include <QString>

#include <optional>

// The condition of a registry's search, built in one place from the search type the user chose,
// the kind of the field searched and the typed text:
//
//   type            text field            number field          date field (that day)
//   igual           UPPER(C) = 'T'        C = n                 the day itself
//   maior           UPPER(C) > 'T'        C > n                 after that day
//   maior ou igual  UPPER(C) >= 'T'       C >= n                from that day on
//   menor           UPPER(C) < 'T'        C < n                 before that day
//   menor ou igual  UPPER(C) <= 'T'       C <= n                up to that day, inclusive
//   que contenha    UPPER(C) LIKE '%T%'   the number as text    the date as dd/mm/aaaa
//   que inicie com  UPPER(C) LIKE 'T%'    holds / starts with   holds / starts with T
//
// A number is typed as the screens show it ("1.234,5" or "1234.5"); a date as dd/mm/aaaa. The
// typed text only ever reaches a condition as a quoted literal (QuotedStr) or as a number or a
// date the program writes itself.
namespace SearchCondition {

enum class Kind { Text, Number, Date };
enum class Type { Equal, Greater, GreaterOrEqual, Less, LessOrEqual, Contains, StartsWith };

// The search type an entry of the search-type combo names ("igual", "maior", "maior ou igual",
// "menor", "menor ou igual", "que contenha a(s) palavra(s)", "que inicie com a(s) palavra(s)");
// nothing for any other text.
std::optional<Type> typeNamed(const QString &entry);

// The condition on the column (an expression of the screen's query) for the typed text, without
// a leading " and ". Throws Error with the message to show when the text is no number or no
// date where the field needs one (`label` names the field in it) or holds characters the
// database does not take.
QString sql(const QString &column, Kind kind, Type type, const QString &typed,
            const QString &label = QString());

// The same as a client dataset filter on a field of the dataset's rows.
QString filter(const QString &field, Kind kind, Type type, const QString &typed,
               const QString &label = QString());

} // namespace SearchCondition
