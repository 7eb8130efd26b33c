/*
 * Checks the purchase order arithmetic with literal inputs and no database: line totals, billing
 * dates, instalments, order totals, search counters and the share of a partial delivery. The tests
 * are independent of one another and call free functions of PedidoCompra that return their results
 * in small structs. Several run a table of cases through one function. EXPECT_NEAR is used for
 * results that may carry a floating-point remainder.
 */
#include "support/Printers.h"

#include "products/purchasing/PedidoCompraCalculos.h"

#include <gtest/gtest.h>

using namespace PedidoCompra;

// The arguments are quantity, units per package, unit price, and discount and surcharge per unit:
// 2 x 12 x (1.50 - 0.10) = 33.60.
TEST(PurchaseOrderLines, TotalAndWrittenValues)
{
    // 2 boxes of 12 at 1.50 with 0.10 off per unit.
    EXPECT_NEAR(TotalLinha(2, 12, 1.50, 0.10, 0), 33.60, 1e-9);
    // The values cover the whole line, 24 x 0.10 = 2.40. The rate is taken on the price before
    // discount, 2.40 / 36.00 = 6.666..., and is rounded to 6.67.
    const ValoresLinha v = ValoresDaLinha(2, 12, 1.50, 0.10, 0);
    EXPECT_DOUBLE_EQ(v.valorDesconto, 2.40);
    EXPECT_DOUBLE_EQ(v.taxaDesconto, 6.67);
    EXPECT_DOUBLE_EQ(v.valorAcrescimo, 0);
    EXPECT_DOUBLE_EQ(v.taxaAcrescimo, 0);
    // A surcharge on a single unit.
    const ValoresLinha s = ValoresDaLinha(3, 1, 10, 0, 0.5);
    // 3 x 0.50 = 1.50, which is 5% of the 30.00 before the surcharge.
    EXPECT_DOUBLE_EQ(s.valorAcrescimo, 1.50);
    EXPECT_DOUBLE_EQ(s.taxaAcrescimo, 5.00);
    // No price: no rate, no division by zero.
    EXPECT_DOUBLE_EQ(ValoresDaLinha(1, 1, 0, 0, 0).taxaDesconto, 0);
}

// After the adjustment at most one of the two is left. With 0.10 off and 0.30 on, 0.20 of
// surcharge remains and the total is 24 x 1.70 = 40.80.
TEST(PurchaseOrderLines, LeavingTheTotalKeepsEitherDiscountOrSurcharge)
{
    struct Case
    {
        double d, a;
        double desconto, acrescimo, total;
    } cases[] = {
        {0.10, 0, 0.10, 0, 33.60},    // stays
        {0.10, 0.30, 0, 0.20, 40.80}, // the larger minus the smaller
        {0.30, 0.10, 0.20, 0, 31.20},
        {0, 0, 0, 0, 36.00},
    };
    for (const Case &c : cases) {
        const LinhaAjustada r = AjustarLinha(2, 12, 1.50, c.d, c.a);
        EXPECT_NEAR(r.desconto, c.desconto, 1e-9) << c.d << " " << c.a;
        EXPECT_NEAR(r.acrescimo, c.acrescimo, 1e-9) << c.d << " " << c.a;
        EXPECT_NEAR(r.total, c.total, 1e-9) << c.d << " " << c.a;
    }
}

