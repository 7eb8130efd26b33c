/*
 * Drives the screens that change stock, which are entry, write-off, adjustment, stock count and
 * shipping, and compares what they show with what they store. Products are made by aStocked for
 * company 1, the scans and keys go through UserInput, and the stock is read back with SQL so that
 * a wrong display cannot hide a wrong write. Refused writes are provoked by a trigger, to show
 * that a failed save leaves no half of its work behind. Reports are caught by a modal runner and
 * read as text from their PDF. One test needs no screen: it compares the inventory file byte by
 * byte with a stored one.
 */
#include "ProductsFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"
#include "products/stock/AjustaEstoque.h"
#include "products/stock/Balanco.h"
#include "products/stock/BaixaEstoque.h"
#include "products/stock/EntradaEstoque.h"
#include "products/stock/InventarioArquivo.h"
#include "sales/dispatch/FecharExpedicao.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"

#include <QAction>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>
#include <QPushButton>
#include <QTest>

namespace {

class StockMovements : public ProductsTest
{
protected:
    // The session company is set after the base set-up and must be 1, because aStocked and stock()
    // work with that company.
    void SetUp() override
    {
        ProductsTest::SetUp();
        clientSession().idEmpresa_DM = 1;
    }

    // A product of company 1 with the stock and barcode given.
    int aStocked(const QString &codbar, double estoque, double prCusto = 6)
    {
        // The product is created for company 1 alone, so the update that follows needs no company
        // in its condition: it meets a single stock row.
        const int id = aProduct({.descricao = "PRODUTO " + codbar, .codbar = codbar, .empresas = {1}});
        db().execute("update PRODUTOESTOQUE set ESTOQUE = :pa0, PRCUSTO = :pa1 where ID_PRODUTO = :pa2",
                     {estoque, prCusto, id});
        return id;
    }
    double stock(int id)
    {
        return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = 1",
                      {id})
            .toDouble();
    }
    static void type(QLineEdit *edit, const QString &text) { UserInput::type(edit, text); }
    static void scan(QLineEdit *edit, const QString &text) { UserInput::scan(edit, text); }
    // A trigger that makes the database refuse a stock of the value given.
    void refuseStock(double value)
    {
        // The trigger fires on updates that would set exactly this value; other stocks still pass.
        // The value is written into the statement because a trigger definition takes no
        // parameters. The names are fixed, so a test can call this once on its database.
        db().execute("create exception E_TESTE_ESTOQUE 'estoque recusado'");
        db().execute(QStringLiteral("create trigger TR_TESTE_ESTOQUE for PRODUTOESTOQUE before update "
                                    "as begin if (new.ESTOQUE = %1) then exception E_TESTE_ESTOQUE; end")
                         .arg(value));
    }
};

const QString kNegativo = QStringLiteral(
    " As configurações da empresa não permitem baixar o estoque do item para menor que Zero ");

} // namespace

