/*
 * Drives the two ways of creating many products at once, the text file import and the batch entry
 * form, through simulated typing and clicks. The tests share one fixture, which supplies a private
 * user data folder, the rows that new products refer to and one product that exists beforehand. A
 * test writes a file or fills the form, presses the button, compares the recorded messages and,
 * where it matters, reads back the products that were added. Look-ups that open as modal dialogs
 * are answered by a runner, which has to be installed before the click that opens them and removed
 * afterwards.
 */
#include "ProductsFixture.h"

#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/PathEdit.h"
#include "products/registry/ImportarProdutos.h"
#include "products/registry/Produto_Inserir_Varios.h"
#include "products/registry/Produto_ReferenciaRelacionadas.h"
#include "support/Screenshots.h"
#include "customers/ConsultaFornecedor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "products/registry/ConsultaProduto_Marca.h"
#include "products/registry/ConsultaSetorSubSetor.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// googletest builds a new fixture object for each test, so the temporary folder held here is new
// each time and is deleted with the object. Nothing saved under it can leak into the next test.
class NewProducts : public ProductsTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run first: the inserts below need its database, and product 500
        // refers to brand 1, NCM 1 and sub-sector 1, which are not inserted here.
        ProductsTest::SetUp();
        UserDataFolder::setPath(pasta.path());
        // The supplier the imported products are linked to, and the shop's zero ICMS rate
        // they take.
        aSupplier(1, "FORNECEDOR UM");
        db().execute("insert into ICMS (ID, PORCICMS) values (2, 0)");
        // The import files write an NCM as eight bare digits while the table keeps it with dots,
        // so 12345678 in a file is expected to find this row and give the product ID_NCM_SH 7.
        db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                     "values (7, '1234.56.78', 'OUTROS')");
        // Keys the products already took must not be given again.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSUBSETOR, "
                     "ID_NCM_SH, ID_PRODUTO_MARCA, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP) "
                     "values (500, 'ANTIGO', 'ANTIGO', 1, 1, 1, 0, 1, '5.102')");
    }
    void TearDown() override
    {
        // The path is set through a static call and would outlive the test, while the folder it
        // names is deleted with the fixture. Clearing it keeps later tests from pointing at a
        // folder that is gone.
        UserDataFolder::setPath(QString());
        ProductsTest::TearDown();
    }

    // Writes the text as an import file and returns its path. The name is fixed and opening for
    // writing truncates, so a second call in the same test replaces the earlier file instead of
    // adding another.
    QString arquivo(const QString &texto)
    {
        const QString path = pasta.filePath("produtos.txt");
        // The file is closed and flushed when this local object is destroyed on return, so the
        // whole content is on disk before a caller hands the path to the import.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The text goes out in code page 1252, where letters such as É and Ç take one byte each.
        // The import test with accented names depends on this encoding matching what the reader
        // expects.
        f.write(Cp1252::encode(texto));
        return path;
    }

    // "ID|CODBAR|DESCRICAOECF|CLAFISC|ID_NCM_SH|PRVENDA|fornecedores|empresas" of new products.
    QStringList novos()
    {
        QStringList out;
        // The subselects fold the linked rows into one comma-separated text, so a product stocked
        // by two companies is still one row and reads "1,2". A product without suppliers yields
        // null there, which becomes an empty field. Product 500 is left out because SetUp inserts
        // it.
        QSqlQuery q = db().query(
            "select p.ID, p.CODBAR, p.DESCRICAOECF, p.CLAFISC, p.ID_NCM_SH, p.PRVENDA, "
            "(select list(ID_FORNECEDOR) from PRODUTO_FORNECEDOR f where f.ID_PRODUTO = p.ID), "
            "(select list(ID_EMPRESA) from PRODUTOESTOQUE e where e.ID_PRODUTO = p.ID) "
            "from PRODUTO p where p.ID <> 500 order by p.ID");
        while (q.next()) {
            QStringList row;
            // The bound has to equal the number of columns selected above, as the expected strings
            // compare all of them by position.
            for (int i = 0; i < 8; ++i)
                row << q.value(i).toString();
            out << row.join('|');
        }
        return out;
    }

    // The batch's brand, supplier (when given) and sector: their codes are read-only, so each
    // comes from its look-up, answered as the user answers it. The sector is chosen without a
    // sub-sector.
    static void pickHeader(TfProduto_Inserir_Varios &tela, const QString &marca, int fornecedor)
    {
        // The runner takes the place of the modal loop: it receives each dialog about to run,
        // shows it, operates it and hands back its result. One runner serves the three look-ups by
        // testing the dialog's type. It captures the parameters by reference, so it must not
        // outlive this call.
        ModalRunner::setRunner([&](QDialog *d) {
            d->show();
            if (auto *m = qobject_cast<TfConsultaProduto_Marca *>(d)) {
                // Matching on the start keeps the brands apart: "MARCA" is also contained in
                // "OUTRA MARCA", so a search for text anywhere in the name would list both.
                chooseRow(m->cboxTipoConsulta, 2); // starting with
                UserInput::type(m->edtPesquisa, marca);
                UserInput::clickOn(m->bbLocalizar);
                UserInput::press(m->Grid, Qt::Key_Return);
            } else if (auto *f = qobject_cast<TfConsultaFornecedor *>(d)) {
                // The row is found by its label, so the test keeps working if the fields of this
                // combo are reordered.
                chooseRow(f->cbxCampos, f->cbxCampos->findText("Código"));
                UserInput::type(f->edtPesquisa, QString::number(fornecedor));
                UserInput::clickOn(f->bbLocalizar);
                UserInput::press(f->Grid, Qt::Key_Return);
            } else if (auto *s = qobject_cast<TfConsultaSetorSubSetor *>(d)) {
                // Sectors are the children of the single root item. Clicking a child directly, and
                // none of the items beneath it, is what selects a sector without a sub-sector.
                QTreeWidgetItem *raiz = s->TreeView1->topLevelItem(0);
                for (int i = 0; i < raiz->childCount(); ++i)
                    if (raiz->child(i)->text(0).startsWith("1)-")) {
                        QTreeWidgetItem *setor = raiz->child(i);
                        // The item's rectangle is given in viewport coordinates, so the item must
                        // be scrolled into view first or the click would land outside the visible
                        // area.
                        s->TreeView1->scrollToItem(setor);
                        QTest::mouseClick(s->TreeView1->viewport(), Qt::LeftButton, {},
                                          s->TreeView1->visualItemRect(setor).center());
                    }
                UserInput::clickOn(s->bbOK);
            }
            return d->result();
        });
        UserInput::clickOn(tela.sbLocMarca);
        // Zero stands for no supplier: the look-up is not opened and the batch goes on without
        // one.
        if (fornecedor > 0)
            UserInput::clickOn(tela.sbLocFornecedor);
        UserInput::clickOn(tela.sbLocSetor);
        // Removed before returning, since the lambda refers to this function's parameters, and so
        // that a caller can install a runner of its own.
        ModalRunner::setRunner(nullptr);
        EXPECT_EQ(tela.edtCodSetor->text(), "1");
        // The asterisk is what the form shows when a sector is picked without a sub-sector.
        EXPECT_EQ(tela.edtCodSubSetor->text(), "*");
    }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(NewProducts, TheIssuersFileBecomesProductsWithGeneratorKeys)
{
    // A step of 0 reads the generator without advancing it. The products are then expected to take
    // the next three values, so the test does not depend on where the generator stood.
    const int depois = scalar("select gen_id(GEN_PRODUTO_ID, 0) from RDB$DATABASE").toInt();
    // Only the lines starting with "I" are products: the blank line and the "M" record in between
    // must be passed over without using up a key. The description comes before the barcode here,
    // the reverse of the order in which novos() lists them.
    const QString path = arquivo("PRODUTO|3\r\n"
                                 "I|CAFÉ TORRADO|7891000100103|12345678|x|y|z|12,50\r\n"
                                 "\r\n"
                                 "M|outro registro\r\n"
                                 "I|AÇÚCAR|7891000100104|61091000|x|y|z|4,25\r\n"
                                 "I|SAL|7891000100105|99999999|x|y|z|2\r\n");
    TfImportarProdutos dialogo;
    dialogo.show();
    // Added after the dialog is already open, so the third product gets NCM 9 only if the import
    // sees rows that arrived after the dialog was shown.
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) "
                 "values (9, '9999.99.99', 'X')");
    UserInput::type(dialogo.EdtDiretorio->edit(), path);
    UserInput::clickOn(dialogo.bbImportar);
    EXPECT_EQ(messages->texts(), QStringList{"Importação concluída com sucesso!"});
    const QString k = QString::number(depois + 1), k2 = QString::number(depois + 2),
                  k3 = QString::number(depois + 3);
    // The decimal comma becomes a number, so "12,50" reads back as 12.5, and 61091000 resolves to
    // NCM 1, which the base fixture provides. Each product ends with supplier 1 and company 1.
    EXPECT_EQ(novos(),
              (QStringList{k + "|7891000100103|CAFÉ TORRADO|1234.56.78|7|12.5|1|1",
                           k2 + "|7891000100104|AÇÚCAR|6109.10.00|1|4.25|1|1",
                           k3 + "|7891000100105|SAL|9999.99.99|9|2|1|1"}));
}

