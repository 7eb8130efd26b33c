// The payables report parameters: every model previewed as PDF and read back, the supplier-
// type summaries, the grid export of each model and the term statistics.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "finance/accounts/payables/PayablesData.h"
#include "support/Screenshots.h"

#include "core/GradeExportacaoOffice.h"
#include "finance/accounts/payables/ParamRelLancamentosAPagar.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"
#include "finance/FinanceReportsData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

// Checks the payables report dialog by driving it as a user would, then reading back either the
// text of the preview or the data set handed to the export grid. SetUp seeds three payables and
// two payments dated around kHoje, and the figures the tests expect are worked out from those
// rows. preview() chooses a model, types the period and returns what the run left in lastPreview,
// while the onScreenDialog handler keeps the exported data set and its row count for the grid
// test. Rows that a test adds must be in the tables before the report meant to show them is run.
class PayablesReportsTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        aSupplier(2, "FORNECEDOR DOIS", 9001, 902);
        // Terms of 30, 31 and 211 days.
        aPayable(1, 100, kHoje, 1, "DOC-A", kHoje.addDays(-30));
        // Issued 30 days back and due one day ahead, which makes 31 days: the shortest term of the
        // second band. Payables 1 and 2 are issued exactly on the first day of the period that
        // preview() types, so they also prove that this limit is inclusive.
        aPayable(2, 200, kHoje.addDays(1), 1, "DOC-B", kHoje.addDays(-30));
        // Due inside the period but issued 209 days before kHoje, so this payable is listed by due
        // date and drops out when the report goes by issue date.
        aPayable(3, 300, kHoje.addDays(2), 2, "DOC-C", kHoje.addDays(2 - 211));
        // Payable 1 paid in two payments.
        aPayment(1, 1, 1, 40);
        aPayment(2, 1, 2, 60);
        // aPayment() writes payment rows only, so the totals kept on the payable have to be
        // brought in line by hand: 40 + 60 = 100 in two payments.
        db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 100, QTD_PAGTOS = 2 where ID = 1");
        // The export grid is a dialog of its own, so its data set is caught while it is on screen
        // and the grid is then closed as rejected. A count of -1 marks a grid without a data set,
        // distinct from 0 for an empty one.
        onScreenDialog = [this](QDialog *d) {
            if (auto *grade = qobject_cast<TfGradeExportacaoOffice *>(d)) {
                exported = grade->dsPrinc();
                exportedRows = exported ? exported->recordCount() : -1;
            }
            return int(QDialog::Rejected);
        };
    }

    // Inserts the row directly, past the screen's payment steps. The cash movement, cash book and
    // cheque keys are 0, interest, fine, discount and other amounts are 0, and the payable's own
    // totals stay as they were.
    void aPayment(int id, int payable, int parcela, double valor)
    {
        db().execute("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, "
                     "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, "
                     "ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, "
                     "VALOR_DESCONTO, VALOR_OUTROS) values (:pa0, :pa1, 1, 1, :pa2, 0, 3, 0, 0, "
                     ":pa3, :pa4, :pa5, 0, 0, 0, 0)",
                     {id, payable, kUsuario, parcela, kHoje, valor});
    }

    // Runs a model over the 30 days around today; the preview's text.
    QString preview(TfParamRelLancamentosAPagar &p, int modelo)
    {
        UserInput::clickOn(p.rgModeloRelatorio->button(modelo));
        typeDate(p.dtpInicio, kHoje.addDays(-30));
        typeDate(p.dtpFim, kHoje.addDays(30));
        // Cleared just before the click, so a run that the dialog refuses returns an empty text
        // and not the previous model's report.
        lastPreview.clear();
        UserInput::clickOn(p.bbVisualizar);
        return lastPreview;
    }

    ClientDataSet *exported = nullptr;
    int exportedRows = -1;
};

