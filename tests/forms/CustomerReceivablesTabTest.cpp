// The customer registry's receivables tab: the three lists and their totals, entry, payment,
// deletion and reversal, the plot-settlement undo, the land-lot hand-offs, receipts and the
// boleto reprint; and the plots tab.
#include "ReceivablesFixture.h"

#include "support/CrmModules.h"
#include "support/LotModules.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "collection/Boleto.h"
#include "customers/registry/CadClienteDizimista.h"
#include "finance/customertabs/AbaContasReceber.h"
#include "customers/registry/tabs/AbasModulosCliente.h"
#include "core/FormSession.h"
#include "verticals/lots/CalcularValorPresente.h"
#include "verticals/lots/Mostrar_Dados_Lotes_QuitadosAmortizados.h"
#include "verticals/lots/ReajusteIGPM.h"
#include "finance/accounts/receivables/AlterarVariosCR.h"
#include "finance/accounts/receivables/ConsultaHistoricoCobranca.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/LancamentosAReceberCad.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/os/IniFile.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DecimalEdit.h"
#include "core/ModulosVerticais.h"
#include "core/RepassesLote.h"
#include "core/PartyLookups.h"

#include <QRegularExpression>
#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QTest>

namespace {

// Each test clicks the tab's real buttons, then checks the database, the shared list dataset and
// the captured messages. A click that opens a dialog has it answered at once by onScreenDialog:
// answerSettlement gets the first try and the test's onOtherDialog takes the rest, so a test
// installs its answer before it clicks. Rows are put in first and tab() is called after them,
// because tab() is what loads customer 1. The tests also replace process-wide hooks (logged user,
// lot dialogs), and TearDown undoes these so that nothing reaches the next test.
class CustomerReceivablesTabTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        // answerSettlement gives no value for a dialog that is not its own, and only then is
        // onOtherDialog asked. With no onOtherDialog set the dialog counts as cancelled, so an
        // unplanned one changes nothing by itself.
        onScreenDialog = [this](QDialog *d) -> int {
            if (auto r = answerSettlement(d))
                return *r;
            return onOtherDialog ? onOtherDialog(d) : int(QDialog::Rejected);
        };
        // This is a copy of the whole table of lot dialogs, taken before the test runs. Tests null
        // or replace single entries in the global one, and TearDown writes this copy back.
        m_dialogos = RepassesLote::dialogos();
    }
    void TearDown() override
    {
        RepassesLote::dialogos() = m_dialogos;
        // The hook is global. A lambda left here by as() would go on naming its user in later
        // tests.
        FormSession::loggedUserHook = nullptr;
        // The tab is destroyed while the base fixture is still up, so none of its widgets is left
        // when the base tears down. In tests that never called tab() the pointer is null and
        // reset() does nothing.
        aba.reset();
        ReceivablesTest::TearDown();
    }

    // The tab is built and shown on the first call and reused afterwards, but every call loads
    // customer 1 again. Rows inserted after a call are not in the list until tab(), mostrarCliente
    // or one of the list buttons reads it again.
    AbaContasReceber &tab()
    {
        if (!aba) {
            aba = std::make_unique<AbaContasReceber>();
            aba->resize(1200, 600);
            showWindow(aba.get());
        }
        aba->mostrarCliente(1);
        return *aba;
    }
    // The list belongs to the shared receivables data, not to the tab, so it also serves the tab
    // that the registry form creates. The tests choose the row a button acts on by moving this
    // dataset's cursor with locate().
    ClientDataSet *lista() { return receivablesData().cdsLancamento_A_Receber; }
    // An entry of a grid's context menu, chosen on the row the grid is at: the row clicked,
    // then the right click on it.
    static void noMenuDaLinha(DataGrid *grid, QAction *entrada)
    {
        // The grid must already have a current row: locate() on the dataset puts it there, and
        // both clicks are aimed at it. With an empty grid the row would be -1.
        UserInput::clickCell(grid, grid->currentIndex().row(), 0);
        UserInput::chooseInContextMenu(grid, entrada, grid->visualRect(grid->currentIndex()).center());
    }
    // Reads the label of the existing tab without going through tab(), so the list is not reloaded
    // and the text is what the last click left. tab() must have been called before, or the pointer
    // is null.
    QString totais() { return aba->LTotaisLancamentosAReceber->text(); }
    // The tests compare this count with one taken earlier and never with a fixed number, so
    // movements that were already there do not matter.
    int movimentos() { return count("CAIXA_MOVIMENTO", "ID > 0"); }

    // The payment dialog answered with the amount, in cash.
    void paysWith(const QString &valor)
    {
        // This only installs the answer; the payment happens when the test clicks the pay button.
        // The amount is captured by value because the lambda runs after paysWith has returned.
        onOtherDialog = [valor](QDialog *d) {
            auto *baixa = qobject_cast<TfLancamentosAReceberBaixa *>(d);
            if (!baixa)
                return int(QDialog::Rejected);
            showWindow(baixa);
            choose(baixa->dblTipoPagamento, "DINHEIRO");
            leave(baixa->Pagamento->DBEditAPagar, valor);
            UserInput::clickOn(baixa->bbGravar);
            // The result follows the dialog's own bConfirmar flag rather than the click. If the
            // dialog does not confirm the payment, the tab sees a cancelled dialog.
            return int(baixa->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
        };
    }
    // A payment of a receivable of customer 1, in cash, as the settlement records it.
    void aPayment(int idReceber, double valor, const QDate &vencimento, const QString &tipo = "M",
                  int numNota = 0)
    {
        using namespace ReceivableSettlement;
        // The payment goes straight to the settlement code, with no dialog and no tab, and is tied
        // to its receivable by the id. The remaining fields are fixed: it is described as
        // instalment 1 of 1 even when the row is another instalment. Tests pass type "L" with a
        // plot contract's number and "A" with a rent contract's number.
        Titulo ti;
        ti.id = idReceber;
        ti.idEmpresa = 1;
        ti.nomeCliente = "CLIENTE UM";
        ti.vencimento = vencimento;
        ti.parcela = 1;
        ti.parcelaDe = 1;
        ti.numDocumento = "DOC-1";
        ti.tipoLancamento = tipo;
        ti.numNota = numNota;
        Pagamento pg;
        pg.data = kHoje;
        pg.idTipoPagamento = 1;
        pg.valor = valor;
        // A result above zero means the payment was recorded. ASSERT leaves only this helper, so
        // after a failure here the calling test still runs on and may fail again further down.
        ASSERT_GT(baixar(ti, pg, Destino::Caixa, 2), 0)
            << (messages->texts() + windowTexts).join("|").toStdString();
    }
    void as(int usuario)
    {
        // The id is captured by value because the hook is called later, whenever the code asks who
        // is logged in. Payments already recorded keep the user they were made by.
        FormSession::loggedUserHook = [usuario] {
            FormSession::LoggedUser u;
            u.id = usuario;
            return u;
        };
    }

    // Created only by tab(). The tests of the registry form, the plots tab and the event tabs
    // build their own widgets and leave this null.
    std::unique_ptr<AbaContasReceber> aba;
    std::function<int(QDialog *)> onOtherDialog;

private:
    RepassesLote::Dialogos m_dialogos;
};

} // namespace

