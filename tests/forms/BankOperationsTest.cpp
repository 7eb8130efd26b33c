// Customer cheques deposited and anticipated in batches, receivables anticipated at a bank,
// the gross/net summary of each operation, its reversal and its reports.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "finance/banking/BankingData.h"
#include "support/Screenshots.h"

#include "finance/accounts/collection/AntecipacaoRecebeiveis.h"
#include "finance/accounts/collection/ControleTituloBancarios.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/banking/cheques/ControleChequeExterno.h"
#include "finance/banking/cheques/DialogoEstornoItem.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// The bank operations test: bank 1 and account 1 ("5678-9") of the receivables company, and
// the summary dialog answered with `liquido` (0: the net it proposes) and the chart entry
// "RECEITAS DIVERSAS", or cancelled when `cancelarTotais`.
class BankOperationsTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        // The base fixture must run first, because account 1 is only updated below, not inserted.
        ReceivablesTest::SetUp();
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (1, '001', 'BANCO DO BRASIL')");
        db().execute("update BANCO_CONTA set ID_BANCO = 1 where ID = 1");
        // Plays the user in the dialogs. What a dialog shows is copied before anything is typed,
        // so the `dialogo...` fields hold its own proposals and not the test's input.
        onScreenDialog = [this](QDialog *d) {
            if (auto *t = qobject_cast<TfAntecipacaoRecebeiveis *>(d)) {
                showWindow(t);
                screenshotIfAsked(t, "AntecipacaoRecebeiveis");
                // Counts the openings, so a test can also prove that the summary was not asked
                // for.
                ++dialogos;
                dialogoNovo = t->bInserir;
                dialogoBruto = t->EditValorBruto->value();
                dialogoLiquido = t->EditValorLiquido->value();
                dialogoCalculado = t->edtValorLiquidoCalculado->value();
                dialogoMensagem = t->LMensagem->text();
                dialogoConta = t->lblConta->text() + "|" + t->lblBanco->text();
                if (cancelarTotais) {
                    UserInput::clickOn(t->bbCancelar);
                    return int(QDialog::Rejected);
                }
                // The field takes a decimal comma: 97.5 is typed as "97,50". With 0 nothing is
                // typed and the proposed net stands.
                if (liquido > 0)
                    UserInput::typeAndLeave(t->EditValorLiquido,
                                            QString::number(liquido, 'f', 2).replace('.', ','));
                // An entry that is already selected is kept, so correcting an existing summary
                // does not change its chart entry.
                if (t->DBLboxPlano_Contas->currentIndex() < 0)
                    choose(t->DBLboxPlano_Contas, "RECEITAS DIVERSAS");
                UserInput::clickOn(t->bbGravar);
                // The result follows `bConfirmar` and not the click, so a save that the dialog
                // refuses comes back as rejected.
                return int(t->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
            }
            if (auto *estorno = qobject_cast<DialogoEstornoItem *>(d)) {
                showWindow(estorno);
                // The label is recorded only when visible, so an empty text means the dialog did
                // not announce a reversal of all.
                estornoTodos = estorno->LMensagemTodos->isVisible()
                                   ? estorno->LMensagemTodos->text()
                                   : QString();
                UserInput::clickOn(estorno->bbOK);
                // A dialog that did not accept the OK is still open; Cancel closes it so that the
                // test can go on.
                if (estorno->isVisible())
                    UserInput::clickOn(estorno->bbCancelar);
                return estorno->result();
            }
            // Dialogs of other kinds are dismissed as if the user had cancelled them.
            return int(QDialog::Rejected);
        };
    }

    // A customer cheque of customer 1 still in hand, due on `vencimento`.
    void aCheque(int id, double valor, const QDate &vencimento, const char *repassado = "N",
                 const char *devolvido = "N")
    {
        // The cheque number is 1000 plus the ID, so cheque 2 is number 1002. :pa4 is used twice:
        // the cheque is issued and registered on the same day, 30 days before it is due. It starts
        // neither deposited nor anticipated.
        db().execute(
            "insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, "
            "AGENCIA, NUM_CONTA, CORRENTISTA, CPF, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, "
            "PF_PJ, ID_VENDEDOR, CH_REPASSADO, CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO, "
            "DTCADASTRO) values (:pa0, 1, 1, 1, :pa1, '0001', '123', :pa2, "
            "'123.456.789-09', :pa3, :pa4, :pa5, :pa6, 'F', 1, :pa7, :pa8, 'N', 'N', :pa4)",
            {id, kUsuario, QStringLiteral("CORRENTISTA %1").arg(id), 1000 + id,
             vencimento.addDays(-30), vencimento, valor, QString(repassado), QString(devolvido)});
    }
    QString flags(const QString &coluna)
    {
        // Gives one text such as "1=S 2=N". The inner query sorts by ID so that the text can be
        // compared whole, and IDs of zero or below are left out.
        return scalar("select list(ID || '=' || " + coluna
                      + ", ' ') from (select * from "
                        "CHEQUE_EXTERNO where ID > 0 order by ID)")
            .toString();
    }
    QString resumos()
    {
        // Each summary reads as kind:gross/net:chart entry, for example "CHEQUE
        // DEPOSITADO:600.50/590.00:2". No order is set between rows, so compare the whole text
        // only where a single summary is expected.
        return scalar("select list(trim(TIPO_RECEBIVEL) || ':' || VALOR_BRUTO || '/' || "
                      "VALOR_LIQUIDO || ':' || ID_PLANO_CONTA, ' ') from ANTECIPACAO_RECEBIVEIS")
            .toString();
    }

    QString resumoTitulos()
    {
        // The kind is fixed by the condition and so left out of the text: "2000.00/1900.00:2" is
        // gross, net and chart entry.
        return scalar("select list(VALOR_BRUTO || '/' || VALOR_LIQUIDO || ':' || ID_PLANO_CONTA) "
                      "from ANTECIPACAO_RECEBIVEIS where TIPO_RECEBIVEL = :pa0",
                      {QStringLiteral("ANTECIPAÇÃO TITULO")})
            .toString();
    }

    // Starts a new operation on the screen's tab, lists every candidate of the period and
    // marks them all.
    void listarEMarcar(TfControleChequeExterno &tela, bool antecipacao, const QDate &de,
                       const QDate &ate)
    {
        press(tela, Qt::Key_F1);
        // Both tabs have the same type, so one reference lets the steps below drive either of
        // them.
        TfControleChequeExterno::AbaNova &aba = antecipacao ? tela.Antecipacao : tela.Deposito;
        // The anticipation sits on `tshHistorio` and the deposit on `tshCadastroExtra`.
        openPageOf(antecipacao ? tela.tshHistorio : tela.tshCadastroExtra);
        typeDate(aba.inicio, de);
        typeDate(aba.fim, ate);
        // The dates must be in place before the filter, and the filter must run before the
        // marking, which works on the rows it listed.
        UserInput::clickOn(aba.filtrar);
        UserInput::clickOn(aba.marcar);
        UserInput::choose(aba.conta, "5678-9");
    }

    // Taken from the latest summary dialog, except this counter, which adds up over the whole
    // test.
    int dialogos = 0;
    bool dialogoNovo = false;
    // `dialogoLiquido` is the net the dialog proposes, `dialogoCalculado` the net it works out
    // after interest. The two can differ.
    double dialogoBruto = 0, dialogoLiquido = 0, dialogoCalculado = 0;
    QString dialogoMensagem, dialogoConta, estornoTodos;
    double liquido = 0;
    bool cancelarTotais = false;
};

