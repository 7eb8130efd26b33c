// The purchase order screen's replication, entry nota exports, related items and pre-billing
// tabs, driven as the buyer does; and the billing places registry.
#include "ProductScreens.h"
#include "products/purchasing/PurchasingData.h"
#include "products/warehouse/WarehouseData.h"
#include "support/Printers.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "customers/ConsultaFornecedor.h"
#include "data/FinanceLookups.h"
#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "products/purchasing/PedidoCompraServico.h"
#include "products/purchasing/PedidoFornecedor.h"
#include "products/purchasing/PracaFaturamento.h"
#include "products/purchasing/SaldarPedido.h"
#include "screens/ConsultaProduto.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace PedidoCompraServico;

// Seeds the suppliers, carrier, units and products that the orders refer to. Message boxes are
// answered in advance through messages, which also keeps their texts, and onDialog plays the user
// in a modal dialog, its return value being the dialog's result. Both must be set before the click
// that needs them.
class PurchaseOrderExportScreen : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        aSupplier(4, "FORNECEDOR QUATRO");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (1, 'TRANSPORTES', 'TRANSPORTES LTDA', -1, 'S')");
        // "update or insert" works whether or not the unit already exists.
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) "
                     "values (2, 'CAIXA', 12)");
        lapis = aProduct({.descricao = "LAPIS", .codbar = "7890001"});
        caderno = aProduct({.descricao = "CADERNO", .codbar = "7890002"});
        borracha = aProduct({.descricao = "BORRACHA", .codbar = "7890003"});
        // The related item test relies on this unit: an item chosen in the lookup is expected to
        // be stored with unit 1.
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1, PRCUSTO = 1.00");
    }
    // An order of today for supplier 3: notebooks and two boxes of pencils, closed "A Vista"
    // unless asked open.
    int anOrder(bool fechar = true)
    {
        // The id is needed before the insert because the items and the closing use it too.
        const int id = serverConnections().GenID("PEDIDO_COMPRA");
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, STATUS_AUTORIZACAO, "
                     "DATA_EMISSAO, DATA_FATURAMENTO, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO, "
                     "VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_FRETE) values (:pa0, 1, 3, '1.102', 1, 7, "
                     "0, 'N', current_date, current_date, 'N', 'N', '0', 0, 0, 0)",
                     {id});
        // The same struct serves both items, so the fiscal codes set here also go with the second
        // one.
        ItemPedido i;
        i.cfop = "1.102";
        i.cst = "000";
        i.ncm = "61091000";
        i.idProduto = caderno;
        i.quantidade = 3;
        i.valorUnitario = 10;
        i.idUnidadeMedida = 1;
        GravarItemPedido(id, 0, i);
        i.idProduto = lapis;
        i.quantidade = 2;
        i.multiplicador = 12;
        i.valorUnitario = 1.50;
        i.desconto = 0.10;
        i.idUnidadeMedida = 2;
        GravarItemPedido(id, 0, i);
        if (fechar) {
            // An empty text means the order was closed; otherwise it holds the refusal. EXPECT is
            // used because ASSERT cannot be used in a function that returns a value.
            EXPECT_EQ(FecharPedido(id, 1, 7), "");
        }
        return id;
    }
    // The screen with today's orders, the given one opened on the record page.
    void openOrder(TfPedidoFornecedor &form, int pedido)
    {
        // A failed ASSERT ends only this helper, not the test that called it.
        open(form, "ac_pedido_compras");
        ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
        UserInput::press(form.Grid, Qt::Key_Return);
        ASSERT_EQ(form.DBEditID->text(), QString::number(pedido));
    }
    QVariant order(int id, const char *column)
    {
        // A column name cannot be a bound parameter, so it is put into the text. Each call reads
        // the database again, so it shows what the screen really wrote.
        return scalar(QString("select %1 from PEDIDO_COMPRA where ID = :pa0").arg(column), {id});
    }
    int lapis = 0, caderno = 0, borracha = 0;
};

