#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The arithmetic of purchase orders: line totals, the order's totals, the billing forecast and
// the search counters. Pure functions, so the screen and the services share one set of rules.
namespace PedidoCompra {

// A line's total: quantity q in a unit of multiplier m at price p per base unit, less the
// discount d and plus the surcharge a per base unit.
double TotalLinha(double q, double m, double p, double d, double a);

// What a line keeps once its total has been left: either a discount or a surcharge per base
// unit (the larger minus the smaller), never both, and the total they give.
struct LinhaAjustada
{
    double desconto = 0;
    double acrescimo = 0;
    double total = 0;
};
LinhaAjustada AjustarLinha(double q, double m, double p, double d, double a);

// The money columns a written line carries: rates over the line's gross value and amounts of
// the whole line, each rounded to two places.
struct ValoresLinha
{
    double taxaDesconto = 0;
    double valorDesconto = 0;
    double taxaAcrescimo = 0;
    double valorAcrescimo = 0;
};
ValoresLinha ValoresDaLinha(double q, double m, double p, double d, double a);

// The billing date an expected delivery gives: days 1-10 bill on the 20th, 11-20 on the 30th
// (the month's last day when shorter), 21-31 on the 10th of the following month.
QDate DataFaturamentoPelaEntrega(const QDate &previsaoEntrega);

// One planned instalment of the billing forecast.
struct ParcelaPrevista
{
    int parcela = 0;
    int parcelaDe = 0;
    QDate vencimento;
    double valor = 0;
};
// The forecast of a total in n instalments: equal shares rounded to two places, the rounding
// difference on the first; due on the billing date's day in successive calendar months
// (clamped to the month's end, so 30/01 gives 30/01, 28/02 or 29/02, 30/03).
QList<ParcelaPrevista> PrevisaoFaturamento(double total, int n, const QDate &dataFaturamento);

// A line as the totals read it (the unit's multiplier m comes with it).
struct LinhaTotais
{
    double quantidade = 0;
    double multiplicador = 1;
    double valorUnitario = 0;
    double precoCusto = 0;
    double valorIpi = 0;
    double valorDesconto = 0;
    double valorAcrescimo = 0;
};
// The order header values the totals read.
struct CabecalhoTotais
{
    double valorDesconto = 0;
    double valorAcrescimo = 0;
    double valorFrete = 0;
};
struct TotaisPedido
{
    double pecas = 0;
    double custo = 0;
    double bruto = 0;
    double ipi = 0;
    double descontoItens = 0;
    double acrescimoItens = 0;
    double taxaDesconto = 0;  // (order discount + item discounts) over gross, cut to 2 places
    double taxaAcrescimo = 0; // likewise for surcharges
    double liquido = 0;
    double margem = 0; // (net / cost - 1) x 100; 0 without cost
};
// An order without lines (gross 0) carries rates of 0.
TotaisPedido CalcularTotais(const QList<LinhaTotais> &linhas, const CabecalhoTotais &cabecalho);

// The order discount or surcharge dialog's choice.
enum class OperacaoDescAcresc {
    DescontoDinheiro,
    DescontoPercentual,
    AcrescimoDinheiro,
    AcrescimoPercentual,
    Nenhuma,
    Cancelar
};
struct DescAcrescPedido
{
    double valorDesconto = 0;
    double taxaDesconto = 0;
    double valorAcrescimo = 0;
    double taxaAcrescimo = 0;
    QString recusa; // the refusal's message; empty when accepted
};
DescAcrescPedido AplicarDescAcresc(OperacaoDescAcresc op, double v, double bruto, double liquido);

// The search counters: every row and the rows not settled, with gross and net sums (the net
// sum adds the order's total, which is already net).
struct LinhaContador
{
    double valorTotalProdutos = 0;
    double valorTotalNota = 0;
    bool saldado = false;
};
struct Contadores
{
    int quantidade = 0;
    double bruto = 0;
    double liquido = 0;
    int quantidadeNaoSaldado = 0;
    double brutoNaoSaldado = 0;
    double liquidoNaoSaldado = 0;
};
Contadores CalcularContadores(const QList<LinhaContador> &linhas);

// The part of a line that a partial export sends: the growth of the delivered quantity and the
// line's values in that proportion (rates kept).
struct ParteExportada
{
    double quantidade = 0;
    double valorTotal = 0;
    double valorDesconto = 0;
    double valorAcrescimo = 0;
    double valorIpi = 0;
    double valorIcms = 0;
    double baseIcms = 0;
    double valorPis = 0;
    double valorCofins = 0;
    double valorIssqn = 0;
    double valorIcmsSt = 0;
};
struct LinhaExportavel
{
    double quantidade = 0;
    double valorTotal = 0;
    double valorDesconto = 0;
    double valorAcrescimo = 0;
    double valorIpi = 0;
    double valorIcms = 0;
    double baseIcms = 0;
    double valorPis = 0;
    double valorCofins = 0;
    double valorIssqn = 0;
    double valorIcmsSt = 0;
};
// Nothing when the delivered quantity did not grow.
std::optional<ParteExportada> ParteDaEntrega(const LinhaExportavel &linha, double entregueAntes,
                                             double entregueAgora);

} // namespace PedidoCompra