// The scan alone fills in a quantity of 1, so the new balance of 4 + 1 = 5 is on screen before
// anything is saved.
TEST_F(StockMovements, AnEntryShowsTheBalanceAtOnceAndStoresItWithTheMovementDate)
{
    const int id = aStocked("789001", 4);
    TfEntradaEstoque form;
    // Keeps the form open after the save, so that the emptied boxes can be checked.
    form.bFecharTelaAoGravar = false;
    form.show();
    scan(form.EditCodigoBarra, "789001");
    EXPECT_EQ(form.edtEstoqueAtual->text(), "4,0");
    EXPECT_EQ(form.edtQtdeASerBaixada->text(), "1,0");
    EXPECT_EQ(form.edtSaldoAtualizado->text(), "5,0");
    screenshotIfAsked(&form, "EntradaEstoque");
    UserInput::clickOn(form.bbGravar);
    EXPECT_DOUBLE_EQ(stock(id), 5);
    // A movement stamps DTULTIMABAIXA and leaves ULTIMOBALANCO null; an adjustment, further down,
    // is what fills the latter.
    EXPECT_FALSE(scalar("select DTULTIMABAIXA from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {id}).isNull());
    EXPECT_TRUE(scalar("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {id}).isNull());
    EXPECT_EQ(scalar("select TABELA from LOG where ACAO = 'U'").toString().trimmed(), "ProdutoEstoque");
    // Ready for the next product.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.EditCodigoBarra->text().isEmpty());
    EXPECT_EQ(form.edtSaldoAtualizado->text(), "0,0");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(StockMovements, AWriteOffBelowZeroFollowsTheCompanySetting)
{
    // Both cases write off 3 from a stock of 2. With "N" the save is refused and the stock stays
    // at 2; with "S" it is stored as -1.
    struct Case
    {
        const char *setting;
        double expected;
        bool refused;
    };
    for (const Case &c : {Case{"N", 2, true}, Case{"S", -1, false}}) {
        SCOPED_TRACE(c.setting);
        messages->clear();
        // The barcode follows the setting, 551 for "N" and 552 for "S", so the two cases work on
        // separate products in the same database.
        const int id = aStocked(QStringLiteral("55%1").arg(c.setting[0] == 'N' ? 1 : 2), 2);
        setting("BAIXAR_COM_ESTOQUE_ZERO", c.setting);
        TfBaixaEstoque form;
        form.bFecharTelaAoGravar = false;
        form.show();
        scan(form.EditCodigoBarra, QStringLiteral("55%1").arg(c.setting[0] == 'N' ? 1 : 2));
        UserInput::typeAndLeave(form.edtQtdeASerBaixada, "3");
        // The balance below zero is shown in both cases: the setting is applied on saving and not
        // on display.
        EXPECT_EQ(form.edtSaldoAtualizado->text(), "-1,0");
        UserInput::clickOn(form.bbGravar);
        EXPECT_DOUBLE_EQ(stock(id), c.expected);
        EXPECT_EQ(messages->contains(kNegativo), c.refused);
    }
}

// The quantity is taken from the stock in the database at the moment of saving, not from the
// figure the form read when the product was scanned.
TEST_F(StockMovements, TheSaveCountsWhatWasSoldMeanwhileAndKeepsTheHundredths)
{
    const int a = aStocked("1001", 4);
    const int b = aStocked("1002", 2.37);
    TfBaixaEstoque form;
    form.bFecharTelaAoGravar = false;
    form.show();
    scan(form.EditCodigoBarra, "1001");
    // A sale at the counter between identification and save.
    db().execute("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE - 1 where ID_PRODUTO = :pa0", {a});
    UserInput::clickOn(form.bbGravar);
    // The form saw 4, the sale took it to 3 and the write-off of 1 leaves 2. Working from the
    // figure on screen would have stored 3 and lost the sale.
    EXPECT_DOUBLE_EQ(stock(a), 2);

    scan(form.EditCodigoBarra, "1002");
    // The box rounds 2.37 to one decimal. The save below must still give 1.37; computed from the
    // text shown, it would be 1.4.
    EXPECT_EQ(form.edtEstoqueAtual->text(), "2,4");
    UserInput::clickOn(form.bbGravar);
    EXPECT_DOUBLE_EQ(stock(b), 1.37);

    // The rule is checked against the fresh stock: the screen saw 1,37 but only 0,5 is left.
    setting("BAIXAR_COM_ESTOQUE_ZERO", "N");
    scan(form.EditCodigoBarra, "1002");
    // Writing off 1 from 0.5 would give -0.5, so the save is refused, although the 1.37 seen at
    // the scan would have allowed it.
    db().execute("update PRODUTOESTOQUE set ESTOQUE = 0.5 where ID_PRODUTO = :pa0", {b});
    UserInput::clickOn(form.bbGravar);
    EXPECT_DOUBLE_EQ(stock(b), 0.5);
    EXPECT_TRUE(messages->contains(kNegativo));

    // Nothing is written before a product is identified.
    messages->clear();
    TfBaixaEstoque vazio;
    vazio.bFecharTelaAoGravar = false;
    vazio.show();
    UserInput::clickOn(vazio.bbGravar);
    EXPECT_TRUE(messages->contains("código de barra do Produto não localizado"));
    // The two logged updates are the two saves that went through; neither the refused one nor the
    // one without a product adds a row.
    EXPECT_EQ(count("LOG", "ACAO = 'U'"), 2);
}

// An adjustment replaces the stock by the counted quantity and keeps the old stock in its own row.
// The refusals come first, so that the counts show that they wrote nothing.
TEST_F(StockMovements, AnAdjustmentKeepsTheOldStockAndSetsTheCountedQuantity)
{
    const int id = aStocked("2001", 10);
    TfAjustaEstoque form;
    form.setNameMenuAction("ac_proc_ajuste");
    form.resize(kPageArea);
    form.show();
    pressOn(&form, Qt::Key_F1);
    // Identifying the product by its number also fills in its barcode.
    scan(form.DBEditID_Produto, QString::number(id));
    EXPECT_EQ(form.EditCodigoBarra->text(), "2001");

    // Refused before anything is written: a negative quantity, then a blank reason.
    type(form.DBEditQuantidade, "-1");
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Não é permitido Quantidade menor que zero ( 0 )."));
    UserInput::typeAndLeave(form.DBEditQuantidade, "7");
    // The difference is the counted quantity less the current stock: 7 - 10 = -3.
    EXPECT_EQ(form.LCalculo->text(), "Calcula diferença de Estoque com o Ajuste : -3,0");
    screenshotIfAsked(&form, "AjustaEstoque");
    pressOn(&form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Descreva o ocorrido para ser ter feito o ajuste."));
    // By now one save was refused for its quantity and one for its missing reason; no row exists
    // and the stock is still 10.
    EXPECT_EQ(count("PRODUTOAJUSTAESTOQUE"), 0);
    EXPECT_DOUBLE_EQ(stock(id), 10);

    UserInput::type(form.DBMemoObs, "QUEBRA NO TRANSPORTE");
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(scalar("select ESTOQUEANTERIOR from PRODUTOAJUSTAESTOQUE").toDouble(), 10)
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select QUANTIDADE from PRODUTOAJUSTAESTOQUE").toDouble(), 7);
    EXPECT_DOUBLE_EQ(stock(id), 7);
    // The counted quantity itself goes into ULTIMOBALANCO, next to the new stock.
    EXPECT_EQ(scalar("select ULTIMOBALANCO from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {id}).toDouble(), 7);
    // The saved adjustment's difference reads as the label read before the save.
    EXPECT_DOUBLE_EQ(form.DsPrinc()->fieldByName("xDiferenca")->asFloat(), -3);
    // The stock is now 7, so a difference taken from it would read 0. It has to come from the old
    // stock kept in the row: 7 - 10.
    EXPECT_EQ(form.DsPrinc()->fieldByName("xDiferenca")->displayText(), "-3,0");
}

// The adjustment's row and the stock update stand or fall together. When the database refuses the
// stock, the row must be gone too.
TEST_F(StockMovements, AnAdjustmentWhoseStockWriteFailsLeavesNoRow)
{
    const int id = aStocked("2002", 10);
    // Set after the product exists, with the value about to be counted, so that the stock write of
    // the save is what fails.
    refuseStock(4);
    TfAjustaEstoque form;
    form.setNameMenuAction("ac_proc_ajuste");
    form.resize(kPageArea);
    form.show();
    pressOn(&form, Qt::Key_F1);
    scan(form.DBEditID_Produto, QString::number(id));
    type(form.DBEditQuantidade, "4");
    UserInput::type(form.DBMemoObs, "CONTAGEM");
    pressOn(&form, Qt::Key_F6);
    EXPECT_EQ(count("PRODUTOAJUSTAESTOQUE"), 0);
    EXPECT_DOUBLE_EQ(stock(id), 10);
    EXPECT_TRUE(messages->contains("Erro SQL")) << messages->texts().join('\n').toStdString();
}

namespace {

class StockCount : public StockMovements
{
protected:
    // F1 starts a new count, so the form is ready for scans when this returns.
    void open(TfBalanco &form)
    {
        form.setNameMenuAction("ac_proc_balanco");
        form.resize(kPageArea);
        form.show();
        pressOn(&form, Qt::Key_F1);
    }
    struct Item
    {
        double quantidade, estoqueDia;
        QString status;
    };
    // Gives the product's row in the count, or nothing if it has none. The condition names the
    // product alone, so it relies on one count in the database. A null STATUS comes back as an
    // empty text.
    std::optional<Item> item(int product)
    {
        QSqlQuery q = db().query("select QUANTIDADE, ESTOQUEDIA, STATUS from BALANCOITEM "
                                 "where ID_PRODUTO = :pa0",
                                 {product});
        if (!q.next())
            return std::nullopt;
        return Item{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString().trimmed()};
    }
};

} // namespace

TEST_F(StockCount, ClosingMakesTheCountTheCompanysStock)
{
    // The four stocks cover the cases of closing: one product is counted, one has stock left over,
    // one is at zero and one is below zero.
    const int a = aStocked("3001", 5);
    const int b = aStocked("3002", 2);
    const int c = aStocked("3003", 0);
    const int d = aStocked("3004", -4);
    TfBalanco form;
    open(form);
    // Two units scanned one by one, then one more through the INSERT key.
    scan(form.EdtCodigoBarra, "3001");
    scan(form.EdtCodigoBarra, "3001");
    // A number followed by Insert is taken as the quantity of the next scan and not as a barcode.
    type(form.EdtCodigoBarra, "1");
    UserInput::press(form.EdtCodigoBarra, Qt::Key_Insert);
    EXPECT_EQ(form.lblQuantidade->text(), "1");
    scan(form.EdtCodigoBarra, "3001");
    EXPECT_EQ(form.lblQuantidade->text(), "1");
    // Two plain scans of one unit and the scan after Insert with 1 add up to 3.
    EXPECT_EQ(form.edtTotalPecas->text(), "3,0");
    // The header was stored with the first item.
    EXPECT_EQ(count("BALANCO"), 1);

    // Before anything is applied the count says what it will do: one product counted, and
    // the two others that have stock (2 and -4; the third has none) go to zero. No stops it.
    const QString pergunta = "O balanço contou 1 produto(s).\r2 produto(s) com estoque que não foram "
                             "contados ficarão com estoque zero (0).\r\rEste processo é irreversível. "
                             "Deseja realmente prosseguir ?";
    messages->clear();
    messages->answerNo();
    UserInput::clickOn(form.sbFecharBalanco);
    // The exact match shows that the no ends the matter: the question is the one message, with
    // nothing reported after it.
    EXPECT_EQ(messages->texts(), QStringList{pergunta});
    EXPECT_DOUBLE_EQ(stock(b), 2);
    // Compares with "S" instead of testing for null, so any other value counts as still open.
    EXPECT_EQ(scalar("select VALIDADO from BALANCO").toString().trimmed() == "S", false);

    messages->answerYes();
    UserInput::clickOn(form.sbFecharBalanco);
    EXPECT_TRUE(messages->contains(pergunta));
    EXPECT_TRUE(messages->contains("Balanço Gravado e Fechado com sucesso.")) << messages->texts().join('\n').toStdString();
    // The counted product takes the count of 3 in place of its 5. The others, which nobody
    // scanned, end at zero.
    EXPECT_DOUBLE_EQ(stock(a), 3);
    EXPECT_DOUBLE_EQ(stock(b), 0);
    EXPECT_DOUBLE_EQ(stock(c), 0);
    EXPECT_DOUBLE_EQ(stock(d), 0);
    ASSERT_TRUE(item(a) && item(b) && item(d));
    // "B" marks the item that was counted and "X" those that closing added itself with quantity 0.
    // In both, ESTOQUEDIA keeps the stock from before the closing, so the old figure is not lost.
    EXPECT_EQ(item(a)->status, "B");
    EXPECT_DOUBLE_EQ(item(a)->quantidade, 3);
    EXPECT_DOUBLE_EQ(item(a)->estoqueDia, 5);
    EXPECT_EQ(item(b)->status, "X");
    EXPECT_DOUBLE_EQ(item(b)->quantidade, 0);
    EXPECT_DOUBLE_EQ(item(b)->estoqueDia, 2);
    EXPECT_EQ(item(d)->status, "X");
    // A product already at zero has nothing to correct, so closing adds no item for it.
    EXPECT_FALSE(item(c));
    EXPECT_EQ(scalar("select VALIDADO from BALANCO").toString(), "S");

    // A closed count takes no more scans.
    messages->clear();
    // A single key is enough to bring the refusal, and the character does not reach the box.
    UserInput::press(form.EdtCodigoBarra, Qt::Key_5);
    EXPECT_TRUE(messages->contains("Balanço válidado, não pode ser alterado."));
    EXPECT_TRUE(form.EdtCodigoBarra->text().isEmpty());
}

// Each counted product's difference is what the count puts into its stock, with its sign:
// a shortage below zero, a surplus above, as the list shows them.
TEST_F(StockCount, EachDifferenceShowsWithItsSign)
{
    // The differences are counted less stock, and the percentage is taken on the stock: 2 - 5 = -3
    // is -60% of 5, 3 - 1 = 2 is 200% of 1, and 2 - 2 is 0.
    const int falta = aStocked("3101", 5);
    const int sobra = aStocked("3102", 1);
    const int certo = aStocked("3103", 2);
    TfBalanco form;
    open(form);
    const std::pair<const char *, int> contagem[] = {{"3101", 2}, {"3102", 3}, {"3103", 2}};
    for (const auto &[codigo, vezes] : contagem)
        for (int i = 0; i < vezes; ++i)
            scan(form.EdtCodigoBarra, codigo);
    const DataSetModel *lista = form.GridItens->dataModel();
    // Reads the text the grid shows for a product, finding its row by number so that the order of
    // the list does not matter. A product not listed gives an empty text, which makes the
    // comparison fail.
    auto mostrado = [&](int produto, const char *campo) {
        for (int r = 0; r < lista->rowCount(); ++r)
            if (lista->index(r, lista->columnOf("ID_PRODUTO")).data().toInt() == produto)
                return lista->index(r, lista->columnOf(campo)).data().toString();
        return QString();
    };
    EXPECT_EQ(mostrado(falta, "xDiferencaQtd"), "-3,0");
    EXPECT_EQ(mostrado(falta, "xDiferencaPorc"), "-60,00%");
    EXPECT_EQ(mostrado(sobra, "xDiferencaQtd"), "2,0");
    EXPECT_EQ(mostrado(sobra, "xDiferencaPorc"), "200,00%");
    EXPECT_EQ(mostrado(certo, "xDiferencaQtd"), "0,0");
    EXPECT_EQ(mostrado(certo, "xDiferencaPorc"), "0,00%");
    screenshotIfAsked(&form, "balanco_diferencas");
}

TEST_F(StockCount, AFailureWhileClosingLeavesTheCountOpenAndTheStockUntouched)
{
    const int a = aStocked("3101", 5);
    const int b = aStocked("3102", 2);
    // The count below is 3, so closing it tries to store exactly the stock the trigger refuses.
    refuseStock(3);
    TfBalanco form;
    open(form);
    // Insert with 3 makes the one scan that follows count three units.
    type(form.EdtCodigoBarra, "3");
    UserInput::press(form.EdtCodigoBarra, Qt::Key_Insert);
    scan(form.EdtCodigoBarra, "3101");
    messages->answerYes();
    UserInput::clickOn(form.sbFecharBalanco);
    EXPECT_TRUE(messages->contains("o balanço não foi fechado")) << messages->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(stock(a), 5);
    // Closing would have set this uncounted product to zero. Its stock of 2 shows that nothing of
    // the closing was kept, whichever product was written first.
    EXPECT_DOUBLE_EQ(stock(b), 2);
    EXPECT_TRUE(scalar("select VALIDADO from BALANCO").isNull());
    // Just the scanned item is left, with no status: neither the added zero item nor the mark on
    // the counted one has stayed.
    EXPECT_EQ(count("BALANCOITEM"), 1);
    EXPECT_TRUE(scalar("select STATUS from BALANCOITEM").isNull());
    // The button is still there, so the closing can be tried again.
    EXPECT_TRUE(form.sbFecharBalanco->isVisible());
}

TEST_F(StockCount, AClosedConsignmentImportsTheBalanceOfEachItem)
{
    // The report modules are global pointers; the test creates them itself and deletes them at its
    // end, the client before the server.
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    const int a = aStocked("3301", 5);
    const int b = aStocked("3302", 1);
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME) values (4, 1, 'ANA')");
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA, FECHADO) "
                 "values (70, 4, 7, 1, 'N')");
    // 6 out, 1 back, 2 settled: 3 still with the seller; the other item is all back.
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, "
                 "QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO) values (1, 70, :pa0, 6, 1, 2, 10)",
                 {a});
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, "
                 "QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO) values (2, 70, :pa0, 2, 2, 0, 10)",
                 {b});
    TfBalanco form;
    open(form);
    struct Case
    {
        const char *id;
        const char *message;
    };
    // Three refusals, in turn: no number, a number that does not exist, and a consignment that
    // exists but is still open.
    for (const Case &c : {Case{"", "É necessário informar o ID"}, Case{"71", "\"71\"."},
                          Case{"70", "tem que estar Fechado."}}) {
        messages->clear();
        type(form.edtIdConsignado, c.id);
        UserInput::clickOn(form.sbImportarConsignado);
        EXPECT_TRUE(messages->contains(c.message)) << c.id << messages->texts().join('\n').toStdString();
    }
    // The box still holds 70 from the last case, so the next click imports that consignment
    // without typing it again.
    db().execute("update VENDEDORCONSIGNADO set FECHADO = 'S'");
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(form.sbImportarConsignado);
    // The balance of 3 units at the item's price of 10 gives the 30,00 of the question.
    EXPECT_TRUE(messages->contains("Deseja importar o Saldo do Consignado ID:70 Saldo: 3,0  R$ 30,00 ? "))
        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(messages->contains("Importação efetuada com sucesso."));
    screenshotIfAsked(&form, "Balanco");
    EXPECT_DOUBLE_EQ(item(a)->quantidade, 3);
    // The item that came back in full has nothing to count, so the check accepts either no row or
    // a row with quantity 0.
    EXPECT_DOUBLE_EQ(item(b).value_or(Item{0, 0, {}}).quantidade, 0);
    delete DMRelClient;
    delete DMRelServer;
}

// The printed record values the count at cost: two units at 2.50 and one at 4.00 make 3 units and
// 9,00.
TEST_F(StockCount, TheInventoryRecordShowsPageAndOverallTotals)
{
    aStocked("3201", 5, 2.5);
    aStocked("3202", 1, 4);
    TfBalanco form;
    open(form);
    scan(form.EdtCodigoBarra, "3201");
    scan(form.EdtCodigoBarra, "3201");
    scan(form.EdtCodigoBarra, "3202");
    pressOn(&form, Qt::Key_F6);
    QString text;
    const QString file = m_dir.filePath("inventario.pdf");
    // The preview is written to a PDF and turned back into text. Any other dialog is just
    // accepted, so the print goes through to its end.
    ModalRunner::setRunner([&](QDialog *d) {
        if (auto *preview = qobject_cast<ReportPreview *>(d)) {
            preview->saveAsPdf(file);
            QProcess p;
            // -layout keeps the columns of a printed row on one line of text, which the patterns
            // below rely on, and "-" sends the result to standard output. If the program cannot
            // run, the text stays empty and the checks fail.
            p.start("pdftotext", {"-layout", file, "-"});
            p.waitForFinished(30000);
            text = QString::fromUtf8(p.readAllStandardOutput());
        }
        return int(QDialog::Accepted);
    });
    UserInput::clickOn(form.tbtnImprimir);
    ModalRunner::setRunner(nullptr);
    EXPECT_TRUE(text.contains("Registro de Inventário")) << text.toStdString();
    EXPECT_TRUE(text.contains("Balanço Aberto."));
    // The total of the page equals the overall total because the three units fit on one page. The
    // pattern leaves the width of the gaps open.
    EXPECT_TRUE(text.contains(QRegularExpression("Total Página\\s+:\\s+3,00\\s+9,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Total Geral\\s+:\\s+3,00\\s+9,00")));
}

namespace {

class Shipping : public StockMovements
{
protected:
    // Puts in a sale with EXPEDICAO 'S', which the shipping form finds, and one item with nothing
    // shipped yet. The seller and the customer are plain inserts with number 1, so a test can call
    // this once; further items or sales are added by the test's own SQL. The fixed start date and
    // time are what the form's header shows later.
    void aSaleToShip(int id, int product, double quantidade)
    {
        db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO) values (1, 1, 'VENDEDOR', 5)");
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
                     "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                     "values (1, 1, 1, 'CONSUMIDOR', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)");
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, "
                     "DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALORFINAL, VALORRECEBIDO, TROCO, "
                     "ID_TRANSPORTADORA, EXPEDICAO, DT_INICIO_EXP, HR_INICIO_EXP) values (:pa0, 1, "
                     "1, 17, 1, 1, '5.102', 0, 0, current_date, '10:00:00', 40, 0, 0, 40, 40, 40, 0, "
                     "0, 'S', '2026-03-02', '14:35:20')",
                     {id});
        db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "PRECO, PRECOCUSTO, QTDE_EXPEDIDO) values (1, :pa0, 1, :pa1, '5.102', :pa2, 10, 5, 0)",
                     {id, product, quantidade});
    }
    // The query has no condition, so it serves tests with a single sale item.
    double shipped()
    {
        return scalar("select QTDE_EXPEDIDO from CUPOMITEM").toDouble();
    }
    // This hides the scan of the base class, so the tests here pass the form and not an edit box.
    // The call inside needs its full name for the same reason.
    static void scan(TfrmFecharExpedicao &form, const QString &text)
    {
        UserInput::scan(form.EdtCodigoBarra, text);
    }
    // The sale's number typed and the search button clicked.
    static void search(TfrmFecharExpedicao &form, const QString &sale)
    {
        UserInput::type(form.edtPesquisa, sale);
        UserInput::clickOn(form.btnPesquisar);
    }
};

} // namespace