// Goes through the refusals in turn, with no order open, with an order not closed and with the
// question answered no, then exports once and checks that a second export is refused.
TEST_F(PurchaseOrderExportScreen, TheWholeOrderGoesToAnEntryNotaOnceFromTheRecordPage)
{
    const int aberto = anOrder(false);
    const int pedido = anOrder();
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    // From the search page nothing is exported (the exports are items of the toolbar's
    // "NF. Entrada" menu).
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    EXPECT_TRUE(messages->contains("Abra o pedido para ser exportado."));

    ASSERT_TRUE(clickRowOf(form.Grid, "ID", aberto));
    UserInput::press(form.Grid, Qt::Key_Return);
    // Clearing first makes sure the text found below comes from this attempt and not from an
    // earlier one.
    messages->clear();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    EXPECT_TRUE(messages->contains("Pedido NÃO está validado, não pode ser exportado."));
    EXPECT_EQ(count("NOTAFISCAL"), 0);

    pressOn(&form, Qt::Key_F4); // back to the search page
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);
    messages->clear();
    // Answering no to the question must leave no nota behind.
    messages->answerNo();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    messages->answerYes();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    // The order keeps the id of the nota it was exported to, and 0 or null means none.
    const int nota = order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    ASSERT_GT(nota, 0);
    EXPECT_TRUE(messages->contains(QString("Pedido exportado para a Nota Fiscal de Entrada Número: %1").arg(nota)))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select QUANTIDADE from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = 2", {nota})
                  .toDouble(),
              24);
    // The open record page shows the new state without being opened again.
    EXPECT_EQ(form.lblSaldo->text(), "SALDADO");
    messages->clear();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    EXPECT_TRUE(messages->contains("Pedido ja saldado, não pode ser exportado."));
    // Still the one nota from the accepted export.
    EXPECT_EQ(count("NOTAFISCAL"), 1);
}

// Delivers one box first and the rest afterwards. The order's lines count boxes while the nota's
// items count units, so the same delivery reads as 1 on one side and 12 on the other.
TEST_F(PurchaseOrderExportScreen, APartialExportGoesThroughTheSettlementDialog)
{
    const int pedido = anOrder();
    TfPedidoFornecedor form;
    openOrder(form, pedido);
    QStringList linhas;
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TFSaldarPedido *>(d);
        // A dialog of another kind is dismissed. The cast to int gives this return the same type
        // as dlg->result(), which the lambda's deduced return type requires.
        if (!dlg)
            return int(QDialog::Rejected);
        EXPECT_EQ(dlg->iIDPedido, pedido);
        ClientDataSet *itens = purchasingData().cdsPedido_Compra_Item;
        for (itens->first(); !itens->eof(); itens->next())
            linhas << itens->fieldByName("ID")->asString();
        // One box of the two arrived: its line clicked and the quantity typed below.
        dlg->show();
        EXPECT_TRUE(itens->locate("ID", 2));
        // recNo counts from 1 and the grid's rows from 0.
        clickCell(dlg->DBGridItens, itens->recNo() - 1);
        UserInput::typeAndLeave(dlg->edtQuantidadeEntregue, "1");
        screenshotIfAsked(dlg, "saldar-pedido");
        UserInput::clickOn(dlg->bbOK);
        return dlg->result();
    };
    messages->answerYes();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.riNFEntrada);
    EXPECT_EQ(linhas, QStringList({"1", "2"}));
    const int nota = order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    ASSERT_GT(nota, 0);
    // The notebooks had no delivered quantity, so they make no item on this nota.
    EXPECT_EQ(count("NOTAFISCAL_ITEM", QString("ID_NOTAFISCAL = %1").arg(nota)), 1);
    EXPECT_EQ(scalar("select QUANTIDADE from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {nota}).toDouble(), 12);
    // The balance is kept in boxes: 2 ordered less 1 delivered.
    EXPECT_EQ(scalar("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0 and ID = 2",
                     {pedido}).toDouble(),
              1);

    // The next time the dialog offers only what is left; settling every line marks the order.
    linhas.clear();
    // Replaces the first handler; linhas was emptied so that it holds only what the second opening
    // lists.
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TFSaldarPedido *>(d);
        dlg->show();
        ClientDataSet *itens = purchasingData().cdsPedido_Compra_Item;
        for (itens->first(); !itens->eof(); itens->next())
            linhas << itens->fieldByName("ID")->asString();
        // Settling all lines asks for confirmation, so this answer is given before the click.
        messages->answerYes();
        UserInput::clickOn(dlg->btnSaldarTodos);
        UserInput::clickOn(dlg->bbOK);
        return dlg->result();
    };
    messages->answerYes();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.riNFEntrada);
    // Both lines are listed again, since the notebooks are wholly pending and one box of pencils
    // is still due.
    EXPECT_EQ(linhas, QStringList({"1", "2"}));
    // The order's column points to the latest nota, so it must differ from the first export's.
    const int nota2 = order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    ASSERT_NE(nota2, nota);
    // The notebooks (3) and the other box (12) go; the first box does not go again.
    QSqlQuery q = db().query("select QUANTIDADE from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 order by ID",
                             {nota2});
    QList<double> quantidades;
    while (q.next())
        quantidades << q.value(0).toDouble();
    EXPECT_EQ(quantidades, QList<double>({3, 12}));
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
}

