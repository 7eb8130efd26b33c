/*
 * Drives the treasury cash screen TfCaixa with keys, clicks and typed text, then checks what the
 * user sees and what the database stores. Tests set the clock with today() before a cash is
 * opened, because the cash takes its day from it. F1 starts a cash, F6 saves it, F2 edits it, and
 * the toolbar actions close and reopen it. Movements go through a handler that fills the modal
 * dialog while the click on the button is still running. The assertions share one formula:
 * difference = drawer + debits - opening balance - credits.
 */
#include "CashBookFixture.h"
#include "support/UserInput.h"

#include "finance/banking/BankingData.h"
#include "finance/banking/cash/CadCaixaMovimento.h"
#include "finance/banking/cash/Caixa.h"
#include "finance/FinanceReportsData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// One entry for the movement dialog, held as the text to be typed, so a test can also pass blanks,
// zero or a negative value.
struct Movement
{
    QString descricao;
    QString documento;
    QString conta; // account description; empty chooses none
    // Typed in the screen's number format with a decimal comma; "30" without decimals is accepted
    // too and is stored as 30.00.
    QString valor;
};

} // namespace

// Adds the steps the tests share: filling the movement dialog, opening a cash and counting its
// drawer. The handler that fills the dialog is installed only while movement() runs.
class CashBookScreen : public CashBookTest
{
protected:
    // Fills the movement dialog as a user does and presses "Gravar"; the offered accounts
    // are recorded.
    int fillMovement(QDialog *d, const Movement &m)
    {
        // A dialog of another type is rejected untouched, so a test that opens the wrong window
        // fails on its later checks and doesn't hang.
        auto *dialogo = qobject_cast<TfCadCaixaMovimento *>(d);
        if (!dialogo)
            return int(QDialog::Rejected);
        showWindow(dialogo);
        // Cleared for each dialog, so offered describes the last one only, while captions grows
        // over the whole test.
        offered.clear();
        for (int i = 0; i < dialogo->DBLboxPlano_Contas->count(); ++i)
            offered << dialogo->DBLboxPlano_Contas->itemText(i);
        captions << dialogo->windowTitle();
        type(dialogo->DBEditDescricao, m.descricao);
        type(dialogo->DBEditNumDocumento, m.documento);
        // With an empty account the combo box is left as the dialog set it up, which is how the
        // missing-account refusal is reached.
        if (!m.conta.isEmpty())
            choose(dialogo->DBLboxPlano_Contas, m.conta);
        UserInput::type(dialogo->editValor, m.valor);
        UserInput::clickOn(dialogo->bbGravar);
        // When "Gravar" refuses the entry the result isn't Accepted, so the dialog is left through
        // its cancel button. A refused movement therefore ends like a cancelled one, and the test
        // tells the two apart by the messages.
        if (dialogo->result() != QDialog::Accepted)
            UserInput::clickOn(dialogo->bbCancelar);
        return dialogo->result();
    }

    // Clicks the given button with fillMovement in place as the dialog handler. It serves credit,
    // debit and edit alike, since the button decides the kind of movement.
    void movement(TfCaixa &form, QPushButton *button, const Movement &m)
    {
        // The movement is captured by value, and the handler is dropped after the click. A dialog
        // that opens later without a handler gets Rejected from the fixture.
        onScreenDialog = [this, m](QDialog *d) { return fillMovement(d, m); };
        UserInput::clickOn(button);
        onScreenDialog = nullptr;
    }

    void openCashScreen(TfCaixa &form) { openScreen(form, "ac_mov_caixa_tesouraria"); }

    // Opens today's cash, counts the drawer and saves it.
    int openAndSave(TfCaixa &form)
    {
        // Call today() before this. The cash has to be saved before it can take movements, so most
        // tests start here and call countDrawer later if they need an amount.
        press(form, Qt::Key_F1);
        press(form, Qt::Key_F6);
        // Read after the save from the current record. The key is negative at a point-of-sale
        // station, so callers must not assume a positive number.
        return bankingData().cdsCaixa->fieldByName("ID")->asInteger();
    }

    // Puts the current cash in edit mode and types the cash amount. It doesn't save: the caller
    // presses F6 or runs the closing action, which stores the typed amount as well.
    void countDrawer(TfCaixa &form, const QString &dinheiro)
    {
        press(form, Qt::Key_F2);
        // Leaving the field matters: the difference shown on the screen is checked right after
        // this, before anything is saved.
        UserInput::typeAndLeave(form.DBEditDinheiro, dinheiro);
    }

    // Account descriptions listed by the last movement dialog.
    QStringList offered;
    // Titles of the movement dialogs in the order they opened, which show whether each was a
    // credit or a debit.
    QStringList captions;
};

