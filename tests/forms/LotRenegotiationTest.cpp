// Land-lot contracts: renegotiating a run of instalments for a collection agency.
#include "LotRefinancingFixture.h"

#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "verticals/lots/ConsultaRefinanciamento.h"
#include "verticals/lots/RenegociarDivida.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the renegotiation dialog against a real contract in the test database, then checks both
// what it shows and what it writes. A test first creates receivables, and payments where it needs
// them, then calls opened(), which loads the contract and fills the dialog. It types the terms,
// clicks btCalcular, picks the agency and clicks bbGravar, which refuses to save before a
// calculation. Answers to the questions are queued on messages before the click that raises them.
// Amounts read from the screen have a decimal comma, those read through SQL a decimal point.
class RenegotiationTest : public LotRefinancingTest
{
protected:
    void SetUp() override
    {
        LotRefinancingTest::SetUp();
        // The tests pick this agency by its name in dblEmpresa_Cobranca, so the text here and in
        // the choose calls must stay the same.
        db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                     "ID_MUNICIPIO, ATIVO) values (3, 1, 2, 'COBRANCAS LTDA', -1, 'S')");
    }

    // The dialog as the registry opens it on the contract's first open instalment.
    std::unique_ptr<TfRenegociarDivida> opened()
    {
        // Loads the contract's rows into the dataset read below, so receivables and payments must
        // be in the database before opened() is called.
        openContract();
        ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
        auto d = std::make_unique<TfRenegociarDivida>();
        const int parcela = ds->fieldByName("PARCELA")->asInteger();
        const int de = ds->fieldByName("PARCELA_DE")->asInteger();
        // What the listed instalments still owe.
        double saldo = 0;
        // Sums over the whole list, net of payments: 100,00 with 40,00 paid and two more of 100,00
        // give 260,00. Late charges are not part of this figure.
        for (ds->first(); !ds->eof(); ds->next())
            saldo += ds->fieldByName("VALOR")->asFloat() - ds->fieldByName("TOTAL_PAGO")->asFloat();
        // The loop leaves the dataset past its last row; without going back, the VALOR read below
        // would not be that of the first open instalment.
        ds->first();
        d->iNum_Nota = kContrato;
        // The range, the instalment, the customer and the balance: filled by the registry
        // before it opens.
        d->EditParcelaApartir->setText(QString::number(parcela));
        d->EditParcelaAte->setText(QString::number(de));
        // Both ends of the range count: from 1 to 10 is 10 - 1 + 1 = 10 instalments.
        d->EditQtdParcelasRenegociar->setText(QString::number(de - parcela + 1));
        d->EditValorParcela->setValue(ds->fieldByName("VALOR")->asFloat());
        d->lblCliente->setText("1-CLIENTE UM");
        d->id_Empreendimento = 1;
        d->sQuadra = "B";
        d->sNumero_Lote = "7";
        d->EditSaldoRestante->setValue(saldo);
        // Shown last, once the fields are filled: the tests read the development's name and the
        // balance of the range straight after opening, and neither is set here.
        showWindow(d.get());
        return d;
    }

    // Types the count without the explicit leaving that typeAndLeave adds; its callers go straight
    // on to another field or to btCalcular.
    static void typeCount(TfRenegociarDivida &d, int n)
    {
        UserInput::type(d.EditQtdParcelasRenegociar, QString::number(n));
    }
};

