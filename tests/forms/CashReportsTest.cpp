/*
 * Drives the cash screen and the treasury report dialog through simulated clicks and keys, then
 * reads the text of the captured print preview. The fixture seeds three cashes and their movements
 * straight into the database, so every expected total can be worked out from those rows. A test
 * opens a form, selects a cash through openOn, triggers a report and checks lastPreview, which
 * holds the latest report and has to be read before the next click replaces it. The previews
 * counter tells a fresh report from a stale text. Some tests also check the list behind the form,
 * since printing and filtering work on the shared bankingData() dataset.
 */
#include "CashBookFixture.h"
#include "support/UserInput.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/cash/Caixa.h"
#include "finance/banking/reports/ParamRelCaixaTesouraria.h"
#include "platform/ui/RadioGroup.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QToolButton>

// Two closed cashes of the user (the second with a credit of 70.00, a debit of 30.00, a bank
// posting of 0 and an additional value), and another user's open cash.
class CashReports : public CashBookTest
{
protected:
    // The base fixture goes first because the inserts below run through its db(). The figures
    // agree with each other: cash 302 has 100 counted plus 30 of debits, less 50 of opening and 70
    // of credits, which gives the stored difference of 10.
    void SetUp() override
    {
        CashBookTest::SetUp();
        aCash(301, kUsuario, QDate(2024, 3, 4), 0, 50, 0, 0, 50, "S");
        aCash(302, kUsuario, QDate(2024, 3, 5), 50, 100, 70, 30, 10, "S");
        aCash(303, 1, QDate(2024, 3, 5), 0, 5, 0, 0, 5, "N");
        aMovement(401, 302, "2024-03-05 09:15:00", "SUPRIMENTO", 2, 70, 0, "C");
        aMovement(402, 302, "2024-03-05 11:40:00", "SANGRIA", 3, 0, 30, "D");
        aMovement(403, 302, "2024-03-05 12:00:00", "EXTRATO BANCO/7", 2, 0, 0, "C");
        aMovement(404, 303, "2024-03-05 00:00:30", "TROCO INICIAL", 2, 5, 0, "C");
        // The payment type is inserted before the additional value that refers to it by ID 1. Its
        // description and the uncommon amount 12.34 are what the cash sheet test later looks for
        // as "DINHEIRO" and "12,34".
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) "
                     "values (1, 'DINHEIRO', 'S', 1, 0)");
        db().execute(
            "insert into CAIXA_VALORES_ADIC (ID, ID_EMPRESA, ID_CAIXA, ID_TIPOPAGTO, VALOR) "
            "values (1, 1, 302, 1, 12.34)");
        // The current date becomes the day after the last seeded cash. It shows up as the end of
        // the period in the summary report, 06/03/2024, without any test typing it.
        today(QDate(2024, 3, 6));
    }

    // Inserts one cash row for company 1. The counted money is bound twice through :pa3, as
    // DINHEIRO and as SALDO_FINAL, so the closing balance equals the drawer. Nothing is calculated
    // here: the caller must pass credits, debits and difference that match the movements it adds.
    // The value list takes dinheiro before inicial, the reverse of the parameter order, to follow
    // the placeholders.
    void aCash(int id, int usuario, const QDate &dia, double inicial, double dinheiro,
               double creditos, double debitos, double diferenca, const char *fechado)
    {
        db().execute("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, "
                     "TIPO_CAIXA, MOEDA, DINHEIRO, "
                     "CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, FECHADO, CREDITO_MOVIMENTO, "
                     "DEBITO_MOVIMENTO, "
                     "FATURAMENTO_DINHEIRO, DIFERENCA) values (:pa0, 1, :pa1, :pa2, '08:00:00', "
                     "'T', 0, :pa3, 0, "
                     ":pa4, :pa3, :pa5, :pa6, :pa7, 0, :pa8)",
                     {id, usuario, dia, dinheiro, inicial, fechado, creditos, debitos, diferenca});
    }

    // Adds a movement without touching the totals in its CAIXA row, so a closed cash needs the
    // same sums passed to aCash. The time of day in momento matters, because the treasury movement
    // report leaves out the first minute after midnight.
    void aMovement(int id, int caixa, const char *momento, const char *descricao, int conta,
                   double credito, double debito, const char *tipo)
    {
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DATA_HORA, DESCRICAO, "
                     "NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) values (:pa0, 1, :pa1, "
                     ":pa2, :pa3, :pa4, "
                     "'DOC', :pa5, :pa6, :pa7)",
                     {id, caixa, conta, QString::fromLatin1(momento),
                      QString::fromLatin1(descricao), credito, debito, QString::fromLatin1(tipo)});
    }

    // Leaves the form's list on the given cash. The start date is set before the search so that
    // the seeded days of March fall inside the period.
    void openOn(TfCaixa &form, int id)
    {
        openScreen(form, "ac_mov_caixa_tesouraria");
        form.resize(kPageArea);
        typeDate(form.dtpInicio, QDate(2024, 3, 1));
        UserInput::clickOn(form.bbLocalizar);
        // A failed ASSERT leaves this helper only, not the calling test, which would carry on with
        // whatever record is current. The macro also requires the helper to return void.
        ASSERT_TRUE(bankingData().cdsCaixa->locate("ID", id));
    }
};