TEST_F(NewProducts, AFileThatIsNotTheIssuersOrFailsHalfWayWritesNothing)
{
    TfImportarProdutos dialogo;
    dialogo.show();
    // Pressed with the path still empty: the only message is the request for a path, with no
    // failure message after it.
    UserInput::clickOn(dialogo.bbImportar);
    EXPECT_EQ(messages->texts(), QStringList{"Por Favor informe o caminho do arquivo!"});

    // The import's own answer, which the button's handler turns into its messages.
    messages->clear();
    // The first record must be the "PRODUTO" header. The item line below it is well formed, so the
    // header alone decides the refusal.
    EXPECT_FALSE(dialogo.ImportarArquivoEmissor(arquivo("CLIENTE|1\nI|X|1|12345678|a|b|c|1\n")));
    EXPECT_EQ(messages->texts(), QStringList{"Arquivo inválido!"});

    // A bad price on the third line: the two lines before it go too.
    messages->clear();
    // Called directly instead of through the button, so the one message expected is the import's
    // own, without the handler's closing line. These files end lines with a bare line feed, while
    // the first test uses carriage return and line feed.
    EXPECT_FALSE(dialogo.ImportarArquivoEmissor(
        arquivo("PRODUTO|\nI|A|1|12345678|a|b|c|1\nI|B|2|12345678|a|b|c|2\nI|C|3|12345678|a|b|c|"
                "dois\n")));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao importar o produto! Erro: "));
    // Products A and B had valid prices, so an empty list shows that the whole file is one unit of
    // work.
    EXPECT_TRUE(novos().isEmpty());
}