TEST_F(RenegotiationTest, BothCalculationsSaveAndTheReceipt)
{
    // Ten instalments of 100,00 due from 10/05/2026: none overdue on 20/04.
    for (int p = 1; p <= 10; ++p)
        aReceivable(100 + p, 100, QDate(2026, 4, 10).addMonths(p), "L", kContrato, p, 10);
    // Opened with the range at its full width, 1 to 10, so the balance of the range is the whole
    // 1.000,00.
    auto d = opened();
    EXPECT_EQ(d->lblEmpreendimento->text(), "1-RESIDENCIAL DAS FLORES");
    EXPECT_EQ(d->EditSaldoRestantePeriodoParcela->text(), "1.000,00");

    typeCount(*d, 4);
    UserInput::typeAndLeave(d->EditTaxaDeJuros, "2");
    UserInput::typeAndLeave(d->edtHonorarios, "10");
    UserInput::typeAndLeave(d->edtDespesasCobranca, "5");
    UserInput::clickOn(d->btCalcular);
    // Fees and expenses are charged on each instalment, not once: 1.000,00 / 4 = 250,00, plus 2 %
    // of it (5,00), plus 10,00 and 5,00, makes 270,00. Four of them make 1.080,00.
    EXPECT_EQ(d->edtParcelaCalculada->text(), "270,00");
    EXPECT_EQ(d->edtTotalRenegociado->text(), "1.080,00");
    EXPECT_EQ(d->lblValorJuros->text(), "Valor juros: 5,00");
    screenshotIfAsked(d.get(), "RenegociarDivida");

    // A typed instalment gives the rate.
    UserInput::typeAndLeave(d->EditTaxaDeJuros, "0");
    // The rate has to be zero for the typed instalment to count. The calculation then runs
    // backwards: 300,00 - 250,00 - 10,00 - 5,00 leaves 35,00 of interest, and 35,00 / 250,00 is 14
    // %.
    UserInput::typeAndLeave(d->edtParcelaCalculada, "300");
    UserInput::clickOn(d->btCalcular);
    EXPECT_EQ(d->EditTaxaDeJuros->text(), "14,000000");
    EXPECT_EQ(d->edtTotalRenegociado->text(), "1.200,00");
    EXPECT_EQ(d->lblValorJuros->text(), "Valor juros: 35,00");

    // Back to 2 % and print what the screen shows.
    UserInput::typeAndLeave(d->EditTaxaDeJuros, "2");
    // With a rate other than zero the instalment is worked out again, so the 300,00 typed before
    // gives way to 270,00.
    UserInput::clickOn(d->btCalcular);
    UserInput::clickOn(d->bbImpressao);
    const QString pdf = previewText();
    for (const char *texto : {"Valores antes da Renegociação", "Valores Renegociados",
                              "1-CLIENTE UM", "270,00", "1.080,00", "80,00"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto;

    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    // One Yes is enough here: fees and expenses are filled in, so the two questions about zero
    // values are not asked and only the final confirmation remains.
    messages->answerYes();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Parcelas renegociadas com sucesso!"));
    EXPECT_TRUE(d->bConfirmar);
    // The ten rows have become four. VALOR carries only the share of the debt, 1.000,00 / 4;
    // interest, fees and expenses are kept out of it.
    EXPECT_EQ(scalar("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR, ' ') from "
                     "(select * from LANCAMENTO_A_RECEBER order by PARCELA)").toString(),
              "1/4:250.00 2/4:250.00 3/4:250.00 4/4:250.00");
    EXPECT_EQ(count("COBRANCA_ACORDO"), 1);
    // What the agency collects does include the charges: 250,00 + 5,00 + 10,00 + 5,00 = 270,00 on
    // each of the four links.
    EXPECT_EQ(count("COBRANCA_LANCAMENTO_A_RECEBER", "SALDO_COBRADO = 270"), 4);
    EXPECT_EQ(scalar("select CAIXA_OU_BANCO from LANCTO_A_REC_CONTRREFI").toString(), "X");

    // The history undoes it: the ten instalments back under their keys, the agency's links gone.
    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    // Nothing has been paid on the new instalments, so no amount stands in the way of the undo
    // that follows.
    EXPECT_DOUBLE_EQ(TfConsultaRefinanciamento::totalPagoBloqueante(f), 0);
    ASSERT_TRUE(TfConsultaRefinanciamento::Desfazer_Refinanciamento(f));
    // The old keys matter, not just the number of rows: other records refer to a receivable by its
    // ID.
    EXPECT_EQ(scalar("select list(ID, ' ') from (select ID from LANCAMENTO_A_RECEBER order by "
                     "ID)").toString(),
              "101 102 103 104 105 106 107 108 109 110");
    EXPECT_EQ(count("COBRANCA_LANCAMENTO_A_RECEBER"), 0);
}

// Pins down how late charges enter the balance of the range, and that changing the end of the
// range updates both the balance and the count.
TEST_F(RenegotiationTest, TheRangeBalanceTakesTheAgreementChargesOfWhatIsOverdue)
{
    db().execute("update CONFIGURACOES_GERAIS set ACORDO_MULTA = 2, ACORDO_JUROS = 1");
    // Selected again after the update and before the dialog opens, so that the new percentages are
    // the ones in use.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    aReceivable(101, 100, kHoje.addDays(-40), "L", kContrato, 1, 3);
    aReceivable(102, 100, kHoje.addDays(-10), "L", kContrato, 2, 3);
    aReceivable(103, 100, kHoje, "L", kContrato, 3, 3);
    auto d = opened();
    UserInput::typeAndLeave(d->EditParcelaAte, "2");
    // The fine is 2 % and the interest 1 % a month, by the day: 2,00 + 1,3333 for 40 days and 2,00
    // + 0,3333 for 10 days. Together 5,6667, shown as 205,67; rounding row by row would give
    // 205,66.
    EXPECT_EQ(d->EditSaldoRestantePeriodoParcela->text(), "205,67");
    EXPECT_EQ(d->EditQtdParcelasRenegociar->text(), "2");
    UserInput::typeAndLeave(d->EditParcelaAte, "3");
    // The third instalment falls due today, which is not yet overdue: it adds exactly 100,00 and
    // no charge.
    EXPECT_EQ(d->EditSaldoRestantePeriodoParcela->text(), "305,67");
}

// Walks through the refusals in the order the dialog raises them, in one window, and checks only
// at the end that the database is untouched.
TEST_F(RenegotiationTest, RefusalsWriteNothing)
{
    for (int p = 1; p <= 4; ++p)
        aReceivable(100 + p, 100, QDate(2026, 4, 10).addMonths(p), "L", kContrato, p, 4);
    auto d = opened();
    // Chosen at the start, so that a missing agency cannot be what stops the saves below.
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    // Saving before any calculation.
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("É necessário calcular a renegociação antes de gravar."));
    // A count below 1.
    typeCount(*d, 0);
    UserInput::clickOn(d->btCalcular);
    EXPECT_TRUE(messages->contains("A quantidade de parcelas deve ser maior que zero (0)."));
    // No fees: each question answered No stops.
    typeCount(*d, 2);
    UserInput::clickOn(d->btCalcular);
    // Each No ends that save, and the next click asks from the first question again. So the
    // answers grow by one Yes each time: No, then Yes and No, then two Yes and No.
    messages->answerNo();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("O valor de honorários esta zerado deseja continuar ?"));
    messages->answerYes();
    messages->answerNo();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("O valor de despesas da cobrança esta zerado deseja continuar ?"));
    messages->answerYes(2);
    messages->answerNo();
    UserInput::clickOn(d->bbGravar);
    EXPECT_TRUE(messages->contains("Deseja realmente renegociar os vencimetos?"));
    // The four original rows are still there and no renegotiation header was written, even though
    // the last attempt got as far as the final confirmation.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 4);
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
    EXPECT_FALSE(d->bConfirmar);
}

