// The batch settlement of payables, opened from the payables screen.
#include "PayablesFixture.h"
#include "support/UserInput.h"

#include "support/Screenshots.h"

#include "finance/accounts/payables/LancamentosAPagar.h"
#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"
#include "finance/accounts/payables/PayablesData.h"
#include "core/Usuario.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/bank/CadBancoContas.h"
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

    // Every payable of the list paid from the bank account 5678-9 on `pago`, each with 10,00
    // of interest typed in its row.
    void payAllFromTheBankWithInterest(const QDate &pago)
    {
        runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
            ClientDataSet *ds = lote.cds_Baixar;
            for (ds->first(); !ds->eof(); ds->next()) {
                ds->edit();
                ds->fieldByName("Juros")->setAsFloat(10);
                ds->post();
            }
            typeDate(lote.JvDBDateEditPagamento, pago);
            UserInput::clickOn(lote.sbMTodos);
            choose(lote.dblTipoPagamento, "DINHEIRO");
            UserInput::clickOn(lote.rgTipoParam->button(1));
            choose(lote.DBLcboxPlanoConta, "DESPESAS DIVERSAS");
            choose(lote.DBLCBOxIDContaBancaria, "5678-9");
            UserInput::clickOn(lote.bbGravar);
        });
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

// Other charges a row carries are paid with it and count among the payable's charges: the
// payable is settled, not left owing less than nothing.
TEST_F(PayablesBatchTest, OtherChargesOfARowCountAmongThePayablesCharges)
{
    aPayable(1, 100, kHoje, 1, "NF-9");
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        ClientDataSet *ds = lote.cds_Baixar;
        ASSERT_TRUE(ds->locate("ID", 1));
        ds->edit();
        ds->fieldByName("Outros")->setAsFloat(5);
        ds->post();
        UserInput::clickOn(lote.sbMTodos);
        choose(lote.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(lote.bbGravar);
    });
    // 100,00 + 5,00 of other charges paid; 100,00 + 5,00 - 105,00 = 0,00 left.
    EXPECT_EQ(scalar("select VALOR || ' ' || VALOR_OUTROS from LANCAMENTO_A_PAGAR_PG where "
                     "ID_LANCAMENTO_A_PAGAR = 1")
                  .toString(),
              "105.00 5.00");
    EXPECT_EQ(payable(1, "TOTAL_OUTROS || ' ' || TOTAL_PAGO").toString(), "5.00 105.00");
    EXPECT_DOUBLE_EQ(payable(1, "VALOR + TOTAL_OUTROS - TOTAL_PAGO").toDouble(), 0);
}

// A discount typed above the balance would pay a negative amount: the batch is refused as a
// single settlement is, naming the row, before any row is written.
TEST_F(PayablesBatchTest, ADiscountAboveTheBalanceIsRefusedAndNothingIsWritten)
{
    aPayable(1, 100, kHoje, 1, "NF-7");
    aPayable(2, 200, kHoje.addDays(1), 1, "NF-8");
    runBatch([&](TfLancamentosAPagar_BaixaEmLote &lote) {
        ClientDataSet *ds = lote.cds_Baixar;
        ASSERT_TRUE(ds->locate("ID", 1));
        UserInput::typeInCell(lote.GridMarcar, ds->recNo() - 1, "Desconto", "150,00");
        // 100,00 - 150,00
        ASSERT_TRUE(ds->locate("ID", 1));
        EXPECT_EQ(ds->fieldByName("Valor_Pagar")->displayText(), "-50,00");
        UserInput::clickOn(lote.sbMTodos);
        choose(lote.dblTipoPagamento, "DINHEIRO");
        UserInput::clickOn(lote.bbGravar);
        EXPECT_EQ(messages->texts(),
                  QStringList{"Atenção...\nNão é permitido pagamento menor ou igual a zero (0).\n"
                              "FORNECEDOR UM - Documento NF-7, parcela 1/1, vencimento "
                              + kHoje.toString("dd/MM/yyyy")});
        EXPECT_TRUE(lote.isVisible());
        UserInput::clickOn(lote.bbCancelar);
    });
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 0);
    EXPECT_DOUBLE_EQ(payable(1, "coalesce(TOTAL_PAGO, 0) + coalesce(TOTAL_DESCONTO, 0)").toDouble(),
                     0);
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
        masterPassword = "654321";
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