// Follows two consecutive days of one user. The final balance of a closed cash is its counted
// drawer, and that amount becomes the opening balance of the next cash.
TEST_F(CashBookScreen, AUsersCashesChainTheirDrawerAndCloseWithTheDifference)
{
    TfCaixa form;
    openCashScreen(form);
    EXPECT_EQ(form.LQtdCaixa->text(), "0");

    // The first cash opens at 0 without a message and closes with 50.00 in the drawer.
    today(QDate(2024, 3, 4));
    press(form, Qt::Key_F1);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(bankingData().cdsCaixa->fieldByName("SALDO_INICIAL")->asFloat(), 0);
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains(">>>  Caixa salvo com sucesso !!! <<<"));
    // Kept because the dataset moves on to the second cash, and this row is read again at the end
    // to show that it didn't change.
    const int primeiro = bankingData().cdsCaixa->fieldByName("ID")->asInteger();
    EXPECT_EQ(cash(primeiro, "FECHADO").toString(), "N");
    EXPECT_EQ(cash(primeiro, "ID_USUARIO").toInt(), kUsuario);
    countDrawer(form, "50,00");
    press(form, Qt::Key_F6);
    EXPECT_EQ(form.tbtnAuxiliar->defaultAction(), form.ac_pad_fecharcaixa);
    // Run from the saved state, right after F6; further down the same action is run while the
    // drawer is still being edited, and both must store the closing.
    clickAction(form.ac_pad_fecharcaixa);
    EXPECT_EQ(cash(primeiro, "FECHADO").toString(), "S");
    EXPECT_DOUBLE_EQ(cash(primeiro, "SALDO_FINAL").toDouble(), 50);
    // Drawer 50 + debits 0 - opening 0 - credits 0 = 50.
    EXPECT_DOUBLE_EQ(cash(primeiro, "DIFERENCA").toDouble(), 50);
    // 10:00 is the default hour of today(). The closing hour is stored here because the cash is
    // closed on its own day.
    EXPECT_EQ(cash(primeiro, "HORA_FECHAMENTO").toTime(), QTime(10, 0));
    EXPECT_EQ(windowTexts.last(), "CAIXA FECHADO COM SUCESSO !!!");
    // The same toolbar button offers closing for an open cash and reopening for a closed one.
    EXPECT_EQ(form.tbtnAuxiliar->defaultAction(), form.ac_pad_reabrircaixa);

    // The next day's cash opens at 50.00 with the message.
    today(QDate(2024, 3, 5));
    // The exact list comparison below would fail on the "salvo com sucesso" text left from the
    // earlier saves.
    messages->clear();
    press(form, Qt::Key_F1);
    EXPECT_EQ(
        messages->texts(),
        QStringList(
            {"O Caixa será inciado com o Saldo Final do dia 04/03/2024  no Valor de R$ 50,00"}));
    EXPECT_DOUBLE_EQ(bankingData().cdsCaixa->fieldByName("SALDO_INICIAL")->asFloat(), 50);
    // Until the new cash is saved only its own page is offered. The movement page stays hidden, as
    // movements refer to the cash by its key.
    EXPECT_TRUE(form.PaginaExtra->isTabVisible(0));
    EXPECT_FALSE(form.PaginaExtra->isTabVisible(form.PaginaExtra->indexOf(form.tshHistorio)));
    press(form, Qt::Key_F6);
    const int segundo = bankingData().cdsCaixa->fieldByName("ID")->asInteger();

    // A credit of 70.00 and a debit of 30.00 go in through the dialog.
    openPageOf(form.tshHistorio);
    messages->clear();
    movement(form, form.sbInserirCredito, {"SUPRIMENTO", "1", "RECEITAS DIVERSAS", "70,00"});
    // A credit offers the "+" account and the "a" account; a debit must leave the "+" account out.
    // The level of type "S" is not offered at all.
    EXPECT_TRUE(offered.contains("RECEITAS DIVERSAS"));
    EXPECT_TRUE(offered.contains("APURACAO"));
    EXPECT_FALSE(offered.contains("DESPESAS DIVERSAS"));
    EXPECT_FALSE(offered.contains("RECEITAS")); // a level only
    movement(form, form.sbInserirDebito, {"SANGRIA", "2", "DESPESAS DIVERSAS", "30"});
    EXPECT_FALSE(offered.contains("RECEITAS DIVERSAS"));
    EXPECT_EQ(captions,
              QStringList({"Movimento de Caixa ( Crédito )", "Movimento de Caixa ( Débito )"}));
    EXPECT_EQ(messages->count("Registro inserido com sucesso."), 2);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID_CAIXA = %1").arg(segundo)), 2);
    // One string checks the side, both amounts and the day together. A debit leaves VALOR_CREDITO
    // at 0.00, and the day comes from the fixed clock.
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_CREDITO || '|' || VALOR_DEBITO || '|' || "
                     "cast(DATA_HORA as date) "
                     "from CAIXA_MOVIMENTO where DESCRICAO = 'SANGRIA'")
                  .toString(),
              "D|0.00|30.00|2024-03-05");
    EXPECT_EQ(form.LQtdMovimento->text(), "2");
    EXPECT_EQ(form.LTotalCreditos->text(), "R$ 70,00");
    // The totals on the cash row are already up to date after each movement, without another save
    // of the cash.
    EXPECT_DOUBLE_EQ(cash(segundo, "CREDITO_MOVIMENTO").toDouble(), 70);
    EXPECT_DOUBLE_EQ(cash(segundo, "DEBITO_MOVIMENTO").toDouble(), 30);

    // With 100.00 in the drawer, "Fechar Caixa" stores the difference and the final balance.
    openPageOf(form.tshCadastroExtra);
    countDrawer(form, "100");
    // Drawer 100 + debits 30 - opening 50 - credits 70 = 10. The field shows it before the closing
    // stores it.
    EXPECT_EQ(form.editDiferencaCaixa->text(), "10,00");
    clickAction(form.ac_pad_fecharcaixa);
    EXPECT_DOUBLE_EQ(cash(segundo, "DIFERENCA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(cash(segundo, "SALDO_FINAL").toDouble(), 100);
    EXPECT_DOUBLE_EQ(cash(segundo, "SALDO_INICIAL").toDouble(), 50);
    EXPECT_EQ(cash(segundo, "FECHADO").toString(), "S");
    // Closing the latest cash changes no other row.
    EXPECT_DOUBLE_EQ(cash(primeiro, "SALDO_FINAL").toDouble(), 50);
}

// Closing a cash in the past carries its drawer into the next opening balance and goes on through
// the user's later cashes, recomputing each difference.
TEST_F(CashBookScreen, ClosingAnEarlierDayRewritesTheOpeningBalancesOfTheLaterDays)
{
    // Four cashes of the user; the first still open. The later ones hold drawers and
    // movements of their own; another user's cash of the same days stays as it is.
    auto aCash = [&](int id, int usuario, const QDate &dia, double saldoInicial, double dinheiro,
                     const char *fechado) {
        // The parameter :pa3 is used twice, so the final balance of each row equals its drawer, as
        // it does after a real closing.
        db().execute(
            "insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, MOEDA, DINHEIRO, "
            "CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, FECHADO) values (:pa0, 1, :pa1, "
            ":pa2, 'T', 0, :pa3, 0, :pa4, :pa3, :pa5)",
            {id, usuario, dia, dinheiro, saldoInicial, fechado});
    };
    aCash(101, kUsuario, QDate(2024, 3, 1), 0, 0, "N");
    // 999 is an opening balance that no drawer here could give, so a row the closing failed to
    // rewrite stands out at once.
    aCash(102, kUsuario, QDate(2024, 3, 2), 999, 40, "S");
    aCash(103, kUsuario, QDate(2024, 3, 3), 999, 25, "S");
    aCash(104, kUsuario, QDate(2024, 3, 4), 999, 60, "N");
    aCash(105, 1, QDate(2024, 3, 2), 999, 1, "S");
    // Cash 103 gets a credit of 5 but no total on its own row. The total checked below can only
    // come from the recalculation.
    db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                 "DESCRICAO, VALOR_CREDITO, "
                 "VALOR_DEBITO, TIPO) values (500, 1, 103, 2, 'REFORCO', 5, 0, 'C')");
    today(QDate(2024, 3, 6));
    TfCaixa form;
    openCashScreen(form);
    // The start date is moved back so that the list reaches the first cash. Four rows are
    // expected, because the fifth belongs to another user.
    typeDate(form.dtpInicio, QDate(2024, 3, 1));
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_EQ(form.LQtdCaixa->text(), "4");
    // The closing acts on the current record, so the dataset must stand on cash 101 first.
    ASSERT_TRUE(bankingData().cdsCaixa->locate("ID", 101));
    countDrawer(form, "20");
    clickAction(form.ac_pad_fecharcaixa);

    EXPECT_DOUBLE_EQ(cash(101, "SALDO_INICIAL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(cash(101, "SALDO_FINAL").toDouble(), 20);
    EXPECT_TRUE(cash(101, "HORA_FECHAMENTO").isNull()); // closed on a later day
    // Opening balance = drawer of the cash before; difference = drawer - opening - credits. 102:
    // 40 - 20 = 20. 103: 25 - 40 - 5 = -20. 104: 60 - 25 = 35.
    const struct
    {
        int id;
        double saldoInicial, diferenca;
    } esperado[] = {{102, 20, 20}, {103, 40, -20}, {104, 25, 35}};
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.id);
        EXPECT_DOUBLE_EQ(cash(e.id, "SALDO_INICIAL").toDouble(), e.saldoInicial);
        EXPECT_DOUBLE_EQ(cash(e.id, "DIFERENCA").toDouble(), e.diferenca);
    }
    // Rewriting the balances of a later open cash must not close it.
    EXPECT_EQ(cash(104, "FECHADO").toString(), "N");
    EXPECT_DOUBLE_EQ(cash(103, "CREDITO_MOVIMENTO").toDouble(), 5);
    EXPECT_DOUBLE_EQ(cash(105, "SALDO_INICIAL").toDouble(), 999);
    // The list now holds the user's cashes from the closed day on, on the closed cash.
    EXPECT_EQ(form.dtpInicio->date(), QDate(2024, 3, 1));
    EXPECT_EQ(bankingData().cdsCaixa->recordCount(), 4);
    EXPECT_EQ(bankingData().cdsCaixa->fieldByName("ID")->asInteger(), 101);
}

