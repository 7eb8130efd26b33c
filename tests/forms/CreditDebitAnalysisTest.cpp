// The credit and debit analysis: its rows by payment type, the open positions of the day,
// the report, the export and the detailed listing with its pie chart.
#include "FinanceReportsFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/banking/reports/ListagemCreditoDebitos.h"
#include "finance/banking/reports/ParamRelAnaliticoCreditoDebito.h"
#include "platform/ui/PieChart.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

TEST(PieChartShares, SlicesShareThePositiveTotalAndNothingDividesByZero)
{
    PieChart chart;
    chart.addSlice("DINHEIRO", 300);
    chart.addSlice("CARTAO", 100);
    chart.addSlice("ESTORNO", -50);
    // Only positive values make up the total: 300 + 100 = 400, so the shares are 75 and 25. The
    // -50 neither lowers the total nor gets a share.
    EXPECT_DOUBLE_EQ(chart.percent(0), 75);
    EXPECT_DOUBLE_EQ(chart.percent(1), 25);
    EXPECT_DOUBLE_EQ(chart.percent(2), 0);
    EXPECT_NE(chart.slices()[0].color, chart.slices()[1].color);
    chart.clear();
    chart.addSlice("NADA", 0);
    // With a total of zero the share is 0 and not the result of a division by zero, and the chart
    // can still be drawn.
    EXPECT_DOUBLE_EQ(chart.percent(0), 0);
    EXPECT_FALSE(chart.toImage(QSize(320, 200)).isNull());
}

// Fills April 2026 with cash and card movements in both directions and opens the parameter screen
// on that month. The figures expected by the tests are sums over these rows and those of the base
// fixture, so changing one amount here moves several of them.
class CreditDebitAnalysis : public FinanceReportsTest
{
protected:
    void SetUp() override
    {
        FinanceReportsTest::SetUp();
        // Sales of April: 1,000 in cash with 20 of change, 500 by card; the other company's.
        aPaymentForm(1, 1, "S");
        aPaymentForm(1, 2, "S");
        aSale(1, 1, 1, QDate(2026, 4, 5), 1000, 20);
        aSale(2, 1, 1, QDate(2026, 4, 6), 500);
        // The amount is like no other here, so if the other company's sale slipped into a result
        // it would stand out.
        aSale(3, 2, 1, QDate(2026, 4, 6), 7777);
        aSalePayment(1, 1, 1, 1, 1000);
        aSalePayment(2, 2, 1, 2, 500);
        aSalePayment(3, 3, 2, 1, 7777);
        // A receivable received in cash, an invoice paid in cash and another payable by card.
        aReceivable(1, 150, QDate(2026, 4, 10));
        aReceipt(1, 1, 1, 1, QDate(2026, 4, 10), 150);
        // Marks receivable 1 as fully paid, which keeps its 150 out of the open receivables.
        db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 150 where ID = 1");
        aSupplier(1, 3);
        // The type letter decides the group: "F" comes out under Faturas with 300, and "D" below
        // under Diversos with 80.
        aPayable(1, 1, 1, "F", QDate(2026, 4, 15), 300, 300);
        aPayablePayment(1, 1, 1, 1, QDate(2026, 4, 15), 300);
        aPayable(2, 1, 1, "D", QDate(2026, 4, 16), 80, 80);
        aPayablePayment(2, 2, 1, 2, QDate(2026, 4, 16), 80);
        param = std::make_unique<TfParamRelAnaliticoCreditoDebito>();
        showWindow(param.get());
        typeDate(param->dtpInicio, QDate(2026, 4, 1));
        typeDate(param->dtpFim, QDate(2026, 4, 30));
    }
    void TearDown() override
    {
        // Destroys the screen before the base class undoes its set-up; left to the member's own
        // destructor, it would live until after TearDown.
        param.reset();
        FinanceReportsTest::TearDown();
    }
    // The local rows as "group|type|sign|credit|debit|future".
    QStringList rows()
    {
        QStringList out;
        ClientDataSet *ds = param->cdsAnaliticoLocal;
        // Walks the screen's own dataset and leaves its cursor at the end; first() makes each call
        // start from the top.
        for (ds->first(); !ds->eof(); ds->next())
            out << QStringList{ds->fieldByName("Grupo")->asString().trimmed(),
                               ds->fieldByName("TipoPagamento")->asString(),
                               ds->fieldByName("Sinal")->asString(),
                               QString::number(ds->fieldByName("ValorCredito")->asFloat()),
                               QString::number(ds->fieldByName("ValorDebito")->asFloat()),
                               QString::number(ds->fieldByName("ValorFuturo")->asFloat())}
                       .join('|');
        return out;
    }
    std::unique_ptr<TfParamRelAnaliticoCreditoDebito> param;
};

