// Customers' cheques: the registry's checks and search, passing on, the return and its
// payments into the cash book or a bank account, their reversal and receipt, and the guards
// that keep a cheque which left the company's hands.
#include "ReceivablesFixture.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include "finance/banking/cheques/ChequesData.h"
#include "support/Screenshots.h"

#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/banking/cheques/CadCheque_Externo.h"
#include "finance/banking/cheques/LancamentosChequeDevolvidoBaixa.h"
#include "finance/banking/cheques/LancamentosChequeDevolvidoCad.h"
#include "screens/ConsultaCliente.h"
#include "screens/ConsultaBanco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Valid documents of the holders.
const QString kCpf = "529.982.247-25";
// Used where the holder is a company. The CPF above is the default of the cheques made here, and
// the saving test spoils its last digit to get an invalid one.
const QString kCnpj = "11.222.333/0001-81";

} // namespace

// Cheques come about in two ways: typeCheque() enters one through the screen, where the checks and
// lookups run, and aCheque() writes a finished row for tests that start later. The return and
// payment dialogs are modal, so they are filled in by the handler set in SetUp, which runs the
// hooks devolucao and pagamento.
class CustomerChequesTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // The bank has id 5 and code 341. The user types the code and the cheque stores the id, so
        // a mix-up of the two shows in the assertions.
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (5, 341, 'BANCO ITAU')");
        // Answers the dialogs that open during a click. The hooks are looked up when the dialog
        // appears, so a test may replace them between two payments.
        onScreenDialog = [this](QDialog *d) -> int {
            if (auto *r = qobject_cast<TfLancamentosChequeDevolvidoCad *>(d)) {
                showWindow(r);
                // A test without a hook accepts the values the dialog proposes. The check is
                // needed because calling an empty std::function throws.
                if (devolucao)
                    devolucao(*r);
                UserInput::clickOn(r->bbGravar);
                // The flag tells whether the dialog accepted the save, so a refused save is passed
                // on as a rejection.
                return r->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            if (auto *b = qobject_cast<TfLancamentosChequeDevolvidoBaixa *>(d)) {
                showWindow(b);
                // Cash is chosen before the hook runs, so a hook can still pick another payment
                // type.
                choose(b->dblTipoPagamento, "DINHEIRO");
                if (pagamento)
                    pagamento(*b);
                UserInput::clickOn(b->bbGravar);
                // A refused save leaves the dialog without confirmation; it is then cancelled as a
                // user would do, so the test can go on to its assertions.
                if (!b->bConfirmar)
                    UserInput::clickOn(b->bbCancelar);
                return b->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            // Other dialogs go to the settlement answers of the base, and one it does not know is
            // rejected.
            return answerSettlement(d).value_or(int(QDialog::Rejected));
        };
    }

    // Each test owns its screen, which is therefore destroyed at the end of the test body, before
    // the fixture's TearDown.
    std::unique_ptr<TfCadCheque_Externo> screen()
    {
        auto f = std::make_unique<TfCadCheque_Externo>();
        openScreen(*f, "ac_cad_chequepreexterno");
        return f;
    }

    // A cheque typed on the screen as a user does; the caller saves it.
    void typeCheque(TfCadCheque_Externo &f, const QString &numero, const QString &valor,
                    const QString &cpf = kCpf)
    {
        // F1 starts a new cheque. The helper ends without saving, so a test can still spoil a
        // field before it presses F6.
        press(f, Qt::Key_F1);
        UserInput::scan(f.edtCodigoBanco, "341");
        // A code that is not a number finds nobody; the customer found fills the holder.
        UserInput::scan(f.DBEditID_Cliente, "1 or 1=1");
        EXPECT_TRUE(messages->contains(
            "Nenhum registro foi localizado para o codigo do Cliente informado."));
        // The failed lookup leaves a message. It is removed here because the saving test counts
        // the messages and expects exactly one.
        messages->clear();
        UserInput::scan(f.DBEditID_Cliente, "1");
        // The customer's name is only a proposal for the holder: it is overwritten below and
        // stored as MARIA SILVA, in capitals.
        EXPECT_EQ(f.DsPrinc()->fieldByName("CORRENTISTA")->asString(), "CLIENTE UM");
        choose(f.dbl_Id_Vendedor, "VENDEDOR UM");
        type(f.DBEditAgencia, "0123");
        type(f.DBEditConta, "45678");
        type(f.DBEditCorrentista, "maria silva");
        if (!cpf.isEmpty())
            type(f.DBEditCPF, cpf);
        type(f.DBEditNum_Cheque, numero);
        typeDate(f.DBEditVencimento, kHoje.addDays(30)); // typed into the new cheque's empty box
        type(f.DBEditValorCheque, valor);
        type(f.DBEditNum_Nota, "77");
    }

    // A cheque of customer 1 written straight into the table.
    void aCheque(int id, const QString &correntista, const QString &avalista, const char *pfpj,
                 const QDate &vencimento, double valor, const char *repassado = "N")
    {
        // The first parameter serves as both ID and NUM_CHEQUE, so show() can be given the id. The
        // issue date lies ten days before the due date. The CPF is the same for person type J, and
        // the passed-on argument sets only the flag, without writing a row in
        // CHEQUE_EXTERNO_REPASSADO.
        db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                     "ID_VENDEDOR, AGENCIA, NUM_CONTA, CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, "
                     "VENCIMENTO, VALOR, AVALISTA_TERCEIRO, PF_PJ, NUM_NOTA, CH_REPASSADO, "
                     "CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO) values (:pa0, 1, 5, 1, :pa1, 1, "
                     "'0123', '45678', :pa2, :pa3, :pa0, :pa4, :pa5, :pa6, :pa7, :pa8, 1, :pa9, "
                     "'N', 'N', 'N')",
                     {id, kUsuario, correntista, kCpf, vencimento.addDays(-10), vencimento, valor,
                      avalista, QString::fromLatin1(pfpj), QString::fromLatin1(repassado)});
    }

    // The screen on the cheque found by its number, its record page showing the tab given.
    void show(TfCadCheque_Externo &f, int numero, QWidget *aba)
    {
        // Searches by field, with field 2 for the number and type 0 for an exact match. The search
        // belongs to the list page, so a test that has a record open presses F4 before calling
        // this.
        UserInput::clickOn(f.rgTipoPesquisa->button(1));
        UserInput::choose(f.cbxCampos, 2);
        UserInput::choose(f.cboxTipoConsulta, 0);
        UserInput::type(f.edtPesquisa, QString::number(numero));
        UserInput::clickOn(f.bbLocalizar);
        // A failed ASSERT leaves this helper only, not the test that called it. When it passes,
        // the cursor stands on the cheque that F4 then opens.
        ASSERT_TRUE(chequesData().cdsCheque_Externo->locate("NUM_CHEQUE", numero));
        press(f, Qt::Key_F4);
        openPageOf(aba);
    }

    // The column may be any SQL expression, such as several columns joined with bars. There is no
    // where clause, so it is meant for tests with a single return in the table.
    QString devolvido(const QString &column)
    {
        return scalar("select " + column + " from CHEQUE_EXTERNO_DEVOLVIDO").toString();
    }

    // Runs after the payment type is chosen and before the save is clicked. It stays in force for
    // later payments until it is replaced.
    std::function<void(TfLancamentosChequeDevolvidoBaixa &)> pagamento;
    // Runs before the save of a return, both when it is inserted and when it is changed.
    std::function<void(TfLancamentosChequeDevolvidoCad &)> devolucao;
};