// An NCM code the database does not know is registered for the products that carry it, and
// the user is told which; any number of products may be without GTIN.
TEST_F(NewProducts, AnUnknownNcmIsRegisteredAndTheUserIsToldWhich)
{
    // Two products share the unknown 22029900, one carries the unknown 22011000, and the last uses
    // a code already registered. Two lines say "SEM GTIN", which must not count as a repeated
    // barcode.
    const QString path = arquivo("PRODUTO|2\r\n"
                                 "I|SUCO DE UVA|7891000200101|22029900|x|y|z|6,90\r\n"
                                 "I|SUCO DE CAJU|SEM GTIN|22029900|x|y|z|5,90\r\n"
                                 "I|AGUA|SEM GTIN|22011000|x|y|z|2,00\r\n"
                                 "I|CAMISETA|7891000200102|61091000|x|y|z|30,00\r\n");
    TfImportarProdutos dialogo;
    dialogo.show();
    UserInput::type(dialogo.EdtDiretorio->edit(), path);
    UserInput::clickOn(dialogo.bbImportar);
    // An assertion, because the lines below index both messages and would read past the end of the
    // list if one were absent.
    ASSERT_EQ(messages->texts().size(), 2) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(messages->texts()[0], "Importação concluída com sucesso!");
    // Each new code is named once, in the order it first appears in the file, although two
    // products carry the first. The known 6109.10.00 is not mentioned.
    EXPECT_TRUE(messages->texts()[1].endsWith("NCM:\n2202.99.00, 2201.10.00")) << messages->texts()[1].toStdString();
    QSqlQuery q = db().query("select p.DESCRICAOECF, n.NCM_SH from PRODUTO p join PRODUTO_NCM_SH n on "
                             "n.ID = p.ID_NCM_SH where p.ID <> 500 order by p.ID");
    QStringList ligados;
    while (q.next())
        ligados << q.value(0).toString() + " " + q.value(1).toString();
    EXPECT_EQ(ligados, (QStringList{"SUCO DE UVA 2202.99.00", "SUCO DE CAJU 2202.99.00",
                                    "AGUA 2201.10.00", "CAMISETA 6109.10.00"}));
    // The second product with this code must reuse the row registered for the first instead of
    // adding a duplicate.
    EXPECT_EQ(scalar("select count(*) from PRODUTO_NCM_SH where NCM_SH = '2202.99.00'").toInt(), 1);
}

