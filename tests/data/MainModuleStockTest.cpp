/*
 * Checks stock movements, counts, purchase prices, tax-situation codes and last-entry dates by
 * calling stockData(), DMClient and upgradeServices() and then reading the affected rows back with
 * SQL. Fixture helpers first put in the products, companies, stock rows and invoices that the
 * calls work on. Results arrive along two paths, a bool and the recorded messages; the message
 * list grows during a test, so it is checked empty before an error is provoked. The code
 * conversion is tested on its own, without the fixture.
 */
#include "MainModuleFixture.h"

#include "core/upgrade/ReestruturarDBSql.h"
#include "data/DMClient.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "dfe/model/TaxSituation.h"
#include "products/stock/StockData.h"

#include "support/IssuerConfigurationForTest.h"

#include <gtest/gtest.h>

namespace {

using MainModuleStock = MainModuleTest;

// Sets the issuing company's tax regime for one test and puts the previous one back.
class RegimeScope
{
public:
    explicit RegimeScope(const QString &regime)
    {
        m_config.set([&](IssuerConfigurationForTest::Registro &r) { r.Emit_TipoRegime = regime; });
    }

private:
    // RegimeScope has no destructor of its own: the old regime returns when this member is
    // destroyed, so the new one lasts as long as the enclosing block.
    IssuerConfigurationForTest m_config;
};

} // namespace

// Company 1 goes 10 - 3 = 7, then the outside + 5 and the + 2.5 make 14.5, and - 20 ends at -5.5.
TEST_F(MainModuleStock, MovementsAddASignedQuantityToWhateverTheServerHolds)
{
    const int produto = aProduct("1001");
    aCompany(2);
    aStockRow(produto, 1, 10);
    aStockRow(produto, 2, 4);
    EXPECT_TRUE(stockData().AlteraEstoque(produto, 1, 3, "-"));
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), 7);
    // Another workstation's movement in between is kept: the increment is the server's.
    db().execute("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + 5 where ID_PRODUTO = :pa0 "
                 "and ID_EMPRESA = 1", {produto});
    // Writing back a total worked out from the 7 read earlier would give 9.5 and lose the other
    // movement.
    EXPECT_TRUE(stockData().AlteraEstoque(produto, 1, 2.5, "+"));
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), 14.5);
    // Negative stock is allowed.
    EXPECT_TRUE(stockData().AlteraEstoque(produto, 1, 20, "-"));
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), -5.5);
    // The same product in company 2 keeps its 4: a movement is bound to the company as well as to
    // the product.
    EXPECT_DOUBLE_EQ(stockOf(produto, 2), 4);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleStock, AChangeOfStockThatTheCompanyDoesNotHoldIsAFailure)
{
    const int produto = aProduct("1002");
    aCompany(2);
    aStockRow(produto, 1, 10);
    // Company 2 exists but has no stock row for this product. Both calls answer false without a
    // message, and neither creates the row.
    EXPECT_FALSE(stockData().AlteraEstoque(produto, 2, 1, "+"));
    EXPECT_FALSE(stockData().AjustaEstoque(produto, 2, 8));
    EXPECT_EQ(count("PRODUTOESTOQUE", "ID_EMPRESA = 2"), 0);
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), 10);
    EXPECT_TRUE(messages->shown().empty());

    // Only "+" and "-" move stock.
    EXPECT_FALSE(stockData().AlteraEstoque(produto, 1, 1, "*2"));
    // A wrong sign, unlike a missing row, is also reported. The size is asserted first because the
    // next line indexes the list.
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Auxiliar Alterar Estoque sinal ( *2 )\":\n"));
    EXPECT_DOUBLE_EQ(stockOf(produto, 1), 10);
}