// Two instalments of 50,00 renegotiated into one at 10 %: 100,00 x 10 % = 10,00 of interest,
// with 3,00 of fees and 2,00 of expenses, 115,00 due. Paying 50,00 leaves 65,00 owed (the
// agreed 10,00 and 2,00 are still part of the debt); paying those 65,00 leaves nothing.
TEST_F(RenegotiationTest, TheAgreedInterestAndExpensesStayOwedUntilPaid)
{
    aReceivable(101, 50, kHoje.addDays(10), "L", kContrato, 1, 2);
    aReceivable(102, 50, kHoje.addDays(40), "L", kContrato, 2, 2);
    auto d = opened();
    UserInput::typeAndLeave(d->EditQtdParcelasRenegociar, "1");
    UserInput::typeAndLeave(d->EditTaxaDeJuros, "10");
    UserInput::typeAndLeave(d->edtHonorarios, "3");
    UserInput::typeAndLeave(d->edtDespesasCobranca, "2");
    UserInput::clickOn(d->btCalcular);
    EXPECT_EQ(d->edtParcelaCalculada->text(), "115,00");
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    messages->answerYes();
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    // No condition is needed: both old instalments were unpaid and are gone, so the new one is the
    // only row.
    const int id = scalar("select ID from LANCAMENTO_A_RECEBER").toInt();
    // The amount still owed, as an SQL expression: the value plus its charges, less discount and
    // payments. Here 100 + 10 + 0 + 2 + 3 - 0 - 0 = 115.
    const QString saldo = "VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - "
                          "TOTAL_DESCONTO - TOTAL_PAGO";
    // Shows where each part is stored: interest in TOTAL_JUROS, expenses in TOTAL_OUTROS and fees
    // in TOTAL_HONORARIOS.
    EXPECT_EQ(scalar("select VALOR || '|' || TOTAL_JUROS || '|' || TOTAL_OUTROS || '|' || "
                     "TOTAL_HONORARIOS || '|' || (" + saldo + ") from LANCAMENTO_A_RECEBER")
                  .toString(),
              "100.00|10.00|2.00|3.00|115.00");

    auto paga = [&](double valor) {
        ReceivableSettlement::Titulo t;
        t.id = id;
        t.idEmpresa = 1;
        t.nomeCliente = "CLIENTE UM";
        t.vencimento = kHoje;
        ReceivableSettlement::Pagamento p;
        p.data = kHoje;
        p.idTipoPagamento = 1;
        p.valor = valor;
        // A failed ASSERT leaves only this lambda; the test itself goes on, and the balance checks
        // after the call would fail too.
        ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0);
    };
    paga(50);
    // The payment brings no interest or expenses of its own, and must not overwrite the agreed
    // 10,00 and 2,00 with zero: 115,00 - 50,00 = 65,00.
    EXPECT_EQ(scalar("select TOTAL_PAGO || '|' || TOTAL_JUROS || '|' || TOTAL_OUTROS || '|' || (" +
                     saldo + ") from LANCAMENTO_A_RECEBER")
                  .toString(),
              "50.00|10.00|2.00|65.00");
    paga(65);
    EXPECT_DOUBLE_EQ(scalar("select " + saldo + " from LANCAMENTO_A_RECEBER").toDouble(), 0);
    // Recomputing from the payments ("Recalcular") keeps what was agreed as well.
    ASSERT_TRUE(receivablesData().RecalcularTotaisLancamento_A_Receber(id));
    // Were the agreed 10,00 and 2,00 lost in the recalculation, the balance would be 100 + 3 - 115
    // = -12,00 instead of zero.
    EXPECT_DOUBLE_EQ(scalar("select " + saldo + " from LANCAMENTO_A_RECEBER").toDouble(), 0);
}