TEST_F(CreditDebitAnalysis, RowsSplitTheCashDrawerFromFutureAmountsAndTheChangeLeavesOnce)
{
    param->GerarConsultaSQL();
    // Card amounts carry the sign "x" and stand only in the future column, since they do not touch
    // the drawer. The cash row keeps the full 1000 handed over, and the 20 of change leaves once,
    // as a debit in its own row.
    EXPECT_EQ(rows(), QStringList({"Cupom de Venda|CARTAO|x|0|0|500",
                                   "Cupom de Venda|DINHEIRO|+|1000|0|0",
                                   "Cupom de Venda|TROCO|-|0|20|0",
                                   "Conta a Receber (Pago/Baixado)|DINHEIRO|+|150|0|0",
                                   // the returned cheques' payments of the fixture
                                   "Pagto. Cheque Devolvido (Pago/Baixado)|DINHEIRO|+|500|0|0",
                                   "Conta a Pagar Faturas (Pago/Baixado)|DINHEIRO|-|0|300|0",
                                   "Conta a Pagar Diversos (Pago/Baixado)|CARTAO|x|0|0|80"}));
    // Open positions on 20/04/2026: the cheques due before and after, returned ones apart.
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalVencer, 900); // the returned ones due later count
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalVencerRepassado, 300);
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalVencerAntecipado, 200);
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalVencido, 50);
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalDevolvidoQuitado, 400);
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalDevolvidoSaldo, 500);

    // Nothing ticked: no rows, the positions still filled.
    for (QCheckBox *c : {param->cboxCreditoCupomVenda, param->cboxCreditoContasAReceber,
                         param->cboxCreditoPagtoChequeDevolvido, param->cboxDebitoFaturasNotas,
                         param->cboxDebitoContasDiversas}) {
        // A click flips the box, so only the ticked ones are clicked.
        if (c->isChecked())
            UserInput::clickOn(c);
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    }
    // Wipes the figure of the first run, so the 300 found below must come from the second one.
    param->dChequePre_TotalVencerRepassado = 0;
    param->GerarConsultaSQL();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_DOUBLE_EQ(param->dChequePre_TotalVencerRepassado, 300);
}

TEST_F(CreditDebitAnalysis, ReceivablesDueTodayAreStillToComeAndTheValuesAreTheInstalments)
{
    // The fixture's day is 20/04/2026: a receivable due on that day is still to come, and one due
    // the day before is overdue.
    aReceivable(2, 90, QDate(2026, 4, 20));
    aReceivable(3, 70, QDate(2026, 4, 19));
    // Each has 10 paid, yet 90 and 70 are expected, not 80 and 60: the totals take the full
    // instalment as long as it is open.
    db().execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 10 where ID in (2, 3)");
    param->GerarConsultaSQL();
    EXPECT_DOUBLE_EQ(param->dContaReceber_TotalVencer, 90);
    EXPECT_DOUBLE_EQ(param->dContaReceber_TotalVencido, 70); // receivable 1 is paid
}