TEST_F(MainModuleStock, ACountOverwritesTheStockAndIsRecordedAsTheLastCount)
{
    const int produto = aProduct("1003");
    aStockRow(produto, 1, 10);
    // One second early, so that a stored time of coarser precision than QDateTime's still counts
    // as later.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(stockData().AjustaEstoque(produto, 1, 42));
    QSqlQuery q = db().query("select ESTOQUE, ULTIMOBALANCO, DTULTIMOBALANCO, DATA_ALT "
                             "from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {produto});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 42);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 42);
    EXPECT_GE(q.value(2).toDateTime(), before);
    EXPECT_EQ(q.value(3).toDateTime(), q.value(2).toDateTime());
}

TEST_F(MainModuleStock, PurchasePricesReachTheProductAndTheStockRowsTheSettingsName)
{
    // With "N" the cost of 12.75 reaches the stock rows of both companies; with "S" only company 1
    // takes it and company 2 keeps its 1.
    for (const char *perCompany : {"N", "S"}) {
        SCOPED_TRACE(perCompany);
        const int produto = aProduct(QStringLiteral("P%1").arg(perCompany));
        // Both passes share one database, so company 2 is added only in the first. The products
        // differ by the letter in their code.
        if (count("EMPRESA", "ID = 2") == 0)
            aCompany(2);
        aStockRow(produto, 1, 0, 1);
        aStockRow(produto, 2, 0, 1);
        db().execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, "
                     "USAR_PRECO_PROD_EMPRESA) values (1, 1, :pa0) matching (ID)", {perCompany});
        // Closed so that the setting just written is read, not rows held since the previous pass.
        DMClient->cdsConfiguracoesGerais->close();

        EXPECT_TRUE(stockData().AlteraPrecoProduto(produto, 10.5, 12.75, 33.33, "  ", "1.102"));
        QSqlQuery p = db().query("select PRCUSTO, PRCOMPRA, RED_BASE_CALC_ICMS, CST_ENTRADA, "
                                 "ID_CFOP from PRODUTO where ID = :pa0", {produto});
        ASSERT_TRUE(p.next());
        EXPECT_DOUBLE_EQ(p.value(0).toDouble(), 12.75); // the cost after apportionment
        EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 10.5);
        EXPECT_DOUBLE_EQ(p.value(2).toDouble(), 33.33);
        EXPECT_EQ(p.value(3).toString().trimmed(), "000");
        EXPECT_EQ(p.value(4).toString().trimmed(), "5.102"); // the entry's CFOP stays out
        const QString prices = "select PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = :pa0 "
                               "and ID_EMPRESA = :pa1";
        EXPECT_DOUBLE_EQ(scalar(prices, {produto, 1}).toDouble(), 12.75);
        EXPECT_DOUBLE_EQ(scalar(prices, {produto, 2}).toDouble(),
                         perCompany == QString("S") ? 1 : 12.75);
    }
    EXPECT_TRUE(messages->shown().empty());
}

TEST(TaxSituation, CodesTakeTheFormOfTheCompanysRegime)
{
    const struct
    {
        // Regimes S and P take four digits, the origin and a three-digit situation; R and an empty
        // regime take three, the origin and two digits. So "260" under S splits into origin 2 and
        // 60, which becomes 500, giving "2500", and "1500" under R goes back to "160". A code
        // already in the regime's form stays, as "0102" does under S, and so does the lone digit
        // "5", read as an origin with situation 0.
        const char *code, *regime, *converted;
        int origin, situation;
    } cases[] = {
        {"000", "S", "0101", 0, 101}, {"010", "P", "0201", 0, 201}, {"041", "S", "0300", 0, 300},
        {"260", "S", "2500", 2, 500}, {"090", "S", "0900", 0, 900}, {"0102", "S", "0102", 0, 102},
        {"1500", "R", "160", 1, 60},  {"0101", "R", "000", 0, 0},   {"0203", "R", "030", 0, 30},
        {"0900", "R", "090", 0, 90},  {"060", "R", "060", 0, 60},   {"000", "", "000", 0, 0},
        {"5", "S", "5", 5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.regime);
        const TaxSituation t = convertTaxSituation(c.code, c.regime);
        EXPECT_EQ(t.code, QString(c.converted));
        EXPECT_EQ(t.origin, c.origin);
        EXPECT_EQ(t.situation, c.situation);
    }
    // A letter is refused in the origin's place as well as in the situation's.
    EXPECT_THROW(convertTaxSituation("X00", "S"), ConversionError);
    EXPECT_THROW(convertTaxSituation("0AB", "R"), ConversionError);
}

