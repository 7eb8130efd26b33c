/*
 * Checks the purchase order queries: the order reports by period, the items of an order, its
 * billing forecast and the billing places. Orders and their parts are written with direct SQL
 * through small helpers, then read back from the datasets of purchasingData(). The reports share
 * cdsPedidoRel and the item selections share cdsPedido_Compra_Item, so each result is checked
 * before the next call replaces it.
 */
#include "MainModuleFixture.h"

#include "products/purchasing/PurchasingData.h"

#include <gtest/gtest.h>

namespace {

// Holds what the orders have in common: supplier 1, an existing user and unit 1, a box with
// multiplier 12. The helpers refer to these fixed ids, so orders and items can be added only after
// SetUp has run.
class PurchaseOrders : public MainModuleTest
{
protected:
    void SetUp() override
    {
        MainModuleTest::SetUp();
        aSupplier(1);
        usuario = scalar("select min(PKIDUSUARIO) from USUARIO").toInt();
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'CAIXA', 12)");
    }
    // An order of supplier 1 issued, delivered and invoiced on the dates given.
    void anOrder(int id, const QString &formaPagamento, const QDate &emissao,
                 const QDate &entrega = QDate(), int user = -1)
    {
        // A negative user stands for the fixture's own. A null payment form is stored as NULL,
        // while an empty string is stored as it is; the two are different inputs for the report.
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, "
                     "DATA_ENTREGA, FORMA_PAGAMENTO, CANCELADA) values (:pa0, 1, 1, '1.102', 0, "
                     ":pa1, 0, :pa2, :pa3, :pa4, 'N')",
                     {id, user < 0 ? usuario : user, emissao, entrega,
                      formaPagamento.isNull() ? QVariant() : QVariant(formaPagamento)});
    }
    // saldo is the quantity still to be received; its default of 0 makes an item count as fully
    // received.
    void anItem(int id, int pedido, int produto, double quantidade, double custo,
                double saldo = 0)
    {
        db().execute("insert into PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, "
                     "ID_UNIDADE_MEDIDA, QUANTIDADE, PRECO_CUSTO, SALDO_RECEBER) values (:pa0, "
                     ":pa1, :pa2, 1, :pa3, :pa4, :pa5)",
                     {id, pedido, produto, quantidade, custo, saldo});
    }
    // Keeps the dataset's order and leaves the cursor at the end, which is why the tests call
    // locate before they read one order's fields.
    QList<int> ids(ClientDataSet *ds, const char *field = "ID")
    {
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asInteger();
        return out;
    }
    int usuario = 0;
};

} // namespace

