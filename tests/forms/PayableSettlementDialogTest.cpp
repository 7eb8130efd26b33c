// One payment of a payable in the settlement dialog the supplier registry and the nota fiscal
// screen open.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "finance/accounts/payables/LancamentosAPagarBaixa.h"
#include "finance/accounts/receivables/PaymentFields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

// Pays payable 1 in the settlement dialog and checks the payment rows, their cash movements and
// the payable's total. Some tests open the dialog directly, with the data prepare() gives it;
// another goes through the static pagar(), which takes that data in a Chamada and makes its own
// checks first. A dialog opened from inside the program goes to the onScreenDialog handler, which
// has to be in place before the call that opens it.
class PayableSettlementDialogTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        // A dialog that answerSettlement() gives no answer for is closed as cancelled.
        onScreenDialog = [this](QDialog *d) {
            return answerSettlement(d).value_or(int(QDialog::Rejected));
        };
    }

    // The dialog over payable 1 with the balance given, as a caller prepares it.
    void prepare(TfLancamentosAPagarBaixa &d, double saldo)
    {
        d.iID_Lancamentos = 1;
        d.iID_Fornecedor = 1;
        d.dtVencimento = kHoje;
        d.iIDPlanoConta = 3;
        // The balance is the caller's figure, so a test that pays twice passes what is left: 100 -
        // 40 = 60.
        d.setSaldo(saldo);
        d.show();
    }
};

TEST_F(PayableSettlementDialogTest, TheChecksAndTheSecondPaymentNumberedTwo)
{
    aPayable(1, 100, kHoje);
    // With these settings the movement is described by the supplier's RAZAOSOCIAL, "FORNECEDOR UM
    // LTDA", and not by its NOMEFANTASIA.
    db().execute("update CONFIGURACOES_GERAIS set SALVAR_DESCR_OS_CAIXA = 'S', "
                 "CONTA_PAGAR_VER_RAZAO = 'S'");
    {
        TfLancamentosAPagarBaixa d;
        prepare(d, 100);
        EXPECT_EQ(d.Pagamento->DBEditAPagar->text(), "100,00");
        EXPECT_EQ(d.DBLboxPlano_Contas->currentText(), "DESPESAS DIVERSAS");
        leave(d.Pagamento->DBEditAPagar, "0");
        UserInput::clickOn(d.bbGravar);
        EXPECT_TRUE(messages->contains(
            "Atenção...\nNão é permitido pagamento menor ou igual a zero (0)."));
        // A refusal leaves the dialog usable: the same one is corrected and saved again.
        leave(d.Pagamento->DBEditAPagar, "40,00");
        UserInput::clickOn(d.bbGravar);
        EXPECT_TRUE(messages->contains("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
        choose(d.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(d.bbGravar);
        EXPECT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    }
    {
        TfLancamentosAPagarBaixa d;
        prepare(d, 60);
        // No amount is typed here; the dialog pays the whole balance it proposes, 60,00.
        choose(d.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(d.bbGravar);
        ASSERT_TRUE(d.bConfirmar) << messages->texts().join("|").toStdString();
    }
    EXPECT_EQ(scalar("select list(T, ';') from (select P.PARCELA_PG || ':' || P.VALOR || ':' || "
                     "M.DESCRICAO || ':' || M.NUM_DOCUMENTO as T from LANCAMENTO_A_PAGAR_PG P "
                     "join CAIXA_MOVIMENTO M on M.ID = P.ID_CAIXA_MOVIMENTO order by P.PARCELA_PG)")
                  .toString(),
              "1:40.00:FORNECEDOR UM LTDA:VENC. Nº 1 Cód.Forn.Nº 1;"
              "2:60.00:FORNECEDOR UM LTDA:VENC. Nº 1 Cód.Forn.Nº 1");
    EXPECT_DOUBLE_EQ(payable(1, "TOTAL_PAGO").toDouble(), 100);
}

TEST_F(PayableSettlementDialogTest, TheCallersChecksComeBeforeTheDialog)
{
    aPayable(1, 100, kHoje);
    db().execute("update CONFIGURACOES_GERAIS set IND_AUTORIZACAO = 'S'");
    using D = TfLancamentosAPagarBaixa;
    // The "N" marks the payable as not authorised, which stops the payment when the supplier
    // registry asks for it while IND_AUTORIZACAO is 'S'.
    D::Chamada c{false, 1, 1, kHoje, 100, "N", 3};
    EXPECT_FALSE(D::pagar(nullptr, c, D::Origem::Fornecedor));
    EXPECT_EQ(windowTexts, QStringList{"Atenção...Este registro não esta autorizado para ser pago."});
    EXPECT_FALSE(D::pagar(nullptr, D::Chamada{true, 0, 0, {}, 0, {}, 0}, D::Origem::NotaFiscal));
    EXPECT_TRUE(messages->contains("Atenção...\nNenhum Registro para ser Pago / Baixado."));
    // A balance of 0.004, less than a cent, counts as settled.
    c.saldo = 0.004;
    EXPECT_FALSE(D::pagar(nullptr, c, D::Origem::NotaFiscal));
    EXPECT_TRUE(messages->contains("Atenção...\nLançamento já Saldado, não pode ser mais pago."));

    // The nota fiscal screen asks no authorisation and proposes the fixed account.
    c.saldo = 100;
    c.idPlanoConta = 0;
    // Replaces the handler from SetUp(), so it has to pass every other dialog on to
    // answerSettlement() itself.
    onScreenDialog = [this](QDialog *d) {
        if (auto *baixa = qobject_cast<TfLancamentosAPagarBaixa *>(d)) {
            showWindow(baixa);
            EXPECT_EQ(baixa->DBLboxPlano_Contas->currentText(), "DESPESAS DIVERSAS");
            choose(baixa->dblTipoPagamento, "DINHEIRO");
            UserInput::clickOn(baixa->bbGravar);
            return baixa->result();
        }
        return answerSettlement(d).value_or(int(QDialog::Rejected));
    };
    // The same unauthorised "N" goes through here, because only the origin differs from the first
    // call.
    EXPECT_TRUE(D::pagar(nullptr, c, D::Origem::NotaFiscal));
    EXPECT_EQ(payments(1), 1);
}

TEST_F(PayableSettlementDialogTest, APaymentWhoseTotalsFailLeavesNothing)
{
    aPayable(1, 100, kHoje);
    // The trigger fires on updates only, so the payable can be inserted, but the total can't be
    // written once it is paid.
    failTotalsUpdate();
    TfLancamentosAPagarBaixa d;
    prepare(d, 100);
    choose(d.dblTipoPagamento, "DINHEIRO");
    UserInput::clickOn(d.bbGravar);
    // bConfirmar must stay false, or a caller would take the failed payment as made.
    EXPECT_FALSE(d.bConfirmar);
    expectNothingPaid(1);
}
