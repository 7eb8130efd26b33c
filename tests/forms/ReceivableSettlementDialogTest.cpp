// The payment fields of the settlement screens and the settlement dialog that the customer
// registry and the sale screen open.
#include "ReceivablesFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "core/ParamRelDinamico.h"
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

class ReceivableSettlementDialogTest : public ReceivablesTest
{
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        onScreenDialog = [this](QDialog *d) {
            return answerSettlement(d).value_or(int(QDialog::Rejected));
        };
    }

    std::unique_ptr<TfLancamentosAReceberBaixa> dialog(int id, double saldo, const QDate &venc)
    {
        auto d = std::make_unique<TfLancamentosAReceberBaixa>();
        d->iID_Lancamentos = id;
        d->iID_Cliente = 1;
        d->dtVencimento = venc;
        d->sNomeCliente = "CLIENTE UM";
        d->sDocumento = "VENC.10/04/2026 Parc.Nº1/1 DOC-1";
        d->edtSaldo->setText(QString::number(saldo, 'f', 2)); // read-only, the registry fills it
        return d;
    }
};

TEST_F(ReceivableSettlementDialogTest, TheScreensFieldsProposeCapAndLeaveTheRemainder)
{
    // The receivables screen: fee and other charges raise the remainder, not the cap.
    // On the receivables screen's page, as the user finds them.
    QWidget pagina;
    PaymentFields &f = *new PaymentFields(false, &pagina);
    pagina.show();
    f.setSaldo(100);
    f.propor(kHoje.addDays(-10), kHoje, {3, 2, 0, 0, 20});
    EXPECT_EQ(f.EditVLJuros->text(), "1,00");
    EXPECT_EQ(f.EditVLMulta->text(), "2,00");
    EXPECT_EQ(f.EditTXMulta->text(), "2,0000");
    EXPECT_EQ(f.DBEditAPagar->text(), "103,00");
    EXPECT_EQ(f.lblDias->text(), "Dias de atraso : ( 10 )");
    leave(f.DBEditAPagar, "104,00");
    EXPECT_TRUE(f.excedeLimite());
    leave(f.DBEditAPagar, "50,00");
    EXPECT_FALSE(f.excedeLimite());
    EXPECT_EQ(f.edtSaldoARestar->text(), "53,00");
    leave(f.EditVlHonorario, "5");
    EXPECT_EQ(f.EditTxHonorario->text(), "5,0000");
    EXPECT_EQ(f.DBEditAPagar->text(), "103,00"); // leaving a charge resets the amount
    EXPECT_EQ(f.edtSaldoARestar->text(), "5,00");
    leave(f.DBEditAPagar, "108,00");
    EXPECT_TRUE(f.excedeLimite());
    // A rate typed gives its amount over the balance.
    leave(f.EditTXDesc, "2,5");
    EXPECT_EQ(f.EditVLDesc->text(), "2,50");

    // Due today: no lateness, shown as early by 0 days.
    f.zerar();
    f.propor(kHoje, kHoje, {3, 2, 0, 0, 20});
    EXPECT_EQ(f.lblDias->text(), "Dias adiantado : ( 0 )");
}

TEST_F(ReceivableSettlementDialogTest, TheDialogCountsFeeAndKeepsAnAgreedDiscount)
{
    // A rent receivable with 10,00 agreed off a balance of 90,00, paid late.
    aReceivable(1, 100, kHoje.addDays(-10), "A", 55);
    auto d = dialog(1, 100, kHoje.addDays(-10));
    // The discount already granted: filled by the registry before the dialog opens.
    d->Pagamento->EditVLDesc->setText("10,00");
    d->show();
    EXPECT_EQ(d->Pagamento->EditVLDesc->text(), "10,00");
    EXPECT_EQ(d->Pagamento->EditVLJuros->text(), "1,00");
    EXPECT_EQ(d->Pagamento->DBEditAPagar->text(), "93,00");
    leave(d->Pagamento->EditVlHonorario, "4,00");
    screenshotIfAsked(d.get(), "LancamentosAReceberBaixa");
    EXPECT_EQ(d->Pagamento->DBEditAPagar->text(), "97,00");

    // Without a payment type nothing is written.
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
    choose(d->dblTipoPagamento, "DINHEIRO");
    // The chooser cancelled: the dialog stays and nothing is written.
    destino = -1;
    UserInput::clickOn(d->bbGravar);
    EXPECT_FALSE(d->bConfirmar);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 0);

    destino = 0;
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.NUM_DOCUMENTO || '|' || M.VALOR_CREDITO "
                     "from CAIXA_MOVIMENTO M join LANCAMENTO_A_RECEBER_PG P on "
                     "P.ID_CAIXA_MOVIMENTO = M.ID where P.ID = :pa0",
                     {d->iID_Pagamento})
                  .toString(),
              "CLIENTE UM|VENC. Nº 1 Cód.Cli.Nº 1 VENC.10/04/2026 |97.00"); // cut to 40
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_DESCONTO").toDouble(), 10);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 97);
}

TEST_F(ReceivableSettlementDialogTest, IntoTheBankAZeroMovementAndAStatementCredit)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    aReceivable(1, 100, kHoje);
    auto d = dialog(1, 100, kHoje);
    d->show();
    choose(d->dblTipoPagamento, "DINHEIRO");
    destino = 1;
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    EXPECT_EQ(extratoTitulo, "Movimento de Conta Bancária ( Crédito )");
    EXPECT_EQ(scalar("select M.DESCRICAO || '|' || M.VALOR_CREDITO from CAIXA_MOVIMENTO M join "
                     "LANCAMENTO_A_RECEBER_PG P on P.ID_CAIXA_MOVIMENTO = M.ID")
                  .toString(),
              "EXTRATO BANCO-CLIENTE UM|0.00");
    EXPECT_EQ(scalar("select TIPO || '|' || VALOR_CREDITO || '|' || DESCRICAO || '|' || "
                     "ID_PLANO_CONTA from BANCO_CONTA_EXTRATO")
                  .toString(),
              "C|100.00|CLIENTE UM|2");
    EXPECT_DOUBLE_EQ(scalar("select SALDO from BANCO_CONTA_SALDO_DIA where DATA = :pa0", {kHoje})
                         .toDouble(),
                     100);
    EXPECT_DOUBLE_EQ(receivable(1, "TOTAL_PAGO").toDouble(), 100);
}
