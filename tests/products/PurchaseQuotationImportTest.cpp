// A three-supplier quotation workbook becomes one purchase order per chosen supplier: the sheet
// read as the spreadsheet program hands its used range over, the cheapest supplier proposed,
// suppliers and products created when missing, all written at once.
#include "ProductScreens.h"
#include "support/UserInput.h"
#include "products/registry/ProductsData.h"
#include "support/ScriptedMessages.h"

#include "platform/XlsxPlanilha.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "products/purchasing/ImportarPedido.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// A quotation workbook as the buyers fill it: title, suppliers and contacts on row 2, column
// titles on row 3, one product per row from row 4 and a totals row at the end. A cell given as
// text is written as a text cell; an empty text leaves the cell empty.
struct Produto
{
    QString descricao;
    // Held as a QVariant so that a test can give a number, which becomes a number cell, or a text
    // such as "duas", which becomes a text cell and makes the read fail.
    QVariant qtde;
    QString unidade;
    // One price per supplier slot. Slots left out of an initialiser stay invalid variants and give
    // empty cells, which is how the workbook with a single supplier fills only the first.
    QVariant valor[3];
};

// Rows and columns are counted from 0 here, as libxlsxwriter wants them, while the checks on
// XlsxPlanilha count from 1. The function returns void because ASSERT_EQ needs it; a failed
// assertion leaves this helper but does not stop the test that called it.
void escreverCotacao(const QString &arquivo, const QStringList &fornecedores, const QList<Produto> &produtos)
{
    lxw_workbook *livro = workbook_new(arquivo.toUtf8().constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Cotacao");
    worksheet_write_string(folha, 0, 0, "COTAÇÃO DE PREÇOS", nullptr);
    // Supplier k takes a pair of columns, name at 3 + 2k and contact at 4 + 2k. The third one (k =
    // 2) lands on 7 and 8, so the sheet's last column counted from 1 is 9.
    for (int k = 0; k < fornecedores.size(); ++k) {
        worksheet_write_string(folha, 1, lxw_col_t(3 + 2 * k), fornecedores[k].toUtf8().constData(), nullptr);
        worksheet_write_string(folha, 1, lxw_col_t(4 + 2 * k), QString("Contato %1").arg(k + 1).toUtf8().constData(),
                               nullptr);
    }
    worksheet_write_string(folha, 2, 0, "Produto", nullptr);
    // The variant's type picks the cell type: "12,50" stays text, 0 is written as a number, and an
    // invalid variant writes nothing. That keeps a price of zero apart from a missing one.
    const auto celula = [folha](int r, int c, const QVariant &v) {
        if (v.typeId() == QMetaType::QString) {
            // The empty text is tested inside the text branch so that it cannot fall through to
            // the number branch and be written as 0.
            if (!v.toString().isEmpty())
                worksheet_write_string(folha, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
        } else if (v.isValid()) {
            worksheet_write_number(folha, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
        }
    };
    int r = 3;
    for (const Produto &p : produtos) {
        worksheet_write_string(folha, lxw_row_t(r), 0, p.descricao.toUtf8().constData(), nullptr);
        celula(r, 1, p.qtde);
        worksheet_write_string(folha, lxw_row_t(r), 2, p.unidade.toUtf8().constData(), nullptr);
        // Runs over the three price slots whatever the number of suppliers; a slot without a price
        // writes nothing.
        for (int k = 0; k < 3; ++k)
            celula(r, 3 + 2 * k, p.valor[k]);
        ++r;
    }
    // The row counter already stands just below the last product. With three products this is
    // index 6, row 7 counted from 1, and the figure under the first price column makes the row
    // look like one more product to a careless reader.
    worksheet_write_string(folha, lxw_row_t(r), 0, "TOTAL", nullptr);
    worksheet_write_number(folha, lxw_row_t(r), 3, 999, nullptr);
    // Closing is what writes the file to disk and frees the workbook, so nothing can read the
    // sheet before this succeeds.
    ASSERT_EQ(workbook_close(livro), LXW_NO_ERROR);
}

} // namespace

// The answer is a supplier number counted from 1. In the first case the zero is passed over and
// 11.0 beats 12.5, giving 3; a negative price is passed over as well. When no price is above zero
// the answer is still 1, so callers get a valid supplier number and not a "none" value.
TEST(QuotationChoice, TheCheapestPriceAboveZeroWinsAndTheLowerSupplierOnATie)
{
    using V = std::optional<double>;
    const struct
    {
        std::array<V, 3> valores;
        int escolhido;
    } casos[] = {
        {{V(0), V(12.5), V(11.0)}, 3},
        {{V(10), V(10), V(12)}, 1},
        {{V(), V(), V()}, 1},
        {{V(), V(7), V(-1)}, 2},
        {{V(0), V(0), V(0)}, 1},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CotacaoFornecedor::MaisBarato(c.valores), c.escolhido);
}

// With a comma present the points are thousands separators, so "1.234,56" gives 1234.56; without
// one the point is the decimal mark, so "12.5" gives 12.5. A text without a number and an empty
// cell both give no value, which differs from a price of 0.
TEST(QuotationChoice, NumbersAreReadFromNumberCellsAndFromTextWrittenEitherWay)
{
    const struct
    {
        QVariant celula;
        std::optional<double> numero;
    } casos[] = {{QVariant(11.0), 11.0},         {QVariant("12,50"), 12.5},
                 {QVariant("1.234,56"), 1234.56}, {QVariant("12.5"), 12.5},
                 {QVariant("sem preço"), {}},     {QVariant(), {}}};
    for (const auto &c : casos)
        EXPECT_EQ(CotacaoFornecedor::Numero(c.celula), c.numero) << c.celula.toString().toStdString();
}

class PurchaseQuotationImportTest : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the inserts below need its database.
        ProductScreensTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // Set before a screen is built, so that the list the screen saves lands in the temporary
        // folder and not in the real user's.
        UserDataFolder::setPath(pasta.path());
        aSupplier(5, "PAPELARIA ALFA LTDA");
        // The registry's "none" rows a product created from imported data refers to.
        db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (0, '00000000', 'SEM NCM')");
        db().execute("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'SEM SETOR')");
        // The unit's text is what the sheet's third column holds, and the order line is later
        // expected to carry key 7. "Update or insert" copes with a key 7 that is already there.
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR) values (7, 'CX', 12)");
        // The billing place of company 1; the imported order is expected to pick up its key, 4.
        db().execute("insert into PRACA_FATURAMENTO (ID, ID_EMPRESA, LOCAL_EMPRESA, ID_MUNICIPIO) values (4, 1, 'MATRIZ', 3550308)");
        // Registered with another case and a longer text than the sheet's "Lapis preto", so
        // finding it takes more than comparing for equality.
        lapis = aProduct({.descricao = "LAPIS PRETO N2", .codbar = "7890001"});
        // Gives the pencil a CST and an NCM code of its own, so that the order line can be seen to
        // copy them from the product.
        db().execute("update PRODUTO set CST = '060', NCM_SH = '96091000' where ID = :pa0", {lapis});
        arquivo = pasta.filePath("cotacao.xlsx");
        // The prices cover a zero, a decimal comma in a text cell, a text that is no number and an
        // empty cell. The suppliers proposed are 3 for the pencil, 1 for the eraser and 3 for the
        // pen.
        escreverCotacao(arquivo, {"ALFA", "PAPELARIA BETA", "GAMA DISTRIBUIDORA"},
                        {{"Lapis preto", 10, "CX", {QVariant(0), QVariant("12,50"), QVariant(11.0)}},
                         {"Borracha branca", 5, "CX", {QVariant(2.0), QVariant(3.0), QVariant(2.5)}},
                         {"Caneta azul", 3, "CX", {QVariant("sem"), QVariant(), QVariant(1.0)}}});
    }
    void TearDown() override
    {
        // The path is shared by the whole process, so it is withdrawn before the temporary folder
        // is deleted along with the fixture; later tests would otherwise inherit a folder that is
        // gone.
        UserDataFolder::setPath(QString());
        ProductScreensTest::TearDown();
    }
    QTemporaryDir pasta;
    QString arquivo;
    int lapis = 0;
};

