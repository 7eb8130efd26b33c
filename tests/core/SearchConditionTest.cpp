#include "support/TestDatabase.h"

#include "core/SearchCondition.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using SearchCondition::Kind;
using SearchCondition::Type;

// Five rows with a text, a whole number, a decimal, a day and a moment; the counts each search
// finds are worked out by hand below.
//   ID  NOME            PRECO    DIA         MOMENTO
//   1   'ANA PAULA'     5.00     2024-03-01  2024-03-01 08:00
//   2   'BRUNO'         12.50    2024-03-15  2024-03-15 23:59
//   3   'CARLA BRUNA'   120.00   2024-04-10  2024-04-10 00:00
//   4   'bruna lima'    12.05    2023-12-31  2023-12-31 12:00
//   5   NULL            NULL     NULL        NULL
struct Caso
{
    const char *campo;
    Kind kind;
    Type type;
    const char *typed;
    int found;
};

const Caso kCasos[] = {
    // Text: upper case on both sides; "que inicie com" is the start of the value.
    {"NOME", Kind::Text, Type::Equal, "bruno", 1},
    {"NOME", Kind::Text, Type::Greater, "BRUNO", 1},         // CARLA BRUNA
    {"NOME", Kind::Text, Type::GreaterOrEqual, "BRUNO", 2},
    {"NOME", Kind::Text, Type::Less, "BRUNO", 2},            // ANA PAULA, BRUNA LIMA
    {"NOME", Kind::Text, Type::LessOrEqual, "BRUNO", 3},
    {"NOME", Kind::Text, Type::Contains, "brun", 3},
    {"NOME", Kind::Text, Type::StartsWith, "BRUN", 2},
    {"NOME", Kind::Text, Type::StartsWith, "PAULA", 0},      // the end is not the start
    // A whole number compares as a number, not as text ("12" < "5" as text).
    {"ID", Kind::Number, Type::Greater, "2", 3},
    {"ID", Kind::Number, Type::LessOrEqual, "3", 3},
    {"PRECO", Kind::Number, Type::Equal, "12,5", 1},
    {"PRECO", Kind::Number, Type::Greater, "5", 3},
    {"PRECO", Kind::Number, Type::Less, "12,50", 2},
    {"PRECO", Kind::Number, Type::GreaterOrEqual, "1.000,00", 0},
    // "Contains" and "starts with" read a number as its text: 12.50, 120.00, 12.05.
    {"PRECO", Kind::Number, Type::Contains, "2,0", 1},        // 12.05
    {"PRECO", Kind::Number, Type::StartsWith, "12", 3},
    {"ID", Kind::Number, Type::Contains, "3", 1},
    // A day is that whole day, whatever time a moment holds.
    {"DIA", Kind::Date, Type::Equal, "15/03/2024", 1},
    {"MOMENTO", Kind::Date, Type::Equal, "15/03/2024", 1},
    {"MOMENTO", Kind::Date, Type::Greater, "01/03/2024", 2},
    {"MOMENTO", Kind::Date, Type::GreaterOrEqual, "01/03/2024", 3},
    {"MOMENTO", Kind::Date, Type::Less, "15/03/2024", 2},
    {"MOMENTO", Kind::Date, Type::LessOrEqual, "15/03/2024", 3},
    // "Contains" and "starts with" read a date as the screens show it, dd/mm/aaaa.
    {"DIA", Kind::Date, Type::Contains, "03/2024", 2},
    {"MOMENTO", Kind::Date, Type::StartsWith, "31/12", 1},
};

class SearchConditionTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("create table T_BUSCA (ID integer, NOME varchar(20), PRECO numeric(15,2), "
                     "DIA date, MOMENTO timestamp)");
        const QString insere = "insert into T_BUSCA values (:pa0, :pa1, :pa2, :pa3, :pa4)";
        db().execute(insere, {1, "ANA PAULA", 5.0, QDate(2024, 3, 1), QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
        db().execute(insere, {2, "BRUNO", 12.5, QDate(2024, 3, 15), QDateTime(QDate(2024, 3, 15), QTime(23, 59))});
        db().execute(insere, {3, "CARLA BRUNA", 120.0, QDate(2024, 4, 10), QDateTime(QDate(2024, 4, 10), QTime(0, 0))});
        db().execute(insere, {4, "bruna lima", 12.05, QDate(2023, 12, 31), QDateTime(QDate(2023, 12, 31), QTime(12, 0))});
        db().execute(insere, {5, QVariant(), QVariant(), QVariant(), QVariant()});
    }
};

} // namespace

