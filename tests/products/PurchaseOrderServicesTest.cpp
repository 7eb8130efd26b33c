/*
 * Exercises the purchase order services against a real test database: saving and deleting lines,
 * closing, reopening and deleting orders, and the report queries that read the result. The fixture
 * seeds a supplier, two units and two products. Tests then insert an order header by SQL, drive it
 * through the service functions and check the stored rows with direct selects. Order matters
 * throughout: lines rewrite the header totals, closing turns the net total into instalments, and a
 * closed order must be reopened before it can change.
 */
#include "ProductsFixture.h"
#include "support/Printers.h"

#include "products/purchasing/PedidoCompraServico.h"
#include "platform/data/ClientDataSet.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "data/ServerConnections.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace PedidoCompraServico;

namespace {

class PurchaseOrderServices : public ProductsTest
{
protected:
    // The base set-up runs first because the inserts below need its database. Supplier 3 and units
    // 1 and 2 have to exist under these numbers, since anOrder() and caixas() refer to them
    // literally.
    void SetUp() override
    {
        ProductsTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (2, 'CAIXA', 12)");
        produto = aProduct({.descricao = "LAPIS", .codbar = "7890001"});
        relacionado = aProduct({.descricao = "BORRACHA", .codbar = "7890002"});
        // Has no where clause, so it must follow both aProduct() calls to give each product the
        // single unit and a cost of 1.00.
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1, PRCUSTO = 1.00");
    }
    // Inserts an open order header (STATUS_PEDIDO 'N') directly, bypassing the services. The net
    // and product totals are left out, so they hold nothing useful until a line is saved or a test
    // sets them. The billing date is a parameter because the instalment due dates are counted from
    // it.
    int anOrder(const QDate &faturamento = QDate(2025, 1, 30))
    {
        const int id = serverConnections().GenID("PEDIDO_COMPRA");
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, "
                     "DATA_FATURAMENTO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO, VALOR_DESCONTO, "
                     "VALOR_ACRESCIMO, VALOR_FRETE) values (:pa0, 1, 3, '5.102', 0, 7, 0, "
                     "'2025-01-10', :pa1, 'N', 'N', '1', 0, 0, 0)",
                     {id, faturamento});
        return id;
    }
    // Builds a line of q boxes of 12 with price and discount given per single unit: caixas(2) is
    // 24 units, 36.00 gross and 2.40 discount. The multiplier matches the one stored for unit 2.
    ItemPedido caixas(double q)
    {
        ItemPedido i;
        i.idProduto = produto;
        i.cfop = "5.102";
        i.quantidade = q;
        i.multiplicador = 12;
        i.valorUnitario = 1.50;
        i.desconto = 0.10;
        i.cst = "000";
        i.ncm = "61091000";
        i.idUnidadeMedida = 2;
        return i;
    }
    // The column name is spliced into the SQL because an identifier cannot be bound as a
    // parameter; the id is bound.
    QVariant order(int id, const char *column)
    {
        return scalar(QString("select %1 from PEDIDO_COMPRA where ID = :pa0").arg(column), {id});
    }
    int produto = 0;
    int relacionado = 0;
};

} // namespace

