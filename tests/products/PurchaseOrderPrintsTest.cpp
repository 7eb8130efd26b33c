// The purchase order's prints, the period summary of its billing forecasts and the purchase
// report screen's five listings, read back from their PDFs.
#include "ProductScreens.h"
#include "support/UserInput.h"
#include "products/purchasing/PurchasingData.h"
#include "support/Printers.h"
#include "support/ScriptedMessages.h"

#include "core/GradeExportacaoOffice.h"
#include "core/ParamRelDinamico.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/RadioGroup.h"
#include "products/purchasing/ParamRelPedidoCompra.h"
#include "products/purchasing/PedidoCompraServico.h"
#include "products/purchasing/PedidoFornecedor.h"
#include "products/purchasing/RelPedidoCompras.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "data/ServerConnections.h"

#include <QRadioButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace PedidoCompraServico;

// Shared ground for the print tests: two suppliers, two units, a buyer and three products are
// seeded, anOrder() adds orders and choosePrint() arms the answer to the print chooser. The tests
// then click on the screen and judge the outcome by the base's preview counter, by the text of the
// last preview and by the recorded messages.
class PurchaseOrderPrints : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        aSupplier(3, "FORNECEDOR TRES");
        aSupplier(4, "PAPELARIA QUATRO");
        // "update or insert" overwrites a unit already stored under that ID, so the seeding works
        // whether or not units 1 and 2 exist. The plain insert of the buyer below would fail on a
        // duplicate key instead.
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) values (1, 'UNIDADE', 1)");
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) values (2, 'CAIXA', 12)");
        db().execute("insert into COLABORADORES (ID, NOME, ATIVO) values (5, 'ANA COMPRADORA', 'S')");
        lapis = aProduct({.descricao = "LAPIS PRETO", .codbar = "7890001"});
        caderno = aProduct({.descricao = "CADERNO ESPIRAL", .codbar = "7890002"});
        borracha = aProduct({.descricao = "BORRACHA BRANCA", .codbar = "7890003"});
        // No where clause: the three products just created, and any other in the table, get unit
        // 1.
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1");
        // The notebook alone gets this longer description. "CADERNO ESPIRAL" is also its
        // beginning, so just the part "CAPA DURA 200 FOLHAS" tells a print of the long description
        // from one of the short.
        db().execute("update PRODUTO set DESCRICAOLONGA = 'CADERNO ESPIRAL CAPA DURA 200 FOLHAS' where ID = :pa0",
                     {caderno});
    }
    // An order of a supplier on a day: notebooks at 100.00 and, for the first one, two boxes of
    // pencils; closed in the payment form given with its net total as forecast.
    int anOrder(int fornecedor, const QDate &dia, const QString &forma, double total, bool linhas = true)
    {
        // The ID comes from the order's own generator, so several orders in one test do not
        // collide.
        const int id = serverConnections().GenID("PEDIDO_COMPRA");
        // The order goes in open ('N'), not settled and not authorised, for company 1, user 7 and
        // buyer 5. Billing falls on the day of issue and delivery five days later: issued on
        // 10/03/2025, delivered on 15/03/2025.
        db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, ID_USUARIO_AUTORIZACAO, STATUS_AUTORIZACAO, ID_COLABORADOR, DATA_EMISSAO, "
                     "DATA_FATURAMENTO, DATA_ENTREGA, STATUS_PEDIDO, SALDADO, FORMA_PAGAMENTO, VALOR_DESCONTO, "
                     "VALOR_ACRESCIMO, VALOR_FRETE) values (:pa0, 1, :pa1, '1.102', 0, 7, 0, 'N', 5, :pa2, "
                     ":pa2, :pa3, 'N', 'N', :pa4, 0, 0, 0)",
                     {id, fornecedor, dia, dia.addDays(5), forma});
        // With linhas false the order stays both without lines and open, because the closing sits
        // in this block too; total is then not used.
        if (linhas) {
            ItemPedido i;
            i.cfop = "1.102";
            i.cst = "000";
            i.ncm = "48201000";
            i.idProduto = caderno;
            // One notebook priced at the whole total, so the value of the line is the total the
            // caller asked for.
            i.quantidade = 1;
            i.valorUnitario = total;
            i.idUnidadeMedida = 1;
            GravarItemPedido(id, 0, i);
            // An empty text means the closing went through. EXPECT is used because gtest's ASSERT
            // macros return without a value, which a method returning int does not allow.
            EXPECT_EQ(FecharPedido(id, 1, 7), "");
        }
        return id;
    }
    // Chooses a print of the chooser by its caption; the captions offered go to *oferecidas.
    void choosePrint(const QString &caption, QStringList *oferecidas = nullptr)
    {
        // The handler is stored here and runs when a later click opens a dialog. It stays armed
        // until onDialog is replaced, so one call can serve several clicks. The caption is copied,
        // but oferecidas is kept as a pointer and must outlive the handler.
        onDialog = [caption, oferecidas](QDialog *d) {
            auto *p = qobject_cast<TfParamRelDinamico *>(d);
            // Any dialog other than the print chooser is turned down.
            if (!p)
                return int(QDialog::Rejected);
            // The captions are collected before one is chosen, so the caller gets the list even
            // when the caption asked for is not in it.
            QStringList itens;
            for (int i = 0; i < p->rgTipoParam->count(); ++i)
                itens << p->rgTipoParam->itemText(i);
            if (oferecidas)
                *oferecidas = itens;
            p->show();
            // indexOf gives -1 for a caption not offered. That is recorded as a failure and the
            // option click is skipped, so button() is not called with -1; OK is still clicked,
            // which lets the dialog end.
            const int escolha = int(itens.indexOf(caption));
            EXPECT_GE(escolha, 0) << caption.toStdString();
            if (escolha >= 0)
                clickOption(p->rgTipoParam->button(escolha));
            UserInput::clickOn(p->bbOK);
            return p->result();
        };
    }
    int lapis = 0, caderno = 0, borracha = 0;
};

