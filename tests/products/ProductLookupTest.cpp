/*
 * Exercises the product, brand and supplier look-up dialogs: which rows a search returns, how the
 * chosen field and filters steer it, and what the dialog leaves behind when it closes. The dialogs
 * put their results in datasets owned by shared data modules, so the tests read those instead of
 * the grid. A product search fills one dataset with the matches, and closing the dialog puts the
 * chosen product in another. The fixture's products and suppliers are picked so that each one is
 * either expected or left out for a single reason.
 */
#include "ProductsFixture.h"

#include "core/FormBaseConsulta.h"
#include "customers/ConsultaFornecedor.h"
#include "core/PartyLookups.h"
#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/ConsultaProduto_Marca.h"
#include "products/registry/ProductsData.h"
#include "screens/ConsultaProduto.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ProductLookup : public ProductsTest
{
protected:
    void SetUp() override
    {
        ProductsTest::SetUp();
        // Several descriptions share the word CAMISETA, so a search for it shows each exclusion:
        // one product is inactive, one is a service and one belongs to company 2 alone. The
        // apostrophe in the first tests quoting.
        agua = aProduct({.descricao = "CAIXA D'AGUA 500 L", .prVenda = 300});
        camisa = aProduct({.descricao = "CAMISETA BRANCA", .prVenda = 40});
        aProduct({.descricao = "CAMISETA INATIVA", .ativo = "N"});
        servico = aProduct({.descricao = "CONSERTO DE CAMISETA", .servico = "S"});
        materia = aProduct({.descricao = "CAMISETA LISA", .tipo = 2});
        aProduct({.descricao = "CAMISETA SO DA FILIAL", .empresas = {2}});
        aSupplier(10, "TECIDOS SA");
        aSupplier(11, "MALHAS LTDA");
        // Two suppliers on one product would make a plain join return it twice, which the searches
        // below check does not happen.
        aLink(camisa, 10);
        aLink(camisa, 11);
    }

    // Picks the field and match type, types the text and presses "Localizar".
    static QStringList search(TfConsultaProduto &dialog, const QString &campo, int tipo,
                              const QString &texto)
    {
        // The field has to be chosen before the match type, because choosing a field presets the
        // match type and would overwrite the one asked for. The result is read from the shared
        // dataset, so it has to be copied before the next search replaces it.
        chooseText(dialog.cbxCampos, campo);
        chooseRow(dialog.cboxTipoConsulta, tipo);
        UserInput::type(dialog.edtPesquisa, texto.toUpper());
        UserInput::clickOn(dialog.bbLocalizar);
        return column(productsData().cdsConsProdutoRes, "DESCRICAOLONGA");
    }

    // An ASSERT needs a function returning void, which is why this is separate from search(). A
    // missing label ends this function only: the failure is recorded, and the caller goes on with
    // the previous selection.
    static void chooseText(QComboBox *box, const QString &text)
    {
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        chooseRow(box, row);
    }

    int agua = 0, camisa = 0, servico = 0, materia = 0;
};

} // namespace

TEST_F(ProductLookup, FindsActiveProductsOfTheCompanyByEachMatchType)
{
    TfConsultaProduto dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Consulta Produto");
    EXPECT_EQ(dialog.cbxCampos->count(), 8);
    EXPECT_EQ(dialog.cbxCampos->currentText(), "Descrição Longa");
    EXPECT_EQ(dialog.pMensagem->text(), " Não pesquisa produtos tipo \"SERVIÇO\" ");
    EXPECT_EQ(dialog.comboTipoProd->itemText(0), "Nenhum");
    // The position in the combo selects the product type from this list; row 0, "Nenhum", means no
    // filter.
    EXPECT_EQ(dialog.ListarCampoTipoProd, (QVector<int>{0, 1, 2}));

    // The match type is the row of its combo: 0 is equal, 1 contains and 2 starts with. Expected
    // names are compared in order, so the cases also fix the sorting by description.
    struct Case
    {
        QString campo;
        int tipo;
        QString texto;
        QStringList esperado;
    } cases[] = {
        // The quote is doubled in the literal and found; the supplier links do not repeat
        // a product; inactive products, services and other companies' products are left out.
        {"Descrição Longa", 1, "d'agua", {"CAIXA D'AGUA 500 L"}},
        {"Descrição Longa", 1, "camiseta", {"CAMISETA BRANCA", "CAMISETA LISA"}},
        {"Descrição Longa", 1, "", {"CAIXA D'AGUA 500 L", "CAMISETA BRANCA", "CAMISETA LISA"}},
        {"Descrição Longa", 0, "camiseta branca", {"CAMISETA BRANCA"}},
        // "que inicie com" is a starts-with.
        {"Descrição Longa", 2, "cami", {"CAMISETA BRANCA", "CAMISETA LISA"}},
        {"Descrição Longa", 2, "branca", {}},
        {"Nome Fornecedor", 1, "malhas", {"CAMISETA BRANCA"}},
        {"Código do Fornecedor", 0, "10", {"CAMISETA BRANCA"}},
        {"Marca / Fabricante", 1, "boa",
         {"CAIXA D'AGUA 500 L", "CAMISETA BRANCA", "CAMISETA LISA"}},
        {"Descrição Longa", 1, "x' or '1'='1", {}},
    };
    // The same dialog runs all the cases, so each search must leave nothing of the previous
    // criteria behind.
    for (const Case &c : cases)
        EXPECT_EQ(search(dialog, c.campo, c.tipo, c.texto), c.esperado)
            << c.campo.toStdString() << " " << c.tipo << " " << c.texto.toStdString();
    // Two cases above expect no rows: "branca" as a beginning, and the text with quotes, which
    // must be searched for literally. Each gives one message.
    EXPECT_EQ(messages->count("Nenhum registro de produto foi localizado."), 2);

    // The product-type filter narrows to the type chosen; services only when asked.
    chooseRow(dialog.comboTipoProd, 2);
    EXPECT_EQ(search(dialog, "Descrição Longa", 1, "camiseta"), QStringList{"CAMISETA LISA"});
    // The type filter has to be set back to none, or it would still apply to the search for
    // services.
    chooseRow(dialog.comboTipoProd, 0);
    chooseRow(dialog.cboxFiltroTipoProduto, 2);
    EXPECT_EQ(search(dialog, "Descrição Longa", 1, "camiseta"),
              QStringList{"CONSERTO DE CAMISETA"});
    EXPECT_EQ(dialog.pMensagem->text(), " Pesquisa somente produtos tipo \"SERVIÇO\" ");
    // Row 0 lifts the restriction on services both ways, so the same service is found by a general
    // search.
    chooseRow(dialog.cboxFiltroTipoProduto, 0);
    EXPECT_EQ(search(dialog, "Descrição Longa", 1, "conserto"),
              QStringList{"CONSERTO DE CAMISETA"});
    EXPECT_EQ(dialog.pMensagem->text(), " Pesquisa produtos em geral. ");
}

