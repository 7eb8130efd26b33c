// The payables screen as a user drives it: searching, paying into the cash book or from a
// bank account with an own cheque, the security days, authorisation, reversing, deleting.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "finance/accounts/payables/PayablesData.h"
#include "support/Screenshots.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/payables/LancamentosAPagar.h"
#include "finance/accounts/payables/LancamentosAPagarCad.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the payables screen through keys, clicks and typed text, then checks the outcome in the
// database, in the data sets and in the messages shown. Tests usually seed payables, call openOn()
// to list them and use startPayment() or pay() to settle the current row, while the onScreenDialog
// handler answers the dialogs that open on the way. Tests that need another answer replace that
// handler, and masterPassword and destino hold the replies, so these must be set before the key
// that brings the dialog up. Since actions work on the current record, the tests locate the row
// they mean before pressing a key.
class PayablesScreenTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        onScreenDialog = [this](QDialog *d) {
            // An empty optional means the dialog is not one of the settlement's, and it is then
            // closed as rejected. Tests that install their own handler and still need to pay fall
            // back on the same call.
            if (const std::optional<int> resposta = answerSettlement(d))
                return *resposta;
            return int(QDialog::Rejected);
        };
    }

    // Lists what is due from 30 days before kHoje to 30 days after it, replacing the period the
    // screen proposes by itself. Payables must be inserted before this call to be in the list.
    void openOn(TfLancamentosAPagar &form)
    {
        openScreen(form, "ac_mov_lancamentosapagar");
        form.resize(kPageArea);
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
    }

    // Starts a payment of the current payable, chooses the payment type and types the amount.
    void startPayment(TfLancamentosAPagar &form, const QString &valor = QString())
    {
        press(form, Qt::Key_F1);
        choose(form.dblTipoPagamento, "DINHEIRO");
        if (!valor.isEmpty())
            leave(form.Pagamento->DBEditAPagar, valor);
    }

    void pay(TfLancamentosAPagar &form, const QString &valor, int onde = 0)
    {
        startPayment(form, valor);
        // Here 0 sends the payment to the cash book and 1 to the bank account. It is written on
        // each call, so a bank choice made earlier does not carry over to a later payment.
        destino = onde;
        press(form, Qt::Key_F6);
    }
};

// As the receivables do, the screen opens on what is due this month and the next.
TEST_F(PayablesScreenTest, ItOpensOnWhatIsDueThisMonthAndTheNext)
{
    // Payables 1 and 4 lie one day outside the period on either side, while 2 and 3 lie on its
    // first and last day, so a limit off by a single day changes the list. openOn() is not used,
    // as it would type over the dates under test.
    aPayable(1, 10, QDate(2026, 3, 31));
    aPayable(2, 20, QDate(2026, 4, 1));
    aPayable(3, 30, QDate(2026, 5, 31));
    aPayable(4, 40, QDate(2026, 6, 1));
    TfLancamentosAPagar form;
    openScreen(form, "ac_mov_lancamentosapagar");
    EXPECT_EQ(form.dtpInicio->date(), QDate(2026, 4, 1));
    EXPECT_EQ(form.dtpFinal->date(), QDate(2026, 5, 31));
    QStringList ids;
    ClientDataSet *ds = payablesData().cdsConsulta_A_Pagar;
    for (ds->first(); !ds->eof(); ds->next())
        ids << ds->fieldByName("ID")->asString();
    EXPECT_EQ(ids, (QStringList{"2", "3"}));
}