TEST_F(PurchaseOrders, TheOrderReportSumsItsItemsAndNamesItsPaymentForm)
{
    const int produto = aProduct("1001");
    // Order 1 has 2 at 5 and 3 at 10, so the report should give a total cost of 2 x 5 + 3 x 10 =
    // 40 and 2 + 3 = 5 pieces.
    anOrder(1, "0", QDate(2024, 5, 2), QDate(2024, 6, 1));
    anItem(1, 1, produto, 2, 5);
    anItem(2, 1, produto, 3, 10);
    anOrder(2, "1", QDate(2024, 5, 20)); // no items
    anOrder(3, "", QDate(2024, 5, 3));
    anOrder(4, "X", QDate(2024, 4, 30));
    anOrder(5, "2", QDate(2024, 5, 4), QDate(), 9999); // its user is gone: not listed

    // With the last argument false the period is ignored, so empty dates are acceptable. The rows
    // come by id, not by issue date: order 4 is the oldest and still comes last.
    ASSERT_TRUE(purchasingData().RelPedido(QDate(), QDate(), "", false));
    ClientDataSet *rel = purchasingData().cdsPedidoRel;
    EXPECT_EQ(ids(rel), QList<int>({1, 2, 3, 4}));
    // Form 0 is cash and 1 is on credit; an empty form and an unknown letter end in the same
    // fallback text.
    const struct
    {
        int id;
        const char *forma;
    } formas[] = {{1, "A Vista"},
                  {2, "A Prazo"},
                  {3, "Campo em branco ou valor incorreto"},
                  {4, "Campo em branco ou valor incorreto"}};
    for (const auto &f : formas) {
        ASSERT_TRUE(rel->locate("ID", f.id));
        EXPECT_EQ(rel->fieldByName("DESCR_FORMA_PAGTO_1")->asString(), f.forma) << f.id;
        EXPECT_EQ(rel->fieldByName("NOMEFANTASIA")->asString(), "FORNECEDOR");
    }
    ASSERT_TRUE(rel->locate("ID", 1));
    EXPECT_DOUBLE_EQ(rel->fieldByName("TOTALCUSTO")->asFloat(), 40);
    EXPECT_DOUBLE_EQ(rel->fieldByName("QUANTIDADEPECAS")->asFloat(), 5);
    ASSERT_TRUE(rel->locate("ID", 2));
    // An order without items stays in the report, and its sums are null rather than zero.
    EXPECT_TRUE(rel->fieldByName("TOTALCUSTO")->isNull());
    EXPECT_TRUE(rel->fieldByName("QUANTIDADEPECAS")->isNull());

    // The period and the complement narrow it down; both period ends belong to it.
    ASSERT_TRUE(purchasingData().RelPedido(QDate(2024, 5, 2), QDate(2024, 5, 3), " and pc.ID <> 2",
                                           true));
    // Orders 1 and 3 were issued on the first and last day of the period. Order 4 is too early,
    // and order 2 is shut out by its date as well as by the complement.
    EXPECT_EQ(ids(rel), QList<int>({1, 3}));
    ASSERT_TRUE(
        purchasingData().RelPedidoDTEntrega(QDate(2024, 6, 1), QDate(2024, 6, 1), "", true));
    EXPECT_EQ(ids(rel), QList<int>({1}));
    EXPECT_DOUBLE_EQ(rel->fieldByName("TOTALCUSTO")->asFloat(), 40);
    // The period starts one day after the only delivery date. An empty report gives false but no
    // message, unlike an SQL error.
    EXPECT_FALSE(
        purchasingData().RelPedidoDTEntrega(QDate(2024, 6, 2), QDate(2024, 7, 1), "", true));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(PurchaseOrders, AReportByANamedDateColumnTakesOnlyTheOrdersDateColumns)
{
    anOrder(1, "0", QDate(2024, 5, 2));
    anOrder(2, "0", QDate(2024, 5, 9));
    // Only order 2 gets these dates, so finding it alone shows that the named column was used and
    // not the issue date.
    db().execute("update PEDIDO_COMPRA set DATA_FATURAMENTO = '2024-05-10', "
                 "DATA_AUTORIZACAO = '2024-05-31 18:30:00' where ID = 2");
    ClientDataSet *rel = purchasingData().cdsPedidoRel;
    ASSERT_TRUE(purchasingData().RelPedidoComplStrData(QDate(2024, 5, 10), QDate(2024, 5, 10), "",
                                                       true, " pc.DATA_FATURAMENTO "));
    // The column name is accepted with the pc. prefix and surrounding blanks, as well as bare in
    // the next call.
    EXPECT_EQ(ids(rel), QList<int>({2}));
    // A timestamp column keeps the whole of the last day.
    ASSERT_TRUE(purchasingData().RelPedidoComplStrData(QDate(2024, 5, 1), QDate(2024, 5, 31), "",
                                                       true, "DATA_AUTORIZACAO"));
    // The authorization is at 18:30 on 31 May. Compared with midnight at the start of that day it
    // would fall outside the period.
    EXPECT_EQ(ids(rel), QList<int>({2}));
    // Without a period the column name plays no part, so even a text that names no column is
    // accepted.
    ASSERT_TRUE(
        purchasingData().RelPedidoComplStrData(QDate(), QDate(), "", false, "qualquer coisa"));
    EXPECT_EQ(ids(rel), QList<int>({1, 2}));

    // Refused in turn: a column followed by more SQL, a column of the order that is not a date, a
    // column of another alias and an empty name. Each gives one message and leaves the report
    // closed.
    for (const char *coluna : {"DATA_EMISSAO = DATA_EMISSAO or 1=1 --", "ID", "f.DATA_ALT", ""}) {
        messages->clear();
        EXPECT_FALSE(purchasingData().RelPedidoComplStrData(QDate(2024, 5, 1), QDate(2024, 5, 31),
                                                            "", true, coluna));
        ASSERT_EQ(messages->shown().size(), 1u) << coluna;
        EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Relatório Pedido 2\":\n"));
        EXPECT_FALSE(rel->active());
    }
}