TEST_F(Shipping, AQuantityScanShipsThatMuchAndAPlainScanShipsTheRest)
{
    // The whole test works on one item of 4 units, shipped in two steps of 3 and 1.
    const int p = aStocked("4001", 10);
    aSaleToShip(55, p, 4);
    TfrmFecharExpedicao form;
    form.show();
    search(form, "55");
    EXPECT_EQ(form.lblQtdeAExpedir->text(), "4,0");

    // Nothing is refused at once; more than the item has left, when its product is scanned.
    for (const char *wrong : {"X0", "X-1"}) {
        scan(form, wrong);
        // A quantity of zero or less is dropped: the pending quantity stays 0, which stands for no
        // quantity given.
        EXPECT_DOUBLE_EQ(form.nQtdeItens, 0) << wrong;
    }
    EXPECT_TRUE(messages->contains("Quantidade inferior a zero não permitida!"));
    scan(form, "X5");
    // 5 is accepted here although the sale has 4, because the scanned quantity is not yet tied to
    // a product.
    EXPECT_DOUBLE_EQ(form.nQtdeItens, 5);
    scan(form, "4001");
    EXPECT_TRUE(messages->contains("Quantidade superior a quantidade do pedido!"));
    // The refusal also clears the pending quantity, so the 5 cannot pass to a later scan.
    EXPECT_DOUBLE_EQ(form.nQtdeItens, 0);
    EXPECT_FALSE(form.btnGravarItem->isEnabled());
    EXPECT_DOUBLE_EQ(shipped(), 0);

    // The letter before the quantity works in lower case as well.
    scan(form, "x3");
    scan(form, "4001");
    EXPECT_TRUE(form.lblDescricao->text().startsWith("QTDE: 3,0 | "));
    UserInput::clickOn(form.btnGravarItem);
    EXPECT_DOUBLE_EQ(shipped(), 3);

    messages->clear();
    UserInput::clickOn(form.btnFecharExpedicao);
    // One of the 4 units is still missing, so the sale cannot be closed and keeps its "S".
    EXPECT_TRUE(messages->contains("Exite(m): 1 item(ns) para ser expedido! "));
    EXPECT_EQ(scalar("select EXPEDICAO from CUPOMFISCAL").toString().trimmed(), "S");

    // A rescan without a quantity ships what is left, never more.
    scan(form, "4001");
    UserInput::clickOn(form.btnGravarItem);
    // The plain scan takes the 1 unit left, 4 - 3, and not the whole quantity of the sale.
    EXPECT_DOUBLE_EQ(shipped(), 4);
    scan(form, "4001");
    EXPECT_TRUE(messages->contains("Item totalmente expedido!"));
    EXPECT_FALSE(form.btnGravarItem->isEnabled());

    UserInput::clickOn(form.btnFecharExpedicao);
    EXPECT_TRUE(messages->contains("Pedido expedido com sucesso!"));
    // Closing marks the sale "OK" and stores the user who did it; the search in the second form no
    // longer finds it by then.
    EXPECT_EQ(scalar("select EXPEDICAO from CUPOMFISCAL").toString().trimmed(), "OK");
    EXPECT_EQ(scalar("select ID_USER_EXP from CUPOMFISCAL").toInt(), clientSession().IDUsuario);

    // A shipped sale is no longer found.
    messages->clear();
    TfrmFecharExpedicao again;
    again.show();
    search(again, "55");
    EXPECT_TRUE(messages->contains("Pedido não encotrado ou ja expedido!"));
}

