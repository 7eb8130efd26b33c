/*
 * Pure arithmetic on the values passed in: no state is kept between calls and no screen or table
 * is touched. TaxaDaLinha turns a per-unit amount into the percentage that a line stores, and
 * Totalizar later applies that percentage to the unit price to rebuild the amounts.
 * AplicarOperacao fills both the money and the percent side of a whole-quote change, cutting the
 * derived side with Trunca2, while line rates are rounded instead.
 */
#include "sales/quotes/OrcamentoCalculos.h"

#include <cmath>

namespace OrcamentoCalculos {

double Trunca2(double valor)
{
    // The small nudge keeps a value such as 33.33 stored as 33.329999... at 33.33.
    return std::trunc(valor * 100.0 + (valor >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

static double arred2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

double TaxaDaLinha(double valorUnitario, double quantidade, double preco)
{
    // A zero price or quantity would divide by zero. Otherwise 1.50 on a price of 10.00 for 3
    // units is 4.50 over 30.00, a rate of 15.
    if (preco * quantidade == 0)
        return 0;
    return arred2(valorUnitario * quantidade / (preco * quantidade) * 100.0);
}

Totais Totalizar(const QList<Linha> &linhas, double desconto, double acrescimo)
{
    Totais t;
    for (const Linha &l : linhas) {
        t.pecas += l.quantidade;
        t.custo += l.precoCusto * l.quantidade;
        // 2 units at 10.00 with a 10 percent discount add 18.00 to the gross.
        const double unitario = l.taxaAcrescimo > 0 ? l.preco + l.preco * l.taxaAcrescimo / 100.0
                                                    : l.preco - l.preco * l.taxaDesconto / 100.0;
        t.bruto += l.quantidade * unitario;
    }
    t.liquido = t.bruto - desconto + acrescimo;
    // A net of 15.00 over a cost of 10.00 is a margin of 50 percent.
    t.margem = t.custo > 0 ? (t.liquido / t.custo - 1.0) * 100.0 : 0;
    return t;
}

DescontoAcrescimo AplicarOperacao(int operacao, double valor, double bruto,
                                  const DescontoAcrescimo &anterior, QString *recusa)
{
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    auto recusar = [&](const QString &texto) {
        if (recusa)
            *recusa = texto;
        return anterior;
    };
    if (recusa)
        recusa->clear();
    // All four values start at zero, so an accepted discount also clears an earlier surcharge, and
    // the reverse.
    DescontoAcrescimo r;
    switch (operacao) {
    case 0:
        // Past this check and the next, the gross is above a positive value, so the division below
        // cannot meet a zero.
        if (valor >= bruto)
            return recusar(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
        if (valor <= 0)
            return recusar(zerado);
        r.vDesconto = valor;
        r.porcDesconto = Trunca2(valor / bruto * 100.0);
        return r;
    case 1:
        if (valor > 99)
            return recusar(QStringLiteral("Desconto não pode ser superior a 100%."));
        if (valor <= 0)
            return recusar(zerado);
        r.porcDesconto = valor;
        r.vDesconto = Trunca2(valor / 100.0 * bruto);
        return r;
    case 2:
        if (valor <= 0)
            return recusar(zerado);
        r.vAcrescimo = valor;
        r.porcAcrescimo = Trunca2(valor / bruto * 100.0);
        return r;
    case 3:
        if (valor <= 0)
            return recusar(zerado);
        r.porcAcrescimo = valor;
        r.vAcrescimo = Trunca2(valor / 100.0 * bruto);
        return r;
    case 5:
        return r;
    default:
        return anterior;
    }
}

double QuantidadeReplicada(double quantidade, double fracao)
{
    if (quantidade <= 1)
        return quantidade;
    // 1e-9 keeps 0.3 x 10 (2.9999999...) at 3.
    return std::ceil(fracao * quantidade - 1e-9);
}

} // namespace OrcamentoCalculos