// Takes one receivable of 100,00 through its whole life: entered, corrected, half paid, refused
// reversal, reversed. Each step depends on the row the one before it left.
TEST_F(CustomerReceivablesTabTest, TheClerkEntersPaysAndOnlyThePayingUserReverses)
{
    AbaContasReceber &t = tab();
    EXPECT_TRUE(lista()->isEmpty());
    // The button of the list on show is the disabled one. Checking that sbMostrarSaldo is disabled
    // therefore checks that the balance list is the current one, here and further down.
    EXPECT_FALSE(t.sbMostrarSaldo->isEnabled());

    // An open dataset keeps the rows it fetched earlier. Reading the sellers again makes sure the
    // one chosen by name in the dialog is there.
    partyLookups().cdsVendedor->close();
    partyLookups().cdsVendedor->open();
    // Every field is typed or chosen as the clerk would do it, so the dialog's own checks run
    // before the record is saved.
    onOtherDialog = [](QDialog *d) {
        auto *cad = qobject_cast<TfLancamentosAReceberCad *>(d);
        if (!cad)
            return int(QDialog::Rejected);
        showWindow(cad);
        type(cad->DBEditNumNota, "0");
        type(cad->DBEditValor, "100,00");
        type(cad->DBEditNumDocumento, "CARNE-1");
        choose(cad->DBLookupTipoDocumento, "DOC. DUPLICATA");
        choose(cad->DBLookupVendedor, "VENDEDOR UM");
        UserInput::clickOn(cad->bbGravar);
        return int(cad->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
    };
    UserInput::clickOn(t.sbInserirAReceber);
    ASSERT_TRUE(messages->contains("Registro inserido com sucesso."))
        << messages->texts().join("|").toStdString();
    // An ASSERT, because the id is read from the current row next and the rest of the test hangs
    // on it.
    ASSERT_EQ(lista()->recordCount(), 1);
    const int id = lista()->fieldByName("ID")->asInteger();
    // The first figure sums the listed values and the second what has been paid on them. The run
    // of spaces between them is part of the label and is compared too.
    EXPECT_EQ(totais(), "Valor Total da Divida : R$ 100,00           Total Pago :R$ 0,00");

    // Corrected in the same dialog, the list stands on it again.
    onOtherDialog = [](QDialog *d) {
        auto *cad = qobject_cast<TfLancamentosAReceberCad *>(d);
        if (!cad)
            return int(QDialog::Rejected);
        showWindow(cad);
        type(cad->DBEditNumDocumento, "CARNE-1A");
        UserInput::clickOn(cad->bbGravar);
        return int(cad->bConfirmar ? QDialog::Accepted : QDialog::Rejected);
    };
    // Nothing is located first: the edit works on the row the list stayed on after the entry. The
    // id compared below shows that the row was changed in place and not entered again.
    UserInput::clickOn(t.sbAlterarAReceber);
    EXPECT_TRUE(messages->contains("Registro alterado com sucesso."));
    EXPECT_EQ(receivable(id, "NUM_DOCUMENTO").toString(), "CARNE-1A");
    EXPECT_EQ(lista()->fieldByName("ID")->asInteger(), id);

    const int antes = movimentos();
    paysWith("50,00");
    UserInput::clickOn(t.sbPagarAReceber);
    ASSERT_TRUE(messages->contains("Registro Pago / Baixado com sucesso."))
        << messages->texts().join("|").toStdString();
    // One payment makes exactly one cash movement. The reversal later has to bring the count back
    // to the same starting point.
    EXPECT_EQ(movimentos(), antes + 1);
    // Half paid: still under "Mostar Saldo", standing on it with its payment.
    EXPECT_FALSE(t.sbMostrarSaldo->isEnabled());
    ASSERT_TRUE(lista()->locate("ID", id));
    // The balance is the value less what was paid: 100 - 50 = 50. As it is above zero, the row
    // stays on the balance list.
    EXPECT_DOUBLE_EQ(lista()->fieldByName("xSaldo")->asFloat(), 50);
    ASSERT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);
    EXPECT_EQ(totais(), "Valor Total da Divida : R$ 100,00           Total Pago :R$ 50,00");
    // The three lists are tried on the half-paid row: it is missing from the settled list and
    // present in the full one.
    UserInput::clickOn(t.sbMostrarSaldado);
    EXPECT_TRUE(lista()->isEmpty());
    EXPECT_FALSE(t.sbMostrarSaldado->isEnabled());
    UserInput::clickOn(t.sbMostrarTudo);
    EXPECT_EQ(lista()->recordCount(), 1);

    // Another user is refused, both messages naming the one who took it.
    UserInput::clickOn(t.sbMostrarSaldo);
    // The payment was taken by user 7, so user 8 must be turned away. The messages are cleared
    // first because the whole list is compared, and both texts must come from this one click.
    as(8);
    messages->clear();
    UserInput::clickOn(t.sbEstornarPagamento);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nO USUÁRIO que baixou (Usuário Id:7) não é o mesmo que "
                           "esta tentando Estornar.",
                           ">>>Observação...\nAbra o Caixo do Usuário Id:7para efetuar o "
                           "procedimento de Estorno."}));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);

    // The user who took the payment may reverse it. The cash movement is removed and not balanced
    // by a second one, since the count returns to its starting value, and the receivable's total,
    // number of payments and last payment date go back to their unpaid state.
    as(kUsuario);
    UserInput::clickOn(t.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);
    EXPECT_EQ(movimentos(), antes);
    EXPECT_DOUBLE_EQ(receivable(id, "TOTAL_PAGO").toDouble(), 0);
    EXPECT_EQ(receivable(id, "QTD_PAGTOS").toInt(), 0);
    EXPECT_TRUE(receivable(id, "DT_ULT_PAGTO").isNull());
    EXPECT_EQ(totais(), "Valor Total da Divida : R$ 100,00           Total Pago :R$ 0,00");
    EXPECT_TRUE(receivablesData().cdsLancamento_A_Receber_PG->isEmpty());
    // The audit lists the payment, not the customer.
    EXPECT_EQ(auditRows().filter("D|Lancamento_A_Receber_PG|ID:").size(), 1);
}

// A reversal touches the cash movement, the payment and the receivable's totals, and these must
// change together or not at all. The test makes the last write fail and checks that the earlier
// ones were undone.
TEST_F(CustomerReceivablesTabTest, AFailureMidReversalChangesNoRow)
{
    aReceivable(1, 100, kHoje);
    // The payment has to come before the trigger below: it also updates the receivable's totals,
    // and the trigger would refuse that too.
    aPayment(1, 40, kHoje);
    const int antes = movimentos();
    // The supervisor password's own row says what it unlocked, whatever became of it.
    const auto linhas = [this] {
        // The pattern keeps the audit rows that do not start with "M|". The password's row is
        // expected to appear, so counting it would hide whether the reversal left an audit row of
        // its own.
        return auditRows().filter(QRegularExpression(QStringLiteral("^(?!M\\|)"))).size();
    };
    const int auditoria = linhas();
    // The totals can no longer be written: the reversal fails after the cash movement went.
    db().execute("create exception E_TESTE 'recusado'");
    // The trigger names the exception, so the exception is created first. It fires on every update
    // of the table, whatever the column, and its text "recusado" is what the message must show.
    db().execute("create trigger T_TESTE for LANCAMENTO_A_RECEBER before update as begin "
                 "exception E_TESTE; end");
    AbaContasReceber &t = tab();
    UserInput::clickOn(t.sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("recusado")) << messages->texts().join("|").toStdString();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(linhas(), auditoria);
    // This row has to outlive the undone reversal: the password was accepted even though the work
    // it allowed came to nothing. Exactly one is expected, for the single click.
    EXPECT_EQ(auditRows().filter("M|CONFIGURACOES_GERAIS|Senha master aceita para: Estornar o "
                                 "pagamento de R$ 40,00.")
                  .size(),
              1)
        << auditRows().join('\n').toStdString();
    // The paid total is still the 40 recorded by aPayment, in step with the payment row and cash
    // movement that also remain.
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 40);
}

