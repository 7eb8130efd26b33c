/*
 * Drives the seller consignment screen with typed keys and clicks, then checks widgets, recorded
 * messages and database rows against each other. The fixture prepares the report modules, the
 * product's tax code and the password before a test scans or inserts its own consignment and acts
 * on it. Modal dialogs are answered by the shared onDialog hook, so it has to be set before the
 * key or click that opens one, and a handler returns -1 for a dialog it does not take. Line status
 * runs through the tests: E while the consignment is open, C once closed, D when returns settle
 * it, V when sold.
 */
#include "sales/SalesData.h"
#include "support/StoredPasswords.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/MasterPassword.h"
#include "core/SenhaMaster.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Handlers.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "sales/consignment/ConsignadoVendedor.h"
#include "sales/consignment/ConsignadoVendedorDevolver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

namespace {

class SellerConsignment : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // The scan refuses a product whose CST is null, so the fixture's product gets one here.
        // Products inserted after this update must bring their own.
        db().execute("update PRODUTO set CST = '0102'");
        // The stored form of the same digits that answerPassword types; change both together, or
        // reopening is refused.
        db().execute("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0", {StoredPasswords::master("654321")});
        answerPassword();
    }

    // Installs a handler that fills in the password dialog and returns the result the dialog
    // itself reached, so the password check really runs. It replaces whatever handler was there: a
    // test that sets onDialog for another purpose has to call this again before the next
    // reopening.
    void answerPassword()
    {
        onDialog = [](QDialog *d) {
            if (auto *s = qobject_cast<TfSenhaMaster *>(d)) {
                s->show();
                UserInput::type(s->EditSenhaMasterConfirma, QStringLiteral("654321"));
                UserInput::clickOn(s->bbOK);
                return s->result();
            }
            return -1;
        };
    }

    // Undoes SetUp in reverse, with the base fixture last. The module pointers are globals, so
    // they are nulled to keep a deleted module from being reached between tests.
    void TearDown() override
    {
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // Hands the caller a form that is shown and active, since the simulated keys depend on focus.
    // The wait is checked with EXPECT because the ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    std::unique_ptr<TfConsignadoVendedor> openConsignments()
    {
        auto form = std::make_unique<TfConsignadoVendedor>();
        form->setNameMenuAction("ac_ConsignadoVendedor");
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    void scan(TfConsignadoVendedor &form, const QString &barra) { UserInput::scan(form.EdtCodigoBarra, barra); }

    // The consignment on the list's row, on its own page, as F4 opens it.
    static void verFicha(TfConsignadoVendedor &form, int id)
    {
        // F4 acts on the row where the dataset stands, so it is positioned first. An ASSERT that
        // fails here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(salesData().cdsVendedorConsignado->locate("ID", id));
        UserInput::press(form.Grid, Qt::Key_F4);
        ASSERT_EQ(form.Paginas->currentWidget(), form.pagCadastro);
    }

    // The lines of a consignment as "ID:QUANTIDADE:STATUS".
    QStringList lines(int consignado)
    {
        // Reads the table and not the form's dataset, so a change still held in memory does not
        // show up. The order by ID keeps the list comparable with a fixed one.
        QStringList out;
        QSqlQuery q = db().query("select ID, QUANTIDADE, STATUS from VENDEDORCONSIGNADO_ITEM "
                                 "where ID_VENDEDORCONSIGNADO = :pa0 order by ID",
                                 {consignado});
        // Going through double drops trailing zeros, so a quantity of 10.00 reads "10". STATUS is
        // trimmed so that padding in the column cannot break the comparison.
        while (q.next())
            out << q.value(0).toString() + ":" + QString::number(q.value(1).toDouble()) + ":"
                       + q.value(2).toString().trimmed();
        return out;
    }

    // A second product of 30,00.
    void aSecondProduct()
    {
        // Carries its own CST because SetUp's update ran before this row existed.
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, "
                     "ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, CST) values (9100, '7890000000024', "
                     "'BERMUDA', 'BERMUDA', 1, 1, 1, 1, 1, 0, 1, '5.102', 'S', 'N', 30, 59, '0102')");
        // Stock is kept per company, so the product needs this row too. The 4 pieces come back
        // later in the product label.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, 9100, 4, 10, 12, 30, 1, 1, 'S')");
    }
};

} // namespace