// A delivered quantity typed lower than what a nota took already is refused in the dialog,
// which stays open: one box of pencils delivered makes 12 pencils once, however the quantity is
// typed afterwards. Freight, insurance and other expenses go with the products each nota takes
// (the order's products: 3 x 10,00 + 2 x 12 x 1,50 = 66,00), and the notas add up to them.
TEST_F(PurchaseOrderExportScreen, EachNotaTakesOnlyNewDeliveriesAndItsShareOfTheFreight)
{
    // Left open so that the expenses can be set before closing. The order then has 66,00 of
    // products to share them over.
    const int pedido = anOrder(false);
    db().execute("update PEDIDO_COMPRA set VALOR_FRETE = 6.60, VALOR_SEGURO = 3.30, "
                 "OUTRAS_DESPESAS_ACESSORIAS = 1.00 where ID = :pa0",
                 {pedido});
    ASSERT_EQ(FecharPedido(pedido, 1, 7), "");
    TfPedidoFornecedor form;
    openOrder(form, pedido);
    // Each time: the quantities typed line by line, as a user clicks a row and types below.
    QList<std::pair<int, QString>> digitar;
    // Set for the attempt expected to be refused: the dialog then stays visible after OK and has
    // to be closed with Cancel.
    bool cancelar = false;
    QStringList recusas;
    // The handler reads digitar and cancelar by reference, so each stage below changes those
    // instead of installing a new handler.
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TFSaldarPedido *>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->show();
        ClientDataSet *itens = purchasingData().cdsPedido_Compra_Item;
        for (const auto &[linha, quantidade] : digitar) {
            EXPECT_TRUE(itens->locate("ID", linha));
            clickCell(dlg->DBGridItens, itens->recNo() - 1);
            UserInput::typeAndLeave(dlg->edtQuantidadeEntregue, quantidade);
        }
        // Emptied just before OK, so recusas holds only the messages that OK itself raised.
        messages->clear();
        UserInput::clickOn(dlg->bbOK);
        recusas = messages->texts();
        if (cancelar && dlg->isVisible())
            UserInput::clickOn(dlg->bbCancelar);
        return dlg->result();
    };
    // Returns the order's latest nota. After a refused export that is still the earlier one, so
    // the refusal is checked by counting notas instead.
    auto exportar = [&] {
        messages->answerYes();
        UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.riNFEntrada);
        return order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    };
    auto valor = [&](int nota, const char *coluna) {
        return scalar(QString("select %1 from NOTAFISCAL where ID = :pa0").arg(coluna), {nota})
            .toDouble();
    };
    auto lapisNaNota = [&](int nota) {
        // A sum over no rows is null, and coalesce turns it into 0.
        return scalar("select coalesce(sum(QUANTIDADE), 0) from NOTAFISCAL_ITEM where "
                      "ID_NOTAFISCAL = :pa0 and ID_PRODUTO = :pa1",
                      {nota, lapis})
            .toDouble();
    };

    digitar = {{2, "1"}};
    const int primeira = exportar();
    ASSERT_GT(primeira, 0);
    EXPECT_EQ(lapisNaNota(primeira), 12);
    // 18,00 of 66,00: freight 6,60 -> 1,80; insurance 3,30 -> 0,90; others 1,00 -> 0,27.
    EXPECT_DOUBLE_EQ(valor(primeira, "VALOR_FRETE"), 1.80);
    // Insurance and other expenses go to columns of their own. The total checked below takes in
    // only the freight: 18,00 - 1,20 + 1,80 = 18,60.
    EXPECT_DOUBLE_EQ(valor(primeira, "VALOR_SEGURO"), 0.90);
    EXPECT_DOUBLE_EQ(valor(primeira, "OUTRAS_DESPESAS_ACESSORIAS"), 0.27);
    // The box's 18,00 less its discount of 0,10 a pencil (1,20), plus the freight's share.
    EXPECT_DOUBLE_EQ(valor(primeira, "VALOR_TOTAL_NOTA"), 18.60);

    // The box lowered to nothing: refused, the dialog kept open, no nota made.
    const int notas = count("NOTAFISCAL");
    // One box was already exported, so 0 is below the lowest quantity the dialog accepts for this
    // line.
    digitar = {{2, "0"}};
    cancelar = true;
    exportar();
    EXPECT_EQ(recusas, QStringList{"Atenção...\rO item LAPIS já foi exportado para nota de entrada "
                                   "com 1 entregue(s): a quantidade entregue não pode ser menor."});
    EXPECT_EQ(count("NOTAFISCAL"), notas);
    // The next attempt should be accepted, and its dialog must close by OK alone.
    cancelar = false;

    // Everything delivered: the notebooks and the second box only, and the rest of each expense.
    digitar = {{1, "3"}, {2, "2"}};
    const int segunda = exportar();
    ASSERT_NE(segunda, primeira);
    // Both boxes are now delivered, but one went with the first nota, so 12 pencils go and not 24.
    EXPECT_EQ(lapisNaNota(segunda), 12);
    // Over all the notas of the order the pencils add up to the 24 ordered, so no box went twice.
    EXPECT_EQ(scalar("select coalesce(sum(i.QUANTIDADE), 0) from NOTAFISCAL_ITEM i join NOTAFISCAL n "
                     "on n.ID = i.ID_NOTAFISCAL where n.ID_PEDIDO = :pa0 and i.ID_PRODUTO = :pa1",
                     {pedido, lapis})
                  .toDouble(),
              24);
    // What the first nota left over: 6,60 - 1,80 = 4,80, 3,30 - 0,90 = 2,40 and 1,00 - 0,27 =
    // 0,73.
    EXPECT_DOUBLE_EQ(valor(segunda, "VALOR_FRETE"), 4.80);
    EXPECT_DOUBLE_EQ(valor(segunda, "VALOR_SEGURO"), 2.40);
    EXPECT_DOUBLE_EQ(valor(segunda, "OUTRAS_DESPESAS_ACESSORIAS"), 0.73);
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
}