TEST_F(CustomerReceivablesTabTest, ReversingASettledPlotInstalmentRestoresTheContractsOriginalValues)
{
    // Contract 77: instalments 1 to 4 of 400,00 settled at present value from the second on
    // (lowered to 300,00); contract 78 settled the same way is not touched.
    for (int p = 1; p <= 4; ++p)
        aReceivable(p, 400, kHoje.addMonths(p), "L", 77, p, 4);
    // Instalment 3 of the other contract. The next update selects by instalment number only, so
    // this row is lowered to 300 and marked settled as well, which makes it a real check that
    // contracts are kept apart.
    aReceivable(9, 400, kHoje.addMonths(3), "L", 78, 3, 4);
    db().execute("update LANCAMENTO_A_RECEBER set VALOR_ORIGINAL = 400, VALOR = 300, "
                 "IND_QUITADO = 'S' where PARCELA >= 2");
    // Instalment 1 was not part of the settlement: it keeps its value of 400 and is marked 'N', so
    // the reversal has nothing to restore on it.
    db().execute("update LANCAMENTO_A_RECEBER set VALOR_ORIGINAL = 400, IND_QUITADO = 'N' where ID = 1");
    // Pays the lowered value of 300 in full. Only instalment 2 has a payment, yet its reversal has
    // to restore instalments 3 and 4 as well.
    aPayment(2, 300, kHoje.addMonths(2), "L", 77);

    AbaContasReceber &t = tab();
    // Instalment 2 has no balance left, so the balance list does not hold it and locate() would
    // fail there.
    UserInput::clickOn(t.sbMostrarTudo);
    ASSERT_TRUE(lista()->locate("ID", 2));
    // locate() moves the dataset, and the click on the same row then brings up its payments, which
    // the reversal works on.
    clickRow(t.JvDBUltimGridAReceber, t.JvDBUltimGridAReceber->currentIndex().row());
    UserInput::clickOn(t.sbEstornarPagamento);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0) << messages->texts().join("|").toStdString();
    // Each instalment is written as number, value and settled flag. Those lowered to 300S must
    // read 400N again, their value taken back from VALOR_ORIGINAL. The inner ordered select puts
    // them in instalment order before list() joins them.
    EXPECT_EQ(scalar("select list(PARCELA || ':' || cast(VALOR as integer) || IND_QUITADO, ' ') from "
                     "(select * from LANCAMENTO_A_RECEBER where NUM_NOTA = 77 order by PARCELA)")
                  .toString(),
              "1:400N 2:400N 3:400N 4:400N");
    // Contract 78 was settled in the same way and must keep its lowered value: the undo is limited
    // to the contract of the reversed payment.
    EXPECT_EQ(receivable(9, "VALOR").toDouble(), 300);
    // The log keeps the first 30 letters of the table's name.
    EXPECT_EQ(auditRows().filter("U|Contas a Receber/Estorno Quita|Estorno Quitação: DOC-1").size(), 1);
}

TEST_F(CustomerReceivablesTabTest, DeletingRefusesAReceivableWithPaymentsAndAsksTwiceOtherwise)
{
    aReceivable(1, 100, kHoje);
    aReceivable(2, 80, kHoje.addDays(30));
    // The payment row is written directly, and this statement does not raise the receivable's
    // TOTAL_PAGO. The refusal therefore has to come from looking for payments and not from the
    // stored total.
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                 "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                 "ID_CAIXA, DT_PAGAMENTO, VALOR) values (1, 1, 1, 1, 7, 1, 0, 0, :pa0, 10)",
                 {kHoje});
    AbaContasReceber &t = tab();
    ASSERT_TRUE(lista()->locate("ID", 1));
    UserInput::clickOn(t.sbExluirAReceber);
    EXPECT_TRUE(messages->contains("Lançamento possui pagamentos. Estorne-os antes de excluir."));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 2);

    ASSERT_TRUE(lista()->locate("ID", 2));
    // Two tries are made before the count is checked: one answered No, and one answered Yes whose
    // password is not accepted. Either one alone must stop the deletion, so both receivables are
    // still there.
    messages->answerNo();
    UserInput::clickOn(t.sbExluirAReceber);
    masterPassword = "";
    messages->answerYes();
    UserInput::clickOn(t.sbExluirAReceber);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 2);

    masterPassword = "654321";
    // The row is located again so that the deletion does not depend on where the earlier tries
    // left the cursor.
    ASSERT_TRUE(lista()->locate("ID", 2));
    messages->answerYes();
    UserInput::clickOn(t.sbExluirAReceber);
    EXPECT_TRUE(messages->contains("Registro excluido com sucesso."));
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID = 2"), 0);
    // The bar after the table name keeps out the rows of Lancamento_A_Receber_PG, which begins the
    // same way. The audit row must carry the deleted values, as the record itself is gone.
    const QStringList audit = auditRows().filter("D|Lancamento_A_Receber|");
    ASSERT_EQ(audit.size(), 1);
    EXPECT_TRUE(audit[0].contains("VALOR:80") && audit[0].contains("NUM_DOCUMENTO:DOC-1"))
        << audit[0].toStdString();
}