TEST_F(CreditDebitAnalysis, TheReportGroupsBySourceWithItsResultsAndOpenPositions)
{
    UserInput::clickOn(param->bbVisualizar);
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(lastPreview.contains("Relatório Analitico ( Crédito / Débito )"));
    EXPECT_TRUE(lastPreview.contains("Período de :01/04/2026 à 30/04/2026"));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("CARTAO\\s+0,00\\s+0,00\\s+500,00")))
        << lastPreview.toStdString();
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("TROCO\\s+0,00\\s+20,00\\s+0,00")));
    // 1000 less 20 of change gives 980; the card's 500 is a future amount and stays out of the
    // result.
    EXPECT_TRUE(lastPreview.contains("Resultado : R$ 980,00")); // the sales group
    // The minus may stand before or after the currency sign.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Resultado : (R\\$ -|-R\\$ )300,00")))
        << lastPreview.toStdString();
    // Cash over all groups: 1000 - 20 + 150 + 500 - 300 = 1330.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Resultado Geral\\s+R\\$ 1.330,00")));
    // The future amounts are added without regard to direction: 500 received by card and 80 paid
    // by card give 580.
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Geral Futuro :\\s+R\\$ 580,00")));
    EXPECT_TRUE(lastPreview.contains(QRegularExpression("Total Vencer Repassado ;\\s+R\\$ 300,00")));
    EXPECT_FALSE(lastPreview.contains("7.777,00"));

    // Stays at -1 if the grid never opens, which a count of 0 could not tell apart from an empty
    // grid.
    int linhas = -1;
    onDialog = [&](QDialog *d) {
        if (auto *g = qobject_cast<TfGradeExportacaoOffice *>(d))
            linhas = g->dsPrinc()->recordCount();
        return int(QDialog::Rejected);
    };
    UserInput::clickOn(param->bbGradeExportacao);
    // The grid gets the same seven rows that the first test lists.
    EXPECT_EQ(linhas, 7);
}

TEST_F(CreditDebitAnalysis, TheListingOpensOnTheScreensPeriodAndSumsTheDrawerAndTheBank)
{
    // The checks below run inside the dialog hook, so this flag is what shows that the listing
    // really opened.
    bool listou = false;
    onDialog = [&](QDialog *d) {
        auto *l = qobject_cast<TfrmListagemCreditoDebitos *>(d);
        if (!l)
            return int(QDialog::Rejected);
        l->resize(1366, 700);
        showWindow(l);
        EXPECT_EQ(l->dtInicio->date(), QDate(2026, 4, 1));
        EXPECT_EQ(l->dtFim->date(), QDate(2026, 4, 30));
        EXPECT_EQ(l->PageControl->currentWidget(), l->tsEntradas);
        // The sums are read only after the filter has been run on the period taken over from the
        // parameter screen.
        UserInput::clickOn(l->spbFiltar);
        // Entries in cash: the 1.000,00 handed over less its 20,00 of change, 980,00 kept in
        // the drawer; exits in cash 300.
        EXPECT_EQ(l->lblSomaCred->text(), "980,00");
        EXPECT_EQ(l->lblSomaDeb->text(), "300,00");
        // 980 in less 300 out. The 150 received and the 500 paid for returned cheques, which the
        // analysis counts, are not part of these entries.
        EXPECT_EQ(l->lblSomaResultado->text(), "680,00");
        EXPECT_EQ(l->lblSaldoSoma->text(), "680,00");
        // Card: 500 in, 80 out.
        EXPECT_EQ(l->lblGerarCobResult->text(), "420,00");
        EXPECT_EQ(l->lblAnterior->text(), "0,00");
        // Cash 680 plus card 420, with nothing brought forward, gives 1.100.
        EXPECT_EQ(l->lblResultado->text(), "1.100,00");
        // All entries, 980 in cash and 500 by card. Less the exits of 300 + 80 = 380, they come to
        // the same 1.100.
        EXPECT_EQ(l->lblTotalPeriodo->text(), "1.480,00");
        EXPECT_EQ(l->lblTotalSaidas->text(), "380,00");
        // The entries have two payment types, cash and card, hence two slices.
        EXPECT_EQ(l->chartEntradas->slices().size(), 2);
        screenshotIfAsked(l, "listagem-creditos-debitos-entradas");
        UserInput::clickTab(l->PageControl, l->tsResumo);
        screenshotIfAsked(l, "listagem-creditos-debitos-resumo");
        UserInput::clickTab(l->PageControl, l->tsSaidas);
        EXPECT_EQ(l->PageControlSaidas->currentWidget(), l->tsDetalhado);
        screenshotIfAsked(l, "listagem-creditos-debitos-saidas");
        UserInput::clickTab(l->PageControl, l->tsGraficos);
        screenshotIfAsked(l, "listagem-creditos-debitos-grafico");
        listou = true;
        return int(QDialog::Accepted);
    };
    // The second report type opens the listing dialog in place of the printed report, so no
    // preview may be counted.
    UserInput::clickOn(param->rgTipoRel->button(1));
    UserInput::clickOn(param->bbVisualizar);
    EXPECT_TRUE(listou);
    EXPECT_EQ(previews, 0);
}
