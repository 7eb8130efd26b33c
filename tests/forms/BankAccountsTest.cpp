// The bank account screen over the internal statement: credits and debits, the saved daily
// balances, the filter, deletions and their links, the reconciliation, the statement report
// and its text file.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/banking/BankingData.h"
#include "support/Screenshots.h"

#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/bank/CadBancoContas.h"
#include "finance/banking/bank/ConsultaLanctoAConciliar.h"
#include "finance/banking/bank/DataConciliacao.h"
#include "finance/banking/bank/RelExtratoBancario.h"
#include "platform/ui/DecimalEdit.h"
#include "finance/FinanceReportsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QFile>
#include <QMap>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

// Drives the account, statement and reconciliation screens through simulated input and checks the
// database, the shared statement dataset and the produced files. Tests seed rows with aRow, or
// enter them through the statement dialog, and read saved days back with saldoDia. Modal dialogs
// are answered by the handler installed in SetUp, which takes its input from lancamento and
// dataConciliacao, so a test sets those before the click that opens the dialog. Rows seeded
// directly leave the saved days untouched, so tests that need balances call GravaSaldoContaDia or
// use a screen action that rebuilds them.
class BankAccountsTest : public ReceivablesTest
{
protected:
    // The base SetUp goes first because the database and the dialog hook come from it. The setting
    // is written before the company configuration is selected again, so that the selection reads
    // the new value.
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'N'");
        DMClient->SelecionaConfig_Gerais_Empresa(1);
        // Answers modal dialogs by type. The statement dialog is filled by lancamento when one is
        // set and then saved; the reconciliation date dialog receives dataConciliacao. Other
        // dialogs are rejected, so a test that needs one, such as the layout chooser, has to
        // install its own handler.
        onScreenDialog = [this](QDialog *d) -> int {
            if (auto *e = qobject_cast<TfCadBancoContaExtrato *>(d)) {
                showWindow(e);
                // An unset lancamento leaves the fields as the dialog loaded them. A set one stays
                // in force for later statement dialogs in the same test until it is replaced.
                if (lancamento)
                    lancamento(*e);
                UserInput::clickOn(e->bbGravar);
                // The result follows bConfirmar, read after the click on save, so a save the
                // dialog did not confirm comes back to the caller as Rejected.
                return e->bConfirmar ? QDialog::Accepted : QDialog::Rejected;
            }
            if (auto *data = qobject_cast<TfDataConciliacao *>(d)) {
                showWindow(data);
                typeDate(data->dtData, dataConciliacao);
                UserInput::clickOn(data->bbContinuar);
                return QDialog::Accepted;
            }
            return QDialog::Rejected;
        };
    }

    // A statement row written directly.
    void aRow(int id, int conta, const QDate &dia, double credito, double debito,
              const char *conciliado = "S", int cheque = 0, const QString &documento = "DOC")
    {
        db().execute("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, "
                     "DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, ID_PLANO_CONTA, NUM_CHEQUE, "
                     "CONCILIADO) values (:pa0, :pa1, :pa2, :pa3, 'LINHA', :pa4, :pa5, :pa6, 2, "
                     ":pa7, :pa8)",
                     {id, conta, dia, documento, credito, debito,
                      credito > 0 ? QString("C") : QString("D"), cheque, QString(conciliado)});
    }

    QVariant saldoDia(const QDate &dia, int conta = 1)
    {
        return scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = :pa0 and "
                      "DATA = :pa1",
                      {conta, dia});
    }

    // The account screen on account 1's statement page for April.
    std::unique_ptr<TfCadBancoContas> statementPage()
    {
        auto f = std::make_unique<TfCadBancoContas>();
        openScreen(*f, "ac_pcad_contasbancarias");
        // The list also holds the installation's placeholder account.
        EXPECT_TRUE(DMClient2->cdsBanco_Conta->locate("ID", 1));
        press(*f, Qt::Key_F4);
        for (QDateEdit *d : {f->dtpInicio, f->dtpInicioSaldoDia})
            typeDate(d, {2026, 4, 1});
        for (QDateEdit *d : {f->dtpFinal, f->dtpFinalSaldoDia})
            typeDate(d, {2026, 4, 30});
        openPageOf(f->tshHistorio);
        return f;
    }

    // What the next statement dialog gets before "Gravar".
    void typeRow(const QString &descricao, double valor, const QDate &dia, bool conciliado,
                 const QString &plano)
    {
        lancamento = [=](TfCadBancoContaExtrato &e) {
            type(e.DBEditDescricao, descricao);
            type(e.DBEditNumDocumento, "DOC-" + descricao);
            e.setValor(valor);
            typeDate(e.JvDBDateEditPagamento, dia);
            // Space toggles the box, so it is pressed only when the current state differs from the
            // wanted one. The result then does not depend on the dialog's default.
            if (e.DBcBoxAtivo->isChecked() != conciliado)
                UserInput::press(e.DBcBoxAtivo, Qt::Key_Space);
            choose(e.DBLcboxPlanoConta, plano);
        };
    }

    std::function<void(TfCadBancoContaExtrato &)> lancamento;
    // Must be set before saving in the reconciliation window, because the handler types it into
    // the date dialog that opens at that moment.
    QDate dataConciliacao;
};

