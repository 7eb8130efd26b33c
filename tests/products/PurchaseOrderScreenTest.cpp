// The purchase order screen driven as the buyer does: a new order, its lines from the item
// panel, the order discount, closing with the billing forecast and reopening.
#include "ProductScreens.h"
#include "support/Printers.h"
#include "support/ScriptedMessages.h"

#include "core/SenhaMaster.h"
#include "data/DMClient.h"
#include "platform/data/SqlConnection.h"
#include "products/purchasing/PedidoFornecedor.h"
#include "platform/ui/DataGrid.h"
#include "sales/DescontoAcrescimo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

class PurchaseOrderScreenTest : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (1, 'TRANSPORTES', 'TRANSPORTES LTDA', -1, 'S')");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (2, 'CAIXA', 12)");
        lapis = aProduct({.descricao = "LAPIS", .codbar = "7890001"});
        caderno = aProduct({.descricao = "CADERNO", .codbar = "7890002"});
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1, PRCOMPRA = 1.50, PRCUSTO = 1.00");
    }

    // A new order of supplier 3 with its carrier, on the record page.
    void novoPedido(TfPedidoFornecedor &form)
    {
        form.ac_incluir->trigger();
        type(form.DBEditIDFornecedor, "3");
        leave(form.DBEditIDFornecedor);
        choose(form.DBLCBoxTransportadora, "TRANSPORTES");
    }
    void item(TfPedidoFornecedor &form, const QString &codbar, const QString &qtd,
              const QString &unidade, const QString &preco, const QString &desconto = "0")
    {
        type(form.EdtCodigoBarra, codbar);
        QTest::keyClick(form.EdtCodigoBarra, Qt::Key_Return);
        type(form.edtQuantidade, qtd);
        choose(form.cBoxUnidade, unidade);
        type(form.edtPrecoUnitario, preco);
        type(form.edtDesconto, desconto);
        leave(form.edtDesconto);
        form.btGravarItem->click();
    }
    QVariant order(int id, const char *column)
    {
        return scalar(QString("select %1 from PEDIDO_COMPRA where ID = :pa0").arg(column), {id});
    }
    int lapis = 0, caderno = 0;
};