TEST_F(PurchaseQuotationImportTest, TheSheetIsReadAsItsUsedRangeWithoutItsLastRow)
{
    const XlsxPlanilha planilha(arquivo);
    // Three heading rows, three products and the totals row make 7.
    EXPECT_EQ(planilha.ultimaLinha(), 7);
    EXPECT_EQ(planilha.ultimaColuna(), 9);
    // Row first, then column, both from 1: this is the cell the writer addressed as row 1, column
    // 5.
    EXPECT_EQ(planilha.valor(2, 6).toString(), "PAPELARIA BETA");
    EXPECT_EQ(planilha.valor(4, 2).toDouble(), 10);
    QString erro;
    const QList<CotacaoFornecedor::Linha> linhas = CotacaoFornecedor::Ler(planilha, erro);
    EXPECT_TRUE(erro.isEmpty());
    ASSERT_EQ(linhas.size(), 3); // the totals row is left out
    EXPECT_EQ(linhas[0].produto, "Lapis preto");
    EXPECT_EQ(linhas[0].fornecedor[2], "GAMA DISTRIBUIDORA");
    EXPECT_EQ(linhas[0].contato[1], "Contato 2");
    EXPECT_EQ(linhas[0].valor[1], 12.5);
    // The pencil's prices are 0, 12.5 and 11.0; the zero does not count, so supplier 3 wins.
    EXPECT_EQ(linhas[0].escolhido, 3);
    EXPECT_EQ(linhas[1].escolhido, 1);
    // The text "sem" gives no price at all, and the second supplier's cell is empty, which leaves
    // supplier 3 as the pen's only choice.
    EXPECT_FALSE(linhas[2].valor[0].has_value());
    EXPECT_EQ(linhas[2].escolhido, 3);

    // A quantity that is no number stops the read; the rows before it are kept.
    const QString ruim = pasta.filePath("ruim.xlsx");
    escreverCotacao(ruim, {"ALFA"}, {{"Lapis", 2, "CX", {QVariant(1.0)}},
                                     {"Borracha", "duas", "CX", {QVariant(1.0)}},
                                     {"Caneta", 1, "CX", {QVariant(1.0)}}});
    // The bad quantity is in the second product, so one row comes back and the third product,
    // though correct, is not read. The message must quote the cell's text so that the user can
    // find it.
    EXPECT_EQ(CotacaoFornecedor::Ler(XlsxPlanilha(ruim), erro).size(), 1);
    EXPECT_TRUE(erro.contains("duas")) << erro.toStdString();

}