TEST_F(PurchaseOrderServices, LinesWriteTheirValuesAndTheOrderTotals)
{
    const int pedido = anOrder();
    // Line id 0 asks for a new line, and the return value is the id it was given. The selects
    // below rely on that id being 1.
    EXPECT_EQ(GravarItemPedido(pedido, 0, caixas(2)), 1);
    // 2 boxes x 12 x 1.50 = 36.00, less 24 x 0.10 = 2.40, leaves 33.60. The rate is 2.40 / 36.00,
    // rounded to 6.67 percent.
    EXPECT_EQ(scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 33.60);
    EXPECT_EQ(scalar("select VALOR_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2.40);
    EXPECT_EQ(scalar("select TAXA_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 6.67);
    // The balance to receive is kept in boxes, as ordered, not in the 24 units.
    EXPECT_EQ(scalar("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2);
    EXPECT_EQ(scalar("select IND_AUTORIZACAO from PEDIDO_COMPRA_ITEM where ID = 1").toString(), "N");
    EXPECT_EQ(order(pedido, "VALOR_TOTAL_PRODUTOS").toDouble(), 36.00);
    EXPECT_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 33.60);
    EXPECT_EQ(order(pedido, "DESCONTO_ITENS").toDouble(), 2.40);
    EXPECT_EQ(GravarItemPedido(pedido, 0, caixas(1)), 2);
    // The second line adds 18.00 - 1.20 = 16.80, so the header total is the sum over both lines:
    // 33.60 + 16.80.
    EXPECT_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 50.40);
}

TEST_F(PurchaseOrderServices, RelatedItemsFollowTheLineQuantity)
{
    db().execute("insert into PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO, QUANTIDADE) "
                 "values (:pa0, :pa1, 2)",
                 {produto, relacionado});
    const int pedido = anOrder();
    const auto relac = [&] {
        return scalar("select sum(QUANTIDADE) from PEDIDO_ITEM_RELAC where ID_PEDIDO_COMPRA = :pa0 "
                      "and ID_PRODUTO = :pa1",
                      {pedido, relacionado})
            .toDouble();
    };
    // The related quantity is boxes times the factor, 5 x 2 = 10; the multiplier of 12 plays no
    // part.
    const int linha = GravarItemPedido(pedido, 0, caixas(5));
    EXPECT_EQ(relac(), 10);
    GravarItemPedido(pedido, linha, caixas(3)); // 5 to 3 with k 2 lowers it by 4
    EXPECT_EQ(relac(), 6);
    EXPECT_EQ(count("PEDIDO_ITEM_RELAC"), 1);
    ExcluirItemPedido(pedido, linha, 7);
    EXPECT_EQ(relac(), 0);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 0);
}

TEST_F(PurchaseOrderServices, ClosingWritesTheForecastAndReopeningRemovesIt)
{
    const int pedido = anOrder(QDate(2025, 1, 30));
    // The order has no lines, so the net total is set by hand to an amount that does not divide
    // evenly by three.
    db().execute("update PEDIDO_COMPRA set VALOR_TOTAL_NOTA = 100 where ID = :pa0", {pedido});
    EXPECT_EQ(FecharPedido(pedido, 3, 7), "");
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    QSqlQuery q = db().query("select PARCELA, PARCELA_DE, VALOR, DT_VENCIMENTO, TIPO_LANCAMENTO, "
                             "ID_TIPO_DOCUMENTO, VALOR_FATURADO, ID_FORNECEDOR from "
                             "PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = :pa0 order by PARCELA",
                             {pedido});
    // 100 / 3 rounds to 33.33, and the cent left over goes to the first instalment so that the
    // three add up to 100.
    const double valores[] = {33.34, 33.33, 33.33};
    // Each due date counts months from the billing date, not from the previous instalment:
    // February is cut to the 28th, yet March returns to the 30th.
    const QDate vencimentos[] = {{2025, 1, 30}, {2025, 2, 28}, {2025, 3, 30}};
    int n = 0;
    while (q.next()) {
        EXPECT_EQ(q.value(0).toInt(), n + 1);
        EXPECT_EQ(q.value(1).toInt(), 3);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), valores[n]);
        EXPECT_EQ(q.value(3).toDate(), vencimentos[n]);
        EXPECT_EQ(q.value(4).toString().trimmed(), "P");
        EXPECT_EQ(q.value(5).toInt(), 1);
        EXPECT_EQ(q.value(6).toDouble(), 0);
        EXPECT_EQ(q.value(7).toInt(), 3);
        ++n;
    }
    // Without this check an empty result would pass, as the loop body would never run.
    EXPECT_EQ(n, 3);

    // Closed: refused again, and neither lines nor deletion are allowed.
    EXPECT_EQ(FecharPedido(pedido, 1, 7), "Atenção...\rPedido validado, não pode ser alterado.");
    EXPECT_EQ(ExcluirPedido(pedido), "Atenção...\r Pedido fechado, não pode ser excluido.");

    const int logsAntes = count("LOG", "ACAO = 'R'");
    EXPECT_EQ(ReabrirPedido(pedido, 7), "");
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'R'"), logsAntes + 1);
    EXPECT_EQ(scalar("select TABELA from LOG where ACAO = 'R'").toString(), "PEDIDO_COMPRA");
    // The log keeps the value from before the change, hence S although the order is now N.
    EXPECT_TRUE(scalar("select CAMPOS from LOG where ACAO = 'R'").toString().contains("STATUS_PEDIDO:S | "));
    EXPECT_NE(ReabrirPedido(pedido, 7), ""); // already open: nothing more is written
    EXPECT_EQ(count("LOG", "ACAO = 'R'"), logsAntes + 1);
}

TEST_F(PurchaseOrderServices, ClosingRefusesAnOrderWithoutNetTotal)
{
    // An order with no lines has no positive net total, which is enough for closing to refuse it,
    // leaving the status and forecast untouched.
    const int pedido = anOrder();
    EXPECT_EQ(FecharPedido(pedido, 1, 7),
              "Atenção...\rO Pedido não pode ser fechar com seu Total Liquido negativo (-).");
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 0);
}