TEST_F(BankAccountsTest, CreditsDebitsReconciliationAndBackDatedRowsKeepTheSavedDays)
{
    auto f = statementPage();
    messages->clear();
    // A reconciled credit and an open debit of 100.00 on the 20th.
    typeRow("DEPOSITO", 100, kHoje, true, "RECEITAS DIVERSAS");
    UserInput::clickOn(f->sbInserirCredito);
    typeRow("TARIFA", 100, kHoje, false, "DESPESAS DIVERSAS");
    UserInput::clickOn(f->sbInserirDebito);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 2) << messages->texts().join("|").toStdString();
    // The screen's final balance counts both rows, 100 - 100 = 0, whereas the saved day below
    // counts only the reconciled credit and stays at 100.
    EXPECT_EQ(f->LSaldoFinal->text(), "R$ 0,00");
    EXPECT_EQ(f->LQtdLancamentos->text(), "2");
    EXPECT_EQ(f->LTotalCreditos->text(), "R$ 100,00");
    EXPECT_DOUBLE_EQ(saldoDia(kHoje).toDouble(), 100);
    EXPECT_EQ(messages->count("Registro inserido com sucesso."), 2);
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadBancoContas_Lancamentos");

    // The open debit reconciled on the 12th: moved there and counted from that day on, the
    // later saved day brought up to date as well.
    dataConciliacao = QDate(2026, 4, 12);
    TfConsultaLanctoAConciliar conciliar;
    conciliar.show();
    typeDate(conciliar.dtIni, {2026, 4, 1});
    UserInput::clickOn(conciliar.bbLocalizar);
    // This is the same dataset the statement page shows, so a search in the reconciliation window
    // replaces its rows. Only the open debit is expected here, as the credit was entered
    // reconciled.
    ClientDataSet *lista = bankingData().cdsBanco_Conta_Extrato;
    ASSERT_EQ(lista->recordCount(), 1);
    conciliar.Acao_Marcacao();
    screenshotIfAsked(&conciliar, "ConsultaLanctoAConciliar");
    UserInput::clickOn(conciliar.bbGravar);
    EXPECT_TRUE(messages->contains("Processo concluído com sucesso!"));
    // Date and flag are joined into one string, so a single comparison proves both that the row
    // moved to the 12th and that it became reconciled.
    EXPECT_EQ(scalar("select DATA || CONCILIADO from BANCO_CONTA_EXTRATO where TIPO = 'D'").toString(),
              "2026-04-12S");
    // Nothing reconciled precedes the 12th, so the debit alone gives -100. On the 20th the earlier
    // credit brings it back to -100 + 100 = 0.
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 12}).toDouble(), -100);
    EXPECT_DOUBLE_EQ(saldoDia(kHoje).toDouble(), 0);
    EXPECT_EQ(lista->recordCount(), 0); // reconciled rows leave the default list

    // A reconciled credit of 50.00 ten days back: every later saved day follows. (The dialog
    // read the company's accounts again: back to account 1.)
    ASSERT_TRUE(DMClient2->cdsBanco_Conta->locate("ID", 1));
    typeRow("ESTORNO", 50, {2026, 4, 10}, true, "RECEITAS DIVERSAS");
    UserInput::clickOn(f->sbInserirCredito);
    // The new 50 runs through the whole chain: 50 on the 10th, 50 - 100 = -50 on the 12th, and -50
    // + 100 = 50 on the 20th.
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 10}).toDouble(), 50) << messages->texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 12}).toDouble(), -50);
    EXPECT_DOUBLE_EQ(saldoDia(kHoje).toDouble(), 50);
}

