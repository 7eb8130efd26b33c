/*
 * Checks the price arithmetic and the tax code handling as plain function calls, with no database
 * or screen. Most tests walk a table of cases and print a case's inputs when it fails. Prices go
 * in as Brazilian text (decimal comma) and come back either as formatted text for an edit or as an
 * unrounded double. The tax code tests follow a code in both directions, composed from origin and
 * situation and split back into them.
 */
#include "support/Printers.h"

#include "platform/Exceptions.h"
#include "products/registry/ProductPricing.h"
#include "products/registry/ProductTaxCode.h"

#include <gtest/gtest.h>

using namespace ProductPricing;

// A mark-up is sale / divisor * 100 - 100: 15 over a purchase of 10 gives 50, over a cost of 12
// gives 25. The two texts are cleared together, while markupGravado looks at sale and cost alone.
// That is why a purchase of 0,00 shows 0,00 % twice and still yields 25.
TEST(ProductPricing, MarkupsOverPurchaseAndCost)
{
    struct Case
    {
        const char *venda, *compra, *custo;
        const char *margem, *margemCusto;
        // Unrounded, unlike the two-decimal texts: 100 over 60 is 66.666... here and 66,67 % in
        // the edit.
        double gravado;
    } cases[] = {
        {"15,00", "10,00", "12,00", "50,00 %", "25,00 %", 25},
        {"100,00", "80,00", "60,00", "25,00 %", "66,67 %", 66.666666666666667},
        {"0,00", "10,00", "10,00", "-100,00 %", "-100,00 %", -100},
        // A zero divisor or a text that is not a number clears both edits.
        {"15,00", "0,00", "12,00", "0,00 %", "0,00 %", 25},
        {"15,00", "10,00", "0,00", "0,00 %", "0,00 %", 0},
        {"", "10,00", "12,00", "0,00 %", "0,00 %", 0},
        {"15,00", "10,00", "abc", "0,00 %", "0,00 %", 0},
    };
    for (const Case &c : cases) {
        const Markups m = markups(c.venda, c.compra, c.custo);
        EXPECT_EQ(m.margem, c.margem) << c.venda << " " << c.compra << " " << c.custo;
        EXPECT_EQ(m.margemCusto, c.margemCusto) << c.venda << " " << c.compra << " " << c.custo;
        EXPECT_DOUBLE_EQ(markupGravado(c.venda, c.custo), c.gravado) << c.venda << " " << c.custo;
    }
}

// Cost plus margin: 10,00 with 30 gives 10 * 1.30 = 13. A cost of zero is a valid input and
// suggests 0; an empty cost text or an absent margin suggests nothing, so a caller has to test the
// optional before reading it.
TEST(ProductPricing, SalePriceSuggestedFromTheMargin)
{
    EXPECT_DOUBLE_EQ(*precoVendaSugerido("10,00", 30.0), 13);
    EXPECT_DOUBLE_EQ(*precoVendaSugerido("0,00", 30.0), 0);
    EXPECT_DOUBLE_EQ(*precoVendaSugerido("1234,5", 0.0), 1234.5);
    EXPECT_FALSE(precoVendaSugerido("", 30.0));
    EXPECT_FALSE(precoVendaSugerido("10,00", std::nullopt));
}

// The discount comes off the sale price first, and the mark-up is then taken on what remains: 100
// less 10 % is 90, and 90 over a cost of 60 is 50 %. In the last case the price is 0, so the
// mark-up is -100 %, and with no base the difference comes out as 0 - (-100) = 100,00 %.
TEST(ProductPricing, DiscountSimulations)
{
    struct Case
    {
        double precoVenda, desconto;
        const char *custo;
        std::optional<double> base;
        const char *preco, *diferenca, *margem, *diferencaMarkups;
    } cases[] = {
        // Sale 100, cost 60, VIP 10: the base mark-up 66,67 % less the VIP one, 50,00 %.
        {100, 10, "60,00", 100.0 / 60 * 100 - 100, "R$ 90,00", "R$ 10,00  -  10,00 %",
         "50,00 %", "16,67 %"},
        {200, 0, "100,00", 100.0, "R$ 200,00", "R$ 0,00  -  0,00 %", "100,00 %", "0,00 %"},
        // Without a cost there is no mark-up: the price is not shown, the difference is.
        {100, 10, "0,00", std::nullopt, "0", "R$ 10,00  -  10,00 %", "0", "0"},
        // A product without a sale price has no percentage of difference.
        {0, 10, "10,00", std::nullopt, "R$ 0,00", "R$ 0,00  -  0,00 %", "-100,00 %",
         "100,00 %"},
    };
    for (const Case &c : cases) {
        const Simulacao s = simular(c.precoVenda, c.desconto, c.custo, c.base);
        EXPECT_EQ(s.preco, c.preco) << c.precoVenda << " " << c.desconto;
        EXPECT_EQ(s.diferenca, c.diferenca) << c.precoVenda << " " << c.desconto;
        EXPECT_EQ(s.margem, c.margem) << c.precoVenda << " " << c.desconto;
        EXPECT_EQ(s.diferencaMarkups, c.diferencaMarkups) << c.precoVenda << " " << c.desconto;
    }
}