// One cheque of 150,00 goes through its whole life here, and each step starts from the state the
// one before it left. A change of an amount early on therefore moves the totals further down.
TEST_F(CustomerChequesTest, AReturnedChequeIsPaidInPartsUntilSettledAndReopenedByAReversal)
{
    auto f = screen();
    typeCheque(*f, "123", "150,00");
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadCheque_Externo");
    press(*f, Qt::Key_F6);
    ASSERT_EQ(count("CHEQUE_EXTERNO", "NUM_CHEQUE = 123"), 1) << messages->texts().join("|").toStdString();
    // The row shows what the screen made of the input: the holder in capitals, the bank's id 5 for
    // code 341, person type F and the four state flags at N.
    EXPECT_EQ(scalar("select CORRENTISTA || '|' || CPF || '|' || PF_PJ || '|' || VALOR || '|' || "
                     "ID_BANCO || '|' || CH_DEVOLVIDO || CH_REPASSADO || CH_DEPOSITADO || "
                     "CH_ANTECIPADO from CHEQUE_EXTERNO where NUM_CHEQUE = 123")
                  .toString(),
              "MARIA SILVA|" + kCpf + "|F|150.00|5|NNNN");

    // The same cheque again is refused, naming the one registered.
    messages->clear();
    typeCheque(*f, "123", "150,00");
    press(*f, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Cheque já cadastrado :")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO", "NUM_CHEQUE = 123"), 1);
    // F5 gives up the refused cheque, so that the search in show() does not start with an unsaved
    // record.
    press(*f, Qt::Key_F5);

    // Returned by the bank.
    show(*f, 123, f->tshDevolvido);
    EXPECT_FALSE(f->sbAlterarDevolvido->isEnabled());
    // No hook is set yet, so the return takes what the dialog proposes: the full value and today's
    // date.
    UserInput::clickOn(f->sbInserirDevolvido);
    EXPECT_TRUE(messages->contains("Registro inserido com sucesso."));
    // The return is kept in two places, its own row and the flag on the cheque. The deletion test
    // below checks that both go back together.
    EXPECT_EQ(scalar("select CH_DEVOLVIDO from CHEQUE_EXTERNO where NUM_CHEQUE = 123").toString(), "S");
    EXPECT_EQ(devolvido("VALOR || '|' || QUITADO || '|' || DATA_DEVOLUCAO"), "150.00|N|2026-04-20");
    // A cheque has one return at a time, so inserting is closed as soon as the row exists.
    EXPECT_FALSE(f->sbInserirDevolvido->isEnabled());
    EXPECT_TRUE(f->DBCheckDevolvido->isChecked());

    // 50.00 into the cash book.
    pagamento = [](TfLancamentosChequeDevolvidoBaixa &b) {
        // The dialog proposes the whole balance. Paying 50,00 of the 150,00 leaves 100,00, shown
        // before anything is saved.
        EXPECT_EQ(b.edtSaldo->text(), "150,00");
        EXPECT_EQ(b.DBEditAPagar->text(), "150,00");
        leave(b.DBEditAPagar, "50,00");
        EXPECT_EQ(b.edtSaldoARestar->text(), "100,00");
    };
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    EXPECT_TRUE(messages->contains("Registro Pago / Baixado com sucesso.")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(devolvido("TOTAL_PAGO || '|' || QTD_PAGTOS || '|' || QUITADO"), "50.00|1|N");
    // The join goes through the movement id kept in the payment, the link the reversal needs later
    // to find the row in the cash book.
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.NUM_DOCUMENTO || '|' || M.VALOR_CREDITO "
                     "from CAIXA_MOVIMENTO M join CHEQUE_EXTERNO_DEV_PAGTO P on "
                     "P.ID_CAIXA_MOVIMENTO = M.ID")
                  .toString(),
              QString("PAGAMENTO DE CHEQUE DEVOLVIDO|CH.ID. Nº %1 Cód.Cli.Nº 1|50.00")
                  .arg(scalar("select ID from CHEQUE_EXTERNO where NUM_CHEQUE = 123").toInt()));

    // The rest with a 2 % fine: 102.00 settles it today.
    pagamento = [](TfLancamentosChequeDevolvidoBaixa &b) {
        // The fine is worked out on what is still owed: 2 % of 100,00 is 2,00, so the amount to
        // pay rises to 102,00.
        leave(b.EditTXMulta, "2");
        EXPECT_EQ(b.EditVLMulta->text(), "2,00");
        EXPECT_EQ(b.DBEditAPagar->text(), "102,00");
        screenshotIfAsked(&b, "LancamentosChequeDevolvidoBaixa");
    };
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    EXPECT_TRUE(messages->contains("Registro Pago/Baixado e \" Quitado \" com sucesso."));
    // The total paid includes the fine: 50 + 102 = 152,00. The cheque is settled because 150 + 2 -
    // 152 leaves nothing.
    EXPECT_EQ(devolvido("TOTAL_PAGO || '|' || TOTAL_MULTA || '|' || QUITADO || '|' || DATA_QUITACAO"),
              "152.00|2.00|S|2026-04-20");
    // The rows are ordered in the inner select because list() joins them as they arrive.
    EXPECT_EQ(scalar("select list(PARCELA_PG || ':' || VALOR || ':' || TAXA_MULTA, ' ') from "
                     "(select * from CHEQUE_EXTERNO_DEV_PAGTO order by PARCELA_PG)")
                  .toString(),
              "1:50.00:0.00 2:102.00:2.00");
    EXPECT_TRUE(f->DBCheckQuitado->isChecked());
    EXPECT_EQ(f->DBEditSaldo->text(), "0,00");
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadCheque_Externo_Devolvido");

    // Nothing left to pay.
    messages->clear();
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    EXPECT_TRUE(messages->contains("Atenção...\nCheque Devolvido já Saldado, não pode ser mais pago."));

    // Reversing the last payment reopens it and takes its movement out of the cash book.
    ASSERT_TRUE(chequesData().cdsCheque_Externo_Dev_Pagto->locate("PARCELA_PG", 2));
    // Read before the reversal, since the payment row that holds the id is gone afterwards.
    const int movimento = chequesData().cdsCheque_Externo_Dev_Pagto->fieldByName("ID_CAIXA_MOVIMENTO")->asInteger();
    UserInput::clickOn(f->sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("Registro estornado com sucesso.")) << messages->texts().join("|").toStdString();
    // Taking back the second payment gives 152 - 102 = 50,00 paid and 2 - 2 = 0,00 in fines. The
    // empty settlement date is replaced by a word because joining a null would make the whole
    // result null.
    EXPECT_EQ(devolvido("TOTAL_PAGO || '|' || TOTAL_MULTA || '|' || QUITADO || '|' || "
                        "coalesce(DATA_QUITACAO, 'nula')"),
              "50.00|0.00|N|nula");
    EXPECT_EQ(count("CAIXA_MOVIMENTO", QString("ID = %1").arg(movimento)), 0);
    EXPECT_FALSE(f->DBCheckQuitado->isChecked());

    // The next payment takes the freed number again.
    pagamento = [](TfLancamentosChequeDevolvidoBaixa &b) { leave(b.DBEditAPagar, "10,00"); };
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    // The number is 2 and not 3: the reversed payment leaves no gap in the sequence.
    EXPECT_EQ(scalar("select max(PARCELA_PG) from CHEQUE_EXTERNO_DEV_PAGTO").toInt(), 2);

    // A payment taken by another user is not reversed, even with the master password.
    db().execute("update CHEQUE_EXTERNO_DEV_PAGTO set ID_USUARIO = 99 where PARCELA_PG = 1");
    // The user was changed straight in the table, so the tab is left and opened again to have the
    // screen read the payments anew.
    openPageOf(f->tshCadastroExtra);
    openPageOf(f->tshDevolvido);
    // The reversal acts on the payment under the cursor, and reading the tab again may have moved
    // it, so the one of user 99 is located first.
    ASSERT_TRUE(chequesData().cdsCheque_Externo_Dev_Pagto->locate("PARCELA_PG", 1));
    messages->clear();
    UserInput::clickOn(f->sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("Atenção...\nO USUÁRIO que baixou (Usuário Id:99) não é o mesmo "
                                   "que esta tentando Estornar."));
    EXPECT_TRUE(messages->contains(">>> Observação...\nAbra o Caixo do Usuário Id:99para efetuar o "
                                   "procedimento de Estorno."));
    // Both the refused payment and the later one of 10,00 are still there.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 2);

    // The receipt of the selected payment.
    UserInput::clickOn(f->sbImprimirRecibo);
    // The receipt is for the payment the cursor was set on for the refused reversal, number 1 of
    // 50,00.
    const QString recibo = previewText();
    EXPECT_TRUE(recibo.contains("Cheque Devolvido")) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains("MARIA SILVA"));
    EXPECT_TRUE(recibo.contains("50,00"));

    // A return with payments stays until they are reversed; the cheque until its return goes.
    messages->clear();
    // The payments hang on the return and the return on the cheque, so things have to be undone in
    // that order: payments, return, cheque.
    UserInput::clickOn(f->sbExcluirDevolvido);
    EXPECT_TRUE(messages->contains("Cheque Devolvido com pagamentos não pode ser excluido."));
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 1);
    openPageOf(f->tshCadastroExtra);
    // The answer is prepared before the key because the question comes up while it is being
    // handled. Even with a yes the cheque stays.
    messages->answerYes();
    press(*f, Qt::Key_F3);
    EXPECT_TRUE(messages->contains("Cheque devolvido não pode ser excluido."));
    EXPECT_EQ(count("CHEQUE_EXTERNO", "NUM_CHEQUE = 123"), 1);
}

