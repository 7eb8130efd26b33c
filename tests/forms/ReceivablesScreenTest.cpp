// The receivables screen as a user drives it: searching, settling into the cash book or a bank
// account, reversing, deleting, recalculating, printing, and the batch settlement it opens.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include "finance/accounts/receivables/RelLancamentosAReceber.h"
#include "finance/banking/BankingData.h"

#include "support/Screenshots.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/LancamentosAReceber.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"
#include "finance/accounts/receivables/LancamentosAReceber_BaixaEmLote.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "platform/Format.h"
#include "platform/os/UserDataFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Fixture for the tests that drive the real screen. It adds three things to the base fixture: a
// throwaway user folder, a batch dialog without its pauses, and a chain of answers for the dialogs
// the screen opens. A dialog goes first to answerSettlement, then to the test's own onOtherDialog,
// and is rejected if neither takes it.
class ReceivablesScreenTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // Files that go into the user's folder land in this temporary directory, so a test neither
        // finds nor leaves anything in the real one.
        UserDataFolder::setPath(m_pasta.path());
        // Both pauses are static members of the batch dialog, so the zeros outlast this test
        // object until TearDown writes other values.
        TfLancamentosAReceber_BaixaEmLote::pausaGravarMs = 0;
        TfLancamentosAReceber_BaixaEmLote::pausaRecalcularMs = 0;
        // The handler looks at onOtherDialog when a dialog opens, not when it is installed here,
        // so a test can assign its own function at any point before the click that opens the
        // dialog.
        onScreenDialog = [this](QDialog *d) {
            // An empty optional means the dialog was not one answerSettlement handles, and the
            // search for an answer goes on. A value, even a rejection, ends it.
            if (const std::optional<int> resposta = answerSettlement(d))
                return *resposta;
            if (onOtherDialog)
                return onOtherDialog(d);
            // A dialog no test expected is dismissed, so the modal call returns and the test goes
            // on to its checks instead of waiting for input.
            return int(QDialog::Rejected);
        };
    }

    // Puts the process-wide state back before the base class cleans up. The pauses are written as
    // literals, not as values saved in SetUp, so a change to the dialog's own pauses has to be
    // repeated here.
    void TearDown() override
    {
        TfLancamentosAReceber_BaixaEmLote::pausaGravarMs = 100;
        TfLancamentosAReceber_BaixaEmLote::pausaRecalcularMs = 50;
        // The path is cleared while the directory still exists: m_pasta deletes it only when the
        // fixture object is destroyed, after TearDown.
        UserDataFolder::setPath(QString());
        ReceivablesTest::TearDown();
    }

    // The screen listing the receivables due in the 30 days around today.
    void openOn(TfLancamentosAReceber &form)
    {
        openScreen(form, "ac_mov_lancamentosareceber");
        form.resize(kPageArea);
        // With kHoje on 20/04/2026 the period runs from 21/03/2026 to 20/05/2026. Both ends are
        // typed before the click, so the query runs with the two new dates together.
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
    }

    // Records a payment of the current receivable as the user types it.
    void pay(TfLancamentosAReceber &form, const QString &valor, int onde = 0)
    {
        // F1 starts a payment for the current row of the list, so a test with several receivables
        // must first locate the one it wants to pay.
        press(form, Qt::Key_F1);
        choose(form.dblTipoPagamento, "DINHEIRO");
        // An empty amount leaves the box as the screen filled it, which is the balance plus the
        // charges it worked out for today.
        if (!valor.isEmpty())
            leave(form.Pagamento->DBEditAPagar, valor);
        // The destination is set before F6 because the chooser opens, and is answered, during that
        // key press. 0 settles into the cash, 1 into the bank, and -1 cancels.
        destino = onde;
        press(form, Qt::Key_F6);
    }

    // Counts the rows stored in the database, not those of the dataset on screen, so a payment
    // still being edited does not count.
    int payments(int receivable)
    {
        return count("LANCAMENTO_A_RECEBER_PG", QString("ID_LANCAMENTO_A_RECEBER = %1").arg(receivable));
    }

    // Answer for the dialogs answerSettlement leaves alone; empty unless a test assigns it. The
    // lambdas stored here capture the test's locals by reference, so no dialog may open once the
    // test body has returned.
    std::function<int(QDialog *)> onOtherDialog;
    QTemporaryDir m_pasta;
};

// Follows one receivable through a refused, a cancelled, a partial and a final payment. At 3 % a
// month and a 2 % fine, 100,00 ten days late owes 10 x 0,1 % x 100,00 = 1,00 of interest and 2,00
// of fine, 103,00 in all.
TEST_F(ReceivablesScreenTest, ASettlementIntoTheCashProposesChargesCapsTheAmountAndRecomputes)
{
    aReceivable(1, 100, kHoje.addDays(-10));
    TfLancamentosAReceber form;
    openOn(form);
    ASSERT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 1);
    // The footer shows the balance without charges: 100,00 here, although the payment panel
    // proposes 103,00 for the same receivable.
    EXPECT_EQ(form.LTotalSaldo->text(), "R$ 100,00");

    press(form, Qt::Key_F1);
    EXPECT_EQ(form.Pagamento->EditVLJuros->text(), "1,00");
    EXPECT_EQ(form.Pagamento->EditVLMulta->text(), "2,00");
    EXPECT_EQ(form.Pagamento->EditTXMulta->text(), "2,0000");
    EXPECT_EQ(form.Pagamento->DBEditAPagar->text(), "103,00");
    EXPECT_EQ(form.lblDias->text(), "Dias de atraso : ( 10 )");
    choose(form.dblTipoPagamento, "DINHEIRO");
    // 104,00 is 1,00 above the 103,00 owed. The surplus is not taken as a payment; the message
    // sends the user to the interest or fine box, which would raise the amount owed.
    leave(form.Pagamento->DBEditAPagar, "104,00");
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                   "acréscimo em Juros ou Multa."));
    // A smaller amount is a partial payment: 103,00 - 50,00 leaves 53,00 to pay, charges included.
    leave(form.Pagamento->DBEditAPagar, "50,00");
    EXPECT_EQ(form.Pagamento->edtSaldoARestar->text(), "53,00");
    screenshotIfAsked(&form, "LancamentosAReceber-receber");
    // The chooser cancelled: nothing is written and the payment stays on screen.
    destino = -1;
    press(form, Qt::Key_F6);
    EXPECT_EQ(payments(1), 0);
    EXPECT_TRUE(receivablesData().cdsLancamento_A_Receber_PG->isEditing());
    // The same payment is saved again without retyping anything, which works because the cancelled
    // chooser left the dataset in edit mode.
    destino = 0;
    press(form, Qt::Key_F6);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // Joining through ID_CAIXA_MOVIMENTO proves that the payment points at its own cash movement.
    // The payment is number 1, and the cash gets the full 50,00 as one credit, without splitting
    // off the charges.
    EXPECT_EQ(scalar("select P.PARCELA_PG || '|' || M.VALOR_CREDITO || '|' || M.TIPO from "
                     "LANCAMENTO_A_RECEBER_PG P join CAIXA_MOVIMENTO M on M.ID = "
                     "P.ID_CAIXA_MOVIMENTO where P.ID_LANCAMENTO_A_RECEBER = 1")
                  .toString(),
              "1|50.00|C");
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 50);
    // A partial payment records its charges in full. The balance checked next follows from the
    // totals: 100,00 + 1,00 + 2,00 - 50,00 = 53,00, which is why the receivable is not yet
    // settled.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_JUROS").toDouble(), 1);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("xSaldoAPagar")->asFloat(), 53);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("xSaldado")->asString(), "Não");
    EXPECT_EQ(form.LTotalRecebido->text(), "R$ 50,00");

    // The rest without charges pays it in full.
    press(form, Qt::Key_F1);
    // Zero in both charge boxes brings the proposed amount down to the bare 53,00 left over,
    // whatever charges the panel had worked out.
    leave(form.Pagamento->EditVLJuros, "0");
    leave(form.Pagamento->EditVLMulta, "0");
    EXPECT_EQ(form.Pagamento->DBEditAPagar->text(), "53,00");
    choose(form.dblTipoPagamento, "DINHEIRO");
    press(form, Qt::Key_F6);
    EXPECT_EQ(payments(1), 2);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("xSaldado")->asString(), "Sim");
    // F4 switches from the list to the data of the current receivable, where the status and the
    // total paid are shown.
    press(form, Qt::Key_F4);
    EXPECT_EQ(form.lblStatus->text(), "Vencimento Pago.");
    // The two payments together: 50,00 + 53,00 = 103,00, more than the 100,00 of the receivable
    // because the charges are part of what was paid.
    EXPECT_EQ(form.LTotalPago->text(), "103,00");
    screenshotIfAsked(&form, "LancamentosAReceber-dados");
    press(form, Qt::Key_F1);
    EXPECT_TRUE(messages->contains("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
}

// The screen opens on what is due this month and the next, not today alone (which hid every
// instalment of a sale made today); a period typed after a click into its boxes lists its own.
TEST_F(ReceivablesScreenTest, ItOpensOnThisMonthAndTheNextAndTakesTheDatesTypedAfterAClick)
{
    // The four due dates sit on both sides of each limit: 31/03 and 01/06 are one day outside the
    // opening period, while 01/04 and 31/05 are its first and last days and must be listed.
    aReceivable(1, 10, QDate(2026, 3, 31));
    aReceivable(2, 20, QDate(2026, 4, 1));
    aReceivable(3, 30, QDate(2026, 5, 31));
    aReceivable(4, 40, QDate(2026, 6, 1));
    // Walks the listing from the first row and collects the keys in the order shown. It leaves the
    // dataset at its end, so whoever calls it must not count on the current record afterwards.
    auto ids = [] {
        QStringList out;
        ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName("ID")->asString();
        return out;
    };
    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    form.resize(kPageArea);
    EXPECT_EQ(form.dtpInicio->date(), QDate(2026, 4, 1));
    EXPECT_EQ(form.dtpFinal->date(), QDate(2026, 5, 31));
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 2);
    // value(0) gives an empty string for an empty list, so a wrong listing fails this comparison
    // where an index out of range would stop the program.
    EXPECT_EQ(ids().value(0), "2");

    // These dates are typed after a mouse click into the box, which openOn does not do: the click
    // puts the cursor in one part of the date, and the typing must still replace the whole of it.
    UserInput::clickAndTypeDate(form.dtpInicio, QDate(2026, 3, 31));
    UserInput::clickAndTypeDate(form.dtpFinal, QDate(2026, 6, 30));
    // The text is read back as well: digits that landed in the wrong part of the box would show a
    // different date here before the search blurs the cause.
    EXPECT_EQ(form.dtpFinal->text(), "30/06/2026");
    UserInput::clickOn(form.bbLocalizar);
    // From 31/03 to 30/06 the period takes in the two receivables left out at the opening, so the
    // four are listed.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 4);
}