// One order goes through the prints on a form that stays open: four ordinary prints, then the
// authorised one while it is refused and once it is allowed, and last a cancelled chooser.
TEST_F(PurchaseOrderPrints, TheOrderPrintsAndTheirCaptions)
{
    const int pedido = anOrder(3, QDate::currentDate(), "0", 200);
    // 10.00 off the 200.00 of products.
    db().execute("update PEDIDO_COMPRA set VALOR_DESCONTO = 10, VALOR_TOTAL_NOTA = 190 where ID = :pa0", {pedido});
    // The screen opens after the order is stored, so its list already has the row clicked below;
    // Return then opens that order's record.
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);

    QStringList oferecidas;
    // Each case pairs a caption with texts its print must hold. The last one carries the figures:
    // 200.00 less 10.00 gives 190,00, 10 of 200 is 5,00 %, and payment form "0" reads "A Vista".
    const struct
    {
        const char *escolha;
        QStringList textos;
    } casos[] = {
        {"Impressão Fornecedor (Cotação)", {"Pedido de Compra - Cotação", "CADERNO ESPIRAL", "FORNECEDOR TRES",
                                             "Assinatura / Carimbo do Fornecedor"}},
        {"Impressão Fornecedor (Cotação) - Desc. Longa", {"CADERNO ESPIRAL CAPA DURA 200 FOLHAS"}},
        {"Impressão Administrativa", {"Pedido de Compra - Administrativo", "A Receber", "Status Autorização"}},
        {"Impressão Fornecedor (Com valores)", {"Total Pedido:", "190,00", "10,00 (5,00 %)", "A Vista"}},
    };
    for (const auto &c : casos) {
        choosePrint(QString::fromUtf8(c.escolha), &oferecidas);
        // The counter has to rise by one before the text is read. Without that ASSERT a print that
        // failed would be checked against the preview left by the previous case.
        const int antes = previews;
        UserInput::clickOn(form.tbtnImprimir);
        ASSERT_EQ(previews, antes + 1) << c.escolha << messages->texts().join('|').toStdString();
        for (const QString &t : c.textos)
            EXPECT_TRUE(lastPreview.contains(t)) << c.escolha << ": " << t.toStdString() << "\n"
                                                 << lastPreview.toStdString();
    }
    // Without order authorisation the chooser offers six prints.
    EXPECT_EQ(oferecidas.size(), 6);
    // oferecidas holds the captions of the last chooser opened in the loop, before the
    // authorisation setting is switched on.
    EXPECT_FALSE(oferecidas.contains("Impressão Fornecedor - Pedido Compras"));

    // With it, the authorised print is offered and refused until the order is authorised.
    setting("UTILIZAR_AUTORIZACAO_PEDIDO", "S");
    // Both 'N' and 'P' must be refused. The status is changed in the database while the form stays
    // open, so the screen has to go by the current value and not by the one it had on opening.
    for (const char *status : {"N", "P"}) {
        db().execute("update PEDIDO_COMPRA set STATUS_AUTORIZACAO = :pa0 where ID = :pa1", {status, pedido});
        choosePrint("Impressão Fornecedor - Pedido Compras", &oferecidas);
        // Cleared in each pass, or the refusal of 'N' would satisfy the check made for 'P'.
        messages->clear();
        const int antes = previews;
        UserInput::clickOn(form.tbtnImprimir);
        EXPECT_EQ(previews, antes) << status;
        EXPECT_TRUE(messages->contains("Pedido não aprovado. Não é permitido a impressão!")) << status;
    }
    // The six from before plus the authorised print.
    EXPECT_EQ(oferecidas.size(), 7);
    // User 7 is stored as the one who authorised; the print below must show that user's name,
    // JOANA.
    db().execute("update PEDIDO_COMPRA set STATUS_AUTORIZACAO = 'A', ID_USUARIO_AUTORIZACAO = 7 where ID = :pa0",
                 {pedido});
    // No new choosePrint() here: the handler armed in the last pass of the loop is still in place
    // and picks the authorised print again.
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Pedido de Compras")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Autorizado por: JOANA")) << lastPreview.toStdString();

    // Cancelling the chooser prints nothing.
    onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    // The count is taken anew because the authorised print has just raised it.
    const int antes = previews;
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_EQ(previews, antes);
}

