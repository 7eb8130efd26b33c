// What leaves a purchase order: its replica, the whole and the partial entry nota, and settling
// every line at once.
#include "ProductsFixture.h"
#include "support/Printers.h"

#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "products/purchasing/PedidoCompraExportacao.h"
#include "products/purchasing/PedidoCompraServico.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace PedidoCompraServico;

namespace {

// Each test builds a purchase order in the test database, calls one of the order services and
// reads the tables back with SQL, so what is checked is the rows written and not only the returned
// values. The header is inserted directly, while the lines and the closing go through
// GravarItemPedido and FecharPedido, because export refuses an order that was not closed. The
// expected money and quantities all derive from the two lines of aClosedOrder, so changing a
// price, discount, unit or the freight there moves the numbers in several tests. Tests that need
// an unusual state, such as fractional quantities, update the rows after closing.
class PurchaseOrderExportServices : public ProductsTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called explicitly, and first,
        // before anything is added to the database.
        ProductsTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        aSupplier(4, "FORNECEDOR QUATRO");
        // "update or insert" matches on the primary key, so the row ends up with these values
        // whether or not unit 1 or 2 already existed.
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (2, 'CAIXA', 12)");
        db().execute("insert into COLABORADORES (ID, NOME, ATIVO) values (5, 'COMPRADOR', 'S')");
        lapis = aProduct({.descricao = "LAPIS", .codbar = "7890001"});
        caderno = aProduct({.descricao = "CADERNO", .codbar = "7890002"});
    }
    // An open order of supplier 3 with 10.00 of freight, requested by 5 and authorised by 7.
    int anOrder()
    {
        // The number is drawn before the insert because the caller needs it to attach lines.
        // STATUS_PEDIDO and SALDADO both start at 'N', and with discount and surcharge at 0 the
        // freight is the only header amount that adds to the lines.
        const int id = serverConnections().GenID("PEDIDO_COMPRA");
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, STATUS_AUTORIZACAO, "
                     "ID_COLABORADOR, DATA_EMISSAO, DATA_FATURAMENTO, STATUS_PEDIDO, SALDADO, "
                     "FORMA_PAGAMENTO, VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_FRETE, OBSERVACOES) "
                     "values (:pa0, 1, 3, '1.102', 0, 7, 7, 'A', 5, '2025-01-10', '2025-01-20', "
                     "'N', 'N', '1', 0, 0, 10, 'URGENTE')",
                     {id});
        return id;
    }
    // Price and discount are per single unit, not per box: two boxes at 1.50 with 0.10 off are 24
    // x 1.50 = 36.00 less 24 x 0.10 = 2.40. The multiplier must agree with the UNIDADEMEDIDA rows
    // of SetUp, where unit 2 holds 12.
    ItemPedido line(int produto, double q, int unidade, double preco, double desconto = 0)
    {
        ItemPedido i;
        i.idProduto = produto;
        i.cfop = "1.102";
        i.quantidade = q;
        i.multiplicador = unidade == 2 ? 12 : 1;
        i.valorUnitario = preco;
        i.desconto = desconto;
        i.taxaIpi = 10;
        i.cst = "000";
        i.ncm = "61091000";
        i.idUnidadeMedida = unidade;
        return i;
    }
    // Two lines, the second of two boxes of 12, closed "A Vista".
    int aClosedOrder()
    {
        const int pedido = anOrder();
        GravarItemPedido(pedido, 0, line(caderno, 3, 1, 10.00));
        GravarItemPedido(pedido, 0, line(lapis, 2, 2, 1.50, 0.10));
        EXPECT_EQ(FecharPedido(pedido, 1, 7), "");
        return pedido;
    }
    // A column name cannot be a bound parameter, so it is placed in the text with arg, while the
    // id is bound.
    QVariant order(int id, const char *column)
    {
        return scalar(QString("select %1 from PEDIDO_COMPRA where ID = :pa0").arg(column), {id});
    }
    QVariant nota(int id, const char *column)
    {
        return scalar(QString("select %1 from NOTAFISCAL where ID = :pa0").arg(column), {id});
    }
    QVariant notaItem(int nota, int item, const char *column)
    {
        return scalar(QString("select %1 from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = :pa1")
                          .arg(column),
                      {nota, item});
    }
    // Product ids, 0 until SetUp creates the products. GoogleTest builds a new fixture for each
    // test, so they are never carried over.
    int lapis = 0, caderno = 0;
};

} // namespace

