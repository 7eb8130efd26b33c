/*
 * Exercises the batch tab of the product form, from typing batches to putting them into stock. A
 * quantity is split into batches through repeated dialogs, each batch gets a storage place, and
 * closing then adds the balances to the product's stock. Open batches can still be changed or
 * deleted without touching stock, closed ones cannot. The dialogs are answered by the handler in
 * onDialog, which has to be in place before the click that opens them.
 */
#include "ProductScreens.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DataGrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/LookupCombo.h"
#include "products/registry/CadProduto.h"
#include "products/registry/ProductsData.h"
#include "products/stock/QtdeEntradaProduto.h"
#include "products/warehouse/AbaRomaneio.h"
#include "products/warehouse/ConsEnderecoEst.h"
#include "products/warehouse/EnderecoEstoque.h"
#include "products/warehouse/RomaneioProduto.h"
#include "products/warehouse/WarehouseData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Fixture with one street of storage places, "RUA 1", and the text of unit 59, which the batch
// dialog's combo is chosen by.
class RomaneioTab : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        const int rua = scalar("select gen_id(GEN_ENDERECO_ESTOQUE_ID, 1) from rdb$database").toInt();
        db().execute("insert into ENDERECO_ESTOQUE (ID, ID_EMPRESA, ENDERECO, ATIVO) "
                     "values (:pa0, 1, 'RUA 1', 'S')",
                     {rua});
        // Creates the places of the street for heights A to C and numbers 1 to 4. The place picked
        // later, B-3, has to lie within these ranges.
        EnderecoEstoque::gerarAlturasNumeros(rua, 1, "A", "C", 1, 4);
        unidade = scalar("select DESCRICAO from UNIDADEMEDIDA where ID = 59").toString();
    }
    void TearDown() override
    {
        ProductScreensTest::TearDown();
    }
    // The product's stock in company 1. The tests compare it with a value read at the start, so
    // they do not depend on what a new product begins with.
    double stock(int produto)
    {
        return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and "
                      "ID_EMPRESA = 1", {produto}).toDouble();
    }
    // One batch entered in the dialog: packages × quantity in each.
    void batch(QDialog *d, const QString &pacotes, const QString &cada)
    {
        // ASSERT_NE leaves only this helper, not the test that called it, but that is enough to
        // keep a dialog of another kind from being used as a null pointer.
        auto *r = qobject_cast<TfrmRomaneioProdutoSemNota *>(d);
        ASSERT_NE(r, nullptr);
        r->show();
        choose(r->dblkUnidade, unidade);
        type(r->edtQuantidade, pacotes);
        // Without attributes to type, leaving the inner quantity goes on to "Gravar".
        UserInput::typeAndLeave(r->edtQtdeEmbalagem, cada);
        // Focus on the save button proves that leaving the inner quantity skipped the attribute
        // step, as this product has none to type.
        EXPECT_EQ(r->focusWidget(), r->bbGravar);
        UserInput::clickOn(r->bbGravar);
    }
    QString unidade;
};

} // namespace

