// The result columns a connection keeps per statement: a dataset opened again with the same
// statement gets the same columns (decimal precision included), and a change of the table
// made through the connection, in or out of a transaction, shows at the next open.
#include "support/TestDatabase.h"

#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlConnection.h"

#include <gtest/gtest.h>

namespace {

class StatementColumnsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("create table T_COLUNAS (ID integer not null primary key, PRECO decimal(15,3))");
        db().execute("insert into T_COLUNAS (ID, PRECO) values (1, 2.125)");
        server = std::make_unique<SqlDataSet>("sdsColunas", serverConnections().Conexao, "select * from T_COLUNAS");
        provider = std::make_unique<DataSetProvider>("dspColunas", server.get(), ProviderOption::UseQuoteChar);
        rows = std::make_unique<ClientDataSet>("cdsColunas");
        rows->setProvider(provider.get());
    }
    void TearDown() override
    {
        rows.reset();
        provider.reset();
        server.reset();
        DatabaseTest::TearDown();
    }
    QStringList reopened()
    {
        rows->close();
        rows->open();
        QStringList names;
        for (int i = 0; i < rows->fieldCount(); ++i)
            names << rows->field(i)->fieldName();
        return names;
    }

    std::unique_ptr<SqlDataSet> server;
    std::unique_ptr<DataSetProvider> provider;
    std::unique_ptr<ClientDataSet> rows;
};

TEST_F(StatementColumnsTest, SameStatementSameColumnsWithTheirPrecision)
{
    for (int open = 0; open < 2; ++open) {
        EXPECT_EQ(reopened(), (QStringList{"ID", "PRECO"}));
        Field *preco = rows->fieldByName("PRECO");
        EXPECT_EQ(preco->dataType(), FieldType::BCD);
        EXPECT_EQ(preco->precision(), 15);
        EXPECT_EQ(preco->size(), 3);
        EXPECT_DOUBLE_EQ(preco->asFloat(), 2.125);
    }
}

TEST_F(StatementColumnsTest, ATableChangedThroughTheConnectionShowsAtTheNextOpen)
{
    ASSERT_EQ(reopened(), (QStringList{"ID", "PRECO"}));
    db().execute("alter table T_COLUNAS add OBS varchar(10)");
    EXPECT_EQ(reopened(), (QStringList{"ID", "PRECO", "OBS"}));
    db().executeDirect("alter table T_COLUNAS add QTD integer");
    EXPECT_EQ(reopened(), (QStringList{"ID", "PRECO", "OBS", "QTD"}));
    {
        SqlTransaction tx(db());
        db().execute("alter table T_COLUNAS drop OBS");
        tx.commit();
    }
    EXPECT_EQ(reopened(), (QStringList{"ID", "PRECO", "QTD"}));
    // A type change keeps the column but not its old precision.
    db().execute("alter table T_COLUNAS alter PRECO type decimal(18,4)");
    reopened();
    EXPECT_EQ(rows->fieldByName("PRECO")->precision(), 18);
    EXPECT_EQ(rows->fieldByName("PRECO")->size(), 4);
}

} // namespace