// Deliveries on days 5 and 10 bill on the 20th, and on day 15 on the 30th or the last day of
// February. From day 21 on they bill on the 10th of the next month, which may be in the next year.
TEST(PurchaseOrderDates, BillingDateFromTheExpectedDelivery)
{
    struct Case
    {
        QDate entrega, faturamento;
    } cases[] = {
        {{2025, 3, 5}, {2025, 3, 20}},   {{2025, 3, 10}, {2025, 3, 20}},
        {{2025, 3, 15}, {2025, 3, 30}},  {{2025, 2, 15}, {2025, 2, 28}},
        {{2024, 2, 15}, {2024, 2, 29}},  {{2025, 3, 25}, {2025, 4, 10}},
        {{2025, 12, 25}, {2026, 1, 10}}, {{2025, 3, 31}, {2025, 4, 10}}, // day 31 bills as 21-30
        {{2025, 1, 21}, {2025, 2, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataFaturamentoPelaEntrega(c.entrega), c.faturamento) << c.entrega.toString().toStdString();
    EXPECT_FALSE(DataFaturamentoPelaEntrega(QDate()).isValid());
}

// 100.00 in 3 gives 33.33 each and leaves 0.01, which goes to the first instalment.
TEST(PurchaseOrderForecast, SharesAndCalendarMonths)
{
    const QList<ParcelaPrevista> tres = PrevisaoFaturamento(100.00, 3, QDate(2025, 1, 30));
    ASSERT_EQ(tres.size(), 3);
    const double valores[] = {33.34, 33.33, 33.33};
    // Each due date is counted from the first one. Counted from the one before, the third would
    // fall on 28 March instead of the 30th.
    const QDate vencimentos[] = {{2025, 1, 30}, {2025, 2, 28}, {2025, 3, 30}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tres[i].parcela, i + 1);
        EXPECT_EQ(tres[i].parcelaDe, 3);
        EXPECT_DOUBLE_EQ(tres[i].valor, valores[i]);
        EXPECT_EQ(tres[i].vencimento, vencimentos[i]);
    }
    // Leap year; a single instalment carries the whole total.
    EXPECT_EQ(PrevisaoFaturamento(10, 2, QDate(2024, 1, 31))[1].vencimento, QDate(2024, 2, 29));
    const QList<ParcelaPrevista> uma = PrevisaoFaturamento(100.00, 1, QDate(2025, 5, 20));
    ASSERT_EQ(uma.size(), 1);
    EXPECT_DOUBLE_EQ(uma[0].valor, 100.00);
    EXPECT_EQ(uma[0].vencimento, QDate(2025, 5, 20));
    // A difference below the shares: 0.02 in 3 goes 0.00 + 0.01 + 0.01.
    const QList<ParcelaPrevista> pequena = PrevisaoFaturamento(0.02, 3, QDate(2025, 5, 20));
    // Each share rounds to 0.01, which adds up to 0.03, so the first instalment gives 0.01 back.
    EXPECT_DOUBLE_EQ(pequena[0].valor + pequena[1].valor + pequena[2].valor, 0.02);
    EXPECT_TRUE(PrevisaoFaturamento(100, 0, QDate(2025, 5, 20)).isEmpty());
}

// The fields of a line are quantity, units per package, price, cost, IPI, discount and surcharge.
// The second argument holds the order's discount, surcharge and freight.
TEST(PurchaseOrderTotals, GrossNetRatesAndMargin)
{
    // A line with a discount, one with a surcharge and a discount (the discount is ignored).
    const QList<LinhaTotais> linhas = {
        {2, 12, 1.50, 1.00, 0.50, 2.40, 0},
        {1, 1, 164.00, 100.00, 0, 5.00, 4.00},
    };
    const TotaisPedido t = CalcularTotais(linhas, {10.00, 0, 7.00});
    // Packages are counted, not units: 2 + 1, without the 12.
    EXPECT_DOUBLE_EQ(t.pecas, 3);
    EXPECT_DOUBLE_EQ(t.bruto, 200.00);
    EXPECT_DOUBLE_EQ(t.custo, 124.00);
    // The IPI is already a line value, so it is not multiplied by the quantity.
    EXPECT_DOUBLE_EQ(t.ipi, 0.50);
    EXPECT_DOUBLE_EQ(t.descontoItens, 2.40);
    EXPECT_DOUBLE_EQ(t.acrescimoItens, 4.00);
    EXPECT_DOUBLE_EQ(t.taxaDesconto, 6.2);  // 12.40 / 200, cut
    EXPECT_DOUBLE_EQ(t.taxaAcrescimo, 2.0); // 4.00 / 200
    // The net takes in the freight but not the IPI: 7.00 + 200.00 + 4.00 - 2.40 - 10.00 = 198.60.
    EXPECT_NEAR(t.liquido, 7.00 + 204.00 - 12.40, 1e-9);
    EXPECT_NEAR(t.margem, (198.60 / 124.00 - 1) * 100, 1e-9);

    // No cost: margin 0; no lines: rates 0, net is the freight.
    EXPECT_DOUBLE_EQ(CalcularTotais({{1, 1, 10, 0, 0, 0, 0}}, {}).margem, 0);
    const TotaisPedido vazio = CalcularTotais({}, {0, 0, 3.00});
    // The gross is 0 here, so the rate must not be divided by it.
    EXPECT_DOUBLE_EQ(vazio.taxaDesconto, 0);
    EXPECT_DOUBLE_EQ(vazio.liquido, 3.00);
}

// An amount yields its rate and a rate its amount, both on a subtotal of 200.00. A refusal comes
// back as text with every value at 0, and Cancelar and Nenhuma ignore the 50 passed to them.
TEST(PurchaseOrderTotals, OrderDiscountOrSurcharge)
{
    using Op = OperacaoDescAcresc;
    struct Case
    {
        Op op;
        double v;
        double vDesc, pDesc, vAcr, pAcr;
        const char *recusa;
    } cases[] = {
        {Op::DescontoDinheiro, 10.00, 10.00, 5.00, 0, 0, ""},
        {Op::DescontoDinheiro, 200.00, 0, 0, 0, 0,
         "Desconto não pode ser superior ou igual ao valor do Sub-Total."},
        {Op::DescontoDinheiro, 0, 0, 0, 0, 0, "Valor zerado ou negativo. Operação não realizada."},
        {Op::DescontoPercentual, 99, 198.00, 99, 0, 0, ""},
        {Op::DescontoPercentual, 99.5, 0, 0, 0, 0, "Desconto não pode ser superior a 100%."},
        {Op::DescontoPercentual, -1, 0, 0, 0, 0, "Valor zerado ou negativo. Operação não realizada."},
        {Op::AcrescimoDinheiro, 30.00, 0, 0, 30.00, 15.00, ""},
        {Op::AcrescimoPercentual, 2.5, 0, 0, 5.00, 2.5, ""},
        {Op::AcrescimoPercentual, 0, 0, 0, 0, 0, "Valor zerado ou negativo. Operação não realizada."},
        {Op::Cancelar, 50, 0, 0, 0, 0, ""},
        {Op::Nenhuma, 50, 0, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const DescAcrescPedido r = AplicarDescAcresc(c.op, c.v, 200.00, 200.00);
        // Names the failing case, since the cases share the same assertions.
        const auto where = QString("op %1 v %2").arg(int(c.op)).arg(c.v).toStdString();
        EXPECT_DOUBLE_EQ(r.valorDesconto, c.vDesc) << where;
        EXPECT_DOUBLE_EQ(r.taxaDesconto, c.pDesc) << where;
        EXPECT_DOUBLE_EQ(r.valorAcrescimo, c.vAcr) << where;
        EXPECT_DOUBLE_EQ(r.taxaAcrescimo, c.pAcr) << where;
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.recusa)) << where;
    }
}