// Follows one deposit through its life: saved, listed, printed, reversed, then made again on the
// same account and day. Each stage starts from what the one before left on the screen and in the
// tables.
TEST_F(BankOperationsTest, ChequesDepositedTogetherFormOneOperationWhoseSummaryOutlivesItsReversal)
{
    aCheque(1, 100, kHoje.addDays(5));
    aCheque(2, 200, kHoje.addDays(10));
    aCheque(3, 300.50, kHoje.addDays(20));
    // This cheque and the next fall due inside the period, so only their flags can keep them out
    // of the list.
    aCheque(4, 999, kHoje.addDays(6), "S");      // passed on
    aCheque(5, 888, kHoje.addDays(7), "N", "S"); // returned

    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    listarEMarcar(tela, false, kHoje, kHoje.addDays(30));
    // Passed-on and returned cheques are never candidates.
    EXPECT_EQ(tela.Deposito.grid->dataSet()->recordCount(), 3);
    EXPECT_EQ(tela.Deposito.totalMarcado->text(), "R$ 600,50");
    EXPECT_EQ(tela.Deposito.qtdDesmarcado->text(), "0");
    // Clicking a row twice leaves the marks as they were.
    const QModelIndex linha = tela.Deposito.grid->model()->index(1, 1);
    // The second row is the cheque of 200,00, so unmarking it takes the total from 600,50 to
    // 400,50.
    clickCell(tela.Deposito.grid, linha);
    EXPECT_EQ(tela.Deposito.totalMarcado->text(), "R$ 400,50");
    clickCell(tela.Deposito.grid, linha);
    EXPECT_EQ(tela.Deposito.totalMarcado->text(), "R$ 600,50");
    tela.resize(kPageArea);
    screenshotIfAsked(&tela, "ControleChequeExterno_Deposito");

    // The bank pays 590,00 for cheques worth 600,50. The discount is 10,50 / 600,50, about 1.7485
    // %, shown further down as 1,75 %.
    liquido = 590;
    // The answer has to be ready before F6, because the question is asked while the key press is
    // being handled.
    messages->answerYes();
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Deseja realmente Gravar o Depósito para dia :20/04/2026"));
    EXPECT_EQ(flags("CH_DEPOSITADO"), "1=S 2=S 3=S 4=N 5=N");
    // The three rows share account and day, which is what makes them one operation in the list.
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEPOSITADO", "ID_BANCO_CONTA = 1 and DATA_DEPOSITO = "
                                                 "'2026-04-20'"),
              3);
    // There was no summary for this account and day, so the dialog starts a new one.
    EXPECT_TRUE(dialogoNovo);
    EXPECT_EQ(dialogoMensagem, "DEPÓSITO DE CHEQUES.");
    EXPECT_EQ(dialogoConta, "5678-9|BANCO DO BRASIL");
    EXPECT_DOUBLE_EQ(dialogoBruto, 600.50);
    // The dialog proposed the full gross as the net; the 590,00 was typed after this value had
    // been recorded.
    EXPECT_DOUBLE_EQ(dialogoLiquido, 600.50);
    // The last figure is the ID of the chart entry that the summary was saved with.
    EXPECT_EQ(resumos(), "CHEQUE DEPOSITADO:600.50/590.00:2");
    EXPECT_TRUE(windowTexts.contains(QStringLiteral("DEPÓSITO EFETUADA COM SUCESSO !!!")));

    // The search page lists the one operation with its discount; counts are whole numbers.
    EXPECT_EQ(tela.Paginas->currentWidget(), tela.pagConsulta);
    // Saving leads back to the search page with the list already refreshed; no search is run here.
    ASSERT_EQ(tela.DsPrinc()->recordCount(), 1);
    // This label counts cheques, while `LQuantidade` below counts operations: three cheques, one
    // operation.
    EXPECT_EQ(tela.LTotalQuantidade->text(), "3");
    tela.resize(kPageArea);
    screenshotIfAsked(&tela, "ControleChequeExterno_Operacoes");
    EXPECT_EQ(tela.LQuantidade->text(), "1");
    EXPECT_EQ(tela.LTotalValorLiquido->text(), "R$ 590,00");
    EXPECT_EQ(tela.LDesagio->text(), "1,75 %");
    UserInput::clickOn(tela.sbRelatorioControle);
    EXPECT_TRUE(lastPreview.contains("Listagem de Operações sobre os Cheques de Clientes."));
    EXPECT_TRUE(lastPreview.contains("Quantidade de Operações : 1"));
    EXPECT_TRUE(lastPreview.contains("1,75 %")) << lastPreview.toStdString();

    // The operation's cheques print with their term statistics.
    press(tela, Qt::Key_F4);
    EXPECT_EQ(tela.PaginaExtra->currentWidget(), tela.tbsVerDepositado);
    // F4 opens the operation for viewing only, so nothing can be reversed from here.
    EXPECT_FALSE(tela.Depositado.estornarTodos->isEnabled());
    UserInput::clickOn(tela.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Relação de Cheques Depositados"));
    EXPECT_TRUE(lastPreview.contains("Data do Depósito :20/04/2026"));
    EXPECT_TRUE(lastPreview.contains("R$ 600,50")) << lastPreview.toStdString();
    // The second F4 leaves the view, so that F2 can open the same operation for editing.
    press(tela, Qt::Key_F4);

    // Reversing every cheque restores the flags and keeps the summary.
    press(tela, Qt::Key_F2);
    // Opened with F2, the same page does allow the reversal.
    ASSERT_TRUE(tela.Depositado.estornarTodos->isEnabled());
    UserInput::clickOn(tela.Depositado.estornarTodos);
    EXPECT_TRUE(messages->contains("Estorno Geral Efetuado com sucesso ."));
    EXPECT_EQ(estornoTodos, "ESTORNAR TODOS OS CHEQUES DATA:20/04/2026");
    EXPECT_EQ(flags("CH_DEPOSITADO"), "1=N 2=N 3=N 4=N 5=N");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    // One deletion is logged for each cheque, not one for the operation.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Cheque Externo Depositado'"), 3);
    EXPECT_EQ(resumos(), "CHEQUE DEPOSITADO:600.50/590.00:2");
    // The operation leaves the list although its summary row is still stored: the list follows the
    // deposited cheques, not the summaries.
    EXPECT_EQ(tela.DsPrinc()->recordCount(), 0);

    // The next deposit on that account and day works on the same summary.
    press(tela, Qt::Key_F5);
    // Back to accepting the proposed net, so that the dialog's own proposal decides what is saved.
    liquido = 0;
    listarEMarcar(tela, false, kHoje, kHoje.addDays(30));
    // All three were just marked, so clicking the first and third rows unmarks them and leaves
    // only the 200,00 cheque.
    clickCell(tela.Deposito.grid, tela.Deposito.grid->model()->index(0, 1));
    clickCell(tela.Deposito.grid, tela.Deposito.grid->model()->index(2, 1));
    messages->answerYes();
    press(tela, Qt::Key_F6);
    EXPECT_FALSE(dialogoNovo);
    // The net comes from the stored summary and the gross from the cheques now marked. Accepting
    // both stores 200,00 gross beside 590,00 net.
    EXPECT_DOUBLE_EQ(dialogoLiquido, 590);
    EXPECT_DOUBLE_EQ(dialogoBruto, 200);
    EXPECT_EQ(resumos(), "CHEQUE DEPOSITADO:200.00/590.00:2");
}