TEST_F(PurchaseOrderServices, DeletingAnOpenOrderTakesEverythingOfIt)
{
    // Gives both orders a related row, so that the zero expected for the deleted order and the one
    // kept by the other really prove something.
    db().execute("insert into PRODUTO_RELACIONADO (ID_PRODUTO, ID_PRODUTO_RELACIONADO, QUANTIDADE) "
                 "values (:pa0, :pa1, 1)",
                 {produto, relacionado});
    const int outro = anOrder();
    GravarItemPedido(outro, 0, caixas(1));
    const int pedido = anOrder();
    GravarItemPedido(pedido, 0, caixas(2));
    // The forecast row is inserted by hand because closing the order to get one would make
    // ExcluirPedido refuse it.
    db().execute("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, "
                 "ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, "
                 "DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) values (99, :pa0, 1, 3, 1, 7, "
                 "'P', 1, 1, current_date, current_date, 1, 0)",
                 {pedido});
    EXPECT_EQ(ExcluirPedido(pedido), "");
    for (const char *t : {"PEDIDO_COMPRA_ITEM", "PEDIDO_ITEM_RELAC"})
        EXPECT_EQ(count(t, QString("ID_PEDIDO_COMPRA = %1").arg(pedido)), 0) << t;
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 0);
    EXPECT_EQ(count("PEDIDO_COMPRA", QString("ID = %1").arg(pedido)), 0);
    // The other order keeps what it has.
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM", QString("ID_PEDIDO_COMPRA = %1").arg(outro)), 1);
    EXPECT_EQ(count("PEDIDO_ITEM_RELAC", QString("ID_PEDIDO_COMPRA = %1").arg(outro)), 1);
}

TEST_F(PurchaseOrderServices, ReportQueriesOfOrders)
{
    db().execute("insert into COLABORADORES (ID, NOME, ATIVO) values (1, 'COMPRADOR', 'S')");
    const int pedido = anOrder(QDate(2025, 1, 20));
    db().execute("update PEDIDO_COMPRA set FORMA_PAGAMENTO = '0', ID_COLABORADOR = 1 where ID = :pa0",
                 {pedido});
    GravarItemPedido(pedido, 0, caixas(2));
    // Must come after the line is saved, which would overwrite the total with 33.60, and before
    // closing, which takes the forecast amount from it.
    db().execute("update PEDIDO_COMPRA set VALOR_TOTAL_NOTA = 150 where ID = :pa0", {pedido});
    ASSERT_EQ(FecharPedido(pedido, 1, 7), "");
    // Another company's order in the same period stays out of the summary.
    const int outra = anOrder(QDate(2025, 1, 20));
    db().execute("update PEDIDO_COMPRA set ID_EMPRESA = 2, VALOR_TOTAL_NOTA = 80 where ID = :pa0",
                 {outra});
    // Closed as well, so that it has a forecast due inside the same period and is a real candidate
    // for the summary.
    ASSERT_EQ(FecharPedido(outra, 1, 7), "");

    ASSERT_TRUE(purchasingReportsData().SelecionaPedidoPreFaturamentoPeriodo(QDate(2025, 1, 1), QDate(2025, 1, 31)));
    ClientDataSet *aux = purchasingReportsData().cdsAuxiliar;
    EXPECT_EQ(column(aux, "DESCR_FORMA_PAGTO"), QStringList({"A Vista"}));
    EXPECT_DOUBLE_EQ(aux->fieldByName("VALOR")->asFloat(), 150.00);

    // Nobody authorised the order: it is printed all the same.
    ASSERT_TRUE(purchasingReportsData().SelecionaRelResmoPedidoItemID(pedido));
    EXPECT_EQ(column(purchasingReportsData().cdsRelResumoPedidoItem, "DESCRICAOECF"), QStringList({"LAPIS"}));
    EXPECT_EQ(purchasingReportsData().cdsRelResumoPedidoItem->fieldByName("DESCR_FORMA_PAGTO_1")->asString(),
              "A Vista");

    // The last two arguments are SQL fragments added to the query, a further condition and the
    // ordering, so they carry their own leading spaces and keywords.
    ASSERT_TRUE(purchasingReportsData().SelecionaRelPedidoItem(QDate(2025, 1, 1), QDate(2025, 1, 31),
                                                    " and c.ID_EMPRESA = 1 ", " order by 1 "));
    ClientDataSet *itens = purchasingReportsData().cdsRelPedidoItem;
    EXPECT_EQ(column(itens, "ID_PEDIDO"), QStringList({QString::number(pedido)}));
    EXPECT_EQ(itens->fieldByName("SOLICITANTE")->asString(), "COMPRADOR");
    EXPECT_EQ(itens->fieldByName("FORMA_PAGAMENTO")->asString(), "A Vista");
    // The order stores 0 as its authorising user, so the expected name is read from that user's
    // row instead of being written out here.
    EXPECT_EQ(itens->fieldByName("NOME_AUTORIZOU")->asString(),
              scalar("select NOME from USUARIO where PKIDUSUARIO = 0").toString().trimmed());
}
