/*
 * Drives the inventory screen with simulated keys, scans and clicks, then checks both what the
 * form shows and what reached INVENTARIO and INVENTARIO_ITENS. The fixture seeds a product type
 * and two suppliers, and installs a modal runner so that the export's file dialog is answered
 * without a user. A test creates its products first and then calls open(), which shows the form
 * and types the month and year. Answers to questions are set on messages before the click that
 * asks them.
 */
#include "ProductsFixture.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "products/stock/CadInventario.h"
#include "products/stock/StockData.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class InventoryScreen : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // The plain update needs company 1 to exist already, while "update or insert" works
        // whether or not type 3 is there.
        db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81' where ID = 1");
        db().execute("update or insert into TIPOPRODUTO (ID, DESCRICAO) values (3, 'Revenda')");
        aSupplier(5, "DEPOSITO");
        aSupplier(6, "ARMAZEM");
        // A file dialog is accepted with inventario.txt chosen in the test's folder; other dialogs
        // are rejected, so none waits for a user.
        ModalRunner::setRunner([this](QDialog *d) {
            if (auto *files = qobject_cast<QFileDialog *>(d)) {
                files->selectFile(m_dir.filePath("inventario.txt"));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it is taken out before the fixture goes away.
        ModalRunner::setRunner(nullptr);
        ProductsTest::TearDown();
    }
    // A product of company 1 with stock 10 and purchase price 5.
    int stocked(const QString &codbar, int tipo = 3, const QString &ativo = "S",
                const QString &servico = "N")
    {
        // The barcode becomes part of the description: "8201" gives "ITEM 8201", which the export
        // test looks for.
        return aProduct({.descricao = "ITEM " + codbar, .codbar = codbar, .empresas = {1},
                         .ativo = ativo, .servico = servico, .tipo = tipo});
    }
    void open(TfCadInventario &form)
    {
        form.resize(kPageArea);
        form.show();
        pressOn(&form, Qt::Key_F1);
        UserInput::type(form.DBEditMes, "3");
        UserInput::type(form.DBEditAno, "2026");
    }
    static void scan(QLineEdit *edit, const QString &text) { UserInput::scan(edit, text); }
};

} // namespace

TEST_F(InventoryScreen, AScannedProductIsStoredWithItsStockAndPurchasePriceAndTheHeaderWithIt)
{
    const int id = stocked("8001");
    aLink(id, 5);
    // The service and the inactive product have a supplier too, so a refusal comes from their
    // flags and not from a missing link.
    const int servico = stocked("8002", 3, "S", "S");
    aLink(servico, 5);
    const int inativo = stocked("8003", 3, "N");
    // The inactive flag is set on the stock row as well as on the product.
    db().execute("update PRODUTOESTOQUE set ATIVO = 'N' where ID_PRODUTO = :pa0", {inativo});
    aLink(inativo, 5);
    TfCadInventario form;
    open(form);

    struct Case
    {
        const char *codbar;
        const char *message;
    };
    for (const Case &c : {Case{"8003", "\"INATIVO\""}, Case{"8002", "\"SERVIÇO\""},
                          Case{"9999", "Código de barra não encontrado."}}) {
        // Cleared for each case, so a message left by the previous scan cannot satisfy this one.
        messages->clear();
        scan(form.EdtCodigoBarra, c.codbar);
        EXPECT_TRUE(messages->contains(c.message)) << c.codbar << messages->texts().join(QChar(10)).toStdString();
    }

    messages->clear();
    scan(form.EdtCodigoBarra, "8001");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(form.editItemQuantidade->value(), 10);
    EXPECT_DOUBLE_EQ(form.editItemValorItem->value(), 5);
    // Stock 10 times purchase price 5 gives 50.
    EXPECT_DOUBLE_EQ(form.editItemValorTotal->value(), 50);
    UserInput::clickOn(form.btGravarItem);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
    // The test inserts no header itself: saving the first item must have created it, with the
    // month typed in open().
    EXPECT_EQ(scalar("select MES from INVENTARIO").toInt(), 3);
    EXPECT_EQ(count("INVENTARIO_ITENS", "ID_PRODUTO = " + QString::number(id) + " and ID_FORNECEDOR = 5 "
                                        "and QUANTIDADE = 10 and VL_UNITARIO = 5"),
              1);
    EXPECT_EQ(stockData().cdsConsInventarioItens->recordCount(), 1);
    EXPECT_TRUE(form.EdtCodigoBarra->text().isEmpty());
    EXPECT_DOUBLE_EQ(form.editItemQuantidade->value(), 0);

    // The stock is never changed by an inventory.
    EXPECT_DOUBLE_EQ(scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {id}).toDouble(), 10);
}