// Follows a return from entry through a change of date to its deletion, first refused and then
// done, with the flag on the cheque checked at the end.
TEST_F(CustomerChequesTest, AReturnWithoutPaymentsIsDeletedWithTheMasterPassword)
{
    aCheque(40, "JOAO", "", "F", kHoje, 80);
    auto f = screen();
    show(*f, 40, f->tshDevolvido);
    UserInput::clickOn(f->sbInserirDevolvido);
    ASSERT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 1);
    // Only its date changes.
    devolucao = [](TfLancamentosChequeDevolvidoCad &r) {
        // The change dialog opens with the value of the cheque, and saving with another date must
        // leave it alone.
        EXPECT_EQ(r.edtValorCheque->text(), "80,00");
        typeDate(r.JvDBDateEditDevolvido, kHoje.addDays(-2));
    };
    UserInput::clickOn(f->sbAlterarDevolvido);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    // Two days before 20/04/2026 is 18/04/2026; the value is still 80.00.
    EXPECT_EQ(devolvido("DATA_DEVOLUCAO || '|' || VALOR"), "2026-04-18|80.00");
    EXPECT_EQ(f->DBEditDataDevolvido->text(), "18/04/2026");
    // Without the password nothing goes.
    masterPassword.clear();
    messages->answerYes();
    UserInput::clickOn(f->sbExcluirDevolvido);
    // The question was answered with yes, so it is the password alone that keeps the row.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 1);
    masterPassword = "654321";
    messages->answerYes();
    UserInput::clickOn(f->sbExcluirDevolvido);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEVOLVIDO"), 0);
    // Deleting the return also clears the flag on the cheque, and inserting opens again. With the
    // flag left at S the cheque itself could not be deleted.
    EXPECT_EQ(scalar("select CH_DEVOLVIDO from CHEQUE_EXTERNO where ID = 40").toString(), "N");
    EXPECT_TRUE(f->sbInserirDevolvido->isEnabled());
    messages->clear();
    // With no return left the button answers with a message and removes nothing.
    UserInput::clickOn(f->sbExcluirDevolvido);
    EXPECT_TRUE(messages->contains("Atenção...\nNenhum Registro para ser Excluido."));
}