// Under a real profile that may do everything on purchase orders but nothing on entry notas,
// neither export of the order makes a nota, and the settlement dialog does not open: what they
// write is an entry nota. With the entry notas' right to insert, the nota is recorded under the
// user who exported it (not the order's) with its audit row.
TEST_F(PurchaseOrderExportScreen, ExportingNeedsTheEntryNotasRightAndRecordsTheUserWhoDidIt)
{
    const int pedido = anOrder();
    // anOrder writes user 7 on the order. With 0 here, a 7 on the nota can only come from the user
    // doing the export.
    db().execute("update PEDIDO_COMPRA set ID_USUARIO = 0 where ID = :pa0", {pedido});
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'COMPRAS', 'COMPRAS')");
    // User 7 stops being an administrator, so the rights of profile 5 apply.
    db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    // Consulting is always granted, while inserir sets the insert, delete, change and print
    // rights. Matching on profile and name makes a repeated call update the row instead of adding
    // one.
    const auto permitir = [this](const QString &acao, const QString &inserir) {
        db().execute("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, "
                     "PERMISSAO, INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (5, :pa0, "
                     ":pa0, 'Movimento', 'V', :pa1, :pa1, :pa1, 'V', :pa1) matching (PKIDPERFIL, NOME)",
                     {acao, inserir});
    };
    permitir("ac_pedido_compras", "V");
    TfPedidoFornecedor form;
    openOrder(form, pedido);
    int dialogos = 0;
    // Only counts and shows a dialog should one appear; the loop below expects none to be asked
    // for.
    onDialog = [&](QDialog *d) {
        ++dialogos;
        d->show();
        return d->isVisible() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const QString recusa = "Atenção... O seu perfil de usuário não permite incluir registros na "
                           "tela \"Nota de Entrada\".\nSolicite a liberação ao administrador do "
                           "sistema.";
    for (QAction *exportacao : {form.ParaNFEntradaTotal1, form.riNFEntrada}) {
        // Tells which of the two exports failed, as both run through the same assertions.
        SCOPED_TRACE(exportacao->objectName().toStdString());
        messages->clear();
        messages->answerYes();
        UserInput::chooseInButtonMenu(form.tbtnNFEntrada, exportacao);
        EXPECT_TRUE(messages->contains(recusa)) << messages->texts().join('\n').toStdString();
        EXPECT_EQ(dialogos, 0);
    }
    {
        messages->clear();
        // Opened directly, without the menu, to check that the dialog also refuses on its own
        // account.
        TFSaldarPedido saldar(&form);
        saldar.iIDPedido = pedido;
        saldar.show();
        EXPECT_FALSE(saldar.isVisible());
        // Lets pending events run before the messages are read.
        QTest::qWait(0);
        EXPECT_TRUE(messages->contains(recusa)) << messages->texts().join('\n').toStdString();
    }
    EXPECT_EQ(count("NOTAFISCAL"), 0);
    EXPECT_EQ(order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt(), 0);

    // The right is granted while the form stays open, so the export must look it up when it is
    // used and not when the screen opens.
    permitir("ac_mov_nfentrada", "V");
    messages->clear();
    messages->answerYes();
    UserInput::chooseInButtonMenu(form.tbtnNFEntrada, form.ParaNFEntradaTotal1);
    const int nota = order(pedido, "ID_NOTAFISCAL_EXPORTADO").toInt();
    ASSERT_GT(nota, 0) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select ID_USUARIO from NOTAFISCAL where ID = :pa0", {nota}).toInt(), 7);
    // The space after the id ends the number, so that nota 1 does not match the audit row of nota
    // 10.
    EXPECT_EQ(scalar("select count(*) from LOG where TABELA = 'NotaFiscal' and ACAO = 'I' and "
                     "ID_USUARIO = 7 and CAMPOS starting with :pa0",
                     {QString("ID Inseridos: ID:%1 ").arg(nota)})
                  .toInt(),
              1);
}

