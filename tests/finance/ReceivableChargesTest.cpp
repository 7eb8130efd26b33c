// The charges a receivable's payment proposes and the security limit on its date.
#include "finance/accounts/receivables/ReceivableCharges.h"

#include <gtest/gtest.h>

using namespace ReceivableCharges;

namespace {

const QDate kVenc(2026, 3, 10);

struct ChargeCase
{
    const char *name;
    int deslocamento; // payment date minus due date
    double juros, multa, desconto;
};

} // namespace

TEST(ReceivableCharges, GraceDaysAreCountedWholeOnBothSides)
{
    const Settings s{3, 2, 1.5, 3, 20};
    const ChargeCase cases[] = {
        {"on the due date", 0, 0, 0, 0},
        {"3 days late, within grace", 3, 0, 0, 0},
        {"4 days late: four days of interest and the full fine", 4, 4.00, 20.00, 0},
        {"3 days early, within grace", -3, 0, 0, 0},
        {"4 days early: four days of discount", -4, 0, 0, 2.00},
    };
    for (const ChargeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Proposal p = propor(1000, kVenc, kVenc.addDays(c.deslocamento), s);
        EXPECT_DOUBLE_EQ(p.juros, c.juros);
        EXPECT_DOUBLE_EQ(p.multa, c.multa);
        EXPECT_DOUBLE_EQ(p.desconto, c.desconto);
        EXPECT_EQ(p.dias, std::abs(c.deslocamento));
        EXPECT_EQ(p.taxaMulta, c.multa > 0 ? 2 : 0);
    }
}

TEST(ReceivableCharges, AmountsRoundHalfAwayAndRatesFollowTheBalance)
{
    // 45 days at 3 % a month on 1 000,00.
    EXPECT_DOUBLE_EQ(propor(1000, kVenc, kVenc.addDays(45), {3, 0, 0, 0, 20}).juros, 45.00);
    // 100,00 ten days late, 3 % and 2 %: 1,00 and 2,00, so 103,00 is the most to pay.
    const Proposal p = propor(100, kVenc, kVenc.addDays(10), {3, 2, 0, 0, 20});
    EXPECT_DOUBLE_EQ(p.juros, 1.00);
    EXPECT_DOUBLE_EQ(p.multa, 2.00);
    EXPECT_DOUBLE_EQ(limitePagamento(100, p.juros, p.multa, p.desconto), 103.00);
    // Fee and other charges raise the cap only where the screen counts them.
    EXPECT_DOUBLE_EQ(limitePagamento(100, 1, 2, 0.5, 4, 5), 111.50);
    // 1 day at 1 % on 15,00 is 0,005: half away from zero gives 0,01.
    EXPECT_DOUBLE_EQ(propor(15, kVenc, kVenc.addDays(1), {1, 0, 0, 0, 20}).juros, 0.01);
    EXPECT_DOUBLE_EQ(taxaDoValor(1, 3), 33.3333);
    EXPECT_DOUBLE_EQ(taxaDoValor(2, 3), 66.6667);
    EXPECT_DOUBLE_EQ(taxaDoValor(5, 0), 0); // no balance: no rate
    EXPECT_DOUBLE_EQ(valorDaTaxa(2.5, 33.3), 0.83);
}

TEST(ReceivableCharges, EntryDialogKeepsAnAgreedDiscount)
{
    const Settings s{3, 2, 3, 0, 20};
    const Variant manter{true};
    // Late: the agreed discount stays while interest and fine are proposed.
    const Proposal late = propor(90, kVenc, kVenc.addDays(10), s, manter, 10);
    EXPECT_DOUBLE_EQ(late.desconto, 10);
    EXPECT_DOUBLE_EQ(late.juros, 0.90);
    EXPECT_DOUBLE_EQ(late.multa, 1.80);
    // Early: no discount is proposed over one already there.
    EXPECT_DOUBLE_EQ(propor(90, kVenc, kVenc.addDays(-10), s, manter, 10).desconto, 10);
    EXPECT_DOUBLE_EQ(propor(90, kVenc, kVenc.addDays(-10), s, manter, 0).desconto, 0.90);
    // Without the variant a fresh proposal ignores what the field held.
    EXPECT_DOUBLE_EQ(propor(90, kVenc, kVenc.addDays(10), s, {}, 10).desconto, 0);
}

TEST(ReceivableCharges, SecurityDaysPassAtTheLimitAndAskOneDayBeyond)
{
    const QDate hoje(2026, 5, 20);
    for (int sinal : {-1, 1}) {
        EXPECT_FALSE(exigeSenha(hoje.addDays(sinal * 20), hoje, 20));
        EXPECT_TRUE(exigeSenha(hoje.addDays(sinal * 21), hoje, 20));
    }
    EXPECT_FALSE(exigeSenha(hoje, hoje, 0));
    EXPECT_EQ(distanciaHoje(hoje.addDays(-21), hoje), 21);
}