// Walks one cash through closing, refused changes, reopening and deletion. Each step relies on the
// state left by the one before, so the order can't be changed.
TEST_F(CashBookScreen,
       RefusesASecondCashOfTheDayAnEditOfAClosedCashAndReopensOnlyWithTheMasterPassword)
{
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    const int id = openAndSave(form);
    countDrawer(form, "10");
    clickAction(form.ac_pad_fecharcaixa);

    // A second cash of the same day: the lookup passes (the latest is closed), the save not.
    messages->clear();
    press(form, Qt::Key_F1);
    press(form, Qt::Key_F6);
    EXPECT_TRUE(
        messages->contains("Atenção...\nO Caixa já foi aberto para este Dia. (04/03/2024)"));
    // The refused save leaves the new record in edit mode, so F5 has to drop it before the dataset
    // can move to the saved cash.
    EXPECT_TRUE(bankingData().cdsCaixa->isEditing());
    press(form, Qt::Key_F5);
    EXPECT_EQ(count("CAIXA", "ID_USUARIO = 7"), 1);

    ASSERT_TRUE(bankingData().cdsCaixa->locate("ID", id));
    messages->clear();
    press(form, Qt::Key_F2);
    EXPECT_EQ(messages->texts(), QStringList({"Atenção...\nO Caixa se encontra FECHADO, para "
                                              "altera-lo o mesmo tem que ser reaberto."}));
    // The refusal must come before edit mode starts, otherwise a later save could still change the
    // closed cash.
    EXPECT_FALSE(bankingData().cdsCaixa->isEditing());

    // A movement of a closed cash is refused too.
    messages->clear();
    openPageOf(form.sbInserirCredito);
    UserInput::clickOn(form.sbInserirCredito);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO Caixa esta fechado, não é permitido movimenta-lo."}));

    // Reopened from the cash's own page, where the toolbar offers it.
    openPageOf(form.tshCadastroExtra);

    // An empty password makes the fixture press the cancel button, while "1234" is typed and
    // confirmed. Both ways must leave the cash closed.
    for (const QString &senha : {QString(), QString("1234")}) {
        masterPassword = senha;
        clickAction(form.ac_pad_reabrircaixa);
        EXPECT_EQ(cash(id, "FECHADO").toString(), "S") << senha.toStdString();
    }
    masterPassword = "654321";
    clickAction(form.ac_pad_reabrircaixa);
    EXPECT_EQ(cash(id, "FECHADO").toString(), "N");
    EXPECT_EQ(cash(id, "HORA_FECHAMENTO").toTime(), QTime(10, 0)); // kept
    EXPECT_EQ(windowTexts.last(), "CAIXA REABERTO COM SUCESSO !!!");

    // While the latest cash is open no new one opens.
    messages->clear();
    // A new day alone isn't enough: the cash reopened above blocks F1, and no record is started.
    today(QDate(2024, 3, 5));
    press(form, Qt::Key_F1);
    EXPECT_EQ(
        messages->texts(),
        QStringList({"O Caixa anterior deve estar FECHADO, para você abrir um novo Caixa. "}));
    EXPECT_FALSE(bankingData().cdsCaixa->isEditing());

    // Deleting asks the master password as well.
    masterPassword.clear();
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("CAIXA", "ID_USUARIO = 7"), 1);
    masterPassword = "654321";
    messages->answerYes();
    // The row goes only with the question answered yes and the right master password; the F3 with
    // an empty password above left it in place.
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("CAIXA", "ID_USUARIO = 7"), 0);
}