// Covers the refusal from the search page, the supplier lookup cancelled, and a replica made for
// another supplier.
TEST_F(PurchaseOrderExportScreen, ReplicatingAsksTheSupplierAndShowsTheReplica)
{
    const int pedido = anOrder();
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    UserInput::clickOn(form.tbtnAuxiliar);
    EXPECT_TRUE(messages->contains("Abra o pedido para ser exportado."));
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);

    // Cancelling the supplier lookup leaves everything as it was.
    onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    // The question is answered yes, so it is the cancelled lookup alone that stops the replica.
    messages->answerYes();
    UserInput::clickOn(form.tbtnAuxiliar);
    EXPECT_EQ(count("PEDIDO_COMPRA"), 1);

    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaFornecedor *>(d)) {
            c->show();
            choose(c->cbxCampos, "Nome Fantasia");
            chooseRow(c->cboxTipoConsulta, 0);
            return UserInput::searchAndPick(c, "FORNECEDOR QUATRO");
        }
        return int(QDialog::Rejected);
    };
    messages->answerYes();
    UserInput::clickOn(form.tbtnAuxiliar);
    // The newest order has the highest id. If no replica was made this is the original, and the
    // next line stops the test.
    const int replica = scalar("select max(ID) from PEDIDO_COMPRA").toInt();
    ASSERT_NE(replica, pedido);
    EXPECT_EQ(order(replica, "ID_FORNECEDOR").toInt(), 4);
    // The source is closed, but the replica starts again with the status anOrder writes before
    // closing.
    EXPECT_EQ(order(replica, "STATUS_PEDIDO").toString(), "N");
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM", QString("ID_PEDIDO_COMPRA = %1").arg(replica)), 2);
    // The screen moves on to the replica, with its new supplier shown.
    EXPECT_EQ(form.DBEditID->text(), QString::number(replica));
    EXPECT_EQ(form.edtNomeFornecedor->text(), "FORNECEDOR QUATRO");
}