// Checks the conditions that end an action early: an empty list, a receivable with nothing left to
// pay, and no customer at all.
TEST_F(CustomerReceivablesTabTest, RefusalsStopBeforeAnyDialog)
{
    AbaContasReceber &t = tab();
    // Nothing listed: the message window names the module.
    UserInput::clickOn(t.sbAlterarAReceber);
    UserInput::clickOn(t.sbExluirAReceber);
    UserInput::clickOn(t.sbPagarAReceber);
    // These three refusals come up in a message window of their own and are collected in
    // windowTexts. The refusal of the reversal below arrives through messages instead, so each has
    // to be looked for in its own place.
    EXPECT_EQ(windowTexts, QStringList({"Atenção...Nenhum Registro para ser Alterado.",
                                        "Atenção...Nenhum Registro para ser Excluido.",
                                        "Atenção...Nenhum Registro para ser Pago / Baixado."}));
    UserInput::clickOn(t.sbEstornarPagamento);
    EXPECT_TRUE(messages->contains("Atenção...\nNenhum Registro para ser Excluido."));

    // Overpaid: listed as settled and refused by the payment.
    aReceivable(1, 100, kHoje);
    // 101 paid on 100 leaves a balance of -1. The row was added after tab() had loaded the list,
    // so it is the click on the settled list that brings it in.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 101 where ID = 1");
    UserInput::clickOn(t.sbMostrarSaldado);
    ASSERT_EQ(lista()->recordCount(), 1);
    // A dialog that opened and was cancelled would otherwise leave no trace. The flag catches
    // every dialog that answerSettlement does not take for itself.
    bool abriu = false;
    onOtherDialog = [&abriu](QDialog *) {
        abriu = true;
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(t.sbPagarAReceber);
    EXPECT_TRUE(messages->contains("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
    EXPECT_FALSE(abriu);

    // No customer on the data page: nothing is read, the totals stay as they were.
    const QString antes = totais();
    // The database now says 0 while the list still holds 101. If mostrarCliente(0) read anything,
    // the old figure checked below would be gone.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0 where ID = 1");
    t.mostrarCliente(0);
    EXPECT_EQ(totais(), antes);
    EXPECT_EQ(lista()->fieldByName("TOTAL_PAGO")->asFloat(), 101);
}

TEST_F(CustomerReceivablesTabTest, ThePlotFilterAndTheRecalculationKeepToTheList)
{
    aReceivable(1, 100, kHoje);
    aReceivable(2, 50, kHoje.addDays(30));
    db().execute("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = 'Q B LOTE 07' where ID = 2");
    // Totals left wrong by an outside change are recounted from the payments.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 30, QTD_PAGTOS = 2 where ID = 1");
    AbaContasReceber &t = tab();
    // The stored text is 'Q B LOTE 07'. The filter has to find it by a part from its middle, typed
    // in small letters.
    UserInput::type(t.edtFiltroLote, "lote 07");
    UserInput::clickOn(t.sbFiltrarLote);
    EXPECT_EQ(lista()->recordCount(), 1);
    // The totals follow the filter: only the 50,00 of receivable 2 is counted, not the 150,00 of
    // both.
    EXPECT_EQ(totais(), "Valor Total da Divida : R$ 50,00           Total Pago :R$ 0,00");
    // A quote in the text stays text.
    UserInput::type(t.edtFiltroLote, "'X");
    UserInput::clickOn(t.sbFiltrarLote);
    EXPECT_EQ(lista()->recordCount(), 0);

    // The full list also drops the plot filter. Without this, receivable 1 would not be there to
    // locate.
    UserInput::clickOn(t.sbMostrarTudo);
    ASSERT_TRUE(lista()->locate("ID", 1));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.RecalcularTotaisdoItemselecionado1);
    EXPECT_TRUE(messages->contains("Registro recalculado com sucesso."));
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 0);
    // After the recalculation the list must still stand on the receivable it was asked for, so
    // that the next action does not hit another one.
    EXPECT_EQ(lista()->fieldByName("ID")->asInteger(), 1);
}

// --- land-lot hand-offs ---------------------------------------------------------------------

TEST_F(CustomerReceivablesTabTest, HandOffsWaitForTheirDialogAndTakeThePlotFromItsLink)
{
    // A local object that lives for the whole test, so the lot modules stay available until the
    // last click.
    LotModules modulos;
    db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                 "ID_MUNICIPIO_ADM) values (12, 1, 'PARQUE DOZE', -1, -1)");
    db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
    // The plot's rate of 1.5, value of 48000, block B and number 7 are what the dialogs must
    // receive further down. The receivables do not hold them; they are reached through the link
    // table.
    db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, VALOR_LOTE, STATUS) values "
                 "(7, 1, 12, 1, 1, 1, 7, 'B', 1.5, 48000, 'V')");
    // A contract of 120 instalments from the 24th, the one before it settled; and one
    // receivable of the customer that belongs to no plot.
    for (int p = 23; p <= 26; ++p)
        aReceivable(p, 400, kHoje.addMonths(p - 23), "L", 1207, p, 120);
    // Instalment 23 is settled and leaves the balance list. With instalments 24 to 26 and the
    // receivable without a plot, four rows remain there.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 400 where ID = 23");
    // Only instalment 24 carries a readjustment month. The refinancing check further down depends
    // on it.
    db().execute("update LANCAMENTO_A_RECEBER set MES_ANO_REAJUSTE = '03/2019' where ID = 24");
    for (int p = 23; p <= 26; ++p)
        db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, "
                     "ID_EMPREENDIMENTO, ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 7, 12, :pa0, "
                     "current_timestamp)",
                     {p});
    // This receivable gets no row in the link table, which makes it the case of the missing plot
    // at the end.
    aReceivable(90, 100, kHoje.addMonths(9));

    // A reference to the global table, not a copy: what is assigned to d below is what the tab
    // calls on its next click.
    RepassesLote::Dialogos &d = RepassesLote::dialogos();
    // The land-lot module's own present-value dialog gets the instalment's plot.
    {
        AbaContasReceber &real = tab();
        ASSERT_TRUE(lista()->locate("ID", 24));
        QString visto;
        // The dialog's labels are read while it is open, then it is cancelled so that nothing is
        // calculated or saved.
        onOtherDialog = [&visto](QDialog *dialogo) {
            if (auto *v = qobject_cast<TfCalcularValorPresente *>(dialogo)) {
                showWindow(v);
                visto = v->lblEmpreendimento->text() + "|" + v->lblQuadra->text() + "|"
                        + v->lblLote->text() + "|" + v->EditParcelaApartir->text() + "|"
                        + QString::number(v->EditTaxaDeJuros->value()) + "|" + v->lblCliente->text();
            }
            return int(QDialog::Rejected);
        };
        UserInput::clickOn(real.sbValorPresenteVPL);
        // The plot number is shown with three digits, so 7 becomes 007. The first instalment, 24,
        // comes from the selected row and the 1.5 from the plot.
        EXPECT_EQ(visto, "12-PARQUE DOZE|B|007|24|1.5|1-CLIENTE UM")
            << messages->texts().join("|").toStdString();
        // And its readjustment and statement dialogs.
        visto.clear();
        onOtherDialog = [&visto](QDialog *dialogo) {
            if (auto *r = qobject_cast<TfReajusteIGPM *>(dialogo))
                visto += r->EditParcelaInicio->text() + "-" + r->EditParcelaFim->text() + "|"
                         + r->sQuadra + "|" + r->sNumDocumentoFiltro + "|";
            if (qobject_cast<TfMostrar_Dados_Lotes_QuitadosAmortizados *>(dialogo))
                visto += "demonstrativo";
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(lista()->locate("ID", 24));
        UserInput::clickOn(real.sbReajuste);
        UserInput::clickOn(real.sbImprimirQuitacaoAmortizacaoLote);
        // The readjustment starts at the selected instalment and ends twelve further on: 24 + 12 =
        // 36. Both clicks add to the same text, so the order of the dialogs is checked as well.
        EXPECT_EQ(visto, "24-36|B|DOC-1|demonstrativo") << messages->texts().join("|").toStdString();
        // The lambda holds a reference to visto, which ends with this block. It must not be called
        // after that.
        onOtherDialog = nullptr;
    }
    // An entry without a function means that the dialog is not available, and the tab then
    // disables its button. The two entries left alone keep their buttons enabled. The state is
    // worked out when the customer is loaded, hence the call to tab() after these lines.
    d.renegociacao = nullptr;
    d.refinanciamento = nullptr;
    d.historicoRefinanciamento = nullptr;
    AbaContasReceber &t = tab();
    EXPECT_TRUE(t.sbValorPresenteVPL->isEnabled());
    EXPECT_TRUE(t.sbReajuste->isEnabled());
    EXPECT_FALSE(t.sbRenegociar->isEnabled());
    EXPECT_FALSE(t.sbRefinanciamento->isEnabled());
    EXPECT_FALSE(t.sbHistoricoRefinanciamento->isEnabled());

    RepassesLote::ValorPresente vpl;
    // The handlers from here on copy what the tab hands over and return false. The copy is needed
    // because the checks run after the click, when the tab's own data may be gone.
    d.valorPresente = [&vpl](const RepassesLote::ValorPresente &e, QWidget *) {
        vpl = e;
        return false;
    };
    RepassesLote::Refinanciamento refi;
    d.refinanciamento = [&refi](const RepassesLote::Refinanciamento &e, QWidget *) {
        refi = e;
        return false;
    };
    RepassesLote::Renegociacao reneg;
    d.renegociacao = [&reneg, this](const RepassesLote::Renegociacao &e, QWidget *) {
        reneg = e;
        EXPECT_EQ(lista()->recordCount(), 3); // the contract alone while its dialog is open
        return false;
    };
    // Loads the customer again so that the buttons take notice of the entries filled in above.
    t.mostrarCliente(1);
    EXPECT_TRUE(t.sbRenegociar->isEnabled());

    ASSERT_TRUE(lista()->locate("ID", 24));
    UserInput::clickOn(t.sbValorPresenteVPL);
    // The selected instalment counts as remaining: 120 - 24 + 1 = 97.
    EXPECT_EQ(vpl.parcelasRestante, 97);
    EXPECT_EQ(vpl.idEmpreendimento, 12);
    EXPECT_DOUBLE_EQ(vpl.taxaJuros, 1.5);
    // The hand-off carries the bare plot number 7. The three digits seen earlier belong to the
    // dialog's label.
    EXPECT_EQ(vpl.quadra + "/" + vpl.numeroLote, "B/7");
    EXPECT_EQ(lista()->fieldByName("ID")->asInteger(), 24); // back on it after the dialog

    ASSERT_TRUE(lista()->locate("ID", 26));
    UserInput::clickOn(t.sbRenegociar);
    // The row clicked is instalment 26, but the renegotiation covers the contract's whole open
    // part. It starts at the first open instalment, 24, and its balance is 3 x 400 = 1200.
    EXPECT_EQ(reneg.parcelaApartir, 24);
    EXPECT_DOUBLE_EQ(reneg.saldoRestante, 1200);
    EXPECT_EQ(lista()->recordCount(), 4); // the filter is off again

    ASSERT_TRUE(lista()->locate("ID", 26));
    UserInput::clickOn(t.sbRefinanciamento);
    EXPECT_EQ(refi.parcelaApartir, 24);
    // The index month handed over is the one before the readjustment month stored on instalment
    // 24: 03/2019 becomes 02/2019.
    EXPECT_EQ(refi.anoMesIGPMAplicado, "02/2019");
    EXPECT_DOUBLE_EQ(refi.taxaJuros, 1.5);
    EXPECT_DOUBLE_EQ(refi.valorFinanciado, 48000);
    EXPECT_EQ(refi.idUsuario, kUsuario);

    // A second plot of the customer, at another rate: its instalment takes that plot's rate.
    db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, ID_VENDEDOR, "
                 "ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, VALOR_LOTE, STATUS) values "
                 "(8, 1, 12, 1, 1, 1, 8, 'C', 2.5, 52000, 'V')");
    // Instalment 2 of 60 in its own contract, 1208. The remaining count expected below is 60 - 2 +
    // 1 = 59.
    aReceivable(60, 450, kHoje.addMonths(1), "L", 1208, 2, 60);
    db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, ID_EMPREENDIMENTO, "
                 "ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 8, 12, 60, current_timestamp)");
    t.mostrarCliente(1);
    ASSERT_TRUE(lista()->locate("ID", 60));
    UserInput::clickOn(t.sbValorPresenteVPL);
    // The rate must come from the plot linked to the selected instalment, since the same customer
    // now has plots at 1.5 and at 2.5.
    EXPECT_DOUBLE_EQ(vpl.taxaJuros, 2.5);
    EXPECT_EQ(vpl.quadra + "/" + vpl.numeroLote + "/" + QString::number(vpl.parcelasRestante), "C/8/59");

    // No link to a plot: the warning, no dialog.
    vpl = {};
    ASSERT_TRUE(lista()->locate("ID", 90));
    UserInput::clickOn(t.sbValorPresenteVPL);
    EXPECT_TRUE(messages->contains("Não foi possível localizar o vinculo entre Contas à Receber e Lote"));
    EXPECT_EQ(vpl.parcelaApartir, 0);

    // A settled instalment is refused by the present value but not by the readjustment.
    bool reajustou = false;
    d.reajuste = [&reajustou](const RepassesLote::Reajuste &e, QWidget *) {
        // Checks the twelve-instalment range from a settled row: 23 + 12 = 35.
        reajustou = e.parcelaInicio == 23 && e.parcelaFim == 35;
        return false;
    };
    // Instalment 23 has no balance, so it can be selected only from the full list.
    UserInput::clickOn(t.sbMostrarTudo);
    ASSERT_TRUE(lista()->locate("ID", 23));
    messages->clear();
    UserInput::clickOn(t.sbValorPresenteVPL);
    EXPECT_EQ(messages->texts(),
              QStringList({"Atenção...\nLançamento já Saldado, não pode ser calculado valor presente."}));
    ASSERT_TRUE(lista()->locate("ID", 23));
    UserInput::clickOn(t.sbReajuste);
    EXPECT_TRUE(reajustou);
}