TEST_F(ReceivablesScreenTest, IntoTheBankAZeroMovementAStatementCreditAndTheDaysBalance)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    // Due five days ahead, so there is no interest or fine and the proposed amount is the plain
    // 100,00.
    aReceivable(1, 100, kHoje.addDays(5));
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, QString(), 1);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // A payment into the bank still has a cash movement to point at, but with both values at zero,
    // so the money is not counted in the cash as well. Its document text sends the reader to the
    // bank statement and names the due date and instalment.
    EXPECT_EQ(scalar("select M.VALOR_CREDITO || '|' || M.VALOR_DEBITO || '|' || M.NUM_DOCUMENTO "
                     "from LANCAMENTO_A_RECEBER_PG P join CAIXA_MOVIMENTO M on M.ID = "
                     "P.ID_CAIXA_MOVIMENTO")
                  .toString(),
              "0.00|0.00|EXTRATO BANCO/VENC.25/04/2026 Parc.Nº1/1");
    // The money itself is this one statement credit, which carries the customer's name, the due
    // date, the instalment and the document number.
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_CREDITO || '|' || DESCRICAO || '|' || DOCUMENTO "
                     "from BANCO_CONTA_EXTRATO")
                  .toString(),
              "C|100.00|CLIENTE UM|V.25/04/2026 P.Nº1/1 DOC-1");
    // The saved balance of the payment day holds just this credit: the account had nothing before
    // it.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        100);
}

// 200,00 ten days late: 10 x (3 % / 30) x 200,00 = 2,00 of interest and 2 % = 4,00 of fine,
// 206,00 credited to the bank. Its reversal takes the credit off the statement and the saved
// balance of the day it alone made.
TEST_F(ReceivablesScreenTest, ReversingABankPaymentTakesItsCreditAndItsSavedDayOffTheStatement)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    aReceivable(1, 200, kHoje.addDays(-10));
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, QString(), 1);
    // The reversal is worth testing only if the payment, its credit and the saved day exist first,
    // so these three checks stop the test when one is absent.
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    ASSERT_DOUBLE_EQ(scalar("select VALOR_CREDITO from BANCO_CONTA_EXTRATO").toDouble(), 206);
    ASSERT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where DATA = :pa0", {kHoje})
                         .toDouble(),
                     206);

    // The reversal button is used from the receivable's data view, so the test leaves the list
    // before clicking it.
    press(form, Qt::Key_F4);
    // With the earlier messages gone, the text printed by a failed check below comes from the
    // reversal alone.
    messages->clear();
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 0) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
    // The zero-value cash movement goes with the payment: a reversal that cleaned up the bank
    // alone would leave it behind.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 0);
}

// Types a value into a field as a user does and leaves it with Enter.
static void typeInto(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    // With the old content selected, the first character typed replaces it; otherwise the new text
    // would be mixed into the number already in the box.
    e->selectAll();
    QTest::keyClicks(e, texto);
    // Enter ends the edit, and that is when the box checks and reformats its content, so callers
    // can read the result straight away.
    QTest::keyClick(e, Qt::Key_Return);
}

// 100,00 due 20 days ago, 3 % a month and a 2 % fine. Ten days ago 50,00 were paid with ten
// days of interest, 10 x 0,1 % x 100,00 = 1,00, and the fine, 2,00: of the 50,00, 47,00 paid
// the value and 53,00 of it is still owed. Today's payment owes the ten days since then on
// 53,00: 10 x 0,1 % x 53,00 = 0,53, and no second fine: 53,53 (not 53,00 + 1,06 + 1,06 = 55,12,
// 1,59 more, as twenty days on the whole balance and a second fine would charge).
TEST_F(ReceivablesScreenTest, ALaterPaymentChargesNoSecondFineAndInterestOnlySinceTheLastPayment)
{
    const QDate venc = kHoje.addDays(-20);
    aReceivable(1, 100, venc);
    // The earlier payment is written through ReceivableSettlement directly, which lets the test
    // give it a date ten days back. Its interest and fine are stated here, not calculated by the
    // screen.
    ReceivableSettlement::Titulo t;
    t.id = 1;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    t.vencimento = venc;
    ReceivableSettlement::Pagamento p;
    p.data = kHoje.addDays(-10);
    p.idTipoPagamento = 1;
    p.valor = 50;
    p.juros = 1;
    p.multa = 2;
    // A positive result means the payment was recorded. Without it the screen would charge for
    // twenty days and a fine, and the figures below would fail for the wrong reason.
    ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0);

    TfLancamentosAReceber form;
    openOn(form);
    press(form, Qt::Key_F1);
    EXPECT_EQ(form.Pagamento->EditVLJuros->text(), "0,53");
    EXPECT_EQ(form.Pagamento->EditVLMulta->text(), "0,00");
    EXPECT_EQ(form.Pagamento->DBEditAPagar->text(), "53,53");
    choose(form.dblTipoPagamento, "DINHEIRO");
    press(form, Qt::Key_F6);
    EXPECT_EQ(payments(1), 2);
    // The fine total stays at the 2,00 of the first payment, while interest adds up over both:
    // 1,00 + 0,53 = 1,53.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_MULTA").toDouble(), 2);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_JUROS").toDouble(), 1.53);
    // What was owed equals what was paid: 100,00 + 1,53 + 2,00 = 103,53 against 50,00 + 53,53 =
    // 103,53.
    EXPECT_DOUBLE_EQ(receivable(1, "VALOR + TOTAL_JUROS + TOTAL_MULTA - TOTAL_PAGO").toDouble(), 0);
}

