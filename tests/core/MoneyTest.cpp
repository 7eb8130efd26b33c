#include "support/Printers.h"

#include "core/Money.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Money, PriceTableCoefficient)
{
    EXPECT_NEAR(CoeficienteFinanciamento(12, 2), 0.0945596, 1e-7);
    EXPECT_DOUBLE_EQ(CoeficienteFinanciamento(1, 10), 1.1);
    // Without interest each instalment is an equal share; no instalments, no coefficient.
    EXPECT_DOUBLE_EQ(CoeficienteFinanciamento(4, 0), 0.25);
    EXPECT_DOUBLE_EQ(CoeficienteFinanciamento(4, -1), 0.25);
    EXPECT_DOUBLE_EQ(CoeficienteFinanciamento(0, 2), 0);
}

TEST(Money, DailyInterestSpreadsTheMonthlyRateOverThirtyDays)
{
    EXPECT_DOUBLE_EQ(CalculaJurosDiarios(30, 3, 1000), 30);
    EXPECT_DOUBLE_EQ(CalculaJurosDiarios(15, 3, 1000), CalculaJurosDiarios(30, 3, 1000) / 2);
    EXPECT_DOUBLE_EQ(CalculaJurosDiarios(0, 3, 1000), 0);
    EXPECT_NEAR(CalculaJurosDiarios(1, 2, 333.33), 0.222220, 1e-9); // not rounded
}

TEST(Money, PresentValueOfTheLastInstalments)
{
    // 100/1.02 + 100/1.0404 + 100/1.061208, each to 7 decimals, summed to 2.
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, -1, false, 100, 0.02), 288.39);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 3, true, 100, 0.02), 288.39);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 1, false, 100, 0.02), 94.23);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 2, false, 100, 0.02), 190.35);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(3, 0, false, 100, 0.02), 0);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(2, -1, false, 50, 0), 100);
    // A lot contract: ten instalments of 100,00 at 1 % a month.
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(10, 10, false, 100, 0.01), 947.13);
    // After the last 10 of 100 were paid early, settling from the 21st values the open 70 as
    // periods 11 to 80 of an 80-period schedule.
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(80, 70, false, 100, 0.01), 4541.69);
    EXPECT_DOUBLE_EQ(ValorPresenteParcelas(80, 70, false, 100, 0), 7000);
}

// Price tables whose rounded instalments must pay the debt off to the cent. Worked out
// apart in decimal: 150.000,00 at 1 % a month in 12 is 150.000,00 x 0,0888487887 =
// 13.327,318...: eleven instalments of 13.327,32 and a last one of 13.327,29, 159.927,81 in all
// (12 x 13.327,32 = 159.927,84 would overpay 0,03). At 0,8 % in 180: 179 of 1.575,40 and
// 1.575,79. At 0 %: 1.000,00 in three is 333,33, 333,33 and 333,34.
TEST(Money, PriceTablesAmortiseToTheCent)
{
    struct Case
    {
        double valor, taxa;
        int n;
        double parcela, ultima, total;
    } cases[] = {
        {150000, 1, 12, 13327.32, 13327.29, 159927.81},
        {150000, 0.8, 180, 1575.40, 1575.79, 283572.39},
        {1000, 0, 3, 333.33, 333.34, 1000},
        {600, 0, 6, 100, 100, 600},
    };
    for (const Case &c : cases) {
        const QList<double> parcelas = ParcelasPrice(c.valor, c.taxa, c.n);
        ASSERT_EQ(parcelas.size(), c.n);
        qint64 total = 0;
        for (int k = 0; k < c.n - 1; ++k)
            EXPECT_DOUBLE_EQ(parcelas[k], c.parcela) << c.valor << " " << c.taxa << " " << k;
        EXPECT_DOUBLE_EQ(parcelas.last(), c.ultima) << c.valor << " " << c.taxa;
        for (double p : parcelas)
            total += qRound64(p * 100);
        EXPECT_EQ(total, qRound64(c.total * 100)) << c.valor << " " << c.taxa;
        // The table in cents, each month's interest rounded half up: it ends at zero.
        qint64 saldo = qRound64(c.valor * 100);
        for (double p : parcelas) {
            const qint64 juros = qint64(std::floor(saldo * c.taxa / 100 + 0.5));
            saldo += juros - qRound64(p * 100);
        }
        EXPECT_EQ(saldo, 0) << c.valor << " " << c.taxa;
    }
    EXPECT_TRUE(ParcelasPrice(1000, 1, 0).isEmpty());
}

// A balance of a few cents takes only as many instalments as leave each at a cent or more.
// 0,05 at no interest in seven: 0,05 / 7 = 0,007 rounds to 0,01, six of them overpay and the
// seventh is -0,01; in five each is 0,01. At 1 % in six: 0,05 x 0,172548 = 0,0086 -> 0,01, the
// interest on five cents rounds to nothing, so five of 0,01 leave 0,00 for the sixth; in five:
// four of 0,01 and a last one of 0,01. 0,07 at 1 % in seven: 0,07 x 0,148628 -> 0,01, six of
// them and 0,01 last.
TEST(Money, APriceTableOfAFewCentsTakesOnlyInstalmentsOfACentOrMore)
{
    struct Case
    {
        double valor, taxa;
        int n, cabem;
    } cases[] = {
        {0.05, 0, 7, 5}, {0.05, 1, 7, 5}, {0.05, 1, 5, 5}, {0.07, 1, 7, 7},
        {1000, 1, 12, 12}, {0.004, 1, 3, 0}, {0, 1, 3, 0}, {-5, 1, 3, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MaximoParcelasPrice(c.valor, c.taxa, c.n), c.cabem)
            << c.valor << " " << c.taxa << " " << c.n;
        if (c.cabem > 0) {
            for (double p : ParcelasPrice(c.valor, c.taxa, c.cabem))
                EXPECT_GE(p, 0.01) << c.valor << " " << c.taxa;
        }
    }
    EXPECT_DOUBLE_EQ(ParcelasPrice(0.05, 0, 7).last(), -0.01);
}