// A file that would give two products one barcode, a product the barcode of another, a
// negative price or an NCM that is not a code is refused whole, each line named.
TEST_F(NewProducts, AFileWithARepeatedBarcodeOrANegativePriceIsRefusedWithItsLines)
{
    // Each product line but the first breaks one rule. CANECA is valid, yet it is refused with the
    // rest. ANTIGO is the barcode of product 500 from SetUp.
    const QString path = arquivo("PRODUTO|5\n"
                                 "I|CANECA|7891000300101|61091000|x|y|z|10,00\n"
                                 "I|CANECA AZUL|7891000300101|61091000|x|y|z|11,00\n"
                                 "I|PRATO|7891000300102|61091000|x|y|z|-1,50\n"
                                 "I|COPO|ANTIGO|61091000|x|y|z|3,00\n"
                                 "I|GARFO|7891000300103|123|x|y|z|1,00\n");
    TfImportarProdutos dialogo;
    dialogo.show();
    UserInput::type(dialogo.EdtDiretorio->edit(), path);
    UserInput::clickOn(dialogo.bbImportar);
    EXPECT_EQ(messages->texts(),
              (QStringList{"Atenção...\nO arquivo não foi importado:\n"
                           "Linha 3: código de barra 7891000300101 repetido (linha 2).\n"
                           "Linha 4: preço negativo (-1,50).\n"
                           "Linha 5: código de barra ANTIGO já cadastrado no produto 500.\n"
                           "Linha 6: NCM \"123\" inválido, são oito dígitos.",
                           "Ocorreu um erro durante a importação!"}));
    EXPECT_TRUE(novos().isEmpty());
}