// The three cheques cover a long term, a due date before the anticipation and an interest that
// needs rounding. Each keeps its own days, rate and interest.
TEST_F(BankOperationsTest, AnticipatedChequesKeepTheBanksInterestDayByDay)
{
    // Three days after the test's today: the operation is dated in the future, which matters again
    // when it is searched for below.
    const QDate antecipacao = kHoje.addDays(3);
    aCheque(1, 1000, antecipacao.addDays(45));
    aCheque(2, 1000, antecipacao.addDays(-2));
    aCheque(3, 333.33, antecipacao.addDays(1));

    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    // Days are counted from this date to the due date, so it is entered before the operation is
    // saved.
    typeDate(tela.Antecipacao.data, antecipacao);
    UserInput::typeAndLeave(tela.edtTaxaJuros, "3");
    // The period reaches from ten days back to sixty ahead and so takes in all three due dates,
    // including the one that falls before the anticipation.
    listarEMarcar(tela, true, kHoje.addDays(-10), kHoje.addDays(60));
    // The period starts before the anticipation date: a warning, and the list is read.
    EXPECT_TRUE(
        windowTexts.join("|").contains("Data inicio do período menor que data da Antecipação"));
    // The warning did not stop the search: the cheque due before the anticipation is listed too.
    ASSERT_EQ(tela.Antecipacao.grid->dataSet()->recordCount(), 3);

    messages->answerYes();
    press(tela, Qt::Key_F6);
    // Interest is value x 3 % / 30 x days. 1000 over 45 days gives 45.00; 333.33 over one day
    // gives 0.333, kept as 0.33. Cheque 2 was due two days earlier: its days stay negative, yet
    // its interest is a positive 2.00.
    EXPECT_EQ(scalar("select list(ID_CHEQUE_EXTERNO || ':' || DIAS || ':' || TAXA_JUROS || ':' || "
                     "VALOR_JUROS, ' ') from (select * from CHEQUE_EXTERNO_ANTECIPADO order by "
                     "ID_CHEQUE_EXTERNO)")
                  .toString(),
              "1:45:3.00:45.00 2:-2:3.00:2.00 3:1:3.00:0.33");
    EXPECT_EQ(flags("CH_ANTECIPADO"), "1=S 2=S 3=S");
    EXPECT_EQ(dialogoMensagem, "ANTECIPAÇÃO DE CHEQUES.");
    EXPECT_DOUBLE_EQ(dialogoBruto, 2333.33);
    // 45.00 + 2.00 + 0.33 is 47.33, which leaves 2286.00.
    EXPECT_DOUBLE_EQ(dialogoCalculado, 2333.33 - 47.33);
    // The saved net is the full gross, since nothing was typed: the calculated net is only shown
    // and does not replace the proposed one.
    EXPECT_EQ(resumos(), "CHEQUE ANTECIPADO:2333.33/2333.33:2");

    // The view shows the interest kept, and prints it.
    typeDate(tela.dtpInicio, antecipacao);
    typeDate(tela.dtpFinal, antecipacao);
    UserInput::clickOn(tela.bbLocalizar);
    press(tela, Qt::Key_F4);
    EXPECT_EQ(tela.PaginaExtra->currentWidget(), tela.tbsVerAntecipado);
    tela.resize(kPageArea);
    screenshotIfAsked(&tela, "ControleChequeExterno_Antecipado");
    // 47.33 / 2333.33 is 2.028 %, shown with two decimals.
    EXPECT_EQ(tela.lblTotalJuros->text(), "%2,03 R$ 47,33");
    UserInput::clickOn(tela.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Relação de Cheques Antecipados"));
    EXPECT_TRUE(lastPreview.contains("Data da Antecipação :23/04/2026"));
    // The printed net takes the interest off, 2333,33 - 47,33, unlike the net stored in the
    // summary.
    EXPECT_TRUE(lastPreview.contains("2.286,00")) << lastPreview.toStdString();
}

// A deposit is saved whole or not at all: one cheque that the database refuses must take the other
// one back with it.
TEST_F(BankOperationsTest, ARefusedOperationLeavesEveryChequeInHand)
{
    aCheque(1, 100, kHoje.addDays(5));
    aCheque(2, 200, kHoje.addDays(6));
    // The exception has to exist before the trigger that names it can be created.
    db().execute("create exception E_RECUSA 'deposito recusado'");
    // Only cheque 2 is refused. Cheque 1 would pass by itself, so finding it unchanged below shows
    // that the whole deposit was undone.
    db().execute("create trigger T_RECUSA for CHEQUE_EXTERNO_DEPOSITADO before insert as "
                 "begin if (new.ID_CHEQUE_EXTERNO = 2) then exception E_RECUSA; end");

    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    listarEMarcar(tela, false, kHoje, kHoje.addDays(30));
    messages->answerYes();
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(messages->contains("Erro ao gravar Antecipação : "))
        << messages->texts().join("|").toStdString();
    // The database's own text reaches the user together with the screen's message.
    EXPECT_TRUE(messages->contains("deposito recusado"));
    EXPECT_EQ(flags("CH_DEPOSITADO"), "1=N 2=N");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    // The cheque rows are written before the summary is asked for, so a refusal there means the
    // dialog does not open at all.
    EXPECT_EQ(dialogos, 0);
}

// The operations are written straight into the tables, which allows states that one pass through
// the screen would not give: a deposit with a returned cheque and an anticipation without a
// summary.
TEST_F(BankOperationsTest, TheOperationListFiltersByKindAndItsGrossAndNetAreCorrected)
{
    aCheque(1, 100, kHoje.addDays(5));
    aCheque(2, 250, kHoje.addDays(6));
    db().execute("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = 1");
    db().execute("update CHEQUE_EXTERNO set CH_ANTECIPADO = 'S' where ID = 2");
    aCheque(3, 50, kHoje.addDays(7), "N", "S"); // deposited, then returned by the bank
    db().execute("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID = 3");
    // Both cheques go to the same account on the same day and so form one operation.
    for (int id : {1, 3})
        db().execute("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) values (:pa0, 1, :pa1, 1, :pa2)",
                     {id, kUsuario, kHoje});
    // Dated one day before the deposit, and no summary row is written for it.
    db().execute(
        "insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
        "ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS) values (2, 1, "
        ":pa0, 1, :pa1, 6, 2, 1)",
        {kUsuario, kHoje.addDays(-1)});
    // The stored gross of 100 is below the 150 of the two deposited cheques, so the dialog's gross
    // further down shows whether it is worked out again.
    db().execute("insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                 "DATA, ID_USUARIO, TIPO_RECEBIVEL, VALOR_BRUTO, VALOR_LIQUIDO) values (1, 1, 2, "
                 ":pa0, :pa1, 'CHEQUE DEPOSITADO', 100, 95)",
                 {kHoje, kUsuario});

    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    // A period that ends before it starts must be refused with a message.
    typeDate(tela.dtpInicio, kHoje);
    typeDate(tela.dtpFinal, kHoje.addDays(-1));
    UserInput::clickOn(tela.bbLocalizar);
    EXPECT_TRUE(messages->contains("A data inicial deve ser menor ou igual a data final."));
    // Two days are needed: the anticipation is from yesterday and the deposit from today.
    typeDate(tela.dtpInicio, kHoje.addDays(-1));
    typeDate(tela.dtpFinal, kHoje);
    // Each pair is the kind chosen and the number of operations expected: 1 for deposits, 2 for
    // anticipations, 0 for both. Both comes last because the total checked after the loop covers
    // the whole list.
    const std::pair<int, int> filtros[] = {{1, 1}, {2, 1}, {0, 2}};
    for (const auto &[tipo, linhas] : filtros) {
        UserInput::choose(tela.CboxTipoOperacao, tipo);
        UserInput::clickOn(tela.bbLocalizar);
        EXPECT_EQ(tela.DsPrinc()->recordCount(), linhas) << tipo;
    }
    // Two deposited cheques, the returned one included, and one anticipated.
    EXPECT_EQ(tela.LTotalQuantidade->text(), "3");
    tela.resize(kPageArea);
    screenshotIfAsked(&tela, "ControleChequeExterno_Operacoes");
    // The anticipation has no summary yet: no discount can be worked out for it alone.
    UserInput::choose(tela.CboxTipoOperacao, 2);
    UserInput::clickOn(tela.bbLocalizar);
    EXPECT_EQ(tela.LDesagio->text(), "0...");

    // The deposit's net is corrected on its summary row.
    UserInput::choose(tela.CboxTipoOperacao, 1);
    UserInput::clickOn(tela.bbLocalizar);
    // Viewing lists the returned cheque; editing leaves it out of what can be reversed.
    press(tela, Qt::Key_F4);
    // Cheque 1 and the returned cheque 3.
    EXPECT_EQ(tela.Depositado.grid->dataSet()->recordCount(), 2);
    press(tela, Qt::Key_F4);
    press(tela, Qt::Key_F2);
    EXPECT_EQ(tela.PaginaExtra->currentWidget(), tela.tbsVerDepositado);
    EXPECT_EQ(tela.Depositado.grid->dataSet()->recordCount(), 1);
    // Typed over the stored net of 95 when the dialog opens.
    liquido = 97.5;
    // While an operation is being edited, F6 opens its summary instead of saving a new deposit.
    press(tela, Qt::Key_F6);
    // 100 + 50: the returned cheque still counts in the gross, although the grid just left it out.
    EXPECT_DOUBLE_EQ(dialogoBruto, 150);
    EXPECT_FALSE(dialogoNovo);
    EXPECT_DOUBLE_EQ(dialogoLiquido, 95);
    EXPECT_EQ(resumos(), "CHEQUE DEPOSITADO:150.00/97.50:2");
    EXPECT_EQ(tela.Paginas->currentWidget(), tela.pagConsulta);
    // (150 - 97.50) / 150 is 35 %.
    EXPECT_EQ(tela.LDesagio->text(), "35,00 %");
}

// Reversing all works cheque by cheque, unlike saving a deposit: a failure keeps one cheque back
// and does not undo the others.
TEST_F(BankOperationsTest, AChequeWhoseReversalFailsStaysDepositedAndTheOthersGoOn)
{
    aCheque(1, 100, kHoje.addDays(5));
    aCheque(2, 250, kHoje.addDays(6));
    // A deposited cheque is a flag on the cheque plus a row in CHEQUE_EXTERNO_DEPOSITADO; both are
    // written here to match what the screen leaves.
    db().execute("update CHEQUE_EXTERNO set CH_DEPOSITADO = 'S' where ID in (1, 2)");
    for (int id : {1, 2})
        db().execute("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                     "ID_USUARIO, ID_BANCO_CONTA, DATA_DEPOSITO) values (:pa0, 1, :pa1, 1, :pa2)",
                     {id, kUsuario, kHoje});
    db().execute("create exception E_PRESO 'deposito conciliado'");
    // The trigger works before the delete, where the row is known as `old`, and it holds back
    // cheque 1 only.
    db().execute("create trigger T_PRESO for CHEQUE_EXTERNO_DEPOSITADO before delete as "
                 "begin if (old.ID_CHEQUE_EXTERNO = 1) then exception E_PRESO; end");

    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    // No search is needed first: the screen opens with today's operation in its list.
    press(tela, Qt::Key_F2);
    ASSERT_EQ(tela.Depositado.grid->dataSet()->recordCount(), 2);
    UserInput::clickOn(tela.Depositado.estornarTodos);
    EXPECT_TRUE(messages->contains("Problemas ao Estornar o Item selecionado."));
    // The closing message is shown even though one cheque was held back, so both messages are
    // expected.
    EXPECT_TRUE(messages->contains("Estorno Geral Efetuado com sucesso ."));
    // Flag and row stay in step: cheque 1 keeps both, cheque 2 loses both.
    EXPECT_EQ(flags("CH_DEPOSITADO"), "1=S 2=N");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEPOSITADO"), 1);
    // Only the reversal that went through is logged.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Cheque Externo Depositado'"), 1);
    // The grid is read again and keeps the cheque that could not be reversed.
    EXPECT_EQ(tela.Depositado.grid->dataSet()->recordCount(), 1);
}

