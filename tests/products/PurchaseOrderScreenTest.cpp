// The purchase order screen driven as the buyer does: a new order, its lines from the item
// panel, the order discount, closing with the billing forecast and reopening.
#include "ProductScreens.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "support/Printers.h"
#include "support/ScriptedMessages.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "core/SenhaMaster.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/ImportarPedido.h"
#include "screens/ConsultaProduto.h"
#include "customers/ConsultaFornecedor.h"
#include "platform/ui/Handlers.h"
#include "products/purchasing/PedidoFornecedor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "screens/DescontoAcrescimo.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"

#include <QRadioButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemModel>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

// Drives the order screen through its own fields, keys and buttons, then checks the fields, the
// datasets and the stored rows. novoPedido() starts an order and item() adds a line to it; the
// line's total and discount build on a box being 12 units.
class PurchaseOrderScreenTest : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (1, 'TRANSPORTES', 'TRANSPORTES LTDA', -1, 'S')");
        // "update or insert" leaves the units with these values whether or not they were there
        // already. The 12 of the box is the factor behind the line totals in this file.
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (2, 'CAIXA', 12)");
        lapis = aProduct({.descricao = "LAPIS", .codbar = "7890001"});
        caderno = aProduct({.descricao = "CADERNO", .codbar = "7890002"});
        // No where clause, so both products get the same unit and prices. Tests that need another
        // price change it afterwards.
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1, PRCOMPRA = 1.50, PRCUSTO = 1.00");
    }

    // A new order of supplier 3 with its carrier, on the record page.
    void novoPedido(TfPedidoFornecedor &form)
    {
        // F1 starts the record. The supplier field has to be left after typing, since a code
        // merely typed has not yet been taken by the form. The header is not saved here: the order
        // is first looked for in the database after a line has been recorded.
        pressOn(&form, Qt::Key_F1);
        type(form.DBEditIDFornecedor, "3");
        leave(form.DBEditIDFornecedor);
        choose(form.DBLCBoxTransportadora, "TRANSPORTES");
    }
    void item(TfPedidoFornecedor &form, const QString &codbar, const QString &qtd,
              const QString &unidade, const QString &preco, const QString &desconto = "0")
    {
        // The scan comes first because it fills the panel from the product, the price included;
        // the values typed after it replace those. In the other order the scan would overwrite
        // them.
        UserInput::scan(form.EdtCodigoBarra, codbar);
        type(form.edtQuantidade, qtd);
        choose(form.cBoxUnidade, unidade);
        type(form.edtPrecoUnitario, preco);
        type(form.edtDesconto, desconto);
        // Leaving the last field makes the panel take the discount before the line is recorded.
        leave(form.edtDesconto);
        UserInput::clickOn(form.btGravarItem);
    }
    QVariant order(int id, const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the ID is
        // bound.
        return scalar(QString("select %1 from PEDIDO_COMPRA where ID = :pa0").arg(column), {id});
    }
    int lapis = 0, caderno = 0;
};

// A scanned line starts at the company's purchase price, the one the product registry keeps
// for the company (the product row holds none where the companies may have prices of their
// own).
TEST_F(PurchaseOrderScreenTest, AScannedLineStartsAtTheCompanysPurchasePrice)
{
    // The product row is set to zero and the company's row to 2.75, so the price in the box shows
    // which of the two it was read from. SetUp had put 1.50 in the product row.
    db().execute("update PRODUTO set PRCOMPRA = 0, PRVENDA = 0 where ID = :pa0", {lapis});
    db().execute("update PRODUTOESTOQUE set PRCOMPRA = 2.75 where ID_PRODUTO = :pa0 and ID_EMPRESA = 1",
                 {lapis});
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    // Just the scan, without item(), which would type a price over the proposed one.
    UserInput::scan(form.EdtCodigoBarra, "7890001");
    EXPECT_EQ(form.edtPrecoUnitario->text(), "2,75") << messages->texts().join("|").toStdString();
}