// An order with a header and no lines: the chooser is answered as usual, but the print must end in
// a message instead of a preview.
TEST_F(PurchaseOrderPrints, AnOrderWithoutLinesHasNothingToPrint)
{
    const int pedido = anOrder(3, QDate::currentDate(), "0", 0, false);
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);
    choosePrint("Impressão Fornecedor (Com valores)");
    UserInput::clickOn(form.tbtnImprimir);
    // Nothing was previewed earlier in this test, so zero means that no empty report was opened.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages->contains("Atenção... Nenhum registro a ser visualizado."));
}

// The same two related items are printed twice, first without a filter and then with the stock
// filter, and the pencil's absence from the second print is what shows the filter at work.
TEST_F(PurchaseOrderPrints, RelatedItemsPrintAllOrOnlyThoseShortOfStock)
{
    const int pedido = anOrder(3, QDate::currentDate(), "0", 100);
    // Stock of company 1: 10 each. The eraser's 12 exceed it; the pencil's 4 do not.
    db().execute("insert into PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_UNIDADEMEDIDA, QUANTIDADE, "
                 "QTDE_RECEBIDO) values (1, :pa0, :pa1, 1, 12, 0)",
                 {pedido, borracha});
    // One of the four pencils is already received. Whether 4 or the remaining 3 is compared with
    // the stock of 10, the pencil is covered.
    db().execute("insert into PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, ID_UNIDADEMEDIDA, QUANTIDADE, "
                 "QTDE_RECEBIDO) values (2, :pa0, :pa1, 1, 4, 1)",
                 {pedido, lapis});
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", pedido));
    UserInput::press(form.Grid, Qt::Key_Return);
    choosePrint("Impressão Produtos Relacionados - Geral");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Produtos Relacionados do Pedido")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("BORRACHA BRANCA"));
    EXPECT_TRUE(lastPreview.contains("LAPIS PRETO"));
    // This replaces the handler of the first print. The form is still on the same order, so
    // nothing else has to be chosen again.
    choosePrint("Impressão Produtos Relacionados - Somente Estoque Sem Saldo");
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("BORRACHA BRANCA")) << lastPreview.toStdString();
    EXPECT_FALSE(lastPreview.contains("LAPIS PRETO"));
    // Two previews in all, which proves that the texts of the second check came from a second
    // print and not from the first one.
    EXPECT_EQ(previews, 2);
}

