#include "support/TestDatabase.h"

#include "core/SearchCondition.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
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
    EXPECT_EQ(sql, "NOME collate WIN_PTBR = 'X'' OR ''1''=''1'");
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

// What a person types means what it says: "%", "_" and "\" are only characters; a number is read
// as it is written in Brazil, and one that reads two ways is refused; a CPF or CNPJ is found
// typed with or without its punctuation, whichever way it was stored.
TEST_F(SearchConditionTest, TypedTextNumbersAndDocumentsMeanWhatTheySay)
{
    db().execute("create table T_MAIS (ID integer, NOME varchar(30), PRECO numeric(15,2), "
                 "CPF varchar(18))");
    const QString insere = "insert into T_MAIS values (:pa0, :pa1, :pa2, :pa3)";
    db().execute(insere, {1, "DESCONTO 10% A VISTA", 1234.0, "529.982.247-25"});
    db().execute(insere, {2, "DESCONTO 100 A VISTA", 1.234, "11144477735"});
    db().execute(insere, {3, "COD_A", 12.5, "11.222.333/0001-81"});
    db().execute(insere, {4, "CODXA", 1234.56, "12345678909"});
    db().execute(insere, {5, "PASTA C:\\X", 0.5, QVariant()});
    struct Busca
    {
        const char *campo;
        Kind kind;
        Type type;
        const char *typed;
        QList<int> found;
    };
    const Busca buscas[] = {
        {"NOME", Kind::Text, Type::Contains, "10%", {1}},
        {"NOME", Kind::Text, Type::Contains, "%", {1}},
        {"NOME", Kind::Text, Type::StartsWith, "cod_", {3}},
        {"NOME", Kind::Text, Type::Contains, "_", {3}},
        {"NOME", Kind::Text, Type::Contains, "c:\\", {5}},
        {"NOME", Kind::Text, Type::Equal, "cod_a", {3}},
        // Thousands with ".", decimals with ","; a lone point that cannot stand between
        // thousands is the decimal point.
        {"PRECO", Kind::Number, Type::Equal, "1.234", {1}},
        {"PRECO", Kind::Number, Type::Equal, "1.234,56", {4}},
        {"PRECO", Kind::Number, Type::Equal, "1234,56", {4}},
        {"PRECO", Kind::Number, Type::Equal, "12.5", {3}},
        {"PRECO", Kind::Number, Type::Equal, ",5", {5}},
        {"PRECO", Kind::Number, Type::Greater, "1.000", {1, 4}},
        {"PRECO", Kind::Number, Type::StartsWith, "1.234", {1, 4}},
        {"PRECO", Kind::Number, Type::Contains, "4,5", {4}},
        // A document typed bare or with its punctuation, stored either way.
        {"CPF", Kind::Document, Type::Equal, "52998224725", {1}},
        {"CPF", Kind::Document, Type::Equal, "111.444.777-35", {2}},
        {"CPF", Kind::Document, Type::Equal, "11222333000181", {3}},
        {"CPF", Kind::Document, Type::StartsWith, "529982", {1}},
        {"CPF", Kind::Document, Type::StartsWith, "11.222", {3}},
        {"CPF", Kind::Document, Type::StartsWith, "111444", {2}},
        {"CPF", Kind::Document, Type::Contains, "2247", {1}},
        {"CPF", Kind::Document, Type::Contains, "333/0001", {3}},
    };
    for (const Busca &b : buscas) {
        const QString sql = SearchCondition::sql(QString::fromLatin1(b.campo), b.kind, b.type,
                                                 QString::fromUtf8(b.typed), "Campo");
        QList<int> ids;
        QSqlQuery q = db().query("select ID from T_MAIS where " + sql + " order by ID");
        while (q.next())
            ids << q.value(0).toInt();
        EXPECT_EQ(ids, b.found) << b.typed << ": " << sql.toStdString();
    }

    // The client dataset's filter reads the typed text alike.
    ClientDataSet ds(QStringLiteral("cdsMais"));
    ds.declareFields("ID integer; NOME string(30); PRECO decimal(15,2)");
    ds.createDataSet();
    for (QSqlQuery q = db().query("select ID, NOME, PRECO from T_MAIS"); q.next();) {
        ds.append();
        for (int i = 0; i < 3; ++i)
            ds.field(i)->setValue(q.value(i));
        ds.post();
    }
    for (const Busca &b : buscas) {
        if (b.kind == Kind::Document)
            continue;
        ds.setFilter(SearchCondition::filter(QString::fromLatin1(b.campo), b.kind, b.type,
                                             QString::fromUtf8(b.typed)));
        ds.setFiltered(true);
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.fieldByName("ID")->asInteger();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, b.found) << "filter " << b.typed;
        ds.setFiltered(false);
    }

    // Numbers that read two ways are refused, saying how to type them.
    for (const char *ambiguo : {"1,234.56", "1.23,4", "12.34.56", "1,2,3"}) {
        try {
            SearchCondition::sql("PRECO", Kind::Number, Type::Equal, QString::fromLatin1(ambiguo),
                                 "Preço de Venda");
            ADD_FAILURE() << ambiguo;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Atenção... \"%1\" pode ser lido de mais de um "
                                                  "jeito: informe o valor a pesquisar em \"Preço de "
                                                  "Venda\" com o ponto só entre os milhares e a "
                                                  "vírgula antes dos decimais, como em 1.234,56.")
                                      .arg(QString::fromLatin1(ambiguo)));
        }
    }
}