// Two lines and a save without closing. The first line shows the arithmetic: 2 boxes of 12 are 24
// pencils, at 1.50 less 0.10 each that is 24 x 1.40 = 33.60, and the discount is 24 x 0.10 = 2.40.
TEST_F(PurchaseOrderScreenTest, ANewOrderTakesItsLinesAndTotals)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "1.102");
    EXPECT_EQ(form.cBoxTipoFormaPagamento->currentText(), "A Vista");
    item(form, "7890001", "2", "CAIXA", "1,50", "0,10");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    // The order is already in the database after its first line, before F6 is pressed. As the
    // newest one, it has the highest ID.
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    ASSERT_GT(pedido, 0);
    EXPECT_EQ(scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 33.60);
    EXPECT_EQ(scalar("select VALOR_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2.40);
    // 2.40 off a gross of 36.00 is 6.67 %, rounded to two places.
    EXPECT_EQ(scalar("select TAXA_DESCONTO from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 6.67);
    // The quantity is stored in the unit chosen, 2 boxes, and not as 24 pencils.
    EXPECT_EQ(scalar("select QUANTIDADE from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 2);
    EXPECT_EQ(form.lblValorTotal->text(), "R$ 33,60");
    // The second line must get number 2, as lines are numbered from 1 within the order.
    item(form, "7890002", "1", "UNIDADE", "10,00");
    EXPECT_EQ(scalar("select max(ID) from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0",
                     {pedido}).toInt(), 2);
    screenshot(&form, "pedido-fornecedor");
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    // F6 saves the order and leaves it open; closing it is a step of its own.
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(order(pedido, "STATUS_AUTORIZACAO").toString(), "N");
    EXPECT_EQ(order(pedido, "ID_FORNECEDOR").toInt(), 3);
    // 33.60 for the pencils plus 10.00 for the notebook.
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 43.60);
}

// Goods bought come in: the order proposes the entry CFOP of the operation, 1.102 from a
// supplier of the company's state and 2.102 from another, in the header and for the lines; a
// code typed over it is taken whole, four digits getting their point.
TEST_F(PurchaseOrderScreenTest, ThePurchaseProposesTheEntryCfopAndTakesATypedCodeWhole)
{
    aSupplier(4, "FORNECEDOR MINEIRO");
    // Company and supplier 3 in the same state and supplier 4 in another: the comparison of these
    // states decides between 1.102 and 2.102.
    db().execute("update EMPRESA set UF = 'SP' where ID = 1");
    db().execute("update FORNECEDOR set UF = 'SP' where ID = 3");
    db().execute("update FORNECEDOR set UF = 'MG' where ID = 4");
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    pressOn(&form, Qt::Key_F1);
    // No supplier is chosen yet, and the code for a purchase within the state is what the screen
    // starts with.
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "1.102");
    EXPECT_EQ(form.cBoxItemCFOP->text(), "1.102");
    type(form.DBEditIDFornecedor, "4");
    UserInput::press(form.DBEditIDFornecedor, Qt::Key_Return);
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "2.102");
    EXPECT_EQ(form.cBoxItemCFOP->text(), "2.102");
    // The dataset is checked beside the box, so that the proposal is known to reach the record and
    // not just the display. The value is trimmed because the field can come padded with blanks.
    EXPECT_EQ(purchasingData().cdsPEDIDO_COMPRA->fieldByName("ID_CFOP")->asString().trimmed(), "2.102");
    // Back to the supplier of the same state: as long as the buyer has not chosen a code, the
    // proposal follows the supplier in both directions.
    type(form.DBEditIDFornecedor, "3");
    UserInput::press(form.DBEditIDFornecedor, Qt::Key_Return);
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "1.102");

    // Typed over after a click, as a buyer does: the box takes the code whole.
    UserInput::clickOn(form.DBLCBoxCFOP);
    UserInput::typeKeys(form.DBLCBoxCFOP, "1403");
    leave(form.DBLCBoxCFOP);
    // The four digits 1403 become 1.403 on leaving the box, and the record below takes the same
    // text.
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "1.403");
    EXPECT_EQ(purchasingData().cdsPEDIDO_COMPRA->fieldByName("ID_CFOP")->asString().trimmed(), "1.403");
    UserInput::clickOn(form.cBoxItemCFOP);
    // Typed with its point this time, the code must stay as it is and not get a second one.
    UserInput::typeKeys(form.cBoxItemCFOP, "2.102");
    leave(form.cBoxItemCFOP);
    EXPECT_EQ(form.cBoxItemCFOP->text(), "2.102");
    // A CFOP the buyer chose stays when the supplier is typed again.
    type(form.DBEditIDFornecedor, "4");
    UserInput::press(form.DBEditIDFornecedor, Qt::Key_Return);
    // Supplier 4 alone would bring 2.102 again, so the 1.403 shows that the typed code has
    // priority over the proposal.
    EXPECT_EQ(form.DBLCBoxCFOP->text(), "1.403");
}

// One order goes through its whole life: discount, cancelled discount, closing in three
// instalments, a refused reopening and an accepted one. Each step starts from the state the one
// before left in the database.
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
        UserInput::showWindow(dlg);
        // The first operation in the list takes the 10 as an amount. On 200.00 that gives a rate
        // of 5 % and a total of 190.00, as checked after the click.
        UserInput::choose(dlg->ComboOperacao, 0);
        UserInput::type(dlg->EditEntrada, "10");
        UserInput::clickOn(dlg->botaoConfirma);
        return dlg->result();
    };
    UserInput::clickOn(form.sbDescAcresc);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_DESCONTO").toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(order(pedido, "TAXA_DESCONTO").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 190.00);

    // Cancel the discount and bring the order to 100.00, then close "A Prazo" in 3.
    onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<TFDescontoAcrescimo *>(d);
        UserInput::showWindow(dlg);
        // Row 5 is the operation that cancels the discount; no amount is typed for it.
        UserInput::choose(dlg->ComboOperacao, 5);
        UserInput::clickOn(dlg->botaoConfirma);
        return dlg->result();
    };
    UserInput::clickOn(form.sbDescAcresc);
    // The line is changed straight in the database, so the instalments below can add up to 100.00
    // only if the closing works from the stored lines and not from figures the screen still holds.
    db().execute("update PEDIDO_COMPRA_ITEM set VALOR_UNITARIO = 100, VALOR_TOTAL = 100 "
                 "where ID_PEDIDO_COMPRA = :pa0", {pedido});
    choose(form.cBoxTipoFormaPagamento, "A Prazo");
    // The question about the number of instalments is a replaceable function of the form. Here it
    // answers 3 and no dialog opens for it.
    form.perguntarParcelas = [] { return 3; };
    messages->clear();
    UserInput::clickOn(form.sbFecharCupom);
    EXPECT_TRUE(messages->contains("PEDIDO GRAVADO E FECHADO COM SUCESSO !!!"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    EXPECT_EQ(order(pedido, "FORMA_PAGAMENTO").toString(), "1");
    // Ordered by instalment, since the list compared below depends on which one comes first.
    QSqlQuery q = db().query("select VALOR from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = :pa0 "
                             "order by PARCELA", {pedido});
    QList<double> valores;
    while (q.next())
        valores << q.value(0).toDouble();
    // 100.00 in three is 33.33 each, which adds up to 99.99. The odd cent goes to the first
    // instalment, making it 33.34.
    EXPECT_EQ(valores, QList<double>({33.34, 33.33, 33.33}));
    // isVisibleTo() asks whether the button would show within the form, whatever the state of the
    // window itself.
    EXPECT_TRUE(form.sbReabrirCupom->isVisibleTo(&form));

    // Reopening asks the supervisor password; without it nothing changes.
    onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    UserInput::clickOn(form.sbReabrirCupom);
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    // No password is typed: the handler sets the dialog's confirmation flag itself and accepts.
    // The rejected attempt above had neither.
    onDialog = [](QDialog *d) {
        if (auto *s = qobject_cast<TfSenhaMaster *>(d))
            s->bOKConfirmado = true;
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.sbReabrirCupom);
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    // Reopening removes the forecast rows, so a later closing starts from none.
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 0);
    // Exactly one log entry with action 'R': the refused attempt must not have left one.
    EXPECT_EQ(count("LOG", "ACAO = 'R'"), 1);
}