TEST_F(PayablesReportsTest, TheTermBandsAndTheListModels)
{
    struct Caso
    {
        // Bands are 30 days wide and a multiple of 30 still belongs to the lower one: 60 gives 1
        // and 61 gives 2. From 211 days on the band stays at 7, however long the term.
        int prazo, faixa;
    } casos[] = {{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, 2}, {210, 6}, {211, 7}, {400, 7}};
    for (const Caso &c : casos)
        EXPECT_EQ(EstatisticaPrazo::faixa(c.prazo), c.faixa) << c.prazo;

    TfParamRelLancamentosAPagar p;
    p.show();
    const QString simples = preview(p, 0);
    EXPECT_TRUE(simples.contains("Relatório de Contas à Pagar - Simples"))
        << simples.toStdString() << messages->texts().join("|").toStdString();
    EXPECT_TRUE(simples.contains("Quantidade de registros : 3"));
    // One payable falls in each of the three bands, so each amount shows where its term was put:
    // 100 at 30 days, 200 at 31 and 300 at 211. The last caption says "Acima de" but takes in day
    // 211 itself.
    EXPECT_TRUE(simples.contains(QRegularExpression("Até 30 dias :\\s+R\\$ 100,00")));
    EXPECT_TRUE(simples.contains(QRegularExpression("de 31 à 60 dias :\\s+R\\$ 200,00")));
    EXPECT_TRUE(simples.contains(QRegularExpression("Acima de 211 dias :\\s+R\\$ 300,00")));
    EXPECT_TRUE(simples.contains(QRegularExpression("Total V.Original :\\s+600,00")));
    // 600 in original value less the 100 already paid on payable 1.
    EXPECT_TRUE(simples.contains(QRegularExpression("Saldo à Pagar :\\s+500,00")));
    EXPECT_TRUE(simples.contains("\"Nenhum\""));

    EXPECT_TRUE(preview(p, 1).contains("Relatório de Contas à Pagar - Detalhado"));
    const QString porFornecedor = preview(p, 2);
    EXPECT_TRUE(porFornecedor.contains("FORNECEDOR DOIS"));
    // Running model 2 has moved the order group to its second item, though the test never clicked
    // it.
    EXPECT_EQ(p.rgOrdem->itemIndex(), 1);
    EXPECT_TRUE(preview(p, 3).contains(QRegularExpression("Agrupado\\s+por Vencimento")));
    // By issue date only the two payables issued in the period.
    const QString emissao = preview(p, 4);
    EXPECT_TRUE(emissao.contains(QRegularExpression("Agrupado\\s+por Emissão")));
    EXPECT_TRUE(emissao.contains("Quantidade de registros : 2")) << emissao.toStdString();

    // The document filter narrows the list; a typed supplier code that is not a number is
    // refused before any query.
    UserInput::type(p.edtCodigoFornecedor, "1 or 1=1");
    preview(p, 0);
    EXPECT_TRUE(messages->contains("Atenção...\nO código deve ser um número ou \"*\" para todos."));
    UserInput::type(p.edtCodigoFornecedor, "2");
    EXPECT_TRUE(preview(p, 0).contains("Quantidade de registros : 1"));
}

// Payable 1 has two payments, which makes it the row that a join with the payments would repeat.
// Its 100 must enter the payable totals once, while the payment reports add up the two payments.
TEST_F(PayablesReportsTest, PaymentsAndSupplierTypeSummariesCountEachPayableOnce)
{
    TfParamRelLancamentosAPagar p;
    p.show();
    const QString diarios = preview(p, 5);
    EXPECT_TRUE(diarios.contains(QRegularExpression("Pagos\\s+\"Agrupado\\s+por\\s+Dia\""))) << diarios.toStdString();
    EXPECT_TRUE(diarios.contains(QRegularExpression("Total Geral Pago :\\s+100,00")));
    EXPECT_TRUE(diarios.contains("DINHEIRO -- 100,00"));
    EXPECT_TRUE(diarios.contains("INSUMOS -- 100,00")) << diarios.toStdString();
    EXPECT_TRUE(preview(p, 8).contains("Total Pago do Período"));

    const QString pagos = preview(p, 6);
    EXPECT_TRUE(pagos.contains(QRegularExpression("INSUMOS\\s+100,00"))) << pagos.toStdString();
    EXPECT_TRUE(pagos.contains("\"período por data de pagamento\""));
    const QString aPagar = preview(p, 7);
    // The columns are value, paid and balance. Supplier 1 owes 100 + 200 = 300 with 100 paid,
    // leaving 200; counting payable 1 once per payment would give 400 in the first column.
    EXPECT_TRUE(aPagar.contains(QRegularExpression("INSUMOS\\s+300,00\\s+100,00\\s+200,00")))
        << aPagar.toStdString();
    EXPECT_TRUE(aPagar.contains(QRegularExpression("SERVICOS\\s+300,00\\s+0,00\\s+300,00")));

    // Another company's payable stays out of the summaries.
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, "
                 "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) values (9, 2, "
                 "1, 1, 0, 0, 7, 'D', '0', '0', 1, 1, :pa0, :pa0, 999, 0)",
                 {kHoje});
    // The new payable uses supplier 1 again, so without the company filter its 999 would land in
    // this same line and turn 300 into 1.299.
    EXPECT_TRUE(preview(p, 7).contains(QRegularExpression("INSUMOS\\s+300,00")));
}

