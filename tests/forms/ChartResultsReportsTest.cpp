// The chart-of-accounts results of a period and the simple income statement.
#include "FinanceReportsFixture.h"
#include "support/UserInput.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/banking/reports/ParamRelPlanoContasAdmin.h"
#include "finance/FinanceReportsData.h"

#include <QDateEdit>

// Seeds cash movements, sales, receivables and payables, then checks the period reports built from
// them. The fixture opens the parameter window on April 2026; the first two tests click its
// preview button and match the text left in lastPreview, with previews counting the reports shown
// and messages holding what the user was told. Rows of a second company and rows outside the
// period are seeded beside the real ones, so a lost filter changes a total. The last test, and the
// end of the second, call financeReportsData() directly with their own dates.
class ChartResultsReports : public FinanceReportsTest
{
protected:
    // The base fixture is set up before the window is built. The dates typed here are the period
    // of every report started from the window.
    void SetUp() override
    {
        FinanceReportsTest::SetUp();
        param = std::make_unique<TfParamRelPlanoContasAdmin>();
        showWindow(param.get());
        typeDate(param->dtpInicio, QDate(2026, 4, 1));
        typeDate(param->dtpFim, QDate(2026, 4, 30));
    }
    // The window goes before the base fixture is torn down, the reverse of SetUp. Left to the
    // member's destructor, it would outlive that teardown.
    void TearDown() override
    {
        param.reset();
        FinanceReportsTest::TearDown();
    }

    void aCashMovement(int id, int empresa, int conta, const char *momento, double credito,
                       double debito)
    {
        // The cash register takes the company's number as its own ID, so :pa0 fills both columns.
        // Matching on that pair lets repeated calls for one company reuse a single register
        // instead of failing on a duplicate.
        db().execute("update or insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, "
                     "TIPO_CAIXA, MOEDA, DINHEIRO, CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, "
                     "FECHADO) values (:pa0, :pa0, :pa1, '2026-04-02', '08:00:00', 'T', 0, 0, 0, "
                     "0, 0, 'S') matching (ID, ID_EMPRESA)",
                     {empresa, kUsuario});
        // :pa1 is both the company and the register, which ties the movement to the row written
        // above. The register's date is fixed, so DATA_HORA is what places a movement inside or
        // outside the period.
        db().execute("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                     "DATA_HORA, DESCRICAO, NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) "
                     "values (:pa0, :pa1, :pa1, :pa2, :pa3, 'MOVIMENTO', 'DOC', :pa4, :pa5, 'C')",
                     {id, empresa, conta, QString::fromLatin1(momento), credito, debito});
    }

    std::unique_ptr<TfParamRelPlanoContasAdmin> param;
};

TEST_F(ChartResultsReports, TheResultsSetCreditAccountsAgainstDebitAccountsAndAddTheBankBalance)
{
    aCashMovement(1, 1, 2, "2026-04-03 10:00:00", 70, 0);
    aCashMovement(2, 1, 3, "2026-04-03 11:00:00", 0, 30);
    aCashMovement(3, 1, 1, "2026-04-03 12:00:00", 25, 0); // a level account: shown, not summed
    aCashMovement(4, 1, 3, "2026-04-03 13:00:00", 0, 0);
    aCashMovement(5, 2, 2, "2026-04-03 10:00:00", 5000, 0); // the other company's
    aCashMovement(6, 1, 2, "2026-05-03 10:00:00", 800, 0);  // after the period
    // Bank account 1 belongs to account 2: its latest balance of the period counts too.
    db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values "
                 "(1, '2026-04-10', 400)");
    // The later balance replaces the earlier one: account 2 gets 70 + 500 = 570. Adding both
    // balances would give 970.
    db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values "
                 "(1, '2026-04-20', 500)");

    UserInput::clickOn(param->bbVisualizar);
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Relação de Plano de Contas - Regime de Caixa - Administrativo"));
    EXPECT_TRUE(lastPreview.contains("Período de : 01/04/2026 à 30/04/2026"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("RECEITAS DIVERSAS\\s+\\+\\s+Analitico\\s+570,00")))
        << lastPreview.toStdString();
    // The level account prints its own 25,00, yet the credits below stay at 570,00 and not 595,00.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("RECEITAS\\s+Sintético\\s+25,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Créditos :\\s+570,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Débitos\\s+:\\s+30,00")))
        << lastPreview.toStdString();
    // 570 of credits less 30 of debits.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Resultado\\s+: 540,00")));
    // Cash and bank on the same account: told, then summed.
    EXPECT_TRUE(messages->contains("Valor Lançado Tesouraria : R$ 70,00"));
    EXPECT_TRUE(messages->contains("Valor Lançado Conta Bancária : R$ 500,00"));
    EXPECT_TRUE(messages->contains(">>>Os dois valores serão somados e lançados no relatório<<<"));

    // The export shows the values of that preview.
    int linhas = -1;
    // The handler answers the export dialog in the user's place and closes it with Rejected. If no
    // export grid opens, linhas stays at -1, which cannot be mistaken for an empty grid.
    onDialog = [&](QDialog *d) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
            linhas = g->dsPrinc()->recordCount();
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(param->bbGradeExportacao);
    EXPECT_EQ(linhas, 4);
}