TEST_F(PurchaseOrders, ItemsWithProductAndUnitAndThoseStillToBeReceived)
{
    const int camisa = aProduct("1001");
    const int calca = aProduct("1002");
    anOrder(1, "0", QDate(2024, 5, 2));
    anOrder(2, "0", QDate(2024, 5, 2));
    // The last argument sets the balances to 4, 0 and -1, one for each side of the test for items
    // still to be received.
    anItem(1, 1, camisa, 10, 5, 4);
    anItem(2, 1, calca, 6, 7, 0);  // fully received
    anItem(3, 1, camisa, 2, 5, -1); // more received than ordered
    EXPECT_EQ(purchasingData().SelecionaPedidoItemMax(1), 3);
    // An order without items gives 0 rather than a failure.
    EXPECT_EQ(purchasingData().SelecionaPedidoItemMax(2), 0);

    ASSERT_TRUE(purchasingData().SelecionaPedidoItem(1));
    ClientDataSet *rel = purchasingData().cdsPedidoItemRel;
    EXPECT_EQ(ids(rel), QList<int>({1, 2, 3}));
    EXPECT_EQ(rel->fieldByName("CODBAR")->asString(), "1001");
    // DESCRICAO in this report is the unit's description, not the product's.
    EXPECT_EQ(rel->fieldByName("DESCRICAO")->asString(), "CAIXA");
    EXPECT_DOUBLE_EQ(rel->fieldByName("MULTIPLICADOR")->asFloat(), 12);

    ClientDataSet *itens = purchasingData().cdsPedido_Compra_Item;
    ASSERT_TRUE(purchasingData().SelecionaPedidoItemID_PedidoSomenteComSaldo(1));
    // Only a balance above zero counts as open, so the item received in excess, at -1, is left out
    // along with the completed one.
    EXPECT_EQ(ids(itens), QList<int>({1}));
    ASSERT_TRUE(purchasingData().SelecionaPedidoItemID_Pedido(1));
    EXPECT_EQ(itens->recordCount(), 3);
    // The shirt appears in items 1 and 3 of the order, so a product can give more than one row.
    ASSERT_TRUE(purchasingData().SelecionaPedidoItemIDProduto(1, camisa));
    EXPECT_EQ(itens->recordCount(), 2);
    // The item's id comes first and the order's second: item 2 of order 1 is the trousers.
    ASSERT_TRUE(purchasingData().SelecionaPedidoItemID(2, 1));
    EXPECT_EQ(itens->fieldByName("ID_PRODUTO")->asInteger(), calca);
    EXPECT_FALSE(purchasingData().SelecionaPedidoItemID_Pedido(2));

    // Both orders were issued on this day, so the complement alone decides which one is returned.
    ASSERT_TRUE(
        purchasingData().SelecionaPedidoDia(QDate(2024, 5, 2), QDate(2024, 5, 2), " and ID = 2"));
    EXPECT_EQ(ids(purchasingData().cdsPEDIDO_COMPRA), QList<int>({2}));
    ASSERT_TRUE(purchasingData().SelecionaPedidoID(1));
    EXPECT_EQ(purchasingData().cdsPEDIDO_COMPRA->recordCount(), 1);
}

TEST_F(PurchaseOrders, BillingForecastAndBillingPlaces)
{
    anOrder(1, "1", QDate(2024, 5, 2));
    anOrder(2, "1", QDate(2024, 5, 2));
    // Installments differ only in id, order and due date, the values the checks below depend on.
    auto parcela = [&](int id, int pedido, const QDate &vencimento) {
        db().execute("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, "
                     "ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, "
                     "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) values (:pa0, "
                     ":pa1, 1, 1, 0, 0, 'P', 1, 2, '2024-05-02', :pa2, 50, 0)",
                     {id, pedido, vencimento});
    };
    parcela(1, 1, QDate(2024, 7, 2));
    parcela(2, 1, QDate(2024, 6, 2));
    parcela(3, 2, QDate(2024, 6, 2));
    ASSERT_TRUE(purchasingData().SelecionarPedidoCompraPrevFat(1));
    // Ordered by due date: installment 2 is due in June, before installment 1 in July.
    EXPECT_EQ(ids(purchasingData().cdsPEDIDO_COMPRA_PREV_FAT), QList<int>({2, 1}));
    purchasingData().ExcluirPreFaturasPedido(1);
    // The row left is installment 3, which belongs to order 2; the deletion must not reach other
    // orders.
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 1);
    EXPECT_FALSE(purchasingData().SelecionarPedidoCompraPrevFat(1));

    // Company 2 is created before the billing place that refers to it.
    aCompany(2);
    auto praca = [&](int id, int empresa, const char *local) {
        db().execute("insert into PRACA_FATURAMENTO (ID, ID_EMPRESA, LOCAL_EMPRESA, ID_MUNICIPIO) "
                     "values (:pa0, :pa1, :pa2, -1)",
                     {id, empresa, local});
    };
    praca(1, 1, "MATRIZ");
    praca(2, 2, "FILIAL");
    praca(3, 1, "DEPOSITO");
    purchasingData().SelecionaPracaID(2);
    EXPECT_EQ(purchasingData().cdspraca_faturamento->fieldByName("LOCAL_EMPRESA")->asString(),
              "FILIAL");
    purchasingData().SelecionaPracaID_Empresa(1);
    // Place 2 belongs to the other company and is left out; the argument here is a company id,
    // while the call above takes the id of the place.
    EXPECT_EQ(ids(purchasingData().cdspraca_faturamento), QList<int>({1, 3}));
    EXPECT_TRUE(messages->shown().empty());
}