// The filter narrows what the movement list shows. Totals must still be taken from all movements
// of the cash.
TEST_F(CashBookScreen, TheMovementFilterChangesTheListButNotTheStoredTotals)
{
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    const int id = openAndSave(form);
    // Inserted directly with zero amounts, so it can match the bank filter without adding anything
    // to the sums.
    db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                 "DESCRICAO, VALOR_CREDITO, "
                 "VALOR_DEBITO, TIPO) values (601, 1, :pa0, 2, 'EXTRATO BANCO/1', 0, 0, 'C')",
                 {id});
    openPageOf(form.tshHistorio);
    movement(form, form.sbInserirCredito, {"VENDA", "9", "RECEITAS DIVERSAS", "12,50"});
    choose(form.cboxFiltroCaixaExtrato, "Valores lançados na conta banco");
    UserInput::clickOn(form.sbFiltrar);
    EXPECT_EQ(form.LQtdMovimento->text(), "1");
    EXPECT_EQ(bankingData().cdsCaixa_Movimento->fieldByName("ID")->asInteger(), 601);
    // The listed row is worth 0, yet the field still shows the 12,50 of the movement that the
    // filter hides.
    EXPECT_EQ(form.editReposicaoCaixa->text(), "12,50");
    // A change stored while the list is filtered keeps every movement in the totals.
    openPageOf(form.tshCadastroExtra);
    countDrawer(form, "1");
    press(form, Qt::Key_F6);
    // If the save summed only the filtered list, this would be 0.
    EXPECT_DOUBLE_EQ(cash(id, "CREDITO_MOVIMENTO").toDouble(), 12.5);
}