// Takes the number filter through no match and one match, then uses the cheque it found to cancel
// a deposit at its last step.
TEST_F(BankOperationsTest, ATypedChequeNumberNarrowsTheCandidates)
{
    aCheque(1, 100, kHoje.addDays(5));
    aCheque(2, 250, kHoje.addDays(6));
    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    press(tela, Qt::Key_F1);
    // Only the end of the period is typed; the start stays as the screen proposed it.
    typeDate(tela.Deposito.fim, kHoje.addDays(10));
    // A number no cheque has: the search says it found nothing, and counts none.
    type(tela.Deposito.numCheque, "9999");
    // Cleared so that the exact comparison below sees only what this search says.
    messages->clear();
    UserInput::clickOn(tela.Deposito.filtrar);
    EXPECT_EQ(tela.Deposito.grid->dataSet()->recordCount(), 0);
    EXPECT_EQ(messages->texts(), QStringList{"Nenhum registro foi localizado."});
    EXPECT_EQ(tela.Deposito.quantidade->text(), "0");
    // Each tab has its own counter, and the one not searched must read zero as well.
    EXPECT_EQ(tela.Antecipacao.quantidade->text(), "0");
    screenshotIfAsked(&tela, "ControleChequeExterno_Vazio");

    // Number 1002 belongs to cheque 2, as the numbers start from 1000 plus the ID.
    type(tela.Deposito.numCheque, "1002");
    messages->clear();
    UserInput::clickOn(tela.Deposito.filtrar);
    ASSERT_EQ(tela.Deposito.grid->dataSet()->recordCount(), 1);
    EXPECT_EQ(tela.Deposito.grid->dataSet()->fieldByName("ID")->asInteger(), 2);
    EXPECT_EQ(messages->texts(), QStringList{"Filtro executado com sucesso !!!"});
    EXPECT_EQ(tela.Deposito.quantidade->text(), "1");

    // Cancelling the totals cancels the deposit: nothing is written, the cheque stays in
    // hand (and can go to the right account later), and the window says so.
    UserInput::clickOn(tela.Deposito.marcar);
    // Chosen by position this time: the first account in the list.
    UserInput::choose(tela.Deposito.conta, 0);
    // The handler now presses Cancel in the summary dialog, after F6 has been confirmed.
    cancelarTotais = true;
    messages->answerYes();
    press(tela, Qt::Key_F6);
    EXPECT_TRUE(windowTexts.join('|').contains(
        QStringLiteral("DEPÓSITO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!\rNada foi gravado: "
                       "os cheques continuam em carteira.")))
        << windowTexts.join('|').toStdString();
    // The cheque rows are written before the dialog opens, so cancelling has to take them back;
    // flags, rows and summary are all checked for that reason.
    EXPECT_EQ(flags("CH_DEPOSITADO"), "1=N 2=N");
    EXPECT_EQ(count("CHEQUE_EXTERNO_DEPOSITADO"), 0);
    EXPECT_EQ(count("ANTECIPACAO_RECEBIVEIS"), 0);
}