TEST_F(PayablesScreenTest, ADiscountRateProposesTheAmountAndTheCapRefusesOneCentMore)
{
    aPayable(1, 250, kHoje.addDays(3));
    TfLancamentosAPagar form;
    openOn(form);
    ASSERT_EQ(payablesData().cdsConsulta_A_Pagar->recordCount(), 1);
    EXPECT_EQ(form.LTotalSaldo->text(), "R$ 250,00");

    startPayment(form);
    EXPECT_EQ(form.DBLboxPlano_Contas->currentText(), "DESPESAS DIVERSAS");
    // 10% of 250 is 25, so 225 is proposed and nothing is left over.
    leave(form.Pagamento->EditTXDesc, "10");
    EXPECT_EQ(form.Pagamento->EditVLDesc->text(), "25,00");
    EXPECT_EQ(form.Pagamento->DBEditAPagar->text(), "225,00");
    EXPECT_EQ(form.Pagamento->edtSaldoARestar->text(), "0,00");
    // With the discount of 25 still in place, 225,01 would settle 250,01 of a 250,00 balance: one
    // cent too much.
    leave(form.Pagamento->DBEditAPagar, "225,01");
    press(form, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                   "acréscimo em Juros ou Multa."));
    EXPECT_EQ(payments(1), 0);
    // The refusal leaves the payment open with its discount, so correcting the amount is enough
    // and F1 is not pressed again.
    leave(form.Pagamento->DBEditAPagar, "225,00");
    screenshotIfAsked(&form, "LancamentosAPagar-pagar");
    press(form, Qt::Key_F6);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    // The cash movement is debited with the 225 that left the cash, while the discount of 25 stays
    // on the payment row.
    EXPECT_EQ(scalar("select P.PARCELA_PG || '|' || P.VALOR || '|' || P.VALOR_DESCONTO || '|' || "
                     "M.VALOR_DEBITO || '|' || M.TIPO || '|' || P.ID_PLANO_CONTA from "
                     "LANCAMENTO_A_PAGAR_PG P join CAIXA_MOVIMENTO M on M.ID = P.ID_CAIXA_MOVIMENTO")
                  .toString(),
              "1|225.00|25.00|225.00|D|3");
    EXPECT_EQ(auditRows().filter("Lancamento_A_Pagar_PG").size(), 1);
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_DESCONTO").toDouble(), 25);
    // Settled because 225 paid plus 25 of discount cover the whole 250, although less than the
    // face value was paid.
    EXPECT_EQ(payablesData().cdsConsulta_A_Pagar->fieldByName("xSaldado")->asString(), "Sim");
    press(form, Qt::Key_F1);
    EXPECT_TRUE(messages->contains("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
}

// The limit counts in both directions from today: 20 days ahead or behind passes without a
// question, 21 asks for the password. Payments of 10 against a payable of 500 keep the balance
// from getting in the way.
TEST_F(PayablesScreenTest, TheSecurityDaysPassExactlyAndAskThePasswordOneDayMore)
{
    aPayable(1, 500, kHoje);
    TfLancamentosAPagar form;
    openOn(form);
    for (const int dias : {20, -20}) {
        startPayment(form, "10,00");
        typeDate(form.JvDBDateEditPagamento, kHoje.addDays(dias));
        masterPassword = "";
        press(form, Qt::Key_F6);
        EXPECT_FALSE(messages->contains("Os dias de segurança")) << dias;
    }
    EXPECT_EQ(payments(1), 2);
    for (const int dias : {21, -21}) {
        // Both lists are emptied on each pass, because the message for -21 is the same as for 21
        // and the first would otherwise satisfy the second check.
        messages->clear();
        windowTexts.clear();
        startPayment(form, "10,00");
        typeDate(form.JvDBDateEditPagamento, kHoje.addDays(dias));
        press(form, Qt::Key_F6);
        // The difference is shown without its sign, so a date 21 days back also reads (21).
        EXPECT_TRUE(messages->contains("Diferença de dias comparado a hoje : (21)")) << dias;
        EXPECT_EQ(windowTexts, QStringList{"OPERAÇÃO ABORTADA !!!\nSenha incorreta."});
        EXPECT_EQ(payments(1), 2);
        // Drops the refused payment, which is still being edited, so that the next startPayment()
        // begins a new one.
        press(form, Qt::Key_F5);
    }
    // The same 21 days as before; only the password differs, so the third payment shows that it
    // was the password that held the others back.
    masterPassword = "654321";
    startPayment(form, "10,00");
    typeDate(form.JvDBDateEditPagamento, kHoje.addDays(21));
    press(form, Qt::Key_F6);
    EXPECT_EQ(payments(1), 3);
}

TEST_F(PayablesScreenTest, ThroughTheBankWithAnOwnChequeAndItsReversal)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 100, 150)");
    // Cheque 105 lies within the book's range of 100 to 150, and the book ties it to bank account
    // 1. Its value of 300 is the amount paid below.
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (5, 1, 1, 7, "
                 "105, :pa0, :pa0, 300, 'FORNECEDOR UM', 'A')",
                 {kHoje});
    aPayable(1, 500, kHoje.addDays(2));
    TfLancamentosAPagar form;
    openOn(form);

    // A typed key that names no cheque is refused and clears the fields.
    startPayment(form, "300,00");
    UserInput::scan(form.DBEditIDCheque, "77");
    EXPECT_TRUE(messages->contains("Atenção...\nID do cheque não encontrado."));
    // 0 stands for no cheque; the refused key must not stay in the field and end up on the
    // payment.
    EXPECT_EQ(form.DBEditIDCheque->text(), "0");
    UserInput::scan(form.DBEditIDCheque, "5");
    EXPECT_EQ(form.edtNumCheque->text(), "105");
    EXPECT_EQ(form.edtContaCheque->text(), "5678-9");
    destino = 1;
    press(form, Qt::Key_F6);
    ASSERT_EQ(payments(1), 1) << messages->texts().join("|").toStdString();
    EXPECT_EQ(extratoTitulo, "Movimento de Conta Bancária ( Débito )");
    // The cash book still gets a movement, but with zero credit and zero debit, since the money
    // leaves through the bank. The 300 appears on the statement row checked next.
    EXPECT_EQ(scalar("select M.VALOR_CREDITO || '|' || M.VALOR_DEBITO || '|' || M.NUM_DOCUMENTO "
                     "|| '|' || P.ID_CHEQUE_INTERNO from LANCAMENTO_A_PAGAR_PG P join "
                     "CAIXA_MOVIMENTO M on M.ID = P.ID_CAIXA_MOVIMENTO")
                  .toString(),
              "0.00|0.00|EXTRATO BANCO/V.22/04/2026 P.Nº1/1 NF-1|5");
    EXPECT_EQ(scalar("select E.TIPO || '|' || E.VALOR_DEBITO || '|' || E.NUM_CHEQUE || '|' || "
                     "E.DESCRICAO from BANCO_CONTA_EXTRATO E join LANCAMENTO_A_PAGAR_PG P on "
                     "P.ID_BANCO_CONTA_EXTRATO = E.ID")
                  .toString(),
              "D|300.00|105|FORNECEDOR UM");
    // The account had no earlier balance in this test, so the single debit of 300 brings the day
    // to -300.
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        -300);

    // A second payment into the cash takes number 2.
    pay(form, "50,00");
    ASSERT_EQ(payments(1), 2);
    press(form, Qt::Key_F4);
    ClientDataSet *pg = payablesData().cdsLancamento_A_Pagar_PG;
    ASSERT_EQ(pg->recordCount(), 2);
    // Clicking a payment shows its cheque.
    pg->locate("PARCELA_PG", 1);
    clickRow(form.JvDBUltimGrid3, form.JvDBUltimGrid3->currentIndex().row());
    EXPECT_EQ(form.edtNumCheque->text(), "105");
    screenshotIfAsked(&form, "LancamentosAPagar-dados");

    // Another user's payment: both messages, nothing removed, whatever the password.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, DT_ALT) values (99, 1, 'OUTRO', 'OUTRO', 'x', 'S', 'N', current_date)");
    db().execute("update LANCAMENTO_A_PAGAR_PG set ID_USUARIO = 99 where PARCELA_PG = 1");
    press(form, Qt::Key_F4);
    pg->locate("PARCELA_PG", 1);
    messages->clear();
    // The button sits on a page that may not be showing, and its page has to be in front before it
    // can be clicked.
    openPageOf(form.sbEstornarPagamento);
    UserInput::clickOn(form.sbEstornarPagamento);
    // The whole list is compared, not just searched, so a further message or the reverse order
    // fails too. This is why the messages were cleared just before.
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:99) não é o mesmo que "
                           "esta tentando Estornar.",
                           ">>> Observação...\nAbra o Caixo do Usuário Id:99para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(payments(1), 2);

    // The payer reverses the bank payment: movement, payment and statement row go, and the
    // day's balance is rebuilt.
    db().execute("update LANCAMENTO_A_PAGAR_PG set ID_USUARIO = :pa0", {kUsuario});
    press(form, Qt::Key_F4);
    pg->locate("PARCELA_PG", 1);
    // Read before the reversal, because the payment row that holds this key is deleted by it.
    const int movimento = pg->fieldByName("ID_CAIXA_MOVIMENTO")->asInteger();
    openPageOf(form.sbEstornarPagamento);
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    // The bank payment was the account's only statement row, so no balance for the day remains,
    // not even one of zero.
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
    // What is left is the cash payment of 50; the 300 paid by cheque has been taken off the
    // payable again.
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_PAGO").toDouble(), 50);
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Lancamento_A_Pagar_PG")).size(), 1);

    // The cash payment reversed, the next one is number 2 again.
    press(form, Qt::Key_F4);
    openPageOf(form.sbEstornarPagamento);
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(payments(1), 0);
    // No payment is left at this point, so numbering starts over and the two new ones become 1 and
    // 2. Had it gone on from the reversed ones, the highest would be 4.
    pay(form, "20,00");
    pay(form, "20,00");
    EXPECT_EQ(scalar("select max(PARCELA_PG) from LANCAMENTO_A_PAGAR_PG").toInt(), 2);
}

