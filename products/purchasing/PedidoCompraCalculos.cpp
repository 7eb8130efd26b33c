/*
 * Does the arithmetic of purchase orders: line totals, order totals, discounts and surcharges,
 * instalments, billing dates, list counters and the share of a partial delivery. The functions
 * keep no state and touch no database or widget; they take plain values and return a new result,
 * so they can be called in any order. Amounts are mostly brought to two decimals by duasCasas,
 * while several percentages are cut by TruncaValor, and the point at which that happens affects
 * the cents.
 */
#include "products/purchasing/PedidoCompraCalculos.h"

#include "core/Money.h"

#include <cmath>

namespace PedidoCompra {

namespace {

// Keeps mode "A" in one place for this file. TruncaValor is a separate choice made by some
// callers, so the two are not interchangeable.
double duasCasas(double v)
{
    return ArredondaOuTrunca(v, 2, QStringLiteral("A"));
}

// The day of a month, lowered to the month's last day when the month is shorter.
QDate diaNoMes(int ano, int mes, int dia)
{
    const QDate primeiro(ano, mes, 1);
    // Day 30 asked for in February becomes 28, or 29 in a leap year.
    return QDate(ano, mes, qMin(dia, primeiro.daysInMonth()));
}

} // namespace

// Discount and surcharge are amounts per unit, applied to the price before multiplying: q 2, m 3,
// p 10, d 1, a 0 gives 6 * 9 = 54. The result is not rounded.
double TotalLinha(double q, double m, double p, double d, double a)
{
    return q * m * (p - d + a);
}

// Nets a discount against a surcharge while keeping the line total. With q 2, m 1, p 10, d 3, a 1
// the total is 16 against 20 unadjusted, so the discount becomes 4 / 2 = 2 and the surcharge 0.
LinhaAjustada AjustarLinha(double q, double m, double p, double d, double a)
{
    LinhaAjustada r{d, a, TotalLinha(q, m, p, d, a)};
    const double base = q * m;
    // Without a quantity or multiplier there is nothing to divide by, so both amounts return as
    // given with a total of zero.
    if (base == 0)
        return r;
    const double semAjuste = base * p;
    if (r.total < semAjuste) {
        r.desconto = (semAjuste - r.total) / base;
        r.acrescimo = 0;
    } else if (r.total > semAjuste) {
        r.desconto = 0;
        r.acrescimo = (r.total - semAjuste) / base;
    }
    r.total = TotalLinha(q, m, p, r.desconto, r.acrescimo);
    return r;
}

// Converts per-unit amounts into line amounts and percentages of the gross: q 2, m 3, p 10, d 1
// gives a discount of 6 on 60, a rate of 10. The rates start from the unrounded product, not from
// the rounded amount.
ValoresLinha ValoresDaLinha(double q, double m, double p, double d, double a)
{
    ValoresLinha v;
    const double bruto = q * m * p;
    v.valorDesconto = duasCasas(q * m * d);
    v.valorAcrescimo = duasCasas(q * m * a);
    if (bruto != 0) {
        v.taxaDesconto = duasCasas(q * m * d / bruto * 100);
        v.taxaAcrescimo = duasCasas(q * m * a / bruto * 100);
    }
    return v;
}

// Delivery up to the 10th bills on the 20th, up to the 20th on the 30th or the month's last day,
// and later on the 10th of the next month. An invalid date gives an invalid date.
QDate DataFaturamentoPelaEntrega(const QDate &previsaoEntrega)
{
    if (!previsaoEntrega.isValid())
        return {};
    const int dia = previsaoEntrega.day();
    const int ano = previsaoEntrega.year();
    const int mes = previsaoEntrega.month();
    if (dia <= 10)
        return diaNoMes(ano, mes, 20);
    if (dia <= 20)
        return diaNoMes(ano, mes, 30);
    // Stepping from day 1 avoids clipping at short months and carries December into January of the
    // next year.
    const QDate seguinte = QDate(ano, mes, 1).addMonths(1);
    return diaNoMes(seguinte.year(), seguinte.month(), 10);
}

QList<ParcelaPrevista> PrevisaoFaturamento(double total, int n, const QDate &dataFaturamento)
{
    QList<ParcelaPrevista> parcelas;
    if (n < 1)
        return parcelas;
    const double valor = duasCasas(total / n);
    // What the equal shares miss goes to the first instalment: 100 in 3 gives 33.33 each, 0.01
    // left over, so 33.34, 33.33 and 33.33. The difference is negative when the share was rounded
    // up.
    const double diferenca = duasCasas(total - n * valor);
    for (int i = 0; i < n; ++i) {
        ParcelaPrevista p;
        p.parcela = i + 1;
        p.parcelaDe = n;
        // Stepping from the billing date itself keeps its day after a short month.
        p.vencimento = dataFaturamento.addMonths(i);
        p.valor = i == 0 ? duasCasas(valor + diferenca) : valor;
        parcelas.append(p);
    }
    return parcelas;
}

TotaisPedido CalcularTotais(const QList<LinhaTotais> &linhas, const CabecalhoTotais &cabecalho)
{
    TotaisPedido t;
    for (const LinhaTotais &l : linhas) {
        t.pecas += l.quantidade;
        t.custo += l.precoCusto * l.multiplicador * l.quantidade;
        t.bruto += l.valorUnitario * l.multiplicador * l.quantidade;
        t.ipi += l.valorIpi;
        // A line with a surcharge carries no discount.
        if (l.valorAcrescimo > 0)
            t.acrescimoItens += l.valorAcrescimo;
        else
            t.descontoItens += l.valorDesconto;
    }
    // The rates use the gross before it is rounded below, and a zero gross skips the division.
    if (t.bruto != 0) {
        t.taxaDesconto = TruncaValor((cabecalho.valorDesconto + t.descontoItens) / t.bruto * 100, 2);
        t.taxaAcrescimo =
            TruncaValor((cabecalho.valorAcrescimo + t.acrescimoItens) / t.bruto * 100, 2);
    }
    t.bruto = duasCasas(t.bruto);
    t.custo = duasCasas(t.custo);
    // Net is built from the rounded gross plus freight and surcharges, less discounts; the IPI sum
    // stays outside it. Gross 100, freight 10 and discounts 10 give 100, and over a cost of 80 the
    // margin is 25.
    t.liquido = cabecalho.valorFrete + (cabecalho.valorAcrescimo + t.bruto + t.acrescimoItens)
                - (t.descontoItens + cabecalho.valorDesconto);
    t.margem = t.custo != 0 ? (t.liquido / t.custo - 1) * 100 : 0;
    return t;
}

// A refused value only fills recusa; an accepted one sets an amount and its rate, each derived
// from the other over liquido. A discount of 50 on 200 gives 25 percent, and 10 percent of 250
// gives 25.
DescAcrescPedido AplicarDescAcresc(OperacaoDescAcresc op, double v, double bruto, double liquido)
{
    DescAcrescPedido r;
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    const auto taxaSobre = [&](double valor) {
        return liquido != 0 ? TruncaValor(valor / liquido * 100, 2) : 0.0;
    };
    switch (op) {
    case OperacaoDescAcresc::DescontoDinheiro:
        // The ceiling for a cash discount is bruto, whereas its rate is taken over liquido.
        if (v >= bruto)
            r.recusa = QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total.");
        else if (v <= 0)
            r.recusa = zerado;
        else {
            r.valorDesconto = v;
            r.taxaDesconto = taxaSobre(v);
        }
        break;
    case OperacaoDescAcresc::DescontoPercentual:
        if (v > 99)
            r.recusa = QStringLiteral("Desconto não pode ser superior a 100%.");
        else if (v <= 0)
            r.recusa = zerado;
        else {
            r.taxaDesconto = v;
            r.valorDesconto = TruncaValor(v / 100 * liquido, 2);
        }
        break;
    case OperacaoDescAcresc::AcrescimoDinheiro:
        if (v <= 0)
            r.recusa = zerado;
        else {
            r.valorAcrescimo = v;
            r.taxaAcrescimo = taxaSobre(v);
        }
        break;
    case OperacaoDescAcresc::AcrescimoPercentual:
        if (v <= 0)
            r.recusa = zerado;
        else {
            r.taxaAcrescimo = v;
            r.valorAcrescimo = TruncaValor(v / 100 * liquido, 2);
        }
        break;
    case OperacaoDescAcresc::Nenhuma:
    case OperacaoDescAcresc::Cancelar:
        break;
    }
    return r;
}

// Unsettled orders count in both groups: 100 settled and 50 unsettled give a bruto of 150 and a
// brutoNaoSaldado of 50.
Contadores CalcularContadores(const QList<LinhaContador> &linhas)
{
    Contadores c;
    for (const LinhaContador &l : linhas) {
        ++c.quantidade;
        c.bruto += l.valorTotalProdutos;
        c.liquido += l.valorTotalNota;
        if (!l.saldado) {
            ++c.quantidadeNaoSaldado;
            c.brutoNaoSaldado += l.valorTotalProdutos;
            c.liquidoNaoSaldado += l.valorTotalNota;
        }
    }
    return c;
}

// Takes only the growth since the previous delivery: a line of 10 worth 200, going from 4 to 7
// delivered, yields quantity 3 and total 60. An unchanged or lowered delivery yields nothing, as
// does a line without a positive quantity.
std::optional<ParteExportada> ParteDaEntrega(const LinhaExportavel &linha, double entregueAntes,
                                             double entregueAgora)
{
    const double crescimento = entregueAgora - entregueAntes;
    if (crescimento <= 0 || linha.quantidade <= 0)
        return std::nullopt;
    const double fracao = crescimento / linha.quantidade;
    ParteExportada p;
    p.quantidade = crescimento;
    p.valorTotal = duasCasas(linha.valorTotal * fracao);
    p.valorDesconto = duasCasas(linha.valorDesconto * fracao);
    p.valorAcrescimo = duasCasas(linha.valorAcrescimo * fracao);
    p.valorIpi = duasCasas(linha.valorIpi * fracao);
    p.valorIcms = duasCasas(linha.valorIcms * fracao);
    p.baseIcms = duasCasas(linha.baseIcms * fracao);
    p.valorPis = duasCasas(linha.valorPis * fracao);
    p.valorCofins = duasCasas(linha.valorCofins * fracao);
    p.valorIssqn = duasCasas(linha.valorIssqn * fracao);
    p.valorIcmsSt = duasCasas(linha.valorIcmsSt * fracao);
    return p;
}

} // namespace PedidoCompra