// F2 and F3 on a closed order must each end in their own message, with the order still stored.
TEST_F(PurchaseOrderScreenTest, AClosedOrderIsNeitherAlteredNorDeleted)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890002", "1", "UNIDADE", "50,00");
    UserInput::clickOn(form.sbFecharCupom); // "A Vista": one instalment, no question
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    // "A Vista" gives a single forecast row carrying the full 50.00.
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT"), 1);
    EXPECT_DOUBLE_EQ(scalar("select VALOR from PEDIDO_COMPRA_PREV_FAT").toDouble(), 50.00);
    // The closed order is shown on its page; F4 goes back to the list.
    pressOn(&form, Qt::Key_F4);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    // Cleared before each key, so that the closing's message and that of the other key cannot
    // stand in for the one expected.
    messages->clear();
    pressOn(&form, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Pedido fechado, não pode ser alterado."))
        << messages->texts().join('\n').toStdString();
    messages->clear();
    pressOn(&form, Qt::Key_F3);
    EXPECT_TRUE(messages->contains("Pedido fechado, não pode ser excluido."));
    // Counted by ID after F3, so that the message is not the only evidence that the order was
    // kept.
    EXPECT_EQ(count("PEDIDO_COMPRA", QString("ID = %1").arg(pedido)), 1);
}

// An empty supplier and one not registered must each stop F6. The form stays on the same new
// record, and the second case is typed over the first.
TEST_F(PurchaseOrderScreenTest, HeaderChecksStopTheSave)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    pressOn(&form, Qt::Key_F1);
    const struct
    {
        const char *fornecedor;
        const char *mensagem;
    } casos[] = {{"", "É necessário informar o ID do Fornecedor."},
                 {"99", "Código do Fornecedor não localizado."}};
    for (const auto &c : casos) {
        messages->clear();
        type(form.DBEditIDFornecedor, c.fornecedor);
        pressOn(&form, Qt::Key_F6);
        EXPECT_TRUE(messages->contains(QString::fromUtf8(c.mensagem))) << c.mensagem;
    }
    // Neither attempt may have left a header in the table.
    EXPECT_EQ(count("PEDIDO_COMPRA"), 0);
}

// A stored line is loaded back into the panel, changed and recorded, then deleted with the Delete
// key; the order's total must follow each change.
TEST_F(PurchaseOrderScreenTest, ALineIsAlteredFromTheGridAndDeletedWithItsKey)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890001", "2", "CAIXA", "1,50", "0,10");
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    ASSERT_TRUE(clickRowOf(form.GridItens, "ID", 1));
    // Return on the grid loads the line into the item panel. The stored discount is 2.40 for the
    // line, and over 24 pencils that is the 0,10 expected in the box.
    UserInput::press(form.GridItens, Qt::Key_Return);
    // The discount comes back per base unit.
    EXPECT_EQ(form.edtDesconto->text(), "0,10");
    EXPECT_EQ(form.cBoxUnidade->currentText(), "CAIXA");
    type(form.edtQuantidade, "3");
    UserInput::clickOn(form.btGravarItem);
    // Still one row: recording an altered line updates it instead of adding another.
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 1);
    // 3 boxes of 12 are 36 pencils at 1.40 each, 50.40.
    EXPECT_DOUBLE_EQ(scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 50.40);
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 50.40);

    // The answer is set before the key is pressed, because the question comes up while the key is
    // being handled.
    messages->answerYes();
    UserInput::press(form.GridItens, Qt::Key_Delete);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 0);
    // With its last line gone the order is kept, and its total goes back to zero.
    EXPECT_DOUBLE_EQ(order(pedido, "VALOR_TOTAL_NOTA").toDouble(), 0);
}