// --- receipts and boleto --------------------------------------------------------------------

TEST_F(CustomerReceivablesTabTest, PaymentAndCollectionReceipts)
{
    aReceivable(1, 100, kHoje);
    // Paid 61,50, with interest of 1,25 and a fine of 2,00. The amounts differ from one another so
    // that each can be recognised in the printed text.
    db().execute("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                 "ID_TIPO_PAGAMENTO, ID_EMPRESA, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                 "ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA) values "
                 "(31, 1, 1, 1, 7, 1, 0, 0, :pa0, 61.50, 1.25, 0, 2.00)",
                 {kHoje});
    // The row above was inserted directly, so the receivable's paid total is brought into line by
    // hand. The balance is then 100 - 61,50 = 38,50, a figure the receipt must show.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 61.50 where ID = 1");
    aReceivable(2, 80, kHoje.addMonths(1), "M", 0, 2, 2);
    AbaContasReceber &t = tab();
    ASSERT_TRUE(lista()->locate("ID", 1));
    clickRow(t.JvDBUltimGridAReceber, t.JvDBUltimGridAReceber->currentIndex().row());
    UserInput::clickOn(t.sbImprimirRecibo);
    ASSERT_EQ(previews, 1) << messages->texts().join("|").toStdString();
    // Copied because the next preview overwrites lastPreview.
    const QString pago = lastPreview;
    for (const char *s : {"1ª Via - Cliente", "2ª Via - Empresa", "COMPROVANTE", "CLIENTE UM",
                          "61,50", "1,25", "38,50", "Contas a Receber", "Tipo Pagto.:DINHEIRO"})
        EXPECT_TRUE(pago.contains(QString::fromUtf8(s))) << s;

    // Not paid yet: the question; No prints nothing, Yes the collection receipt.
    ASSERT_TRUE(lista()->locate("ID", 2));
    // Receivable 2 has no payments, and that decides which receipt the same button offers.
    clickRow(t.JvDBUltimGridAReceber, t.JvDBUltimGridAReceber->currentIndex().row());
    messages->answerNo();
    UserInput::clickOn(t.sbImprimirRecibo);
    EXPECT_TRUE(messages->contains("ATENÇÃO... Vencimento não saldado! Deseja imprimir o recibo de "
                                   "cobrança deste vencimento?"));
    // The counter is still at 1 after the No. It is the only sign that nothing was printed, as
    // lastPreview still holds the earlier receipt.
    EXPECT_EQ(previews, 1);
    messages->answerYes();
    UserInput::clickOn(t.sbImprimirRecibo);
    ASSERT_EQ(previews, 2);
    const QString cobranca = lastPreview;
    // The collection receipt leaves the payment date as blanks to be filled in by hand, and names
    // the instalment as 2/2.
    for (const char *s : {"1ª Via - Cliente", "COBRANÇA", "2/2", "80,00", "____/____/"})
        EXPECT_TRUE(cobranca.contains(QString::fromUtf8(s))) << s;

    // The arrow keys along the list show each receivable's payments too.
    t.JvDBUltimGridAReceber->setFocus();
    ASSERT_TRUE(lista()->locate("ID", 2));
    // Receivable 2 has no payment and receivable 1 has one. A count of 1 after the key therefore
    // proves that the payments were read for the new row and not left from the old one.
    QTest::keyClick(t.JvDBUltimGridAReceber, Qt::Key_Up);
    EXPECT_EQ(lista()->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);

    // The clinic receipt of a payment.
    ASSERT_TRUE(lista()->locate("ID", 1));
    clickRow(t.JvDBUltimGridAReceber, t.JvDBUltimGridAReceber->currentIndex().row());
    // The entry belongs to the menu of the payments grid. Receivable 1 has to be clicked first so
    // that this grid has a row to open the menu on.
    noMenuDaLinha(t.JvDBUltimGridPagamentos, t.ImprimirComprovanteClinica1);
    ASSERT_EQ(previews, 3);
    EXPECT_TRUE(lastPreview.contains("ATENDIMENTO"));
}