// 1.000,00 renegotiated into three instalments at 0 %: 333,33, 333,33 and 333,34, and the
// series shown and charged is the whole 1.000,00.
TEST_F(RenegotiationTest, AThousandInThreeAtZeroGivesTheLastInstalmentTheCent)
{
    for (int p = 1; p <= 10; ++p)
        aReceivable(100 + p, 100, QDate(2026, 4, 10).addMonths(p), "L", kContrato, p, 10);
    auto d = opened();
    UserInput::typeAndLeave(d->EditQtdParcelasRenegociar, "3");
    UserInput::clickOn(d->btCalcular);
    EXPECT_EQ(d->edtParcelaCalculada->text(), "333,33");
    // The total is the sum of the real series, not the shown instalment times three, which would
    // give 999,99.
    EXPECT_EQ(d->edtTotalRenegociado->text(), "1.000,00");
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    // Three questions this time: zero fees, zero expenses and the final confirmation.
    messages->answerYes(3);
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    EXPECT_EQ(scalar("select list(PARCELA || ':' || VALOR, ' ') from (select * from "
                     "LANCAMENTO_A_RECEBER order by PARCELA)")
                  .toString(),
              "1:333.33 2:333.33 3:333.34");
    // The agency's links must carry the same odd cent on the same instalment, so they are read in
    // the order of PARCELA through the join.
    EXPECT_EQ(scalar("select list(SALDO_COBRADO, ' ') from (select C.SALDO_COBRADO from "
                     "COBRANCA_LANCAMENTO_A_RECEBER C join LANCAMENTO_A_RECEBER L on L.ID = "
                     "C.ID_LANCAMENTO_A_RECEBER order by L.PARCELA)")
                  .toString(),
              "333.33 333.33 333.34");
    EXPECT_DOUBLE_EQ(scalar("select sum(VALOR) from LANCAMENTO_A_RECEBER").toDouble(), 1000);
}

namespace {

// Pays `valor` of receivable `id` at the cash desk, as the settlement screens do.
void pagar(int id, double valor, const QDate &dia)
{
    ReceivableSettlement::Titulo t;
    t.id = id;
    t.idEmpresa = 1;
    t.nomeCliente = "CLIENTE UM";
    // Due on the day it is paid, so the settlement has no days of delay to charge for.
    t.vencimento = dia;
    ReceivableSettlement::Pagamento p;
    p.data = dia;
    p.idTipoPagamento = 1;
    p.valor = valor;
    // Failure here returns from pagar only, not from the calling test.
    ASSERT_GT(ReceivableSettlement::baixar(t, p, ReceivableSettlement::Destino::Caixa, 2), 0);
}

} // namespace

