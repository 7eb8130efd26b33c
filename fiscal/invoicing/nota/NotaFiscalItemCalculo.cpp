/*
 * Turns what was typed for one nota item into the amounts its row stores, with no screen or
 * database behind it. CalcularItemNota settles the price columns first, then a working ICMS base,
 * and lets the issuer's regime overwrite the taxes; for an imported item it gets the base, ICMS,
 * PIS and COFINS from CalcularImportacao. The base it returns also feeds the DIFAL split. The
 * functions share no state: each result depends on the arguments alone, and money is rounded
 * through ArredondaNota.
 */
#include "fiscal/invoicing/nota/NotaFiscalItemCalculo.h"

#include "platform/Format.h"

double ArredondaNota(double valor)
{
    return Format::roundHalfAway(valor, 2);
}

double TotalItemPainel(double quantidade, double unitario, double desconto)
{
    return quantidade * unitario - desconto;
}

// The difference is rounded before the test, so a discount of 9,996 on 10,00 leaves 0,004, which
// counts as 0,00 and is refused. Goods worth nothing fail even with no discount.
bool DescontoCabeNoItem(double bruto, double desconto)
{
    // To the cent the panel shows: 10,00 less 9,99 leaves 0,01.
    return ArredondaNota(bruto - desconto) > 0;
}

// On a total of 1000 with 100 of import tax, a 10% IPI is 110; without an import-tax rate it is
// 100 and valorII is ignored. The result is not rounded here.
double ValorIPIPainel(double aliqIPI, double total, double taxaII, double valorII)
{
    if (aliqIPI <= 0)
        return 0;
    if (taxaII > 0)
        return (total + valorII) * aliqIPI / 100;
    return total * aliqIPI / 100;
}

NotaItemValores CalcularItemNota(const NotaItemEntrada &e)
{
    NotaItemValores v;
    const double T = e.total;
    const bool credito = e.creditoAtivoImob;

    // What the item is worth.
    if (credito) {
        v.valorUnitario = 0;
        v.precoCusto = 0.01;
        v.valorTotal = 0;
    } else if (e.complementoICMS) {
        v.valorUnitario = v.precoCusto = v.valorTotal = 0;
    } else {
        v.valorUnitario = e.unitario;
        v.precoCusto = e.precoCusto;
        v.valorTotal = ArredondaNota(T);
    }
    v.quantidade = e.complementoICMS ? 0 : e.quantidade;
    // A zero total would divide by zero, so the rate is 0 then.
    v.taxaDesconto = T != 0 ? e.desconto / T * 100 : 0;
    v.valorDesconto = e.desconto;
    v.valorOutro = ArredondaNota(e.outros);
    v.baseImpostoImport = e.baseII;
    v.valorImpostoImport = e.valorII;

    // The working base: goods cleared at customs have the base the law gives them; nothing
    // for a partner under Simples Nacional; the total scaled so the rounded effective rate
    // applies under a reduction; the total with other expenses otherwise (the substitution has
    // a base of its own, never this one).
    const double r = e.aliqICMS;
    ImpostosImportacao importacao;
    double B;
    if (e.importacao) {
        ImportacaoItem i;
        i.valorAduaneiro = ArredondaNota(T);
        i.outros = e.outros;
        i.valorII = e.valorII;
        i.valorIPI = e.valorIPI;
        i.iof = e.iof;
        i.despesasAduaneiras = e.despesasAduaneiras;
        i.aliqPis = e.aliqPisImportacao;
        i.aliqCofins = e.aliqCofinsImportacao;
        i.aliqICMS = r;
        i.reducao = e.reducao;
        importacao = CalcularImportacao(i);
        B = importacao.base;
    } else if (e.parceiroSimples) {
        B = 0;
    } else if (e.reducao > 0) {
        // With T 1000, ICMS 18% and 33,33% of the base remaining, the effective rate 5,9994 rounds
        // to 6,00 and the base is 333,33, whose 18% is again 60,00. Other expenses stay out of
        // this base.
        B = T * (ArredondaNota(e.reducao * r / 100) / 100) / (r / 100);
    } else {
        B = T + e.outros;
    }
    v.base = B;

    const QString cst = e.cst.trimmed();
    const bool tributa = r > 0 && cst != QStringLiteral("050") && !credito;
    v.baseICMS = tributa ? B : 0;
    v.taxaICMS = tributa ? r : 0;
    v.valorICMS = credito ? B : e.importacao ? importacao.icms : r * B / 100;
    v.taxaIPI = e.aliqIPI;
    v.valorIPI = e.valorIPI;
    v.taxaST = e.aliqST;
    v.valorST = B;
    v.cst = e.cst;
    v.reducao = e.reducao;

    // V is the rounded ICMS for the regimes below; a fixed-asset credit takes the whole total as
    // the tax.
    const double V = credito ? ArredondaNota(T) : ArredondaNota(r * B / 100);
    auto taxasEmissor = [&] {
        v.taxaPIS = e.emitPis;
        v.taxaCOFINS = e.emitCofins;
        v.valorPIS = ArredondaNota(e.emitPis * T / 100);
        v.valorCOFINS = ArredondaNota(e.emitCofins * T / 100);
    };
    auto semPisCofins = [&] { v.taxaPIS = v.taxaCOFINS = v.valorPIS = v.valorCOFINS = 0; };
    const QString regime = e.regime.trimmed();
    const bool simples = regime == QStringLiteral("S") || regime == QStringLiteral("P");
    if (simples && e.importacao) {
        v.cst = QStringLiteral("300");
        v.valorICMS = v.valorIPI = v.taxaST = v.valorST = 0;
        semPisCofins();
        v.valorISS = 0;
    } else if (simples || regime == QStringLiteral("R")) {
        if (regime == QStringLiteral("P"))
            v.cst = QStringLiteral("900");
        v.valorICMS = regime == QStringLiteral("S") && cst == QStringLiteral("050") ? 0 : V;
        v.valorST = 0;
        if (regime != QStringLiteral("R") || e.incidePisCofins)
            taxasEmissor();
        else
            semPisCofins();
        v.valorISS = 0;
    } else {
        v.pisCofinsDefinidos = false;
    }
    // PIS and COFINS on imports are due on the customs value whatever the regime: the item
    // carries what the declaration charged.
    if (e.importacao) {
        // Must follow the regime branches: it overwrites the zeros or issuer rates they set, and
        // turns the flag back on for an unknown regime.
        v.pisCofinsDefinidos = true;
        v.taxaPIS = e.aliqPisImportacao;
        v.taxaCOFINS = e.aliqCofinsImportacao;
        v.valorPIS = importacao.pis;
        v.valorCOFINS = importacao.cofins;
    }
    return v;
}