// What no payment column holds is refused as it is typed, naming the field; the payment
// recorded afterwards holds only what was accepted.
TEST_F(ReceivablesScreenTest, TypedAmountsThatNoColumnHoldsAreRefusedNamingTheField)
{
    // Due today, so no charges are proposed and the boxes hold zeros, with 100,00 as the amount to
    // pay.
    aReceivable(1, 100, kHoje);
    TfLancamentosAReceber form;
    openOn(form);
    press(form, Qt::Key_F1);
    // The cases cover two kinds of refusal. A double can hold infinity and 1e308, so a plain
    // conversion would not reject them. Twenty digits form a proper number, but too long for the
    // field: 3 digits before the comma for a rate, 13 for an amount.
    struct Caso
    {
        QLineEdit *campo;
        const char *texto, *recusa;
    } casos[] = {
        {form.Pagamento->EditVLJuros, "NaN",
         "O valor informado em \"Valor Juros\" não é um número válido: NaN"},
        {form.Pagamento->EditVLMulta, "inf",
         "O valor informado em \"Valor Multa\" não é um número válido: inf"},
        {form.Pagamento->EditVLDesc, "1e308",
         "O valor informado em \"Valor Desconto\" não é um número válido: 1e308"},
        {form.Pagamento->EditTXJuros, "12345678901234567890",
         "O valor informado em \"Taxa Juros\" passa do limite do campo: 12345678901234567890 "
         "(no máximo 3 dígitos antes da vírgula)."},
        {form.Pagamento->DBEditAPagar, "12345678901234567890",
         "O valor informado em \"Valor a Pagar\" passa do limite do campo: "
         "12345678901234567890 (no máximo 13 dígitos antes da vírgula)."},
    };
    for (const Caso &c : casos) {
        // Cleared for each case because the whole list of messages is compared: one refusal,
        // naming the right field, and nothing besides.
        messages->clear();
        typeInto(c.campo, QString::fromLatin1(c.texto));
        EXPECT_EQ(messages->texts(),
                  QStringList({QStringLiteral("Atenção...\n") + QString::fromUtf8(c.recusa)}))
            << c.texto;
        // Each box is given back the number it held (the amount due, for "Valor a Pagar").
        EXPECT_EQ(c.campo->text(), c.campo == form.Pagamento->EditTXJuros   ? "0,0000"
                                   : c.campo == form.Pagamento->DBEditAPagar ? "100,00"
                                                                             : "0,00");
    }
    // "Valor a Pagar" typed again, the payment is saved as typed.
    typeInto(form.Pagamento->DBEditAPagar, "100,00");
    choose(form.dblTipoPagamento, "DINHEIRO");
    press(form, Qt::Key_F6);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // None of the refused entries reached the stored row: the amount is the one typed last, and
    // the interest and its rate are still zero.
    EXPECT_EQ(scalar("select VALOR || '|' || VALOR_JUROS || '|' || TAXA_JUROS from "
                     "LANCAMENTO_A_RECEBER_PG")
                  .toString(),
              "100.00|0.00|0.00000");
}

// A reversal by someone other than the user who took the payment is refused first; then the owner
// reverses the second of two payments and a new one is recorded.
TEST_F(ReceivablesScreenTest, OnlyItsUserReversesAPaymentAndTheNextOneTakesItsNumber)
{
    aReceivable(1, 100, kHoje);
    TfLancamentosAReceber form;
    openOn(form);
    pay(form, "30,00");
    pay(form, "20,00");
    ASSERT_EQ(payments(1), 2);
    press(form, Qt::Key_F4);
    ClientDataSet *pg = receivablesData().cdsLancamento_A_Receber_PG;
    ASSERT_EQ(pg->recordCount(), 2);
    // The button reverses the current payment of this dataset, so the test moves to the second
    // one, the 20,00.
    pg->last();
    // Both keys are kept now because the reversal deletes the rows they would have to be read
    // from.
    const int segundo = pg->fieldByName("ID")->asInteger();
    const int movimento = pg->fieldByName("ID_CAIXA_MOVIMENTO")->asInteger();

    // The owner is changed in the database after the payments were loaded on screen. The message
    // below names user 99, so the check looks at the stored row and not at what was first loaded.
    db().execute("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = 99 where ID = :pa0", {segundo});
    // No master password is supplied for this attempt, so nothing can carry the reversal past the
    // difference of users.
    masterPassword = "";
    messages->clear();
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:99) não é o mesmo que "
                           "esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:99para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(payments(1), 2);

    db().execute("update LANCAMENTO_A_RECEBER_PG set ID_USUARIO = :pa0 where ID = :pa1",
                 {kUsuario, segundo});
    masterPassword = "654321";
    // Goes back to the second payment, so that the reversal acts on the 20,00 whichever row the
    // refused attempt left current.
    pg->last();
    messages->clear();
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 1);
    // The clerk is told what was undone: 100,00 less the 30,00 still paid owes 70,00.
    EXPECT_EQ(messages->texts(),
              QStringList{"Estorno efetuado com sucesso.\nO pagamento Nº 2 de 20/04/2026, no valor "
                          "de R$ 20,00, foi desfeito.\nSaldo do lançamento 1: R$ 70,00"});
    // The cash movement is deleted together with its payment; otherwise the cash would still show
    // 20,00 that were given back.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 30);
    EXPECT_EQ(pg->recordCount(), 1);

    pay(form, "10,00");
    // Numbering continues from the payments that remain: with number 1 left after the reversal,
    // the next payment is 1 + 1 = 2, and the number set free is used again.
    EXPECT_EQ(scalar("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG").toInt(), 2);
}

TEST_F(ReceivablesScreenTest, TheFieldSearchBindsItsTextAndStartsWithMatchesTheStart)
{
    // The apostrophe in this name would end the string early if the search text were pasted into
    // the SQL; bound as a parameter it is an ordinary character.
    aCustomer(2, 1, "JOAO D'AVILA", 1);
    aReceivable(1, 100, kHoje);
    // 40 days ahead is 30/05/2026, still within the opening period that ends on 31/05, so both
    // receivables are listed at the start.
    aReceivable(2, 200, kHoje.addDays(40));
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = 2, NUM_DOCUMENTO = 'NF-77' "
                 "where ID = 2");
    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    // Opening lists the receivables due this month and the next.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 2);
    // The second button switches from the search by period to the search by field, which uses the
    // three controls set in the loop.
    UserInput::clickOn(form.rgTipoPesquisa->button(1));
    struct Caso
    {
        const char *campo, *tipo, *texto;
        int linhas;
    };
    // The pairs tell the kinds of match apart. UM stands at the end of CLIENTE UM, so it is found
    // by the contains search and not by the starts-with search. Lower-case cliente finds the name
    // too, so case does not matter. The text with SQL in it is looked for literally and matches no
    // name.
    const Caso casos[] = {
        {"Nome do Cliente", "que inicie com a(s) palavra(s)", "cliente", 1},
        {"Nome do Cliente", "que inicie com a(s) palavra(s)", "UM", 0},
        {"Nome do Cliente", "que contenha a(s) palavra(s)", "UM", 1},
        {"Nome do Cliente", "igual", "JOAO D'AVILA", 1},
        {"Nome do Cliente", "que contenha a(s) palavra(s)", "' OR 1=1 --", 0},
        {"ID do Cliente", "igual", "2", 1},
        {"Número do Documento", "que inicie com a(s) palavra(s)", "NF-", 1},
        {"Nome do Vendedor(a)", "que contenha a(s) palavra(s)", "VENDEDOR", 2},
    };
    for (const Caso &c : casos) {
        choose(form.cbxCampos, QString::fromUtf8(c.campo));
        choose(form.cboxTipoConsulta, QString::fromUtf8(c.tipo));
        UserInput::type(form.edtPesquisa, QString::fromUtf8(c.texto));
        UserInput::clickOn(form.bbLocalizar);
        EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), c.linhas)
            << c.campo << " " << c.texto << " " << messages->texts().join("|").toStdString();
    }
    // The footer belongs to the last case of the loop, which lists both receivables: 100,00 +
    // 200,00 = 300,00.
    EXPECT_EQ(form.LQtdLancamentos->text(), "2");
    form.resize(kPageArea);
    screenshotIfAsked(&form, "LancamentosAReceber-consulta");
    EXPECT_EQ(form.LTotalAReceber->text(), "R$ 300,00");

    // A period that ends before it starts is refused before the query.
    UserInput::clickOn(form.rgTipoPesquisa->button(0));
    typeDate(form.dtpInicio, kHoje);
    typeDate(form.dtpFinal, kHoje.addDays(-1));
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_TRUE(messages->contains("A data inicial deve ser menor ou igual a data final."));
    // The refused period leaves the previous listing in place instead of emptying it.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 2);

    // A receivable closed by a discount counts as settled.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 90, TOTAL_DESCONTO = 10 where ID = 1");
    // Only the final date is typed again: the start is still today, so the period takes in the
    // receivable due today and the one due in 40 days.
    typeDate(form.dtpFinal, kHoje.addDays(60));
    choose(form.cboxFiltroSaldo, "Somente Saldados");
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 1);
    // 90,00 paid plus 10,00 of discount cover the 100,00, so this one passes the filter, while the
    // other, with nothing paid, does not.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("ID")->asInteger(), 1);
    choose(form.cboxFiltroSaldo, "Somente com Saldo");
    // Receivable 2 still has a balance and would be listed by the first filter alone, so the empty
    // result shows that the two filters apply together.
    choose(form.cboxFiltro, "DOC. DUPLICATA");
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 0);

    // The quick filter finds a listed receivable by its key.
    choose(form.cboxFiltro, "Nenhum");
    choose(form.cboxFiltroSaldo, "Nenhum");
    UserInput::clickOn(form.bbLocalizar);
    // Both filters were reset and the search run again first, because the key is looked for among
    // the listed rows; receivable 2 has to be in the list to be found.
    UserInput::type(form.edtFiltroID, "2");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("ID")->asInteger(), 2);
    UserInput::type(form.edtFiltroID, "9");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_TRUE(messages->contains("Nenhum registro encontrado para o Filtro !"));
}