// Two orders differ in whatever the page can filter by: 71 is closed and settled with a discount,
// 72 is open without one. The test goes from the totals to the filter, the name search, the checks
// on the dates and the ID, and the import button.
TEST_F(PurchaseOrderScreenTest, TheSearchPageFiltersAndCountsTheOrders)
{
    aSupplier(4, "ALFA PAPEIS");
    aSupplier(6, "PAPELARIA BETA");
    const auto pedido = [this](int id, int fornecedor, double bruto, double liquido, double desconto,
                               const char *fechado, const char *saldado) {
        // The order is issued on the day the business clock gives, for the session's user, so it
        // should fall within the period the page opens with. A fixed date would drop out of that
        // first search.
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, DATA_EMISSAO, DATA_FATURAMENTO, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "VALOR_DESCONTO, VALOR_ACRESCIMO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO, "
                     "STATUS_AUTORIZACAO, ID_USUARIO_AUTORIZACAO) values (:pa0, 1, :pa1, '5.102', 1, :pa2, "
                     ":pa3, :pa3, :pa4, :pa5, :pa6, 0, :pa7, :pa8, '0', 'N', 0)",
                     {id, fornecedor, clientSession().IDUsuario, businessClock().agora().date(), bruto, liquido,
                      desconto, fechado, saldado});
    };
    pedido(71, 4, 50, 45, 5, "S", "S");
    pedido(72, 6, 100, 100, 0, "N", "N");
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    // The net sum adds each order's total, already net of its discount.
    EXPECT_EQ(purchasingData().cdsPedidoRel->recordCount(), 2);
    // Gross is 50 + 100 = 150 and net 45 + 100 = 145. Taking the discount off again would give
    // 140. The "NaoFechado" figures cover the open order 72 alone.
    EXPECT_EQ(form.LQuantidade->text(), "2");
    EXPECT_EQ(form.LTotalValorBruto->text(), "R$ 150,00");
    EXPECT_EQ(form.LTotalValorLiquido->text(), "R$ 145,00");
    EXPECT_EQ(form.LQuantidadeNaoFechado->text(), "1");
    EXPECT_EQ(form.LTotalValorBrutoNaoFechado->text(), "R$ 100,00");
    EXPECT_EQ(form.LTotalValorLiquidoNaoFechado->text(), "R$ 100,00");
    screenshot(&form, "pedido-fornecedor-pesquisa");

    choose(form.cboxFiltro, "Pedido Saldado");
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(column(purchasingData().cdsPedidoRel, "ID"), QStringList({"71"}));
    EXPECT_EQ(form.LTotalValorLiquido->text(), "R$ 45,00");
    // The one settled order is also closed, so under this filter no open order remains to be
    // counted.
    EXPECT_EQ(form.LQuantidadeNaoFechado->text(), "0");
    // The filter is lifted again, because it would hide order 72 from the name searches below.
    choose(form.cboxFiltro, "Nenhum");

    // Supplier names: "que inicie com" matches the start, "que contenha" anywhere; a quote in
    // the text is only a character.
    clickOption(form.rgTipoPesquisa->button(1));
    // Searching by name swaps the dates for the text box; both sides of the change are checked.
    EXPECT_FALSE(form.dtpInicio->isVisibleTo(&form));
    EXPECT_TRUE(form.edtPesquisa->isVisibleTo(&form));
    // "PAPE" begins PAPELARIA BETA and lies inside ALFA PAPEIS, so "que inicie com" finds 72 alone
    // and "que contenha" finds both. The last case has a quote in its text and must simply find
    // nothing.
    const struct
    {
        const char *tipo;
        const char *texto;
        QStringList pedidos;
    } casos[] = {{"que inicie com a(s) palavra(s)", "PAPE", {"72"}},
                 {"que contenha a(s) palavra(s)", "PAPE", {"71", "72"}},
                 {"igual", "ALFA PAPEIS", {"71"}},
                 {"que contenha a(s) palavra(s)", "D'AGUA", {}}};
    for (const auto &c : casos) {
        choose(form.cboxTipoConsulta, QString::fromUtf8(c.tipo));
        type(form.edtPesquisa, QString::fromUtf8(c.texto));
        UserInput::clickOn(form.bbLocalizar);
        QStringList ids = column(purchasingData().cdsPedidoRel, "ID");
        // The order of the rows is not what is tested here, so the IDs are sorted before they are
        // compared.
        ids.sort();
        EXPECT_EQ(ids, c.pedidos) << c.tipo << " " << c.texto;
    }

    clickOption(form.rgTipoPesquisa->button(0));
    // One day after the final date, the smallest step that makes the period invalid.
    typeDate(form.dtpInicio, form.dtpFinal->date().addDays(1));
    messages->clear();
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_TRUE(messages->contains("A data inicial deve ser menor ou igual a data final."));
    typeDate(form.dtpInicio, form.dtpFinal->date());

    messages->clear();
    // No order has this ID, so the filter must answer with its message.
    type(form.edtFiltroID, "999");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_TRUE(messages->contains("Nenhum registro encontrado para o Filtro !"));

    // The quotation import opens over the screen, which searches again afterwards.
    bool abriu = false;
    // The flag keeps its value once set, so another dialog opening after the import one does not
    // undo it. The import is rejected at once and reads no file.
    onDialog = [&abriu](QDialog *d) {
        abriu = abriu || qobject_cast<TfImportarPedido *>(d) != nullptr;
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.btnImportarExcel);
    EXPECT_TRUE(abriu);
}