TEST_F(PurchaseOrderScreenTest, ANewOrderTakesItsLinesAndTotals)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "5.102");
    EXPECT_EQ(form.cBoxTipoFormaPagamento->currentText(), "A Vista");
    item(form, "7890001", "2", "CAIXA", "1,50", "0,10");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    ASSERT_GT(pedido, 0);
    EXPECT_EQ(scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 33.60);
    EXPECT_EQ(scalar("select VALOR_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2.40);
    EXPECT_EQ(scalar("select TAXA_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 6.67);
    EXPECT_EQ(scalar("select QUANTIDADE from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2);
    EXPECT_EQ(form.lblValorTotal->text(), "R$ 33,60");
    item(form, "7890002", "1", "UNIDADE", "10,00");
    EXPECT_EQ(scalar("select max(ID) from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0",
                     {pedido}).toInt(), 2);
    screenshot(&form, "pedido-fornecedor");
    form.ac_salvar->trigger();
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(order(pedido, "STATUS_AUTORIZACAO").toString(), "N");
    EXPECT_EQ(order(pedido, "ID_FORNECEDOR").toInt(), 3);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 43.60);
}

TEST_F(PurchaseOrderScreenTest, OrderDiscountClosingInInstalmentsAndReopening)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890002", "1", "UNIDADE", "200,00");
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();

    // 10.00 off a 200.00 order.
    onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<TFDescontoAcrescimo *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->ComboOperacao->setCurrentIndex(0);
        dlg->EditEntrada->setText("10");
        dlg->confirmou = true;
        return int(QDialog::Accepted);
    };
    form.sbDescAcresc->click();
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_DESCONTO").toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(order(pedido, "TAXA_DESCONTO").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 190.00);

    // Cancel the discount and bring the order to 100.00, then close "A Prazo" in 3.
    onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<TFDescontoAcrescimo *>(d);
        dlg->ComboOperacao->setCurrentIndex(5);
        dlg->confirmou = true;
        return int(QDialog::Accepted);
    };
    form.sbDescAcresc->click();
    db().execute("update PEDIDO_COMPRA_ITEM set VALOR_UNITARIO = 100, VALOR_TOTAL = 100 "
                 "where ID_PEDIDO_COMPRA = :pa0", {pedido});
    choose(form.cBoxTipoFormaPagamento, "A Prazo");
    form.perguntarParcelas = [] { return 3; };
    messages->clear();
    form.sbFecharCupom->click();
    EXPECT_TRUE(messages->contains("PEDIDO GRAVADO E FECHADO COM SUCESSO !!!"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    EXPECT_EQ(order(pedido, "FORMA_PAGAMENTO").toString(), "1");
    QSqlQuery q = db().query("select VALOR from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = :pa0 "
                             "order by PARCELA", {pedido});
    QList<double> valores;
    while (q.next())
        valores << q.value(0).toDouble();
    EXPECT_EQ(valores, QList<double>({33.34, 33.33, 33.33}));
    EXPECT_TRUE(form.sbReabrirCupom->isVisibleTo(&form));

    // Reopening asks the supervisor password; without it nothing changes.
    onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    form.sbReabrirCupom->click();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    onDialog = [](QDialog *d) {
        if (auto *s = qobject_cast<TfSenhaMaster *>(d))
            s->bOKConfirmado = true;
        return int(QDialog::Accepted);
    };
    form.sbReabrirCupom->click();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'R'"), 1);
}

TEST_F(PurchaseOrderScreenTest, AClosedOrderIsNeitherAlteredNorDeleted)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890002", "1", "UNIDADE", "50,00");
    form.sbFecharCupom->click(); // "A Vista": one instalment, no question
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 1);
    EXPECT_DOUBLE_EQ(scalar("select VALOR from PEDIDO_COMPRA_PREV_FAT").toDouble(), 50.00);
    form.ac_cancelar->trigger();
    ASSERT_TRUE(form.DsPrinc()->locate("ID", pedido));
    messages->clear();
    form.ac_alterar->trigger();
    EXPECT_TRUE(messages->contains("Pedido fechado, não pode ser alterado."))
        << messages->texts().join('\n').toStdString();
    messages->clear();
    form.ac_excluir->trigger();
    EXPECT_TRUE(messages->contains("Pedido fechado, não pode ser excluido."));
    EXPECT_EQ(count("PEDIDO_COMPRA", QString("ID = %1").arg(pedido)), 1);
}

TEST_F(PurchaseOrderScreenTest, HeaderChecksStopTheSave)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    form.ac_incluir->trigger();
    const struct
    {
        const char *fornecedor;
        const char *mensagem;
    } casos[] = {{"", "É necessário informar o ID do Fornecedor."},
                 {"99", "Código do Fornecedor não localizado."}};
    for (const auto &c : casos) {
        messages->clear();
        type(form.DBEditIDFornecedor, c.fornecedor);
        form.ac_salvar->trigger();
        EXPECT_TRUE(messages->contains(QString::fromUtf8(c.mensagem))) << c.mensagem;
    }
    EXPECT_EQ(count("PEDIDO_COMPRA"), 0);
}

TEST_F(PurchaseOrderScreenTest, ALineIsAlteredFromTheGridAndDeletedWithItsKey)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890001", "2", "CAIXA", "1,50", "0,10");
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    ASSERT_TRUE(DMClient->cdsPedidoItemRel->locate("ID", 1));
    form.AlterarItem1Click();
    // The discount comes back per base unit.
    EXPECT_EQ(form.edtDesconto->text(), "0,10");
    EXPECT_EQ(form.cBoxUnidade->currentText(), "CAIXA");
    type(form.edtQuantidade, "3");
    form.btGravarItem->click();
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 1);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 50.40);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 50.40);

    messages->answerYes();
    form.GridItens->setFocus();
    QTest::keyClick(form.GridItens, Qt::Key_Delete);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 0);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 0);
}