// Paying into the bank and closing the statement dialog unconfirmed pays nothing: no payment,
// movement or statement row, and the payable still owes its 100,00.
TEST_F(PayablesScreenTest, AStatementDialogClosedUnconfirmedWritesNothing)
{
    aPayable(1, 100, kHoje);
    TfLancamentosAPagar form;
    openOn(form);
    onScreenDialog = [this](QDialog *d) {
        // Tested before answerSettlement(), which would otherwise get the statement dialog and
        // confirm it, as it does in the cheque test. The other settlement dialogs are still
        // answered, so the payment really gets as far as the statement.
        if (qobject_cast<TfCadBancoContaExtrato *>(d))
            return int(QDialog::Rejected);
        return answerSettlement(d).value_or(int(QDialog::Rejected));
    };
    // Taken after the screen has opened and just before paying, so a difference can come only from
    // the payment attempt.
    const QStringList antes = moneyTables();
    pay(form, "100,00", 1);
    EXPECT_EQ(payments(1), 0);
    EXPECT_EQ(moneyTables(), antes);
}

// Two flags are set: one in the general settings, which makes authorisation compulsory, and one on
// the user, who is the one to press the authorise button below.
TEST_F(PayablesScreenTest, AuthorisationIsRequiredWhenTheSettingsAskForIt)
{
    db().execute("update CONFIGURACOES_GERAIS set IND_AUTORIZACAO = 'S'");
    db().execute("update USUARIO set IND_AUTORIZACAO = 'S' where PKIDUSUARIO = :pa0", {kUsuario});
    aPayable(1, 100, kHoje);
    TfLancamentosAPagar form;
    openOn(form);
    EXPECT_FALSE(form.Grid->isColumnHidden(0));
    press(form, Qt::Key_F1);
    EXPECT_EQ(windowTexts, QStringList{"Atenção...Este registro não esta autorizado para ser pago."});
    // The refusal comes at F1, before a payment row is opened, so nothing has to be cancelled
    // before authorising.
    EXPECT_FALSE(payablesData().cdsLancamento_A_Pagar_PG->isEditing());

    ASSERT_TRUE(form.sbAutorizar->isVisible());
    UserInput::clickOn(form.sbAutorizar);
    EXPECT_EQ(payable(1, "IND_AUTORIZACAO").toString(), "S");
    // Counted before paying, since the pattern matches the start of the table name and would also
    // take in updates of Lancamento_A_Pagar_PG.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^U\\|Lancamento_A_Pagar")).size(), 1);
    pay(form, "100,00");
    EXPECT_EQ(payments(1), 1);
}