TEST_F(PurchaseQuotationImportTest, ChosenRowsBecomeOneOrderPerSupplierWithNewSuppliersAndProducts)
{
    TfImportarPedido tela;
    // Stands in for the file dialog, which a test could not answer; it is set before the button
    // that calls it is clicked.
    tela.escolherArquivo = [this] { return arquivo; };
    tela.show();
    UserInput::clickOn(tela.btnAbrirExcel);
    ASSERT_EQ(tela.cdsPedidos->recordCount(), 3);
    EXPECT_TRUE(tela.btnImportarPedido->isEnabled());
    EXPECT_FALSE(tela.btnAbrirExcel->isEnabled());
    // One "S" or "N" per sheet row: the pencil and the pen propose supplier 3, the eraser supplier
    // 1.
    EXPECT_EQ(column(tela.cdsPedidos, "xSelectForn3"), QStringList({"S", "N", "S"}));
    screenshot(&tela, "importar-pedido");
    // The pen is left out: two orders remain, for suppliers 1 and 3.
    const QRect celula = tela.GridPedidos->visualRect(tela.GridPedidos->model()->index(2, 0));
    // The click goes to the viewport because visualRect answers in viewport coordinates. It needs
    // the grid shown and filled, hence its place after the load.
    QTest::mouseClick(tela.GridPedidos->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(column(tela.cdsPedidos, "xImportar"), QStringList({"S", "S", "N"}));

    // Counted before the import so that the later check sees just the suppliers it creates,
    // whatever the fixture registered.
    const int fornecedoresAntes = count("FORNECEDOR");
    UserInput::clickOn(tela.btnImportarPedido);
    EXPECT_TRUE(messages->contains("Pedidos importados com sucesso!")) << messages->texts().join('\n').toStdString();
    ASSERT_EQ(count("PEDIDO_COMPRA"), 2);
    // "ALFA" is found inside a registered trade name; "GAMA DISTRIBUIDORA" is created.
    EXPECT_EQ(count("FORNECEDOR"), fornecedoresAntes + 1);
    const int gama = scalar("select ID from FORNECEDOR where NOMEFANTASIA = 'GAMA DISTRIBUIDORA'").toInt();
    EXPECT_EQ(scalar("select PF_PJ from FORNECEDOR where ID = :pa0", {gama}).toString(), "J");
    const int pedidoAlfa = scalar("select ID from PEDIDO_COMPRA where ID_FORNECEDOR = 5").toInt();
    const int pedidoGama = scalar("select ID from PEDIDO_COMPRA where ID_FORNECEDOR = :pa0", {gama}).toInt();
    // Both keys feed the queries below, so the test stops here when an order is missing.
    ASSERT_GT(pedidoAlfa, 0);
    ASSERT_GT(pedidoGama, 0);
    // The chosen supplier is the third, so its own contact cell, "Contato 3", must reach the
    // order's remarks.
    EXPECT_EQ(scalar("select OBSERVACOES from PEDIDO_COMPRA where ID = :pa0", {pedidoGama}).toString(),
              "Contato: Contato 3");
    EXPECT_EQ(scalar("select FORMA_PAGAMENTO from PEDIDO_COMPRA where ID = :pa0", {pedidoGama}).toString(), "1");
    EXPECT_EQ(scalar("select ID_PRACA_FATURAMENTO_EMPRESA from PEDIDO_COMPRA where ID = :pa0", {pedidoGama}).toInt(), 4);

    // The pencil exists: its line carries its CST and NCM code, at supplier 3's price.
    EXPECT_EQ(scalar("select ID_PRODUTO from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoGama}).toInt(),
              lapis);
    EXPECT_EQ(scalar("select NCM from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoGama}).toString(),
              "96091000");
    EXPECT_EQ(scalar("select CST from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoGama}).toString().trimmed(),
              "060");
    // Quantity 10 at supplier 3's 11.0.
    EXPECT_DOUBLE_EQ(
        scalar("select VALOR_TOTAL from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoGama}).toDouble(), 110);
    EXPECT_EQ(scalar("select ID_UNIDADE_MEDIDA from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoGama}).toInt(), 7);

    // The eraser is new: its own key, that key as a seven-digit barcode, the supplier link and
    // a stock row at the quoted price.
    const int borracha = scalar("select ID_PRODUTO from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0",
                                {pedidoAlfa}).toInt();
    ASSERT_NE(borracha, lapis);
    // Zero-padded on the left: a product with key 42 would get "0000042".
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = :pa0", {borracha}).toString(),
              QString("%1").arg(borracha, 7, 10, QChar('0')));
    EXPECT_EQ(scalar("select DESCRICAOLONGA from PRODUTO where ID = :pa0", {borracha}).toString(), "Borracha branca");
    EXPECT_EQ(count("PRODUTO_FORNECEDOR", QString("ID_PRODUTO = %1 and ID_FORNECEDOR = 5").arg(borracha)), 1);
    EXPECT_DOUBLE_EQ(scalar("select PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = 1",
                            {borracha}).toDouble(), 2.0);
    EXPECT_EQ(scalar("select ID_CFOP from PRODUTO where ID = :pa0", {borracha}).toString(), "1.102");
    // Nothing has been received yet, so the balance is the whole quantity of 5.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO_RECEBER from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = :pa0", {pedidoAlfa}).toDouble(), 5);

    // Closing keeps the list in the user's data folder.
    EXPECT_TRUE(QFile::exists(TfImportarPedido::arquivoLista()));
}

TEST_F(PurchaseQuotationImportTest, AFailingWriteKeepsNothing)
{
    // The second supplier's line is refused by the database.
    db().execute("alter table PEDIDO_COMPRA_ITEM add constraint CK_TESTE_QTDE check (QUANTIDADE < 8)");
    // No row is unticked here. The pencil's quantity of 10 breaks the check just added, while the
    // eraser's 5 and the pen's 3 would pass, so part of the import is valid by itself.
    TfImportarPedido tela;
    tela.escolherArquivo = [this] { return arquivo; };
    tela.show();
    UserInput::clickOn(tela.btnAbrirExcel);
    // Taken after the sheet is opened, so the comparison covers what the import writes.
    const int produtosAntes = count("PRODUTO");
    UserInput::clickOn(tela.btnImportarPedido);
    EXPECT_TRUE(messages->contains("Ocorreu um erro ao importar o item do pedido!"))
        << messages->texts().join('\n').toStdString();
    // The order for ALFA, whose one line satisfies the check, must disappear with the refused one,
    // and so must the products and the supplier created on the way. This holds only if everything
    // is written in a single transaction.
    EXPECT_EQ(count("PEDIDO_COMPRA"), 0);
    EXPECT_EQ(count("PEDIDO_COMPRA_ITEM"), 0);
    EXPECT_EQ(count("PRODUTO"), produtosAntes);
    EXPECT_EQ(count("FORNECEDOR", "NOMEFANTASIA = 'GAMA DISTRIBUIDORA'"), 0);
}

TEST_F(PurchaseQuotationImportTest, ANewProductTakesItsOwnKeyAndCutsItsTexts)
{
    // An unrelated product written meanwhile with a higher key is never taken for the new one.
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSUBSETOR, ID_NCM_SH, "
                 "ID_PRODUTO_MARCA, ID_TIPOPRODUTO, ID_CFOP, ID_ESTACAO) values (900000, '900000', 'OUTRO', 1, 1, 1, 1, '5.102', 0)");
    // Longer than both description columns accept, so each has to be cut to its own length: 29 and
    // 99 characters.
    const QString longa = QString("X").repeated(120);
    const int id = productsData().InserirNovoProduto(1, 7, 0, "  ", "000", longa, "REF", 4.5, 1,
                                                     "00000000", "1102");
    ASSERT_GT(id, 0);
    EXPECT_NE(id, 900000);
    // The barcode was passed as blanks, so it is built from the key. This call pads to six digits,
    // where the import above pads to seven: key 43 would give "000043".
    EXPECT_EQ(scalar("select CODBAR from PRODUTO where ID = :pa0", {id}).toString(),
              QString("%1").arg(id % 1000000, 6, 10, QChar('0')));
    EXPECT_EQ(scalar("select char_length(DESCRICAOECF) from PRODUTO where ID = :pa0", {id}).toInt(), 29);
    EXPECT_EQ(scalar("select char_length(DESCRICAOLONGA) from PRODUTO where ID = :pa0", {id}).toInt(), 99);
    // The CFOP is passed as "1102" and stored with its point, the form the product's other CFOP
    // keys have.
    EXPECT_EQ(scalar("select ID_CFOP from PRODUTO where ID = :pa0", {id}).toString(), "1.102");
    EXPECT_DOUBLE_EQ(scalar("select PRVENDA from PRODUTO where ID = :pa0", {id}).toDouble(), 4.5);
    // The two flags are joined in one text: "S" for active, then "N" for service.
    EXPECT_EQ(scalar("select ATIVO || SERVICO from PRODUTO where ID = :pa0", {id}).toString(), "SN");
}

TEST_F(PurchaseQuotationImportTest, AFileThatIsNoWorkbookIsRefusedWithItsReason)
{
    // The name ends in .xlsx but the content is plain text, so the refusal has to come from
    // reading the file and not from its extension.
    QFile lixo(pasta.filePath("planilha.xlsx"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("texto qualquer");
    // Closed before the screen opens it, so that the text has really reached the disk.
    lixo.close();
    TfImportarPedido tela;
    tela.escolherArquivo = [&lixo] { return lixo.fileName(); };
    tela.show();
    UserInput::clickOn(tela.btnAbrirExcel);
    EXPECT_TRUE(messages->contains("O arquivo não é uma planilha do Excel válida.")) << messages->texts().join('\n').toStdString();
    // The screen stays as it was before the attempt: no rows, nothing to import, and the open
    // button still enabled for another file.
    EXPECT_EQ(tela.cdsPedidos->recordCount(), 0);
    EXPECT_FALSE(tela.btnImportarPedido->isEnabled());
    EXPECT_TRUE(tela.btnAbrirExcel->isEnabled());
}
