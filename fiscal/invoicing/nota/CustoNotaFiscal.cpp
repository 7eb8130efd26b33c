/*
 * Works out what one unit of an entry nota's item cost and how amounts are split into instalments,
 * from its arguments alone. custoUnitario combines the item's own rates with the nota-wide
 * percentages, and each division by a nota value goes through razao, so that a zero total adds
 * nothing. totalGrupo and parcelas are independent of it.
 */
#include "fiscal/invoicing/nota/CustoNotaFiscal.h"

#include "platform/Format.h"

#include <cmath>

namespace CustoNotaFiscal {

namespace {

double dec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

// A share over a zero divisor is no share at all.
double razao(double a, double b)
{
    // The isfinite test also turns an overflowing or NaN quotient into 0.
    if (b == 0 || !std::isfinite(a / b))
        return 0;
    return a / b;
}

} // namespace

double percentualDespesas(const Nota &nota)
{
    return dec2(razao(nota.outrasDespesas + nota.seguro, nota.totalNota) * 100);
}

double percentualST(const Nota &nota)
{
    return razao(nota.icmsST, nota.somaItensST) * 100;
}

bool itemComST(const QString &cst)
{
    const QString c = cst.trimmed();
    // "010" gives "10" and matches; a bare "10" gives only "0" and does not.
    const QString meio = c.mid(1, 2);
    return meio == QLatin1String("10") || meio == QLatin1String("30") || meio == QLatin1String("70")
           || c == QLatin1String("201") || c == QLatin1String("202") || c == QLatin1String("203")
           || c == QLatin1String("999");
}

Custo custoUnitario(const Nota &nota, const Item &item)
{
    const double u = item.unitario;
    Custo c;
    c.ipi = dec2(item.taxaIPI * u / 100);
    c.despesasRateio = razao(u, nota.totalProdutos) * nota.outrasDespesas;
    c.frete = razao(u, nota.totalProdutos) * nota.frete;
    c.descontoGlobal = razao(u, nota.totalProdutos) * nota.descontoGlobal;
    c.icms = nota.creditaICMS ? dec2(item.taxaICMS * u / 100) : 0;
    c.despesas = dec2(u * percentualDespesas(nota) / 100);
    c.descontoItem = razao(item.descontoItem, item.quantidade);
    c.icmsST = itemComST(item.cst) ? u * percentualST(nota) / 100 : 0;
    // despesasRateio stays out of the sum: despesas already holds the other expenses.
    c.custo = u + c.despesas + c.ipi + c.icmsST - c.icms + c.frete - c.descontoItem - c.descontoGlobal;
    return c;
}

double totalGrupo(double totalPlano, double taxaDesconto, double taxaAcrescimo)
{
    return totalPlano - taxaDesconto / 100 * totalPlano + taxaAcrescimo / 100 * totalPlano;
}

QList<Parcela> parcelas(const QList<double> &totais, int n, const QDate &emissao)
{
    QList<Parcela> r;
    if (n <= 0)
        return r;
    QDate vencimento = emissao;
    for (double tot : totais) {
        const double v = dec2(tot / n);
        // 100 in 3 instalments gives 33.33 and a rest of 0.01, so the first one is 33.34.
        const double resto = dec2(tot - n * v);
        for (int i = 1; i <= n; ++i) {
            vencimento = vencimento.addDays(30);
            r.append({i, n, vencimento, i == 1 ? dec2(v + resto) : v, QString()});
        }
    }
    return r;
}

} // namespace CustoNotaFiscal