TEST_F(PayablesScreenTest, SearchDeleteAndASupplierWithoutMunicipality)
{
    aSupplier(2, "SEM CIDADE", QVariant(), 902);
    aPayable(1, 100, kHoje, 1, "ABC 1");
    aPayable(2, 200, kHoje.addDays(1), 2, "XABC");
    TfLancamentosAPagar form;
    openOn(form);
    // Both are listed, so a supplier with a null municipality does not make its payable disappear
    // from the search.
    EXPECT_EQ(payablesData().cdsConsulta_A_Pagar->recordCount(), 2);
    // After a search the current row is the last one.
    EXPECT_EQ(form.idAtual(), 2);

    UserInput::clickOn(form.rgTipoPesquisa->button(1));
    choose(form.cbxCampos, "Numero do Documento");
    struct Caso
    {
        const char *tipo, *texto;
        // Matching ignores case: "abc 1" finds "ABC 1". "XABC" contains the text but does not
        // begin with it, hence 1 and then 2. The last text is compared as it stands, quotes
        // included, and no document has that number.
        int achados;
    } casos[] = {{"igual", "abc 1", 1}, {"que inicie com a(s) palavra(s)", "abc", 1},
                 {"que contenha a(s) palavra(s)", "abc", 2}, {"igual", "x' or '1'='1", 0}};
    for (const Caso &c : casos) {
        choose(form.cboxTipoConsulta, c.tipo);
        UserInput::type(form.edtPesquisa, c.texto);
        UserInput::clickOn(form.bbLocalizar);
        EXPECT_EQ(payablesData().cdsConsulta_A_Pagar->recordCount(), c.achados) << c.tipo << c.texto;
    }

    UserInput::clickOn(form.rgTipoPesquisa->button(0));
    // The start is one day after the end, the smallest wrong order. The period is put right
    // afterwards so that the list holds both payables again.
    typeDate(form.dtpInicio, kHoje.addDays(1));
    typeDate(form.dtpFinal, kHoje);
    UserInput::clickOn(form.bbLocalizar);
    EXPECT_TRUE(messages->contains("A data inicial deve ser menor ou igual a data final."));
    typeDate(form.dtpInicio, kHoje.addDays(-5));
    typeDate(form.dtpFinal, kHoje.addDays(5));
    UserInput::clickOn(form.bbLocalizar);

    // A payable with payments is kept; one without goes after the master password.
    payablesData().cdsConsulta_A_Pagar->locate("ID", 1);
    pay(form, "10,00");
    payablesData().cdsConsulta_A_Pagar->locate("ID", 1);
    press(form, Qt::Key_F3);
    EXPECT_TRUE(messages->contains("Lançamento possui pagamentos. Estorne-os antes de excluir."));
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 2);
    payablesData().cdsConsulta_A_Pagar->locate("ID", 2);
    press(form, Qt::Key_F3);
    // On failure both the messages and the window texts are printed, as a refusal may have been
    // shown through either.
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR"), 1) << messages->texts().join("|").toStdString()
                                             << windowTexts.join("|").toStdString();
    EXPECT_TRUE(messages->contains("Atenção...\nRegistro excluido com sucesso."));
}