TEST_F(PayablesReportsTest, TheGridExportShowsEachModelsOwnRows)
{
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, SALDADO) "
                 "values (4, 1, 1, '1.102', 0, 0, 0, :pa0, 'N')",
                 {kHoje});
    // An open order with 80 forecast and nothing invoiced gives model 9 its single row.
    db().execute("insert into PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, "
                 "ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, "
                 "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) values (1, 4, 1, 1, "
                 "1, 7, 'P', 1, 1, :pa0, :pa0, 80, 0)",
                 {kHoje});
    TfParamRelLancamentosAPagar p;
    p.show();
    typeDate(p.dtpInicio, kHoje.addDays(-30));
    typeDate(p.dtpFim, kHoje.addDays(30));
    struct Caso
    {
        int modelo;
        // The pointer is compared as well as the count, because models 5 and 7 both give two rows
        // and a count alone could not tell their data sets apart.
        ClientDataSet *dataSet;
        int linhas;
    } casos[] = {{0, payablesData().cdsConsulta_A_Pagar, 3},
                 {5, payablesData().cdsConsulta_A_Pagar_PG, 2},
                 {7, financeReportsData().cdsRelContasPagarTipoFornec, 2},
                 {9, financeReportsData().cdsRelPrevFatPedidos, 1}};
    for (const Caso &c : casos) {
        UserInput::clickOn(p.rgModeloRelatorio->button(c.modelo));
        // Reset on each pass, so a click that opens no grid fails here and does not pass on what
        // the previous model left.
        exported = nullptr;
        UserInput::clickOn(p.bbGradeExportacao);
        EXPECT_EQ(exported, c.dataSet) << c.modelo;
        EXPECT_EQ(exportedRows, c.linhas) << c.modelo;
    }
    // Choosing model 6 then model 1 leaves the filters at their first item, enabled again.
    // The balance filter is chosen on a listing that offers it (the summary of model 9 does not).
    UserInput::clickOn(p.rgModeloRelatorio->button(0));
    // Item 2 is chosen on purpose: finding index 0 at the end then proves a reset, not a filter
    // that was never touched.
    UserInput::choose(p.cboxFiltroSaldo, 2);
    UserInput::clickOn(p.rgModeloRelatorio->button(6));
    EXPECT_FALSE(p.cboxFiltroSaldo->isEnabled());
    EXPECT_TRUE(p.edtCodPlanoConta->isVisible());
    UserInput::clickOn(p.rgModeloRelatorio->button(1));
    EXPECT_TRUE(p.cboxFiltroSaldo->isEnabled());
    EXPECT_EQ(p.cboxFiltroSaldo->currentIndex(), 0);
    EXPECT_FALSE(p.edtCodPlanoConta->isVisible());
    screenshotIfAsked(&p, "ParamRelLancamentosAPagar");
}

// The supplier's municipality is null, so a report that demanded a matching municipality row would
// lose this payment. With it there are three payments, 40 + 60 + 25 = 125 in cash.
TEST_F(PayablesReportsTest, APaymentToASupplierWithoutMunicipalityIsReported)
{
    aSupplier(3, "SEM CIDADE", QVariant(), 902);
    aPayable(4, 25, kHoje, 3, "DOC-D");
    aPayment(3, 4, 1, 25);
    TfParamRelLancamentosAPagar p;
    p.show();
    const QString diarios = preview(p, 5);
    EXPECT_TRUE(diarios.contains("Quantidade de registros : 3")) << diarios.toStdString();
    EXPECT_TRUE(diarios.contains("SEM CIDADE LTDA"));
    EXPECT_TRUE(diarios.contains("DINHEIRO -- 125,00"));
}