// The money goes to the account, but the payment still gets a movement in the cash book. That
// movement is zero, so the amount is not counted in both places.
TEST_F(CustomerChequesTest, APaymentIntoTheBankWritesAZeroMovementAndAStatementCredit)
{
    aCheque(41, "JOAO", "", "F", kHoje, 200);
    auto f = screen();
    show(*f, 41, f->tshDevolvido);
    UserInput::clickOn(f->sbInserirDevolvido);
    // Sends the settlement to the bank account; it has to be set before the payment is started.
    destino = 1;
    pagamento = [](TfLancamentosChequeDevolvidoBaixa &b) {
        // A rate of four places is kept with two; one cent over the cap is refused first.
        leave(b.EditTXJuros, "1,2345");
        // 200,00 at 1,2345 % is 2,469, rounded to 2,47.
        EXPECT_EQ(b.EditVLJuros->text(), "2,47");
        leave(b.EditVLDesc, "0,25");
        // Interest is added and the discount taken off: 200,00 + 2,47 - 0,25 = 202,22. This is
        // also the most the dialog accepts.
        EXPECT_EQ(b.DBEditAPagar->text(), "202,22");
        leave(b.DBEditAPagar, "202,23");
        // The hook saves by itself to see the refusal while the dialog is open. After the amount
        // is put right, the handler in SetUp clicks save again, and that one goes through.
        UserInput::clickOn(b.bbGravar);
        EXPECT_FALSE(b.bConfirmar);
        leave(b.DBEditAPagar, "202,22");
    };
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    EXPECT_TRUE(messages->contains("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                   "acréscimo em Juros ou Multa."));
    EXPECT_EQ(extratoTitulo, "Movimento de Conta Bancária ( Crédito )");
    // The description differs from that of a cash payment and the credit is 0.00; the amount is in
    // the statement row checked next.
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.VALOR_CREDITO from CAIXA_MOVIMENTO M join "
                     "CHEQUE_EXTERNO_DEV_PAGTO P on P.ID_CAIXA_MOVIMENTO = M.ID")
                  .toString(),
              "PAGTO.CHEQUE DEVOLVIDO/EXTRATO BANCO|0.00");
    // The statement receives the whole amount paid, interest and discount included, and names the
    // cheque's id and the customer's code.
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_CREDITO || '|' || DESCRICAO || '|' || DOCUMENTO "
                     "from BANCO_CONTA_EXTRATO")
                  .toString(),
              "C|202.22|PAGAMENTO DE CHEQUE DEVOLVIDO|CH.ID. Nº 41 CÓD.CLI.Nº 1");
    EXPECT_EQ(scalar("select TAXA_JUROS || '|' || VALOR_JUROS from CHEQUE_EXTERNO_DEV_PAGTO").toString(),
              "1.24|2.47"); // 2.47 over 200.00 is 1.2350 %
    // The discount's cents are kept.
    EXPECT_EQ(devolvido("QUITADO || '|' || TOTAL_JUROS || '|' || TOTAL_DESCONTO"), "S|2.47|0.25");
    // The balance on the screen reaches zero with the discount counted: 200,00 + 2,47 - 0,25 -
    // 202,22.
    EXPECT_EQ(f->DBEditTotalDesconto->text(), "0,25");
    EXPECT_EQ(f->DBEditSaldo->text(), "0,00");
}

// Paid into the bank three days back, before a day whose balance is saved: that day counts
// it, and the reversal takes the statement credit back with the payment (else the cheque would
// owe the money again while the account still shows it), leaving every money table as it was.
TEST_F(CustomerChequesTest, APaymentIntoTheBankIsReversedWithItsStatementCreditAndSavedDays)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    // The setting was changed straight in the table, so it is read again before the screen is
    // opened.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    const QDate pago = kHoje.addDays(-3);
    // 50,00 left the account two days back; that day is saved at -50,00.
    aStatementRow(1, kHoje.addDays(-2), 0, 50);
    // The saved day lies after the payment day, so the later credit has to be carried forward into
    // a balance that already exists.
    aSavedBalance(kHoje.addDays(-2), -50);
    // The payment is dated three days back and also needs its movement in the cash book, so the
    // cash of that day is opened, not today's.
    anOpenCash(pago);
    aCheque(43, "JOAO", "", "F", kHoje, 200);
    auto f = screen();
    show(*f, 43, f->tshDevolvido);
    UserInput::clickOn(f->sbInserirDevolvido);
    // Taken after the return is recorded and before the payment, so the comparison at the end
    // covers exactly what the payment and its reversal did.
    const QStringList antes = moneyTables();

    destino = 1;
    // Only the date is changed; the amount stays at the 200,00 the dialog proposes.
    pagamento = [&](TfLancamentosChequeDevolvidoBaixa &b) { typeDate(b.JvDBDateEditPagamento, pago); };
    UserInput::clickOn(f->sbPagarChequeDevolvido);
    ASSERT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 1) << messages->texts().join("|").toStdString();
    // The payment keeps the id of its statement row, which is what lets the reversal find and
    // remove the right credit.
    EXPECT_EQ(scalar("select E.VALOR_CREDITO || '|' || E.DATA from BANCO_CONTA_EXTRATO E join "
                     "CHEQUE_EXTERNO_DEV_PAGTO P on P.ID_BANCO_CONTA_EXTRATO = E.ID")
                  .toString(),
              "200.00|2026-04-17");
    // +200,00 three days back, then 200,00 - 50,00 = 150,00 two days back.
    EXPECT_EQ(savedBalances(), "2026-04-17=200.00 2026-04-18=150.00");

    // There is a single payment, so no row has to be located first.
    UserInput::clickOn(f->sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("Registro estornado com sucesso."))
        << messages->texts().join("|").toStdString();
    // Compares the money tables as a whole, so a row left over or a saved balance not brought back
    // to -50,00 would show.
    EXPECT_EQ(moneyTables(), antes);
}

