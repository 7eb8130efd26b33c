/*
 * Drives the laser label screen from entry to printed sheet. Items entered by barcode, product
 * lookup, batch or document import gather in CDS, one row each with a quantity; GerarEtiquetas
 * expands them into CDSEtiqueta, one row per label, which the reports draw. Previews are checked
 * by the text kept in lastPreview and the counter previews, while some reports are also written to
 * PDF or PNG and read back with pdfinfo, pdftotext and zbarimg. The form has to be the active
 * window whenever a field's exit handler should run, and onDialog must be set before the click
 * that opens a dialog.
 */
#include "ProductScreens.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "core/Utilities.h"
#include "products/labels/RelEtiquetaRomaneio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/RadioGroup.h"
#include "products/labels/Etiqueta_ImportarDados.h"
#include "products/labels/GerarEtiquetaLaserComCodigo.h"
#include "products/labels/RelEtiquetas5Colunas.h"
#include "products/registry/ProductsData.h"
#include "products/warehouse/WarehouseData.h"
#include "screens/ConsultaProduto.h"

#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Returns standard output only. A program that cannot be started, for instance because it is not
// installed, gives an empty string, and the checks on its output then fail. The wait ends after 60
// seconds.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LaserLabels : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        // The screen's list files go to a temporary folder of this test, which has to be set
        // before a form is created.
        UserDataFolder::setPath(m_dados.path());
        // The prices matter as well as the codes: the list is ordered by price, so the second
        // product, at 3.00, comes before this one at 12.50.
        ean = aProduct({.descricao = "CAMISETA ALGODAO",
                        .codbar = "7891234567895",
                        .prVenda = 12.5,
                        .ref = "CA-10"});
        codabar = aProduct(
            {.descricao = "MEIA SOQUETE", .codbar = "12345678", .prVenda = 3, .ref = "MS-2"});
        // Some tests compare the whole list of messages, so whatever the setup caused is dropped.
        messages->clear();
    }
    void TearDown() override
    {
        // The temporary folder disappears with the fixture, so the path must not keep pointing to
        // it.
        UserDataFolder::setPath({});
        ProductScreensTest::TearDown();
    }
    // Shows the screen as the active window, so that leaving a field runs its exit handler.
    static void mostrar(QWidget &form)
    {
        form.resize(1366, 768);
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        // A failed ASSERT leaves only this helper, not the calling test. The macro needs a
        // function that returns void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Enters an item as a user does: the barcode (left, so the product is looked up), then
    // the number of labels, and "Inserir".
    void add(TfGerarEtiquetaLaserComCodigo &form, const QString &codigo, int quantidade)
    {
        // The progress window of the previous item took the activation away.
        QApplication::setActiveWindow(&form);
        UserInput::typeAndLeave(form.edtCodBarra, codigo);
        type(form.edtQuantidade, QString::number(quantidade));
        UserInput::clickOn(form.btnInserir);
    }
    QTemporaryDir m_dados;
    // Product IDs, not barcodes; they are used for supplier links and for rows inserted directly.
    int ean = 0, codabar = 0;
};

} // namespace