TEST(Money, CuttingAndRounding)
{
    struct Case
    {
        double value;
        int decimals;
        const char *mode;
        double expected;
    } cases[] = {
        {1.239, 2, "T", 1.23},   {-1.239, 2, "T", -1.23}, {5, 2, "T", 5},
        {0.29, 2, "T", 0.29},    {1.999, 0, "T", 1},      {1.2, 3, "T", 1.2},
        {1.239, 2, "a", 1.23},   {1.235, 2, "A", 1.24},   {-1.235, 2, "A", -1.24},
        {2.5, 0, "A", 3},        {-2.5, 0, "A", -3},      {1.234, 2, "A", 1.23},
        {0.0000012345, 7, "T", 0.0000012},
        // Decimal ties as typed round away from zero, whatever their binary neighbours:
        // 1.005 is stored as 1.00499999999999989..., 2.675 as 2.67499999999999982...
        {1.005, 2, "A", 1.01},   {2.675, 2, "A", 2.68},   {1.115, 2, "A", 1.12},
        {-1.005, 2, "A", -1.01}, {0.125, 2, "A", 0.13},   {1.0049, 2, "A", 1.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ArredondaOuTrunca(c.value, c.decimals, c.mode), c.expected)
            << c.value << " " << c.decimals << " " << c.mode;
    EXPECT_DOUBLE_EQ(TruncaValor(19.999, 2), 19.99);
    // Cut, not rounded, but not below what the amounts make: 100,00 paid on 97,40 is 2,60 of
    // change (in binary 2.5999999999999943), and 2,00 of 3,00 is 66,66 %.
    EXPECT_DOUBLE_EQ(TruncaValor(100 - 97.40, 2), 2.60);
    EXPECT_DOUBLE_EQ(TruncaValor(2.0 / 3.0 * 100, 2), 66.66);
    EXPECT_DOUBLE_EQ(TruncaValor(0.1 + 0.2, 1), 0.3);
}

TEST(Money, AmountsInWordsForReceipts)
{
    struct Case
    {
        double value;
        const char *words;
    } cases[] = {
        {0, "zero"},
        {1, "UM REAL"},
        {3, "TRES REAIS"},
        {100, "CEM REAIS"},
        {121, "CENTO E VINTE E UM REAIS"},
        {1000, "UM MIL REAIS"},
        {1001, "UM MIL, UM REAL"},
        {1100, "UM MIL, CEM REAIS"},
        {1000000, "UM MILHãO DE REAIS"},
        {2000000, "DOIS MILHõES DE REAIS"},
        {1000000001, "UM BILHãO, UM REAL"},
        {0.5, "CINQUENTA CENTAVOS"},
        {0.01, "UM CENTAVO"},
        {1.25, "UM REAL E VINTE E CINCO CENTAVOS"},
        {1234567.89, "UM MILHãO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E SETE "
                     "REAIS E OITENTA E NOVE CENTAVOS"},
        {1.999, "DOIS REAIS"},
        {-150, "CENTO E CINQUENTA REAIS"},
        {999999999999999, "NOVECENTOS E NOVENTA E NOVE TRILHõES, NOVECENTOS E NOVENTA E NOVE "
                          "BILHõES, NOVECENTOS E NOVENTA E NOVE MILHõES, NOVECENTOS E NOVENTA E "
                          "NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS"},
        {1e15, "Erro: valor superior a 999 trilhões."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValorPorExtenso(c.value), QString::fromUtf8(c.words)) << c.value;
}

TEST(Money, AmountsInWordsForCheques)
{
    struct Case
    {
        double value;
        const char *words;
    } cases[] = {
        {1000000.50, "UM MILHÃO DE REAIS E CINQÜENTA CENTAVOS "},
        {100, "CEM REAIS "},
        {101, "CENTO E UM REAIS "},
        {1, "UM REAL "},
        {1001, "UM MIL E UM REAIS "},
        {2500, "DOIS MIL E QUINHENTOS REAIS "},
        {1000.05, "UM MIL REAIS E CINCO CENTAVOS "},
        {1234567.89, "UM MILHÃO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E SETE "
                     "REAIS E OITENTA E NOVE CENTAVOS "},
        {0.5, "CINQÜENTA CENTAVOS "},
        // Two-decimal amounts read as typed, not as their binary neighbour a cent below.
        {0.03, "TRÊS CENTAVOS "},
        {10.07, "DEZ REAIS E SETE CENTAVOS "},
        {19.999, "DEZENOVE REAIS E NOVENTA E NOVE CENTAVOS "},
        {0.001, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValorPorExtensoCheque(c.value), QString::fromUtf8(c.words)) << c.value;
}