// Three instalments of 100,00, the first paid 40,00 at the desk: the range owes 60,00 + 100,00
// + 100,00 = 260,00, renegotiated into two of 130,00. The first instalment keeps its payment
// and is closed at it (40,00); undoing the renegotiation gives all three back as they were.
TEST_F(RenegotiationTest, APartlyPaidInstalmentIsRenegotiatedForWhatItOwesAndKeepsItsPayment)
{
    for (int p = 1; p <= 3; ++p)
        aReceivable(100 + p, 100, kHoje.addMonths(p), "L", kContrato, p, 3);
    // Paid before the dialog opens, because opened() takes the balance from TOTAL_PAGO as it is
    // loaded then.
    pagar(101, 40, kHoje);
    auto d = opened();
    EXPECT_EQ(d->EditSaldoRestante->text(), "260,00");
    UserInput::typeAndLeave(d->EditParcelaAte, "3");
    EXPECT_EQ(d->EditSaldoRestantePeriodoParcela->text(), "260,00");
    typeCount(*d, 2);
    UserInput::clickOn(d->btCalcular);
    EXPECT_EQ(d->edtParcelaCalculada->text(), "130,00");
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    messages->answerYes(3);
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();

    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    const QString saldo = "VALOR + TOTAL_JUROS + TOTAL_MULTA + TOTAL_OUTROS + TOTAL_HONORARIOS - "
                          "TOTAL_DESCONTO - TOTAL_PAGO";
    // Instalment 101 is cut from 100,00 to the 40,00 already paid, so it owes nothing, and it is
    // marked with the renegotiation's key.
    EXPECT_EQ(scalar("select VALOR || '|' || TOTAL_PAGO || '|' || (" + saldo + ") || '|' || "
                     "ID_REFINANCIAMENTO from LANCAMENTO_A_RECEBER where ID = 101")
                  .toString(),
              QString("40.00|40.00|0.00|%1").arg(f));
    // The payment still points to 101, which is why that row is kept while the unpaid 102 and 103
    // are removed.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 101 and VALOR = 40"), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID in (102, 103)"), 0);
    // Numbering starts at one here: "1/2" and "2/2" cannot be confused with the kept "1/3".
    EXPECT_EQ(scalar("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR, ' ') from "
                     "(select * from LANCAMENTO_A_RECEBER where ID <> 101 order by PARCELA)")
                  .toString(),
              "1/2:130.00 2/2:130.00");
    // The debt is moved, not changed: 0,00 on the kept row plus twice 130,00.
    EXPECT_DOUBLE_EQ(scalar("select sum(" + saldo + ") from LANCAMENTO_A_RECEBER").toDouble(),
                     260);
    // The backup holds the three as they were, the paid part included.
    EXPECT_EQ(scalar("select list(ID_LANCTO || ':' || VALOR || ':' || TOTAL_PAGO, ' ') from "
                     "(select * from LANCTO_A_REC_REFINAN order by ID_LANCTO)")
                  .toString(),
              "101:100.00:40.00 102:100.00:0.00 103:100.00:0.00");

    ASSERT_TRUE(TfConsultaRefinanciamento::Desfazer_Refinanciamento(f));
    EXPECT_EQ(scalar("select list(ID || ':' || VALOR || ':' || TOTAL_PAGO, ' ') from (select * "
                     "from LANCAMENTO_A_RECEBER order by ID)")
                  .toString(),
              "101:100.00:40.00 102:100.00:0.00 103:100.00:0.00");
    // Exactly one payment after the undo: restoring the instalment neither drops nor doubles it.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 101 and VALOR = 40"), 1);
}