// A line carries its tax data from the product into the stored item, and the order is then closed
// through the real instalments dialog.
TEST_F(PurchaseOrderScreenTest, ALineCarriesItsNcmCstAndIpiAndAPrazoAsksTheInstalments)
{
    // CST is stored with two digits here; the panel and the item below must show it with three, as
    // 060.
    db().execute("update PRODUTO set NCM_SH = '96091000', CST = '60', TAXA_IPI = 0 where CODBAR = '7890001'");
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    messages->clear();
    UserInput::scan(form.DBEditIDFornecedor, "98");
    EXPECT_TRUE(messages->contains("Código do fornecedor não localizado."));
    // The supplier is put back after the unknown 98, so that the line is entered on a valid order.
    UserInput::scan(form.DBEditIDFornecedor, "3");
    messages->clear();
    UserInput::scan(form.EdtCodigoBarra, "7890001");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(form.edtNCM->text(), "96091000");
    // The item CFOP offers the registered CFOPs.
    ASSERT_NE(form.cBoxItemCFOP->completer(), nullptr);
    EXPECT_GT(form.cBoxItemCFOP->completer()->model()->rowCount(), 0);
    EXPECT_EQ(form.edtCST->text(), "060");
    type(form.edtQuantidade, "2");
    choose(form.cBoxUnidade, "CAIXA");
    type(form.edtPrecoUnitario, "1,50");
    type(form.edtDesconto, "0,10");
    leave(form.edtDesconto);
    // IPI is worked out on the line's net value: 10 % of 33,60 is 3,36, where the gross 36,00
    // would give 3,60. Leaving the field is what brings up the amount and writes the rate as
    // 10,00.
    type(form.edtTaxaIPI, "10");
    leave(form.edtTaxaIPI);
    EXPECT_EQ(form.edtTaxaIPI->text(), "10,00");
    EXPECT_EQ(form.edtValorIPI->text(), "3,36");
    UserInput::clickOn(form.btGravarItem);
    EXPECT_EQ(scalar("select NCM from PEDIDO_COMPRA_ITEM where ID = 1").toString(), "96091000");
    EXPECT_EQ(scalar("select CST from PEDIDO_COMPRA_ITEM where ID = 1").toString().trimmed(), "060");
    // The stored amount must be the one the panel showed before the line was recorded.
    EXPECT_DOUBLE_EQ(scalar("select VALOR_IPI from PEDIDO_COMPRA_ITEM where ID = 1").toDouble(), 3.36);
    EXPECT_EQ(form.edtNCM->text(), "00000000"); // the panel is cleared for the next line

    // "A Prazo" asks the count in the instalments dialog.
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    choose(form.cBoxTipoFormaPagamento, "A Prazo");
    // This test leaves perguntarParcelas as the form has it, so the dialog itself comes up. The
    // handler types 2, confirms, and checks that the dialog noted the confirmation.
    onDialog = [](QDialog *d) {
        auto *dlg = qobject_cast<TfNotaFiscal_QtdParcelasFatura *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        UserInput::typeOver(dlg->editQtdParcelas, "2");
        UserInput::clickOn(dlg->bbtOK);
        EXPECT_TRUE(dlg->bConfirmado);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.sbFecharCupom);
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
    // One forecast row for each of the two instalments typed.
    EXPECT_EQ(count("PEDIDO_COMPRA_PREV_FAT", QString("ID_PEDIDO_COMPRA = %1").arg(pedido)), 2);
    // The closed order is in the list, under the cursor.
    EXPECT_EQ(purchasingData().cdsPedidoRel->fieldByName("ID")->asInteger(), pedido);
}

// With a supplier on the order the look-up starts from that supplier's products, and the row taken
// there must end up in the barcode box.
TEST_F(PurchaseOrderScreenTest, TheProductLookupListsTheSuppliersProductsAndFillsTheBarcode)
{
    // Just the notebook is linked to supplier 3. The pencil exists too, so its absence from the
    // list shows the restriction.
    aLink(caderno, 3);
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    QStringList listados;
    onDialog = [&listados](QDialog *d) {
        auto *c = qobject_cast<TfConsultaProduto *>(d);
        if (!c)
            return int(QDialog::Rejected);
        // Read before the dialog is shown, which proves that the search had run by then and not as
        // a result of the showing.
        listados = column(productsData().cdsConsProdutoRes, "DESCRICAOLONGA");
        // The dialog opens on the supplier's products: Enter takes the row listed.
        UserInput::showWindow(c);
        UserInput::press(c->Grid, Qt::Key_Return);
        // Enter must set the dialog's confirmation flag; the handler then reports the dialog as
        // accepted.
        EXPECT_TRUE(c->Confirmou);
        return int(QDialog::Accepted);
    };
    messages->clear();
    UserInput::clickOn(form.bbLocalizaProduto);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(listados, QStringList({"CADERNO"}));
    EXPECT_EQ(form.EdtCodigoBarra->text(), "7890002");
    // The label is checked by its beginning, the supplier's name; what follows it is left open.
    EXPECT_TRUE(form.lblProduto->text().startsWith("Fornecedor: FORNECEDOR TRES")) << form.lblProduto->text().toStdString();
}

