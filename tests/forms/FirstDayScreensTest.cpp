// What a shop meets on its first day in the registries, driven as a user drives them: bank
// accounts, payment types, the manual stock screens of a company without products, the
// product look-up after a stock change, the payment conditions' count, the registries' data
// group captions and the windows that must fit a 1366x768 screen.
#include "RegistriesFixture.h"
#include "support/UserInput.h"

#include "core/ScreenRegistry.h"
#include "data/FinanceLookups.h"
#include "data/ReferenceLookups.h"
#include "finance/banking/bank/CadBancoContas.h"
#include "fiscal/invoicing/import/ImportaXMLNfe.h"
#include "products/stock/EntradaEstoque.h"
#include "products/stock/StockData.h"
#include "sales/registries/CadFormaPagamento.h"
#include "sales/registries/CadTipoPagamento.h"
#include "screens/ConsultaProduto.h"
#include "support/Screenshots.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QAction>
#include <QTest>

namespace {

// The logged-in user is the administrator, as MASTER is on a shop's first day.
class FirstDayScreens : public RegistriesTest
{
protected:
    void SetUp() override
    {
        RegistriesTest::SetUp();
        makeAdministrator();
    }
};

// Incluir and Alterar show the account's fields (they sit on the first of the extra tabs).
TEST_F(FirstDayScreens, ABankAccountIsTypedOnTheTabOfItsFields)
{
    TfCadBancoContas form;
    openScreen(form, "ac_pcad_contasbancarias");
    press(form, Qt::Key_F1);
    ASSERT_TRUE(financeLookups().cdsBanco_Conta->isEditing()) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(form.PaginaExtra->isVisible());
    EXPECT_EQ(form.PaginaExtra->currentWidget(), form.tshCadastroExtra);
    EXPECT_TRUE(form.DBEditAgencia->isVisible());
    type(form.DBEditAgencia, "1234");
    type(form.DBEditNumConta, "56789");
    type(form.DBEditCorrentista, "loja do dia");
    form.resize(kPageArea);
    screenshotIfAsked(&form, "cad-banco-contas-incluir");
    EXPECT_EQ(financeLookups().cdsBanco_Conta->fieldByName("AGENCIA")->asString(), "1234");
    press(form, Qt::Key_F5);
    financeLookups().cdsBanco_Conta->first();
    press(form, Qt::Key_F2);
    EXPECT_TRUE(form.PaginaExtra->isVisible());
    EXPECT_TRUE(form.DBEditAgencia->isVisible());
    press(form, Qt::Key_F5);
}

// A cash payment type needs no card brand: it is saved with "Nenhuma".
TEST_F(FirstDayScreens, ACashPaymentTypeIsSavedWithoutACardBrand)
{
    TfCadTipoPagamento form;
    openScreen(form, "ac_pcad_tipopagamento");
    press(form, Qt::Key_F1);
    type(form.DBEditDescricao, "DINHEIRO");
    choose(form.DBLookupNFCePagto, "Dinheiro");
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(scalar("select ID_NFCE_BANDEIRACARTAO from TIPOPAGAMENTO where DESCRICAO = 'DINHEIRO'")
                  .toInt(),
              0);
}

// The count under the payment conditions is that of the rows the list shows (the company's).
TEST_F(FirstDayScreens, ThePaymentConditionsCountIsThatOfTheListedRows)
{
    TfCadFormaPagamento form;
    openScreen(form, "ac_pcad_formapagto");
    const int listed = referenceLookups().cdsFormaPagamento->recordCount();
    EXPECT_EQ(listed, scalar("select count(*) from FORMAPAGAMENTO where ID_EMPRESA = 1").toInt());
    EXPECT_EQ(form.StatusPanel1->text(), QStringLiteral("Quantidade de Registros : %1").arg(listed));
}

// The manual stock entry opens on a company without products, and a barcode it does not know
// is told as such.
TEST_F(FirstDayScreens, TheManualStockEntryOpensWithoutProducts)
{
    db().execute("delete from PRODUTOESTOQUE");
    stockData().cdsProdutoEstoque->close();
    TfEntradaEstoque form;
    form.bFecharTelaAoGravar = false;
    form.show();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("|").toStdString();
    UserInput::scan(form.EditCodigoBarra, "123");
    EXPECT_TRUE(messages->contains("Atenção.. código de barra do Produto não localizado."))
        << messages->texts().join("|").toStdString();
}

// A registry whose data group is not named by its screen says what it holds.
TEST_F(FirstDayScreens, RegistryDataGroupsSayWhatTheyHold)
{
    for (const char *screen : {"TfCadUnidadeMedida", "TfCadProduto_Marca", "TfCadICMS",
                               "TfCadCFOP", "TfCadMunicipio", "TfCadUsuarios", "TfCadPerfil"}) {
        const ScreenRegistry::Entry *entry = ScreenRegistry::find(QString::fromLatin1(screen));
        ASSERT_NE(entry, nullptr) << screen;
        std::unique_ptr<QWidget> form(entry->create(nullptr));
        auto *grupo = form->findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
        ASSERT_NE(grupo, nullptr) << screen;
        EXPECT_NE(grupo->title().trimmed(), "Dados do") << screen;
        EXPECT_TRUE(grupo->title().trimmed().startsWith("Dados d")) << screen;
    }
    EXPECT_NE(ScreenRegistry::find("TfProduto_Inserir_Varios"), nullptr)
        << "\"Cadastrar Produto Expresso\" opens its screen";
}

// The supplier invoice import window fits a 1366-pixel screen.
TEST_F(FirstDayScreens, TheInvoiceImportWindowFitsTheScreen)
{
    TfrmImportaXMLNfe form;
    EXPECT_LE(form.minimumSizeHint().width(), 1366 - 16);
    EXPECT_LE(form.minimumSizeHint().height(), 768 - 40);
}

} // namespace
