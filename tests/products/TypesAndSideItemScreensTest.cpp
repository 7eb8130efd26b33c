/*
 * Exercises two registry screens through keys, clicks and typed text, then checks both the
 * screen's datasets and the stored rows. The first test creates a product type, picks its account
 * in a lookup dialog and adds and removes a complement; the second does the same kind of work for
 * a product's side items. Dialogs are handled by a callback that has to be set before the click
 * that opens them. Messages gather in a shared list, which is cleared where a later check needs it
 * empty.
 */
#include "ProductScreens.h"
#include "support/UserInput.h"
#include "platform/ui/DataGrid.h"

#include "products/registry/DMMesas.h"
#include "screens/ConsultaPlanoContas.h"
#include "platform/data/ClientDataSet.h"
#include "products/registry/CadProduto_Acomp.h"
#include "products/registry/CadTipoProduto.h"
#include "products/registry/ProductsData.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Adds to the base fixture the two global DMMesas modules, complements 1 and 2, and accounts 71
// and 72. The modules live for one test: TearDown deletes them in reverse order of creation and
// nulls the globals before the base fixture is torn down.
class TypeScreens : public ProductScreensTest
{
protected:
    void SetUp() override
    {
        ProductScreensTest::SetUp();
        clientSession().idEmpresa_DM = 1;
        DMMesas_Server = new TDMMesas_Server();
        DMMesas_Client = new TDMMesas_Client();
        db().execute("insert into PRODUTO_COMPLEMENTO (ID, DESCRICAO, VALOR) values (1, 'BACON', 3)");
        db().execute("insert into PRODUTO_COMPLEMENTO (ID, DESCRICAO, VALOR) values (2, 'OVO', 2)");
        db().execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO) "
                     "values (71, 1, '01.00.00.00.00', 'COMPRAS DE MERCADORIAS', '-', 'A')");
        // This account has the same CONTA as 71 but belongs to company 2, so the lookup can leave
        // it out only by filtering on the company.
        db().execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO) "
                     "values (72, 2, '01.00.00.00.00', 'COMPRAS DA FILIAL', '-', 'A')");
        // Restarting the sequence at 100 lets the test recognise an id that the screen took from
        // it.
        db().execute("alter sequence GEN_TIPOPRODUTO_ID restart with 100");
    }
    void TearDown() override
    {
        delete DMMesas_Client;
        delete DMMesas_Server;
        DMMesas_Client = nullptr;
        DMMesas_Server = nullptr;
        ProductScreensTest::TearDown();
    }
};

} // namespace