TEST_F(SellerConsignment, ScannedPiecesMergeByProductAndClosingConsignsThem)
{
    aSecondProduct();
    auto form = openConsignments();
    UserInput::press(form->Grid, Qt::Key_F1);
    ClientDataSet *ds = salesData().cdsVendedorConsignado;
    ASSERT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->fieldByName("FECHADO")->asString(), "N");
    // The key is assigned while the record is still being inserted, which lets the test look for
    // lines before anything has been written.
    const int id = ds->fieldByName("ID")->asInteger();

    // No seller yet: nothing is written.
    scan(*form, "7890000000017");
    EXPECT_EQ(messages->texts().last(), "Atenção...\nÉ necessário informar o Vendedor(a).");
    EXPECT_TRUE(lines(id).isEmpty());

    UserInput::type(form->dblID_Vendedor, "CARLOS"); // picked in the list by its first letters
    ASSERT_EQ(ds->fieldByName("ID_VENDEDOR")->asInteger(), 1);
    // The same code scanned twice adds to one line instead of making two.
    scan(*form, "7890000000017");
    scan(*form, "7890000000017");
    // Insert turns the number typed into the quantity of the next scan.
    UserInput::type(form->EdtCodigoBarra, "8");
    UserInput::press(form->EdtCodigoBarra, Qt::Key_Insert);
    EXPECT_EQ(form->lblQuantidade->text(), "8");
    scan(*form, "7890000000017");
    // The typed quantity serves a single scan and then falls back to 1, so the next product enters
    // as one piece.
    EXPECT_EQ(form->lblQuantidade->text(), "1");
    scan(*form, "7890000000024");
    scan(*form, "999");
    EXPECT_EQ(messages->texts().last(), "Atenção...\nCódigo de barra não encontrado.");
    EXPECT_EQ(lines(id), (QStringList{"1:10:E", "2:1:E"}));
    EXPECT_EQ(form->lblTotalPecas->text(), "11,0");
    EXPECT_EQ(form->lblTotal->text(), "R$ 530,00");
    // The label still describes the last product found; the failed scan of 999 did not clear it.
    EXPECT_TRUE(form->labelDescricaoFornecedor->text().startsWith("Produto: BERMUDA  Estoque: 4"));
    // The header total is already in the table before the consignment is closed, so scanning keeps
    // it up to date there as well.
    EXPECT_EQ(scalar("select TOTAL from VENDEDORCONSIGNADO where ID = :pa0", {id}).toDouble(), 530);
    screenshotIfAsked(form.get(), "consignado-vendedor");

    // A product without its tax code is refused.
    db().execute("update PRODUTO set CST = null where ID = 9100");
    scan(*form, "7890000000024");
    EXPECT_EQ(messages->texts().last(), "Atenção...\nO CST do Produto deve ser definido, verifique no cadastro de produtos.");
    EXPECT_EQ(lines(id), (QStringList{"1:10:E", "2:1:E"}));

    // Closing turns the lines from E to C and the header to S in one go. Nothing has come back
    // yet, so the balance equals the 11 pieces taken.
    UserInput::press(form->EdtCodigoBarra, Qt::Key_F12);
    EXPECT_EQ(dialogTexts.last(), "CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!");
    EXPECT_EQ(lines(id), (QStringList{"1:10:C", "2:1:C"}));
    EXPECT_EQ(scalar("select FECHADO from VENDEDORCONSIGNADO where ID = :pa0", {id}).toString(), "S");
    EXPECT_EQ(scalar("select TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = :pa0", {id}).toDouble(), 11);
    EXPECT_EQ(scalar("select ID_VENDEDOR from VENDEDORCONSIGNADO where ID = :pa0", {id}).toInt(), 1);

    // Closed: no change and no second close.
    ASSERT_TRUE(ds->locate("ID", id));
    UserInput::press(form->Grid, Qt::Key_F2);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nConsignação Fechada, não pode ser alterado.");
    // A closed consignment hides its close button and F12 works only while editing: no user
    // event reaches this guard, kept for the program's own calls.
    Handlers::run([&] { form->sbFecharConsignadoClick(); });
    EXPECT_EQ(messages->texts().last(), "Atenção...\nConsignado já se encontra fechado.");
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nConsignação Fechada, não pode ser excluido.");
    // The row is counted as well, because a message alone would not prove that the delete was held
    // back.
    EXPECT_EQ(scalar("select count(*) from VENDEDORCONSIGNADO where ID = :pa0", {id}).toInt(), 1);
}