// The filters propose the due dates of the cheques in hand: a cheque post-dated a month ahead
// is listed by the first "Filtrar" of a deposit, as is one overdue; an anticipation proposes
// those not yet due. A cheque passed on, and the company's placeholder cheque, are in nobody's
// hand.
TEST_F(BankOperationsTest, TheFiltersProposeTheDueDatesOfTheChequesInHand)
{
    aCheque(1, 100, kHoje.addDays(-3));
    aCheque(2, 250, kHoje.addDays(30));
    // Due later than the others: if a passed-on cheque counted, the proposed end would be 90 days
    // ahead and not 30.
    aCheque(3, 80, kHoje.addDays(90), "S");
    TfControleChequeExterno tela;
    open(tela, "ac_chext_depant");
    press(tela, Qt::Key_F1);
    // The deposit starts at the earliest due date in hand, here three days ago.
    EXPECT_EQ(tela.Deposito.inicio->date(), kHoje.addDays(-3));
    EXPECT_EQ(tela.Deposito.fim->date(), kHoje.addDays(30));
    // The anticipation starts today, because the overdue cheque is not proposed for it.
    EXPECT_EQ(tela.Antecipacao.inicio->date(), kHoje);
    EXPECT_EQ(tela.Antecipacao.fim->date(), kHoje.addDays(30));
    // Pressed with no date typed, so the proposed period alone has to bring both cheques.
    UserInput::clickOn(tela.Deposito.filtrar);
    ClientDataSet *lista = tela.Deposito.grid->dataSet();
    QList<int> ids;
    for (lista->first(); !lista->eof(); lista->next())
        ids << lista->fieldByName("ID")->asInteger();
    EXPECT_EQ(ids, (QList<int>{1, 2}));
}