// Needs no fixture, because textoFolhas is static and works from the total alone.
TEST(LaserLabelSheets, SheetsAndLeftoverFollowSixtyFiveLabelsASheet)
{
    // Sheets are total / 65 with one decimal: 70 / 65 = 1.077 shows 1,1 and 66 / 65 = 1.015 shows
    // 1,0. "Sobra" is zero or negative, the places left empty on the last started sheet: 66 labels
    // on two sheets of 65 give 66 - 130 = -64.
    struct Case
    {
        int total;
        const char *texto;
    } cases[] = {
        {0, "  Qtd.Folhas aproximada: 0,0   Sobra : 0"},
        {65, "  Qtd.Folhas aproximada: 1,0   Sobra : 0"},
        {66, "  Qtd.Folhas aproximada: 1,0   Sobra : -64"},
        {70, "  Qtd.Folhas aproximada: 1,1   Sobra : -60"},
        {130, "  Qtd.Folhas aproximada: 2,0   Sobra : 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfGerarEtiquetaLaserComCodigo::textoFolhas(c.total), QString::fromUtf8(c.texto))
            << c.total;
}

TEST_F(LaserLabels, ItemsFromTheBarcodeAddUpAndExpandIntoNumberedLabels)
{
    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    EXPECT_EQ(form.lblQtdFolhas->text(), "  Qtd.Folhas aproximada: 0,0   Sobra : 0");

    // Leaving the field looks the product up and fills in description, price and reference.
    UserInput::typeAndLeave(form.edtCodBarra, "7891234567895");
    EXPECT_EQ(form.edtDescricao->text(), "CAMISETA ALGODAO");
    EXPECT_EQ(form.edtPreco->text(), "12,50");
    EXPECT_EQ(form.edtReferencia->text(), "CA-10");
    // The price is read as any typed number: "12.9" is twelve ninety.
    type(form.edtQuantidade, "40");
    type(form.edtPreco, "12.9");
    UserInput::clickOn(form.btnInserir);
    // A successful insert empties the entry for the next item.
    EXPECT_EQ(form.edtCodBarra->text(), "");
    EXPECT_EQ(form.edtQuantidade->text(), "0");
    add(form, "12345678", 30);
    // 40 + 30 labels; the second sheet holds 5, so 60 places stay empty.
    EXPECT_EQ(form.lblTotalEtiquetas->text(), "70");
    EXPECT_EQ(form.lblQtdFolhas->text(), "  Qtd.Folhas aproximada: 1,1   Sobra : -60");

    // Refused: a code already listed, no quantity, an unknown code.
    add(form, "12345678", 2);
    add(form, "7891234567895", 0);
    QApplication::setActiveWindow(&form);
    UserInput::typeAndLeave(form.edtCodBarra, "999");
    // The full list is compared, so the two inserts that worked must have shown no message.
    EXPECT_EQ(messages->texts(), (QStringList{"O Código de Barra 12345678 já existe na lista.",
                                              "É necessário informar a quantidade maior que zero.",
                                              "Nenhum registro a ser visualizado !"}));
    EXPECT_EQ(form.CDS->recordCount(), 2);

    // The list is kept in order of price; each label gets the next number. (Called as
    // "Visualizar" calls it before its preview, to see the labels without one.)
    form.GerarEtiquetas();
    ASSERT_EQ(form.CDSEtiqueta->recordCount(), 70);
    EXPECT_EQ(form.CDSEtiqueta->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(form.CDSEtiqueta->fieldByName("Codigo")->asString(), "12345678");
    // The 30 labels at 3.00 take numbers 1 to 30, so record 31 is the first one at 12.90, the
    // typed price and not the registered 12.50.
    form.CDSEtiqueta->setRecNo(31);
    EXPECT_EQ(form.CDSEtiqueta->fieldByName("ID")->asInteger(), 31);
    EXPECT_EQ(form.CDSEtiqueta->fieldByName("Codigo")->asString(), "7891234567895");
    EXPECT_DOUBLE_EQ(form.CDSEtiqueta->fieldByName("Preco")->asFloat(), 12.9);

    UserInput::clickOn(form.btnVisualizar);
    // The direct call to GerarEtiquetas above opened no preview; this one comes from the button.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("CAMISETA ALGODAO"));
    EXPECT_TRUE(lastPreview.contains("12,90"));
    screenshot(&form, "etiquetas-laser");

    // Deleting through the navigator recomputes the totals; emptying asks first.
    UserInput::clickOn(form.nvPrimeiro);
    // The first row is the cheaper product with 30 labels, so 40 of the 70 remain.
    UserInput::clickOn(form.nvApagar);
    EXPECT_EQ(form.lblTotalEtiquetas->text(), "40");
    messages->answerYes();
    UserInput::clickOn(form.btnLimpar);
    EXPECT_EQ(form.lblTotalEtiquetas->text(), "0");
    EXPECT_TRUE(messages->contains("Deseja realmente excluir todos os dados da lista de preços ?"));
}

TEST_F(LaserLabels, AFullSheetBreaksToTheNextPageWithReadableBarcodes)
{
    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    // 60 + 6 = 66 labels, one more than a sheet of 65 holds. Ordered by price, the six at 3.00
    // come first, then 59 of the others fill the page and the last one moves to page two.
    add(form, "7891234567895", 60);
    add(form, "12345678", 6);
    form.GerarEtiquetas(); // as "Visualizar" does, for the report drawn below
    TfRelEtiquetas5Colunas rel;
    rel.setDataSet(form.CDSEtiqueta);
    const Report::Document doc = rel.Renderizar(TfRelEtiquetas5Colunas::Folha::CincoComBarra);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString pdf = m_dados.filePath("etiquetas.pdf");
    ASSERT_TRUE(doc.toPdf(pdf));
    EXPECT_EQ(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2")), true);
    // pdftotext ends each page with a form feed, so the split gives one string per page. value()
    // returns an empty string for a page that is not there, and the count then fails without a
    // crash.
    const QStringList paginas = run("pdftotext", {"-layout", pdf, "-"}).split(QLatin1Char('\f'));
    EXPECT_EQ(paginas.value(0).count("MEIA SOQUETE"), 6);
    EXPECT_EQ(paginas.value(0).count("CAMISETA ALGODAO"), 59);
    EXPECT_EQ(paginas.value(1).count("CAMISETA ALGODAO"), 1);

    // The other sheets hold 30 (Letter, 3 x 10) and 20 (A4, 4 x 5) labels.
    EXPECT_EQ(rel.Renderizar(TfRelEtiquetas5Colunas::Folha::CincoSemBarra).pageCount(), 2);
    // The same 66 labels need 3 sheets at 30 each (60 on two, 6 on the third).
    EXPECT_EQ(rel.Renderizar(TfRelEtiquetas5Colunas::Folha::TresColunas).pageCount(), 3);
    const Report::Document quatro = rel.Renderizar(TfRelEtiquetas5Colunas::Folha::QuatroColunas);
    // At 20 a sheet, three sheets hold 60 labels and the fourth takes the last 6.
    EXPECT_EQ(quatro.pageCount(), 4);
    EXPECT_EQ(quatro.pageLayout().pageSize().id(), QPageSize::A4);

    // Pictures for looking at by eye, drawn only when the variable names a folder. The number in
    // the file name is the enum value of the sheet.
    if (qEnvironmentVariableIsSet("BRENTA_SCREENSHOTS")) {
        const QDir fotos(qEnvironmentVariable("BRENTA_SCREENSHOTS"));
        for (auto folha : {TfRelEtiquetas5Colunas::Folha::CincoComBarra,
                           TfRelEtiquetas5Colunas::Folha::CincoSemBarra,
                           TfRelEtiquetas5Colunas::Folha::TresColunas,
                           TfRelEtiquetas5Colunas::Folha::QuatroColunas})
            rel.Renderizar(folha).pageImage(0, 110).save(
                fotos.filePath(QStringLiteral("folha-%1.png").arg(int(folha))));
    }

    const QString png = m_dados.filePath("pagina1.png");
    ASSERT_TRUE(doc.pageImage(0, 300).save(png));
    // All symbologies are switched off before the two expected ones are switched on, so a code
    // misread as another type cannot appear in the output.
    const QString lidos
        = run("zbarimg", {"--quiet", "-Sdisable", "-Sean13.enable", "-Scodabar.enable", png});
    EXPECT_TRUE(lidos.contains("EAN-13:7891234567895"));
    // The product's code is 12345678; the A on either side is the Codabar start and stop character
    // added when the barcode is drawn.
    EXPECT_TRUE(lidos.contains("Codabar:A12345678A"));
}

TEST_F(LaserLabels, EachLabelTypeShowsItsPartsOfTheLabel)
{
    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    // Typed on the form but not saved: the preview takes the line from the current field.
    type(form.edtLinha1, "OFERTA DA SEMANA");
    add(form, "7891234567895", 2);
    // Each flag says whether a text must be in the preview: the price, the caption "Código:" and
    // the special line. Only the two layouts of 65 show the special line.
    struct Case
    {
        int tipo;
        bool preco, codigoTexto, linha1;
    } cases[] = {
        {TfGerarEtiquetaLaserComCodigo::Cinco65SemBarra, true, true, true},
        {TfGerarEtiquetaLaserComCodigo::Cinco65SemBarraEPreco, false, true, true},
        {TfGerarEtiquetaLaserComCodigo::Quatro20ComBarra, true, false, false},
        {TfGerarEtiquetaLaserComCodigo::Tres30BarraEPreco, true, false, false},
        {TfGerarEtiquetaLaserComCodigo::Tres30SomenteBarra, false, false, false},
        {TfGerarEtiquetaLaserComCodigo::Tres30SomentePreco, true, false, false},
        {TfGerarEtiquetaLaserComCodigo::Tres30CodigoEPreco, true, true, false},
        {TfGerarEtiquetaLaserComCodigo::Tres30SomenteCodigo, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo);
        // The enum value serves as the button's id in the radio group.
        clickOption(form.rgTipoEtiqueta->button(c.tipo));
        const int antes = previews;
        UserInput::clickOn(form.btnVisualizar);
        // Stops here if no new preview came, because lastPreview would still hold the text of the
        // previous type.
        ASSERT_EQ(previews, antes + 1);
        EXPECT_EQ(lastPreview.contains("12,50"), c.preco);
        EXPECT_EQ(lastPreview.contains("Código:"), c.codigoTexto);
        EXPECT_EQ(lastPreview.contains("OFERTA DA SEMANA"), c.linha1);
        // Two labels, so the description appears twice whatever else the type leaves out.
        EXPECT_EQ(lastPreview.count("CAMISETA ALGODAO"), 2);
    }
}

TEST_F(LaserLabels, SpecialTextsPersistOnlyWhenSavedAndTheListStartsEmptyAgain)
{
    {
        // The inner block destroys the first form before the second is built, so what the second
        // one shows was read from disk.
        TfGerarEtiquetaLaserComCodigo form;
        mostrar(form);
        // Nothing saved yet: the keys are missing and the defaults give way to empty fields.
        EXPECT_EQ(form.edtTipoPagto1->text(), "");
        type(form.edtLinha1, "  PROMOCAO  ");
        type(form.edtTipoPagto2, "Pix");
        UserInput::clickOn(form.btnSalvarInfo);
        add(form, "12345678", 3);
        form.close();
    }
    // The surrounding spaces were trimmed on saving. The special texts live in an ini file in the
    // program folder, whereas the list files checked next are in the user data folder.
    EXPECT_EQ(LerValorIni(PastaExecutavel() + "TAV_CONFIG.ini", "ETIQUETAESPECIAL", "LINHA1"),
              "PROMOCAO");
    EXPECT_TRUE(QFile::exists(UserDataFolder::filePath("etiquetaprecocodbarraLonga.xml")));
    EXPECT_TRUE(QFile::exists(UserDataFolder::filePath("Etiquetas.xml")));
    TfGerarEtiquetaLaserComCodigo again;
    mostrar(again);
    EXPECT_EQ(again.edtLinha1->text(), "PROMOCAO");
    EXPECT_EQ(again.edtTipoPagto2->text(), "Pix");
    // The list files of the first session exist, yet its item is not loaded again.
    EXPECT_EQ(again.CDS->recordCount(), 0);
}

TEST_F(LaserLabels, NotaItemsImportWithTheirQuantitiesAndUnknownProductsAreSkipped)
{
    aSupplier(3, "MALHAS LTDA");
    db().execute(
        "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
        "ID_USUARIO, TIPO_OPERACAO, NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
        "HORA_ENTRADA_SAIDA) values (900, 1, 3, '1.102', 0, 1, 'E', '55', '1', current_date, "
        "current_date, '10:00:00')");
    // :pa2 fills both the quantity and the total, which agree because the unit value is 1.
    const char *item
        = "insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
          "VALOR_UNITARIO, VALOR_TOTAL) values (:pa0, 900, :pa1, '1.102', :pa2, 1, :pa2)";
    db().execute(item, {1, ean, 5});
    db().execute(item, {2, codabar, 2});
    // This product belongs to company 2 only, while the nota is of company 1, so the import cannot
    // use it.
    const int semEstoque
        = aProduct({.descricao = "OUTRA EMPRESA", .codbar = "111", .empresas = {2}});
    db().execute(item, {3, semEstoque, 1});

    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    onDialog = [&](QDialog *d) {
        auto *imp = qobject_cast<TfEtiqueta_ImportarDados *>(d);
        // An ASSERT is not possible in a lambda that returns a value, so the null case is checked
        // once more and left by hand.
        EXPECT_NE(imp, nullptr);
        if (!imp)
            return int(QDialog::Rejected);
        imp->show();
        UserInput::type(imp->edtIDDocumento, "900");
        UserInput::clickOn(imp->btnValidarID);
        EXPECT_EQ(imp->lblStatus->text(), "ID do Documento OK - Validado!!!");
        // The document's total counts all three items, 5 + 2 + 1, including the one that the
        // import will skip.
        EXPECT_EQ(imp->lblTotalQtd->text(), "8,0");
        UserInput::clickOn(imp->btnImportar);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.btnImportar);
    // 5 + 2: the item of the other company is missing, and the message below names its ID.
    EXPECT_EQ(form.lblTotalEtiquetas->text(), "7");
    EXPECT_EQ(column(form.CDS, "Codigo"), (QStringList{"12345678", "7891234567895"}));
    EXPECT_TRUE(messages->texts().contains(
        QStringLiteral("Registro de Produto Código ID :( %1 ) não encontrado.").arg(semEstoque)));
    EXPECT_EQ(messages->texts().last(), "Importação de dados concluida com  sucesso.");

    // Cancelled: nothing more comes in.
    onDialog = [](QDialog *) { return int(QDialog::Rejected); };
    // Accepting and cancelling go through the same button; just the handler's answer differs, and
    // the total must stay at 7.
    UserInput::clickOn(form.btnImportar);
    EXPECT_EQ(messages->texts().last(), "Operação cancelada pelo Usuário.");
    EXPECT_EQ(form.lblTotalEtiquetas->text(), "7");
}

TEST_F(LaserLabels, ZebraTypesPreviewTheRomaneioLabelsOfTheListedBatchesOnly)
{
    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    // An item entered by barcode carries no batch number, so the Zebra types have nothing to print
    // and open no preview.
    add(form, "12345678", 1);
    clickOption(form.rgTipoEtiqueta->button(TfGerarEtiquetaLaserComCodigo::ZebraFornecedor));
    UserInput::clickOn(form.btnVisualizar);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages->texts().last(), "Nenhum item da lista possui número de lote.");

    // Batches 25 (two packages) and 27 came on an entry nota; only the listed batch prints.
    aSupplier(3, "MALHAS LTDA");
    aLink(ean, 3);
    aLink(codabar, 3);
    db().execute(
        "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
        "ID_USUARIO, TIPO_OPERACAO, NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
        "HORA_ENTRADA_SAIDA) values (900, 1, 3, '1.102', 0, 1, 'E', '55', '1', current_date, "
        "current_date, '10:00:00')");
    // Numbers the packages in order of insertion: batch 25 gets sub-batches 1 and 2, batch 27 gets
    // 3.
    int sub = 0;
    for (auto [produto, lote] :
         {std::pair{ean, "25"}, std::pair{ean, "25"}, std::pair{codabar, "27"}})
        db().execute(
            "insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, "
            "QUANTIDADE, QTDEEMBALAGEM, SALDO, STATUS, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, "
            "ENDERECO, ID_UNIEMABLAGEM, ID_END_ESTOQUE, ID_END_EST_ALTURA, ID_END_EST_NUM, "
            "ID_NOTAFISCAL, QTDE_REQUISITADO, DEVOLUCAO) values (gen_id(GEN_PRODUTO_ROMANEIO_ID, "
            "1), "
            "1, :pa0, 59, 1, 10, 10, 'F', :pa1, :pa2, 'Não Alocado', 59, 0, 0, 0, 900, 0, 'N')",
            {produto, QString::fromLatin1(lote), ++sub});
    QApplication::setActiveWindow(&form);
    type(form.edtLote, "25");
    // Moving the focus leaves the batch field, whose exit handler fills in the product's barcode
    // and a quantity of 2, one for each package. The price stays at 0,00 and is not taken from the
    // product.
    form.edtQuantidade->setFocus();
    EXPECT_EQ(form.edtCodBarra->text(), "7891234567895");
    EXPECT_EQ(form.edtPreco->text(), "0,00");
    EXPECT_EQ(form.edtQuantidade->text(), "2");
    UserInput::clickOn(form.btnInserir);
    clickOption(form.rgTipoEtiqueta->button(TfGerarEtiquetaLaserComCodigo::ZebraUmaColuna));
    UserInput::clickOn(form.btnVisualizar);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(lastPreview.count("LOTE ARMAZ."), 2);
    EXPECT_TRUE(lastPreview.contains("CAMISETA ALGODAO"));
    // This product is in the list without a batch, and its batch 27 is stored but not listed;
    // neither may bring it into the preview.
    EXPECT_FALSE(lastPreview.contains("MEIA SOQUETE"));
    clickOption(form.rgTipoEtiqueta->button(TfGerarEtiquetaLaserComCodigo::ZebraFornecedor));
    UserInput::clickOn(form.btnVisualizar);
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(lastPreview.count("UNID MEDIDA"), 2);

    // The supplier's layout: company, product, unit and the batch's barcode on 100 x 70 mm.
    ClientDataSet *ds = warehouseData().cdsRelEtiquetaRomaneio;
    ds->close();
    ds->setCommandText(
        "select cast('MALHARIA SUL' as varchar(50)) as NOMEFANTASIA,"
        " cast('TECIDO MALHA PENTEADA' as varchar(2000)) as DESCRICAOLONGA,"
        " cast('1234' as varchar(9)) as NUMERO, cast('1' as varchar(3)) as SERIE,"
        " cast('25' as varchar(30)) as NR_ARMAZ_LOTE, 2 as NR_ARMAZ_SUBLOTE,"
        " cast('ROLO' as varchar(20)) as DESCRICAO, cast('FIOS & CIA' as varchar(50)) as "
        "NOMEFORNECEDOR,"
        " cast(10.5 as numeric(18,6)) as SALDO, cast(1.6 as numeric(18,10)) as LARGURA,"
        " cast(30 as numeric(18,10)) as COMPRIMENTO, cast('AZUL' as varchar(20)) as COR,"
        " cast(3 as numeric(18,6)) as QUANTIDADE, cast('KG' as varchar(20)) as UNIEMB,"
        " 7 as ID, cast('7891234567895' as varchar(20)) as CODBAR,"
        " cast('MP-30' as varchar(30)) as REFFABRICANTE from rdb$database");
    ds->clearParams();
    ds->open();
    TfrmRelEtiquetaRomaneio rel;
    // The report gets no dataset from the test; the row has to be open in the shared one
    // beforehand.
    const Report::Document doc = Report::render(rel.RLReport2);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageLayout().fullRect(QPageLayout::Millimeter).size(), QSizeF(100, 70));
    const QString pdf = m_dados.filePath("romaneio.pdf");
    ASSERT_TRUE(doc.toPdf(pdf));
    const QString texto = run("pdftotext", {"-layout", pdf, "-"});
    for (const char *t :
         {"MALHARIA SUL", "PRODUTO", "TECIDO MALHA PENTEADA", "UNID MEDIDA", "ROLO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    const QString png = m_dados.filePath("romaneio.png");
    ASSERT_TRUE(doc.pageImage(0, 300).save(png));
    if (qEnvironmentVariableIsSet("BRENTA_SCREENSHOTS"))
        doc.pageImage(0, 150).save(QDir(qEnvironmentVariable("BRENTA_SCREENSHOTS"))
                                       .filePath("etiqueta-romaneio-2.png"));
    // The whole trimmed output is compared, so exactly one Code 128 is read from the label, and it
    // holds the batch number 25, not the product's barcode.
    EXPECT_EQ(run("zbarimg", {"--quiet", "-Sdisable", "-Scode128.enable", png}).trimmed(),
              "CODE-128:25");
}

TEST_F(LaserLabels, TheProductLookupFillsTheEntryOrSaysNothingWasFound)
{
    TfGerarEtiquetaLaserComCodigo form;
    mostrar(form);
    // The handler captures this by reference, so changing it later switches the same handler to
    // the search that finds nothing.
    bool comProduto = true;
    onDialog = [&](QDialog *d) {
        auto *c = qobject_cast<TfConsultaProduto *>(d);
        EXPECT_NE(c, nullptr);
        if (!c)
            return int(QDialog::Rejected);
        // Confirmed on the product found, or on a search that found nothing.
        return UserInput::searchAndPick(c, comProduto ? "MEIA SOQUETE" : "NENHUMA PECA ASSIM");
    };
    UserInput::clickOn(form.btnPesquisarProduto);
    EXPECT_EQ(form.edtCodBarra->text(), "12345678");
    EXPECT_EQ(form.edtDescricao->text(), "MEIA SOQUETE");
    EXPECT_EQ(form.edtPreco->text(), "3,00");
    EXPECT_EQ(form.edtQuantidade->text(), "1");
    // The lookup's dataset must be closed again once the product has been taken over.
    EXPECT_FALSE(productsData().cdsConsProduto->active());

    comProduto = false;
    UserInput::clickOn(form.btnPesquisarProduto);
    // An empty search result also clears the code left by the first lookup.
    EXPECT_EQ(form.edtCodBarra->text(), "");
    EXPECT_EQ(messages->texts().last(), "Nenhum registro encontrado.");

    // A purchase order is not imported yet: the dialog says so and nothing comes in.
    onDialog = [&](QDialog *d) {
        auto *imp = qobject_cast<TfEtiqueta_ImportarDados *>(d);
        if (!imp)
            return int(QDialog::Rejected);
        imp->show();
        clickOption(imp->rgTipoDocumento->button(TfEtiqueta_ImportarDados::PedidoCompra));
        UserInput::clickOn(imp->btnValidarID);
        EXPECT_EQ(imp->lblStatus->text(), "Não foi possível validar o documento.");
        UserInput::clickOn(imp->btnImportar);
        return int(QDialog::Accepted);
    };
    messages->clear();
    UserInput::clickOn(form.btnImportar);
    // The handler clicks both the validate and the import button, and the notice is expected
    // twice. Although the dialog ends as accepted, the list stays empty.
    EXPECT_EQ(messages->count("--- Importação em Desenvolvimento."), 2);
    EXPECT_EQ(form.CDS->recordCount(), 0);
}