// A payment that did not move the cash points to cash 0 and movement 0. Those rows do not belong
// to it, so its reversal may remove the payment only.
TEST_F(CustomerChequesTest, APaymentMadeWithoutTheCashBookIsReversedAlone)
{
    aCheque(42, "JOAO", "", "F", kHoje, 100);
    auto f = screen();
    show(*f, 42, f->tshDevolvido);
    UserInput::clickOn(f->sbInserirDevolvido);
    // No cash for the day: the user pays without moving it.
    db().execute("update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'S'");
    // The payment is written straight into the table with both cash ids at zero, so no payment
    // dialog is involved.
    db().execute("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                 "DT_PAGAMENTO, VALOR) values (900, 42, 1, 1, :pa0, 0, 0, 1, :pa1, 30)",
                 {kUsuario, kHoje});
    // The zero rows may or may not exist already; "update or insert" works in both cases.
    db().execute("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) "
                 "values (0, 1, :pa0, '2000-01-01', 'T')", {kUsuario});
    db().execute("update or insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                 "DESCRICAO) values (0, 1, 0, 0, 'Não Movimenta Caixa')");
    // The tab is opened again so that the payment inserted behind the screen is read.
    openPageOf(f->tshCadastroExtra);
    openPageOf(f->tshDevolvido);
    UserInput::clickOn(f->sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("Registro estornado com sucesso.")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEV_PAGTO"), 0);
    // In the first test a reversal deletes the movement of its payment. Here the same step would
    // remove a row other payments may also point to, so it has to survive.
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID = 0"), 1);
}

// The due date of a new cheque starts empty; typed into the empty box, it reaches the field.
TEST_F(CustomerChequesTest, TheDueDateOfANewChequeIsTyped)
{
    auto f = screen();
    press(*f, Qt::Key_F1);
    typeDate(f->DBEditVencimento, kHoje.addDays(30));
    // Read from the field while the cheque is still unsaved, so it checks the way from the box to
    // the record and nothing later.
    EXPECT_EQ(f->DsPrinc()->fieldByName("VENCIMENTO")->asDate(), kHoje.addDays(30));
}

// Each case starts from a complete cheque and spoils one thing, so the message can only come from
// that change. The two cases without a message show where the limits lie.
TEST_F(CustomerChequesTest, SavingChecksEachFieldInOrder)
{
    auto f = screen();
    struct Caso
    {
        const char *quando;
        std::function<void(TfCadCheque_Externo &)> muda;
        QString mensagem; // empty: saved
    };
    // The bank is cleared in the record itself, the other fields through their boxes. Due one day
    // before issue is refused, and due on the same day is accepted. A document is checked when
    // incomplete as well as when its last digit is wrong.
    const Caso casos[] = {
        {"no bank", [](TfCadCheque_Externo &g) { g.DsPrinc()->fieldByName("ID_BANCO")->clear(); },
         "Atenção...\nÉ necessário informar o Banco."},
        {"no account", [](TfCadCheque_Externo &g) { type(g.DBEditConta, ""); },
         "Atenção...\nÉ necessário informar a Conta Bancária."},
        {"no document", [](TfCadCheque_Externo &g) { type(g.DBEditCPF, ""); },
         "Atenção...\nÉ necessário informar o CPF ou CNPJ."},
        {"due before issue",
         [](TfCadCheque_Externo &g) { typeDate(g.DBEditVencimento, kHoje.addDays(-1)); },
         "Atenção...\nA Data do Vencimento deve ser maior ou igual a data de Emissão do Cheque."},
        {"zero value", [](TfCadCheque_Externo &g) { type(g.DBEditValorCheque, "0"); },
         "Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."},
        {"wrong CPF digit", [](TfCadCheque_Externo &g) { type(g.DBEditCPF, "529.982.247-26"); },
         "Atenção...\nO CPF digitado é inválido."},
        {"incomplete CPF", [](TfCadCheque_Externo &g) { type(g.DBEditCPF, "529.982"); },
         "Atenção...\nO CPF digitado é inválido."},
        {"incomplete CNPJ",
         [](TfCadCheque_Externo &g) {
             // The CPF typed by the helper is emptied and the person type changed first; otherwise
             // the cheque would still have a valid document of the other kind.
             type(g.DBEditCPF, "");
             UserInput::clickOn(g.dbrgTipoPessoa->button(1));
             type(g.DBEditCNPJ, "11.222.333/00");
         },
         "Atenção...\nO CNPJ digitado é inválido."},
        {"only a CNPJ",
         [](TfCadCheque_Externo &g) {
             type(g.DBEditCPF, "");
             UserInput::clickOn(g.dbrgTipoPessoa->button(1));
             type(g.DBEditCNPJ, kCnpj);
         },
         ""},
        {"due on the issue day",
         [](TfCadCheque_Externo &g) { typeDate(g.DBEditVencimento, kHoje); }, ""},
    };
    // Raised before each case, so the first cheque is 501. Separate numbers keep the check for a
    // cheque already registered out of the way.
    int numero = 500;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.quando);
        messages->clear();
        typeCheque(*f, QString::number(++numero), "10,00");
        c.muda(*f);
        press(*f, Qt::Key_F6);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(count("CHEQUE_EXTERNO", QString("NUM_CHEQUE = %1").arg(numero)), 1)
                << messages->texts().join("|").toStdString();
        } else {
            EXPECT_TRUE(messages->contains(c.mensagem)) << messages->texts().join("|").toStdString();
            // Exactly one message: the checks stop at the first field that fails and do not list
            // the rest.
            EXPECT_EQ(messages->texts().size(), 1) << messages->texts().join("|").toStdString();
            EXPECT_EQ(count("CHEQUE_EXTERNO", QString("NUM_CHEQUE = %1").arg(numero)), 0);
            // The refused cheque is still being entered, so it is given up before the next F1. A
            // saved one needs no such step.
            press(*f, Qt::Key_F5);
        }
    }
    // Number 509 is the ninth case, the cheque with only a CNPJ. A case added before it would
    // shift this number. The CPF is null and not an empty text, hence the coalesce.
    EXPECT_EQ(scalar("select PF_PJ || '|' || coalesce(CPF, 'nulo') || '|' || CNPJ from "
                     "CHEQUE_EXTERNO where NUM_CHEQUE = 509")
                  .toString(),
              "J|nulo|" + kCnpj);
}

