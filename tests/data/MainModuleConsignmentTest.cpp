/*
 * Tests how the sales module handles goods left with sellers on consignment: selecting them,
 * adding up what is still open, and two bulk operations, one that returns the open pieces and one
 * that deletes the open items. Only items of status C count as open, with QUANTIDADE less
 * QUANT_DEVOLVIDA less QTD_ACERTADO pieces; D marks a returned item and V a sold one. Each test
 * starts from the data of twoSellersConsignments, runs an operation and reads the tables back as
 * short texts through items and header. The bulk operations change items and header totals as a
 * unit, so a failure in one consignment has to undo the others.
 */
#include "MainModuleQueriesFixture.h"

#include "core/Mensagem.h"
#include "sales/SalesData.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class Consignment : public MainModuleQueriesTest
{
protected:
    void SetUp() override
    {
        MainModuleQueriesTest::SetUp();
        aSeller(1, 1, "JOANA");
        aSeller(2, 1, "PEDRO");
        // The product's key is kept because the items of all consignments refer to it.
        m_produto = aProduct("7001");
    }
    // Its totals start at 1, so that each total a bulk operation sets shows.
    void aConsignment(int id, int seller, const QDate &saida)
    {
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, "
                     "FECHADO, TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO, ID_EMPRESA) "
                     "values (:pa0, :pa1, 0, :pa2, 'N', 1, 1, 1, 1, 1)",
                     {id, seller, saida});
    }
    // Item numbers start again in each consignment, so an item is identified by the consignment
    // and its own number together.
    void anItem(int consignment, int id, const char *status, double quantidade, double devolvida,
                double acertado, double preco, double custo)
    {
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, "
                     "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) "
                     "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8)",
                     {id, consignment, m_produto, status, quantidade, devolvida, acertado, preco,
                      custo});
    }
    // Consignment 1 of Joana: an open item, one partly settled, one returned and one sold;
    // consignment 2 of Pedro: an open item.
    void twoSellersConsignments()
    {
        aConsignment(1, 1, QDate(2024, 4, 1));
        anItem(1, 1, "C", 5, 0, 0, 20, 8);
        // Of 10 pieces 2 came back and 3 were settled, so 5 are still open.
        anItem(1, 2, "C", 10, 2, 3, 10, 4);
        anItem(1, 3, "D", 4, 4, 0, 30, 12);
        anItem(1, 4, "V", 2, 0, 2, 50, 20);
        aConsignment(2, 2, QDate(2024, 4, 2));
        anItem(2, 1, "C", 3, 0, 0, 15, 6);
    }
    QString header(int id)
    {
        // The four totals are joined into one text so that a test compares them at once. A missing
        // consignment gives an empty text, which matches no expected header.
        QSqlQuery q = db().query("select TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO "
                                 "from VENDEDORCONSIGNADO where ID = :pa0",
                                 {id});
        if (!q.next())
            return QString();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(q.value(0).toDouble())
            .arg(q.value(1).toDouble())
            .arg(q.value(2).toDouble())
            .arg(q.value(3).toDouble());
    }
    QStringList items(int consignment)
    {
        // Each item reads as number, status and returned pieces, such as 2:D:7. The cast keeps
        // decimals out of the text.
        return column("select ID || ':' || STATUS || ':' || cast(QUANT_DEVOLVIDA as integer) "
                      "from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = :pa0 order by ID",
                      {consignment});
    }
    // No message window is left behind, and one was shown since the time given.
    void expectWindowShownAndGone(const QDateTime &since)
    {
        EXPECT_GE(TfrmMensagem::lastCreatedAt(), since);
        EXPECT_EQ(frmMensagem, nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TfrmMensagem *>(w), nullptr);
    }

    int m_produto = 0;
};

} // namespace