// Follows a related item through entry, receipt, change and deletion. The order counts as settled
// while the received quantity covers the quantity entered, and goes back when it no longer does.
TEST_F(PurchaseOrderExportScreen, RelatedItemsAreEnteredReceivedAndSettleTheOrder)
{
    const int pedido = anOrder();
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    // A new order not written yet takes no related items.
    pressOn(&form, Qt::Key_F1);
    clickTab(form.PaginaExtra, form.tabProdRelac);
    clickInView(form.spbInserirRelac);
    EXPECT_TRUE(messages->contains("Grave o pedido antes de incluir produtos relacionados."));
    EXPECT_FALSE(form.panelRelac->isEnabled());
    // Leaves the new order before searching for the existing one.
    pressOn(&form, Qt::Key_F5);
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);
    clickTab(form.PaginaExtra, form.tabProdRelac);
    // Opening an order does not open the entry fields; they wait for the insert button.
    EXPECT_FALSE(form.panelRelac->isEnabled());
    EXPECT_FALSE(form.sbSalvarRelac->isEnabled());

    clickInView(form.spbInserirRelac);
    EXPECT_TRUE(form.panelRelac->isEnabled());
    // No second insert can start while one is being entered.
    EXPECT_FALSE(form.spbInserirRelac->isEnabled());
    // A closed order's barcode entry is refused.
    UserInput::scan(form.EdtCodBarRelac, "7890003");
    EXPECT_TRUE(messages->contains("Pedido fechado, não pode ser alterado."));
    // The order is reopened through the service and not on the screen, so the next line reloads
    // it. Without that the screen would go on working with the closed order.
    ASSERT_EQ(ReabrirPedido(pedido, 7), "");
    purchasingData().SelecionaPedidoID(pedido);
    messages->clear();
    UserInput::scan(form.EdtCodBarRelac, "9999");
    EXPECT_TRUE(messages->contains("Código de barra não encontrado."));
    UserInput::scan(form.EdtCodBarRelac, "7890003");
    EXPECT_TRUE(form.labelDescricaoFornecedorRelac->text().startsWith("Produto: BORRACHA  | Estoque: "));
    type(form.edtQtdeRelac, "4");
    // Received equals entered, 4 of 4, which is what settles the order when the item is saved.
    type(form.edtQtdeRecebido, "4");
    messages->clear();
    clickInView(form.sbSalvarRelac);
    EXPECT_TRUE(messages->contains("Item salvo com sucesso!"));
    EXPECT_TRUE(messages->contains("Pedido Saldado!"));
    // The related item alone settles the order here, although nothing was exported for its own two
    // lines.
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "S");
    EXPECT_EQ(warehouseData().cdsConsPedidoItemRelac->recordCount(), 1);
    EXPECT_FALSE(form.panelRelac->isEnabled());
    screenshot(&form, "pedido-produtos-relacionados");

    // Lowering the received quantity unsettles it.
    clickInView(form.spbAlterarRelac);
    // Changing an item loads its values but locks the barcode, so the product stays and only the
    // quantities can be edited.
    EXPECT_EQ(form.EdtCodBarRelac->text(), "7890003");
    EXPECT_FALSE(form.EdtCodBarRelac->isEnabled());
    EXPECT_EQ(form.edtQtdeRelac->text(), "4");
    type(form.edtQtdeRecebido, "1");
    messages->clear();
    clickInView(form.sbSalvarRelac);
    EXPECT_FALSE(messages->contains("Pedido Saldado!"));
    // With 1 of 4 received the order is unsettled again.
    EXPECT_EQ(order(pedido, "SALDADO").toString(), "N");
    EXPECT_EQ(scalar("select QTDE_RECEBIDO from PEDIDO_ITEM_RELAC where ID_PEDIDO_COMPRA = :pa0", {pedido})
                  .toDouble(),
              1);

    messages->answerYes();
    clickInView(form.spbExcluirRelac);
    EXPECT_EQ(count("PEDIDO_ITEM_RELAC"), 0);
    messages->clear();
    // With the list empty the button only reports that there is nothing to delete.
    clickInView(form.spbExcluirRelac);
    EXPECT_TRUE(messages->contains("Nenhum registro para ser excluido!"));
}