// A text typed with or without its accents finds the value stored with or without them, in any
// case, by the database and by a dataset's filter alike; a list found by a name is ordered by the
// name as the eye reads it ("Ávila" among the A's).
TEST_F(SearchConditionTest, AnAccentTypedOrStoredIsIgnoredOnBothSides)
{
    db().execute("create table T_ACENTO (ID integer, NOME varchar(30))");
    const QString insere = "insert into T_ACENTO values (:pa0, :pa1)";
    db().execute(insere, {1, QStringLiteral("Marília")});
    db().execute(insere, {2, QStringLiteral("MARILIA")});
    db().execute(insere, {3, QStringLiteral("José Ávila")});
    db().execute(insere, {4, QStringLiteral("AÇÃO SOCIAL")});
    db().execute(insere, {5, QStringLiteral("Bauru")});
    struct Busca
    {
        Type type;
        const char *typed;
        QList<int> found;
    };
    const Busca buscas[] = {
        {Type::Equal, "MARÍLIA", {1, 2}},
        {Type::Equal, "marilia", {1, 2}},
        {Type::Contains, "ÁVILA", {3}},
        {Type::Contains, "avila", {3}},
        {Type::Contains, "jôse", {3}},
        {Type::StartsWith, "JOSE", {3}},
        {Type::StartsWith, "acao", {4}},
        {Type::StartsWith, "AÇÃ", {4}},
        {Type::Greater, "MARÍLIA", {}},
        {Type::GreaterOrEqual, "marília", {1, 2}},
        {Type::Less, "BAURU", {4}},
    };
    ClientDataSet ds(QStringLiteral("cdsAcento"));
    ds.declareFields("ID integer; NOME string(30)");
    ds.createDataSet();
    QSqlQuery q = db().query("select ID, NOME from T_ACENTO");
    while (q.next()) {
        ds.append();
        ds.field(0)->setValue(q.value(0));
        ds.field(1)->setValue(q.value(1));
        ds.post();
    }
    for (const Busca &b : buscas) {
        const QString typed = QString::fromUtf8(b.typed);
        const QString sql = SearchCondition::sql("NOME", Kind::Text, b.type, typed);
        QList<int> achados;
        QSqlQuery r = db().query("select ID from T_ACENTO where " + sql + " order by ID");
        while (r.next())
            achados << r.value(0).toInt();
        EXPECT_EQ(achados, b.found) << b.typed << ": " << sql.toStdString();
        ds.setFilter(SearchCondition::filter("NOME", Kind::Text, b.type, typed));
        ds.setFiltered(true);
        QList<int> filtrados;
        for (ds.first(); !ds.eof(); ds.next())
            filtrados << ds.fieldByName("ID")->asInteger();
        std::sort(filtrados.begin(), filtrados.end());
        EXPECT_EQ(filtrados, b.found) << b.typed << ": " << ds.filter().toStdString();
        ds.setFiltered(false);
    }
    // The names in the order the list gives them.
    QStringList ordem;
    QSqlQuery o = db().query("select NOME from T_ACENTO order by "
                             + SearchCondition::orderBy("NOME", Kind::Text, Type::Contains, "A")
                             + ", ID");
    while (o.next())
        ordem << o.value(0).toString();
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("AÇÃO SOCIAL"), QStringLiteral("Bauru"),
                                  QStringLiteral("José Ávila"), QStringLiteral("Marília"),
                                  QStringLiteral("MARILIA")}));
}
