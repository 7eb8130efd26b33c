// The rows read straight from the client library are the rows Qt's driver reads: the same value
// of the same type in every column of every row, nulls included, so a dataset fills alike from
// either; and a dataset opened on a query fills from them with its packets and its errors.
#include "support/TestDatabase.h"

#include "platform/data/FirebirdRows.h"
#include "platform/data/Provider.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class FirebirdRowsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute(
            "create table T_LEITURA (ID integer not null primary key, PEQUENO smallint, "
            "GRANDE bigint, PRECO numeric(15,2), TAXA numeric(9,4), FRACAO numeric(4,1), "
            "MIUDO numeric(18,6), REAL_D double precision, REAL_F float, DIA date, HORA time, "
            "MOMENTO timestamp, FLAG char(1), SIGLA char(4), NOME varchar(60), ATIVO boolean, "
            "TEXTO blob sub_type text, D18 numeric(18,1), D9 numeric(9,1), D4 numeric(4,1))");
        db().execute(
            "insert into T_LEITURA values (1, -7, 9007199254740993, 1234567890123.45, 0.0725, "
            "-12.3, 0.000001, 3.14159, 2.5, '2025-03-01', '13:45:07.1234', "
            "'2024-02-29 23:59:59.9999', 'S', 'AB', 'Ação Ímpar çãé €', true, 'x', 0.3, 0.3, 0.3)");
        db().execute(
            "insert into T_LEITURA values (2, 0, 0, -0.01, 1.1500, 0, -999999.999999, -0.0, "
            "-1e-3, '1858-11-17', '00:00:00', '1900-01-01 00:00:00', 'N', 'ABCD', '', false, "
            "null, 1234567890.7, 12345.7, 12.7)");
        db().execute("insert into T_LEITURA (ID) values (3)");
    }
};

constexpr const char *kSemBlob =
    "select ID, PEQUENO, GRANDE, PRECO, TAXA, FRACAO, MIUDO, REAL_D, REAL_F, DIA, HORA, "
    "MOMENTO, FLAG, SIGLA, NOME, ATIVO, D18, D9, D4, PRECO * 3 as CALCULO, cast(null as integer) as NADA, "
    "'lit' as LITERAL from T_LEITURA order by ID";

TEST_F(FirebirdRowsTest, EveryColumnAsTheDriverGivesIt)
{
    QSqlQuery driver = db().query(kSemBlob);
    QSqlQuery own = db().query(kSemBlob);
    std::unique_ptr<FirebirdRows> rows = FirebirdRows::of(own);
    ASSERT_TRUE(rows);
    const int columns = driver.record().count();
    int read = 0;
    while (driver.next()) {
        ASSERT_TRUE(rows->next()) << "row " << read;
        for (int c = 0; c < columns; ++c) {
            const QVariant a = driver.value(c), b = rows->value(c);
            const QString where = QStringLiteral("row %1 column %2").arg(read).arg(driver.record().fieldName(c));
            if (a.isNull()) {
                EXPECT_TRUE(b.isNull()) << where.toStdString();
                continue;
            }
            EXPECT_EQ(a.metaType(), b.metaType()) << where.toStdString() << " " << a.typeName()
                                                  << " / " << b.typeName();
            EXPECT_EQ(a, b) << where.toStdString() << " " << a.toString().toStdString() << " / "
                            << b.toString().toStdString();
        }
        ++read;
    }
    EXPECT_EQ(read, 3);
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->error().isEmpty());
}

TEST_F(FirebirdRowsTest, LeavesToTheDriverWhatItDoesNotRead)
{
    // A blob column, a statement that is not a select and a query not run.
    QSqlQuery blob = db().query("select ID, TEXTO from T_LEITURA");
    EXPECT_FALSE(FirebirdRows::of(blob));
    QSqlQuery update = db().query("update T_LEITURA set PEQUENO = 1 where ID = 3");
    EXPECT_FALSE(FirebirdRows::of(update));
    QSqlQuery unrun(db().database());
    EXPECT_FALSE(FirebirdRows::of(unrun));
}

TEST_F(FirebirdRowsTest, AFailedFetchCarriesTheDatabasesMessage)
{
    // The division fails on the second row, after the first has been read.
    QSqlQuery q = db().query("select 10 / (2 - ID) from T_LEITURA order by ID");
    std::unique_ptr<FirebirdRows> rows = FirebirdRows::of(q);
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(0).toLongLong(), 10);
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->error().contains("divide", Qt::CaseInsensitive)) << rows->error().toStdString();
    EXPECT_FALSE(rows->next());
}

} // namespace