TEST_F(BankOperationsTest, TitlesSearchedByIssueDateComeInIssueOrder)
{
    // Due dates rise with the ID while the issue dates set below do not, so neither the ID nor the
    // due date can produce the order expected at the end.
    aReceivable(1, 100, kHoje.addDays(40));
    aReceivable(2, 200, kHoje.addDays(50));
    aReceivable(3, 300, kHoje.addDays(60));
    db().execute("update LANCAMENTO_A_RECEBER set DT_EMISSAO = :pa0 where ID = 1",
                 {kHoje.addDays(3)});
    db().execute("update LANCAMENTO_A_RECEBER set DT_EMISSAO = :pa0 where ID = 2",
                 {kHoje.addDays(1)});
    // Issued nine days ahead, outside the five-day period searched, so this title must not appear.
    db().execute("update LANCAMENTO_A_RECEBER set DT_EMISSAO = :pa0 where ID = 3",
                 {kHoje.addDays(9)});

    TfControleTituloBancarios tela;
    open(tela, "ac_controletitulos");
    press(tela, Qt::Key_F1);
    // Switches the period from due date to issue date. The titles are due 40 days ahead or later,
    // so a search by due date would find none of them.
    UserInput::clickOn(tela.rgTipoDataAntecipacao->button(1));
    typeDate(tela.dtpAntecipacaoInicio, kHoje);
    typeDate(tela.dtpAntecipacaoFim, kHoje.addDays(5));
    UserInput::clickOn(tela.sbFiltrarAntecipacao);
    ClientDataSet *ds = tela.GridMarcarAntecipacao->dataSet();
    QList<int> ids;
    for (ds->first(); !ds->eof(); ds->next())
        ids << ds->fieldByName("ID")->asInteger();
    // Title 2 was issued on day 1 and title 1 on day 3.
    EXPECT_EQ(ids, QList<int>({2, 1}));
    // Counts are whole numbers.
    EXPECT_EQ(tela.LQuantidadeAntecipacao->text(), "2");
}

// Each case breaks one rule and keeps the other values valid, so the message can only come from
// the rule under test.
TEST_F(BankOperationsTest, TheSummaryDialogRefusesWhatTheBankCannotHavePaid)
{
    struct Caso
    {
        double bruto, liquido;
        bool comPlano;
        const char *mensagem;
    };
    const Caso casos[] = {
        {0, 10, true, "Não é permitido Valor Bruto menor ou igual a zero (0)."},
        {10, 0, true, "Não é permitido Valor Liquido menor ou igual a zero (0)."},
        {10, 10, false, "É necessário informar um plano de contas."},
    };
    for (const Caso &c : casos) {
        messages->clear();
        // The condition is never true, so the dialog starts from an empty set of summaries.
        bankingData().SelecionaAntecipacoesPeriodo_CRUD(kHoje, kHoje, " and 1=0");
        TfAntecipacaoRecebeiveis dialogo;
        dialogo.bInserir = true;
        dialogo.iID_Empresa = 1;
        dialogo.iID_BancoConta = 1;
        dialogo.sTipo_Recebivel = "CHEQUE DEPOSITADO";
        dialogo.iID_Plano_Conta = c.comPlano ? 2 : 0;
        // `show` returns at once, so the test fills in the fields itself and the handler from
        // SetUp is not needed.
        dialogo.show();
        dialogo.EditValorBruto->setValue(c.bruto); // read-only: the bank screen's marked total
        UserInput::typeAndLeave(dialogo.EditValorLiquido,
                                QString::number(c.liquido, 'f', 2).replace('.', ','));
        UserInput::clickOn(dialogo.bbGravar);
        EXPECT_TRUE(messages->contains(c.mensagem)) << c.mensagem;
        // The flag the callers rely on stays false after a refused save.
        EXPECT_FALSE(dialogo.bConfirmar);
        UserInput::clickOn(dialogo.bbCancelar);
    }
    // Checked once after the loop: none of the three attempts left a row behind.
    EXPECT_EQ(count("ANTECIPACAO_RECEBIVEIS"), 0);
}

// The summary dialog posts its row before the save: the audit row still tells a new summary
// ("I" with its first column) from a changed one ("U"; only money changed, so no column named).
TEST_F(BankOperationsTest, TheSummaryDialogAuditsANewSummaryAndAChangedOne)
{
    // The log is emptied so that the comparison at the end sees only the two saves.
    db().execute("delete from LOG");
    // The same steps run twice and differ only in the net; whether a row is already stored decides
    // between insert and change.
    auto grava = [&](const QString &liquido) {
        bankingData().SelecionaAntecipacoesPeriodo_CRUD(
            kHoje, kHoje, " and TIPO_RECEBIVEL='CHEQUE DEPOSITADO'  and ID_BANCO_CONTA=1");
        TfAntecipacaoRecebeiveis dialogo;
        // True on the first call, when the selection finds nothing, and false on the second, when
        // it finds the row just saved.
        dialogo.bInserir = bankingData().cdsAntecipacao_Recebiveis->isEmpty();
        dialogo.iID_Empresa = 1;
        dialogo.iID_BancoConta = 1;
        dialogo.sTipo_Recebivel = "CHEQUE DEPOSITADO";
        dialogo.iID_Plano_Conta = 2;
        dialogo.dtpDataAntecipacao->setDate(kHoje); // the caller's operation date
        dialogo.show();
        dialogo.EditValorBruto->setValue(100); // read-only: the bank screen's marked total
        UserInput::typeAndLeave(dialogo.EditValorLiquido, liquido);
        UserInput::clickOn(dialogo.bbGravar);
        EXPECT_TRUE(dialogo.bConfirmar) << messages->texts().join("|").toStdString();
    };
    grava("95,00");
    // Works on the row from the first call: the gross stays at 100 and only the net goes from 95
    // to 90.
    grava("90,00");
    // Reading a single value is enough, because the second save changed the row instead of adding
    // one.
    EXPECT_EQ(scalar("select VALOR_LIQUIDO from ANTECIPACAO_RECEBIVEIS").toDouble(), 90);
    EXPECT_EQ(auditRows(), (QStringList{"I|Antecipacao_Recebiveis|ID Inseridos: ID_EMPRESA:1",
                                        "U|Antecipacao_Recebiveis|Campo Alterados: "}));
}