TEST_F(ProductLookup, ChoosingAFieldPresetsTheMatchType)
{
    TfConsultaProduto dialog;
    dialog.show();
    // A code is looked up whole, so it presets "igual", while a barcode may be typed in part and
    // presets a search by content.
    chooseText(dialog.cbxCampos, "Código do Fornecedor");
    EXPECT_EQ(dialog.cboxTipoConsulta->currentText(), "igual");
    chooseText(dialog.cbxCampos, "Código de Barra");
    EXPECT_EQ(dialog.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    // The label is matched without regard to case, and an unknown one gives an empty column name.
    EXPECT_EQ(TfConsultaProduto::ColunaDoCampo("preço de venda"), "P.PRVENDA");
    EXPECT_EQ(TfConsultaProduto::ColunaDoCampo("outro"), "");
}

// The grid's last column is the product's supplier, titled "Fornecedor" and hidden; a search
// by supplier gives that supplier's name, one row per product still.
TEST_F(ProductLookup, TheSupplierColumnIsThereHidden)
{
    for (const bool entrada : {false, true}) {
        TfConsultaProduto dialog;
        // Set before the dialog is shown, since it decides whether the price column is titled for
        // purchase or for sale.
        dialog.bNotaEntrada = entrada;
        dialog.resize(1000, 500);
        dialog.show();
        // CAMISETA BRANCA is linked to suppliers 10 and 11. Searching by 11 must show MALHAS LTDA,
        // the supplier asked for, and not the other one.
        EXPECT_EQ(search(dialog, "Código do Fornecedor", 0, "11"), QStringList{"CAMISETA BRANCA"});
        const DataSetModel *grid = dialog.Grid->dataModel();
        const int fornecedor = grid->columnOf("FORNECEDOR");
        ASSERT_EQ(fornecedor, 7) << entrada;
        EXPECT_EQ(grid->headerData(fornecedor, Qt::Horizontal, Qt::DisplayRole).toString(),
                  "Fornecedor");
        EXPECT_EQ(grid->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                  entrada ? "Preço de Compra" : "Preço de Venda");
        EXPECT_TRUE(dialog.Grid->isColumnHidden(fornecedor)) << entrada;
        EXPECT_EQ(grid->index(0, fornecedor).data().toString(), "MALHAS LTDA");
        EXPECT_EQ(search(dialog, "Descrição Longa", 1, "camiseta branca"),
                  QStringList{"CAMISETA BRANCA"});
        // Checked again because a new search reopens the dataset, which must not bring the hidden
        // column back.
        EXPECT_TRUE(dialog.Grid->isColumnHidden(fornecedor)) << entrada;
        if (!entrada)
            screenshotIfAsked(&dialog, "consulta-produto");
    }
}

TEST_F(ProductLookup, TheConfirmedRowIsTheCurrentCompanysStockRow)
{
    // The company is switched before the dialog is built so that its searches run for company 2.
    // SetUp gave this product a price of 40, while company 2's row holds 80, which tells the two
    // apart.
    clientSession().idEmpresa_DM = 2;
    TfConsultaProduto dialog;
    dialog.show();
    search(dialog, "Descrição Longa", 1, "camiseta branca");
    ASSERT_EQ(productsData().cdsConsProdutoRes->recordCount(), 1);
    // Company 2's stock row: its price and its stock.
    EXPECT_EQ(productsData().cdsConsProdutoRes->fieldByName("PRVENDA")->asFloat(), 80);
    UserInput::press(dialog.Grid, Qt::Key_Return);
    EXPECT_TRUE(dialog.Confirmou);
    EXPECT_FALSE(dialog.isVisible());
    // Confirming loads the chosen product into this second dataset, apart from the search results,
    // with one row for the current company.
    ClientDataSet *escolhido = productsData().cdsConsProduto;
    ASSERT_TRUE(escolhido->active());
    ASSERT_EQ(escolhido->recordCount(), 1);
    EXPECT_EQ(escolhido->fieldByName("ID")->asInteger(), camisa);
    EXPECT_EQ(escolhido->fieldByName("ESTOQUE")->asFloat(), 20);
    EXPECT_EQ(escolhido->fieldByName("PRVENDA")->asFloat(), 80);
}

TEST_F(ProductLookup, LeavingWithSairStillPositionsTheProductButIsNotConfirmed)
{
    TfConsultaProduto dialog;
    dialog.show();
    search(dialog, "Descrição Longa", 1, "caixa");
    UserInput::clickOn(dialog.bbSair);
    // The product is positioned even without confirmation, so a caller has to test Confirmou
    // before using the dataset; a filled dataset does not mean the user chose.
    EXPECT_FALSE(dialog.Confirmou);
    EXPECT_EQ(productsData().cdsConsProduto->fieldByName("ID")->asInteger(), agua);
}

TEST_F(ProductLookup, BrandsByDescription)
{
    TfConsultaProduto_Marca dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Consultar Marca / Fabricante");
    // The brands are listed as soon as the dialog opens, before any search.
    EXPECT_EQ(productsData().cdsProduto_Marca->recordCount(), 2);
    chooseRow(dialog.cboxTipoConsulta, 2);
    UserInput::type(dialog.edtPesquisa, "OUTRA");
    UserInput::clickOn(dialog.bbLocalizar);
    EXPECT_EQ(column(productsData().cdsProduto_Marca, "DESCRICAO"), QStringList{"OUTRA MARCA"});
    UserInput::type(dialog.edtPesquisa, "NADA");
    UserInput::clickOn(dialog.bbLocalizar);
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
}

TEST_F(ProductLookup, SuppliersByDepositorFlagAndQuotedText)
{
    aSupplier(12, "AGUA D'OESTE");
    aSupplier(13, "ARMAZEM GERAL", "S");
    aSupplier(14, "SEM FLAG", "");
    // A null flag is neither "S" nor another value, and the searches below expect this supplier in
    // neither of the two lists.
    db().execute("update FORNECEDOR set DEPOSITANTE = null where ID = 14");
    TfConsultaFornecedor dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Consulta Fornecedor");
    EXPECT_EQ(dialog.cbxCampos->currentText(), "Nome Fantasia");
    // The match type is left to the preset of the chosen field, which the checks on the combo
    // below rely on. The option is clicked only when its state differs, because a click toggles
    // it.
    auto procura = [&](const QString &campo, const QString &texto, bool depositante) {
        chooseText(dialog.cbxCampos, campo);
        if (dialog.cbDepositante->isChecked() != depositante)
            clickOption(dialog.cbDepositante);
        UserInput::type(dialog.edtPesquisa, texto);
        UserInput::clickOn(dialog.bbLocalizar);
        return column(partyLookups().cdsConsFornecedor, "NOMEFANTASIA");
    };
    // With the option off, the depositor ARMAZEM GERAL is left out; with it on, it is the only
    // supplier listed.
    EXPECT_EQ(procura("Nome Fantasia", "", false),
              (QStringList{"AGUA D'OESTE", "MALHAS LTDA", "TECIDOS SA"}));
    EXPECT_EQ(procura("Nome Fantasia", "", true), QStringList{"ARMAZEM GERAL"});
    EXPECT_EQ(procura("Nome Fantasia", "D'OESTE", false), QStringList{"AGUA D'OESTE"});
    EXPECT_EQ(procura("Código", "11", false), QStringList{"MALHAS LTDA"});
    EXPECT_EQ(dialog.cboxTipoConsulta->currentText(), "igual");
    EXPECT_EQ(procura("Municipio", "PAULO", false).size(), 3);
    EXPECT_EQ(dialog.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    EXPECT_TRUE(procura("Nome Fantasia", "NINGUEM", false).isEmpty());
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
    procura("Código", "10", false);
    // Unlike the product look-up, the choice is read from the same dataset that held the search
    // results, left on the confirmed row.
    UserInput::press(dialog.Grid, Qt::Key_Return);
    EXPECT_TRUE(dialog.Confirmou);
    EXPECT_EQ(partyLookups().cdsConsFornecedor->fieldByName("ID")->asInteger(), 10);
}