TEST_F(ChartResultsReports, TheIncomeStatementSurvivesAZeroGroupAndKeepsBothSalesLinesWithoutSales)
{
    // The "S" form puts sale 1 on the "Venda a Vista" line and the "N" form puts sale 2 on "Venda
    // a Prazo".
    aPaymentForm(1, 1, "S");
    aPaymentForm(2, 1, "N");
    // A join on the form number alone would match sale 1 with two forms and count its 1.000,00
    // twice.
    aPaymentForm(1, 2, "S"); // the other company's form of the same number
    aSale(1, 1, 1, QDate(2026, 4, 5), 1000);
    aSale(2, 1, 2, QDate(2026, 4, 6), 500);
    aSale(3, 2, 1, QDate(2026, 4, 6), 7777); // the other company's
    // Half of this receivable is paid by the update below, so its line reads 200,00 planned,
    // 100,00 received, 100,00 open and -50,00 in the last column.
    aReceivable(1, 200, QDate(2026, 4, 10));
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 100 where ID = 1");
    aSupplier(1, 3); // expenses
    aSupplier(2, 1); // a level account whose payables sum to zero
    aPayable(1, 1, 1, "D", QDate(2026, 4, 15), 300, 150);
    // Zero planned and zero paid give account 1 a group whose percentage has a zero divisor.
    aPayable(2, 1, 2, "D", QDate(2026, 4, 15), 0, 0);

    // The second radio button switches the preview from the chart of accounts to the income
    // statement.
    UserInput::clickOn(param->rgModeloRelatorio->button(1));
    UserInput::clickOn(param->bbVisualizar);
    ASSERT_EQ(previews, 1) << messages->texts().join("\n").toStdString();
    EXPECT_TRUE(lastPreview.contains("Demonstrativo de Resultado de Exercicio - DRE Simples"));
    EXPECT_TRUE(lastPreview.contains("Período de : 01/04/2026 à 30/04/2026 | Empresa: EMPRESA PADRÃO"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Receita Venda a Vista\\s+1.000,00\\s+1.000,00\\s+0,00\\s+100,00")))
        << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Receita Venda a Prazo\\s+500,00\\s+500,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Recebimento de Crediario\\s+200,00\\s+100,00\\s+100,00\\s+-50,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("DESPESAS DIVERSAS\\s+300,00\\s+150,00\\s+150,00\\s+-50,00")));
    // The zero group reads 0 %.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("RECEITAS\\s+0,00\\s+0,00\\s+0,00\\s+0,00")));
    EXPECT_FALSE(lastPreview.contains("7.777,00"));
    // Planned 1,700 against 300; actual 1,600 against 150.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Resultado\\s+: 1.400,00")));
    // The actual side counts sales in full but receivables as paid: 1.000 + 500 + 100 = 1.600,
    // less the 150 paid out.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Resultado\\s+: 1.450,00")));

    // A month without sales: both sales lines, and the level account's line first.
    ASSERT_TRUE(financeReportsData().SelecionarRelDRESimples(QDate(2026, 4, 11), QDate(2026, 4, 30), 1));
    // This period opens on 11 April, after both sales and the receivable of the 10th, while the
    // payables of the 15th remain inside. The sales lines must therefore come from the report
    // itself and not from rows found.
    QStringList linhas;
    ClientDataSet *dre = financeReportsData().cdsRelDRESimples;
    for (dre->first(); !dre->eof(); dre->next())
        linhas << dre->fieldByName("SINAL")->asString() + " "
                      + dre->fieldByName("DESCRICAO")->asString().trimmed();
    // The level account carries the sign "n", where the sales lines carry "+".
    EXPECT_EQ(linhas.first(), "n RECEITAS");
    EXPECT_TRUE(linhas.contains("+ Receita Venda a Vista"));
    EXPECT_TRUE(linhas.contains("+ Receita Venda a Prazo"));
    EXPECT_EQ(linhas.size(), 5) << linhas.join(" | ").toStdString();
}

TEST_F(ChartResultsReports, TheReceivablesSummaryTakesItsDateAndNameColumnsOnlyFromItsLists)
{
    db().execute("update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'BOLETO')");
    aReceivable(1, 200, QDate(2026, 4, 10));
    aReceivable(2, 50, QDate(2026, 4, 12));
    db().execute("update CLIENTE set RAZAO = 'CLIENTE UM LTDA' where ID = 1");
    ClientDataSet *ds = financeReportsData().cdsRelLanctoRecCLienteResumo;
    // The filter runs on the issue date: the April dates given to the receivables lie outside
    // March, yet both are found.
    ASSERT_TRUE(financeReportsData().SelecionarLanctoRecResumoDocumento(
        "LAR.DT_EMISSAO", QDate(2026, 3, 1), QDate(2026, 3, 31), " and LAR.ID_EMPRESA = 1", "",
        "RAZAO"));
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), "CLIENTE UM LTDA");
    // Both receivables fall into one summary row for the customer, 200 + 50.
    EXPECT_DOUBLE_EQ(ds->fieldByName("xValor")->asFloat(), 250);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join("\n").toStdString();
    // Text that is no column of the lists is refused: no rows and an error, never SQL.
    EXPECT_FALSE(financeReportsData().SelecionarLanctoRecResumoDocumento(
        "LAR.DT_VENCIMENTO between '01.01.2000' and '01.01.2100' or 1=1 --", QDate(2026, 4, 11),
        QDate(2026, 4, 30), " and LAR.ID_EMPRESA = 1", "", "NOME from RDB$DATABASE --"));
    // The dataset still held the rows of the first call; a refusal must close it so that they are
    // not taken for the new result.
    EXPECT_FALSE(ds->active());
    EXPECT_FALSE(messages->texts().isEmpty());
}