// Three orders of company 1 give two payment types: 100 + 50 = 150 for "0" and 30 for "1". An
// order of company 2 is there to be left out.
TEST_F(PurchaseOrderPrints, ThePeriodSummaryAddsTheForecastsByPaymentType)
{
    const QDate hoje = QDate::currentDate();
    anOrder(3, hoje, "0", 100);
    anOrder(3, hoje, "0", 50);
    anOrder(4, hoje, "1", 30);
    // Another company's order stays out.
    const int outra = anOrder(4, hoje, "0", 70);
    // The forecast carries a company of its own, so it is moved to company 2 together with the
    // order; otherwise its 70.00 would still stand under company 1.
    db().execute("update PEDIDO_COMPRA set ID_EMPRESA = 2 where ID = :pa0", {outra});
    db().execute("update PEDIDO_COMPRA_PREV_FAT set ID_EMPRESA = 2 where ID_PEDIDO_COMPRA = :pa0", {outra});
    TfPedidoFornecedor form;
    open(form, "ac_pedido_compras");
    screenshot(&form, "pedido-pesquisa");
    // The list is filled on opening, before any search is asked for, and holds the three orders of
    // company 1.
    EXPECT_EQ(purchasingData().cdsPedidoRel->recordCount(), 3);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(purchasingData().cdsPedidoRel->recordCount(), 3);
    UserInput::clickOn(form.sbRelResumoPeriodo);
    ASSERT_EQ(previews, 1) << messages->texts().join('|').toStdString();
    EXPECT_TRUE(lastPreview.contains("Período de Pedido : " + hoje.toString("dd/MM/yyyy"))) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Pré Faturamento")) << lastPreview.toStdString();
    // Each payment type filled with dots to 35 characters, its value beside it.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("A Vista\\.{28} +R\\$ 150,00\\n")))
        << lastPreview.toStdString();
    // The name takes 7 characters, so 28 dots fill it up to 35. The same count holds for "A
    // Vista".
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("A Prazo\\.{28} +R\\$ 30,00\\n")));
    // 220,00 is what "A Vista" would show if the other company's 70.00 were added to the 150.00.
    EXPECT_FALSE(lastPreview.contains("220,00"));

    // Only for the search by period.
    clickOption(form.rgTipoPesquisa->button(1));
    UserInput::clickOn(form.sbRelResumoPeriodo);
    // The count stays at the one summary printed above, so the refusal came before any preview.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages->contains("Relatório para consulta do tipo Período e não Campos."));
}

// Porcentagem() is static and works on its two arguments, so this test needs neither the fixture
// nor a database. A gross total of zero must give a zero percentage instead of a division by zero.
// That text has a point where the computed ones have a comma, and both spellings are pinned here.
TEST(PurchaseOrderPrintCaptions, PercentOfTheGrossTotal)
{
    EXPECT_EQ(TfRelPedidoCompras::Porcentagem(10, 200), "5,00 %");
    EXPECT_EQ(TfRelPedidoCompras::Porcentagem(1, 3), "33,33 %");
    EXPECT_EQ(TfRelPedidoCompras::Porcentagem(10, 0), "0.00 %");
    EXPECT_EQ(TfRelPedidoCompras::Porcentagem(0, 0), "0.00 %");
}