// The order's product search runs before the look-up shows: the supplier's products of every
// kind (a service included), in the order of their names, which showing the look-up keeps; the
// grid gives the company's purchase price, and the search box is left empty for a search of the
// user's.
TEST_F(PurchaseOrderScreenTest, TheProductLookupOpensOnTheSuppliersSearchWithThePurchasePrice)
{
    const int conserto = aProduct({.descricao = "CONSERTO DE CANETA", .codbar = "7890003", .servico = "S"});
    aProduct({.descricao = "BORRACHA", .codbar = "7890004"}); // another supplier's
    // The links are made with the pencil first, so a list in name order cannot come from the order
    // in which the rows were added.
    aLink(lapis, 3);
    aLink(caderno, 3);
    aLink(conserto, 3);
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    bool visto = false;
    onDialog = [&](QDialog *d) {
        auto *c = qobject_cast<TfConsultaProduto *>(d);
        if (!c)
            return int(QDialog::Rejected);
        visto = true;
        UserInput::showWindow(c);
        // The rows are read from the grid's own model after the dialog is shown, so this is what
        // the user sees and not merely what the dataset holds.
        QAbstractItemModel *linhas = c->Grid->model();
        const int descricao = c->Grid->dataModel()->columnOf("DESCRICAOLONGA");
        QStringList listados;
        for (int linha = 0; linha < linhas->rowCount(); ++linha)
            listados << linhas->index(linha, descricao).data().toString();
        // Sorted by name and with the service among them. BORRACHA has no link to supplier 3 and
        // stays out.
        EXPECT_EQ(listados, QStringList({"CADERNO", "CONSERTO DE CANETA", "LAPIS"}));
        EXPECT_EQ(linhas->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Preço de Compra");
        // The company's, not the product row's 1,50, shown with its cents.
        EXPECT_EQ(linhas->index(0, 4).data().toString(), "5,00");
        EXPECT_TRUE(c->edtPesquisa->text().isEmpty());
        EXPECT_EQ(c->cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
        // The look-up is left by its exit button, so no product is taken.
        UserInput::clickOn(c->bbSair);
        return c->result();
    };
    messages->clear();
    UserInput::clickOn(form.bbLocalizaProduto);
    // The handler refers to the local variable visto, so it is taken away once the click has
    // returned.
    onDialog = nullptr;
    // The checks above sit inside the handler and count for nothing if the look-up did not open,
    // which this line rules out.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

// Discount and surcharge are set against each other when the total is left, so that just one of
// them remains. With 24 pencils at 1.50, the total is worked out again from what remains and
// replaces the one typed.
TEST_F(PurchaseOrderScreenTest, LeavingTheTotalKeepsEitherADiscountOrASurcharge)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    // The second case leaves 0,30 - 0,10 = 0,20 of surcharge, 24 x 1.70 = 40,80. The third leaves
    // the same 0,20 as a discount, 24 x 1.30 = 31,20. In the first, 24 x 1.40 gives 33,60 whatever
    // total was typed. The last types a total of zero, which is refused, and 33,60 comes back.
    const struct
    {
        const char *desconto, *acrescimo, *total;
        const char *descontoFica, *acrescimoFica, *totalFica;
        bool recusa;
    } casos[] = {{"0,10", "0", "30,00", "0,10", "0,00", "33,60", false},
                 {"0,10", "0,30", "30,00", "0,00", "0,20", "40,80", false},
                 {"0,30", "0,10", "1,00", "0,20", "0,00", "31,20", false},
                 {"0,10", "0", "0", "0,10", "0", "33,60", true}};
    for (const auto &c : casos) {
        // The message is checked for its absence too, so one left over from an earlier case would
        // count against this one.
        messages->clear();
        // The panel keeps what the previous case left in it, so each field the calculation uses is
        // typed again.
        type(form.edtQuantidade, "2");
        type(form.edtPrecoUnitario, "1,50");
        choose(form.cBoxUnidade, "CAIXA");
        type(form.edtDesconto, c.desconto);
        type(form.edtAcrescimo, c.acrescimo);
        type(form.edtValorTotal, c.total);
        // The calculation is tied to leaving the total, which is why this field comes last.
        leave(form.edtValorTotal);
        EXPECT_EQ(form.edtDesconto->text(), c.descontoFica) << c.desconto << " " << c.acrescimo;
        EXPECT_EQ(form.edtValorTotal->text(), c.totalFica) << c.desconto << " " << c.acrescimo;
        // After a refused total the surcharge box is not compared.
        if (!c.recusa) {
            EXPECT_EQ(form.edtAcrescimo->text(), c.acrescimoFica) << c.desconto << " " << c.acrescimo;
        }
        EXPECT_EQ(messages->contains("O Valor Total não pode ser menor ou igual a zero"), c.recusa)
            << c.desconto << " " << c.acrescimo << " " << c.total;
    }
}

TEST_F(PurchaseOrderScreenTest, TheDeliveryDateSetsTheBillingDateAndTheAuthorisationFilter)
{
    // Switched on before the form is created, because the status filter is expected to be visible
    // once the form opens.
    setting("UTILIZAR_AUTORIZACAO_PEDIDO", "S");
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    EXPECT_TRUE(form.comboStatus->isVisibleTo(&form));
    novoPedido(form);
    // Barcodes take digits, letters and the dash only.
    const struct
    {
        const char *digitado, *fica;
    } codigos[] = {{"7891-A", "7891-A"}, {"78.91", "7891"}};
    // The dash stays and the point is dropped: 78.91 becomes 7891.
    for (const auto &c : codigos) {
        type(form.EdtCodigoBarra, QString::fromUtf8(c.digitado));
        EXPECT_EQ(form.EdtCodigoBarra->text(), c.fica);
    }
    // The box is emptied so that the digits tried above do not mix with the barcode scanned later.
    type(form.EdtCodigoBarra, "");

    typeDate(form.dtPrevisaoEntrega, QDate(2026, 12, 25));
    // The live record is read before anything is saved. The delivery typed as 25/12/2026 must set
    // the billing date to 10/01/2027, sixteen days later and across the end of the year.
    ClientDataSet *ds = purchasingData().cdsPEDIDO_COMPRA;
    EXPECT_EQ(ds->fieldByName("DATA_FATURAMENTO")->asDate(), QDate(2027, 1, 10));
    EXPECT_EQ(ds->fieldByName("DATA_ENTREGA")->asDate(), QDate(2026, 12, 25));
    item(form, "7890002", "1", "UNIDADE", "10,00");
    pressOn(&form, Qt::Key_F6);
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    // Read again from the table, because recording a line and saving the header could still have
    // changed the date.
    EXPECT_EQ(order(pedido, "DATA_FATURAMENTO").toDate(), QDate(2027, 1, 10));

    // A new order is not authorised: the search finds it under "Não Autorizado" only.
    for (const auto &[status, achados] : {std::pair{"Não Autorizado", 1}, std::pair{"Autorizado", 0}}) {
        choose(form.comboStatus, QString::fromUtf8(status));
        UserInput::clickOn(form.bbLocalizar);
        // The same order is searched for under both states: one row under "Não Autorizado" and
        // none under "Autorizado".
        EXPECT_EQ(purchasingData().cdsPedidoRel->recordCount(), achados) << status;
    }
}

// The same key is pressed twice on the same order, first while it is being viewed and then while
// it is being edited, and just the second press may close it.
TEST_F(PurchaseOrderScreenTest, F12ClosesOnlyAnOrderBeingEdited)
{
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890002", "1", "UNIDADE", "50,00");
    pressOn(&form, Qt::Key_F6);
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    // F6 has brought the screen back to the list, where the saved order can be picked by its row.
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    // A wait window may have taken the activation; the user is back on the screen.
    const auto f12 = [&form] {
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        pressOn(&form, Qt::Key_F12);
    };
    UserInput::press(form.Grid, Qt::Key_Return); // viewing it
    f12();
    // The stored status is what counts: a key that was ignored leaves it at 'N'.
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "N");
    // F2 puts the order shown into editing, the state in which F12 is allowed to close it.
    pressOn(&form, Qt::Key_F2);
    f12();
    EXPECT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S");
}

// The look-up must fill the code, the name beside it and the record itself; a code that was merely
// displayed would be lost on saving.
TEST_F(PurchaseOrderScreenTest, TheSupplierLookupFillsTheOrdersSupplier)
{
    aSupplier(4, "FORNECEDOR QUATRO");
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    // F1 alone and not novoPedido(), which would already have typed supplier 3.
    pressOn(&form, Qt::Key_F1);
    onDialog = [](QDialog *d) {
        auto *c = qobject_cast<TfConsultaFornecedor *>(d);
        if (!c)
            return int(QDialog::Rejected);
        c->show();
        // The search field and the type of search are chosen before the text is searched, because
        // the look-up works with whatever is selected at that moment.
        choose(c->cbxCampos, "Nome Fantasia");
        chooseRow(c->cboxTipoConsulta, 0);
        return UserInput::searchAndPick(c, "FORNECEDOR QUATRO");
    };
    UserInput::clickOn(form.bbLocalizaCliente);
    EXPECT_EQ(form.DBEditIDFornecedor->text(), "4");
    EXPECT_EQ(form.edtNomeFornecedor->text(), "FORNECEDOR QUATRO");
    EXPECT_EQ(purchasingData().cdsPEDIDO_COMPRA->fieldByName("ID_FORNECEDOR")->asInteger(), 4);
}

// An altered line is written with its product's taxes, as a new one is: 2 x 10,00 at 18 %
// (ICMS 3,60, ICMS-ST rate 5) altered to 3 keeps 18 % and stores 30,00 x 18 % = 5,40, and the
// entry nota made from the order takes that base and that credit.
TEST_F(PurchaseOrderScreenTest, AnAlteredLineKeepsItsTaxesIntoTheEntryNota)
{
    db().execute("update or insert into ICMS (ID, PORCICMS) values (1, 18)");
    // The product points to the 18 % rate just stored and has an ICMS-ST rate of its own, 5. Both
    // have to be found on the line after it is altered.
    db().execute("update PRODUTO set ID_ICMS = 1, TAXA_ICMS_ST = 5 where ID = :pa0", {caderno});
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    // 2 x 10.00 = 20.00, and 18 % of that is the 3.60 expected below.
    item(form, "7890002", "2", "UNIDADE", "10,00");
    const int pedido = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    // Queries the table on each call, so the same lambda gives the values before and after the
    // alteration.
    auto linha = [&](const char *coluna) {
        return scalar(QString("select %1 from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0 "
                              "and ID = 1").arg(coluna), {pedido}).toDouble();
    };
    EXPECT_DOUBLE_EQ(linha("VALOR_ICMS"), 3.60);

    // Altered from the grid's menu, as its caption tells (the record page scrolled to it).
    for (QWidget *w = form.GridItens->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(form.GridItens);
    // The row is selected first, because the menu is opened at the centre of the grid's current
    // row.
    ASSERT_TRUE(clickRowOf(form.GridItens, "ID", 1));
    UserInput::chooseInContextMenu(form.GridItens, form.AlterarItem1,
                                   form.GridItens->visualRect(form.GridItens->currentIndex()).center());
    // While a line is being altered its barcode is locked, so the line cannot be turned into
    // another product.
    EXPECT_FALSE(form.EdtCodigoBarra->isEnabled());
    type(form.edtQuantidade, "3");
    leave(form.edtQuantidade);
    UserInput::clickOn(form.btGravarItem);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(linha("QUANTIDADE"), 3);
    EXPECT_DOUBLE_EQ(linha("TAXA_ICMS"), 18);
    // The base must grow with the quantity, 3 x 10.00 = 30; the old base of 20 would mean that the
    // taxes had not been worked out again.
    EXPECT_DOUBLE_EQ(linha("BASE_ICMS"), 30);
    EXPECT_DOUBLE_EQ(linha("VALOR_ICMS"), 5.40);
    EXPECT_DOUBLE_EQ(linha("TAXA_ICMS_ST"), 5);

    // F12 closes the order before the nota is made from it. The ASSERT ends the test if the
    // closing failed, as the checks on the nota would say nothing then.
    pressOn(&form, Qt::Key_F12);
    ASSERT_EQ(order(pedido, "STATUS_PEDIDO").toString(), "S") << messages->texts().join('\n').toStdString();
    // The answer is queued before the menu is used, since the export asks for confirmation while
    // the click is still being handled.
    messages->answerYes();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    // The order keeps the ID of the nota made from it, and through that ID the nota's items are
    // found.
    const int nota = order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    ASSERT_GT(nota, 0) << messages->texts().join('\n').toStdString();
    // The nota must repeat the altered line, base 30 and credit 5.40, and not the 20 and 3.60 it
    // had when first recorded.
    EXPECT_DOUBLE_EQ(scalar("select BASE_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {nota})
                         .toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar("select VALOR_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {nota})
                         .toDouble(), 5.40);
    EXPECT_DOUBLE_EQ(scalar("select TAXA_ICMS from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {nota})
                         .toDouble(), 18);
}

// The alteration refuses what a new line refuses: a barcode no longer the company's product,
// and a product made a service since.
TEST_F(PurchaseOrderScreenTest, AnAlterationRefusesAProductGoneOrMadeAService)
{
    // The line is recorded while the product is still valid, and the product is changed in the
    // database afterwards, so that only the attempt to alter the line can notice it.
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    novoPedido(form);
    item(form, "7890002", "2", "UNIDADE", "10,00");
    // The grid shows what the buyer follows: received, still to receive, the rates and status.
    QStringList titulos;
    for (int c = 0; c < form.GridItens->dataModel()->columnCount(); ++c)
        titulos << form.GridItens->dataModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The order of the headings matters too: Status is the last of the twelve, which is the column
    // 11 read below.
    EXPECT_EQ(titulos, QStringList({"ID", "Código", "Descrição", "Qtde.", "Recebido", "A Receber",
                                    "Unidade", "Preço", "% Desconto", "% Acréscimo",
                                    "Sub-Total Liquido", "Status"}));
    ASSERT_TRUE(clickRowOf(form.GridItens, "ID", 1));
    EXPECT_EQ(form.GridItens->dataModel()->index(0, 11).data().toString(), "Não Autorizado");
    // The product becomes a service after its line was stored. The line itself is not touched.
    db().execute("update PRODUTO set SERVICO = 'S' where ID = :pa0", {caderno});
    ASSERT_TRUE(clickRowOf(form.GridItens, "ID", 1));
    UserInput::press(form.GridItens, Qt::Key_Return);
    EXPECT_TRUE(messages->contains("Atenção...\rCódigo de barra está definido como \"SERVIÇO\"."))
        << messages->texts().join('\n').toStdString();
    // The barcode box is still enabled, which shows that the alteration did not begin; a line
    // under alteration has it locked.
    EXPECT_TRUE(form.EdtCodigoBarra->isEnabled());
    messages->clear();
    // The line's product now has another barcode. It is still a service, but the message expected
    // is that the code was not found, so the search for the barcode comes before the check for a
    // service.
    db().execute("update PRODUTO set CODBAR = '7899999' where ID = :pa0", {caderno});
    // The grid still has the line as its current row, so Return tries the same alteration again
    // without another click.
    UserInput::press(form.GridItens, Qt::Key_Return);
    EXPECT_TRUE(messages->contains(
        "Atenção...\rCódigo de barra não encontrado ou não pertence ao Fornecedor."));
    EXPECT_TRUE(form.EdtCodigoBarra->isEnabled());
}