// Saved balances from the changed day through the last saved one, and no saved day without
// rows. A credit of 100,00 dated the 10th and not reconciled, a reconciled 50,00 on the 15th:
// saved days 10th 0,00 and 15th 50,00. Reconciled on the 12th: the 10th has no row left (no
// saved day), the 12th holds 100,00 and the 15th 150,00 - the opening balance the statement
// report reads for the 20th. Un-reconciled again in the statement dialog: the 12th 0,00 and the
// 15th 50,00 again.
TEST_F(BankAccountsTest, ReconcilingAndUnreconcilingRebuildEveryLaterSavedDay)
{
    aRow(1, 1, {2026, 4, 10}, 100, 0, "N");
    aRow(2, 1, {2026, 4, 15}, 50, 0, "S");
    // Seeded rows have no saved days yet, so they are built here for April. The third argument is
    // a piece of SQL condition that starts with "and" and limits the work to one account of one
    // company.
    bankingData().GravaSaldoContaDia({2026, 4, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1",
                                  false);
    ASSERT_DOUBLE_EQ(saldoDia({2026, 4, 10}).toDouble(), 0);
    ASSERT_DOUBLE_EQ(saldoDia({2026, 4, 15}).toDouble(), 50);

    dataConciliacao = QDate(2026, 4, 12);
    TfConsultaLanctoAConciliar conciliar;
    conciliar.show();
    typeDate(conciliar.dtIni, {2026, 4, 1});
    UserInput::clickOn(conciliar.bbLocalizar);
    ASSERT_EQ(bankingData().cdsBanco_Conta_Extrato->recordCount(), 1);
    conciliar.Acao_Marcacao();
    UserInput::clickOn(conciliar.bbGravar);
    // Checks for a missing row, not for a zero: the only row of the 10th was moved to the 12th, so
    // the saved day itself has to be gone.
    EXPECT_FALSE(saldoDia({2026, 4, 10}).isValid());
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 12}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 15}).toDouble(), 150);
    EXPECT_DOUBLE_EQ(bankingData().SelecionaUltimoSaldoContaDia(1, {2026, 4, 20}), 150);

    auto f = statementPage();
    // The shared dataset still holds the reconciliation window's search, which lists open rows.
    // Filtering loads the statement again so that row 1, now reconciled, can be located.
    UserInput::clickOn(f->sbFiltrar);
    ASSERT_TRUE(bankingData().cdsBanco_Conta_Extrato->locate("ID", 1));
    // Changes nothing but the reconciled flag; date, amount and description stay as loaded. The
    // click lands 6 pixels from the left edge at half height, on the box itself, because a click
    // in the blank part of a wide check box may not toggle it.
    lancamento = [](TfCadBancoContaExtrato &e) {
        if (e.DBcBoxAtivo->isChecked())
            QTest::mouseClick(e.DBcBoxAtivo, Qt::LeftButton, {},
                              QPoint(6, e.DBcBoxAtivo->height() / 2));
    };
    UserInput::clickOn(f->sbAlterar);
    EXPECT_EQ(scalar("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = 1").toString(), "N")
        << messages->texts().join("|").toStdString();
    // Row 1 keeps the date of the 12th but no longer counts, so that day falls from 100 to 0 and
    // the 15th from 150 to its own 50.
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 12}).toDouble(), 0);
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 15}).toDouble(), 50);
    EXPECT_DOUBLE_EQ(bankingData().SelecionaUltimoSaldoContaDia(1, {2026, 4, 20}), 50);
}