// Saving looks for another cheque with the same data. The first save must not stumble over the row
// being edited, and the second must find cheque 60.
TEST_F(CustomerChequesTest, EditingFindsAnotherChequeWithTheSameDataButNeverItself)
{
    aCheque(60, "JOAO", "", "F", kHoje, 100);
    aCheque(61, "JOAO", "", "F", kHoje, 100);
    // The two cheques differ only in their number, so typing 60 into this one later makes them
    // alike.
    db().execute("update CHEQUE_EXTERNO set NUM_CHEQUE = 600 where ID = 61");
    auto f = screen();
    show(*f, 600, f->tshCadastroExtra);
    press(*f, Qt::Key_F2);
    // The guarantor is not part of what makes two cheques the same, so this save goes through, in
    // capitals.
    type(f->DBEditAvalistaTerceiros, "pedro");
    press(*f, Qt::Key_F6);
    EXPECT_EQ(scalar("select AVALISTA_TERCEIRO from CHEQUE_EXTERNO where ID = 61").toString(), "PEDRO");
    press(*f, Qt::Key_F2);
    type(f->DBEditNum_Cheque, "60");
    messages->clear();
    press(*f, Qt::Key_F6);
    // The message describes the cheque already registered, id 60, and not the one being edited, id
    // 61.
    EXPECT_TRUE(messages->contains("Cheque já cadastrado :\nID : 60\nVencimento : 20/04/2026\n"
                                   "Valor : 100,00\nNome : JOAO"))
        << messages->texts().join("|").toStdString();
    // The refused change has not reached the table.
    EXPECT_EQ(scalar("select NUM_CHEQUE from CHEQUE_EXTERNO where ID = 61").toInt(), 600);
}

