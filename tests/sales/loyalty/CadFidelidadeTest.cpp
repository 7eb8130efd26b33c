/*
 * Drives the loyalty programme screen with key presses, clicks and typed text, then checks the
 * result in the widgets, the recorded messages and the database rows. The screen and the tests
 * share the dataset salesData().cdsFidelidade, so its current row decides which programme a key in
 * the grid acts on. One test creates its programme through the screen; the other two insert rows
 * by SQL, narrow the shared dataset to one ID and open that record with F4. Expected answers to
 * questions and dialogs are set up before the click that raises them.
 */
#include "sales/SalesData.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/ScriptedMessages.h"
#include "support/UserInput.h"

#include "platform/ui/DataGrid.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "sales/loyalty/CadFidelidade.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class CadFidelidade : public SalesTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below use its database and derive m_outro
        // from m_product.
        SalesTest::SetUp();
        aCustomer({});
        // "update or insert" also works when the row is already there. The cloning test relies on
        // this link when it expects exactly one company in the combo box.
        db().execute("update or insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (7, 1)");
        // A second, inactive product.
        m_outro = m_product + 1000;
        // ATIVO is 'N' here and in the stock row below, so adding all active products must skip
        // this one and its barcode must be refused as a gift.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, "
                     "ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) values (:pa0, '7890000000024', 'BONE', 'BONE', 1, 1, "
                     "1, 1, 1, 0, 1, '5.102', 'N', 'N', 30, 59)",
                     {m_outro});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 5, 10, 12, 30, 1, 1, 'N')",
                     {m_outro});
    }

    // Returns a screen with a new programme filled in but not yet saved; the caller owns it and
    // presses F6 to store the row.
    std::unique_ptr<TfrmCadFidelidade> novoPrograma(const QString &descricao)
    {
        auto tela = std::make_unique<TfrmCadFidelidade>();
        tela->setNameMenuAction("ac_pre_fidelidade");
        tela->resize(kPageArea);
        tela->show();
        tecla(tela.get(), Qt::Key_F1);
        UserInput::type(tela->DBEditDescricao, descricao);
        UserInput::type(tela->dblFormaPagamento, "A"); // picked in the list by its first letter
        // EXPECT is used because a googletest ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_EQ(salesData().cdsFidelidade->fieldByName("ID_FORMAPAGTO")->asInteger(), 1);
        return tela;
    }

    // A key pressed where the focus is on the screen (the screen itself when no box has it).
    static void tecla(QWidget *tela, Qt::Key key) { UserInput::pressOnScreen(tela, key); }
    // A click on the tab of `pagina`.
    static void abrirAba(QTabWidget *abas, QWidget *pagina) { UserInput::clickTab(abas, pagina); }
    // The programme on the list's row, on its own page, as F4 opens it.
    static void verFicha(TfrmCadFidelidade &tela)
    {
        UserInput::press(tela.Grid, Qt::Key_F4);
        // A failed ASSERT leaves only this helper; the calling test still goes on to its next
        // step.
        ASSERT_EQ(tela.Paginas->currentWidget(), tela.pagCadastro);
    }
    // Reads the first value of any query as a number, so it also serves for a CREDITO or an ID. A
    // null result becomes 0.
    int count(const QString &sql, const QVariantList &pa = {}) { return db().value(sql, pa).toInt(); }
    int m_outro = 0;
};

TEST_F(CadFidelidade, ANewProgrammeStartsByMinimumValueAndItsProductsGetOnePointEach)
{
    auto tela = novoPrograma("CLUBE AMIGO");
    ClientDataSet *ds = salesData().cdsFidelidade;
    for (const auto &[campo, valor] : {std::pair{"STATUS", "S"}, std::pair{"POR_VALOR", "S"},
                                       std::pair{"PONTUACAO_CUMULATIVA", "N"}, std::pair{"CUMULATIVA_PARCIAL", "N"}})
        EXPECT_EQ(ds->fieldByName(campo)->asString(), valor) << campo;
    // With POR_VALOR at "S" the products tab is hidden; it appears further down once the check box
    // is toggled.
    EXPECT_FALSE(tela->PaginaExtra->isTabVisible(tela->PaginaExtra->indexOf(tela->tshHistorio)));
    screenshotIfAsked(tela.get(), "fidelidade");
    tecla(tela.get(), Qt::Key_F6);
    const int id = db().value("select ID from FIDELIDADE where DESCRICAO = 'CLUBE AMIGO'").toInt();
    // If nothing was saved the query gives 0, and the test stops here showing the messages raised
    // so far.
    ASSERT_GT(id, 0) << messages->texts().join(" | ").toStdString();

    // Puts the shared dataset on the saved row, so that F2 in the grid edits this programme and no
    // other.
    ASSERT_TRUE(salesData().cdsFidelidade->locate("ID", id));
    UserInput::press(tela->Grid, Qt::Key_F2);
    UserInput::press(tela->dbchecValorMinimo, Qt::Key_Space);
    EXPECT_TRUE(tela->PaginaExtra->isTabVisible(tela->PaginaExtra->indexOf(tela->tshHistorio)));
    abrirAba(tela->PaginaExtra, tela->tshHistorio);
    messages->answerYes();
    UserInput::clickOn(tela->lblInserirProduto);
    // Every active product, with a credit of 1.
    EXPECT_EQ(count("select count(*) from FIDELIDADE_PRODUTO where ID_FIDELIDADE = :pa0", {id}), 1);
    // The single row counted above must be the active product, which also shows that m_outro was
    // left out.
    EXPECT_EQ(count("select CREDITO from FIDELIDADE_PRODUTO where ID_PRODUTO = :pa0", {m_product}), 1);

    // A gift row takes the product whose barcode the edit shows; an inactive one is refused.
    abrirAba(tela->PaginaExtra, tela->TabBrindes);
    UserInput::clickOn(tela->Brindes.btnInserir);
    UserInput::scan(tela->Brindes.EdtCodigoBarra, "7890000000024");
    EXPECT_TRUE(messages->contains("Atenção...\rO código de barra está \"INATIVO\"."));
    UserInput::type(tela->Brindes.EdtCodigoBarra, "7890000000017");
    UserInput::type(tela->Brindes.edtPontos, "50");
    UserInput::clickOn(tela->Brindes.btnSalvar);
    EXPECT_TRUE(messages->contains("Produto salvo com sucesso!")) << messages->texts().join(" | ").toStdString();
    // The query returns the product's ID, not a count, which proves that the barcode was resolved
    // to m_product.
    EXPECT_EQ(count("select ID_PRODUTO from FIDELIDADE_BRINDES where ID_FIDELIDADE = :pa0", {id}), m_product);
}