TEST_F(ReceivablesScreenTest, DeletingAsksThePasswordAndRecalculatingMendsTheTotals)
{
    aReceivable(1, 100, kHoje);
    aReceivable(2, 50, kHoje);
    TfLancamentosAReceber form;
    openOn(form);
    // F3 deletes the current row, so the choice is made explicitly; receivable 1 is needed for the
    // second half of the test.
    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 2));
    // With no password the key press must change nothing, and the count that follows proves it
    // against the table.
    masterPassword = "";
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 2);
    masterPassword = "654321";
    press(form, Qt::Key_F3);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 1);
    EXPECT_TRUE(messages->contains("Atenção...\nRegistro excluido com sucesso."));
    // The deleted row leaves the list without a new search, and receivable 1 becomes the current
    // one for the payment below.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 1);

    pay(form, "40,00");
    // Damages the stored totals on purpose while the payment row stays. The recalculation has to
    // rebuild 40,00 from the payments, since the receivable itself now says nothing was paid.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0 where ID = 1");
    // Searched again so that the list holds the damaged totals; otherwise the balance checked at
    // the end could be one left from before.
    UserInput::clickOn(form.bbLocalizar);
    clickAction(form.ac_recalculartotais);
    EXPECT_TRUE(messages->contains("Totais recalculados com sucesso."));
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 40);
    // The list follows the repair as well: 100,00 - 40,00 = 60,00.
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("xSaldoAPagar")->asFloat(), 60);
}

TEST_F(ReceivablesScreenTest, TheReceiptAndBothReportsPrint)
{
    aReceivable(1, 1000, kHoje.addDays(-45));
    aReceivable(2, 250, kHoje.addDays(3));
    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    // The period is typed here instead of calling openOn, because a receivable 45 days late falls
    // outside its 30 days.
    typeDate(form.dtpInicio, kHoje.addDays(-60));
    typeDate(form.dtpFinal, kHoje.addDays(10));
    UserInput::clickOn(form.bbLocalizar);
    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 1));
    // The amount proposed is accepted: 1.000,00 + 45,00 + 20,00 = 1.065,00, the figure looked for
    // in the three printouts.
    pay(form, QString());
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // 45 days at 3 % a month over 1 000,00, and the fine.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_JUROS").toDouble(), 45);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_MULTA").toDouble(), 20);

    // Located again because the payment refreshes the list and the current row may have changed.
    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 1));
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    // The number of previews is checked before the content: without a new one, lastPreview would
    // still hold the text of an earlier printout.
    ASSERT_EQ(previews, 1);
    // One print gives two copies, for the customer and for the company; the amounts, the payment
    // type and the date come from the payment just recorded.
    for (const char *texto : {"1ª Via - Cliente", "2ª Via - Empresa", "CLIENTE UM", "1.065,00",
                              "45,00", "20,00", "Tipo Pagto.:DINHEIRO", "20/04/2026"})
        EXPECT_TRUE(lastPreview.contains(QString::fromUtf8(texto))) << texto;

    UserInput::clickOn(form.sbImprimirPagtosLancamento);
    ASSERT_EQ(previews, 2);
    EXPECT_TRUE(lastPreview.contains("Relatório de Pagamentos dos Lançamentos a Receber"));
    EXPECT_TRUE(lastPreview.contains("Quantidade de registros : 1"));
    // The gaps between the columns are matched loosely, so the check is on the totals and their
    // order, not on the spacing of the layout.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Totais\\s+1.065,00\\s+0,00\\s+45,00\\s+20,00")))
        << lastPreview.toStdString();

    press(form, Qt::Key_F4); // back to the list
    UserInput::clickOn(form.sbRelResumoPeriodo);
    ASSERT_EQ(previews, 3);
    EXPECT_TRUE(lastPreview.contains("Relatório de Lançamentos a Receber"));
    // The heading repeats the period and filters in use: 60 days before 20/04/2026 is 19/02/2026,
    // and 10 days after it is 30/04/2026.
    EXPECT_TRUE(lastPreview.contains(
        QRegularExpression("Período de : 19/02/2026 à 30/04/2026\\s+- Filtro de Documento : "
                           "Nenhum\\s+- Filtro de Saldo : Nenhum")));
    EXPECT_TRUE(lastPreview.contains("Quantidade de registros : 2"));
    // Receivable 1 is settled, so only the 250,00 of the other is outstanding. The amount received
    // exceeds the original value of receivable 1 because it includes the charges.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Saldo a Receber :\\s+250,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total V.Original :\\s+1.250,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Recebido :\\s+1.065,00")));
}