TEST_F(PayablesScreenTest, PrintsRecalculationChangeAndAPaymentWithoutTheCashBook)
{
    aPayable(1, 100, kHoje);
    TfLancamentosAPagar form;
    openOn(form);
    pay(form, "30,00");
    press(form, Qt::Key_F4);
    UserInput::clickOn(form.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("1ª Via - Fornecedor:")) << lastPreview.toStdString();
    EXPECT_EQ(lastPreview.count("Fornecedor:"), 3); // both copies' captions and the first heading
    EXPECT_TRUE(lastPreview.contains("Contas a Pagar"));
    EXPECT_TRUE(lastPreview.contains("Tipo Pagto.:DINHEIRO"));
    // lastPreview is not cleared between the prints of this test, so each check looks for a title
    // or caption of the report just asked for.
    openPageOf(form.sbImprimirPagtosLancamento);
    UserInput::clickOn(form.sbImprimirPagtosLancamento);
    EXPECT_TRUE(lastPreview.contains("Relatório de Pagamentos dos Lançamentos a Pagar"));
    EXPECT_TRUE(lastPreview.contains("FORNECEDOR UM"));

    // The period report by invoice number.
    onScreenDialog = [this](QDialog *d) {
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            showWindow(escolha);
            // The second choice is the report by invoice number. The dialog's own result is
            // returned, so the screen goes on according to what the OK button decided.
            UserInput::press(escolha->rgTipoParam->button(1), Qt::Key_Space);
            UserInput::clickOn(escolha->bbOK);
            return escolha->result();
        }
        return answerSettlement(d).value_or(int(QDialog::Rejected));
    };
    openPageOf(form.sbRelResumoPeriodo);
    UserInput::clickOn(form.sbRelResumoPeriodo);
    EXPECT_TRUE(lastPreview.contains("Nº Nota")) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains("Filtro de Saldo : Nenhum"));

    // Totals worked out again from the payment rows.
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 0, QTD_PAGTOS = 0 where ID = 1");
    clickAction(form.ac_recalculartotais);
    EXPECT_TRUE(messages->contains("Totais recalculados com sucesso !!!"));
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_PAGO").toDouble(), 30);

    // A change through the entry dialog.
    onScreenDialog = [this](QDialog *d) {
        if (auto *cad = qobject_cast<TfLancamentosAPagarCad *>(d)) {
            showWindow(cad);
            EXPECT_EQ(cad->LNomeFantasia->text(), "FORNECEDOR UM");
            type(cad->DBEditNum_Documento, "NF-2");
            UserInput::clickOn(cad->bbGravar);
            return cad->result();
        }
        return int(QDialog::Rejected);
    };
    press(form, Qt::Key_F2);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    EXPECT_EQ(payable(1, "NUM_DOCUMENTO").toString(), "NF-2");

    // Payments made without the cash book share the placeholder movement: reversing one
    // removes that payment alone.
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                 "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) values (900, 1, 1, 1, :pa0, "
                 "0, 3, 0, 0, 5, :pa1, 10)",
                 {kUsuario, kHoje});
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                 "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR) values (901, 1, 1, 1, :pa0, "
                 "0, 3, 0, 0, 6, :pa1, 10)",
                 {kUsuario, kHoje});
    // F4 switches between the list and the payments, so the screen is first brought back to the
    // list; the next F4 then enters the payments again and loads the inserted rows.
    if (form.Paginas->currentWidget() != form.pagConsulta)
        press(form, Qt::Key_F4); // back to the list
    press(form, Qt::Key_F4);
    ASSERT_TRUE(payablesData().cdsLancamento_A_Pagar_PG->locate("ID", 900))
        << payablesData().cdsLancamento_A_Pagar_PG->recordCount();
    openPageOf(form.sbEstornarPagamento);
    UserInput::clickOn(form.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG", "ID = 900"), 0);
    EXPECT_EQ(payments(1), 2);
    // The placeholder movement has to outlive the reversal, since payment 901 still refers to it.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 0"), 1);
    // The total is worked out from the rows that remain, 30 + 10 = 40. Taking 10 off the stored 30
    // would have given 20.
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_PAGO").toDouble(), 40);
}