TEST_F(Shipping, ItemsSoldByWeightShipExactlyAndAReversalPutsThemBack)
{
    const int p = aStocked("4002", 10);
    aSaleToShip(56, p, 2.75);
    TfrmFecharExpedicao form;
    form.show();
    search(form, "56");
    // The quantity accepts a decimal comma, so part of a weighed item can be shipped.
    scan(form, "X1,5");
    scan(form, "4002");
    UserInput::clickOn(form.btnGravarItem);
    EXPECT_DOUBLE_EQ(shipped(), 1.5);
    scan(form, "4002");
    UserInput::clickOn(form.btnGravarItem);
    // The plain scan ships the remaining 1.25. Rounding the rest to one decimal would miss 2.75.
    EXPECT_DOUBLE_EQ(shipped(), 2.75);
    // From the context menu of the item's row.
    UserInput::clickCell(form.GridItens, 0, 0);
    // The action is looked up by its object name, and the menu is opened over the row selected
    // just before, which is the one reversed.
    UserInput::chooseInContextMenu(form.GridItens,
                                   form.GridItens->findChild<QAction *>("ExtornarLancamento"),
                                   form.GridItens->visualRect(form.GridItens->currentIndex()).center());
    EXPECT_DOUBLE_EQ(shipped(), 0);
    // The full 2.75 is to be shipped again; the label shows it rounded to one decimal, while the
    // stored quantity keeps both.
    EXPECT_EQ(form.lblQtdeAExpedir->text(), "2,8");
}