TEST_F(RomaneioTab, BatchesAreEnteredPlacedAndMadeAvailableOnce)
{
    const int produto = aProduct({.descricao = "TECIDO MALHA PENTEADA"});
    const double antes = stock(produto);
    TfCadProduto form;
    form.setNameMenuAction("ac_cad_produto");
    form.resize(1366, 768);
    form.show();
    // The text is appended to the query's conditions, so the form lists just this product and the
    // keys that follow act on it.
    productsData().LocalizaProdutoEmpresa_SemFornecedor(
        QStringLiteral(" and P.ID = %1").arg(produto));
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tabRomaneio);
    AbaRomaneio *aba = form.abaRomaneio;

    // 10 units: 2 packages of 3, then the 4 left in one package; a third dialog never opens.
    QStringList restantes;
    int dialogos = 0;
    // One click leads to two kinds of dialog: first the one asking for the total quantity, then a
    // batch dialog for as long as units are left. The cast tells them apart.
    onDialog = [&](QDialog *d) {
        if (auto *q = qobject_cast<TfrmQtdeEntradaProduto *>(d)) {
            q->show();
            UserInput::typeOver(q->editQtdParcelas, "10");
            screenshotIfAsked(q, "QtdeEntradaProduto");
            UserInput::clickOn(q->bbtOK);
            return int(QDialog::Accepted);
        }
        auto *r = qobject_cast<TfrmRomaneioProdutoSemNota *>(d);
        ++dialogos;
        r->show();
        // Read before the batch is typed, so it shows what is still to be divided: 10 at first,
        // then 10 - 2 × 3 = 4.
        restantes << r->lblQtdeARomanear->text();
        if (dialogos == 1)
            batch(d, "2", "3");
        else
            batch(d, "1", "4");
        return r->result();
    };
    UserInput::clickOn(aba->spbInserirRomaneio);
    // The second batch of 1 × 4 brings the rest to 0, which ends the series.
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(restantes, (QStringList{"10,00", "4,00"}));
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(ds->recordCount(), 2);
    // Each batch saved is audited as inserted, with its key.
    EXPECT_EQ(scalar("select list(trim(ACAO) || ':' || CAMPOS, ',') from (select ACAO, CAMPOS "
                     "from LOG where TABELA = 'Produto_Romaneio' order by ID)")
                  .toString(),
              scalar("select list('I:ID Inseridos: ID:' || ID, ',') from (select ID from "
                     "PRODUTO_ROMANEIO order by ID)")
                  .toString());
    // Batches entered in one go share a lot number and differ by sub-lot. Both rows must therefore
    // carry the lowest lot number in the table.
    EXPECT_EQ(count("PRODUTO_ROMANEIO", QStringLiteral("ID_PRODUTO = %1 and NR_ARMAZ_LOTE = "
                                                       "(select min(NR_ARMAZ_LOTE) from PRODUTO_ROMANEIO)")
                                            .arg(produto)),
              2);
    // Balance is packages times inner quantity: 2 × 3 = 6 in sub-lot 1 and 1 × 4 = 4 in sub-lot 2.
    EXPECT_EQ(scalar("select list(NR_ARMAZ_SUBLOTE || ':' || cast(SALDO as integer), ',') from "
                     "(select NR_ARMAZ_SUBLOTE, SALDO from PRODUTO_ROMANEIO order by ID)")
                  .toString(),
              "1:6,2:4");
    // New batches start open ('A') and with the address text "Não Alocado".
    EXPECT_EQ(scalar("select count(*) from PRODUTO_ROMANEIO where STATUS = 'A' and "
                     "ENDERECO = :pa0", {QStringLiteral("Não Alocado")}).toInt(), 2);

    // Nothing goes into stock while a batch has no place.
    messages->clear();
    UserInput::clickOn(aba->spbFecharRomaneio);
    EXPECT_TRUE(messages->contains(QStringLiteral("Atenção... O item %1 Não possui Endereço alocado!")
                                       .arg(produto)));
    // The refusal must come before stock is touched, not after some batches were added.
    EXPECT_EQ(stock(produto), antes);

    // Allocation needs a mark.
    messages->clear();
    UserInput::clickOn(aba->spbAlocar);
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum item selecionado para alocar endereço!"});
    UserInput::clickOn(aba->spbMarcarTodos);
    onDialog = [&](QDialog *d) {
        auto *picker = qobject_cast<TfrmConsEnderecoEst *>(d);
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        // Street, height and number together form the address text stored on the batch: "RUA 1:
        // B-3".
        choose(picker->dblookEndereco, "RUA 1");
        choose(picker->JvDBLookupCombo1, "B");
        choose(picker->dblookNumero, "3");
        UserInput::clickOn(picker->btnContinuar);
        return picker->result();
    };
    UserInput::clickOn(aba->spbAlocar);
    // One history row for each batch placed. The single dialog serves both marked batches.
    EXPECT_EQ(count("PRODUTO_ROMANEIO_HIST"), 2);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ENDERECO = 'RUA 1: B-3'"), 2);

    messages->clear();
    UserInput::clickOn(aba->spbFecharRomaneio);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    // Closing adds the balances of both batches, 6 + 4, and turns them from 'A' to 'F'.
    EXPECT_DOUBLE_EQ(stock(produto), antes + 10);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "STATUS = 'F'"), 2);
    UserInput::clickOn(aba->spbFecharRomaneio);
    // The second click on close finds nothing open, so the same 10 units do not enter stock twice.
    EXPECT_DOUBLE_EQ(stock(produto), antes + 10);
    screenshot(&form, "produto-romaneio");

    // A closed batch is neither altered nor deleted.
    messages->clear();
    UserInput::clickOn(aba->spbAlterarRomaneio);
    EXPECT_EQ(messages->texts(), QStringList{"Romaneio fechado não é permitido alterar!"});
    messages->clear();
    UserInput::clickOn(aba->spbExcluirRomaneio);
    EXPECT_EQ(messages->texts(), QStringList{"Romaneio fechado não é permitido excluir!"});
    EXPECT_EQ(count("PRODUTO_ROMANEIO"), 2);
}