TEST_F(CadFidelidade, CloningCopiesAnotherProgrammesProducts)
{
    db().execute("insert into FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, STATUS, POR_VALOR, DATA_ALT, ID_FORMAPAGTO) "
                 "values (50, 1, 'ORIGEM', 'S', 'N', current_date, 1)");
    db().execute("insert into FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, STATUS, POR_VALOR, DATA_ALT, ID_FORMAPAGTO) "
                 "values (51, 1, 'DESTINO', 'S', 'N', current_date, 1)");
    // The credit of 3 differs from the 1 that bulk insertion gives, so finding 3 in programme 51
    // shows that the value was copied from programme 50.
    db().execute("insert into FIDELIDADE_PRODUTO (ID_FIDELIDADE, ID_EMPRESA, ID_PRODUTO, CREDITO) values "
                 "(50, 1, :pa0, 3)", {m_product});
    TfrmCadFidelidade tela;
    tela.resize(kPageArea);
    tela.show();
    // Leaves only the target programme in the list, so F4 opens 51 and the clone goes into it.
    salesData().SelecionaFidelidadeEmpresa(1, " and f.ID = 51", "");
    verFicha(tela);
    abrirAba(tela.PaginaExtra, tela.tshHistorio);
    // Set before the click because the dialog is handled while that click is still running. Any
    // other dialog gets -1; this one is filled in and its own result is returned.
    onDialog = [](QDialog *d) {
        auto *c = qobject_cast<TfrmClonarFidelidade *>(d);
        if (!c)
            return -1;
        c->show();
        EXPECT_EQ(c->cboxEmpresa->count(), 1); // the user's companies only
        UserInput::choose(c->cboxEmpresa, 0);
        UserInput::choose(c->cboxPrograma, QStringLiteral("ORIGEM"));
        UserInput::clickOn(c->bbGravar);
        return c->result();
    };
    messages->answerYes();
    UserInput::clickOn(tela.lblClonarEmpresa);
    EXPECT_TRUE(messages->contains("Produtos clonados com sucesso!")) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(count("select CREDITO from FIDELIDADE_PRODUTO where ID_FIDELIDADE = 51 and ID_PRODUTO = :pa0",
                    {m_product}),
              3);
}

TEST_F(CadFidelidade, TheBalanceIgnoresCancelledSales)
{
    db().execute("insert into FIDELIDADE (ID, ID_EMPRESA, DESCRICAO, STATUS, POR_VALOR, DATA_ALT, ID_FORMAPAGTO) "
                 "values (60, 1, 'PONTOS', 'S', 'S', current_date, 1)");
    aSale(901, "S");
    aSale(902, "S");
    aSale(903, "S");
    // Only the sale is marked as cancelled. Its loyalty row with 100 points stays, so the screen
    // must look at the sale to leave it out.
    db().execute("update CUPOMFISCAL set PDV_CANCELADO = 'S' where IDCUPOM = 903");
    for (const auto &[cupom, credito, debito] : {std::tuple{901, 10.0, 0.0}, std::tuple{902, 5.0, 4.0},
                                                 std::tuple{903, 100.0, 0.0}})
        db().execute("insert into FIDELIDADE_CUPOM (ID_CUPOM, ID_EMPRESA, ID_FIDELIDADE, DATA, CPF_CNPJ, CREDITO, "
                     "DEBITO) values (:pa0, 1, 60, current_date, '123.456.789-09', :pa1, :pa2)",
                     {cupom, credito, debito});
    TfrmCadFidelidade tela;
    tela.resize(kPageArea);
    tela.show();
    salesData().SelecionaFidelidadeEmpresa(1, " and f.ID = 60", "");
    verFicha(tela);
    abrirAba(tela.PaginaExtra, tela.TabSheet1);
    // The first search runs with the box still empty and must ask for a document number.
    UserInput::clickOn(tela.bbPesquisar);
    EXPECT_TRUE(messages->contains("Por favor informe o CPF ou o CNPJ desejado!"));
    // Typed without punctuation although the rows hold it with dots and a dash; the totals below
    // show that both forms match.
    UserInput::type(tela.edtCPFCNPJ, "12345678909");
    UserInput::clickOn(tela.bbPesquisar);
    // Credits are 10 + 5 = 15, debits 0 + 4 = 4 and the balance 15 - 4 = 11. Counting sale 903
    // would give 115 and 111. The texts are compared exactly, with a decimal comma and two places.
    EXPECT_EQ(tela.lblTotalCredito->text(), "15,00");
    EXPECT_EQ(tela.lblTotalDebito->text(), "4,00");
    EXPECT_EQ(tela.lblSaldo->text(), "11,00");
}

} // namespace