TEST_F(CustomerReceivablesTabTest, ARegisteredInstalmentsBoletoIsPrintedAgainAsItWas)
{
    db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO "
                 "LTDA', BAIRRO = 'CENTRO', CEP = '01001-000', ID_MUNICIPIO = 3550308 where ID = 1");
    // A company whose NOME is only a blank. The boleto must then name the payer by RAZAO, which is
    // checked below.
    db().execute("update CLIENTE set PF_PJ = 'J', NOME = ' ', RAZAO = 'CLIENTE UM LTDA', "
                 "CNPJ = '11.444.777/0001-61', ENDERECO = 'RUA B', ENDERECONUM = '20', "
                 "CEP = '01002-000' where ID = 1");
    for (auto [banco, codigo] : {std::pair{237, "BRADESCO"}, std::pair{999, "SEM COBRANCA"}})
        db().execute("update or insert into BANCO (ID, CODIGO, NOME) values (:pa0, :pa0, :pa1)",
                     {banco, QString::fromLatin1(codigo)});
    // Both accounts are the same except for their bank, so the refusal of receivable 3 can come
    // only from the bank having no collection.
    for (auto [conta, banco] : {std::pair{5, 237}, std::pair{6, 999}})
        db().execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                     "AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CORRENTISTA, "
                     "CODIGO_CEDENTE, CONVENIO, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, "
                     "MENS_LOCAL_PAGTO, VALOR_MORA_JUROS, VALOR_DESCONTO, VALOR_ABATIMENTO, "
                     "VALOR_MULTA, DIAS_MORA_JUROS, DIAS_DESCONTO, DIAS_ABATIMENTO, PROTESTAR_APOS, "
                     "RESPONSAVEL_EMISSAO_BOLETO, TIPO_CARTEIRA, ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA) "
                     "values (:pa0, :pa1, 1, 2, 'C', '1234', 5, '12345', 6, 'LOJA', '4567890', "
                     "'1234567', '09', 'C400', 'DM', 'Não', 'PAGAVEL EM QUALQUER BANCO', 0.50, 0, 0, "
                     "2, 1, 0, 0, 0, 1, 1, 41, 6)",
                     {conta, banco});
    IniFile ini(m_dir.filePath("ConfigCaminhos.ini"));
    // The remittance folder is placed under the test's own directory, and the file is saved before
    // the tab is created.
    ini.writeString("Cobranca", "DIR_REMESSA", m_dir.filePath("remessa"));
    ASSERT_TRUE(ini.save());
    // A fixed due date makes the derived dates exact: the account charges interest after 1 day, so
    // the 10th gives the 11th.
    const QDate vencimento(2019, 5, 10);
    aReceivable(1, 150, vencimento);
    aReceivable(2, 150, vencimento.addMonths(1));
    aReceivable(3, 150, vencimento.addMonths(2));
    // Receivable 1 gets an account with collection, receivable 3 below one without, and receivable
    // 2 stays without any account. These are the three cases tried.
    db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', ID_BANCO_CONTA = 5, "
                 "NOSSONUMERO = '42' where ID = 1");
    db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', ID_BANCO_CONTA = 6, "
                 "NOSSONUMERO = '43' where ID = 3");
    // The boleto fields of the receivables joined into one text, taken before anything is printed
    // and compared again afterwards.
    const QString antes = scalar("select list(ID || GEROUBOLETO || NOSSONUMERO) from "
                                 "LANCAMENTO_A_RECEBER").toString();

    AbaContasReceber &t = tab();
    const struct
    {
        int id;
        const char *mensagem;
    } recusas[] = {
        {2, "Vencimento não foi marcado com nenhum banco. Não é permitido a reimpressão!"},
        {3, "O Banco selecionado não possui cobrança implementada. O processo será abortado!"},
    };
    for (const auto &r : recusas) {
        ASSERT_TRUE(lista()->locate("ID", r.id));
        // Cleared on each round so that the comparison holds for this receivable alone: exactly
        // one message, with no second warning behind it.
        messages->clear();
        noMenuDaLinha(t.JvDBUltimGridAReceber, t.ReImprimirBoleto1);
        EXPECT_EQ(messages->texts(), QStringList({QString::fromUtf8(r.mensagem)}));
    }
    EXPECT_EQ(previews, 0);

    ASSERT_TRUE(lista()->locate("ID", 1));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.ReImprimirBoleto1);
    // One receivable was selected, so one boleto is expected. An ASSERT, as element 0 is read
    // next.
    ASSERT_EQ(t.TucaBoleto().ListadeBoletos().Count(), 1) << messages->texts().join("|").toStdString();
    const TTucaTitulo &titulo = *t.TucaBoleto().ListadeBoletos()[0];
    EXPECT_EQ(titulo.DataMoraJuros(), QDate(2019, 5, 11));
    EXPECT_EQ(titulo.Sacado().NomeSacado, "CLIENTE UM LTDA");
    // The number is stored with its punctuation and has to reach the boleto as digits only.
    EXPECT_EQ(titulo.Sacado().CNPJCPF, "11444777000161");
    ASSERT_EQ(previews, 1);
    const QString pdf = lastPreview;
    // The account's portfolio, 09, then the stored bank number 42 filled with zeros to eleven
    // digits. The check digit after the dash is left out of the comparison.
    EXPECT_TRUE(pdf.contains("09/00000000042-")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("CLIENTE UM LTDA"));
    // Reprinting writes nothing.
    EXPECT_EQ(scalar("select list(ID || GEROUBOLETO || NOSSONUMERO) from LANCAMENTO_A_RECEBER")
                  .toString(),
              antes);

    // Overpaid it can still be printed; settled to the cent it is refused before anything is
    // prepared.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 160 where ID = 1");
    UserInput::clickOn(t.sbMostrarTudo);
    ASSERT_TRUE(lista()->locate("ID", 1));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.ReImprimirBoleto1);
    EXPECT_EQ(previews, 2);
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 150 where ID = 1");
    // The button of the current list is disabled and cannot read it again. Going to the balance
    // list and back makes the full list pick up the new total.
    UserInput::clickOn(t.sbMostrarSaldo);
    UserInput::clickOn(t.sbMostrarTudo);
    ASSERT_TRUE(lista()->locate("ID", 1));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.ReImprimirBoleto1);
    EXPECT_TRUE(messages->contains("Vencimento ja saldado. Não é permitido a reimpressão!"));
    EXPECT_EQ(previews, 2);
}

// --- the registry -----------------------------------------------------------------------------

TEST_F(CustomerReceivablesTabTest, TheRegistryShowsTheTabFilledForItsCustomer)
{
    aReceivable(1, 100, kHoje.addDays(-5), "M", 0, 1, 3);
    aReceivable(2, 100, kHoje.addDays(25), "M", 0, 2, 3);
    aReceivable(3, 100, kHoje.addDays(55), "M", 0, 3, 3);
    // Recorded before the form opens, so the tab must show it from its first reading, without a
    // click on any row.
    aPayment(1, 50, kHoje.addDays(-5));

    CrmModules crm;
    TfCadClienteDizimista form;
    openScreen(form, "ac_cliente");
    form.resize(kPageArea);
    UserInput::clickOn(form.bbLocalizar);
    press(form, Qt::Key_F4);
    // The customer has to be found first, by the two steps above; the page then opens on that
    // customer.
    openPageOf(form.tshLancamentoAReceber);
    // This tab was built by the form, not by the fixture. The fixture's own pointer is null here,
    // so its totais() cannot be used and the label is read directly.
    auto *t = form.findChild<AbaContasReceber *>();
    ASSERT_TRUE(t);
    EXPECT_EQ(lista()->recordCount(), 3);
    EXPECT_EQ(t->LTotaisLancamentosAReceber->text(),
              "Valor Total da Divida : R$ 300,00           Total Pago :R$ 50,00");
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recordCount(), 1);
    screenshotIfAsked(&form, "CadClienteDizimista_ContasReceber");
    openPageOf(form.tbsOrcamentoEventos);
    screenshotIfAsked(&form, "CadClienteDizimista_PedidosContratos");
}