// Each case spoils one field and leaves the others valid, so the message names the field that
// caused it.
TEST_F(CashBookScreen, TheMovementDialogRefusesIncompleteEntries)
{
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    const int id = openAndSave(form);
    openPageOf(form.tshHistorio);
    // A single space counts as empty for the description and the document number. Zero and a
    // negative value share one message.
    const struct
    {
        Movement m;
        const char *message;
    } casos[] = {
        {{" ", "1", "RECEITAS DIVERSAS", "5"}, "Atenção.. O campo descrição deve ser preenchido."},
        {{"X", " ", "RECEITAS DIVERSAS", "5"},
         "Atenção.. O campo Nº Documento deve ser preenchido."},
        {{"X", "1", "", "5"}, "Atenção.. O campo Plano de Contas deve ser preenchido."},
        {{"X", "1", "RECEITAS DIVERSAS", "0"},
         "Atenção.. O campo Valor deve ser maior ou diferente de zero ( 0 )."},
        {{"X", "1", "RECEITAS DIVERSAS", "-3"},
         "Atenção.. O campo Valor deve ser maior ou diferente de zero ( 0 )."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.message);
        messages->clear();
        movement(form, form.sbInserirCredito, c.m);
        // Comparing the whole list also proves that exactly one message was shown and no success
        // message followed it.
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(c.message)}));
    }
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID_CAIXA = %1").arg(id)), 0);
}

// With this PDV row, new cashes and movements get keys below zero. An edit must keep the key it
// finds and not take a new one.
TEST_F(CashBookScreen, EditingAMovementKeepsItsKeyAndAPointOfSaleStationNegatesNewKeys)
{
    // The row has to exist before the first cash is created, since that cash's key is already
    // expected to be negative.
    db().execute("insert into PDV (ID, ID_EMPRESA, TIPO_CONEXAO) values (1, 1, 2)");
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    const int id = openAndSave(form);
    EXPECT_LT(id, 0);
    openPageOf(form.tshHistorio);
    movement(form, form.sbInserirDebito, {"TROCO", "3", "DESPESAS DIVERSAS", "8"});
    const int movimento =
        scalar("select ID from CAIXA_MOVIMENTO where DESCRICAO = 'TROCO'").toInt();
    EXPECT_LT(movimento, 0);
    // Moved from 10:00 to 15:30 to show that an edit stamps the movement with the new time.
    today(QDate(2024, 3, 4), QTime(15, 30));
    movement(form, form.sbAlterarLancamento, {"TROCO MAIOR", "3", "DESPESAS DIVERSAS", "9"});
    // The edit button serves both kinds, so the title must follow the stored type of the movement.
    EXPECT_EQ(captions.last(), "Movimento de Caixa ( Débito )");
    EXPECT_EQ(scalar("select DESCRICAO || '|' || VALOR_DEBITO || '|' || DATA_HORA from "
                     "CAIXA_MOVIMENTO where ID = :pa0",
                     {movimento})
                  .toString(),
              "TROCO MAIOR|9.00|2024-03-04 15:30:00.0000");
    // 9 and not 17: the edited amount replaces the earlier 8 in the total.
    EXPECT_DOUBLE_EQ(cash(id, "DEBITO_MOVIMENTO").toDouble(), 9);

    // Deleting a movement asks, then the master password, and writes the audit row.
    messages->answerYes();
    UserInput::clickOn(form.sbExluirLancamento);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID_CAIXA = %1").arg(id)), 0);
    EXPECT_DOUBLE_EQ(cash(id, "DEBITO_MOVIMENTO").toDouble(), 0);
    // The audit text carries the negative key with its sign.
    EXPECT_TRUE(auditRows().last().startsWith("D|Caixa_Movimento|ID:" + QString::number(movimento)
                                              + " | "));
}