// The report's four totals, captions and sums in the millions, each fit the box it is drawn
// in: none is cut or runs into its neighbour.
TEST_F(ReceivablesScreenTest, TheReportsTotalsFitTheirBoxes)
{
    // The two values add up to 8.888.888,99, a total wide enough to press against the edges of its
    // box.
    aReceivable(1, 1234567.89, kHoje.addDays(-5));
    aReceivable(2, 7654321.10, kHoje.addDays(5));
    TfLancamentosAReceber form;
    openOn(form);
    ASSERT_EQ(receivablesData().cdsConsulta_A_Receber->recordCount(), 2);
    TfRelLancamentosAReceber rel;
    rel.setDataSet(receivablesData().cdsConsulta_A_Receber);
    const Report::Document doc = Report::render(rel.RLReport);
    std::vector<Report::TextRun> textos;
    // The picture itself is not looked at. drawPage needs a painter, and what the test uses is the
    // list of text runs it fills, so a tiny image is enough.
    QImage pagina(10, 10, QImage::Format_ARGB32);
    QPainter pintor(&pagina);
    // The totals are printed at the end of the report, hence the last page, whose index is one
    // less than the page count.
    doc.drawPage(pintor, doc.pageCount() - 1, 1, &textos);
    if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
        doc.toImages(QDir(pasta).filePath("RelLancamentosAReceber.png"), 80);
    QStringList vistos;
    for (const Report::TextRun &t : textos) {
        // Captions are recognised by their colon between spaces; the record count has one too, but
        // is not among the four totals.
        const bool total = t.text.contains(" : ") && !t.text.startsWith("Quantidade");
        if (!total && t.text != "8.888.888,99" && t.text != "1.234.567,89"
            && t.text != "7.654.321,10")
            continue;
        vistos << t.text;
        // Compares the measured width of the text with the box it was drawn in, both in
        // millimetres. The hundredth allows for rounding in the measurement.
        EXPECT_LE(Report::textWidthMm(t.text, t.style), t.area.width() + 0.01) << t.text.toStdString();
    }
    // Without this check the test would pass when no run matched, since the loop above measures
    // only what it finds.
    for (const char *esperado : {"Saldo a Receber : ", "Total V.Original : ", "Total a Receber : ",
                                 "Total Recebido : ", "8.888.888,99"})
        EXPECT_TRUE(vistos.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(ReceivablesScreenTest, TheBatchIntoTheBankWritesPrincipalRowsAndOneInterestRow)
{
    // A discount rate of 3 and three days of grace. Receivable 3, ten days early, then earns 10 x
    // 0,1 % x 300,00 = 3,00.
    db().execute("update CONFIGURACOES_GERAIS set CONTA_RECEBER_DESCONTO = 3, "
                 "CONTA_RECEBER_DIA_CARRENCIA = 3 where ID_EMPRESA = 1");
    aReceivable(1, 100, kHoje.addDays(-10)); // late beyond grace: interest and fine
    aReceivable(2, 200, kHoje.addDays(-2));  // late within grace: nothing
    aReceivable(3, 300, kHoje.addDays(10));  // early beyond grace: a discount
    aReceivable(4, 50, kHoje);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 50 where ID = 4"); // settled
    TfLancamentosAReceber form;
    openOn(form);
    // Selected after the update, so the batch works with the rate and the grace days just written.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    // Starts at an impossible count, so the check after the click also fails if the batch dialog
    // never opened.
    int linhas = -1;
    QStringList valores;
    // Runs inside the click on the batch button, while that call waits for the dialog. What it
    // learns is kept in the captured variables and checked after the click returns.
    onOtherDialog = [&](QDialog *d) {
        auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d);
        if (!lote)
            return int(QDialog::Rejected);
        showWindow(lote);
        ClientDataSet *rows = lote->cds_Baixar;
        linhas = rows->recordCount();
        for (rows->first(); !rows->eof(); rows->next())
            valores << rows->fieldByName("Juros")->displayText() + "/"
                           + rows->fieldByName("Multa")->displayText() + "/"
                           + rows->fieldByName("Desconto")->displayText() + "/"
                           + rows->fieldByName("Valor_Pagar")->displayText() + "/"
                           + rows->fieldByName("Atraso")->displayText();
        // Three rows and 100,00 + 200,00 + 300,00: the settled receivable is left out, and the
        // total is of the balances, before charges and discount.
        EXPECT_EQ(lote->lblTotais->text(),
                  "Quantidade Registros (003)  Total Saldo à Receber :R$ 600,00");
        // A fine typed into the grid recomputes the amount to receive.
        DataSetModel *m = lote->GridMarcar->dataModel();
        // The column is found by its field name, so the test does not depend on the order of the
        // grid's columns.
        int multa = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c)->fieldName() == "Multa")
                multa = c;
        m->setData(m->index(1, multa), "4,00", Qt::EditRole);
        // Model rows count from 0 and records from 1, so row 1 edited above is record 2, the
        // 200,00 one: 200,00 + 4,00 = 204,00.
        rows->setRecNo(2);
        EXPECT_EQ(rows->fieldByName("Valor_Pagar")->asFloat(), 204);
        // The fine is taken back, so that the amounts saved below are those the batch worked out
        // by itself.
        rows->edit();
        rows->fieldByName("Multa")->setAsFloat(0);
        rows->post();

        UserInput::clickOn(lote->sbMTodos);
        UserInput::clickOn(lote->rgTipoParam->button(1));
        // The first attempt lacks a payment type and is refused. The dialog stays open with the
        // marks and the bank option, so only the remaining choices are made before saving again.
        UserInput::clickOn(lote->bbGravar);
        EXPECT_TRUE(messages->contains("Atenção...\nO campo Tipo de Pagamento deve ser informado."));
        choose(lote->dblTipoRecebimento, "DINHEIRO");
        choose(lote->DBLCBOxIDContaBancaria, "5678-9");
        choose(lote->cboxPlanoJuros, "APURACAO");
        screenshotIfAsked(lote, "LancamentosAReceber_BaixaEmLote");
        UserInput::clickOn(lote->bbGravar);
        return lote->result();
    };
    UserInput::clickOn(form.sbBaixarEmLote);
    EXPECT_EQ(linhas, 3);
    // Interest, fine, discount, amount and days for each row. Late days are negative: -010 is
    // beyond the three days of grace and is charged, -002 is within them and is not, and 010 is
    // early enough for the discount.
    EXPECT_EQ(valores, QStringList({"1,00/2,00/0,00/103,00/-010", "0,00/0,00/0,00/200,00/-002",
                                    "0,00/0,00/3,00/297,00/010"}));
    EXPECT_TRUE(windowTexts.contains(
        "PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(3 Registros baixados.)"));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 3);
    // Into the bank, each payment has a cash movement of zero, so the cash total does not change.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'CLIENTE UM' and VALOR_CREDITO = 0"), 3);
    // The 103,00 is split on the statement: 100,00 of principal under plan 2 and 3,00 of interest
    // and fine under plan 4, the one chosen for charges. The discounted receivable enters as a
    // single 297,00. The inner ordering keeps the joined text stable.
    EXPECT_EQ(scalar("select list(DESCRICAO || '=' || VALOR_CREDITO || '@' || ID_PLANO_CONTA, "
                     "'; ') from (select * from BANCO_CONTA_EXTRATO order by VALOR_CREDITO)")
                  .toString(),
              "JUROS/CLIENTE UM=3.00@4; CLIENTE UM=100.00@2; CLIENTE UM=200.00@2; "
              "CLIENTE UM=297.00@2");
    // The payment row, unlike the statement, keeps the full 103,00 in one place, with the interest
    // and the fine's rate beside it.
    EXPECT_EQ(scalar("select VALOR || '|' || VALOR_JUROS || '|' || TAXA_MULTA || '|' || "
                     "DIAS_PG || '|' || DOC from (select P.*, M.NUM_DOCUMENTO as DOC from "
                     "LANCAMENTO_A_RECEBER_PG P join CAIXA_MOVIMENTO M on M.ID = "
                     "P.ID_CAIXA_MOVIMENTO where P.ID_LANCAMENTO_A_RECEBER = 1)")
                  .toString(),
              "103.00|1.00|2.00000|-10|DOC-1 -PARC.1/1");
    EXPECT_DOUBLE_EQ(receivable(3, "TOTAL_DESCONTO").toDouble(), 3);
    // The saved balance counts the principal rows and the charges row alike: 100,00 + 3,00 +
    // 200,00 + 297,00 = 600,00.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        600);
    // The charges' row holds part of the 103,00 payment: it is not removed alone, as its
    // principal row is not.
    const int juros = scalar("select ID from BANCO_CONTA_EXTRATO where DESCRICAO starting with "
                             "'JUROS/'").toInt();
    const int principal = scalar("select ID from BANCO_CONTA_EXTRATO where VALOR_CREDITO = 100")
                              .toInt();
    // A snapshot taken before the two attempts. Comparing it afterwards shows that a refusal
    // changed nothing in the money tables, which the return value alone would not prove.
    const QStringList extrato = moneyTables();
    messages->clear();
    EXPECT_FALSE(bankingData().ExcluirLancamentoExtrato(juros));
    EXPECT_EQ(messages->texts(),
              QStringList({QString("Atenção...\nEste lançamento traz os juros do lançamento %1 "
                                   "do extrato, que é o recebimento de uma conta a receber: "
                                   "estorne o pagamento em Contas à Receber. Nada foi excluído.")
                               .arg(principal)}));
    EXPECT_FALSE(bankingData().ExcluirLancamentoExtrato(principal));
    EXPECT_EQ(moneyTables(), extrato);
    EXPECT_TRUE(QFile::exists(TfLancamentosAReceber_BaixaEmLote::arquivoLista()));
    // The list was searched again: every listed receivable is settled now.
    EXPECT_EQ(form.LTotalSaldo->text(), "R$ 0,00");
}

// A batch into the bank dated four days back, before days whose balances are saved: each of
// those days counts it, and its reversal takes back the principal, the charges row and what
// they did to the saved balances. 100,00 due ten days back paid four days back is six days
// late: 6 x (3 % / 30) x 100,00 = 0,60 of interest and 2 % = 2,00 of fine, 102,60 in all.
TEST_F(ReceivablesScreenTest, ABankBatchBeforeSavedDaysCountsInThemAndItsReversalLeavesNoTrace)
{
    const QDate pago = kHoje.addDays(-4);
    anAccountWithSavedDays();
    // The payment is dated four days back, so a cash has to be open on that date for its movement.
    anOpenCash(pago);
    aReceivable(1, 100, kHoje.addDays(-10));
    // Taken once the account and the cash are set up and before the batch, so the final comparison
    // covers only what the batch and its reversal did.
    const QStringList antes = moneyTables();

    TfLancamentosAReceber form;
    openOn(form);
    onOtherDialog = [&](QDialog *d) {
        auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d);
        if (!lote)
            return int(QDialog::Rejected);
        showWindow(lote);
        typeDate(lote->edtDataRecebimento, pago);
        // The charges are worked out again for the typed date before the rows are marked and
        // saved, so six days of interest are recorded and not the ten up to today.
        UserInput::clickOn(lote->sbRecalcular);
        UserInput::clickOn(lote->sbMTodos);
        UserInput::clickOn(lote->rgTipoParam->button(1));
        choose(lote->dblTipoRecebimento, "DINHEIRO");
        choose(lote->DBLCBOxIDContaBancaria, "5678-9");
        choose(lote->cboxPlanoJuros, "APURACAO");
        UserInput::clickOn(lote->bbGravar);
        return lote->result();
    };
    UserInput::clickOn(form.sbBaixarEmLote);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // Ordered by key, the rows show how they were written: first the principal, then the charges,
    // 0,60 + 2,00 = 2,60.
    EXPECT_EQ(scalar("select list(VALOR_CREDITO, ';') from (select * from BANCO_CONTA_EXTRATO "
                     "where DATA = :pa0 order by ID)",
                     {pago})
                  .toString(),
              "100.00;2.60");
    // 1.000,00 + 102,60 = 1.102,60 on the payment day; 1.102,60 - 200,00 = 902,60 after it.
    EXPECT_EQ(savedBalances(), "2026-04-15=1000.00 2026-04-16=1102.60 2026-04-18=902.60");

    ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", 1));
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 0) << messages->texts().join("|").toStdString();
    // The saved balances must return to their former figures too, not merely the payment and
    // statement rows disappear.
    EXPECT_EQ(moneyTables(), antes);
}