// A row holds gross, net and whether it is settled. Settled rows count in the general totals only,
// and the net is added as given: 45.00 + 22.00 = 67.00.
TEST(PurchaseOrderTotals, SearchCountersAddTheNetTotalAsItIs)
{
    const Contadores saldado = CalcularContadores({{50.00, 45.00, true}});
    EXPECT_EQ(saldado.quantidade, 1);
    EXPECT_DOUBLE_EQ(saldado.bruto, 50.00);
    EXPECT_DOUBLE_EQ(saldado.liquido, 45.00);
    EXPECT_EQ(saldado.quantidadeNaoSaldado, 0);
    EXPECT_DOUBLE_EQ(saldado.brutoNaoSaldado, 0);
    EXPECT_DOUBLE_EQ(saldado.liquidoNaoSaldado, 0);

    const Contadores dois = CalcularContadores({{50.00, 45.00, true}, {20.00, 22.00, false}});
    EXPECT_EQ(dois.quantidade, 2);
    EXPECT_DOUBLE_EQ(dois.liquido, 67.00);
    EXPECT_EQ(dois.quantidadeNaoSaldado, 1);
    EXPECT_DOUBLE_EQ(dois.brutoNaoSaldado, 20.00);
    EXPECT_DOUBLE_EQ(dois.liquidoNaoSaldado, 22.00);
}

TEST(PurchaseOrderExport, ShareOfAPartialDelivery)
{
    // 2 boxes of 12 at 33.60 after 2.40 off; one box arrives, then the second.
    const LinhaExportavel linha{2, 33.60, 2.40, 0, 1.00, 6.05, 33.60};
    // The last two arguments are the quantity delivered before and now. Going from 0 to 1 of 2
    // takes half of each value, for example 2.40 / 2 = 1.20 of discount.
    const auto primeira = ParteDaEntrega(linha, 0, 1);
    ASSERT_TRUE(primeira);
    EXPECT_DOUBLE_EQ(primeira->quantidade, 1);
    EXPECT_DOUBLE_EQ(primeira->valorTotal, 16.80);
    EXPECT_DOUBLE_EQ(primeira->valorDesconto, 1.20);
    EXPECT_DOUBLE_EQ(primeira->valorIpi, 0.50);
    EXPECT_DOUBLE_EQ(primeira->baseIcms, 16.80);
    // The share covers the growth from 1 to 2, not the accumulated 2.
    const auto segunda = ParteDaEntrega(linha, 1, 2);
    ASSERT_TRUE(segunda);
    EXPECT_DOUBLE_EQ(segunda->quantidade, 1);
    // Nothing grew: nothing goes.
    EXPECT_FALSE(ParteDaEntrega(linha, 1, 1));
    EXPECT_FALSE(ParteDaEntrega(linha, 2, 1));
}