// --- plots tab ------------------------------------------------------------------------------

TEST_F(CustomerReceivablesTabTest, ThePlotsTabTotalsAndHandsAPlotWithABalanceToTheTransfer)
{
    LotModules modulos;
    db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                 "ID_MUNICIPIO_ADM) values (1, 1, 'RESIDENCIAL DAS FLORES', -1, -1)");
    db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', 1)");
    // One plot sold ("V") and three available ("D"). The values are all different, so a plot
    // counted in the wrong group would change the totals.
    const struct
    {
        int id;
        double valor;
        const char *status;
    } lotes[] = {{1, 30000, "V"}, {2, 25000, "D"}, {3, 20000, "D"}, {4, 10000, "D"}};
    for (const auto &l : lotes)
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, VALOR_LOTE, "
                     "STATUS) values (:pa0, 1, 1, 1, 1, 1, :pa0, 'A', 1, :pa1, :pa2)",
                     {l.id, l.valor, QString::fromLatin1(l.status)});
    // This local name hides the fixture's aba, as totais further down hides the fixture's function
    // of that name.
    AbaLotes aba;
    aba.resize(1100, 500);
    aba.show();
    aba.mostrarCliente(1);
    EXPECT_EQ(aba.lblQtdLotes->text(), "4");
    EXPECT_EQ(aba.lblQtdVendido->text(), "1");
    EXPECT_EQ(aba.lblQtdDisponivel->text(), "3");
    // All four plots: 30.000 + 25.000 + 20.000 + 10.000 = 85.000. Without the sold one, 55.000 is
    // left as available.
    EXPECT_EQ(aba.lblTotalCusto->text(), "R$ 85.000,00");
    EXPECT_EQ(aba.lblTotalCustoDisponivel->text(), "R$ 55.000,00");

    // The report chooser offers the three layouts; the values one goes with the six totals.
    int tipo = -1;
    ModulosVerticais::TotaisLotes totais;
    ModulosVerticais::fontes().relatorioLotes = [&](int t, const ModulosVerticais::TotaisLotes &tl,
                                                    QWidget *) {
        tipo = t;
        totais = tl;
    };
    QStringList opcoes;
    // The chooser answered here, not as a settlement's.
    onScreenDialog = [&opcoes](QDialog *d) {
        auto *escolha = qobject_cast<TfParamRelDinamico *>(d);
        if (!escolha)
            return int(QDialog::Rejected);
        showWindow(escolha);
        for (QAbstractButton *b : escolha->rgTipoParam->findChildren<QAbstractButton *>())
            opcoes << b->text();
        UserInput::clickOn(escolha->rgTipoParam->button(2));
        UserInput::clickOn(escolha->bbOK);
        return escolha->result();
    };
    UserInput::clickOn(aba.sbRelatorioLotes);
    // The function holds references to locals of this test and sits in a global table that
    // TearDown does not restore, so it is removed as soon as it has been used.
    ModulosVerticais::fontes().relatorioLotes = nullptr;
    EXPECT_EQ(opcoes.size(), 3);
    EXPECT_TRUE(opcoes.contains("Impressão - Análise Administrativa \"Valores\""));
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(totais.quantidade, 4);
    EXPECT_DOUBLE_EQ(totais.totalVendido, 30000);

    // Nothing to receive on the plot: no transfer.
    int transferencias = 0;
    // TearDown puts this entry back. No receivable exists yet, so the refusal is the same
    // whichever plot the grid is on.
    RepassesLote::dialogos().transferencia = [&transferencias](const RepassesLote::Transferencia &,
                                                               QWidget *) {
        ++transferencias;
        return false;
    };
    UserInput::clickOn(aba.sbTransferirLote);
    EXPECT_TRUE(messages->contains("Atenção...\nNão existe saldo para ser transferido."));
    EXPECT_EQ(transferencias, 0);

    // Plot 2 still has 5.000,00 to receive: the transfer gets it, and whatever the dialog did
    // (here: the plot went to another customer) the list is read again.
    aReceivable(50, 5000, kHoje.addMonths(1), "L", 12, 1, 1);
    // The link ties the receivable to plot 2, and the plot's balance is found through it. The
    // customer is loaded again afterwards because the tab has not seen the new rows.
    db().execute("insert into LT_LOTE_LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_LOTE, ID_EMPREENDIMENTO, "
                 "ID_LANCAMENTO_A_RECEBER, DATA_ALT) values (1, 2, 1, 50, current_timestamp)");
    aba.mostrarCliente(1);
    ASSERT_TRUE(aba.GridLotes->dataSet()->locate("ID", 2));
    RepassesLote::Transferencia dada;
    RepassesLote::dialogos().transferencia = [&dada, this](const RepassesLote::Transferencia &e,
                                                           QWidget *) {
        dada = e;
        aCustomer(2, 1, "CLIENTE DOIS", 1);
        // The plot changes owner while the dialog is open, and the handler still returns false.
        // The list has to be read again whatever the result, or it would keep a plot that is no
        // longer the customer's.
        db().execute("update LT_LOTE set ID_CLIENTE = 2 where ID = 2");
        return false;
    };
    screenshotIfAsked(&aba, "AbaLotes");
    UserInput::clickOn(aba.sbTransferirLote);
    EXPECT_DOUBLE_EQ(dada.saldo, 5000);
    EXPECT_EQ(dada.cliente, "1-CLIENTE UM");
    EXPECT_EQ(dada.idLote, 2);
    // Four plots less the one that went to customer 2.
    EXPECT_EQ(aba.lblQtdLotes->text(), "3");
}

TEST_F(CustomerReceivablesTabTest, ARentInstalmentsReceiptComesFromTheRentModule)
{
    // The rent module's receipt: the payments of the day, or the open instalment's.
    struct Aluguel : ReceivableSettlement::ServicosAluguel
    {
        // Gives the contract and its instalment back through the two references and accepts only
        // number 66. A receipt can therefore appear only if the receivable's own number was passed
        // on.
        bool contrato(int, int numNota, int &c, int &i) override
        {
            c = numNota;
            i = 1;
            return numNota == 66;
        }
        void inserirContasProprietario(int, int, int, const QString &) override {}
        // Nothing in this test depends on the owner's accounts, so these two just let the
        // settlement continue.
        bool estornarContasProprietario(int, int, int) override { return true; }
        void imprimirRecibo(int, int cliente, const QDate &d) override
        {
            recibos << QStringLiteral("pago %1 %2").arg(cliente).arg(d.toString("dd/MM"));
        }
        void imprimirReciboNaoPago(int, int cliente, const QDate &d, int contrato) override
        {
            recibos << QStringLiteral("aberto %1 %2 %3").arg(cliente).arg(d.toString("dd/MM")).arg(contrato);
        }
        QStringList recibos;
    } aluguel;
    // The global keeps the address of a local object. It is cleared once the clicks are done,
    // before that object goes out of scope.
    ReceivableSettlement::ServicosAluguel::definir(&aluguel);
    aReceivable(1, 900, kHoje.addDays(10), "A", 66);
    AbaContasReceber &t = tab();
    // The instalment is still open here, so the click asks for the unpaid receipt. The same button
    // is used again after the payment below.
    UserInput::clickOn(t.sbImprimirRecibo);
    aPayment(1, 900, kHoje.addDays(10), "A", 66);
    t.mostrarCliente(1);
    // Paid in full, the instalment has left the balance list; the full list is needed to print its
    // receipt.
    UserInput::clickOn(t.sbMostrarTudo);
    clickRow(t.JvDBUltimGridAReceber, t.JvDBUltimGridAReceber->currentIndex().row());
    UserInput::clickOn(t.sbImprimirRecibo);
    ReceivableSettlement::ServicosAluguel::definir(nullptr);
    // The open receipt carries the due date, ten days ahead, and the contract. The paid one
    // carries the day of the payment.
    EXPECT_EQ(aluguel.recibos, QStringList({"aberto 1 30/04 66", "pago 1 20/04"}));
    // The rent module printed both, so the tab must not have shown a receipt of its own as well.
    EXPECT_EQ(previews, 0);
}

