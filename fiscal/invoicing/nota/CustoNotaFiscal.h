#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The arithmetic of closing an entry nota: what each unit of an item really cost (its price
// with its share of the nota's expenses, freight, IPI and ICMS-ST, less the ICMS credit and
// the discounts) and how the payables are split into instalments. Money steps round to two
// places; a share whose divisor is zero is 0.
namespace CustoNotaFiscal {

// The nota's values that every item's cost shares.
struct Nota
{
    double totalNota = 0;
    double totalProdutos = 0;
    double frete = 0;
    double seguro = 0;
    double outrasDespesas = 0;
    double descontoGlobal = 0;
    double icmsST = 0;
    double somaItensST = 0; // total of the items that carry ICMS-ST
    // The ICMS of the purchase is credited (nota outside the Simples and company not in it).
    bool creditaICMS = false;
};

struct Item
{
    double unitario = 0;
    double quantidade = 0;
    double taxaIPI = 0;
    double taxaICMS = 0;
    double descontoItem = 0; // the item's whole discount
    QString cst;
};

// Per unit.
struct Custo
{
    double ipi = 0;
    double despesasRateio = 0; // other expenses by the unit's share of the products
    double frete = 0;
    double descontoGlobal = 0;
    double icms = 0;
    double despesas = 0; // other expenses and insurance by the nota's expense share
    double descontoItem = 0;
    double icmsST = 0;
    double custo = 0;
};

// Other expenses and insurance as a percentage of the nota's total, rounded to two places.
double percentualDespesas(const Nota &nota);
// The nota's ICMS-ST as a percentage of the items that carry it (not rounded).
double percentualST(const Nota &nota);
// An item carries ICMS-ST by its CST: "10", "30" or "70" in the 2nd and 3rd places, or one of
// the Simples codes 201, 202, 203 and 999.
bool itemComST(const QString &cst);
Custo custoUnitario(const Nota &nota, const Item &item);

struct Parcela
{
    int numero = 0;
    int de = 0;
    QDate vencimento;
    double valor = 0;
    QString documento; // the instalment's own number (a supplier's duplicata), when it has one
};

// A product-type group's amount after the nota's discount and surcharge rates (percent).
double totalGrupo(double totalPlano, double taxaDesconto, double taxaAcrescimo);
// n instalments for each amount, in order: each amount / n rounded to two places, the
// first instalment of an amount taking what the rounding left; due dates 30 days apart from
// the issue date, running on from one amount to the next.
QList<Parcela> parcelas(const QList<double> &totais, int n, const QDate &emissao);

} // namespace CustoNotaFiscal