TEST_F(MainModuleStock, AProductTakesATaxSituationOnlyWhileItHasNoneButTheCatalogueChangeTakesAll)
{
    const int semCst = aProduct("2001");
    const int comCst = aProduct("2002");
    db().execute("update PRODUTO set ID_CST_CSOSN = NULL, CST = NULL where ID = :pa0", {semCst});
    db().execute("update PRODUTO set ID_CST_CSOSN = 102, CST = '0102' where ID = :pa0", {comCst});
    const QString row = "select CST_ENTRADA, CST, ID_CST_A, ID_CST_CSOSN from PRODUTO where ID = %1";
    {
        RegimeScope simples("S");
        EXPECT_TRUE(stockData().Altera_CST_Produto(semCst, "000"));
        // This product already has 102, so the call succeeds without changing its code.
        EXPECT_TRUE(stockData().Altera_CST_Produto(comCst, "000"));
    }
    QSqlQuery q = db().query(row.arg(semCst));
    ASSERT_TRUE(q.next());
    // CST_ENTRADA keeps the code as it was passed, while CST holds its form under regime S, "000"
    // becoming "0101".
    EXPECT_EQ(q.value(0).toString().trimmed(), "000");
    EXPECT_EQ(q.value(1).toString().trimmed(), "0101");
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), 101);
    EXPECT_EQ(scalar(QStringLiteral("select CST from PRODUTO where ID = %1").arg(comCst))
                  .toString().trimmed(), "0102");

    {
        RegimeScope normal("R");
        EXPECT_TRUE(stockData().Altera_CST_DosProdutos("1500"));
    }
    // Both products are overwritten, including the one that kept its "0102" above; "1500" becomes
    // "160" under regime R.
    EXPECT_EQ(count("PRODUTO", "CST = '160' and ID_CST_A = 1 and ID_CST_CSOSN = 60"), 2);
    EXPECT_TRUE(messages->shown().empty());

    RegimeScope simples("S");
    // The code that makes convertTaxSituation throw ends here as false and one message.
    EXPECT_FALSE(stockData().Altera_CST_Produto(semCst, "X00"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Auxiliar Alterar CST Produto\":\n"));
}

TEST_F(MainModuleStock, TheLastEntryDateNeverMovesBack)
{
    const int produto = aProduct("3001");
    const int semNota = aProduct("3002");
    anInvoice(1, "E", QDate(2024, 5, 10), 100);
    anInvoiceItem(1, 1, produto, 2, 100);
    const QString date = "select DT_ULTIMA_ENTRADA from PRODUTO where ID = %1";
    // The later of the passed date and the date of the product's entry invoice wins: May 10 over
    // January 1, then June 1 over May 10. Without an invoice the passed date is taken as it is.
    EXPECT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, produto, QDate(2024, 1, 1)));
    EXPECT_EQ(scalar(date.arg(produto)).toDate(), QDate(2024, 5, 10));
    EXPECT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, produto, QDate(2024, 6, 1)));
    EXPECT_EQ(scalar(date.arg(produto)).toDate(), QDate(2024, 6, 1));
    EXPECT_TRUE(DMClient->Aplica_Data_Ultima_Entrada_Estoque(1, semNota, QDate(2023, 2, 3)));
    EXPECT_EQ(scalar(date.arg(semNota)).toDate(), QDate(2023, 2, 3));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleStock, TheSchemaUpgradeReachesTheModuleThroughItsServices)
{
    aCompany(3);
    aCompany(2);
    // Company 1 is there from the start; 3 goes in before 2 to show that the list comes back in
    // order of id.
    EXPECT_EQ(upgradeServices().empresas(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(DMClient->cdsAuxiliar__->recordCount(), 3); // read through the module's query
    const int produto = aProduct("4001");
    anInvoice(7, "E", QDate(2025, 3, 1), 10);
    anInvoiceItem(1, 7, produto, 1, 10);
    // The 2020 date loses to the invoice of March 2025, the same rule as in the direct calls.
    upgradeServices().aplicaDataUltimaEntradaEstoque(1, produto, QDate(2020, 1, 1));
    EXPECT_EQ(scalar(QStringLiteral("select DT_ULTIMA_ENTRADA from PRODUTO where ID = %1")
                         .arg(produto)).toDate(),
              QDate(2025, 3, 1));
}
