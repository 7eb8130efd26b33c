/*
 * Checks what the product registry form sets off beyond its own fields: the turnover and history
 * tabs placed among its pages, the import dialog behind a tool button, and the offer of active
 * promotions when a new product is saved. Dialogs are answered by a handler that must be set
 * before the click or key that opens them. The promotion test prepares the setting and the
 * promotion first, then fills in a product, saves it and follows its key into the promotion's
 * items.
 */
#include "ProductScreens.h"
#include "support/UserInput.h"

#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/CadProduto.h"
#include "products/registry/ImportarProdutos.h"
#include "reports/ProductHistory.h"
#include "products/registry/ProductTurnover.h"
#include "products/registry/PromocaoAtivaProduto.h"
#include "sales/SalesData.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class RegistryHooks : public ProductScreensTest
{
protected:
    // Company 1 and supplier 3 are what the promotion test relies on: its promotion is linked to
    // that company, and the supplier is typed by its number.
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        clientSession().idEmpresa_DM = 1;
        aSupplier(3, "TECIDOS SA");
    }

    void openRegistry(TfCadProduto &form)
    {
        form.setNameMenuAction("ac_cad_produto");
        form.resize(1366, 768);
        form.show();
        QApplication::setActiveWindow(&form);
        form.activateWindow();
        // Key presses and focus need an active window, so the helper waits for it. A failure here
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

} // namespace

TEST_F(RegistryHooks, TheRegistryCarriesTheTurnoverAndHistoryTabsAndImports)
{
    TfCadProduto form;
    openRegistry(form);
    // Fatal, because the lines below read through this pointer.
    ASSERT_NE(form.giro, nullptr);
    // The registry's own pages hold them, in its order.
    EXPECT_EQ(form.giro->tbsAnaliseGiroProduto, form.tbsAnaliseGiroProduto);
    EXPECT_EQ(form.historico->tbsUltimasCompras, form.tbsUltimasCompras);
    EXPECT_NE(form.tbsAnaliseGiroProduto->findChild<QLineEdit *>("editGiroQtd30d"), nullptr);
    // The tab positions are compared as neighbours, so pages added elsewhere do not break the
    // test.
    EXPECT_EQ(form.PaginaExtra->indexOf(form.tbsAnaliseGiroProduto),
              form.PaginaExtra->indexOf(form.tshHistorio) + 1);
    EXPECT_EQ(form.PaginaExtra->indexOf(form.TabDetailPrCusto),
              form.PaginaExtra->indexOf(form.tbsGiroGrafico) + 1);

    bool importar = false;
    // The handler only notes which dialog came up and rejects it, so nothing is imported.
    onDialog = [&](QDialog *d) {
        importar = qobject_cast<TfImportarProdutos *>(d) != nullptr;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(form.tbtnAuxiliar->isVisible());
    UserInput::clickOn(form.tbtnAuxiliar);
    EXPECT_TRUE(importar);
}

TEST_F(RegistryHooks, ANewProductIsOfferedTheActivePromotionsWhenTheSettingAsks)
{
    setting("PRODUTO_VERIFICA_PROMOCAO", "S");
    // Taking the key from the sequence keeps it from clashing with promotions saved later.
    const int id = scalar("select gen_id(GEN_PROMOCAO_ID, 1) from RDB$DATABASE").toInt();
    // Only the brand key is set, to 1; the other keys are -1. The promotion starts today and ends
    // in ten days, so it is current whenever the test runs, and its entry window from 2020 to 2099
    // takes in the entry date given to the product below.
    db().execute("insert into PROMOCAO (ID, NOME_PROMOCAO, ID_PRODUTO, ID_PRODUTO_MARCA, "
                 "ID_PRODUTO_SETOR, ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, DT_ENTRADAEST_INICIO, "
                 "DT_ENTRADAEST_FIM, DT_INICIO_PROMO, DT_FIM_PROMO, TIPO_APLICACAO_VLTX, "
                 "COMO_TRATAR_PROMO, PRECO_FIXO, EXCLUIDO, DEL_CONFLITOS) values (:pa0, "
                 "'SEMANA DA MARCA', -1, 1, -1, -1, -1, '2020-01-01', '2099-12-31', current_date, "
                 "dateadd(10 day to current_date), 'P', 'D', 'N', 'N', 'S')",
                 {id});
    db().execute("insert into PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) values (1, :pa0)", {id});

    TfCadProduto form;
    openRegistry(form);
    pressOn(&form, Qt::Key_F1);
    // The new product has its key before it is saved; it is kept for the final query.
    const int novo = referenceLookups().cdsProduto->fieldByName("ID")->asInteger();
    for (QLineEdit *e : {form.DBEditDescrECF, form.DBEditDescricaoLonga})
        UserInput::type(e, "BONE AZUL");
    UserInput::type(form.edtEstoquePRCompra, "7,00");
    UserInput::type(form.edtEstoquePRCusto, "8,00");
    UserInput::type(form.edtEstoquePRVenda, "12,00");
    UserInput::type(form.edtEstoquePRViagem, "13,00");
    chooseKey(form.dblID_NCM_SH, 1); // a new product's NCM is chosen by the user
    UserInput::type(form.edtCodigoFornecedor, "3");
    UserInput::clickOn(form.sbInserirFornecedor);
    // The entry date is put straight into the dataset, and today falls inside the promotion's
    // window.
    referenceLookups().cdsProduto->fieldByName("DT_ULTIMA_ENTRADA")->setValue(QDate::currentDate());

    QString linha;
    onDialog = [&](QDialog *d) {
        auto *dialogo = qobject_cast<TfrmPromocaoAtivaProduto *>(d);
        // A fatal assertion cannot be used in a lambda that returns a value, so the null case is
        // reported and then left by hand.
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        dialogo->show();
        linha = dialogo->LMensagem->text();
        // The promotion marked by a click on its mark.
        clickCell(dialogo->DBGridPromocoes, 0,
                  dialogo->DBGridPromocoes->dataModel()->columnOf("xCheck"));
        // The mark must be in the dataset before the save button is clicked, as it tells which
        // promotion was picked.
        EXPECT_EQ(salesData().cdsConsulta_Promocao->fieldByName("xCheck")->asString(), "S");
        UserInput::clickOn(dialogo->bbGravar);
        return int(QDialog::Accepted);
    };
    pressOn(&form, Qt::Key_F6);
    // The text was copied out while the dialog was open. It would be empty if saving had not
    // opened the dialog.
    EXPECT_EQ(linha, "Produto: BONE AZUL");
    // Exactly one item must join this promotion to the new product.
    EXPECT_EQ(scalar("select count(*) from PROMOCAO_ITEM where ID_PROMOCAO = :pa0 and ID_PRODUTO = :pa1",
                     {id, novo}).toInt(),
              1);
}