// Chooses the related item in the product lookup instead of by barcode. The lookup is tried on a
// closed order, then confirmed without a row, then with a row.
TEST_F(PurchaseOrderExportScreen, TheProductLookupChoosesARelatedItem)
{
    const int pedido = anOrder();
    TfPedidoFornecedor form;
    openOrder(form, pedido);
    clickTab(form.PaginaExtra, form.tabProdRelac);
    clickInView(form.spbInserirRelac);
    clickInView(form.BitBtn1);
    // The lookup button refuses a closed order with a text of its own, different from the one for
    // a scanned barcode.
    EXPECT_TRUE(messages->contains("Pedido Validado, não pode ser alterado."));
    ASSERT_EQ(ReabrirPedido(pedido, 7), "");
    purchasingData().SelecionaPedidoID(pedido);

    // Confirmed without rows (Enter on the empty grid): nothing chosen.
    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaProduto *>(d)) {
            UserInput::showWindow(c);
            EXPECT_EQ(c->Grid->model()->rowCount(), 0);
            UserInput::press(c->Grid, Qt::Key_Return);
            // The lookup reports a confirmation even without a row, so the order screen has to
            // check for itself that a product was found.
            EXPECT_TRUE(c->Confirmou);
        }
        return int(QDialog::Accepted);
    };
    messages->clear();
    clickInView(form.BitBtn1);
    EXPECT_TRUE(messages->contains("Nenhum registro encontrado."));
    // The barcode stays empty, so no product is carried over from the empty lookup.
    EXPECT_EQ(form.EdtCodBarRelac->text(), "");

    onDialog = [](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaProduto *>(d)) {
            c->show();
            choose(c->cbxCampos, "Código de Barra");
            chooseRow(c->cboxTipoConsulta, 0);
            type(c->edtPesquisa, "7890003");
            UserInput::clickOn(c->bbLocalizar);
            UserInput::press(c->Grid, Qt::Key_Return); // the row found, taken
            EXPECT_TRUE(c->Confirmou);
        }
        return int(QDialog::Accepted);
    };
    clickInView(form.BitBtn1);
    // After the lookup the label starts with the supplier, while after a scan it starts with the
    // product.
    EXPECT_TRUE(form.labelDescricaoFornecedorRelac->text().startsWith("Fornecedor: "));
    EXPECT_EQ(form.EdtCodBarRelac->text(), "7890003");
    type(form.edtQtdeRelac, "2");
    clickInView(form.sbSalvarRelac);
    EXPECT_EQ(scalar("select ID_PRODUTO from PEDIDO_ITEM_RELAC where ID_PEDIDO_COMPRA = :pa0", {pedido}).toInt(),
              borracha);
    // Nothing was typed for the unit; 1 is the one SetUp gave the products.
    EXPECT_EQ(scalar("select ID_UNIDADEMEDIDA from PEDIDO_ITEM_RELAC where ID_PEDIDO_COMPRA = :pa0", {pedido})
                  .toInt(),
              1);
}