// The three rows are told apart by name order, guarantor, person type, due date and passed-on
// flag, while sharing one CPF. A search that ignores one of its filters thus brings back too many
// ids.
TEST_F(CustomerChequesTest, SearchesByFieldOrPeriodWithTheFilters)
{
    aCheque(1, "ANA PAULA", "Pedro Alves", "F", kHoje, 10);
    aCheque(2, "PAULO ANA", "PEDRO", "F", kHoje.addDays(5), 20, "S");
    aCheque(3, "BETO", "", "J", kHoje.addDays(40), 30);
    auto f = screen();
    // The numbers are positions in the boxes. Field 0 is the CPF, 2 the number, 3 the holder and 4
    // the guarantor; type 0 is exact, 1 containing and 2 starting with. Person 2 keeps type J,
    // passed-on 2 keeps cheques not passed on, and 0 filters nothing.
    struct Caso
    {
        int campo, tipo;
        QString texto;
        int pessoa, repassado;
        QString ids;
    };
    // Case does not matter: "pedro" as a beginning finds both "Pedro Alves" and "PEDRO", while the
    // exact search finds only the second. An empty text with "containing" leaves the choice to the
    // person filter. A quote in the text is searched for as text and finds nobody.
    const Caso casos[] = {
        {3, 0, "ana paula", 0, 0, "1"},
        {3, 1, "ana", 0, 0, "1,2"},
        {3, 2, "ana", 0, 0, "1"},
        {4, 0, "pedro", 0, 0, "2"},
        {4, 2, "pedro", 0, 0, "1,2"},
        {4, 2, "pedro", 0, 2, "1"},
        {3, 1, "", 2, 0, "3"},
        {2, 0, "2", 0, 0, "2"},
        {3, 0, "x' or '1'='1", 0, 0, ""},
        // The CPF typed bare or with its punctuation.
        {0, 0, "52998224725", 0, 0, "1,2,3"},
        {0, 0, "529.982.247-25", 2, 0, "3"},
        {0, 2, "5299822", 0, 2, "1,3"},
        {0, 1, "98224", 0, 0, "1,2,3"},
        {0, 0, "52998224700", 0, 0, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Every control is set in each round because the screen keeps the choices of the round
        // before.
        UserInput::clickOn(f->rgTipoPesquisa->button(1));
        UserInput::choose(f->cbxCampos, c.campo);
        UserInput::choose(f->cboxTipoConsulta, c.tipo);
        UserInput::type(f->edtPesquisa, c.texto);
        UserInput::choose(f->cboxFiltroTipoPessoa, c.pessoa);
        UserInput::choose(f->cboxFiltroRepassado, c.repassado);
        UserInput::clickOn(f->bbLocalizar);
        QStringList ids;
        ClientDataSet *ds = chequesData().cdsCheque_Externo;
        for (ds->first(); !ds->eof(); ds->next())
            ids << ds->fieldByName("ID")->asString();
        // The ids are sorted, so the order of the search result is not part of the check.
        ids.sort();
        EXPECT_EQ(ids.join(","), c.ids);
    }
    // A period of due dates; nothing found tells the user.
    UserInput::choose(f->cboxFiltroTipoPessoa, 0);
    UserInput::choose(f->cboxFiltroRepassado, 0);
    UserInput::clickOn(f->rgTipoPesquisa->button(0));
    UserInput::clickOn(f->rgDataPesquisa->button(1));
    // Due today and in five days fall inside the period, in forty days outside, which gives two;
    // the first day itself counts. By issue date, ten days earlier, none of the three would be
    // inside.
    typeDate(f->dtpInicio, kHoje);
    typeDate(f->dtpFinal, kHoje.addDays(10));
    UserInput::clickOn(f->bbLocalizar);
    EXPECT_EQ(chequesData().cdsCheque_Externo->recordCount(), 2);
    EXPECT_EQ(f->StatusPanel1->text(), "Quantidade de Registros : 2");
    // Removes earlier messages, so the one expected belongs to the empty period.
    messages->clear();
    typeDate(f->dtpInicio, kHoje.addDays(100));
    typeDate(f->dtpFinal, kHoje.addDays(110));
    UserInput::clickOn(f->bbLocalizar);
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
}

// Passing on writes a row of its own and sets the flag on the cheque. The test follows both
// through a refused save, a good save, a refused deletion of the cheque and the deletion of the
// row.
TEST_F(CustomerChequesTest, PassingOnSetsTheFlagUntilItsRowIsDeleted)
{
    aCheque(70, "JOAO", "", "F", kHoje, 100);
    auto f = screen();
    show(*f, 70, f->tshHistorio);
    EXPECT_TRUE(f->sbInserirRepasse->isEnabled());
    EXPECT_FALSE(f->sbAlterarRepasse->isEnabled());
    // The boxes of the passing-on open for input only after this click.
    UserInput::clickOn(f->sbInserirRepasse);
    EXPECT_TRUE(f->painelDadosRepasse->isEnabled());
    type(f->DBEditNomeRepasse, "fornecedor");
    // Saved with a name but no reason. The refusal leaves the entry open, so the reason can be
    // added and the same save repeated.
    UserInput::clickOn(f->sbSalvarRepasse);
    EXPECT_TRUE(messages->contains("Atenção...\nÉ  necessário informar o motivo do repasse."));
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO"), 0);
    type(f->DBEditMotivoRepasse, "Pagamento de compra");
    UserInput::clickOn(f->sbSalvarRepasse);
    EXPECT_TRUE(messages->contains("Registro gravado com sucesso."));
    // Date and user were not typed: the screen fills in today and the current user.
    EXPECT_EQ(scalar("select NOME_REPASSE || '|' || DATA_REPASSE || '|' || ID_USUARIO from "
                     "CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = 70")
                  .toString(),
              QString("FORNECEDOR|2026-04-20|%1").arg(kUsuario));
    EXPECT_EQ(scalar("select CH_REPASSADO from CHEQUE_EXTERNO where ID = 70").toString(), "S");
    // A cheque has one passing-on row, so inserting gives way to changing until the row is
    // deleted.
    EXPECT_FALSE(f->sbInserirRepasse->isEnabled());
    EXPECT_TRUE(f->sbAlterarRepasse->isEnabled());
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadCheque_Externo_Repasse");

    // A cheque passed on keeps its row.
    openPageOf(f->tshCadastroExtra);
    // The deletion is confirmed and still refused, so it is the flag and not the answer that
    // protects the cheque.
    messages->answerYes();
    press(*f, Qt::Key_F3);
    EXPECT_TRUE(messages->contains("Cheque repassado para terceiros não pode ser excluido."));
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID = 70"), 1);

    openPageOf(f->tshHistorio);
    messages->answerYes();
    UserInput::clickOn(f->sbExcluirRepasse);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    EXPECT_EQ(count("CHEQUE_EXTERNO_REPASSADO"), 0);
    // The flag goes back with the row. Otherwise the cheque would count as passed on with no
    // record of to whom.
    EXPECT_EQ(scalar("select CH_REPASSADO from CHEQUE_EXTERNO where ID = 70").toString(), "N");
    EXPECT_TRUE(f->sbInserirRepasse->isEnabled());
}

// Three equal cheques that differ in their state only: deposited, anticipated and neither. The
// third is the counterproof that deleting works when no state forbids it.
TEST_F(CustomerChequesTest, ADepositedOrAnticipatedChequeIsNotDeleted)
{
    aCheque(80, "JOAO", "", "F", kHoje, 100);
    aCheque(81, "JOAO", "", "F", kHoje, 100);
    aCheque(82, "JOAO", "", "F", kHoje, 100);
    db().execute("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = 80");
    db().execute("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = 81");
    // The flag alone says nothing about the account; this row does, and the screen takes the
    // account number from it.
    db().execute("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                 "ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) values (80, 1, 1, 1, :pa0)",
                 {kHoje});
    auto f = screen();
    // The account the cheque went to.
    show(*f, 80, f->tshCadastroExtra);
    // isVisibleTo asks about the label in relation to the form, so the answer does not depend on
    // the window itself being shown.
    EXPECT_TRUE(f->LContaOperacao->isVisibleTo(f.get()));
    EXPECT_EQ(f->LContaOperacao->text(), "5678-9");
    for (const auto &[numero, mensagem] :
         {std::pair{80, "Cheque depositado não pode ser excluido."},
          std::pair{81, "Cheque antecipado não pode ser excluido."}}) {
        // A record is open at this point in both rounds, and show() has to start from the list.
        press(*f, Qt::Key_F4); // back to the list
        show(*f, numero, f->tshCadastroExtra);
        messages->answerYes();
        press(*f, Qt::Key_F3);
        EXPECT_TRUE(messages->contains(QString::fromUtf8(mensagem)));
        EXPECT_EQ(count("CHEQUE_EXTERNO", QString("ID = %1").arg(numero)), 1);
    }
    press(*f, Qt::Key_F4);
    show(*f, 82, f->tshCadastroExtra);
    messages->answerYes();
    press(*f, Qt::Key_F3);
    // The same keys and the same answer that were refused twice now remove the cheque.
    EXPECT_EQ(count("CHEQUE_EXTERNO", "ID = 82"), 0);
}

