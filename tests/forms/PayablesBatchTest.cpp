// The batch settlement of payables, opened from the payables screen.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "finance/accounts/payables/LancamentosAPagar.h"
#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/UserDataFolder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

class PayablesBatchTest : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        UserDataFolder::setPath(m_pasta.path());
    }
    void TearDown() override
    {
        UserDataFolder::setPath(QString());
        PayablesTest::TearDown();
    }

    // Opens the batch from the screen and lets `drive` work it while it is shown.
    void runBatch(const std::function<void(TfLancamentosAPagar_BaixaEmLote &)> &drive)
    {
        TfLancamentosAPagar form;
        openScreen(form, "ac_mov_lancamentosapagar");
        typeDate(form.dtpInicio, kHoje.addDays(-30));
        typeDate(form.dtpFinal, kHoje.addDays(30));
        UserInput::clickOn(form.bbLocalizar);
        onScreenDialog = [&](QDialog *d) {
            if (auto *lote = qobject_cast<TfLancamentosAPagar_BaixaEmLote *>(d)) {
                showWindow(lote);
                drive(*lote);
                return lote->result();
            }
            return int(QDialog::Rejected);
        };
        UserInput::clickOn(form.sbBaixarEmLote);
    }

    QTemporaryDir m_pasta;
};

TEST_F(PayablesBatchTest, ThroughTheBankEachRowWithItsChargesRow)
{
    db().execute("update CONFIGURACOES_GERAIS set BANCO_CONTA_CONCILIAR = 'S'");
    aPayable(1, 100, kHoje.addDays(1), 1, "A");
    aPayable(2, 200, kHoje.addDays(-1), 1, "B");
    aPayable(3, 300, kHoje, 1, "C");
    aPayable(4, 50, kHoje, 1, "PAGO");
    db().execute("update LANCAMENTO_A_PAGAR set TOTAL_PAGO = 50 where ID = 4");
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        ClientDataSet *ds = lote.cds_Baixar;
        // The settled payable never enters the list; no charge is proposed.
        ASSERT_EQ(ds->recordCount(), 3);
        ds->locate("ID", 1);
        EXPECT_EQ(ds->fieldByName("Atraso")->asInteger(), 1);
        EXPECT_DOUBLE_EQ(ds->fieldByName("Juros")->asFloat(), 0);
        ds->locate("ID", 2);
        EXPECT_EQ(ds->fieldByName("Atraso")->asInteger(), -1);
        EXPECT_EQ(lote.lblTotais->text(), "Quantidade Registros (003)  Total Saldo à Pagar :R$ 600,00");
        ds->locate("ID", 1);
        ds->edit();
        ds->fieldByName("Juros")->setAsFloat(10);
        ds->post();
        EXPECT_DOUBLE_EQ(ds->fieldByName("Valor_Pagar")->asFloat(), 110);
        // Row 2 pays only part of its debt.
        ds->locate("ID", 2);
        ds->edit();
        ds->fieldByName("Saldo")->setAsFloat(150);
        ds->post();
        UserInput::clickOn(lote.sbMTodos);
        choose(lote.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(lote.rgTipoParam->button(1));
        UserInput::clickOn(lote.bbGravar);
        EXPECT_TRUE(messages->contains("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        choose(lote.DBLcboxPlanoConta, "DESPESAS DIVERSAS");
        choose(lote.DBLCBOxIDContaBancaria, "5678-9");
        screenshotIfAsked(&lote, "LancamentosAPagar_BaixaEmLote");
        UserInput::clickOn(lote.bbGravar);
    });
    EXPECT_EQ(windowTexts.filter("PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(3 "
                                 "Registros baixados.)")
                  .size(),
              1)
        << windowTexts.join("|").toStdString();
    EXPECT_EQ(scalar("select list(VALOR_DEBITO, ';') from (select VALOR_DEBITO from "
                     "BANCO_CONTA_EXTRATO where DOCUMENTO starting with 'VENC. Nº 1 ' or "
                     "DESCRICAO starting with 'JUROS/' order by VALOR_DEBITO desc)")
                  .toString(),
              "100.00;10.00");
    EXPECT_DOUBLE_EQ(scalar("select VALOR from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = 1")
                         .toDouble(),
                     110);
    EXPECT_EQ(scalar("select sum(VALOR_CREDITO + VALOR_DEBITO) from CAIXA_MOVIMENTO where ID > 0")
                  .toDouble(),
              0);
    EXPECT_DOUBLE_EQ(payable(2, "TOTAL_PAGO").toDouble(), 150);
    EXPECT_DOUBLE_EQ(payable(3, "TOTAL_PAGO").toDouble(), 300);
    EXPECT_DOUBLE_EQ(
        scalar("select SALDO from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA = :pa0",
               {kHoje})
            .toDouble(),
        -560);
    EXPECT_TRUE(QFile::exists(TfLancamentosAPagar_BaixaEmLote::arquivoLista()));
}

TEST_F(PayablesBatchTest, NothingMarkedWritesNothingAndADistantDateAsksThePasswordOnce)
{
    aPayable(1, 100, kHoje);
    aPayable(2, 100, kHoje);
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        choose(lote.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(lote.bbGravar);
    });
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_TRUE(windowTexts.isEmpty());

    masterPassword = "";
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        choose(lote.dblTipoPagamento, "DINHEIRO");
        typeDate(lote.JvDBDateEditPagamento, kHoje.addDays(25));
        UserInput::clickOn(lote.sbMTodos);
        UserInput::clickOn(lote.bbGravar);
        EXPECT_TRUE(lote.isVisible());
        masterPassword = "4321";
        messages->clear();
        UserInput::clickOn(lote.bbGravar);
        EXPECT_EQ(messages->texts().filter("Os dias de segurança").size(), 1);
    });
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 2);
}

// The batch stops at the payable whose totals fail; nothing of that payment stays.
TEST_F(PayablesBatchTest, APaymentWhoseTotalsFailLeavesNothing)
{
    aPayable(1, 100, kHoje);
    failTotalsUpdate();
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        choose(lote.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(lote.sbMTodos);
        UserInput::clickOn(lote.bbGravar);
    });
    expectNothingPaid(1);
    EXPECT_TRUE(windowTexts.filter("PROCESSO DE BAIXAR EM LOTE").isEmpty());
}