TEST_F(InventoryScreen, AllProductsAddsEachActiveTypeThreeProductOncePerSupplier)
{
    // Two suppliers make two items of this product. The others add none: 8102 has no supplier,
    // 8103 is of type 1 and 8104 is inactive.
    const int dois = stocked("8101");
    aLink(dois, 5);
    aLink(dois, 6);
    stocked("8102"); // no supplier
    aLink(stocked("8103", 1), 5);
    aLink(stocked("8104", 3, "N"), 5);
    TfCadInventario form;
    open(form);
    messages->answerYes();
    UserInput::clickOn(form.BtnInserirCCe);
    EXPECT_TRUE(messages->contains("Itens inseridos com sucesso!")) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(count("INVENTARIO_ITENS"), 2);
    // The same number as the total above, so both items belong to this product.
    EXPECT_EQ(count("INVENTARIO_ITENS", "ID_PRODUTO = " + QString::number(dois)), 2);
    EXPECT_EQ(stockData().cdsConsInventarioItens->recordCount(), 2);
    screenshotIfAsked(&form, "CadInventario");

    // One item by the grid's menu, then the rest.
    messages->answerYes();
    // The click makes the cell current, and the context menu is then opened at the centre of that
    // current cell.
    UserInput::clickCell(form.GridItens, 0, 0);
    UserInput::chooseInContextMenu(form.GridItens, form.ExcluirItem1,
                                   form.GridItens->visualRect(form.GridItens->currentIndex()).center());
    EXPECT_EQ(count("INVENTARIO_ITENS"), 1);
    EXPECT_EQ(stockData().cdsConsInventarioItens->recordCount(), 1);
    messages->answerNo();
    UserInput::clickOn(form.btnExcluirCCe);
    EXPECT_EQ(count("INVENTARIO_ITENS"), 1);
    messages->answerYes();
    UserInput::clickOn(form.btnExcluirCCe);
    EXPECT_EQ(count("INVENTARIO_ITENS"), 0);
    EXPECT_EQ(stockData().cdsConsInventarioItens->recordCount(), 0);
}

TEST_F(InventoryScreen, TheExportWritesOneFixedWidthLinePerItem)
{
    const int a = stocked("8201");
    aLink(a, 5);
    const int b = stocked("8202");
    aLink(b, 6);
    TfCadInventario form;
    open(form);
    messages->answerYes();
    UserInput::clickOn(form.BtnInserirCCe);
    pressOn(&form, Qt::Key_F6);
    messages->clear();
    // The click opens the file dialog that the runner from SetUp answers.
    UserInput::clickOn(form.tbtnExportacao);
    const QString file = m_dir.filePath("inventario.txt");
    EXPECT_TRUE(messages->contains("Arquivo salvo em: " + file)) << messages->texts().join('\n').toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last line end
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].size(), 327) << i; // 326 characters and the carriage return
        EXPECT_TRUE(lines[i].endsWith('\r'));
        // The lines are raw bytes, so size() and mid() count bytes: this takes offsets 19 to 23.
        EXPECT_EQ(lines[i].mid(19, 5), " 3016");
    }
    // The items come in the order 8201, 8202, although the supplier of 8202, ARMAZEM, sorts before
    // DEPOSITO by name.
    EXPECT_TRUE(lines[0].contains("ITEM 8201"));
    EXPECT_TRUE(lines[1].contains("ITEM 8202"));
}