TEST_F(PurchaseOrderExportServices, AReplicaIsANewOpenOrderForTheChosenSupplier)
{
    const int origem = aClosedOrder();
    // The source is marked settled so that the 'N' expected in the replica shows the flag is reset
    // and not copied.
    db().execute("update PEDIDO_COMPRA set SALDADO = 'S' where ID = :pa0", {origem});
    // Lines numbered apart, with quantities that round to the even neighbour.
    db().execute("update PEDIDO_COMPRA_ITEM set ID = 5, QUANTIDADE = 2.5, QUANTIDADE_ENTREGUE = 2, "
                 "SALDO_RECEBER = 0.5 where ID = 1 and ID_PEDIDO_COMPRA = :pa0",
                 {origem});
    // 2.6 goes up to 3 while the 2.5 of the other line goes down to 2, which tells half-to-even
    // rounding from both truncation and rounding halves up.
    db().execute("update PEDIDO_COMPRA_ITEM set QUANTIDADE = 2.6 where ID = 2 and ID_PEDIDO_COMPRA = :pa0",
                 {origem});
    // Gives the source a related row, so the zero count checked for the replica further down means
    // something.
    db().execute("insert into PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                 "QUANTIDADE, QTDE_RECEBIDO) values (1, :pa0, :pa1, 1, 4, 0)",
                 {origem, caderno});
    QStringList progresso;
    const int replica = ReplicarPedido(origem, 4, [&](const QString &t) { progresso << t; });
    // Stops here on failure, since 0 is the answer for an order that does not exist and the later
    // queries need a real replica.
    ASSERT_GT(replica, origem);
    // The pencils come first because the lines are read by source number, now 2 and 5.
    EXPECT_EQ(progresso, QStringList({"Replicando item: LAPIS", "Replicando item: CADERNO"}));

    const struct
    {
        const char *coluna;
        QVariant valor;
    } cabecalho[] = {{"ID_FORNECEDOR", 4},         {"ID_EMPRESA", 1},
                     {"STATUS_PEDIDO", "N"},       {"SALDADO", "N"},
                     {"CANCELADA", "N"},           {"STATUS_AUTORIZACAO", "N"},
                     {"ID_USUARIO_AUTORIZACAO", 0}, {"ID_COLABORADOR", 5},
                     {"ID_USUARIO", 7},            {"FORMA_PAGAMENTO", "1"},
                     {"ID_CFOP", "1.102"},         {"VALOR_FRETE", 10.0},
                     {"OBSERVACOES", "URGENTE"}};
    // Both sides are compared as text so one table can hold numbers and strings; trimmed drops the
    // padding of fixed-width columns.
    for (const auto &c : cabecalho)
        EXPECT_EQ(order(replica, c.coluna).toString().trimmed(), c.valor.toString()) << c.coluna;
    EXPECT_EQ(order(replica, "DATA_EMISSAO").toDate(), QDate::currentDate());
    // The replica carries the total stored in the source header, even though its own quantities
    // were rounded.
    EXPECT_EQ(order(replica, "VALOR_TOTAL_NOTA").toDouble(), order(origem, "VALOR_TOTAL_NOTA").toDouble());

    QSqlQuery q = db().query("select ID, QUANTIDADE, QUANTIDADE_ENTREGUE, SALDO_RECEBER, ID_PRODUTO, "
                             "VALOR_UNITARIO from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0 "
                             "order by ID",
                             {replica});
    const struct
    {
        int id;
        double quantidade;
        int produto;
        double preco;
    } linhas[] = {{1, 3, lapis, 1.50}, {2, 2, caderno, 10.00}};
    for (const auto &l : linhas) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), l.id);
        EXPECT_EQ(q.value(1).toDouble(), l.quantidade);
        EXPECT_EQ(q.value(2).toDouble(), 0);
        // Nothing has been delivered on the replica, so the balance equals the rounded quantity
        // and not the 0.5 left on the source.
        EXPECT_EQ(q.value(3).toDouble(), l.quantidade);
        EXPECT_EQ(q.value(4).toInt(), l.produto);
        EXPECT_EQ(q.value(5).toDouble(), l.preco);
    }
    EXPECT_FALSE(q.next());
    EXPECT_EQ(count("PEDIDO_ITEM_RELAC", QString("ID_PEDIDO_COMPRA = %1").arg(replica)), 0);
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT", QString("ID_PEDIDO_COMPRA = %1").arg(replica)), 0);
    EXPECT_EQ(ReplicarPedido(9999, 4), 0);
}