// A price that no price column holds stops the import before anything is written, naming the
// line and the field: before, "NaN", "inf" and "1e308" were read as numbers and reached the
// decimal(15,2) columns as -92.233.720.368.547.758,08 while the import reported success.
TEST_F(NewProducts, APriceThatIsNoAmountStopsTheImportNamingItsLine)
{
    TfImportarProdutos dialogo;
    dialogo.show();
    // Pairs a price text with the refusal it must produce. The first three are not accepted as
    // numbers. The last is a number, but its 20 digits exceed the 13 that a decimal(15,2) column
    // holds before the comma, so it gets a message of its own.
    const struct
    {
        const char *preco, *recusa;
    } casos[] = {
        {"NaN", "linha 3: O valor informado em \"Preço\" não é um número válido: NaN"},
        {"inf", "linha 3: O valor informado em \"Preço\" não é um número válido: inf"},
        {"1e308", "linha 3: O valor informado em \"Preço\" não é um número válido: 1e308"},
        {"12345678901234567890",
         "linha 3: O valor informado em \"Preço\" passa do limite do campo: "
         "12345678901234567890 (no máximo 13 dígitos antes da vírgula)."},
    };
    // One dialog serves all the cases, so the messages are cleared and the file rewritten on each
    // turn. A refused import must leave the dialog ready for the next attempt.
    for (const auto &c : casos) {
        messages->clear();
        const QString path = arquivo(QStringLiteral("PRODUTO|\nI|A|1|12345678|a|b|c|1\n"
                                                    "I|B|2|12345678|a|b|c|%1\n")
                                         .arg(QLatin1String(c.preco)));
        UserInput::type(dialogo.EdtDiretorio->edit(), path);
        UserInput::clickOn(dialogo.bbImportar);
        ASSERT_EQ(messages->texts().size(), 2) << c.preco;
        // The prefix is the same as for any failed product; what follows has to name the line, the
        // field and the rejected text. fromUtf8 is needed because the expected texts contain
        // accents.
        EXPECT_EQ(messages->texts()[0],
                  QStringLiteral("Ocorreu um erro ao importar o produto! Erro: ")
                      + QString::fromUtf8(c.recusa));
        EXPECT_EQ(messages->texts()[1], "Ocorreu um erro durante a importação!");
        EXPECT_TRUE(novos().isEmpty()) << c.preco;
    }
}

TEST_F(NewProducts, ABatchSurvivesReopeningAndProcessingTurnsItIntoProducts)
{
    {
        // The inner block destroys this form before the next one is built, so the rows found later
        // can only have come from what was saved.
        TfProduto_Inserir_Varios tela;
        tela.show();
        EXPECT_EQ(tela.cdsProdutosEmLote->recordCount(), 0);
        aSupplier(3, "TECIDOS SA");
        // A sector chosen without sub-sector.
        pickHeader(tela, "OUTRA", 3);
        // Enters one product as the user would. Leaving the price fields matters, because typing
        // alone does not tell the form that a value is finished. The purchase price stays at 120
        // so that just cost and sale price vary between calls.
        auto linha = [&](const QString &desc, const QString &custo, const QString &venda) {
            UserInput::clickOn(tela.bbNovo);
            // While a product is being entered the button for a new one stays disabled, so an
            // unfinished row cannot be abandoned by starting another.
            EXPECT_FALSE(tela.bbNovo->isEnabled());
            UserInput::type(tela.edtDescrECF, desc);
            UserInput::type(tela.edtDescrLonga, desc + " LONGA");
            UserInput::typeAndLeave(tela.edtPrecoCompra, "120");
            UserInput::typeAndLeave(tela.edtPrecoCusto, custo);
            UserInput::typeAndLeave(tela.edtPrecoVenda, venda);
            chooseKey(tela.cboNCM, 1);
            chooseKey(tela.cboICMS, 1);
            chooseKey(tela.cboUnidade, 59);
            UserInput::clickOn(tela.bbSalvar);
        };
        linha("BLUSA", "100", "150");
        // Markup is the gain over the base price: (150 - 100) / 100 gives 50 % on cost, and (150 -
        // 120) / 120 gives 25 % on purchase.
        EXPECT_EQ(tela.lblMarkupCusto->text(), "50,00 %");
        EXPECT_EQ(tela.lblMarkupCompra->text(), "25,00 %");
        // A cost of zero has no markup to compute, so the form must show 0 instead of dividing by
        // it.
        linha("SAIA", "0", "80");
        EXPECT_EQ(tela.lblMarkupCusto->text(), "0,00 %");
        UserInput::clickOn(tela.bbFechar);
    }
    TfProduto_Inserir_Varios tela;
    tela.show();
    ClientDataSet *lista = tela.cdsProdutosEmLote;
    ASSERT_EQ(column(lista, "descrecf"), (QStringList{"BLUSA", "SAIA"}));
    EXPECT_EQ(column(lista, "ncm_sh"), (QStringList{"6109.10.00", "6109.10.00"}));
    EXPECT_EQ(column(lista, "markup"), (QStringList{"50", "0"}));

    // Processing asks for confirmation, and the answer has to be queued before the click because
    // the question is put during it.
    messages->answerYes();
    UserInput::clickOn(tela.bbProcessar);
    EXPECT_EQ(messages->texts().last(), "Lote de produtos gravados com sucesso.");
    EXPECT_TRUE(lista->isEmpty());
    QSqlQuery q = db().query("select DESCRICAOLONGA, ID_PRODUTOSUBSETOR, ID_PRODUTO_MARCA, "
                             "PRCUSTO, MARK_UP, ID_UNIDADEMEDIDA, ATIVO, CODBAR, ID "
                             "from PRODUTO where ID <> 500 order by ID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "BLUSA LONGA");
    // The form showed "*" for the sub-sector, yet the product is stored with sub-sector 1, since a
    // product row refers to a sub-sector and not to a sector.
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 50);
    EXPECT_EQ(q.value(5).toInt(), 59);
    EXPECT_EQ(q.value(6).toString().trimmed(), "S");
    // No barcode was typed, so the product takes its own key padded with zeros to six digits: key
    // 42 would give "000042".
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("%1").arg(q.value(8).toInt(), 6, 10, QChar('0')));
    const QStringList linhas = novos();
    ASSERT_EQ(linhas.size(), 2);
    // Supplier 3 comes from the batch header, and both companies get a stock row, unlike the
    // imported products above, which end with company 1 alone.
    EXPECT_TRUE(linhas[0].endsWith("|3|1,2")) << linhas[0].toStdString();

    // The emptied list is what the next opening finds.
    TfProduto_Inserir_Varios depois;
    EXPECT_TRUE(depois.cdsProdutosEmLote->isEmpty());
}