// The cash closed on another workstation while this screen still shows it open: a movement
// entered or deleted by hand is refused, and the closing's totals stay those of its movements.
TEST_F(CashBookScreen, AMovementIntoACashClosedElsewhereIsRefused)
{
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    const int id = openAndSave(form);
    openPageOf(form.tshHistorio);
    movement(form, form.sbInserirCredito, {"SUPRIMENTO", "1", "RECEITAS DIVERSAS", "10"});
    ASSERT_EQ(count("CAIXA_MOVIMENTO", QString("ID_CAIXA = %1").arg(id)), 1);
    // Written straight to the database, so the dataset behind the screen still holds the cash as
    // open. The refusal must therefore come from a fresh look at the stored row.
    db().execute("update CAIXA set FECHADO = 'S' where ID = :pa0", {id});
    const QString fechado =
        QStringLiteral("Atenção...\nO Caixa esta fechado, não é permitido movimenta-lo.");

    messages->clear();
    movement(form, form.sbInserirCredito, {"SUPRIMENTO", "2", "RECEITAS DIVERSAS", "20"});
    EXPECT_EQ(messages->texts(), QStringList{fechado});
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(form.sbExluirLancamento);
    // After its question and the master password.
    EXPECT_EQ(messages->texts().last(), fechado);
    // The closed-cash text appears once, so the deletion is refused a single time and not again at
    // a later step.
    EXPECT_EQ(messages->count(fechado), 1);
    // list() joins the amounts of all rows. "10.00" alone shows both that the 20.00 never went in
    // and that the first movement wasn't deleted.
    EXPECT_EQ(scalar("select list(VALOR_CREDITO) from CAIXA_MOVIMENTO where ID_CAIXA = :pa0",
                     {id})
                  .toString(),
              "10.00");
    EXPECT_EQ(cash(id, "FECHADO").toString(), "S");
}

// A movement that carries a receivable's payment goes only through the payment's reversal,
// which recomputes what it paid: the cash screen refuses to delete it and says where to go.
TEST_F(CashBookScreen, AMovementThatCarriesAPaymentIsNotDeletedHere)
{
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    openAndSave(form);
    openPageOf(form.tshHistorio);
    movement(form, form.sbInserirCredito, {"RECEBIMENTO", "1", "RECEITAS DIVERSAS", "10"});
    const int movimento =
        scalar("select ID from CAIXA_MOVIMENTO where DESCRICAO = 'RECEBIMENTO'").toInt();
    // The receivable it paid.
    db().execute("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, "
                 "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, "
                 "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) values (1, "
                 "1, 0, 1, 0, :pa0, 'M', 0, 1, 1, '2024-02-04', '2024-03-04', 10, 10)",
                 {kUsuario});
    // ID_CAIXA_MOVIMENTO ties the payment to the movement entered above; this link is what the
    // deletion has to notice.
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                 "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                 "ID_CAIXA, DT_PAGAMENTO, VALOR) values (1, 1, 1, 1, :pa0, 1, :pa1, 0, "
                 "'2024-03-04', 10)",
                 {kUsuario, movimento});
    // The delete button works on the current row, so the dataset is placed on the movement first.
    ASSERT_TRUE(bankingData().cdsCaixa_Movimento->locate("ID", movimento));
    messages->clear();
    messages->answerYes();
    UserInput::clickOn(form.sbExluirLancamento);
    // The refusal is the only message, so it comes before the confirmation question, even though a
    // yes was ready for it.
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nEste lançamento é de um pagamento de contas ou de "
                           "cheque devolvido: para excluí-lo, estorne o pagamento na tela em que "
                           "foi feito."}));
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
}

// An auditor starts with only their own cash in the list. Ticking the box and searching again
// brings in the other user's cash and hides the button for new ones.
TEST_F(CashBookScreen, AnAuditorListsEveryUsersCashesWithoutTheEditingButtons)
{
    // Set before the screen is opened, which already has to show the user filter.
    db().execute("update USUARIO set AUDITOR_CAIXA = 'S' where PKIDUSUARIO = :pa0", {kUsuario});
    auto aCash = [&](int id, int usuario) {
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO) "
                     "values (:pa0, 1, :pa1, '2024-03-04', 'T', 'S')",
                     {id, usuario});
    };
    aCash(201, kUsuario);
    aCash(202, 1);
    today(QDate(2024, 3, 5));
    TfCaixa form;
    openCashScreen(form);
    EXPECT_EQ(form.LQtdCaixa->text(), "1");
    EXPECT_TRUE(form.cboxFiltroUsuario->isVisible());
    EXPECT_EQ(form.cboxFiltroUsuario->itemText(0), "Agrupar caixas");
    // The space key toggles the box. The list itself changes only with the search that follows.
    UserInput::press(form.chkboxMostrarTodosCaixasUsuarios, Qt::Key_Space);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(form.LQtdCaixa->text(), "2");
    EXPECT_FALSE(form.tbtnIncluir->isVisible());
    EXPECT_FALSE(form.cboxFiltroUsuario->isVisible());
    UserInput::press(form.chkboxMostrarTodosCaixasUsuarios, Qt::Key_Space);
    QApplication::processEvents(); // the toolbar lays its buttons out again
    EXPECT_TRUE(form.tbtnIncluir->isVisible());
}