TEST_F(CashReports, TheCashSheetPrintsTheChosenCashAloneWithItsFiguresAndSummaries)
{
    TfCaixa form;
    openOn(form, 302);
    press(form, Qt::Key_F4);
    EXPECT_EQ(form.editDiferencaCaixa->text(), "10,00");
    EXPECT_EQ(form.editReposicaoCaixa->text(), "70,00");
    screenshotIfAsked(&form, "caixa-diario");

    UserInput::clickOn(form.tbtnImprimir);
    // Exactly one preview must have opened; otherwise lastPreview would not be this sheet and the
    // checks below would mean nothing.
    ASSERT_EQ(previews, 1);
    for (const char *texto : {"Valores para Conferencia do Caixa :", "Saldo Incial", "( B - A = )",
                              "( Apenas Informação )", "Assinatura Usuário", "05/03/2024",
                              "Informações Adicionais de Valores Por Tipo de Pagamento (PDV) :",
                              "DINHEIRO", "12,34", "Total Venda : R$ 0,00"})
        EXPECT_TRUE(lastPreview.contains(QString::fromUtf8(texto))) << texto;
    // The pattern ties the amount to its label across any spacing, so a 10,00 printed elsewhere on
    // the sheet cannot satisfy it.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Diferença do Caixa\\s+10,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Saldo Final\\s+100,00")));
    // This is the day of cash 301, which is in the same list as 302. Finding it would mean the
    // whole list had been printed instead of the chosen cash.
    EXPECT_FALSE(lastPreview.contains("04/03/2024"));
    // The list is whole again, on the same cash.
    EXPECT_EQ(bankingData().cdsCaixa->recordCount(), 2);
    EXPECT_FALSE(bankingData().cdsCaixa->filtered());
    EXPECT_EQ(bankingData().cdsCaixa->fieldByName("ID")->asInteger(), 302);
}