// The tab of the return has to follow the cursor in both directions: from a cheque without a
// return to one with it, and back.
TEST_F(CustomerChequesTest, MovingToAnotherChequeShowsItsOwnReturn)
{
    aCheque(90, "JOAO", "", "F", kHoje, 100);
    aCheque(91, "JOAO", "", "F", kHoje.addDays(1), 200);
    // Only the second cheque gets a return, written straight into the table with nothing paid, so
    // its balance is the full 200,00.
    db().execute("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                 "DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                 "QTD_PAGTOS, QUITADO) values (91, 1, 1, :pa0, 200, 0, 0, 0, 0, 0, 'N')",
                 {kHoje});
    auto f = screen();
    // show() would leave a single cheque in the list. The search by holder brings both, so the
    // navigation buttons have somewhere to go.
    UserInput::clickOn(f->rgTipoPesquisa->button(1));
    UserInput::choose(f->cbxCampos, 3);
    UserInput::type(f->edtPesquisa, "joao");
    UserInput::clickOn(f->bbLocalizar);
    ASSERT_EQ(chequesData().cdsCheque_Externo->recordCount(), 2);
    press(*f, Qt::Key_F4);
    openPageOf(f->tshDevolvido);
    // Without a return the balance is empty and not 0,00, which would read as settled.
    EXPECT_EQ(f->DBEditSaldo->text(), "");
    EXPECT_TRUE(f->sbInserirDevolvido->isEnabled());
    UserInput::clickOn(f->tbtnProximo);
    EXPECT_EQ(f->DBEditSaldo->text(), "200,00");
    // The label names the cheque with its number filled up to six digits.
    EXPECT_TRUE(f->lblChequeDevolvido->text().contains("000091"));
    EXPECT_FALSE(f->sbInserirDevolvido->isEnabled());
    UserInput::clickOn(f->tbtnPrimeiro);
    // The balance of cheque 91 must not linger once the cursor is back on 90.
    EXPECT_EQ(f->DBEditSaldo->text(), "");
}

// The profile lacks the insert level only. Buttons that bring in a new row disappear, and those
// that change or delete one stay.
TEST_F(CustomerChequesTest, TheTabsButtonsFollowTheProfilesLevels)
{
    // The user stops being an administrator, so that the profile's levels decide. This and the
    // permission come before the screen is opened.
    db().execute("update USUARIO set ADMINISTRADOR = 'N' where PKIDUSUARIO = :pa0", {kUsuario});
    permit("ac_cad_chequepreexterno", "-EACP"); // everything but insert
    aCheque(95, "JOAO", "", "F", kHoje, 100);
    auto f = screen();
    show(*f, 95, f->tshCadastroExtra);
    // Paying counts as inserting, since it adds a payment row. The casts give the list a single
    // element type. isHidden is asked because these buttons sit on tabs that are not in front:
    // they would count as not visible even when allowed.
    for (QWidget *w : {static_cast<QWidget *>(f->sbInserirRepasse), static_cast<QWidget *>(f->sbSalvarRepasse),
                       static_cast<QWidget *>(f->sbInserirDevolvido),
                       static_cast<QWidget *>(f->sbPagarChequeDevolvido)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // Reversing removes a payment, so it goes with the levels that are still granted.
    for (QWidget *w : {static_cast<QWidget *>(f->sbAlterarRepasse), static_cast<QWidget *>(f->sbExcluirDevolvido),
                       static_cast<QWidget *>(f->sbEstornarPagamento)})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // Printing follows the profile's print level.
    EXPECT_TRUE(f->ac_imprimir->isEnabled());
}

// Both searches fill the record being entered: the bank by its id with the code in the box, the
// customer with his name and document as the holder.
TEST_F(CustomerChequesTest, TheSearchesFillTheBankAndWhileInsertingTheHolder)
{
    aCustomer(2, 1, "EMPRESA DOIS LTDA", 1);
    // Turns the customer into a company, so that the document copied to the cheque is the CNPJ.
    db().execute("update CLIENTE set PF_PJ = 'J', CNPJ = :pa0 where ID = 2", {kCnpj});
    auto f = screen();
    // The search windows are answered through this handler, apart from the one in SetUp that
    // serves the return and payment dialogs.
    onDialog = [this](QDialog *d) -> int {
        if (auto *c = qobject_cast<TfConsultaCliente *>(d)) {
            return UserInput::searchAndPick(c, "dois");
        }
        if (auto *b = qobject_cast<TfConsultaBanco *>(d)) {
            return UserInput::searchAndPick(b, "itau");
        }
        return QDialog::Rejected;
    };
    // The holder is filled from the customer while a cheque is being inserted, so the new record
    // is started before the searches.
    press(*f, Qt::Key_F1);
    UserInput::clickOn(f->sbConsultaBanco);
    // The box shows the code 341 while the field behind it holds the id 5.
    EXPECT_EQ(f->edtCodigoBanco->text(), "341");
    EXPECT_EQ(f->DsPrinc()->fieldByName("ID_BANCO")->asInteger(), 5);
    UserInput::clickOn(f->sbConsultaCliente);
    EXPECT_EQ(f->DBEditID_Cliente->text(), "2");
    EXPECT_EQ(f->DsPrinc()->fieldByName("CORRENTISTA")->asString(), "EMPRESA DOIS LTDA");
    EXPECT_EQ(f->DsPrinc()->fieldByName("CNPJ")->asString(), kCnpj);
    // Gives up the unfinished cheque, so the screen is not closed with a record still being
    // entered.
    press(*f, Qt::Key_F5);
}