TEST_F(BankAccountsTest, ReconcilingSeveralAccountsRebuildsEach)
{
    db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                 "AGENCIA, NUM_CONTA, CORRENTISTA) values (2, 0, 1, 2, 'C', '1', '2222-2', 'EMPRESA')");
    aRow(1, 1, {2026, 4, 15}, 300, 0, "N");
    aRow(2, 2, {2026, 4, 16}, 0, 80, "N");
    aRow(3, 2, {2026, 4, 19}, 10, 0, "S");
    // Saved days are prepared for account 2 only. Account 1 starts without any, so the
    // reconciliation has to create its first saved day as well as update existing ones.
    bankingData().GravaSaldoContaDia({2026, 4, 1}, {2026, 4, 30}, " and bc.ID = 2 and bc.ID_EMPRESA = 1", false);
    dataConciliacao = QDate(2026, 4, 18);
    TfConsultaLanctoAConciliar conciliar;
    conciliar.show();
    typeDate(conciliar.dtIni, {2026, 4, 1});
    UserInput::clickOn(conciliar.bbLocalizar);
    // Marks the open rows of both accounts. One date, the 18th, is then asked for and applied to
    // them all, although they were entered on the 15th and the 16th.
    conciliar.MarcarDesmarcarTodos(true);
    UserInput::clickOn(conciliar.bbGravar);
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 18}, 1).toDouble(), 300);
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 18}, 2).toDouble(), -80);
    // Row 3 was already reconciled on the 19th with 10, so the day after the moved debit becomes
    // -80 + 10 = -70.
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 19}, 2).toDouble(), -70);

    // Declining the date changes nothing.
    aRow(4, 1, {2026, 4, 15}, 5, 0, "N");
    // Searches again, since row 4 was inserted after the list was last loaded and would not be
    // there to mark.
    UserInput::clickOn(conciliar.bbLocalizar);
    conciliar.MarcarDesmarcarTodos(true);
    onScreenDialog = [](QDialog *) { return int(QDialog::Rejected); };
    UserInput::clickOn(conciliar.bbGravar);
    EXPECT_TRUE(messages->contains("Processo abortado!"));
    EXPECT_EQ(scalar("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = 4").toString(), "N");
}

TEST_F(BankAccountsTest, TheStatementFilterReadsTypedAmountsAsNumbers)
{
    // Rows 1 and 3 carry the same amount on opposite sides, so a match on the wrong column would
    // find the wrong row. Row 2 differs from row 1 by six cents.
    aRow(1, 1, {2026, 4, 5}, 0, 1234.56);
    aRow(2, 1, {2026, 4, 6}, 0, 1234.5);
    aRow(3, 1, {2026, 4, 7}, 1234.56, 0);
    // The doubled quote is SQL's way to store a single one; the description becomes D'AGUA.
    db().execute("update BANCO_CONTA_EXTRATO set DESCRICAO = 'D''AGUA' where ID = 2");
    auto f = statementPage();
    EXPECT_EQ(f->LQtdLancamentos->text(), "3");

    struct Caso
    {
        QString descricao, credito, debito;
        int filtro;
        int linhas;
    };
    // Amounts are given with a thousands point and decimal comma, with a decimal point, and with a
    // trailing zero: 1234,50 must find the stored 1234.5. The last case has LINHA in both a debit
    // and a credit, and the combo box narrows the two to one.
    const Caso casos[] = {
        {"", "", "1.234,56", 0, 1},
        {"", "1234.56", "", 0, 1},
        {"", "", "1234,50", 0, 1},
        {"", "", "1.234,56", 1, 0}, // a credit has no debit
        {"D'AGUA", "", "", 0, 1},   // the quote is text, not SQL
        {"LINHA", "", "", 2, 1},
    };
    // All four inputs are set on every pass, so no condition from the previous case remains in the
    // filter.
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.descricao + "|" + c.credito + "|" + c.debito).toStdString());
        UserInput::type(f->edtPesquisaCheque, c.descricao);
        UserInput::type(f->edtCredito, c.credito);
        UserInput::type(f->edtValor, c.debito);
        UserInput::choose(f->cboxFiltroCredDeb, c.filtro);
        UserInput::clickOn(f->sbFiltrar);
        EXPECT_EQ(f->LQtdLancamentos->text(), QString::number(c.linhas));
    }
    messages->clear();
    typeDate(f->dtpInicio, {2026, 5, 1});
    UserInput::clickOn(f->sbFiltrar);
    // The whole list is compared, not just searched, so any further message would fail the test.
    // That is why the messages are cleared first.
    EXPECT_EQ(messages->texts(),
              QStringList{"Atenção...\nA data inicial deve ser menor ou igual a data final."});
}

