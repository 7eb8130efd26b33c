/*
 * Checks the payment totals kept on each instalment row, and the statements that record bank
 * titles and anticipations. Each test seeds instalments and payments, opens the data set the code
 * works from, calls the recalculation and reads the row back from the database. What is open
 * matters: for receivables, the open consultation decides whether payments are read anew or taken
 * from the set in memory.
 */
#include "FinanceFixture.h"

#include "data/BusinessClock.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivablesData.h"

#include <gtest/gtest.h>

namespace {

class InstalmentTotals : public FinanceTest
{
protected:
    // The stored totals of an instalment as "pago|juros|qtd|último pagamento|dias".
    QString totais(const char *tabela, int id)
    {
        QSqlQuery q = db().query(QStringLiteral("select TOTAL_PAGO, TOTAL_JUROS, QTD_PAGTOS, "
                                                "DT_ULT_PAGTO, DIAS_PG from %1 where ID = :pa0")
                                     .arg(QLatin1String(tabela)),
                                 {id});
        // A missing row gives a text of its own, so it cannot be mistaken for a row of zeros.
        if (!q.next())
            return QStringLiteral("sem linha");
        // A null date prints as nothing and null days as the word null, which keeps them apart
        // from 0 days.
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(q.value(0).toDouble())
            .arg(q.value(1).toDouble())
            .arg(q.value(2).toInt())
            .arg(q.value(3).toDate().toString("dd/MM"))
            .arg(q.value(4).isNull() ? QStringLiteral("null") : q.value(4).toString());
    }
};

} // namespace

TEST_F(InstalmentTotals, AReceivableStoresItsLatestPaymentAndThePaymentCount)
{
    // The 999 is a wrong total that the recalculation must overwrite. The payments are seeded out
    // of order, so the latest has to be found by date.
    aReceivable({.id = 1, .vencimento = QDate(2024, 3, 25), .pago = 999});
    aReceivablePayment(12, 1, 3, QDate(2024, 3, 20), 30, 1.5);
    aReceivablePayment(10, 1, 1, QDate(2024, 3, 5), 40);
    aReceivablePayment(11, 1, 2, QDate(2024, 3, 10), 20);
    aReceivable({.id = 2, .pago = 50});
    // The consultation is open: the payments are read again from the database.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_A_Receber(" and LAR.ID = 1", "", "NOME"));
    receivablesData().RecalcularTotaisLancamento_A_Receber(1);
    // Paid 20/03, due 25/03: five days before.
    EXPECT_EQ(totais("LANCAMENTO_A_RECEBER", 1), "90|1.5|3|20/03|5");
    // Summing walks through the payments, and the cursor must be back on the first one afterwards.
    EXPECT_EQ(receivablesData().cdsLancamento_A_Receber_PG->recNo(), 1);

    // No payment: zeros and no date.
    receivablesData().RecalcularTotaisLancamento_A_Receber(2);
    EXPECT_EQ(totais("LANCAMENTO_A_RECEBER", 2), "0|0|0||null");

    // Without the consultation the payment set the screen holds is summed.
    ASSERT_TRUE(receivablesData().SelecionarLancamento_Receber_Cupom_PG(1, 1));
    aReceivablePayment(13, 1, 4, QDate(2024, 3, 22), 10);
    // Payment 13 was added after the set was loaded. With the consultation closed the held set is
    // summed, so the total stays 30 + 40 + 20 = 90 and not 100.
    receivablesData().cdsConsulta_A_Receber->close();
    receivablesData().RecalcularTotaisLancamento_A_Receber(1);
    EXPECT_EQ(totais("LANCAMENTO_A_RECEBER", 1), "90|1.5|3|20/03|5");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

TEST_F(InstalmentTotals, APayablePaidTwiceStoresItsLatestDateAndTwoPayments)
{
    aSupplier(1);
    aPayable({.id = 1, .vencimento = QDate(2024, 3, 25)});
    aPayablePayment(1, 1, 1, QDate(2024, 3, 5), 30);
    aPayablePayment(2, 1, 2, QDate(2024, 3, 20), 70);
    ASSERT_TRUE(payablesData().SelecionarLancamento_Pagar_ID(1));
    payablesData().RecalcularTotaisLancamento_A_Pagar(1);
    // 30 + 70 = 100 in two payments, the last on 20/03, five days before the due date of 25/03.
    EXPECT_EQ(totais("LANCAMENTO_A_PAGAR", 1), "100|0|2|20/03|5");
    // Gives the highest payment number of the instalment.
    EXPECT_EQ(payablesData().SelecionarLancamento_Pagar_Notas_PG_MAX(1), 2);
}

TEST_F(InstalmentTotals, BankTitleAndAnticipationStatements)
{
    aReceivable({.id = 1});
    aBankAccount(3);
    // Sets the day that must appear as DATADEFINIUTITULO.
    businessClock().setClock(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    ASSERT_TRUE(receivablesData().TrocarTituloBanco_Lanc_A_Receber(1, 1, 3, "00012345"));
    // The first two flags stand together as SN. One null column would make the whole joined text
    // null, so this also proves that each is filled.
    EXPECT_EQ(scalar("select GEROUBOLETO || TITULOENVIADO || '|' || ID_BANCO_CONTA || '|' || "
                     "NOSSONUMERO || '|' || DATADEFINIUTITULO from LANCAMENTO_A_RECEBER")
                  .toString(),
              "SN|3|00012345|2024-04-02");

    // The anticipation is inserted first, because the calls below refer to it by its number, 4.
    db().execute("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO) "
                 "values (4, 3, 1, 0)");
    EXPECT_TRUE(receivablesData().GravarLancamentosAntecipados(1, 4, "12345", 2.5, 100));
    EXPECT_TRUE(receivablesData().GravarTotalJurosAntecipacao(4, 2.5));
    EXPECT_EQ(scalar("select NOSSO_NUMERO from LANCAMENTO_A_RECEBER_ANT").toInt(), 12345);
    EXPECT_DOUBLE_EQ(scalar("select TOTAL_TITULOS_JUROS from LANCAMENTO_ANTECIPACAO").toDouble(),
                     2.5);
}