// A payment whose payable's totals cannot be written is undone whole: no payment row and no
// cash movement stay behind a payable still shown open.
TEST_F(PayablesScreenTest, APaymentWhoseTotalsFailLeavesNoPaymentAndNoCashMovement)
{
    aPayable(1, 100, kHoje);
    TfLancamentosAPagar form;
    openOn(form);
    // Set after the screen has opened and just before the payment, so the failure strikes while
    // the payment is being written and not while the list is being prepared.
    failTotalsUpdate();
    pay(form, "100,00");
    expectNothingPaid(1);
}

// A long period shows its first rows and its last row at once, without the rows between: the
// engine reads the period's first run and its last run backwards; the current row is the last
// payable of the list, as after a walk over the whole list. The rows between come while the
// screen is idle, each once, in their place, and the totals end on the whole period (worked out
// here from the keys: payable i is worth i reais, paid in full when i is a multiple of 4).
TEST_F(PayablesScreenTest, ALongPeriodShowsItsFirstRowsAndItsLastRowWithoutTheRowsBetween)
{
    aSupplier(2, "ZULU DISTRIBUIDORA", 9001, 901);
    // Odd keys go to supplier 2 and even ones to supplier 1. The remainder by 61 spreads the due
    // dates from 2026-03-21 to 2026-05-20, exactly the 61 days of the period typed below, with six
    // or seven payables on each day.
    db().execute(QString("execute block as declare i integer = 1; begin "
                         "while (i <= 400) do begin "
                         "insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, "
                         "ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, "
                         "TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                         "DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
                         "TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO, "
                         "IND_AUTORIZACAO, ID_PLANO_CONTA) values (:i, 1, 1 + mod(:i, 2), 1, 0, 0, "
                         "%1, 'D', '123', '0', 1, 1, date '2026-02-01', "
                         "dateadd(mod(:i, 61) day to date '2026-03-21'), :i, "
                         "iif(mod(:i, 4) = 0, :i, 0), 0, 0, 0, 0, 0, 'DOC-' || :i, 'N', 3); "
                         "i = i + 1; end end")
                     .arg(kUsuario));
    TfLancamentosAPagar form;
    openScreen(form, "ac_mov_lancamentosapagar");
    form.resize(kPageArea);
    typeDate(form.dtpInicio, kHoje.addDays(-30));
    typeDate(form.dtpFinal, kHoje.addDays(30));
    ClientDataSet *ds = payablesData().cdsConsulta_A_Pagar;
    // A listing the screen began on its own is read to its end before the count starts.
    QTRY_VERIFY_WITH_TIMEOUT(!ds->canFetchMore(), 20000);
    const qint64 antes = rowsRead("LANCAMENTO_A_PAGAR");
    UserInput::clickOn(form.bbLocalizar);
    // Read straight after the click, before the test runs the event loop itself, because the rows
    // fetched while idle would be counted as well.
    const qint64 lidas = rowsRead("LANCAMENTO_A_PAGAR") - antes;
    // Without rows still to come, the limits below and the idle loading further down would prove
    // nothing.
    ASSERT_TRUE(ds->canFetchMore());
    // The first seven days and the last seven (about 46 payables each), not the 400.
    EXPECT_LT(lidas, 120);
    // The check above counts the rows the engine read, this one the rows the data set holds; both
    // must stay far below 400.
    EXPECT_LT(ds->fetchedRecordCount(), 120);
    // The last payable: due on the period's last day (2026-05-20: i = 60, 121, ... 365), the
    // supplier last by name.
    EXPECT_EQ(ds->fieldByName("DT_VENCIMENTO")->asDate(), QDate(2026, 5, 20));
    EXPECT_EQ(ds->fieldByName("NOMEFANTASIA")->asString(), "ZULU DISTRIBUIDORA");
    EXPECT_EQ(form.DBEditID->text(), ds->fieldByName("ID")->asString());
    screenshotIfAsked(&form, "contas_a_pagar_periodo_longo");

    // Each turn gives the screen idle time to fetch more. The cap of 1000 rounds makes a listing
    // that never ends fail at the next check and not hang the test.
    for (int round = 0; round < 1000 && ds->canFetchMore(); ++round)
        QApplication::processEvents();
    ASSERT_FALSE(ds->canFetchMore());
    QStringList ids;
    qint64 valor = 0, pago = 0;
    QDate anterior;
    // Rows are read by index, not with first() and next(), because the position of the current
    // record is itself checked at the end.
    for (int r = 0; r < ds->fetchedRecordCount(); ++r) {
        const int id = ds->valueAt(r, ds->fieldByName("ID")).toInt();
        ids << QString::number(id);
        valor += id;
        pago += id % 4 == 0 ? id : 0;
        const QDate dia = ds->valueAt(r, ds->fieldByName("DT_VENCIMENTO")).toDate();
        // An invalid QDate sorts before a valid one, so the first row passes. Equal dates are
        // allowed, as several payables fall due on the same day.
        EXPECT_LE(anterior, dia) << "row " << r;
        anterior = dia;
    }
    EXPECT_EQ(ids.size(), 400);
    // The return value is the number of duplicates removed, so 0 means that no payable was fetched
    // by both the first run and the last or again while idle.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    // 1 + ... + 400 = 80200; the multiples of 4: 4 × (1 + ... + 100) = 20200.
    EXPECT_EQ(valor, 80200);
    EXPECT_EQ(pago, 20200);
    EXPECT_EQ(form.LQtdLancamentos->text(), "400");
    EXPECT_EQ(form.LTotalAPagar->text(), "R$ 80.200,00");
    EXPECT_EQ(form.LTotalPago->text(), "R$ 20.200,00");
    // 80.200 less 20.200 paid; the labels must have taken in the rows that arrived after the first
    // display.
    EXPECT_EQ(form.LTotalSaldo->text(), "R$ 60.000,00");
    // The current record is still the last payable, but its number has grown from below 120 to 400
    // as the rows between were put in before it.
    EXPECT_EQ(ds->recNo(), 400);
    EXPECT_EQ(ds->fieldByName("NOMEFANTASIA")->asString(), "ZULU DISTRIBUIDORA");
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join('\n').toStdString();
}