TEST_F(SellerConsignment, ReopeningNeedsThePasswordAndChangesHeaderAndLinesTogether)
{
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, "
                 "FECHADO) values (70, 1, 1, 7, current_date, '08:00:00', 'S')");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 70, :pa0, 'C', 3, 0, 0, 50, 25)",
                 {m_product});
    // This line is fully settled, 2 of 2 pieces sold, and its status V must survive the reopening,
    // while the C line beside it goes back to E.
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (2, 70, :pa0, 'V', 2, 0, 2, 50, 25)",
                 {m_product});
    auto form = openConsignments();
    verFicha(*form, 70);

    // A failure in the middle leaves header and lines as they were.
    db().executeDirect("create trigger TST_RECUSA for VENDEDORCONSIGNADO_ITEM before update as "
                       "begin if (new.STATUS = 'E') then new.ID = 1 / 0; end");
    // The trigger divides by zero as soon as a line is set to E, which is just what reopening
    // does. The password has been accepted by then, so the error strikes during the writing, and
    // both header and lines have to read as before.
    UserInput::clickOn(form->sbReabrirConsignado);
    EXPECT_EQ(scalar("select FECHADO from VENDEDORCONSIGNADO where ID = 70").toString(), "S");
    EXPECT_EQ(lines(70), (QStringList{"1:3:C", "2:2:V"}));
    // Left in place, the trigger would also break the reopening that is meant to succeed further
    // down.
    db().executeDirect("drop trigger TST_RECUSA");

    // A wrong password changes nothing either.
    onDialog = [](QDialog *d) { return qobject_cast<TfSenhaMaster *>(d) ? int(QDialog::Rejected) : -1; };
    // The handler answers Rejected without showing the dialog, so no digits are typed and the form
    // sees only a password dialog that was not accepted.
    UserInput::clickOn(form->sbReabrirConsignado);
    EXPECT_EQ(scalar("select FECHADO from VENDEDORCONSIGNADO where ID = 70").toString(), "S");

    answerPassword();
    UserInput::clickOn(form->sbReabrirConsignado);
    EXPECT_EQ(dialogTexts.last(), "CONSIGNADO RE-ABERTO COM SUCESSO !!!");
    EXPECT_EQ(scalar("select FECHADO from VENDEDORCONSIGNADO where ID = 70").toString(), "N");
    EXPECT_EQ(lines(70), (QStringList{"1:3:E", "2:2:V"})); // a sold line stays sold
    // Exactly one row: neither the failed attempt nor the refused password may leave an R entry
    // behind.
    EXPECT_EQ(scalar("select count(*) from LOG where ACAO = 'R'").toInt(), 1);
    // An open consignment hides its reopen button: no user event reaches this guard.
    Handlers::run([&] { form->sbReabrirConsignadoClick(); });
    EXPECT_EQ(messages->texts().last(), "Atenção...\nConsignado já se encontra aberto.");
}