TEST(InventoryFile, ALineMatchesTheFixedWidthLayout)
{
    // The dataset is built from a field list and filled in memory, so the file writer is tested
    // without a database.
    ClientDataSet itens("cdsConsInventarioItens");
    itens.declareFields(
        "CNPJ_EMPRESA string(18); MES integer; ID_INVENTARIO integer; NCM_SH string(10); "
        "ID_PRODUTO integer; DESCRICAOLONGA string(100); UNIDADE_MEDIDA string(20); "
        "QUANTIDADE decimal(15,6); VL_UNITARIO decimal(15,6); VL_TOTAL decimal(15,6); "
        "CNPJ_FORNECEDOR string(18); RAZAO_POSSUIDOR string(80); INSESTADUAL string(20); "
        "CD_PREVIDENCIA integer; TAXA_IPI decimal(15,2); TAXA_ICMS_ST decimal(15,2); "
        "PORCICMS decimal(15,2); PRVENDA decimal(15,6); PERC_PERCA decimal(15,2); ID_ITEM integer; "
        "ID_EMPRESA integer; CODBAR string(20)");
    itens.createDataSet();
    itens.append();
    // The values include punctuation, accented letters and decimals, so that cleaning, encoding
    // and number layout all have a part in the line compared.
    const std::pair<const char *, QVariant> valores[] = {
        {"CNPJ_EMPRESA", "12.345.678/0001-95"}, {"MES", 3}, {"ID_INVENTARIO", 1},
        {"NCM_SH", "6109.10.00"}, {"ID_PRODUTO", 42},
        {"DESCRICAOLONGA", QString::fromUtf8("camiseta de algodão estampada com gola redonda e manga curta tam g")},
        {"UNIDADE_MEDIDA", "UNIDADE"}, {"QUANTIDADE", 12.5}, {"VL_UNITARIO", 8.4}, {"VL_TOTAL", 105},
        {"CNPJ_FORNECEDOR", "98.765.432/0001-10"}, {"RAZAO_POSSUIDOR", QString::fromUtf8("CONFECÇÕES AÇU LTDA")},
        {"INSESTADUAL", "123.456.789.110"}, {"CD_PREVIDENCIA", 7107}, {"TAXA_IPI", 5},
        {"TAXA_ICMS_ST", 9}, {"PORCICMS", 18}, {"PRVENDA", 77}, {"PERC_PERCA", 1.5}, {"ID_ITEM", 1},
        {"ID_EMPRESA", 1}, {"CODBAR", "789"}};
    for (const auto &[campo, valor] : valores)
        itens.fieldByName(QString::fromLatin1(campo))->setValue(valor);
    itens.post();
    QTemporaryDir dir;
    const QString file = dir.filePath("inventario.txt");
    QString erro;
    // The writer reports its reason through erro, which the failed check prints; there would be no
    // file to compare after that.
    ASSERT_TRUE(InventarioArquivo::Gravar(file, itens, &erro)) << erro.toStdString();
    QFile got(file), golden(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/inventario/inventario.txt"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly));
    // Both files are opened without text mode and compared as bytes, so encoding and line ends
    // count too. The size is checked first because a shifted column is easier to recognise from a
    // wrong length.
    const QByteArray bytes = got.readAll();
    EXPECT_EQ(bytes.size(), 328);
    EXPECT_EQ(bytes, golden.readAll());
}

TEST_F(Shipping, TheShortageOrderListsWhatIsMissingAndShippedRowsStandOut)
{
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    const int p = aStocked("4201", 10);
    const int q = aStocked("4202", 10);
    // With the item added below, the sale has 4 units of one product and 2 of another. Shipping 1
    // of the first and the whole second gives the totals 6 ordered, 3 shipped and 3 missing in the
    // report.
    aSaleToShip(57, p, 4);
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECO, PRECOCUSTO, QTDE_EXPEDIDO) values (2, 57, 1, :pa0, '5.102', 2, 10, 5, 0)",
                 {q});
    TfrmFecharExpedicao form;
    form.show();
    search(form, "57");
    scan(form, "x1");
    scan(form, "4201");
    UserInput::clickOn(form.btnGravarItem);
    scan(form, "4202");
    UserInput::clickOn(form.btnGravarItem);
    screenshotIfAsked(&form, "FecharExpedicao");

    // The fully shipped item is drawn red on yellow; the other keeps the usual colours.
    DataSetModel *model = form.GridItens->dataModel();
    // The row is looked up by product, since the order of the items is not fixed here; its index
    // in the dataset is used as the row in the grid's model.
    const int linhaQ = int(column(saleRecords().cdsCupomItemRel, "ID_PRODUTO").indexOf(QString::number(q)));
    ASSERT_GE(linhaQ, 0);
    // Red is the background of the row and yellow its text.
    EXPECT_EQ(model->data(model->index(linhaQ, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(model->data(model->index(linhaQ, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::yellow));
    // There are just two rows, so 1 - linhaQ is the other one, whose item still has 3 units to
    // ship.
    EXPECT_NE(model->data(model->index(1 - linhaQ, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::red));

    QString text;
    // As in the inventory test, the report is saved as a PDF and its text is taken from there.
    ModalRunner::setRunner([&](QDialog *d) {
        if (auto *preview = qobject_cast<ReportPreview *>(d)) {
            const QString file = m_dir.filePath("expedicao.pdf");
            preview->saveAsPdf(file);
            QProcess pdf;
            pdf.start("pdftotext", {"-layout", file, "-"});
            pdf.waitForFinished(30000);
            text = QString::fromUtf8(pdf.readAllStandardOutput());
        }
        return int(QDialog::Accepted);
    });
    UserInput::clickOn(form.btnGerarPedido);
    ModalRunner::setRunner(nullptr);
    EXPECT_TRUE(text.contains("Expedição")) << text.toStdString();
    EXPECT_TRUE(text.contains("Cliente: CONSUMIDOR"));
    EXPECT_TRUE(text.contains(QRegularExpression("Total:\\s+6,000\\s+3,000\\s+3,000"))) << text.toStdString();

    // Another company's sale is not printed.
    clientSession().idEmpresa_DM = 2;
    // The form still shows sale 57, but the session has moved to company 2 while the sale belongs
    // to company 1. The print goes by the session's company at the moment of the click.
    messages->clear();
    UserInput::clickOn(form.btnGerarPedido);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visuzalido!"));
    delete DMRelClient;
    delete DMRelServer;
}

// The quantity scanned belongs to the product scanned after it: "X5" read while a 10-unit item
// is the current row and then the code of a 2-unit item is refused for that item (before, 5 of
// 2 were recorded). The header shows the sale's customer and when its shipping began, a number
// is searched each time its box is left, and the shortage order is the sale found, never a
// number typed that found nothing.
TEST_F(Shipping, AQuantityIsCheckedAgainstTheItemScannedAfterItAndTheHeaderShowsTheSale)
{
    DMRelServer = new TDMRelServer();
    DMRelClient = new TDMRelClient();
    const int dez = aStocked("4301", 20);
    const int dois = aStocked("4302", 20);
    aSaleToShip(60, dez, 10);
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECO, PRECOCUSTO, QTDE_EXPEDIDO) values (2, 60, 1, :pa0, '5.102', 2, 10, 5, 0)",
                 {dois});
    // A sale shipped already: its number finds nothing.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, "
                 "DESCONTO, ACRESCIMO, TOTALLIQUIDO, VALORFINAL, VALORRECEBIDO, TROCO, "
                 "ID_TRANSPORTADORA, EXPEDICAO) values (61, 1, 1, 17, 1, 1, '5.102', 0, 0, "
                 "current_date, '11:00:00', 10, 0, 0, 10, 10, 10, 0, 0, 'OK')");
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECO, PRECOCUSTO, QTDE_EXPEDIDO) values (1, 61, 1, :pa0, '5.102', 1, 10, 5, 1)",
                 {dez});
    // Looks at sale 60 by product, because sale 61 has an item of the same product and shipped()
    // would not tell them apart.
    auto qtde = [this](int produto) {
        return scalar("select QTDE_EXPEDIDO from CUPOMITEM where IDCUPOM = 60 and ID_PRODUTO = :pa0",
                      {produto})
            .toDouble();
    };
    TfrmFecharExpedicao form;
    form.show();
    // The number typed and left with Tab is searched, and the barcode takes the focus.
    UserInput::type(form.edtPesquisa, "60");
    UserInput::press(form.edtPesquisa, Qt::Key_Tab);
    EXPECT_EQ(form.lblCliente->text(), "CONSUMIDOR");
    EXPECT_EQ(form.lblExpedicao->text(), "02/03/2026  14:35:20");
    // The two items add up to 10 + 2 units.
    EXPECT_EQ(form.lblQtdeAExpedir->text(), "12,0");
    EXPECT_TRUE(form.EdtCodigoBarra->hasFocus());
    // Makes the 10-unit item the current row. This is what gives the next scans their meaning:
    // checked against that row, a quantity of 5 would pass.
    ASSERT_TRUE(saleRecords().cdsCupomItemRel->locate("ID_PRODUTO", dez));

    scan(form, "X5");
    scan(form, "4302");
    EXPECT_TRUE(messages->contains("Quantidade superior a quantidade do pedido!"));
    // The click after the refusal must store nothing, neither for the item scanned nor for the one
    // that was the current row.
    UserInput::clickOn(form.btnGravarItem);
    EXPECT_DOUBLE_EQ(qtde(dois), 0);
    EXPECT_DOUBLE_EQ(qtde(dez), 0);

    // The refusal dropped the quantity, so it has to be scanned again before the product it is
    // meant for.
    scan(form, "X5");
    scan(form, "4301");
    UserInput::clickOn(form.btnGravarItem);
    EXPECT_DOUBLE_EQ(qtde(dez), 5);
    scan(form, "4302");
    UserInput::clickOn(form.btnGravarItem);
    EXPECT_DOUBLE_EQ(qtde(dois), 2);
    // Of the 12 units, 5 and 2 have been shipped, which leaves 5.
    EXPECT_EQ(form.lblQtdeAExpedir->text(), "5,0");

    // Leaving the box again with the shipped sale's number searches it: not found, and the
    // screen no longer shows sale 60.
    messages->clear();
    UserInput::type(form.edtPesquisa, "61");
    UserInput::press(form.edtPesquisa, Qt::Key_Tab);
    // One message alone: the number is searched once when the box is left.
    EXPECT_EQ(messages->texts(), QStringList{"Pedido não encotrado ou ja expedido!"});
    EXPECT_TRUE(form.lblCliente->text().isEmpty());
    EXPECT_EQ(form.lblQtdeAExpedir->text(), "0,0");
    int previews = 0;
    // This runner counts report previews and accepts whatever dialog comes; the cast gives null
    // for other dialogs, which adds 0.
    ModalRunner::setRunner([&](QDialog *d) {
        previews += qobject_cast<ReportPreview *>(d) != nullptr;
        return int(QDialog::Accepted);
    });
    messages->clear();
    UserInput::clickOn(form.btnGerarPedido);
    // The box reads 61, a sale that exists, yet nothing is printed, because the order follows the
    // sale found and none is loaded now.
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(messages->contains("Nenhum registro a ser visuzalido!"));

    // Sale 60 found again: its own shortage order.
    UserInput::type(form.edtPesquisa, "60");
    UserInput::press(form.edtPesquisa, Qt::Key_Tab);
    UserInput::clickOn(form.btnGerarPedido);
    ModalRunner::setRunner(nullptr);
    // The count was 0 up to here, so this one preview belongs to sale 60, searched again just
    // before.
    EXPECT_EQ(previews, 1);
    delete DMRelClient;
    delete DMRelServer;
}