TEST_F(TypeScreens, ATypeTakesItsAccountFromTheCompanysChartAndItsComplements)
{
    TfCadTipoProduto form;
    open(form, "ac_cad_tipoproduto");
    pressOn(&form, Qt::Key_F1);
    // Typed in lower case, yet looked up below as 'LANCHES', so the text has to be stored in upper
    // case.
    type(form.DBEditDescricao, "lanches");
    // The lookup lists only this company's chart.
    onDialog = [](QDialog *d) {
        auto *consulta = qobject_cast<TfConsultaPlanoContas *>(d);
        // The callback returns a value, and the ASSERT macros work only in functions returning
        // void, hence EXPECT here.
        EXPECT_NE(consulta, nullptr);
        consulta->show();
        EXPECT_EQ(financeLookups().cdsConsPlanoContas->recordCount(), 1);
        // Account 71 is the one row listed, so Return in the grid picks it without moving the
        // selection first.
        UserInput::press(consulta->Grid, Qt::Key_Return);
        return int(QDialog::Accepted);
    };
    UserInput::clickOn(form.btnPlanoContas);
    EXPECT_EQ(form.DBEditPlanoContas->text(), "71");
    EXPECT_EQ(form.edtDescricaoPlanoContas->text(), "COMPRAS DE MERCADORIAS");
    pressOn(&form, Qt::Key_F6);
    // Browse state means the record was posted. If it was not, the messages collected so far are
    // printed as the reason.
    ASSERT_EQ(productsData().cdsTIPOPRODUTO->state(), DataSetState::Browse)
        << messages->texts().join("\n").toStdString();
    const int tipo = scalar("select ID from TIPOPRODUTO where DESCRICAO = 'LANCHES'").toInt();
    ASSERT_GE(tipo, 100);
    EXPECT_EQ(scalar("select ID_PLANO_CONTAS from TIPOPRODUTO where ID = :pa0", {tipo}).toInt(), 71);

    // A complement joins the type's list; the list shows its description.
    ASSERT_TRUE(clickRowOf(form.Grid, "ID", tipo));
    pressOn(&form, Qt::Key_F4);
    clickTab(form.PaginaExtra, form.tshComplementos);
    EXPECT_EQ(DMMesas_Client->cdsTipoProduto_Complemento->recordCount(), 0);
    EXPECT_FALSE(form.Complementos.salvar->isEnabled());
    UserInput::clickOn(form.Complementos.incluir);
    EXPECT_TRUE(form.Complementos.salvar->isEnabled());
    // The picker shows descriptions but the link table stores ids: 'OVO' is complement 2, the
    // value read back below.
    choose(form.Complementos.picker, "OVO");
    screenshot(&form, "tipo-produto");
    UserInput::clickOn(form.Complementos.salvar);
    EXPECT_EQ(scalar("select ID_COMPLEMENTO from TIPOPRODUTO_COMPLEMENTO where ID_TIPO = :pa0", {tipo}).toInt(), 2);
    EXPECT_EQ(column(DMMesas_Client->cdsTipoProduto_Complemento, "xDescricao"), QStringList{"OVO"});
    // Deleting a complement asks for confirmation, so the answer is prepared before the click.
    // Side items, in the next test, are deleted without one.
    messages->answerYes();
    UserInput::clickOn(form.Complementos.excluir);
    EXPECT_EQ(scalar("select count(*) from TIPOPRODUTO_COMPLEMENTO").toInt(), 0);
}

TEST_F(TypeScreens, SideItemsAreInsertedAndDeletedWithoutAQuestion)
{
    const int lanche = aProduct({"X-SALADA"});
    const int batata = aProduct({"BATATA FRITA"});
    // Creates the parent row with no items, which lets the change button be tried on an empty list
    // first.
    db().execute("insert into PRODUTO_ACOMPAN (ID_PRODUTO, QTDE_ACOMPAN) values (:pa0, 2)", {lanche});
    TfCadProduto_Acomp form;
    open(form, "ac_cad_acomp");
    ASSERT_TRUE(clickRowOf(form.Grid, "ID_PRODUTO", lanche));
    pressOn(&form, Qt::Key_F2);
    EXPECT_TRUE(form.btnClonar->isEnabled());
    EXPECT_FALSE(form.pnlItem->isEnabled());
    UserInput::clickOn(form.btnAlterarItem);
    // Only the newest message is compared, so earlier ones do not matter here.
    EXPECT_EQ(messages->texts().last(), "Não existe nenhum registro para ser alterado!");
    UserInput::clickOn(form.btnInserir);
    // Inserting opens the item panel and blocks a second insert; saving closes the panel again.
    EXPECT_TRUE(form.pnlItem->isEnabled());
    EXPECT_FALSE(form.btnInserir->isEnabled());
    type(form.DBEditAcompanhamento, QString::number(batata));
    // The decimal comma is parsed on input: "4,50" must reach PR_VENDA as 4.5.
    type(form.DBEditValor, "4,50");
    screenshot(&form, "acompanhamento");
    UserInput::clickOn(form.btnSalvarItem);
    EXPECT_FALSE(form.pnlItem->isEnabled());
    EXPECT_DOUBLE_EQ(scalar("select PR_VENDA from PRODUTO_ACOMPAN_ITEM where ID_PRODUTO = :pa0 "
                            "and ID_ACOMPAN = :pa1", {lanche, batata}).toDouble(), 4.5);
    // Emptying the list first means that any text found after the delete would come from the
    // delete itself.
    messages->clear();
    UserInput::clickOn(form.btnExcluirItem);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(scalar("select count(*) from PRODUTO_ACOMPAN_ITEM").toInt(), 0);
    pressOn(&form, Qt::Key_F5);
}