TEST_F(CustomerReceivablesTabTest, TheCollectionHistoryOfTheSelectedReceivable)
{
    aReceivable(1, 100, kHoje);
    aReceivable(2, 100, kHoje.addDays(30));
    // The only entry belongs to receivable 2, which leaves receivable 1 as the empty case.
    db().execute("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, "
                 "OCORRENCIA, HORA) values (1, 1, 2, :pa0, 'LIGACAO: PROMETEU PAGAR', '09:30:00')",
                 {kHoje});
    AbaContasReceber &t = tab();
    QStringList vistos;
    onOtherDialog = [&vistos](QDialog *d) {
        if (auto *h = qobject_cast<TfrmConsultaHistoricoCobranca *>(d)) {
            // The history is counted while the dialog is open, which shows what it was given to
            // display.
            vistos << QString::number(DMClient2->cdsHistorico_Cobranca->recordCount());
            if (!DMClient2->cdsHistorico_Cobranca->isEmpty())
                vistos << DMClient2->cdsHistorico_Cobranca->fieldByName("OCORRENCIA")->asString();
            showWindow(h);
            screenshotIfAsked(h, "ConsultaHistoricoCobranca");
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(lista()->locate("ID", 1));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.ConsultarHistricodeCobrana1);
    ASSERT_TRUE(lista()->locate("ID", 2));
    noMenuDaLinha(t.JvDBUltimGridAReceber, t.ConsultarHistricodeCobrana1);
    // 0 for the first receivable, then 1 and its text for the second. The 0 proves that the
    // history is limited to the selected receivable.
    EXPECT_EQ(vistos, QStringList({"0", "1", "LIGACAO: PROMETEU PAGAR"}));
}

TEST_F(CustomerReceivablesTabTest, TheEventTabsReportAnEmptySearchOnlyWhenFiltered)
{
    // Without the events module nothing is found.
    AbaEventosCliente agenda(AbaEventosCliente::Tipo::Agenda);
    agenda.show();
    agenda.mostrarCliente(1);
    // Loading a customer who has no bookings stays silent. Only the filter button, where the user
    // asked for a search, reports that nothing was found.
    EXPECT_TRUE(messages->texts().isEmpty());
    UserInput::clickOn(agenda.sbFiltrar);
    EXPECT_EQ(messages->texts(), QStringList({"Nenhum registro foi localizado."}));

    // A booking found shows its status beside its seller.
    ClientDataSet reservas("cdsReservas");
    reservas.declareFields("DATA_EVENTO date; NOME string(50); LOCAL_SALAO_EVENTO string(60); "
                           "TIPODOEVENTO string(60); HORARIO_INICIO time; HORARIO_FIM time; "
                           "VENDEDORAGENDA string(50); xStatus string(30)");
    reservas.createDataSet();
    reservas.append();
    reservas.fieldByName("DATA_EVENTO")->setValue(QDate(2026, 5, 9));
    reservas.fieldByName("NOME")->setValue("CLIENTE UM");
    reservas.fieldByName("xStatus")->setValue("Reservado");
    reservas.post();
    ModulosVerticais::fontes().agendamentos = [&reservas](const QDate &, const QDate &,
                                                          const QString &, const QString &) {
        return &reservas;
    };
    UserInput::clickOn(agenda.sbFiltrar);
    // The function returns the address of a local dataset, so it leaves the global table right
    // after the one search that needs it.
    ModulosVerticais::fontes().agendamentos = nullptr;
    agenda.resize(1100, 300);
    screenshotIfAsked(&agenda, "AbaAgendaEventos");
    const QAbstractItemModel *m = agenda.Grid->model();
    int status = -1;
    // The column is found by its heading and not by position, so the test does not depend on the
    // order of the columns. If there is none, status stays at -1 and the ASSERT stops before the
    // cell is read.
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "Status :")
            status = c;
    ASSERT_GE(status, 0);
    EXPECT_EQ(m->index(0, status).data().toString(), "Reservado");
    // Without this the grid would still point to the dataset when that is destroyed ahead of it.
    agenda.Grid->setDataSet(nullptr);

    // With it, the customer's and company's condition and the period reach the module.
    QString condicao;
    QDate de, ate;
    // The pieces are joined into one text so that the date field, the conditions and the use of
    // the period are compared together. Returning null means nothing was found.
    ModulosVerticais::fontes().eventosVendas = [&](const QString &campo, const QDate &i,
                                                   const QDate &f, const QString &cond, bool usar) -> ClientDataSet * {
        condicao = campo + cond + (usar ? " com data" : "");
        de = i;
        ate = f;
        return nullptr;
    };
    AbaEventosCliente contratos(AbaEventosCliente::Tipo::Contratos);
    contratos.show();
    // The date is typed before the customer is loaded, as loading is what starts the search and
    // passes the period on.
    typeDate(contratos.dtpInicio, QDate(2026, 1, 1));
    contratos.mostrarCliente(1);
    ModulosVerticais::fontes().eventosVendas = nullptr;
    EXPECT_EQ(condicao, "EV.DATA_EVENTO and EV.ID_EMPRESA=1 and EV.ID_CLIENTE=1 com data");
    EXPECT_EQ(de, QDate(2026, 1, 1));
    // Still the one message from the filter click. The empty result here came from loading the
    // customer and adds none.
    EXPECT_EQ(messages->texts().size(), 1);
}

TEST_F(CustomerReceivablesTabTest, TheBatchChangeOpensOnTheCustomersOpenReceivables)
{
    aReceivable(1, 100, kHoje);
    aReceivable(2, 100, kHoje.addDays(30));
    aReceivable(3, 100, kHoje.addDays(60));
    // The paid total equals the value, so receivable 2 is the one that must be left out of the
    // batch.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = 2");
    AbaContasReceber &t = tab();
    // The full list shows all three receivables, so the two rows counted in the dialog cannot
    // simply be copied from what is on screen.
    UserInput::clickOn(t.sbMostrarTudo);
    QString visto;
    onOtherDialog = [&visto](QDialog *d) {
        if (auto *v = qobject_cast<TfAlterarVariosCR *>(d))
            visto = v->edtCodCliente->text() + "|" + v->lblNomeCliente->text() + "|"
                    + QString::number(v->GridMarcar->model()->rowCount());
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(t.sbAlterarVariosCR);
    EXPECT_EQ(visto, "1|CLIENTE UM|2");
    // Back on the balance list afterwards.
    EXPECT_FALSE(t.sbMostrarSaldo->isEnabled());
    // Two rows, without the settled one, although the dialog was cancelled and the full list was
    // on before it.
    EXPECT_EQ(lista()->recordCount(), 2);
}