// Three instalments of 100,00, the first paid 40,00: 260,00 renegotiated into three. The first
// stays as "1/3", closed at what was paid; the new series goes on after it, "2/4" to "4/4",
// so that no instalment of the contract reads as another. One of the new instalments is paid
// at a desk after the history showed the renegotiation could be undone: undoing it then is
// refused in the user's words and changes nothing.
TEST_F(RenegotiationTest, TheNewSeriesNeverReadsAsAnInstalmentTheContractKeeps)
{
    for (int p = 1; p <= 3; ++p)
        aReceivable(100 + p, 100, kHoje.addMonths(p), "L", kContrato, p, 3);
    pagar(101, 40, kHoje);
    auto d = opened();
    UserInput::typeAndLeave(d->EditParcelaAte, "3");
    typeCount(*d, 3);
    UserInput::clickOn(d->btCalcular);
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    messages->answerYes(3);
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    // Three new instalments numbered from one would repeat the kept "1/3", so they follow it and
    // the total becomes 4. 260,00 / 3 rounds to 86,67, and the last takes 260,00 - 173,34 = 86,66.
    EXPECT_EQ(scalar("select list(PARCELA || '/' || PARCELA_DE || ':' || VALOR, ' ') from "
                     "(select * from LANCAMENTO_A_RECEBER order by PARCELA, ID)")
                  .toString(),
              "1/3:40.00 2/4:86.67 3/4:86.67 4/4:86.66");

    const int f = scalar("select ID from LANCTO_A_REC_CONTRREFI").toInt();
    const int nova = scalar("select ID from LANCAMENTO_A_RECEBER where PARCELA = 2").toInt();
    pagar(nova, 10, kHoje);
    // Taken after the payment and before the undo, so the comparison below shows only what the
    // refused undo might have changed.
    const QStringList pago = moneyTables();
    messages->clear();
    EXPECT_FALSE(TfConsultaRefinanciamento::Desfazer_Refinanciamento(f));
    const QString texto = messages->texts().join("|");
    EXPECT_TRUE(texto.contains("Há pagamentos de contas a receber que dependem deste registro: ele "
                               "não pode ser excluído nem ter a chave alterada enquanto "
                               "existirem.\nNada foi gravado."))
        << texto.toStdString();
    // The user must get the explanation, not the database's own constraint error.
    EXPECT_FALSE(texto.contains("FOREIGN KEY")) << texto.toStdString();
    EXPECT_EQ(moneyTables(), pago);
    // The header must not be marked as undone when the undo was refused.
    EXPECT_EQ(scalar("select DESFEITO from LANCTO_A_REC_CONTRREFI").toString().trimmed(), "N");
}

// A balance of 0,05 (an instalment of 100,00 paid 99,95) in seven would be six of 0,01 and one
// of -0,01: refused, nothing written. In five it is five of 0,01.
TEST_F(RenegotiationTest, AFewCentsAreNeverSplitIntoANegativeInstalment)
{
    aReceivable(101, 100, kHoje.addMonths(1), "L", kContrato, 1, 1);
    // 100,00 - 99,95 leaves the 0,05 that the dialog is to split.
    pagar(101, 99.95, kHoje);
    auto d = opened();
    EXPECT_EQ(d->EditSaldoRestante->text(), "0,05");
    choose(d->dblEmpresa_Cobranca, "COBRANCAS LTDA");
    typeCount(*d, 7);
    UserInput::clickOn(d->btCalcular);
    messages->answerYes(3);
    UserInput::clickOn(d->bbGravar);
    // 0,05 / 7 rounds up to 0,01, which is how the first six come to exceed the debt. The
    // questions are answered Yes so that none of them is what stops the save.
    EXPECT_TRUE(messages->contains("O valor renegociado de R$ 0,05 não comporta 7 parcelas: "
                                   "nenhuma parcela pode ficar zerada ou negativa."))
        << messages->texts().join("|").toStdString();
    EXPECT_FALSE(d->bConfirmar);
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER"), 1);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "VALOR <= 0"), 0);

    // The same window is used again after the refusal, with a new calculation for the new count:
    // 0,05 / 5 = 0,01, and the last is 0,05 - 0,04 = 0,01.
    typeCount(*d, 5);
    UserInput::clickOn(d->btCalcular);
    messages->answerYes(3);
    UserInput::clickOn(d->bbGravar);
    ASSERT_TRUE(d->bConfirmar) << messages->texts().join("|").toStdString();
    // Row 101 is left out because it stays in the table with its payment of 99,95.
    EXPECT_EQ(scalar("select list(VALOR, ' ') from (select VALOR from LANCAMENTO_A_RECEBER where "
                     "ID <> 101 order by PARCELA)")
                  .toString(),
              "0.01 0.01 0.01 0.01 0.01");
}