// Returning pieces changes the consignment: under a real profile that may only view the
// consignments the return dialog does not open and nothing is written; with the right to
// change, the return is written with its audit row under the user who made it.
TEST_F(SellerConsignment, ReturningPiecesNeedsTheConsignmentsRightToChange)
{
    // The header belongs to user 0 while user 7 makes the return, so the audit check at the end
    // can tell the two apart.
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, "
                 "FECHADO) values (81, 1, 1, 0, current_date, '08:00:00', 'S')");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 81, :pa0, 'C', 10, 0, 0, 50, 25)",
                 {m_product});
    db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'CAIXA', 'CAIXA')");
    // Without the administrator flag, user 7 depends on the rights of profile 5.
    db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 where PKIDUSUARIO = 7");
    // Writes the profile's row for this screen with the given right to change, "F" or "V". The
    // matching clause makes the first call insert the row and the second update it. Viewing stays
    // granted in both, so the form itself can be opened.
    const auto permitir = [this](const QString &alterar) {
        db().execute("update or insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, CAPTION, CATEGORIA, "
                     "PERMISSAO, INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (5, "
                     "'ac_mov_consignadovendedor', 'Consignado', 'Movimento', 'V', 'F', 'F', :pa0, "
                     "'V', 'F') matching (PKIDPERFIL, NOME)",
                     {alterar});
    };
    permitir("F");
    auto form = std::make_unique<TfConsignadoVendedor>();
    // Has to match the NOME in the permission row, which is why this test builds the form itself
    // instead of calling openConsignments.
    form->setNameMenuAction("ac_mov_consignadovendedor");
    form->resize(1366, 768);
    form->show();
    QApplication::setActiveWindow(form.get());
    verFicha(*form, 81);

    bool abriu = false;
    onDialog = [&](QDialog *d) {
        auto *dlg = qobject_cast<TfConsignadoVendedorDevolver *>(d);
        if (!dlg)
            return -1;
        dlg->show();
        // A refused dialog is not visible after show(), so it is answered as Rejected before any
        // typing. abriu therefore becomes true only for a dialog that really opened.
        if (!dlg->isVisible())
            return int(QDialog::Rejected);
        abriu = true;
        QApplication::setActiveWindow(dlg);
        UserInput::type(dlg->DBEditQtd_devolvida, "2");
        UserInput::press(dlg->DBEditQtd_devolvida, Qt::Key_F6);
        return dlg->result();
    };
    // Cleared so that the refusal found below can only come from this click.
    messages->clear();
    UserInput::clickOn(form->sbDevolveItem);
    QTest::qWait(0); // the refusal is told once the opening is over
    EXPECT_FALSE(abriu);
    EXPECT_TRUE(messages->contains("não permite alterar registros na tela \"Consignado Vendedor\""))
        << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("select QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 81").toDouble(),
              0);

    // The form stays open while the right changes. The next click must succeed, so the right has
    // to be looked up when the return is asked for, not once when the form opens.
    permitir("V");
    QApplication::setActiveWindow(form.get());
    UserInput::clickOn(form->sbDevolveItem);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(scalar("select QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 81").toDouble(),
              2);
    EXPECT_EQ(scalar("select count(*) from LOG where ACAO = 'U' and ID_USUARIO = 7 and "
                     "TABELA = 'VendedorConsignado_Item' and CAMPOS containing 'QUANT_DEVOLVIDA: 2'")
                  .toInt(),
              1);
}

TEST_F(SellerConsignment, ReturnedPiecesLeaveTheBalanceAndNeverExceedWhatIsOut)
{
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, "
                 "FECHADO) values (80, 1, 1, 7, current_date, '08:00:00', 'S')");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 80, :pa0, 'C', 10, 0, 0, 50, 25)",
                 {m_product});
    auto form = openConsignments();
    verFicha(*form, 80);
    // Opening the page must have loaded the one inserted line before a return can be tried on it.
    ASSERT_EQ(salesReportsData().cdsVendedorConsigRel->recordCount(), 1);

    // Sets up the dialog's answer and then clicks the return button. The quantity is captured by
    // value because onDialog keeps the handler after this call ends, when a reference to the
    // argument would no longer be valid.
    auto devolve = [&](const QString &qtd) {
        onDialog = [qtd](QDialog *d) {
            auto *dlg = qobject_cast<TfConsignadoVendedorDevolver *>(d);
            if (!dlg)
                return -1;
            dlg->show();
            // The new modal window is the active one, as the window system makes it.
            QApplication::setActiveWindow(dlg);
            UserInput::type(dlg->DBEditQtd_devolvida, qtd);
            UserInput::press(dlg->DBEditQtd_devolvida, Qt::Key_F6);
            return dlg->result();
        };
        UserInput::clickOn(form->sbDevolveItem);
    };
    // 2 of 10 pieces come back and 8 remain, so the line keeps status C and gets no settlement
    // date.
    devolve("2");
    EXPECT_EQ(lines(80), (QStringList{"1:10:C"}));
    EXPECT_EQ(scalar("select QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 80").toDouble(),
              2);
    EXPECT_EQ(form->lblTotalPecasSaldo->text(), "8,0");
    EXPECT_TRUE(scalar("select DATA_ACERTO from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 80").isNull());

    // With 3 sold, at most 7 can come back.
    db().execute("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = 3 where ID_VENDEDORCONSIGNADO = 80");
    // 8 returned plus 3 sold makes 11, more than the 10 taken, so the stored 2 stays. QTD_ACERTADO
    // was changed behind the form, and the refusal depends on that new value being seen.
    devolve("8");
    EXPECT_EQ(messages->texts().last(),
              "Atenção...\nNão é permitido devolver mais peças do que a quantidade que levou.");
    EXPECT_EQ(scalar("select QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 80").toDouble(),
              2);
    // The number typed replaces the earlier 2 and is not added to it: 7 + 3 = 10 settles the line
    // exactly, while 2 + 7 + 3 would exceed it. At zero balance the status becomes D and the
    // settlement date is today.
    devolve("7");
    EXPECT_EQ(lines(80), (QStringList{"1:10:D"}));
    EXPECT_EQ(scalar("select DATA_ACERTO from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = 80").toDate(),
              QDate::currentDate());
    UserInput::clickOn(form->sbDevolveItem);
    EXPECT_EQ(messages->texts().last(), "Atenção...\nItem já saldado não pode ser devolvido.");
}

