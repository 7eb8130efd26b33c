/*
 * Checks how daily account balances are rebuilt from bank statement lines and how the balance
 * queries read them. Statement lines are the source: credits add, debits subtract, and whether an
 * unreconciled line counts depends on the query. The rebuild stores its results in a table of
 * saved balances, one row per account and day, which other queries read directly. Tests seed both
 * tables, run one operation and compare the saved rows as short "day=balance" texts.
 */
#include "FinanceFixture.h"

#include "core/Mensagem.h"
#include "data/AuxiliaryQueries.h"
#include "finance/banking/BankingData.h"

#include <QApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class BankBalances : public FinanceTest
{
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        aBankAccount(1);
        aBankAccount(2);
    }
    // All dates fall in March 2024, so a day number alone identifies a saved row.
    QDate marco(int dia) const { return QDate(2024, 3, dia); }
    void aSavedBalance(int conta, int dia, double saldo)
    {
        db().execute("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) "
                     "values (:pa0, :pa1, :pa2)",
                     {conta, marco(dia), saldo});
    }
    // The saved balances of an account as "day=balance".
    QStringList saved(int conta)
    {
        QStringList out;
        QSqlQuery q = db().query("select extract(day from DATA), SALDO from BANCO_CONTA_SALDO_DIA "
                                 "where ID_BANCO_CONTA = :pa0 order by DATA",
                                 {conta});
        while (q.next())
            out << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
        return out;
    }
    // Rebuilds one account over an inclusive range of days. The account is chosen by an SQL
    // fragment that begins with "and" and uses the alias bc, since it is added to an existing
    // condition. The last argument asks for the progress window.
    bool rebuild(int conta, int de, int ate, bool janela = false)
    {
        return bankingData().GravaSaldoContaDia(
            marco(de), marco(ate),
            QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = 1").arg(conta), janela);
    }
};

} // namespace

TEST_F(BankBalances, RebuildingWritesOneRowPerDayWithStatementLinesAndDropsTheOtherDaysOfTheRange)
{
    aStatementLine(1, 1, marco(3), 100, 0);
    aStatementLine(2, 1, marco(7), 0, 30);
    aStatementLine(3, 1, marco(7), 500, 0, false); // not reconciled: does not count
    aStatementLine(4, 2, marco(5), 80, 0);         // another account
    // The value 999 marks rows that were there before. Day 3 is overwritten, days 4 to 6 have no
    // lines for this account and are removed, and day 12 lies outside the range and stays.
    for (int dia : {3, 4, 5, 6, 12})
        aSavedBalance(1, dia, 999);
    aSavedBalance(2, 5, 999);

    EXPECT_TRUE(rebuild(1, 1, 10));
    // Day 7 carries the earlier balance forward: 100 - 30 = 70, with the unreconciled 500 left
    // out.
    EXPECT_EQ(saved(1), QStringList({"3=100", "7=70", "12=999"}));
    EXPECT_EQ(saved(2), QStringList({"5=999"}));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();

    // A range without lines changes nothing.
    EXPECT_FALSE(rebuild(1, 8, 11));
    EXPECT_EQ(saved(1), QStringList({"3=100", "7=70", "12=999"}));
    // Asked for reconciled days only, a day whose lines are all unreconciled gets no row.
    aStatementLine(5, 1, marco(9), 40, 0, false);
    EXPECT_TRUE(bankingData().GravaSaldoContaDia(marco(1), marco(10),
                                              " and bc.ID = 1 and bc.ID_EMPRESA = 1 "
                                              " and bce.CONCILIADO = 'S' ",
                                              false));
    EXPECT_EQ(saved(1), QStringList({"3=100", "7=70", "12=999"}));
    // Without the reconciled filter, day 9 does get a row because it has a line, but its balance
    // stays at 70 since that line is unreconciled.
    EXPECT_TRUE(rebuild(1, 1, 10));
    EXPECT_EQ(saved(1), QStringList({"3=100", "7=70", "9=70", "12=999"}));
}

TEST_F(BankBalances, ANegativeBalanceIsStoredAsItIsAndTheProgressWindowComesAndGoes)
{
    // Two lines on one day are added into one row: -1234.5 + 0.1 + 0.2 = -1234.2.
    aStatementLine(1, 1, marco(3), 0, 1234.5);
    aStatementLine(2, 1, marco(4), 0.1, 0);
    aStatementLine(3, 1, marco(4), 0.2, 0);
    // Taken before the rebuild, so that a window created by an earlier test cannot satisfy the
    // check below.
    const QDateTime antes = QDateTime::currentDateTime();
    EXPECT_TRUE(rebuild(1, 1, 10, true));
    EXPECT_EQ(saved(1), QStringList({"3=-1234.5", "4=-1234.2"}));
    EXPECT_GE(TfrmMensagem::lastCreatedAt(), antes);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmMensagem *>(w), nullptr) << "the progress window is freed";
    // The shared auxiliary dataset must be left closed for its next user.
    EXPECT_FALSE(auxiliaryQueries().cdsAuxiliar__->active());
}

TEST_F(BankBalances, BalancesOfTheStatement)
{
    aStatementLine(1, 1, marco(3), 100, 0);
    aStatementLine(2, 1, marco(5), 0, 30);
    aStatementLine(3, 1, marco(5), 50, 0, false);
    aStatementLine(4, 1, marco(8), 20, 0);
    const struct
    {
        const char *nome;
        double valor;
        double esperado;
    } cases[] = {
        {"reconciled up to the 5th", bankingData().PegaSaldoContaDia(1, marco(5)), 70},
        {"reconciled up to the 2nd", bankingData().PegaSaldoContaDia(1, marco(2)), 0},
        {"every line", bankingData().PegaSaldoConta(1), 140},
        {"the 5th alone", bankingData().PegaValorCredDeb_Conta_Dia(1, marco(5)), 20},
        {"an account without lines", bankingData().PegaSaldoConta(2), 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(c.valor, c.esperado) << c.nome;

    // Reconciling moves the line to the reconciliation day.
    EXPECT_TRUE(bankingData().ConciliaVencimentoExtrato(3, marco(6)));
    EXPECT_EQ(scalar("select CONCILIADO from BANCO_CONTA_EXTRATO where ID = 3"), "S");
    EXPECT_EQ(scalar("select DATA from BANCO_CONTA_EXTRATO where ID = 3").toDate(), marco(6));
    // The line now counts: 100 - 30 + 50 = 120. The 20 of the 8th is still too late to be
    // included.
    EXPECT_DOUBLE_EQ(bankingData().PegaSaldoContaDia(1, marco(6)), 120);

    // The latest saved balance before a day.
    aSavedBalance(1, 8, 11);
    aSavedBalance(1, 10, 22);
    // The search is strictly before the given day: for the 10th it finds the 11 saved on the 8th,
    // not the 22 of the 10th itself. For the 8th no earlier saved row exists and the result is 0,
    // even though the statement has earlier lines.
    EXPECT_DOUBLE_EQ(bankingData().SelecionaUltimoSaldoContaDia(1, marco(10)), 11);
    EXPECT_DOUBLE_EQ(bankingData().SelecionaUltimoSaldoContaDia(1, marco(8)), 0);
    EXPECT_TRUE(bankingData().VerSaldoContaDiaExiste(1, marco(10), " and NADA = 1"));
    EXPECT_FALSE(bankingData().VerSaldoContaDiaExiste(1, marco(9), QString()));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}