// The receivables batch refuses a discount above the balance as the payables batch does, and
// the row's own figures stay in the list to be corrected.
TEST_F(ReceivablesScreenTest, TheBatchRefusesADiscountAboveTheBalanceWritingNothing)
{
    aReceivable(1, 100, kHoje);
    // The last two arguments make this instalment 2 of 3, which the refusal has to quote so the
    // user can find the row.
    aReceivable(2, 80, kHoje.addDays(5), "M", 0, 2, 3);
    TfLancamentosAReceber form;
    openOn(form);
    onOtherDialog = [&](QDialog *d) {
        auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d);
        if (!lote)
            return int(QDialog::Rejected);
        showWindow(lote);
        ClientDataSet *rows = lote->cds_Baixar;
        EXPECT_TRUE(rows->locate("ID", 2));
        // recNo counts from 1 and the grid's rows from 0, hence the subtraction. The discount is
        // one cent more than the 80,00 owed.
        UserInput::typeInCell(lote->GridMarcar, rows->recNo() - 1, "Desconto", "80,01");
        // The valid 100,00 row is marked as well, to show that one bad row stops the whole batch
        // before anything is written.
        UserInput::clickOn(lote->sbMTodos);
        choose(lote->dblTipoRecebimento, "DINHEIRO");
        UserInput::clickOn(lote->bbGravar);
        EXPECT_TRUE(lote->isVisible());
        // 80,00 - 80,01 = -0,01: refused with the row's instalment 2 of 3.
        EXPECT_TRUE(rows->locate("ID", 2));
        EXPECT_EQ(rows->fieldByName("Valor_Pagar")->displayText(), "-0,01");
        // The refused save does not close the dialog, so the handler ends it itself with a
        // rejection.
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(form.sbBaixarEmLote);
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nNão é permitido pagamento menor ou igual a zero (0).\n"
                          "CLIENTE UM - Documento DOC-1, parcela 2/3, vencimento "
                          + kHoje.addDays(5).toString("dd/MM/yyyy")});
    // Zero payments includes receivable 1, which had nothing wrong: the amounts are checked before
    // the first row is saved.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 0);
    EXPECT_TRUE(windowTexts.isEmpty());
}

TEST_F(ReceivablesScreenTest, TheBatchRecalculatesForANewDateAndSavesNothingUnmarked)
{
    aReceivable(1, 100, kHoje.addDays(-10));
    TfLancamentosAReceber_BaixaEmLote lote;
    TfLancamentosAReceber form;
    openOn(form);
    // The batch is shown directly, without the screen's button, and after the search, so that
    // there is a listing for it to take its row from.
    lote.show();
    ClientDataSet *rows = lote.cds_Baixar;
    ASSERT_EQ(rows->recordCount(), 1);
    // Received on the due date itself there are no late days, so the interest goes to zero and the
    // amount back to 100,00.
    typeDate(lote.edtDataRecebimento, kHoje.addDays(-10));
    UserInput::clickOn(lote.sbRecalcular);
    EXPECT_TRUE(windowTexts.contains("Recalculo efetuado com sucesso !!! "))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(rows->fieldByName("Juros")->asFloat(), 0);
    EXPECT_EQ(rows->fieldByName("Valor_Pagar")->asFloat(), 100);
    // Inverting marks the row, inverting again unmarks it.
    UserInput::clickOn(lote.sbInverter);
    EXPECT_EQ(rows->fieldByName("Marcar")->asString(), "S");
    UserInput::clickOn(lote.sbInverter);
    choose(lote.dblTipoRecebimento, "DINHEIRO");
    // With no row marked, saving still closes the dialog as confirmed, but it writes no payment
    // and shows no closing message of the batch.
    UserInput::clickOn(lote.bbGravar);
    EXPECT_TRUE(lote.bConfirmar);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_FALSE(windowTexts.join("|").contains("PROCESSO"));
}

TEST_F(ReceivablesScreenTest, TheBulkChangeOpensFromTheScreenAndTheListFollows)
{
    aReceivable(1, 100, kHoje);
    TfLancamentosAReceber form;
    openOn(form);
    onOtherDialog = [&](QDialog *d) {
        auto *alterar = qobject_cast<TfAlterarVariosCR *>(d);
        if (!alterar)
            return int(QDialog::Rejected);
        showWindow(alterar);
        // The bulk change has its own search; rows must be listed there before they can be marked
        // and given a new date.
        UserInput::clickOn(alterar->bbLocalizar);
        UserInput::clickOn(alterar->sbMTodos);
        typeDate(alterar->edtNovoVencimento, kHoje.addDays(20));
        UserInput::clickOn(alterar->bbGravar);
        return alterar->result();
    };
    UserInput::clickOn(form.sbAlterarVariosCR);
    // Checked first in the table and then in the list, which must show the new date without
    // another search. The new date is still inside the period, so the row stays listed.
    EXPECT_EQ(receivable(1, "DT_VENCIMENTO").toDate(), kHoje.addDays(20));
    EXPECT_EQ(receivablesData().cdsConsulta_A_Receber->fieldByName("DT_VENCIMENTO")->asDate(),
              kHoje.addDays(20));
}

TEST_F(ReceivablesScreenTest, EditingOpensTheEntryDialogAndAnEmptyListRefusesEveryOperation)
{
    TfLancamentosAReceber form;
    openOn(form);
    // With nothing listed there is no current receivable, so each operation has to stop with its
    // own message. The exact list below also fixes their order and rules out a second message from
    // the same key.
    press(form, Qt::Key_F1);
    press(form, Qt::Key_F2);
    press(form, Qt::Key_F3);
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.sbRelResumoPeriodo);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nNenhum Registro para ser Pago / Baixado.",
                           "Atenção...\nNenhum Registro para ser Alterado.",
                           "Atenção...\nNenhum Registro para ser Excluido.",
                           "Nenhum registro a ser visualizado.",
                           "Atenção... Nenhum registro a ser visualizado."}));

    aReceivable(1, 100, kHoje);
    // The receivable was inserted straight into the table, so the list shows it only after a
    // search.
    UserInput::clickOn(form.bbLocalizar);
    onOtherDialog = [&](QDialog *d) {
        auto *cad = qobject_cast<TfLancamentosAReceberCad *>(d);
        if (!cad)
            return int(QDialog::Rejected);
        showWindow(cad);
        // The dialog must open on the existing record: in insert mode, saving would add a second
        // receivable instead of changing this one.
        EXPECT_FALSE(cad->bInserir);
        type(cad->DBEditValor, "150,00");
        UserInput::clickOn(cad->bbGravar);
        return cad->result();
    };
    press(form, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    EXPECT_DOUBLE_EQ(receivable(1, "VALOR").toDouble(), 150);
    // The footer is worked out again after the dialog closes, so it shows the new 150,00 and not
    // the 100,00 first listed.
    EXPECT_EQ(form.LTotalAReceber->text(), "R$ 150,00");
}

namespace {

// A real-estate module that knows one rent contract and records the receipts it prints.
class AluguelComRecibo : public ReceivableSettlement::ServicosAluguel
{
public:
    // Only note 55 belongs to a contract. The two keys are filled in either case, so a caller must
    // go by the result and not by the keys.
    bool contrato(int, int numNota, int &idContrato, int &idImovel) override
    {
        idContrato = 70;
        idImovel = 80;
        return numNota == 55;
    }
    void inserirContasProprietario(int, int, int, const QString &) override {}
    // Reports success without doing anything, so a reversal would not be held up by this
    // stand-alone module.
    bool estornarContasProprietario(int, int, int) override { return true; }
    void imprimirRecibo(int, int idCliente, const QDate &pagamento) override
    {
        // Each printed receipt leaves one entry of customer and payment date, which lets the test
        // compare both the number of receipts and their content.
        recibos << QStringLiteral("%1@%2").arg(idCliente).arg(pagamento.toString(Qt::ISODate));
    }
    QStringList recibos;
};

} // namespace