// The statements go straight to the database, so it is the table itself that refuses the duplicate
// and not a check on a screen.
TEST_F(BankOperationsTest, OneSummaryPerCompanyAccountDayAndKind)
{
    const QString insere = "insert into ANTECIPACAO_RECEBIVEIS (ID_EMPRESA, ID_BANCO_CONTA, "
                           "ID_PLANO_CONTA, DATA, ID_USUARIO, TIPO_RECEBIVEL, VALOR_BRUTO, "
                           "VALOR_LIQUIDO) values (1, 1, 2, :pa0, :pa1, :pa2, 10, 9)";
    db().execute(insere, {kHoje, kUsuario, "CHEQUE DEPOSITADO"});
    // Same company, account and day as the row before; the kind alone makes it a separate summary.
    db().execute(insere, {kHoje, kUsuario, "CHEQUE ANTECIPADO"});
    // The third insert repeats the first in all four and has to fail.
    EXPECT_ANY_THROW(db().execute(insere, {kHoje, kUsuario, "CHEQUE DEPOSITADO"}));
    EXPECT_EQ(count("ANTECIPACAO_RECEBIVEIS"), 2);
}

// --- titles ---------------------------------------------------------------------------------

TEST_F(BankOperationsTest, AnticipatedTitlesListAsOneOperationAndLeaveOneByOne)
{
    const QDate antecipacao = kHoje;
    aReceivable(1, 1000, antecipacao.addDays(45));
    aReceivable(2, 1000, antecipacao.addDays(-2));
    aReceivable(3, 500, antecipacao.addDays(10)); // already anticipated
    aReceivable(4, 400, antecipacao.addDays(12)); // nothing left to pay
    db().execute("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = 3");
    // Paid up to its full value of 400, so no balance is left to anticipate.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 400 where ID = 4");

    TfControleTituloBancarios tela;
    open(tela, "ac_controletitulos");
    press(tela, Qt::Key_F1);
    // The period holds the due dates of all four titles, so titles 3 and 4 can only drop out
    // because of their state.
    typeDate(tela.dtpAntecipacaoInicio, antecipacao.addDays(-5));
    typeDate(tela.dtpAntecipacaoFim, antecipacao.addDays(60));
    UserInput::clickOn(tela.sbFiltrarAntecipacao);
    ASSERT_EQ(tela.GridMarcarAntecipacao->dataSet()->recordCount(), 2);
    UserInput::clickOn(tela.BtnCheck);
    EXPECT_EQ(tela.LTotalMarcado->text(), "R$ 2.000,00");
    UserInput::choose(tela.dblContaAntecipacao, "5678-9");
    UserInput::typeAndLeave(tela.edtTaxaJuros, "3");
    tela.resize(kPageArea);
    screenshotIfAsked(&tela, "ControleTituloBancarios_Antecipar");
    // Below the calculated net of 1953, so the check can tell which of the two is stored.
    liquido = 1900;
    messages->answerYes();
    press(tela, Qt::Key_F6);
    // 1000 x 3 % / 30 x 45 is 45.00, and over two days 2.00. As with cheques, days before the
    // anticipation stay negative while the interest is positive.
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || DIAS || ':' || VALOR_JUROS, "
                     "' ') from (select * from LANCAMENTO_A_RECEBER_ANTECIPADO order by 1)")
                  .toString(),
              "1:45:45.00 2:-2:2.00");
    EXPECT_EQ(dialogoMensagem, "ANTECIPAÇÃO DE TÍTULOS.");
    // 2000 less 47.00 of interest.
    EXPECT_DOUBLE_EQ(dialogoCalculado, 1953);
    EXPECT_EQ(resumoTitulos(), "2000.00/1900.00:2");

    ASSERT_EQ(tela.DsPrinc()->recordCount(), 1);
    EXPECT_EQ(tela.LTotalQuantidade->text(), "2");
    EXPECT_EQ(tela.LQuantidade->text(), "1");
    // (2000 - 1900) / 2000 is 5 %: the discount comes from the net that was typed, not from the
    // interest.
    EXPECT_EQ(tela.LDesagio->text(), "5,00 %");
    UserInput::clickOn(tela.sbRelatorioControle);
    EXPECT_TRUE(lastPreview.contains("Antecipações de Recebiveis (Titulos Bancários)."));
    EXPECT_TRUE(lastPreview.contains("5,00 %")) << lastPreview.toStdString();

    press(tela, Qt::Key_F4);
    ASSERT_EQ(tela.GridAntecipado->dataSet()->recordCount(), 2);
    screenshotIfAsked(&tela, "ControleTituloBancarios_Antecipacao");
    // Viewing with F4 does not allow a reversal; F2 below does.
    EXPECT_FALSE(tela.sbEstornarAntecipacao->isEnabled());
    UserInput::clickOn(tela.tbtnImprimir);
    EXPECT_TRUE(lastPreview.contains("Relação de Titulos Antecipados"));
    EXPECT_TRUE(lastPreview.contains("Até 30 dias :"));
    EXPECT_TRUE(lastPreview.contains("R$ 2.000,00")) << lastPreview.toStdString();

    press(tela, Qt::Key_F4);

    // One title at a time, each with its master password.
    press(tela, Qt::Key_F2);
    UserInput::clickOn(tela.sbEstornarAntecipacao);
    EXPECT_TRUE(messages->contains("Estorno Efetuado com sucesso ."));
    EXPECT_EQ(tela.GridAntecipado->dataSet()->recordCount(), 1);
    // With no master password given, the reversal does not go ahead and the title stays in the
    // grid.
    masterPassword.clear();
    UserInput::clickOn(tela.sbEstornarAntecipacao);
    EXPECT_EQ(tela.GridAntecipado->dataSet()->recordCount(), 1);
    masterPassword = "654321";
    UserInput::clickOn(tela.sbEstornarAntecipacao);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_ANTECIPADO"), 0);
    EXPECT_EQ(receivable(1, "ANTECIPADO").toString(), "N");
    EXPECT_EQ(receivable(2, "ANTECIPADO").toString(), "N");
    // Two entries for three attempts: the one without a password logged nothing.
    EXPECT_EQ(count("LOG", "ACAO = 'D' and TABELA = 'Titulo Bancário Antecipado'"), 2);
    // With its last title gone the operation leaves the list, while its summary remains.
    EXPECT_EQ(tela.DsPrinc()->recordCount(), 0);
    EXPECT_EQ(resumoTitulos(), "2000.00/1900.00:2");
}