TEST_F(NewProducts, AFailedBatchKeepsTheListAndWritesNoProduct)
{
    TfProduto_Inserir_Varios tela;
    tela.show();
    pickHeader(tela, "MARCA", 0);
    // The prices are left blank and no supplier was chosen, so both rows also show that a batch
    // row can be saved without them.
    for (const char *d : {"BOA", "RUIM"}) {
        UserInput::clickOn(tela.bbNovo);
        UserInput::type(tela.edtDescrECF, d);
        chooseKey(tela.cboNCM, 1);
        chooseKey(tela.cboICMS, 1);
        chooseKey(tela.cboUnidade, 59);
        UserInput::clickOn(tela.bbSalvar);
    }
    // The second row names a brand that does not exist: the database refuses it.
    tela.cdsProdutosEmLote->last();
    // The brand is changed in the dataset itself, because the form offers its code as read-only
    // and could not produce a brand that does not exist.
    tela.cdsProdutosEmLote->edit();
    tela.cdsProdutosEmLote->fieldByName("id_produtomarca")->setValue(999);
    tela.cdsProdutosEmLote->post();
    messages->answerYes();
    UserInput::clickOn(tela.bbProcessar);
    // The first message is the confirmation, the second the failure, which must carry the
    // offending value so the user can tell which row to correct.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts()[1].startsWith("Ocorreu um erro ao gravar o lote de produtos!"));
    EXPECT_TRUE(messages->texts()[1].contains("999")) << messages->texts()[1].toStdString();
    // Both rows stay in the list for another attempt, and BOA, although valid, must not remain in
    // the database. Otherwise processing again would create it twice.
    EXPECT_EQ(tela.cdsProdutosEmLote->recordCount(), 2);
    EXPECT_TRUE(novos().isEmpty());
}