// A customs value of 1000 with 100 of import tax, PIS 2% and COFINS 9% sums to 1210; at 18% the
// base is 1210 / 0,82 = 1475,61 and the ICMS 265,61. With 50% of the base remaining the divisor is
// 0,91 and the base 664,84.
ImpostosImportacao CalcularImportacao(const ImportacaoItem &i)
{
    ImpostosImportacao v;
    v.pis = ArredondaNota(i.valorAduaneiro * i.aliqPis / 100);
    v.cofins = ArredondaNota(i.valorAduaneiro * i.aliqCofins / 100);
    const double soma = ArredondaNota(i.valorAduaneiro + i.outros + ArredondaNota(i.valorII)
                                      + ArredondaNota(i.valorIPI) + ArredondaNota(i.iof) + v.pis + v.cofins
                                      + ArredondaNota(i.despesasAduaneiras));
    const double r = i.aliqICMS;
    const double efetiva = i.reducao > 0 ? ArredondaNota(i.reducao * r / 100) : r;
    // An effective rate of 100 or more would make the divisor zero or negative; the plain sum is
    // returned and the ICMS stays 0.
    if (r <= 0 || efetiva >= 100) {
        v.base = soma;
        return v;
    }
    const double cheia = soma / (1 - efetiva / 100);
    v.base = ArredondaNota(i.reducao > 0 ? cheia * efetiva / r : cheia);
    v.icms = ArredondaNota(v.base * r / 100);
    return v;
}

// A base of 1000 at 18% against 12% differs by 60: in 2017 the destination gets 36 and the origin
// 24, from 2019 on it is 60 and 0. Before 2016 the share is 0, so the whole difference is the
// origin's.
DifalItem CalcularDifalItem(double base, double aliqFCP, double aliqInterna, double aliqInterestadual,
                            int ano)
{
    DifalItem d;
    d.base = base;
    d.aliqFCP = aliqFCP;
    d.valorFCP = aliqFCP / 100 * base;
    d.aliqDest = aliqInterna;
    d.aliqInter = aliqInterestadual;
    // The destination's share grew year by year until it took the whole difference.
    if (ano >= 2016) {
        d.temParticipacao = true;
        d.participacao = ano == 2016 ? 40 : ano == 2017 ? 60 : ano == 2018 ? 80 : 100;
    }
    const double diferenca = base * (aliqInterna - aliqInterestadual) / 100;
    d.valorDest = d.participacao / 100 * diferenca;
    d.valorRemet = (100 - d.participacao) / 100 * diferenca;
    return d;
}

// Items 12, 345 and 6789 give "000001200003450006789". Seven is a minimum width: a longer number
// is not cut and lengthens the key.
QString RelacionadorDI(int idItem, int idNota, int idProduto)
{
    auto sete = [](int n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); };
    return sete(idItem) + sete(idNota) + sete(idProduto);
}