TEST_F(SellerConsignment, DeletingAnOpenConsignmentTakesItsLinesWithIt)
{
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, "
                 "FECHADO) values (85, 1, 1, 7, current_date, '08:00:00', 'N')");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 85, :pa0, 'E', 4, 0, 0, 50, 25)",
                 {m_product});
    auto form = openConsignments();
    ASSERT_TRUE(salesData().cdsVendedorConsignado->locate("ID", 85));
    // The answer has to be chosen before F3, since the question is asked while the key is being
    // handled.
    messages->answerNo();
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(lines(85), QStringList{"1:4:E"});
    EXPECT_EQ(scalar("select count(*) from VENDEDORCONSIGNADO where ID = 85").toInt(), 1);
    // Positioned again so that the second F3 acts on this consignment whatever the first one did
    // to the current row.
    ASSERT_TRUE(salesData().cdsVendedorConsignado->locate("ID", 85));
    messages->answerYes();
    UserInput::press(form->Grid, Qt::Key_F3);
    EXPECT_EQ(scalar("select count(*) from VENDEDORCONSIGNADO where ID = 85").toInt(), 0);
    EXPECT_TRUE(lines(85).isEmpty());
}

// Reopening and closing from the screen each leave the audit row a save leaves: what changed
// in the header, in the form base's words.
TEST_F(SellerConsignment, ClosingAndReopeningAreAuditedWithTheFieldsTheyChange)
{
    // The totals already agree with the line, 3 x 50 = 150, so reopening and closing have no other
    // header field to change and the audit rows can name FECHADO alone.
    db().execute("insert into VENDEDORCONSIGNADO (ID, ID_EMPRESA, ID_VENDEDOR, ID_USUARIO, DATA_SAIDA, HORA_SAIDA, "
                 "FECHADO, TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO) values (71, 1, 1, 7, current_date, "
                 "'08:00:00', 'S', 150, 150, 3, 3)");
    db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                 "QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO, PRECOCUSTO) values (1, 71, :pa0, 'C', 3, 0, 0, 50, 25)",
                 {m_product});
    // The consignment's own rows (the supervisor password's row of what it unlocked aside).
    auto log = [this] {
        QStringList linhas;
        // Ordered by ID so that the last entry is the latest one written.
        QSqlQuery q = db().query("select ACAO, TABELA, CAMPOS from LOG where ACAO <> 'M' order by ID");
        while (q.next())
            linhas << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
        return linhas;
    };
    auto form = openConsignments();
    ASSERT_TRUE(salesData().cdsVendedorConsignado->locate("ID", 71));
    UserInput::press(form->Grid, Qt::Key_F4);
    ASSERT_TRUE(form->sbReabrirConsignado->isVisible());
    UserInput::clickOn(form->sbReabrirConsignado);
    EXPECT_EQ(dialogTexts.last(), "CONSIGNADO RE-ABERTO COM SUCESSO !!!");
    EXPECT_EQ(log(), QStringList{"R VendedorConsignado Campo Alterados: | FECHADO:\"N\""});

    // Edited and closed again with F12.
    ASSERT_TRUE(salesData().cdsVendedorConsignado->locate("ID", 71));
    // F12 closes only while the record is being edited, so F2 comes first.
    UserInput::press(form->Grid, Qt::Key_F2);
    ASSERT_TRUE(salesData().cdsVendedorConsignado->isEditing());
    UserInput::press(form->EdtCodigoBarra, Qt::Key_F12);
    EXPECT_EQ(dialogTexts.last(), "CONSIGNADO GRAVADO E FECHADO COM SUCESSO !!!");
    EXPECT_EQ(scalar("select FECHADO from VENDEDORCONSIGNADO where ID = 71").toString(), "S");
    const QStringList linhas = log();
    ASSERT_FALSE(linhas.isEmpty());
    // Only the last row is compared, which leaves room for other rows written between the
    // reopening and this close.
    EXPECT_EQ(linhas.last(), "U VendedorConsignado Campo Alterados: | FECHADO:\"S\"") << linhas.join('\n').toStdString();
}