// Adds to the print fixture two orders of March 2025, one open and one closed, of different
// suppliers, so that a filter by supplier or by status can separate them.
class PurchaseReportScreen : public PurchaseOrderPrints
{
protected:
    void SetUp() override
    {
        PurchaseOrderPrints::SetUp();
        // A fixed day, because prepare() types the period from 1 to 31 March 2025 and one listing
        // is checked for the delivery date 15/03/2025.
        const QDate dia(2025, 3, 10);
        // Created without lines because anOrder() closes an order that it gives lines to. The line
        // is written separately below, which leaves this order open.
        aberto = anOrder(3, dia, "0", 100, false);
        ItemPedido i;
        i.cfop = "1.102";
        i.cst = "000";
        i.idProduto = lapis;
        // Two units of 12, which is 24 pencils.
        i.quantidade = 2;
        i.multiplicador = 12;
        i.valorUnitario = 1.50;
        i.idUnidadeMedida = 2;
        GravarItemPedido(aberto, 0, i);
        // The default for lines applies here, so this order gets its notebook line and is closed.
        fechado = anOrder(4, dia, "1", 80);
    }
    void prepare(TfParamRelPedidoCompra &form, int tipo)
    {
        // Shows the form, types the period and picks the listing; tipo is the position of its
        // radio button, from 0 to 4.
        form.resize(1000, 650);
        form.show();
        typeDate(form.dtpInicio, QDate(2025, 3, 1));
        typeDate(form.dtpFim, QDate(2025, 3, 31));
        clickOption(form.rgTipoRelatorio->button(tipo));
    }
    int aberto = 0, fechado = 0;
};

// Each listing is previewed over the same two orders and must show its title and some of the data
// peculiar to it.
TEST_F(PurchaseReportScreen, TheFiveListingsPrintTheirOrders)
{
    const struct
    {
        int tipo;
        QStringList textos;
    } casos[] = {
        {0, {"Relatório de Pedido de Compra Resumido", "FORNECEDOR TRES", "PAPELARIA QUATRO",
             "Quantidade de Pedidos : 2", "Período de : 01/03/2025 à 31/03/2025 - Status Pedido = Aberto e "
                                          "Fechado - Situação Pedido = Todos"}},
        {1, {"Pedido de Compras - Detalhado", "LAPIS PRETO", "CADERNO ESPIRAL CAPA DURA", "Solicitado Por",
             "ANA COMPRADORA", "Total Geral"}},
        {2, {"Pedido de Compras - Agrupado por Fornecedor", "Fornecedor: PAPELARIA QUATRO"}},
        {3, {"Pedido de Compras - Agrupado por Solicitante", "Solicitante: ANA COMPRADORA"}},
        {4, {"Relatório de Pedido de Compra Resumido - Por Data de Entrega", "Data Entrega", "15/03/2025"}},
    };
    for (const auto &c : casos) {
        // A new form for each listing, so no choice is carried over from the one before.
        TfParamRelPedidoCompra form;
        prepare(form, c.tipo);
        const int antes = previews;
        UserInput::clickOn(form.bbVisualizar);
        // Stops at a listing that was not previewed, since lastPreview would still hold the
        // previous one.
        ASSERT_EQ(previews, antes + 1) << c.tipo << messages->texts().join('|').toStdString();
        for (const QString &t : c.textos)
            EXPECT_TRUE(lastPreview.contains(t)) << c.tipo << ": " << t.toStdString() << "\n"
                                                 << lastPreview.toStdString();
    }
}