// Closes an order in two instalments and edits the second one on the tab. The changes must reach
// the row of PARCELA 2 in the database.
TEST_F(PurchaseOrderExportScreen, ThePreBillingTabEditsTheForecast)
{
    const int pedido = anOrder(false);
    // The payment form is changed while the order is still open, because closing is what creates
    // the instalments.
    db().execute("update PEDIDO_COMPRA set FORMA_PAGAMENTO = '1' where ID = :pa0", {pedido});
    // The 2 is the number of instalments, and the tab is expected to list that many rows.
    ASSERT_EQ(FecharPedido(pedido, 2, 7), "");
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (92, 'DUPLICATA')");
    TfPedidoFornecedor form;
    openOrder(form, pedido);
    // Reopened so that the list of document types includes the one just inserted.
    financeLookups().cdsTipoDocumento->close();
    financeLookups().cdsTipoDocumento->open();
    clickTab(form.PaginaExtra, form.tshHistorio);
    ClientDataSet *prev = purchasingData().cdsPEDIDO_COMPRA_PREV_FAT;
    ASSERT_EQ(prev->recordCount(), 2);
    EXPECT_EQ(form.PaginaExtra->tabText(form.PaginaExtra->indexOf(form.tshHistorio)), "Pré Faturamento");
    screenshot(&form, "pedido-pre-faturamento");
    // The last instalment clicked in the list, its value and document type changed beside it.
    clickCell(form.JvDBUltimGrid2, prev->recordCount() - 1);
    // Confirms that the click moved the dataset to the second instalment, since the fields beside
    // the list edit the current row.
    ASSERT_EQ(prev->recNo(), 2);
    // The value is typed with a decimal comma.
    UserInput::typeAndLeave(form.edtValorParcela, "40,00");
    chooseKey(form.cbTipoDocumento, 92);
    clickInView(form.sbSalvarAlteacaoVencimentos);
    EXPECT_EQ(scalar("select VALOR from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = :pa0 and PARCELA = 2",
                     {pedido}).toDouble(),
              40.0);
    EXPECT_EQ(scalar("select ID_TIPO_DOCUMENTO from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = :pa0 "
                     "and PARCELA = 2", {pedido}).toInt(),
              92);
}

// Choosing a municipality fills in the state. An unknown state is reported, an empty one is not,
// and the place is then saved with the last choice.
TEST_F(PurchaseOrderExportScreen, BillingPlacesKeepTheStateOfTheirMunicipality)
{
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (1, 'CURITIBA', "
                 "'CURITIBA', 'PR')");
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (2, 'ERRADA', "
                 "'ERRADA', 'XX')");
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) values (3, 'SEM UF', "
                 "'SEM UF', '')");
    TfPracaFaturamento form;
    open(form, "ac_praca_faturamento");
    pressOn(&form, Qt::Key_F1);
    // A new record starts with the focus on its id field.
    EXPECT_EQ(form.focusWidget(), form.DBEditID);
    type(form.DBEditLocal, "matriz");
    // The order matters: CURITIBA comes last, so the record saved after the loop has a valid
    // state.
    const struct
    {
        const char *municipio;
        const char *uf;
        bool recusa;
    } casos[] = {{"ERRADA", "XX", true}, {"SEM UF", "", false}, {"CURITIBA", "PR", false}};
    for (const auto &c : casos) {
        // Without this, the refusal from ERRADA would still be found in the cases after it.
        messages->clear();
        choose(form.dblIDMunicipio, c.municipio);
        // The state is copied to the field even when it is reported as invalid.
        EXPECT_EQ(form.DBEditUF->text(), c.uf) << c.municipio;
        EXPECT_EQ(messages->contains("O UF digitado é inválido."), c.recusa) << c.municipio;
    }
    type(form.DBEditTelefone, "(41) 3333-4444");
    screenshot(&form, "praca-faturamento");
    pressOn(&form, Qt::Key_F6);
    // The name was typed in lower case and is stored in capitals.
    EXPECT_EQ(scalar("select LOCAL_EMPRESA from PRACA_FATURAMENTO").toString(), "MATRIZ");
    // Neither the company nor the id was typed; saving fills in both.
    EXPECT_EQ(scalar("select ID_EMPRESA from PRACA_FATURAMENTO").toInt(), 1);
    EXPECT_EQ(scalar("select UF from PRACA_FATURAMENTO").toString(), "PR");
    EXPECT_GT(scalar("select ID from PRACA_FATURAMENTO").toInt(), 0);

    // A place needs its name.
    pressOn(&form, Qt::Key_F1);
    choose(form.dblIDMunicipio, "CURITIBA");
    messages->clear();
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("É necessário informar o Local Empresa."));
    // Only the first place is there, so the refused one was not written.
    EXPECT_EQ(count("PRACA_FATURAMENTO"), 1);
}
