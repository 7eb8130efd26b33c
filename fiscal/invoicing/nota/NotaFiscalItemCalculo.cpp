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
    v.taxaDesconto = T != 0 ? e.desconto / T * 100 : 0;
    v.valorDesconto = e.desconto;
    v.valorOutro = ArredondaNota(e.outros);
    v.baseImpostoImport = e.baseII;
    v.valorImpostoImport = e.valorII;

    // The working base: nothing for a partner under Simples Nacional; the total scaled so the
    // rounded effective rate applies under a reduction; the total with other expenses
    // otherwise (the substitution has a base of its own, never this one); the partner abroad
    // adds IPI and import tax.
    const double r = e.aliqICMS;
    double B;
    if (e.parceiroSimples)
        B = 0;
    else if (e.reducao > 0)
        B = T * (ArredondaNota(e.reducao * r / 100) / 100) / (r / 100);
    else
        B = T + e.outros;
    if (e.importacao)
        B += e.valorIPI + e.valorII;
    v.base = B;

    const QString cst = e.cst.trimmed();
    const bool tributa = r > 0 && cst != QStringLiteral("050") && !credito;
    v.baseICMS = tributa ? B : 0;
    v.taxaICMS = tributa ? r : 0;
    v.valorICMS = credito ? B : r * B / 100;
    v.taxaIPI = e.aliqIPI;
    v.valorIPI = e.valorIPI;
    v.taxaST = e.aliqST;
    v.valorST = B;
    v.cst = e.cst;
    v.reducao = e.reducao;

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
    return v;
}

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

QString RelacionadorDI(int idItem, int idNota, int idProduto)
{
    auto sete = [](int n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); };
    return sete(idItem) + sete(idNota) + sete(idProduto);
}