// The filters are checked twice over: first as the text of the condition that MontarCondicao()
// builds, then by the orders that the search really returns.
TEST_F(PurchaseReportScreen, FiltersByListing)
{
    TfParamRelPedidoCompra form;
    prepare(form, 0);
    // The product's code is read-only: it comes from the product search.
    onDialog = [](QDialog *d) { return answerLookup(d, "Código de Barra", "7890001"); };
    UserInput::clickOn(form.Seletores->produto.localizar);
    // An ASSERT, because the conditions compared below are built with this product's ID.
    ASSERT_EQ(form.Seletores->produto.codigo->text(), QString::number(lapis));
    UserInput::type(form.Seletores->setor.codigo, "1");
    // Row 1 of the status asks for orders not closed and row 2 of the situation for orders not
    // settled, as the two "<> 'S'" terms below show.
    chooseRow(form.cboxStatusPedido, 1);
    chooseRow(form.cboxSituacaoPedido, 2);
    // The product and sector do not reach the simple listings; status and situation add both.
    EXPECT_EQ(form.MontarCondicao(),
              "  and Upper(pc.STATUS_PEDIDO) <> 'S'  and Upper(pc.SALDADO) <> 'S' ");
    // The filters already set survive the change of listing. The detailed listing works with other
    // table aliases, c in place of pc, and now takes the product and the sector as well.
    clickOption(form.rgTipoRelatorio->button(1));
    onDialog = [](QDialog *d) { return answerLookup(d, "Código", "3"); };
    UserInput::clickOn(form.Seletores->fornecedor.localizar);
    EXPECT_EQ(form.MontarCondicao(),
              QString("  and P.ID = %1 and Pe.ID_PRODUTOSETOR = 1 and c.ID_FORNECEDOR = 3 and "
                      "Upper(c.STATUS_PEDIDO) <> 'S'  and Upper(c.SALDADO) <> 'S' ")
                  .arg(lapis));
    // The orders the listing finds, as "Exportar Office" shows them in its grid.
    auto exportados = [&](const QString &campo) {
        QStringList pedidos;
        // Tells a grid with no rows from a grid that was not opened; both would return an empty
        // list.
        bool visto = false;
        onDialog = [&](QDialog *d) {
            auto *g = qobject_cast<TfGradeExportacaoOffice *>(d);
            if (!g)
                return -1;
            visto = true;
            g->show();
            // The column is looked up by field name, so its place in the grid does not matter. If
            // it is not found, the loop is skipped and the list stays empty.
            const int coluna = g->Grid->dataModel()->columnOf(campo);
            EXPECT_GE(coluna, 0) << campo.toStdString();
            for (int linha = 0; coluna >= 0 && linha < g->Grid->model()->rowCount(); ++linha)
                pedidos << g->Grid->model()->index(linha, coluna).data().toString();
            UserInput::clickOn(g->tbtnSair);
            return g->result();
        };
        UserInput::clickOn(form.bbGradeExportacao);
        // The handler holds references to this call's local variables, so it must be gone before
        // they are.
        onDialog = nullptr;
        EXPECT_TRUE(visto) << messages->texts().join('|').toStdString();
        return pedidos;
    };
    // The item listing names the order ID_PEDIDO, while the simple one below has it as ID.
    EXPECT_EQ(exportados("ID_PEDIDO"), QStringList({QString::number(aberto)}));

    // Only the open order of supplier 3, in the simple listing too.
    clickOption(form.rgTipoRelatorio->button(0));
    EXPECT_EQ(exportados("ID"), QStringList({QString::number(aberto)}));
    // With row 2 of the status nothing is left: supplier 3 has a single order, the open one just
    // found under row 1.
    chooseRow(form.cboxStatusPedido, 2);
    EXPECT_TRUE(exportados("ID").isEmpty());

    // Nothing found: the listing's own message, nothing previewed.
    UserInput::clickOn(form.bbVisualizar);
    // The export grid does not count as a preview, so the count is still zero here.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visualizado."));
    screenshot(&form, "param-rel-pedido-compra");
}

// Compares the dataset handed to the export grid with the one behind the listing. Listings 0 and 4
// share the order dataset, 1 and 3 the item dataset.
TEST_F(PurchaseReportScreen, TheOfficeExportTakesTheListingsRows)
{
    const struct
    {
        int tipo;
        ClientDataSet *dados;
    } casos[] = {{0, purchasingData().cdsPedidoRel}, {1, purchasingReportsData().cdsRelPedidoItem},
                 {3, purchasingReportsData().cdsRelPedidoItem}, {4, purchasingData().cdsPedidoRel}};
    for (const auto &c : casos) {
        // Back to null in each pass, so a grid that does not open fails the comparison instead of
        // passing on the pointer of the previous case.
        ClientDataSet *exportado = nullptr;
        onDialog = [&exportado](QDialog *d) {
            if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
                exportado = g->dsPrinc();
            return int(QDialog::Accepted);
        };
        TfParamRelPedidoCompra form;
        prepare(form, c.tipo);
        UserInput::clickOn(form.bbGradeExportacao);
        // The pointers are compared, so the grid must work on the listing's own dataset and not on
        // a copy.
        EXPECT_EQ(exportado, c.dados) << c.tipo;
        // Two rows in either dataset, because each of the two orders has exactly one line. The
        // null test keeps a failed case from crashing the run.
        EXPECT_EQ(exportado ? exportado->recordCount() : 0, 2) << c.tipo;
    }
}