// Two titles anticipated together and the whole anticipation reversed: every money table is
// as it was before. When one of them was paid meanwhile (its money came with the
// anticipation), "Estornar Todos" is refused whole and writes nothing; once that payment is
// reversed, the anticipation goes and the tables are as before again. The operation's gross
// and net summary stays, as it does for every reversed operation.
TEST_F(BankOperationsTest, AnAnticipationIsUndoneWholeAndNeverFromUnderAPaidTitle)
{
    aReceivable(1, 1000, kHoje.addDays(45));
    aReceivable(2, 500, kHoje.addDays(20));
    // Not anticipated, as a sale writes its receivables.
    db().execute("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'N'");
    // Opened before the first snapshot, so the open cash is part of each state compared below.
    anOpenCash(kHoje);
    const QStringList tabelas{"LANCAMENTO_A_RECEBER_ANTECIPADO"};
    // The starting state as text. Later states are compared with it whole, so a stray change in
    // these tables shows up.
    const QStringList antes = moneyTables() + tableRows(tabelas);

    TfControleTituloBancarios tela;
    open(tela, "ac_controletitulos");
    // Leaves the screen editing the new operation, ready for a reversal. A failed ASSERT_EQ in
    // here ends only the lambda and not the test.
    const auto antecipar = [&] {
        press(tela, Qt::Key_F1);
        typeDate(tela.dtpAntecipacaoInicio, kHoje.addDays(-5));
        typeDate(tela.dtpAntecipacaoFim, kHoje.addDays(60));
        UserInput::clickOn(tela.sbFiltrarAntecipacao);
        UserInput::clickOn(tela.BtnCheck);
        UserInput::choose(tela.dblContaAntecipacao, "5678-9");
        UserInput::typeAndLeave(tela.edtTaxaJuros, "3");
        messages->answerYes();
        press(tela, Qt::Key_F6);
        ASSERT_EQ(count("LANCAMENTO_A_RECEBER_ANTECIPADO"), 2);
        press(tela, Qt::Key_F2);
    };
    const auto estornarTodos = [&] {
        // Old messages would satisfy the checks that follow, so they are dropped before each
        // reversal.
        messages->clear();
        UserInput::clickOn(tela.sbEstornarAntecipacaoTodos);
    };

    antecipar();
    estornarTodos();
    EXPECT_TRUE(messages->contains("Estorno Geral Efetuado com sucesso ."));
    EXPECT_EQ(moneyTables() + tableRows(tabelas), antes);
    // Checked separately because the comparison above does not include the summary, which stays.
    // With no net typed, gross and net are equal.
    EXPECT_EQ(resumoTitulos(), "1500.00/1500.00:2");

    // Anticipated again; title 2 is paid in full (500,00) before the reversal.
    antecipar();
    // A second reference state, both titles anticipated and none paid, to return to once the
    // payment is reversed.
    const QStringList antecipada = moneyTables() + tableRows(tabelas);
    ReceivableSettlement::Titulo t;
    t.id = 2;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    t.vencimento = kHoje.addDays(20);
    ReceivableSettlement::Pagamento p;
    p.data = kHoje;
    p.idTipoPagamento = 1;
    p.valor = 500;
    // The payment goes in through the settlement code and not the screen. The number it returns is
    // kept to reverse this payment later.
    const int pagamento =
        ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2);
    ASSERT_GT(pagamento, 0);
    // Taken after the payment, because a refused reversal must leave this state untouched.
    const QStringList paga = moneyTables() + tableRows(tabelas);
    estornarTodos();
    EXPECT_TRUE(messages->contains("Estorne antes o pagamento em Contas à Receber. Nada foi "
                                   "estornado.\nDocumento DOC-1, parcela 1/1: pago R$ 500,00"))
        << messages->texts().join("|").toStdString();
    EXPECT_FALSE(messages->contains("Estorno Geral Efetuado com sucesso ."));
    // Title 1 is not paid and could have been reversed, but it stays anticipated too: the check
    // covers all titles before anything is written.
    EXPECT_EQ(moneyTables() + tableRows(tabelas), paga);
    // The same title alone is refused as well.
    ASSERT_TRUE(tela.GridAntecipado->dataSet()->locate("ID", 2));
    messages->clear();
    UserInput::clickOn(tela.sbEstornarAntecipacao);
    EXPECT_TRUE(messages->contains("Nada foi estornado.")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(moneyTables() + tableRows(tabelas), paga);

    messages->answerYes();
    ASSERT_TRUE(ReceivableSettlement::estornar(pagamento))
        << messages->texts().join("|").toStdString();
    // Reversing the payment brings back exactly the anticipated state, with both titles still at
    // the bank.
    EXPECT_EQ(moneyTables() + tableRows(tabelas), antecipada);
    // With no payment in the way, the same button now reverses both titles and the tables return
    // to their first state.
    estornarTodos();
    EXPECT_TRUE(messages->contains("Estorno Geral Efetuado com sucesso ."));
    EXPECT_EQ(moneyTables() + tableRows(tabelas), antes);
}

} // namespace