TEST_F(BankAccountsTest, DeletingARowTakesItsChequeAndIsRefusedForAnotherUsersPayment)
{
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 1, 50)");
    // Row 1 carries cheque 12, which lies within the book's range of 1 to 50 and is linked back to
    // this row by the CHEQUE_INTERNO record below.
    aRow(1, 1, {2026, 4, 5}, 0, 40, "S", 12);
    aRow(2, 1, {2026, 4, 6}, 0, 70, "S");
    aRow(3, 1, {2026, 4, 18}, 500, 0, "S");
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS, "
                 "ID_BANCO_CONTA_EXTRATO) values (5, 1, 1, 7, 12, :pa0, :pa0, 40, 'X', 'C', 1)",
                 {QDate(2026, 4, 5)});
    // Row 2 pays a payable that user 99 settled.
    db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                 "ADMINISTRADOR, DT_ALT) values (99, 1, 'OUTRO', 'OUTRO', 'x', 'S', 'N', current_date)");
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO) "
                 "values (3, 0, 'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1, -1)");
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                 "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
                 "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, ID_FORNECEDOR, NUM_NOTA, SERIE_NOTA) values "
                 "(8, 1, 1, 0, 0, 0, 'N', 1, 1, '2026-03-01', '2026-04-01', 70, 'NF', 3, '1', '1')");
    // Ties the chain together: payment 1 settles payable 8, was made by user 99 and points at
    // statement row 2. The user on the payment is what the refusal depends on.
    db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                 "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) "
                 "values (1, 8, 1, 1, 99, 0, 0, 0, 0, 1, '2026-04-06', 70, 2)");
    bankingData().GravaSaldoContaDia({2026, 4, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);
    // Balance before any deletion: 500 - 40 - 70 = 390.
    ASSERT_DOUBLE_EQ(saldoDia({2026, 4, 18}).toDouble(), 390);
    auto f = statementPage();
    ClientDataSet *lista = bankingData().cdsBanco_Conta_Extrato;

    ASSERT_TRUE(lista->locate("ID", 2));
    // The confirmation is answered with yes, so the row survives because of the refusal and not
    // because the question was declined.
    messages->answerYes();
    UserInput::clickOn(f->sbExcluir);
    EXPECT_TRUE(messages->contains("não é o mesmo que esta tentando Estornar."));
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 3);
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 1);

    ASSERT_TRUE(lista->locate("ID", 1));
    messages->answerYes();
    // Cleared so that the warning looked for below can only come from this deletion.
    windowTexts.clear();
    UserInput::clickOn(f->sbExcluir);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 2);
    EXPECT_EQ(count("CHEQUE_INTERNO", "ID = 5"), 0);
    // Exactly one audit entry for the removed statement row, and it must carry the cheque number.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Banco_Conta_Extrato\\|.*NUM_CHEQUE:12")).size(), 1);
    EXPECT_TRUE(windowTexts.contains(QString("ATENÇÃO...Caso tenha lançamentos futuros favor usar o "
                                             "processo de recalcular saldos no período !!!")))
        << windowTexts.join("|").toStdString() << messages->texts().join("|").toStdString();
    // The later saved day no longer counts the removed debit.
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 18}).toDouble(), 430);
}

// A credit that a receivable's or a returned cheque's payment brought in is not deleted alone:
// the title would stay paid by money counted nowhere. The message says where its payment is
// reversed, which takes the credit along.
TEST_F(BankAccountsTest, ACreditAPaymentBroughtInIsNotDeletedApartFromItsPayment)
{
    aRow(1, 1, {2026, 4, 5}, 80, 0);
    aRow(2, 1, {2026, 4, 6}, 120, 0);
    aReceivable(7, 80, {2026, 4, 1});
    // The payment is recorded under kUsuario, unlike the one by user 99 in the previous test, so
    // the expected refusal rests on the link to statement row 1 and not on who made the payment.
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                 "DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) values (1, 7, 1, 1, :pa0, 0, 0, 1, "
                 "'2026-04-05', 80, 1)",
                 {kUsuario});
    db().execute("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
                 "ID_VENDEDOR, AGENCIA, NUM_CONTA, CORRENTISTA, NUM_CHEQUE, EMISSAO, VENCIMENTO, "
                 "VALOR, PF_PJ, NUM_NOTA, CH_REPASSADO, CH_DEVOLVIDO, CH_DEPOSITADO, "
                 "CH_ANTECIPADO) values (9, 1, 5, 1, :pa0, 1, '1', '2', 'JOAO', 9, '2026-03-01', "
                 "'2026-03-10', 120, 'F', 1, 'N', 'S', 'N', 'N')",
                 {kUsuario});
    db().execute("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                 "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                 "DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO) values (1, 9, 1, 1, :pa0, 0, 0, 1, "
                 "'2026-04-06', 120, 2)",
                 {kUsuario});
    // Taken before the screen opens and compared after each attempt, so it also covers anything
    // the screen might write on opening.
    const QStringList antes = moneyTables();
    auto f = statementPage();
    const struct
    {
        int linha;
        const char *mensagem;
    } casos[] = {
        {1, "Atenção...\nEste lançamento é o recebimento de uma conta a receber: estorne o "
            "pagamento em Contas à Receber, que o tira do extrato. Nada foi excluído."},
        {2, "Atenção...\nEste lançamento é o recebimento de um cheque devolvido: estorne o "
            "pagamento em Cheque Cliente, que o tira do extrato. Nada foi excluído."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.linha);
        ASSERT_TRUE(bankingData().cdsBanco_Conta_Extrato->locate("ID", caso.linha));
        messages->clear();
        messages->answerYes();
        UserInput::clickOn(f->sbExcluir);
        EXPECT_TRUE(messages->contains(caso.mensagem)) << messages->texts().join("|").toStdString();
        EXPECT_FALSE(messages->contains("Registro excluido com sucesso."));
        EXPECT_EQ(moneyTables(), antes);
    }
}