TEST_F(ReceivablesScreenTest, ARentReceivablePrintsTheRentReceiptAndAnOrdinaryOneThePaymentReceipt)
{
    AluguelComRecibo aluguel;
    // Registers a pointer to a local object, so it has to be withdrawn before that object goes out
    // of scope.
    ReceivableSettlement::ServicosAluguel::definir(&aluguel);
    // Both receivables carry note 55, which has a contract; they differ in type, A against M, so
    // it is the type that decides which receipt is printed.
    aReceivable(1, 100, kHoje, "A", 55);
    aReceivable(2, 80, kHoje, "M", 55);
    TfLancamentosAReceber form;
    openOn(form);
    for (int id : {1, 2}) {
        ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", id));
        pay(form, QString());
        ASSERT_TRUE(receivablesData().cdsConsulta_A_Receber->locate("ID", id));
        press(form, Qt::Key_F4);
        UserInput::clickOn(form.tbtnImprimir);
        // Back to the list, so that the next round can locate and pay its receivable from there.
        press(form, Qt::Key_F4);
    }
    ReceivableSettlement::ServicosAluguel::definir(nullptr);
    // The rent receipt goes through the module and opens no preview; the ordinary one does the
    // opposite, so one entry and one preview account for the two prints.
    EXPECT_EQ(aluguel.recibos, QStringList({"1@2026-04-20"}));
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("80,00"));
}

TEST_F(ReceivablesScreenTest, ABatchRowThatFailsLeavesNothingOfItAndEndsTheBatch)
{
    // The statement refuses the second row's principal, after its movement was written.
    db().execute("create exception E_EXTRATO_RECUSADO 'extrato recusado'");
    // The trigger refuses just the 200,00 credit, so the first row goes through and the failure
    // falls in the middle of the batch. The exception is created first because the trigger refers
    // to it.
    db().execute("create trigger TEST_RECUSA_EXTRATO for BANCO_CONTA_EXTRATO before insert as "
                 "begin if (new.VALOR_CREDITO = 200) then exception E_EXTRATO_RECUSADO; end");
    aReceivable(1, 100, kHoje);
    aReceivable(2, 200, kHoje);
    aReceivable(3, 300, kHoje);
    TfLancamentosAReceber form;
    openOn(form);
    onOtherDialog = [&](QDialog *d) {
        auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d);
        if (!lote)
            return int(QDialog::Rejected);
        showWindow(lote);
        // No plan for charges is chosen: the three are due today, so there is neither interest nor
        // fine to post.
        UserInput::clickOn(lote->sbMTodos);
        UserInput::clickOn(lote->rgTipoParam->button(1));
        choose(lote->dblTipoRecebimento, "DINHEIRO");
        choose(lote->DBLCBOxIDContaBancaria, "5678-9");
        UserInput::clickOn(lote->bbGravar);
        return lote->result();
    };
    UserInput::clickOn(form.sbBaixarEmLote);
    EXPECT_TRUE(messages->contains("extrato recusado")) << messages->texts().join("|").toStdString();
    // The row saved before the failure stays, the failing one is undone, and the third, which the
    // statement would have accepted, is not attempted.
    EXPECT_EQ(payments(1), 1);
    EXPECT_EQ(payments(2), 0);
    EXPECT_EQ(payments(3), 0);
    // The movement of the second row had already been written when the statement refused it. A
    // single movement left shows that a row is saved or undone as a whole.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'CLIENTE UM'"), 1);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 1);
    EXPECT_DOUBLE_EQ(receivable(2, "TOTAL_PAGO").toDouble(), 0);
    // The closing message counts the rows actually settled: one, not the three marked.
    EXPECT_TRUE(windowTexts.contains(
        "PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(1 Registros baixados.)"));
}

// The list of a long period comes in parts: its first rows show at once and the rest is read
// while the screen is idle. Whatever a user does at once on it (sums, a batch settlement, a
// search by key, an order) must work on every listed receivable, never on the part read so far.
class ReceivablesReadingTest : public ReceivablesScreenTest
{
protected:
    // Must stay above the number of rows the first reading brings, or there is nothing left to
    // come. The totals written out in the tests are worked out for 400, so they change with it.
    static constexpr int kParcelas = 400;

    // Receivable i (1..400) is worth i reais and falls due on one of the 61 days around today
    // (day -30 + i mod 61); one in four is settled in full.
    void aLongPeriod()
    {
        // One block run by the database inserts the rows in a loop, without a round trip for each.
        // Receivable 61 falls on day -30, 21/03/2026, as 61 mod 61 is 0, and receivable 60 on day
        // +30, 20/05/2026.
        db().execute(QString("execute block as declare i integer = 1; begin "
                             "while (i <= %1) do begin "
                             "insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, "
                             "ID_VENDEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
                             "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                             "DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                             "TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, "
                             "NUM_DOCUMENTO) values (:i, 1, 1, 1, 1, 0, %2, 'M', 0, 1, 1, "
                             "date '2026-02-01', dateadd(mod(:i, 61) day to date '2026-03-21'), "
                             ":i, iif(mod(:i, 4) = 0, :i, 0), 0, 0, 0, 0, 0, 0, 'DOC-' || :i); "
                             "i = i + 1; end end")
                         .arg(kParcelas)
                         .arg(kUsuario));
    }