TEST_F(Consignment, SelectionsByDepartureDateIdAndItem)
{
    twoSellersConsignments();
    ClientDataSet *vc = salesData().cdsVendedorConsignado;
    // The same day at both ends selects consignment 1 alone, as the other one left a day later.
    ASSERT_TRUE(salesData().SelecionaVendedorConsignadoDia(QDate(2024, 4, 1), QDate(2024, 4, 1), ""));
    EXPECT_EQ(column(vc, "ID"), QStringList({"1"}));
    ASSERT_TRUE(salesData().RelVendedorConsignado(QDate(2024, 4, 1), QDate(2024, 4, 30),
                                                " and ID_EMPRESA = 1"));
    EXPECT_EQ(column(vc, "ID"), QStringList({"1", "2"}));
    ASSERT_TRUE(salesData().SelecionaVendedorConsignadoID(2));
    ASSERT_TRUE(salesData().SelecionaVendedorConsignadoItems(1));
    EXPECT_EQ(salesData().cdsVendedorConsigItem->recordCount(), 4);
    ASSERT_TRUE(salesData().SelecionaVendedorConsignadoItemID(1, 3));
    EXPECT_EQ(column(salesData().cdsVendedorConsigItem, "STATUS"), QStringList({"D"}));
    EXPECT_FALSE(salesData().SelecionaVendedorConsignadoItemCupom(" and ID_CUPOM = 1"));
    EXPECT_EQ(salesData().SelecionaVendedorConsignadoItemMax(1), 4);
    aConsignment(3, 1, QDate(2024, 4, 3));
    // A consignment without items gives 0, so the next item number can be found by adding 1.
    EXPECT_EQ(salesData().SelecionaVendedorConsignadoItemMax(3), 0);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

TEST_F(Consignment, WhatIsStillOpenOfTheConsignmentsAConditionAdmits)
{
    twoSellersConsignments();
    // The -1 shows whether the call sets each result, since 0 is a valid answer.
    double custo = -1, venda = -1;
    int saldo = -1;
    ASSERT_TRUE(salesData().PegaSaldoVendedorConsignado(" and VC.ID_VENDEDOR = 1", custo, venda,
                                                      saldo));
    // Open: 5 of item 1 and 10 - 2 - 3 of item 2.
    EXPECT_DOUBLE_EQ(custo, 5 * 8 + 5 * 4);
    EXPECT_DOUBLE_EQ(venda, 5 * 20 + 5 * 10);
    // The items marked D and V add nothing, so the open pieces are 5 + 5.
    EXPECT_EQ(saldo, 10);
    // No matching consignment is still a success, and the values of the previous call must be
    // replaced by zeros.
    ASSERT_TRUE(salesData().PegaSaldoVendedorConsignado(" and VC.ID_VENDEDOR = 9", custo, venda,
                                                      saldo));
    EXPECT_EQ(std::make_tuple(custo, venda, saldo), std::make_tuple(0.0, 0.0, 0));
}

TEST_F(Consignment, SettlingReturnsEveryOpenItemAndLeavesNothingOpen)
{
    twoSellersConsignments();
    // Going back one second keeps a window that opens at once from seeming older than this mark.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The condition starts without an "and", unlike the one for the balance. Item 1 gets all 5
    // pieces back; item 2 had 2 returned and gets the 5 open ones, which makes 7.
    EXPECT_TRUE(salesData().SaldarConsignadoVendedor(" ID_VENDEDOR = 1"));
    expectWindowShownAndGone(before);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    // What was not settled came back; returned and sold items stay as they were.
    EXPECT_EQ(items(1), QStringList({"1:D:5", "2:D:7", "3:D:4", "4:V:0"}));
    // Only the two balances drop to 0; the totals of what was taken out keep the 1 they started
    // with.
    EXPECT_EQ(header(1), "1 0 1 0");
    double custo, venda;
    int saldo;
    ASSERT_TRUE(salesData().PegaSaldoVendedorConsignado(" and VC.ID = 1", custo, venda, saldo));
    EXPECT_EQ(saldo, 0);
    // Another seller's consignment is untouched.
    EXPECT_EQ(items(2), QStringList({"1:C:0"}));

    // A condition that selects nothing changes nothing.
    EXPECT_TRUE(salesData().SaldarConsignadoVendedor(" ID_VENDEDOR = 99"));
    // Both operations report success when there is nothing to do.
    EXPECT_TRUE(salesData().ExcluirConsignadoVendedor(" ID_VENDEDOR = 99"));
    EXPECT_EQ(items(2), QStringList({"1:C:0"}));
}

TEST_F(Consignment, DeletingTheOpenItemsLeavesTotalsOfTheItemsThatRemain)
{
    twoSellersConsignments();
    aConsignment(3, 1, QDate(2024, 4, 3));
    anItem(3, 1, "C", 1, 0, 0, 10, 5); // a consignment left without items
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_TRUE(salesData().ExcluirConsignadoVendedor(" ID_VENDEDOR = 1"));
    expectWindowShownAndGone(before);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    // Items 1 and 2 are gone, the second one even though 3 of its pieces had been settled.
    EXPECT_EQ(items(1), QStringList({"3:D:4", "4:V:0"}));
    // The totals are made up again from the full quantities of the items left: 4 * 30 + 2 * 50 =
    // 220 and 4 + 2 = 6 pieces. Balance and total are equal here, unlike after settling.
    EXPECT_EQ(header(1), QStringLiteral("%1 %1 6 6").arg(4 * 30 + 2 * 50));
    // With no items left the sums have to be 0, not null and not the old 1.
    EXPECT_EQ(header(3), "0 0 0 0");
    EXPECT_EQ(items(2), QStringList({"1:C:0"}));
}

TEST_F(Consignment, ABulkOperationThatFailsLeavesNothingHalfDone)
{
    twoSellersConsignments();
    aConsignment(3, 1, QDate(2024, 4, 3));
    anItem(3, 1, "C", 1, 0, 0, 10, 5);
    // The last consignment's header refuses any change.
    db().execute("create exception E_CONSIGNADO_BLOQUEADO 'consignado bloqueado'");
    // The trigger refuses consignment 3 alone, so consignment 1 can be changed before the error
    // comes and has to be restored.
    db().execute("create trigger TR_TESTE_BLOQUEIO for VENDEDORCONSIGNADO before update as "
                 "begin if (new.ID = 3) then exception E_CONSIGNADO_BLOQUEADO; end");

    // Operation 0 settles and 1 deletes. Both can use the same data because the first must leave
    // it as it was.
    for (int operation = 0; operation < 2; ++operation) {
        SCOPED_TRACE(operation);
        messages->clear();
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        EXPECT_FALSE(operation == 0 ? salesData().SaldarConsignadoVendedor(" ID_VENDEDOR = 1")
                                    : salesData().ExcluirConsignadoVendedor(" ID_VENDEDOR = 1"));
        expectWindowShownAndGone(before);
        ASSERT_EQ(messages->shown().size(), 1u);
        // Deleting reports its errors under the same title as settling.
        EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Saldar Vendedor Consignado.\":\n"));
        EXPECT_TRUE(messages->texts()[0].contains("consignado bloqueado"));
        EXPECT_EQ(items(1), QStringList({"1:C:0", "2:C:2", "3:D:4", "4:V:0"}));
        EXPECT_EQ(items(3), QStringList({"1:C:0"}));
        // These are still the starting values of aConsignment, so no new total was kept.
        EXPECT_EQ(header(1), "1 1 1 1");
    }
}