// A batch paid from the bank four days back, before days whose balances are saved: each of
// those days counts it, and reversing each payment on the payables screen takes back its cash
// movement, both its statement rows and what it did to the saved balances.
TEST_F(PayablesBatchTest, ABankBatchBeforeSavedDaysCountsInThemAndItsReversalLeavesNoTrace)
{
    const QDate pago = kHoje.addDays(-4);
    anAccountWithSavedDays();
    anOpenCash(pago);
    // Two payables of the same supplier, each paid with 10,00 of interest: two charges rows
    // alike but for their documents.
    aPayable(1, 100, kHoje, 1, "A");
    aPayable(2, 300, kHoje, 1, "B");
    const QStringList antes = moneyTables();

    payAllFromTheBankWithInterest(pago);
    ASSERT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 2) << messages->texts().join("|").toStdString();
    // 1.000,00 - (100,00 + 10,00 + 300,00 + 10,00) = 580,00 on the payment day, and 580,00 -
    // 200,00 = 380,00 two days back.
    EXPECT_EQ(savedBalances(), "2026-04-15=1000.00 2026-04-16=580.00 2026-04-18=380.00");

    TfLancamentosAPagar form;
    openScreen(form, "ac_mov_lancamentosapagar");
    typeDate(form.dtpInicio, kHoje.addDays(-30));
    typeDate(form.dtpFinal, kHoje.addDays(30));
    UserInput::clickOn(form.bbLocalizar);
    const auto estornar = [&](int id) {
        ASSERT_TRUE(payablesData().cdsConsulta_A_Pagar->locate("ID", id));
        UserInput::press(&form, Qt::Key_F4);
        openPageOf(form.sbEstornarPagamento);
        UserInput::clickOn(form.sbEstornarPagamento);
        EXPECT_EQ(payments(id), 0) << messages->texts().join("|").toStdString();
        if (form.Paginas->currentWidget() != form.pagConsulta)
            UserInput::press(&form, Qt::Key_F4); // back to the list
    };
    // The second payable's reversal takes its own charges row, not the first one's.
    estornar(2);
    EXPECT_EQ(scalar("select list(VALOR_DEBITO || ' ' || DOCUMENTO, ';') from (select * from "
                     "BANCO_CONTA_EXTRATO where DATA = :pa0 order by ID)",
                     {pago})
                  .toString(),
              "100.00 VENC. Nº 1 Forn: FORNECEDOR UM;10.00 A -PARC.1/1");
    EXPECT_EQ(savedBalances(), "2026-04-15=1000.00 2026-04-16=890.00 2026-04-18=690.00");
    estornar(1);
    EXPECT_EQ(moneyTables(), antes);
}

// The statement rows of a batch payment deleted on the bank account screen take the payment
// back with all it wrote beside its row: the "JUROS/" row of its charges and its cash book
// entry of no amount. The other payable's payment and rows stay until their own row goes.
TEST_F(PayablesBatchTest, DeletingABatchPaymentsStatementRowTakesItsChargesRowAndCashEntry)
{
    anOpenCash(kHoje);
    aPayable(1, 100, kHoje, 1, "A");
    aPayable(2, 300, kHoje, 1, "B");
    const QStringList tabelas{"LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG", "CAIXA_MOVIMENTO",
                              "BANCO_CONTA_EXTRATO"};
    const QStringList antes = tableRows(tabelas);
    payAllFromTheBankWithInterest(kHoje);
    ASSERT_EQ(count("LANCAMENTO_A_PAGAR_PG"), 2) << messages->texts().join("|").toStdString();
    const auto extrato = [&] {
        return scalar("select list(VALOR_DEBITO, ';') from (select * from BANCO_CONTA_EXTRATO "
                      "order by ID)")
            .toString();
    };
    // 100,00 + 10,00 and 300,00 + 10,00 out of the bank.
    ASSERT_EQ(extrato(), "100.00;10.00;300.00;10.00");
    ASSERT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 2);

    // The statement's deletion reverses only what the user who logged in paid.
    TUsuario::Reset();
    ASSERT_TRUE(TUsuario::GetInstance()->Login("JOANA", "segredo", {}));
    struct Sair
    {
        ~Sair() { TUsuario::Reset(); }
    } sair;
    TfCadBancoContas f;
    openScreen(f, "ac_pcad_contasbancarias");
    ASSERT_TRUE(DMClient2->cdsBanco_Conta->locate("ID", 1));
    press(f, Qt::Key_F4);
    typeDate(f.dtpInicio, kHoje.addDays(-30));
    typeDate(f.dtpFinal, kHoje.addDays(30));
    openPageOf(f.tshHistorio);
    const auto excluir = [&](double debito) {
        ASSERT_TRUE(bankingData().cdsBanco_Conta_Extrato->locate("VALOR_DEBITO", debito));
        messages->answerYes();
        UserInput::clickOn(f.sbExcluir);
        EXPECT_TRUE(messages->contains("Registro excluido com sucesso."))
            << messages->texts().join("|").toStdString();
    };
    excluir(300);
    EXPECT_EQ(extrato(), "100.00;10.00");
    EXPECT_EQ(payments(2), 0);
    EXPECT_EQ(payments(1), 1);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "ID > 0"), 1);
    excluir(100);
    EXPECT_EQ(tableRows(tabelas), antes);
}