    // Searches the 61 days around today as a user does, and checks the list is still coming.
    void searchThePeriod(TfLancamentosAReceber &form)
    {
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on but is already marked as failed.
        ASSERT_EQ(form.dtpInicio->date(), kHoje.addDays(-30));
        ASSERT_EQ(form.dtpFinal->date(), kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
        ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
        ASSERT_TRUE(ds->active());
        // Without rows still to come this test would prove nothing.
        ASSERT_TRUE(ds->canFetchMore());
        // Compares the part read so far, not the size of the whole listing, with the number of
        // receivables.
        ASSERT_LT(ds->fetchedRecordCount(), kParcelas);
    }

    void openTheScreen(TfLancamentosAReceber &form)
    {
        // The rows go in before the screen opens, so its first listing already finds a long period
        // to read.
        aLongPeriod();
        openScreen(form, "ac_mov_lancamentosareceber");
        form.resize(kPageArea);
    }
};

// A clerk's search by a customer (name, CPF typed bare, code), a document or a sale's number
// reaches the instalments through the indexes the upgrade makes: the engine reads about the
// rows it lists, not the 400 of the period nor the 300 customers.
TEST_F(ReceivablesReadingTest, TheFieldSearchesReadTheirInstalmentsThroughIndexes)
{
    aLongPeriod();
    // Customers 2 to 301, each with a CPF made from its key: customer 151 gets 000.000.151-00, the
    // number two of the cases look for.
    db().execute("execute block as declare i integer = 2; begin "
                 "while (i <= 301) do begin "
                 "insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, CPF, "
                 "ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                 "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) values "
                 "(:i, 1, 1, 'FREGUES ' || :i, 'FREGUES ' || :i, '000.000.' || lpad(:i, 3, '0') "
                 "|| '-00', 3550308, 1, 'F', -1, -1, 0, 0, 0, 0, 1); "
                 "i = i + 1; end end");
    // Instalments 1 to 300 go to customers 2 to 301, one each; every four share a sale.
    db().execute("update LANCAMENTO_A_RECEBER set ID_CLIENTE = ID + 1 where ID <= 300");
    // Whole-number division puts four in a sale: 121 to 124 give 30 + 1 = 31, and 125 starts sale
    // 32.
    db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = (ID - 1) / 4 + 1");
    TfLancamentosAReceber form;
    openScreen(form, "ac_mov_lancamentosareceber");
    UserInput::clickOn(form.rgTipoPesquisa->button(1));
    struct Caso
    {
        const char *campo, *tipo, *texto;
        QStringList ids;
    };
    // Customer 151 owns instalment 150, so four ways of naming the customer lead to the same row.
    // Lower-case text and a CPF without its punctuation must match the stored form without falling
    // back to reading the whole table.
    const Caso casos[] = {
        {"Nome do Cliente", "igual", "fregues 151", {"150"}},
        {"CPF do Cliente", "igual", "00000015100", {"150"}},
        {"CPF do Cliente", "igual", "000.000.151-00", {"150"}},
        {"ID do Cliente", "igual", "151", {"150"}},
        {"Número do Documento", "igual", "doc-123", {"123"}},
        {"ID do Cupom", "igual", "31", {"121", "122", "123", "124"}},
    };
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    for (const Caso &c : casos) {
        // What the list was still reading when idle (the screen's first listing, the last
        // search) is read before the count starts, and a search's own rows all after it.
        QTRY_VERIFY_WITH_TIMEOUT(!ds->canFetchMore(), 20000);
        // The counters are compared as differences, so what was read before this case does not
        // weigh on it.
        const qint64 parcelas = rowsRead("LANCAMENTO_A_RECEBER"), clientes = rowsRead("CLIENTE");
        choose(form.cbxCampos, QString::fromUtf8(c.campo));
        choose(form.cboxTipoConsulta, QString::fromUtf8(c.tipo));
        UserInput::type(form.edtPesquisa, QString::fromUtf8(c.texto));
        UserInput::clickOn(form.bbLocalizar);
        const QString onde = QStringLiteral("%1 %2 \"%3\"").arg(c.campo, c.tipo, c.texto);
        // The wait lets the event loop run, and that is what allows the idle reading to finish.
        // Counting earlier would miss rows the search still has to read.
        QTRY_VERIFY_WITH_TIMEOUT(!ds->canFetchMore(), 20000);
        QStringList ids;
        for (ds->first(); !ds->eof(); ds->next())
            ids << ds->fieldByName("ID")->asString();
        // The listing is not ordered by key, so the keys are sorted before they are compared with
        // the expected ones.
        ids.sort();
        EXPECT_EQ(ids, c.ids) << onde.toStdString();
        // The cases list one or four rows; fewer than 20 read leaves room for the engine's extra
        // visits and is still far from a scan of the 400 instalments or 300 customers.
        EXPECT_LT(rowsRead("LANCAMENTO_A_RECEBER") - parcelas, 20) << onde.toStdString();
        EXPECT_LT(rowsRead("CLIENTE") - clientes, 20) << onde.toStdString();
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}

TEST_F(ReceivablesReadingTest, TheTotalsFollowTheRowsShownAndEndOnTheWholePeriod)
{
    TfLancamentosAReceber form;
    openTheScreen(form);
    searchThePeriod(form);
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;
    // While the rest comes, the footer speaks of the rows the list shows: worked out here from
    // their keys (receivable i is worth i, paid in full when i is a multiple of 4).
    const auto porChave = [ds](int linhas) {
        // Sums whole reais from the keys alone, so the expected figures do not come from the
        // amounts the screen itself added up.
        qint64 valor = 0, pago = 0;
        for (int r = 0; r < linhas; ++r) {
            const int id = ds->valueAt(r, ds->fieldByName("ID")).toInt();
            valor += id;
            pago += id % 4 == 0 ? id : 0;
        }
        return std::pair{valor, pago};
    };
    // Nothing between the search and the next checks may let the event loop run: the idle reading
    // would bring more rows, and the figures would no longer describe the same part.
    const int mostradas = form.Grid->model()->rowCount();
    EXPECT_EQ(mostradas, ds->fetchedRecordCount());
    EXPECT_EQ(form.LQtdLancamentos->text(), QString::number(mostradas));
    const auto [valor, pago] = porChave(mostradas);
    EXPECT_EQ(form.LTotalAReceber->text(), Format::formatFloat("R$ #,##0.00", double(valor)));
    EXPECT_EQ(form.LTotalRecebido->text(), Format::formatFloat("R$ #,##0.00", double(pago)));
    EXPECT_EQ(form.LTotalSaldo->text(), Format::formatFloat("R$ #,##0.00", double(valor - pago)));
    // The suffix tells the user that the count is not final yet; it must be gone once the last
    // part is read.
    EXPECT_TRUE(form.StatusPanel1->text().endsWith(" (carregando...)"));

    // Idle, the screen reads the rest: 1 + ... + 400 = 80 200,00 listed; the multiples of 4,
    // 4 x (1 + ... + 100) = 20 200,00, received; 60 000,00 still to receive.
    QTRY_VERIFY_WITH_TIMEOUT(!ds->canFetchMore(), 20000);
    EXPECT_EQ(form.Grid->model()->rowCount(), kParcelas);
    EXPECT_EQ(form.LQtdLancamentos->text(), "400");
    EXPECT_EQ(form.LTotalAReceber->text(), "R$ 80.200,00");
    EXPECT_EQ(form.LTotalRecebido->text(), "R$ 20.200,00");
    EXPECT_EQ(form.LTotalSaldo->text(), "R$ 60.000,00");
    EXPECT_EQ(form.StatusPanel1->text(), "Quantidade de Registros : 400");
    screenshotIfAsked(&form, "LancamentosAReceber-lido");
    // In due-date order, as one reading gives it.
    QDate anterior;
    for (int r = 0; r < kParcelas; ++r) {
        const QDate d = ds->valueAt(r, ds->fieldByName("DT_VENCIMENTO")).toDate();
        // Equal dates are allowed, since 400 receivables share 61 days. The first comparison is
        // with a null date, which sorts before any valid one, so it cannot fail.
        ASSERT_FALSE(d < anterior) << r;
        anterior = d;
    }
}

TEST_F(ReceivablesReadingTest, ABatchSettlementOpenedAtOnceListsEveryOpenReceivable)
{
    // No charges, so that the amounts to receive are the balances.
    db().execute("update CONFIGURACOES_GERAIS set CONTA_RECEBER_JUROS = 0, "
                 "CONTA_RECEBER_MULTA = 0 where ID_EMPRESA = 1");
    TfLancamentosAReceber form;
    openTheScreen(form);
    QString totais;
    onOtherDialog = [&](QDialog *d) {
        if (auto *lote = qobject_cast<TfLancamentosAReceber_BaixaEmLote *>(d)) {
            // Only the totals label is read, and the dialog is then rejected, so nothing is
            // settled.
            showWindow(lote);
            totais = lote->lblTotais->text();
        }
        return int(QDialog::Rejected);
    };
    searchThePeriod(form);
    // Clicked right after the search, with no wait for the idle reading, so the batch has to bring
    // in the remaining rows by itself.
    UserInput::clickOn(form.sbBaixarEmLote);
    // 300 open receivables, 80 200,00 less the 20 200,00 of the settled ones.
    EXPECT_EQ(totais, "Quantidade Registros (300)  Total Saldo à Receber :R$ 60.000,00");
}

TEST_F(ReceivablesReadingTest, ASearchByKeyTheReportAndAnOrderAtOnceSeeEveryRow)
{
    TfLancamentosAReceber form;
    openTheScreen(form);
    ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber;

    // Receivable 60 falls due on the last day: the last part read.
    searchThePeriod(form);
    // Day -30 + 60 is the last of the period, and the list is in due-date order, so this key is
    // not among the rows read at first.
    type(form.edtFiltroID, "60");
    UserInput::clickOn(form.sbFiltraID);
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 60);
    EXPECT_FALSE(messages->contains("Nenhum registro encontrado para o Filtro !"));

    // The period's report counts and sums every receivable.
    searchThePeriod(form);
    UserInput::clickOn(form.sbRelResumoPeriodo);
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Quantidade de registros : 400"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Saldo a Receber :\\s+60.000,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total V.Original :\\s+80.200,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Recebido :\\s+20.200,00")));

    // Ordered by value with a click on its title: 1,00 first, 400,00 last. (An order kept
    // on the list reads the next search whole, so this comes last.)
    searchThePeriod(form);
    QHeaderView *titulos = form.Grid->horizontalHeader();
    const int coluna = form.Grid->dataModel()->columnOf("VALOR");
    ASSERT_GE(coluna, 0);
    // The column must be in view, because the click position is measured in the visible part of
    // the header.
    form.Grid->scrollTo(form.Grid->model()->index(0, coluna));
    // The click lands in the middle of the title, away from the borders, where a press would take
    // hold of the column's width instead of ordering.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna)
                                 + titulos->sectionSize(coluna) / 2,
                             titulos->height() / 2));
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(ds->recordCount(), kParcelas);
    ds->last();
    // The order is by number: compared as text, 99,00 would come last and not 400,00. It also
    // spans the whole period, as 400 is the highest key inserted.
    EXPECT_EQ(ds->fieldByName("ID")->asInteger(), kParcelas);
}