TEST_F(BankAccountsTest, RecalculatingThePeriodKeepsReconciledDaysOnly)
{
    aRow(1, 1, {2026, 4, 5}, 100, 0, "S");
    aRow(2, 1, {2026, 4, 6}, 0, 30, "N");
    aRow(3, 1, {2026, 4, 7}, 0, 20, "S");
    auto f = statementPage();
    openPageOf(f->tsbSaldoDiario);
    UserInput::clickOn(f->sbRecalcularSaldos);
    // Only the 5th and the 7th are saved. The open debit of 30 gets no day and is left out of the
    // sum: 100 - 20 = 80, not 50.
    EXPECT_EQ(bankingData().cdsBanco_Conta_Saldos->recordCount(), 2);
    EXPECT_DOUBLE_EQ(saldoDia({2026, 4, 7}).toDouble(), 80);
    EXPECT_TRUE(saldoDia({2026, 4, 6}).isNull());
    f->resize(kPageArea);
    screenshotIfAsked(f.get(), "CadBancoContas_SaldoDiario");

    // The workbook of the listed days: an Excel 2007 workbook (a zip package) and named so,
    // whether the name was typed bare or with the older extension.
    for (const char *digitado : {"saldos", "saldos2.xls"}) {
        fileToChoose = m_dir.filePath(digitado);
        messages->clear();
        UserInput::clickOn(f->sbExportarExcel);
        EXPECT_TRUE(messages->contains("Arquivo exportado com sucesso.")) << digitado;
    }
    // A bare name gains .xlsx, while .xls is replaced instead of being kept or extended, which the
    // two checks after the loop confirm.
    for (const char *nome : {"saldos.xlsx", "saldos2.xlsx"}) {
        QFile livro(m_dir.filePath(nome));
        ASSERT_TRUE(livro.open(QIODevice::ReadOnly)) << nome;
        // A zip package begins with these four bytes. The length is given explicitly so that
        // exactly four are compared.
        EXPECT_TRUE(livro.read(4) == QByteArray("PK\x03\x04", 4)) << nome;
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath("saldos.xls")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("saldos2.xls.xlsx")));
}

TEST_F(BankAccountsTest, TheTextFileHoldsFixedWidthAsciiLines)
{
    // The rows cover the awkward input: accented letters and a semicolon in the texts, a credit
    // and a debit, with and without a cheque number, and a document number of 30 characters.
    aRow(1, 1, {2026, 4, 10}, 1234.5, 0, "S", 0, "DOC-Ç 1");
    db().execute("update BANCO_CONTA_EXTRATO set DESCRICAO = 'PAGAMENTO ÁGUA; LUZ' where ID = 1");
    aRow(2, 1, {2026, 4, 11}, 0, 250, "N", 105, "123456789012345678901234567890");
    auto f = statementPage();
    fileToChoose = m_dir.filePath("extrato");
    UserInput::chooseInButtonMenu(f->sbExportar, f->ExportarTXT1);
    EXPECT_TRUE(messages->contains("Arquivo salvo com sucesso em: " + m_dir.filePath("extrato.txt")));
    QFile gerado(m_dir.filePath("extrato.txt"));
    ASSERT_TRUE(gerado.open(QIODevice::ReadOnly));
    QFile esperado(QStringLiteral(BRENTA_TEST_FIXTURES_DIR) + "/banking/extrato.txt");
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    // Both files are opened without text translation, so the comparison is byte for byte,
    // including line ends and padding. A deliberate change of layout needs the expected file
    // updated too.
    EXPECT_EQ(gerado.readAll(), esperado.readAll());
}