TEST_F(NewProducts, AnEmptyBatchIsNotProcessed)
{
    TfProduto_Inserir_Varios tela;
    tela.show();
    UserInput::clickOn(tela.bbProcessar);
    // Comparing the whole list also shows that no confirmation is asked when there is nothing to
    // process.
    EXPECT_EQ(messages->texts(), QStringList{"Atenção...\nNenhum registro para ser processado."});
}

// The manufacturer's reference is checked against the brand's products, on leaving the field
// and from "Pesquisar Ref.Fabricante": the brand's products whose reference contains it are
// listed (another brand's are not), and a reference none has is said to be the only one.
TEST_F(NewProducts, TheBatchChecksAManufacturerReferenceAgainstTheBrand)
{
    // The search text will be "AB": 501 has it at the start, 502 in the middle, and 503 has it too
    // but belongs to brand 1, so it must be left out of a search under brand 2.
    for (const auto &[id, codbar, marca, ref] :
         {std::tuple{501, "7891000", 2, "AB-100"}, std::tuple{502, "7892000", 2, "XAB-7"},
          std::tuple{503, "7893000", 1, "AB-200"}})
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, ID_PRODUTOSUBSETOR, ID_NCM_SH, "
                     "ID_PRODUTO_MARCA, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, REFFABRICANTE) values "
                     "(:pa0, :pa1, :pa2, 1, 1, :pa3, 0, 1, '5.102', :pa4)",
                     {id, codbar, QString("PRODUTO %1").arg(id), marca, ref});
    TfProduto_Inserir_Varios tela;
    tela.show();
    pickHeader(tela, "OUTRA", 0);
    ASSERT_EQ(tela.edtCodMarca->text(), "2");
    ASSERT_TRUE(tela.bbPesquisarRef->isVisible());
    QStringList listas;
    // Installed after pickHeader, which clears the runner when it ends. Each opening of the list
    // adds one entry, so the size of listas also counts how often the dialog appeared.
    ModalRunner::setRunner([&](QDialog *d) {
        if (auto *r = qobject_cast<TfProduto_ReferenciaRelacionadas *>(d)) {
            r->show();
            screenshotIfAsked(r, "referencias-relacionadas");
            listas << r->MemoReferencias->toPlainText();
            UserInput::clickOn(r->bbFechar);
        }
        return d->result();
    });
    UserInput::clickOn(tela.bbNovo);
    UserInput::typeAndLeave(tela.edtRefFabricante, "AB");
    ASSERT_EQ(listas.size(), 1) << messages->texts().join('|').toStdString();
    const QStringList linhas = listas[0].split('\n');
    EXPECT_EQ(linhas.mid(0, 3), (QStringList{"    Produtos já cadastrado com a referência: AB",
                                             "*** Referências encontradas para a Marca / Fornecedor ***",
                                             "    "}));
    // Sorted before comparing, since the test fixes which products are listed but not their order.
    // Three heading lines come first and are compared as they stand.
    QStringList achados = linhas.mid(3);
    achados.sort();
    EXPECT_EQ(achados, (QStringList{"Barra: 7891000  Decrição Cupom:PRODUTO 501",
                                    "Barra: 7892000  Decrição Cupom:PRODUTO 502"}));

    // The button asks for the reference in an input box, so the reply is queued before the click.
    messages->answerInput("ZZ-9");
    UserInput::clickOn(tela.bbPesquisarRef);
    ModalRunner::setRunner(nullptr);
    // Still one: a reference found nowhere is reported by message, without opening the list.
    EXPECT_EQ(listas.size(), 1);
    EXPECT_TRUE(messages->contains("Entre com a referência a ser pesquisada :"));
    EXPECT_TRUE(messages->contains("Essa refência é unica para a Marca / Fabricante."))
        << messages->texts().join('|').toStdString();
    screenshotIfAsked(&tela, "produtos-em-lote");
}