// Every kind and type, run by the database itself over known rows.
TEST_F(SearchConditionTest, TheDatabaseFindsWhatEachTypeNames)
{
    for (const Caso &c : kCasos) {
        const QString sql = SearchCondition::sql(QString::fromLatin1(c.campo), c.kind, c.type,
                                                 QString::fromUtf8(c.typed));
        EXPECT_EQ(scalar("select count(*) from T_BUSCA where " + sql).toInt(), c.found)
            << c.campo << " " << int(c.type) << " " << c.typed << ": " << sql.toStdString();
    }
}

// The same conditions as a filter over the rows of a client dataset (the registry's own list),
// for the comparisons a filter can make.
TEST_F(SearchConditionTest, ADatasetFilterFindsTheSameRows)
{
    ClientDataSet ds(QStringLiteral("cdsBusca"));
    ds.declareFields("ID integer; NOME string(20); PRECO decimal(15,2); DIA date; MOMENTO timestamp");
    ds.createDataSet();
    QSqlQuery q = db().query("select ID, NOME, PRECO, DIA, MOMENTO from T_BUSCA");
    while (q.next()) {
        ds.append();
        for (int i = 0; i < 5; ++i)
            if (!q.value(i).isNull())
                ds.field(i)->setValue(q.value(i));
        ds.post();
    }
    for (const Caso &c : kCasos) {
        if (c.kind == Kind::Date && (c.type == Type::Contains || c.type == Type::StartsWith))
            continue;
        if (c.kind == Kind::Number && (c.type == Type::Contains || c.type == Type::StartsWith))
            continue;
        ds.setFilter(SearchCondition::filter(QString::fromLatin1(c.campo), c.kind, c.type,
                                             QString::fromUtf8(c.typed)));
        ds.setFiltered(true);
        EXPECT_EQ(ds.recordCount(), c.found) << c.campo << " " << int(c.type) << " " << c.typed;
        ds.setFiltered(false);
    }
}

// The types are named by the combo's entries; a quote or a percent sign typed is only text;
// a number or a date that is none is refused in words the user reads.
TEST_F(SearchConditionTest, TypedTextIsAValueAndWrongNumbersAndDatesAreRefused)
{
    EXPECT_EQ(SearchCondition::typeNamed("que inicie com a(s) palavra(s)"), Type::StartsWith);
    EXPECT_EQ(SearchCondition::typeNamed("maior ou igual"), Type::GreaterOrEqual);
    EXPECT_FALSE(SearchCondition::typeNamed("parecido").has_value());

    const QString sql = SearchCondition::sql("NOME", Kind::Text, Type::Equal, "X' OR '1'='1");
    EXPECT_EQ(sql, "Upper(NOME) = 'X'' OR ''1''=''1'");
    EXPECT_EQ(scalar("select count(*) from T_BUSCA where " + sql).toInt(), 0);

    auto erro = [](Kind kind, const char *typed) {
        try {
            SearchCondition::sql("C", kind, Type::Equal, QString::fromUtf8(typed), "Código");
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(erro(Kind::Number, "12A"),
              "Atenção... \"12A\" não é um número: informe o valor a pesquisar em \"Código\" só "
              "com algarismos, vírgula e ponto.");
    EXPECT_EQ(erro(Kind::Date, "31/02/2024"),
              "Atenção... \"31/02/2024\" não é uma data: informe a data a pesquisar em \"Código\" "
              "como dd/mm/aaaa.");
    EXPECT_EQ(erro(Kind::Number, "1; drop table T_BUSCA"),
              "Atenção... \"1; drop table T_BUSCA\" não é um número: informe o valor a pesquisar "
              "em \"Código\" só com algarismos, vírgula e ponto.");
}