TEST_F(BankAccountsTest, TheFiveStatementLayoutsPrintTheirBalances)
{
    db().execute("update CONFIGURACOES_GERAIS set SUBTRAIR_CHEQUE_PRE = 'S'");
    // The configuration was already selected in SetUp, so it has to be selected again for the
    // cheque setting to take effect.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 1, 50)");
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (5, 1, 1, 7, "
                 "33, '2026-04-01', '2026-04-15', 500, 'fornecedor', 'A')");
    aRow(1, 1, {2026, 3, 30}, 1000, 0, "S");
    aRow(2, 1, {2026, 4, 10}, 200, 0, "S");
    aRow(3, 1, {2026, 4, 11}, 0, 50, "S");
    aRow(4, 1, {2026, 4, 12}, 0, 30, "N", 0, "A-CONCILIAR");
    // Starts in March so that the credit of 30 March gets a saved day; that day supplies the
    // opening balance of 1.000,00 for a report beginning on 1 April.
    bankingData().GravaSaldoContaDia({2026, 3, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);

    for (int opcao = 0; opcao < 5; ++opcao) {
        SCOPED_TRACE(opcao);
        TfRelExtratoBancario rel;
        ASSERT_TRUE(rel.Preparar(opcao, {2026, 4, 1}, {2026, 4, 30}, 1, 1));
        const QString pdf = m_dir.filePath(QString("extrato-%1.pdf").arg(opcao));
        ASSERT_TRUE(rel.RenderizarEscolhido().toPdf(pdf));
        // Copies the PDF out only when the variable is set. QFile::copy does not overwrite, so an
        // older file with the same name stays as it is.
        if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS"); !pasta.isEmpty())
            QFile::copy(pdf, QDir(pasta).filePath(QFileInfo(pdf).fileName()));
        const QString texto = pdfText(pdf);
        EXPECT_TRUE(texto.contains(TfRelExtratoBancario::opcoes().at(opcao).left(30)));
        // Layouts 0 and 1 print the full account with opening balance, open cheques and rows to
        // reconcile. B is 1.000 + 200 - 50 = 1.150; less the cheque of 500 it gives 650, and less
        // the open 30 it gives 620.
        if (opcao <= 1) {
            EXPECT_TRUE(texto.contains("Saldo Anterior :")) << texto.toStdString();
            EXPECT_TRUE(texto.contains("R$ 1.000,00")); // opening balance
            EXPECT_TRUE(texto.contains("-500,00"));
            // B 1.150,00 + C -500,00 and then D -30,00.
            EXPECT_TRUE(texto.contains("R$ 650,00"));
            EXPECT_TRUE(texto.contains("R$ 620,00"));
            // The payee was stored in lower case, so this looks for it in capitals.
            EXPECT_TRUE(texto.contains("FORNECEDOR"));
            EXPECT_TRUE(texto.contains("A-CONCILIAR"));
        } else {
            EXPECT_TRUE(texto.contains("Saldo Dia"));
        }
    }
    // The cheque falls due on the 15th, so asking up to the 14th must not count it yet.
    EXPECT_DOUBLE_EQ(financeReportsData().PegarValorChequeACompensarConta(1, 1, {2026, 4, 14}), 0);

    // From the screen: the chooser, then the preview.
    auto f = statementPage();
    // Replaces the SetUp handler, which would reject the layout chooser. It selects a layout by
    // keyboard, confirms, and passes on the dialog's own result.
    onScreenDialog = [](QDialog *d) {
        if (auto *escolha = qobject_cast<TfParamRelDinamico *>(d)) {
            showWindow(escolha);
            UserInput::press(escolha->rgTipoParam->button(1), Qt::Key_Space);
            UserInput::clickOn(escolha->bbOK);
            return escolha->result();
        }
        // The cast keeps both return statements of type int; the lambda names no return type, so
        // they have to agree.
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(f->sbRelExtratoPeriodo);
    EXPECT_TRUE(lastPreview.contains("R$ -500,00")) << lastPreview.toStdString();
}

// With open cheques above the balance, the period layout prints both account results in red;
// the daily layout keeps them black. Balance 1.000,00 + 200,00 - 50,00 = 1.150,00; cheque
// 2.000,00 subtracted: (A+B+C) = -850,00, and the 30,00 to reconcile: (X+D) = -880,00.
TEST_F(BankAccountsTest, ThePeriodLayoutPrintsNegativeResultsInRed)
{
    db().execute("update CONFIGURACOES_GERAIS set SUBTRAIR_CHEQUE_PRE = 'S'");
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    db().execute("insert into CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM) "
                 "values (1, 1, 1, 1, 50)");
    db().execute("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, "
                 "NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, STATUS) values (5, 1, 1, 7, "
                 "33, '2026-04-01', '2026-04-15', 2000, 'fornecedor', 'A')");
    aRow(1, 1, {2026, 3, 30}, 1000, 0, "S");
    aRow(2, 1, {2026, 4, 10}, 200, 0, "S");
    aRow(3, 1, {2026, 4, 11}, 0, 50, "S");
    aRow(4, 1, {2026, 4, 12}, 0, 30, "N", 0, "A-CONCILIAR");
    bankingData().GravaSaldoContaDia({2026, 3, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);

    // The colour each result is printed in, over every page.
    auto cores = [](const Report::Document &doc) {
        QMap<QString, QColor> cor;
        QImage pagina(10, 10, QImage::Format_ARGB32);
        for (int p = 0; p < doc.pageCount(); ++p) {
            std::vector<Report::TextRun> textos;
            QPainter pintor(&pagina);
            doc.drawPage(pintor, p, 1, &textos);
            for (const Report::TextRun &t : textos)
                if (t.text == "R$ -850,00" || t.text == "R$ -880,00")
                    cor.insert(t.text, t.style.color.isValid() ? t.style.color : QColor(Qt::black));
        }
        return cor;
    };
    for (int opcao : {1, 0}) {
        SCOPED_TRACE(opcao);
        TfRelExtratoBancario rel;
        ASSERT_TRUE(rel.Preparar(opcao, {2026, 4, 1}, {2026, 4, 30}, 1, 1));
        const QMap<QString, QColor> cor = cores(rel.RenderizarEscolhido());
        // Both amounts must have been found. Otherwise the loop below would have too little to
        // compare and could pass on an empty map.
        ASSERT_EQ(cor.size(), 2);
        for (const QColor &c : cor)
            EXPECT_EQ(c, opcao == 1 ? QColor(Qt::red) : QColor(Qt::black));
    }
}

TEST_F(BankAccountsTest, AnEmptyPeriodPrintsNothing)
{
    aRow(1, 1, {2026, 4, 10}, 200, 0, "S"); // no saved day yet
    TfRelExtratoBancario rel;
    // The report rests on saved days, not on statement rows: the row of the 10th exists, yet
    // preparation fails until its balance is saved. The same call then succeeds below with no
    // other change.
    EXPECT_FALSE(rel.Preparar(0, {2026, 4, 1}, {2026, 4, 30}, 1, 1));
    EXPECT_TRUE(messages->contains("Nenhum registro foi localizado."));
    bankingData().GravaSaldoContaDia({2026, 4, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);
    EXPECT_TRUE(rel.Preparar(0, {2026, 4, 1}, {2026, 4, 30}, 1, 1));
}

TEST_F(BankAccountsTest, DeletingAnAccountTakesWhatHangsOnItTogether)
{
    aRow(1, 1, {2026, 4, 10}, 200, 0, "S");
    bankingData().GravaSaldoContaDia({2026, 4, 1}, {2026, 4, 30}, " and bc.ID = 1 and bc.ID_EMPRESA = 1", false);
    auto f = std::make_unique<TfCadBancoContas>();
    openScreen(*f, "ac_pcad_contasbancarias");
    ASSERT_TRUE(DMClient2->cdsBanco_Conta->locate("ID", 1));
    messages->answerYes();
    press(*f, Qt::Key_F3);
    // Narrowed to account 1 because the placeholder account stays in the table. The statement and
    // saved-day tables are counted whole, since all their rows belong to the deleted account.
    EXPECT_EQ(count("BANCO_CONTA", "ID = 1"), 0);
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO"), 0);
    EXPECT_EQ(count("BANCO_CONTA_SALDO_DIA"), 0);
    // The bar after the table name matters: without it the pattern would also match audit entries
    // of Banco_Conta_Extrato.
    EXPECT_EQ(auditRows().filter(QRegularExpression("^D\\|Banco_Conta\\|")).size(), 1);
}