TEST_F(CashReports, ThePeriodSummaryAndTheDayMovementsRender)
{
    TfCaixa form;
    openOn(form, 302);
    UserInput::clickOn(form.sbRelCaixaPeriodo);
    EXPECT_TRUE(lastPreview.contains("Relação de Caixa"));
    EXPECT_TRUE(lastPreview.contains("Período de : 01/03/2024 à 06/03/2024"));
    // The totals add cashes 301 and 302: 50 + 100 counted, 70 of credits, 30 of debits and
    // differences of 50 + 10. The 5,00 of cash 303 stays out because it belongs to another user.
    EXPECT_TRUE(lastPreview.contains(
        QRegularExpression("Total Geral :\\s+150,00\\s+70,00\\s+30,00\\s+0,00\\s+60,00")))
        << lastPreview.toStdString();

    press(form, Qt::Key_F4);
    openPageOf(form.tshHistorio);
    // The movement tab leaves only the navigation on the toolbar.
    EXPECT_EQ(form.ac_nav_ultimo->text(), "Ùltimo");
    // isHidden reports the button's own state, whereas isVisible would also be false when a parent
    // is not shown.
    for (QToolButton *b : {form.tbtnIncluir, form.tbtnSalvar, form.tbtnImprimir, form.tbtnAuxiliar})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    screenshotIfAsked(&form, "caixa-movimentacao");
    // The page holding the report button is brought forward before the click.
    openPageOf(form.sbRelMovimentoCaixa);
    UserInput::clickOn(form.sbRelMovimentoCaixa);
    EXPECT_TRUE(lastPreview.contains("Movimento de Caixa Dia 05/03/2024"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Créditos :\\s+70,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Débitos :\\s+30,00")));
    // Credits of 70 less debits of 30; the posting of 0 changes nothing.
    EXPECT_TRUE(lastPreview.contains("Resultado : R$ 40,00"));
    EXPECT_TRUE(lastPreview.contains("RECEITAS DIVERSAS"));

    // The reconciliation prints the bank accounts of the day beside the cash.
    openPageOf(form.tshConciliacao);
    screenshotIfAsked(&form, "caixa-conciliacao");
    UserInput::clickOn(form.sbRelConciliacao);
    EXPECT_TRUE(lastPreview.contains("Total Geral Saldo de Caixa :"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Geral\\s+R\\$ 100,00")));
    openPageOf(form.tshCadastroExtra);
    // Returning to the registration tab must bring back the buttons that the movement tab had
    // hidden.
    EXPECT_FALSE(form.tbtnIncluir->isHidden());
    EXPECT_FALSE(form.tbtnAuxiliar->isHidden());
}

// A cash still open holds no figures in its row until it is closed: its sheet and its day's
// movements print them as the screen works them out from the movements so far, not zeros.
TEST_F(CashReports, ACashStillOpenPrintsItsFiguresAsTheyStand)
{
    // The stored figures are all zero and the day is the fixture's current date, so any amount on
    // the sheet can only come from the two movements.
    aCash(304, kUsuario, QDate(2024, 3, 6), 10, 0, 0, 0, 0, "N");
    aMovement(405, 304, "2024-03-06 10:00:00", "CUPOM DE VENDA", 2, 70, 0, "C");
    aMovement(406, 304, "2024-03-06 11:00:00", "SANGRIA", 3, 0, 20, "D");
    TfCaixa form;
    openOn(form, 304);
    press(form, Qt::Key_F4);
    EXPECT_EQ(form.editReposicaoCaixa->text(), "70,00");
    UserInput::clickOn(form.tbtnImprimir);
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Crédito Movimento\\s+70,00"))) << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Débitos\\s+Movimento\\s+20,00")));
    // The drawer (none counted yet) and the debits less the opening and the credits:
    // 0 + 20 - (10 + 70).
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Diferença do Caixa\\s+-60,00")));

    openPageOf(form.tshHistorio);
    openPageOf(form.sbRelMovimentoCaixa);
    UserInput::clickOn(form.sbRelMovimentoCaixa);
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Crédito Movimento \\( A \\)\\s+70,00")))
        << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Débitos Movimento \\( B \\)\\s+20,00")));
}

TEST_F(CashReports, TheTreasuryReportsFilterCashesAndMovementsByStatusAndAccount)
{
    TfParamRelCaixaTesouraria param;
    param.show();
    typeDate(param.dtpInicio, QDate(2024, 3, 5));
    typeDate(param.dtpFim, QDate(2024, 3, 5));
    // The dialog starts on report 0, which has no use for an account, so the account list stays
    // hidden until a movement report is picked.
    EXPECT_FALSE(param.cboxPlanoContas->isVisible());
    screenshotIfAsked(&param, "caixa-tesouraria-parametros");

    // Report 0: every user's cash of the period; the status filter restricts the cashes.
    UserInput::clickOn(param.bbVisualizar);
    EXPECT_TRUE(lastPreview.contains("Relação de Caixa"));
    // Cashes 302 and 303 fall on 5 March; with the open status chosen below, 303 alone remains.
    EXPECT_EQ(bankingData().cdsCaixa->recordCount(), 2);
    choose(param.cboxFiltro, "Caixa Aberto");
    UserInput::clickOn(param.bbVisualizar);
    EXPECT_EQ(bankingData().cdsCaixa->recordCount(), 1);

    // Report 1: the movements of closed cashes, grouped; the zero posting and the movement
    // before 00:01:01 are left out.
    UserInput::clickOn(param.rgModeloRelatorio->button(1));
    EXPECT_TRUE(param.cboxPlanoContas->isVisible());
    choose(param.cboxFiltro, "Caixa Fechado");
    // Earlier messages are cleared so that the empty check speaks for this preview alone.
    messages->clear();
    UserInput::clickOn(param.bbVisualizar);
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(lastPreview.contains("Relação de Movimento de Caixa - Crédito / Débito"));
    EXPECT_TRUE(lastPreview.contains("Movimento Tipo : Crédito(s)"));
    EXPECT_TRUE(lastPreview.contains("Movimento Tipo : Débito(s)"));
    EXPECT_TRUE(lastPreview.contains("Resultado : R$ 40,00"));
    EXPECT_FALSE(lastPreview.contains("EXTRATO BANCO/7"));

    // Report 2 with the account filter: only the debit account's movements.
    UserInput::clickOn(param.rgModeloRelatorio->button(2));
    // The status filter survives a change of report, so it is reset here to leave the account as
    // the restriction under test.
    choose(param.cboxFiltro, "Nenhum");
    choose(param.cboxPlanoContas, "DESPESAS DIVERSAS");
    UserInput::clickOn(param.bbVisualizar);
    EXPECT_TRUE(lastPreview.contains("Relação de Movimento de Caixa Dia a Dia"));
    EXPECT_TRUE(lastPreview.contains("SANGRIA"));
    EXPECT_FALSE(lastPreview.contains("SUPRIMENTO"));
    // The 30 of SANGRIA is the only amount left, so the result is negative, with the sign placed
    // before the currency.
    EXPECT_TRUE(lastPreview.contains("Resultado : -R$ 30,00"));

    // A period without movements.
    typeDate(param.dtpInicio, QDate(2024, 2, 1));
    typeDate(param.dtpFim, QDate(2024, 2, 2));
    messages->clear();
    // lastPreview would still hold the previous report, so an unchanged counter is what proves
    // that nothing was shown.
    const int antes = previews;
    UserInput::clickOn(param.bbVisualizar);
    EXPECT_EQ(previews, antes);
    EXPECT_EQ(messages->texts(), QStringList({"Atenção... Nenhum registro a ser visualizado."}));

    // "Exportar Office" shows the selection in the export grid: the cashes for report 0.
    int linhas = -1;
    onScreenDialog = [&](QDialog *d) {
        if (auto *grade = qobject_cast<TfGradeExportacaoOffice *>(d))
            linhas = grade->dsPrinc()->recordCount();
        return int(QDialog::Rejected);
    };
    typeDate(param.dtpInicio, QDate(2024, 3, 1));
    typeDate(param.dtpFim, QDate(2024, 3, 31));
    UserInput::clickOn(param.rgModeloRelatorio->button(0));
    UserInput::clickOn(param.bbGradeExportacao);
    // March holds 301, 302 and 303, since this selection takes in the cashes of both users.
    EXPECT_EQ(linhas, 3);
}