// valorVip drops the currency sign and adds the thousands point. descontoVipDoValor goes the other
// way, from value to percentage: (100 - 80) / 100 gives 20. A sale price of zero or an empty value
// gives 0 instead of a division by zero or an error.
TEST(ProductPricing, VipValueAndTheDiscountItGives)
{
    EXPECT_EQ(valorVip("R$ 90,00"), "90,00");
    EXPECT_EQ(valorVip("R$ 1234,56"), "1.234,56");
    EXPECT_EQ(valorVip("0"), "0,00");
    EXPECT_DOUBLE_EQ(descontoVipDoValor("80,00", 100), 20);
    EXPECT_DOUBLE_EQ(descontoVipDoValor("80,00", 0), 0);
    EXPECT_DOUBLE_EQ(descontoVipDoValor("", 100), 0);
}

// The situation takes at least two digits after the origin, so 0 and 0 make 000, while a
// three-digit one such as 500 is kept whole and makes 2500.
TEST(ProductTaxCode, ComposingAndSplittingTheCodeOfSale)
{
    struct Compor
    {
        const char *origem;
        int situacao;
        const char *cst;
    } compostos[] = {{"0", 0, "000"}, {"0", 20, "020"}, {"2", 500, "2500"}, {"1", 102, "1102"}};
    for (const Compor &c : compostos)
        EXPECT_EQ(ProductTaxCode::compor(c.origem, c.situacao), c.cst);

    struct Decompor
    {
        const char *digitado;
        int origem, situacao;
        const char *cst;
    } decompostos[] = {{"041", 0, 41, "041"}, {"5", 5, 0, "500"},     {"1102", 1, 102, "1102"},
                       {"020", 0, 20, "020"}, {"3 60", 3, 60, "360"}, {"0000", 0, 0, "000"}};
    for (const Decompor &d : decompostos) {
        // The first digit is the origin and the rest the situation, so 5 alone becomes 500 and the
        // space in 3 60 is dropped. The 99 is the current situation, which must not show up in a
        // result when something was typed.
        const ProductTaxCode::Partes p = ProductTaxCode::decompor(d.digitado, 99);
        EXPECT_TRUE(p.comOrigem) << d.digitado;
        EXPECT_EQ(p.origem, d.origem) << d.digitado;
        EXPECT_EQ(p.situacao, d.situacao) << d.digitado;
        EXPECT_EQ(p.cst, d.cst) << d.digitado;
    }
    // An empty code becomes the current situation alone, and the origin is left as it is.
    const ProductTaxCode::Partes vazio = ProductTaxCode::decompor("", 41);
    EXPECT_FALSE(vazio.comOrigem);
    EXPECT_EQ(vazio.cst, "41");
    // The key filter tested below lets the minus sign through, so a negative situation can reach
    // this function, which refuses it with an exception.
    EXPECT_THROW(ProductTaxCode::decompor("-20", 0), ConversionError);
}

// S and P both select the CSOSN list and differ in their label; R selects the other list. A regime
// that is not recognised is reported through conhecido, not by an exception.
TEST(ProductTaxCode, TheSituationListFollowsTheRegime)
{
    EXPECT_EQ(ProductTaxCode::regime("S").rotulo, "Empresa Optante : Simples Nacional.");
    EXPECT_TRUE(ProductTaxCode::regime("S").csosn);
    EXPECT_EQ(ProductTaxCode::regime("P").rotulo,
              "Empresa Optante : Simples Nacional Excesso Receita.");
    EXPECT_TRUE(ProductTaxCode::regime("P").csosn);
    EXPECT_EQ(ProductTaxCode::regime("R").rotulo, "Empresa Regime Normal.");
    EXPECT_FALSE(ProductTaxCode::regime("R").csosn);
    EXPECT_FALSE(ProductTaxCode::regime("").conhecido);
    for (QChar c : QStringLiteral("0123456789-"))
        EXPECT_TRUE(ProductTaxCode::teclaAceita(c)) << c.toLatin1();
    for (QChar c : QStringLiteral("aZ ,."))
        EXPECT_FALSE(ProductTaxCode::teclaAceita(c)) << c.toLatin1();
}