TEST_F(PurchaseOrderExportServices, TheWholeOrderBecomesAnEntryNota)
{
    const int pedido = aClosedOrder();
    const ResultadoExportacao r = ExportarPedidoTotal(pedido);
    ASSERT_EQ(r.recusa, "");
    ASSERT_GT(r.idNota, 0);
    EXPECT_EQ(nota(r.idNota, "ID_PEDIDO").toInt(), pedido);
    EXPECT_EQ(nota(r.idNota, "ID_FORNECEDOR").toInt(), 3);
    EXPECT_EQ(nota(r.idNota, "TIPO_OPERACAO").toString(), "E");
    EXPECT_EQ(nota(r.idNota, "STATUS_NOTA").toString(), "E");
    EXPECT_EQ(nota(r.idNota, "NUMERO").toString(), "0");
    EXPECT_EQ(nota(r.idNota, "INDICADOR_FORMA_PAGAMENTO").toString(), "1");
    EXPECT_EQ(nota(r.idNota, "XMLNFEGERADO").toString(), "N");
    EXPECT_EQ(nota(r.idNota, "VALOR_FRETE").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_TOTAL_NOTA").toDouble(), order(pedido, "VALOR_TOTAL_NOTA").toDouble());
    EXPECT_EQ(nota(r.idNota, "DATA_EMISSAO").toDate(), QDate::currentDate());

    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1").arg(r.idNota)), 2);
    EXPECT_EQ(notaItem(r.idNota, 1, "QUANTIDADE").toDouble(), 3);
    EXPECT_EQ(notaItem(r.idNota, 2, "QUANTIDADE").toDouble(), 24); // two boxes of 12
    EXPECT_EQ(notaItem(r.idNota, 2, "ID_PRODUTO").toInt(), lapis);
    // 24 x 1.50 = 36.00, less the 2.40 discount.
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 2, "VALOR_TOTAL").toDouble(), 33.60);
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 2, "VALOR_DESCONTO").toDouble(), 2.40);
    EXPECT_EQ(notaItem(r.idNota, 2, "NCM").toString(), "61091000");
    EXPECT_EQ(notaItem(r.idNota, 2, "ID_CFOP").toString(), "1.102");

    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
    EXPECT_EQ(order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt(), r.idNota);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM",
                    QString("ID_PEDIDO_COMPRA = %1 and QUANTIDADE_ENTREGUE = QUANTIDADE").arg(pedido)),
              2);
    // No stock moves: the nota screen does that when the nota is processed.
    EXPECT_EQ(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_EMPRESA = 1 and ID_PRODUTO = :pa0",
                     {lapis}).toDouble(), 10);
}

TEST_F(PurchaseOrderExportServices, OpenOrSettledOrdersAreRefusedWithoutWriting)
{
    const int aberto = anOrder();
    // The open order has a line, so its refusal comes from not being closed and not from being
    // empty.
    GravarItemPedido(aberto, 0, line(caderno, 1, 1, 10.00));
    const int saldado = aClosedOrder();
    ASSERT_EQ(ExportarPedidoTotal(saldado).recusa, "");
    // Counted after the valid export, so that nota is already in the baseline and any increase
    // comes from a refused call.
    const int notas = count("NOTAFISCAL");
    EXPECT_EQ(ExportarPedidoTotal(aberto).recusa,
              QString::fromUtf8("Atenção...\rPedido NÃO está validado, não pode ser exportado."));
    EXPECT_EQ(ExportarPedidoTotal(saldado).recusa,
              QString::fromUtf8("Atenção...\rPedido ja saldado, não pode ser exportado."));
    EXPECT_EQ(count("NOTAFISCAL"), notas);
    EXPECT_EQ(order(aberto, "SALDADO").toString(), "N");
}