// Every payment type counts in the day's sales, but only those with SOMAR_CAIXA = 'S' count as
// cash turnover.
TEST_F(CashBookScreen, OnlyPaymentTypesThatSumInTheCashMakeTheCashCountedSales)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) "
                 "values (1, 'DINHEIRO', 'S', 1, 0)");
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) "
                 "values (2, 'CARTAO', 'N', 3, 0)");
    auto aSale = [&](int id, const char *cancelado) {
        QVariantList chaves;
        for (const char *c :
             {"ID_CLIENTE", "ID_FORMAPAGAMENTO", "ID_ICMS", "ID_VENDEDOR", "ID_ECF"}) {
            const QVariant k = firstReferencedKey("CUPOMFISCAL", c);
            // The sale needs values for its reference columns. An existing key is used where one
            // is found, otherwise 0.
            chaves << (k.isNull() ? QVariant(0) : k);
        }
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, "
                     "ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, PDV_CANCELADO, DT_CAIXA, "
                     "TIPO_OPERACAO) "
                     "values (:pa0, 1, :pa1, :pa2, :pa3, :pa4, '5102', 7, :pa5, '2024-03-04', "
                     "'09:00:00', 'S', :pa6, "
                     "'2024-03-04', 'C')",
                     {id, chaves[0], chaves[1], chaves[2], chaves[3], chaves[4],
                      QString::fromLatin1(cancelado)});
        // Payment keys are built from the sale, 11 and 12 for sale 1, 21 and 22 for sale 2, so
        // they never collide.
        db().execute(
            "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values "
            "(:pa0, :pa1, 1, 1, 30)",
            {id * 10 + 1, id});
        db().execute(
            "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values "
            "(:pa0, :pa1, 1, 2, 20)",
            {id * 10 + 2, id});
    };
    aSale(1, "N");
    aSale(2, "S"); // cancelled at the point of sale
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    press(form, Qt::Key_F1);
    EXPECT_EQ(financeReportsData().cdsRelCupomPagtoAgrupado->recordCount(), 2);
    // 30 in cash + 20 by card = 50 from the first sale. Counting the cancelled one too would give
    // 100.
    EXPECT_EQ(form.LTotalVenda->text(), "Total Venda : R$ 50,00");
    EXPECT_EQ(form.editFaturamentoDinheiro->text(), "30,00");
    press(form, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(
        scalar("select FATURAMENTO_DINHEIRO from CAIXA where ID_USUARIO = 7").toDouble(), 30);
    // The figure is information only: the difference leaves it out.
    EXPECT_DOUBLE_EQ(scalar("select DIFERENCA from CAIXA where ID_USUARIO = 7").toDouble(), 0);
}