TEST_F(RomaneioTab, MarksInvertAndOpenBatchesAreDeletedWithoutAStockChange)
{
    const int produto = aProduct({.descricao = "LINHA"});
    const double antes = stock(produto);
    // Three open batches of 5 in lot 9, told apart by sub-lots 1 to 3. They are inserted directly,
    // so the product's stock does not include them.
    for (int i = 0; i < 3; ++i)
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (gen_id(GEN_PRODUTO_ROMANEIO_ID, 1), "
                     "1, :pa0, 59, 1, 5, 5, 'A', '9', :pa1, :pa2, 59, 0, 0, 0, 0, 0, 'N')",
                     {produto, i + 1, QStringLiteral("Não Alocado")});
    TfCadProduto form;
    form.setNameMenuAction("ac_cad_produto");
    form.resize(1366, 768);
    form.show();
    productsData().LocalizaProdutoEmpresa_SemFornecedor(
        QStringLiteral(" and P.ID = %1").arg(produto));
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tabRomaneio);
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(ds->recordCount(), 3);
    // Starts from a known state without marks, so the single click below leaves exactly one row
    // marked.
    UserInput::clickOn(form.abaRomaneio->spbDesmarcarTodos);
    clickCell(form.abaRomaneio->GridRomaneio, 0,
              form.abaRomaneio->GridRomaneio->dataModel()->columnOf("xMarcar"));
    // Marking a row also proposes its whole balance of 5 as the quantity.
    EXPECT_EQ(ds->fieldByName("xQtdeRequisitado")->asFloat(), 5);
    UserInput::clickOn(form.abaRomaneio->spbInverter);
    QStringList marcas;
    for (ds->first(); !ds->eof(); ds->next())
        marcas << ds->fieldByName("xMarcar")->asString();
    // Row 0 was the marked one, so inverting turns S, N, N into N, S, S.
    EXPECT_EQ(marcas, (QStringList{"N", "S", "S"}));

    // No dialog is expected from here on. Deleting only asks a yes or no question, answered in
    // advance on the next line.
    onDialog = nullptr;
    messages->answerYes();
    UserInput::clickOn(form.abaRomaneio->spbExcluirRomaneio);
    // Deletion works on the marks and not on the current row: the two marked batches go and one of
    // three is left.
    EXPECT_EQ(count("PRODUTO_ROMANEIO"), 1);
    EXPECT_DOUBLE_EQ(stock(produto), antes);
}

// A batch that came with an invoice is altered in the invoice's batch dialog, one that came
// without in its own.
TEST_F(RomaneioTab, ABatchIsAlteredInTheDialogOfWhereItCameFrom)
{
    const int produto = aProduct({.descricao = "BOTAO"});
    // Two batches alike except for ID_NOTAFISCAL: 0 means entered without an invoice, 77 stands
    // for one that came with an invoice. The one without goes in first, which is the order the
    // rows are clicked in below.
    for (const int nota : {0, 77})
        db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
                     "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
                     "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
                     "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (gen_id(GEN_PRODUTO_ROMANEIO_ID, 1), "
                     "1, :pa0, 59, 1, 5, 5, 'A', '9', 1, :pa1, 59, 0, 0, 0, :pa2, 0, 'N')",
                     {produto, QStringLiteral("Não Alocado"), nota});
    TfCadProduto form;
    form.setNameMenuAction("ac_cad_produto");
    form.resize(1366, 768);
    form.show();
    productsData().LocalizaProdutoEmpresa_SemFornecedor(
        QStringLiteral(" and P.ID = %1").arg(produto));
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tabRomaneio);
    ClientDataSet *ds = warehouseData().cdsConsProduto_Romaneio;
    ASSERT_EQ(ds->recordCount(), 2);

    QStringList dialogos;
    // Only the title matters here, since it tells the two dialogs apart. Rejecting right away
    // leaves the batch unaltered.
    onDialog = [&](QDialog *d) {
        dialogos << d->windowTitle();
        return int(QDialog::Rejected);
    };
    for (int linha : {0, 1}) {
        // A click on the address column makes the row current without touching its mark, and the
        // alter button then acts on that row.
        clickCell(form.abaRomaneio->GridRomaneio, linha,
                  form.abaRomaneio->GridRomaneio->dataModel()->columnOf("ENDERECO"));
        UserInput::clickOn(form.abaRomaneio->spbAlterarRomaneio);
    }
    EXPECT_EQ(dialogos, (QStringList{"Romaneio do Produto (Sem Nota Fiscal)",
                                     "Romaneio do Produto"}));
}