TEST_F(PurchaseOrderExportServices, APartialExportSendsTheGrowthAndKeepsTheRest)
{
    // The pairs given to ExportarPedidoParcial are line number and total delivered so far, in the
    // order's own unit. The nota gets only the increase over what was already delivered, converted
    // to single units.
    const int pedido = aClosedOrder();
    // One box of two arrived; the notebooks did not.
    const ResultadoExportacao r =
        ExportarPedidoParcial(pedido, {{1, 0}, {2, 1}});
    ASSERT_EQ(r.recusa, "");
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1").arg(r.idNota)), 1);
    EXPECT_EQ(notaItem(r.idNota, 1, "QUANTIDADE").toDouble(), 12);
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 1, "VALOR_TOTAL").toDouble(), 16.80);
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 1, "VALOR_DESCONTO").toDouble(), 1.20);
    // 1.20 over the gross 18.00 is 6.666..., kept with two decimals.
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 1, "TAXA_DESCONTO").toDouble(), 6.67);
    EXPECT_DOUBLE_EQ(notaItem(r.idNota, 1, "VALOR_UNITARIO").toDouble(), 1.50);
    // Gross value, 12 x 1.50, before the 1.20 discount; the freight share is taken on this figure
    // against the order's gross 66.00.
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_TOTAL_PRODUTOS").toDouble(), 18.00);
    // The products' 16,80 and the freight's share: 10,00 x 18,00 / 66,00 = 2,727 -> 2,73.
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_FRETE").toDouble(), 2.73);
    // 16.80 + 2.73. The IPI checked below has its own column and is not part of this total.
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_TOTAL_NOTA").toDouble(), 19.53);
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_DESCONTO").toDouble(), 1.20);
    EXPECT_DOUBLE_EQ(nota(r.idNota, "VALOR_IPI").toDouble(),
                     scalar("select VALOR_IPI / 2 from PEDIDO_COMPRA_ITEM where ID = 2 and "
                            "ID_PEDIDO_COMPRA = :pa0", {pedido}).toDouble());
    EXPECT_EQ(order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt(), r.idNota);
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "N");
    EXPECT_EQ(scalar("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID = 2 and "
                     "ID_PEDIDO_COMPRA = :pa0", {pedido}).toDouble(), 1);

    // The next export sends only what arrived since: the other box and the notebooks.
    const ResultadoExportacao r2 = ExportarPedidoParcial(pedido, {{1, 3}, {2, 2}});
    EXPECT_EQ(notaItem(r2.idNota, 1, "QUANTIDADE").toDouble(), 3);
    EXPECT_EQ(notaItem(r2.idNota, 2, "QUANTIDADE").toDouble(), 12);
    // Both lines have now reached their ordered quantity, which settles the order; the link moves
    // to the latest nota.
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
    EXPECT_EQ(order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt(), r2.idNota);
    EXPECT_DOUBLE_EQ(nota(r2.idNota, "VALOR_FRETE").toDouble(), 7.27); // the rest of 10,00

    // Nothing delivered: a nota without items, total 0, still linked.
    const int outro = aClosedOrder();
    const ResultadoExportacao vazio = ExportarPedidoParcial(outro, {{1, 0}, {2, 0}});
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1").arg(vazio.idNota)), 0);
    EXPECT_EQ(nota(vazio.idNota, "VALOR_TOTAL_NOTA").toDouble(), 0);
    EXPECT_EQ(order(outro, "ID_NOTAFISCAL_EXPORTADO").toInt(), vazio.idNota);
    EXPECT_EQ(ExportarPedidoParcial(9999, {}).recusa, "Pedido não encontrado!");
}

TEST_F(PurchaseOrderExportServices, AWholeExportAfterAPartialOneSendsOnlyTheRest)
{
    const int pedido = aClosedOrder();
    // Leaves 2 of 3 notebooks and 1 of 2 boxes outstanding.
    ASSERT_EQ(ExportarPedidoParcial(pedido, {{1, 1}, {2, 1}}).recusa, "");
    const ResultadoExportacao r = ExportarPedidoTotal(pedido);
    ASSERT_EQ(r.recusa, "");
    QSqlQuery q = db().query("select QUANTIDADE, VALOR_TOTAL from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 "
                             "order by ID",
                             {r.idNota});
    QList<double> quantidades, totais;
    while (q.next()) {
        quantidades << q.value(0).toDouble();
        totais << q.value(1).toDouble();
    }
    EXPECT_EQ(quantidades, QList<double>({2, 12})); // 2 of the 3 notebooks, the second box
    // 2 x 10.00 = 20.00, and 12 x (1.50 - 0.10) = 16.80.
    EXPECT_EQ(totais, QList<double>({20.00, 16.80}));
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
    EXPECT_EQ(order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt(), r.idNota);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM",
                    QString("ID_PEDIDO_COMPRA = %1 and QUANTIDADE_ENTREGUE = QUANTIDADE and SALDO_RECEBER = 0")
                        .arg(pedido)),
              2);
}

TEST_F(PurchaseOrderExportServices, SettlingEveryLineDeliversWholeUnits)
{
    const int pedido = aClosedOrder();
    // 3.7 separates truncation from rounding: settling delivers 3, where rounding would give 4.
    db().execute("update PEDIDO_COMPRA_ITEM set QUANTIDADE = 3.7 where ID = 1 and ID_PEDIDO_COMPRA = :pa0",
                 {pedido});
    SaldarTodosItens(pedido);
    EXPECT_EQ(scalar("select QUANTIDADE_ENTREGUE from PEDIDO_COMPRA_ITEM where ID = 1 and "
                     "ID_PEDIDO_COMPRA = :pa0", {pedido}).toDouble(), 3);
    EXPECT_EQ(scalar("select QUANTIDADE_ENTREGUE from PEDIDO_COMPRA_ITEM where ID = 2 and "
                     "ID_PEDIDO_COMPRA = :pa0", {pedido}).toDouble(), 2);
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
}
