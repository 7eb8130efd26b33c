/*
 * Parses filter texts and matches them against a row held in a map, then checks that malformed
 * texts are refused while parsing, before there is a row to match. The parser gets field values
 * through a callback, so no data set is needed.
 */
#include "support/Printers.h"
#include "platform/Exceptions.h"
#include "platform/data/FilterExpression.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

namespace {

bool eval(const char *filter, const QMap<QString, QVariant> &row, bool ci = false)
{
    // A field the map doesn't have comes back as an invalid QVariant, as OBS does.
    return FilterExpression::parse(QString::fromUtf8(filter))
        .matches([&](const QString &n) { return row.value(n); }, ci);
}

} // namespace

TEST(FilterExpression, TheSearchBarFormsSelectRows)
{
    const QMap<QString, QVariant> row{{"NOME", "JOSÉ DA SILVA"}, {"ID", 12},
                                      {"PRECO", 10.5}, {"UF", "SP "}, {"NASC", QDate(2000, 5, 1)},
                                      {"OBS", QVariant()}};
    struct Case { const char *filter; bool expected; };
    // LIKE must cover the whole text, so '%JOSÉ' fails on a name ending in SILVA. Dates are read
    // day first: taken month first, '02/05/2000' would be 5 February and the row of 1 May would
    // fall outside the range.
    const Case cases[] = {
        {"(NOME) = 'JOSÉ DA SILVA'", true},
        {"(ID) = 12", true},
        {"(ID) > 12", false},
        {"(ID) >= 12", true},
        {"(ID) < 13", true},
        {"(ID) <= 11", false},
        {"(ID) <> 12", false},
        {"Upper(NOME) LIKE '%DA%'", true},
        {"Upper(NOME) LIKE '%SILVA'", true},
        {"Upper(NOME) LIKE '%JOSÉ'", false},
        {"Upper(NOME) LIKE 'JOSÉ%' and ID = 12", true},
        {"ID = 1 or PRECO > 10", true},
        {"UF = 'SP'", true}, // fixed-width texts compare without their trailing blanks
        {"NASC >= '01/05/2000' and NASC < '02/05/2000'", true},
        {"OBS IS NULL", true},
        {"OBS = 'x'", false},
        {"not (ID = 12)", false},
        {"UF IN ('RJ', 'SP')", true},
        {"[NOME] like 'J_S%'", true},
        {"NOME = 'O''BRIEN'", false},
        // After the escape character a wildcard is only itself.
        {"NOME like 'J_S%' escape '!'", true},
        {"NOME like 'J!_S%' escape '!'", false},
        {"NOME like '%DA!%%' escape '!'", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eval(c.filter, row), c.expected) << c.filter;
    // The same comparison ignores case only when asked to.
    EXPECT_TRUE(eval("NOME = 'josé da silva'", row, true));
}

TEST(FilterExpression, TextIsParsedNeverRun)
{
    // A valid beginning isn't enough: "ID = 1 drop table" fails on what follows the condition.
    const char *bad[] = {"ID = ", "(ID = 1", "ID == 1 ;", "NOME = 'x", "system('rm')",
                         "ID = 1 drop table", "NOME LIKE", "NOME LIKE 'A' ESCAPE",
                         "NOME LIKE 'A' ESCAPE '!!'"};
    for (const char *b : bad)
        EXPECT_THROW(FilterExpression::parse(QString::fromUtf8(b)), DataSetError) << b;
    // Names come in order of appearance, without the function around them.
    EXPECT_EQ(FilterExpression::parse("Upper(NOME) LIKE '%A%' and ID > 2").fieldNames(),
              (QStringList{"NOME", "ID"}));
}