// A sale of 58,90 paid with 60,00 in cash stores the 60,00 handed over and 1,10 of change: the
// day's sales count the 58,90 that stayed in the drawer, as the sale's cash movement does. With
// cash and a card over the total, the change comes out of the cash. The difference reads as its
// label says, what the drawer and the debits hold less what the opening and the credits brought.
TEST_F(CashBookScreen, TheDaysSalesCountWhatStayedInTheDrawerNotWhatWasHandedOver)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (1, 'DINHEIRO', 'S', 1, 0)");
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (2, 'CARTAO', 'N', 3, 0)");
    QVariantList chaves;
    for (const char *c : {"ID_CLIENTE", "ID_FORMAPAGAMENTO", "ID_ICMS", "ID_VENDEDOR", "ID_ECF"}) {
        const QVariant k = firstReferencedKey("CUPOMFISCAL", c);
        chaves << (k.isNull() ? QVariant(0) : k);
    }
    // (sale, change, [type, value handed over]...)
    auto aSale = [&](int id, double troco, QList<std::pair<int, double>> pagamentos) {
        db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, "
                     "PDV_CANCELADO, DT_CAIXA, TIPO_OPERACAO, TROCO) values (:pa0, 1, :pa1, :pa2, "
                     ":pa3, :pa4, '5102', 7, :pa5, '2024-03-04', '09:00:00', 'S', 'N', "
                     "'2024-03-04', 'C', :pa6)",
                     {id, chaves[0], chaves[1], chaves[2], chaves[3], chaves[4], troco});
        // Numbers the payments of one sale, so sale 2 gets the keys 21 and 22.
        int linha = 0;
        for (const auto &[tipo, valor] : pagamentos)
            db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, "
                         "VALOR) values (:pa0, :pa1, 1, :pa2, :pa3)",
                         {id * 10 + ++linha, id, tipo, valor});
    };
    aSale(1, 1.10, {{1, 60.00}});              // 58,90 in cash
    aSale(2, 10.00, {{1, 50.00}, {2, 60.00}}); // 100,00: 40,00 in cash and the card's 60,00
    aSale(3, 0, {{2, 32.68}});                 // by card, no change
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    press(form, Qt::Key_F1);
    // Cash 58,90 + 40,00 = 98,90; card 60,00 + 32,68 = 92,68; the day 191,58.
    auto valorDe = [](const QString &tipo) {
        // Finds the row of one payment type by its description and returns the formatted amount.
        // It moves the dataset's current record; "(none)" makes a missing type readable in the
        // failure text.
        ClientDataSet *ds = financeReportsData().cdsRelCupomPagtoAgrupado;
        for (ds->first(); !ds->eof(); ds->next())
            if (ds->fieldByName("DESCRICAO")->asString() == tipo)
                return ds->fieldByName("VALORPAGTO")->displayText();
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(valorDe("DINHEIRO"), "98,90");
    EXPECT_EQ(valorDe("CARTAO"), "92,68");
    EXPECT_EQ(form.LTotalVenda->text(), "Total Venda : R$ 191,58");
    EXPECT_EQ(form.editFaturamentoDinheiro->text(), "98,90");
    press(form, Qt::Key_F6);

    // No movement was posted here: a drawer of 90,00 against an opening of 0 is 90,00 over.
    countDrawer(form, "90,00");
    EXPECT_EQ(form.editDiferencaCaixa->text(), "90,00");
    QLabel *rotulo = nullptr;
    // The label is found by its text among the form's children, so a changed caption fails the
    // assertion below.
    for (QLabel *l : form.findChildren<QLabel *>())
        if (l->text() == QLatin1String("( B - A = )"))
            rotulo = l;
    ASSERT_TRUE(rotulo) << "the difference's label";
    // Visible relative to the form, so the check depends on the page and panels around the label
    // and not on the form's window.
    EXPECT_TRUE(rotulo->isVisibleTo(&form));
    press(form, Qt::Key_F6);
    // Saving the counted drawer must keep the turnover at 98.90 and not replace it with the 90.00
    // typed.
    EXPECT_DOUBLE_EQ(scalar("select FATURAMENTO_DINHEIRO from CAIXA where ID_USUARIO = 7").toDouble(),
                     98.90);
}

// The opening balance comes from the user's latest cash even when its date lies after today. The
// second half shows that recalculating refreshes the screen but not the stored row.
TEST_F(CashBookScreen,
       ALatestCashDatedAfterTodayGivesTheOpeningBalanceAndRecalculatingStoresNothing)
{
    // DIFERENCA is 99 on purpose: a drawer of 35 with an opening of 0 and no movements gives 35,
    // so a recalculated figure can be told from the stored one.
    db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, MOEDA, "
                 "DINHEIRO, CHEQUE_AVISTA, "
                 "SALDO_INICIAL, SALDO_FINAL, FECHADO, DIFERENCA) values (90, 1, 7, '2024-03-20', "
                 "'T', 0, 35, 0, 0, 35, "
                 "'S', 99)");
    // New keys start at 100 and so stay clear of the cash inserted here with key 90.
    db().execute("alter sequence GEN_CAIXA_ID restart with 100");
    today(QDate(2024, 3, 4));
    TfCaixa form;
    openCashScreen(form);
    press(form, Qt::Key_F1);
    EXPECT_EQ(
        messages->texts(),
        QStringList(
            {"O Caixa será inciado com o Saldo Final do dia 20/03/2024  no Valor de R$ 35,00"}));
    EXPECT_DOUBLE_EQ(bankingData().cdsCaixa->fieldByName("SALDO_INICIAL")->asFloat(), 35);
    // Drops the cash that was just started, so the search and the move to cash 90 don't meet an
    // unsaved record.
    press(form, Qt::Key_F5);

    // The end date has to reach past 20 March for cash 90 to be in the list.
    typeDate(form.dtpFinal, QDate(2024, 3, 31));
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(bankingData().cdsCaixa->locate("ID", 90));
    press(form, Qt::Key_F4);
    messages->clear();
    openPageOf(form.sbRecalcular);
    UserInput::clickOn(form.sbRecalcular);
    EXPECT_EQ(messages->texts(),
              QStringList({"Caixa do dia (20/03/2024) recalculado com sucesso!"}));
    EXPECT_EQ(form.editDiferencaCaixa->text(), "35,00");
    // The screen shows the recalculated 35,00 while the row keeps its 99, although the message
    // reports success.
    EXPECT_DOUBLE_EQ(cash(90, "DIFERENCA").toDouble(), 99);
}
