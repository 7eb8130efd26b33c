/*
 * Sums consignment lines, parses typed consignment numbers and spreads sold pieces over open
 * lines. The functions are independent of each other and keep no state between calls.
 */
#include "sales/consignment/ConsignadoCalculos.h"

#include <QStringList>

namespace Consignado {

Totais totalizar(const QList<Item> &itens)
{
    Totais t;
    for (const Item &i : itens) {
        const double saldo = i.saldo();
        t.pecas += i.quantidade;
        t.total += i.quantidade * i.preco;
        t.custo += i.quantidade * i.custo;
        t.pecasSaldo += saldo;
        t.saldo += saldo * i.preco;
        t.saldoCusto += saldo * i.custo;
    }
    return t;
}

bool lerListaNumeros(const QString &texto, QList<int> &numeros)
{
    numeros.clear();
    if (texto.trimmed().isEmpty())
        return true;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        const QString n = parte.trimmed();
        bool ok = !n.isEmpty();
        // toInt() would also accept a sign, so the characters are checked first, and digits of
        // other scripts are refused. A number too large for int still fails in toInt().
        for (QChar c : n)
            ok = ok && c.isDigit() && c.unicode() < 128;
        const int valor = ok ? n.toInt(&ok) : 0;
        if (!ok) {
            numeros.clear();
            return false;
        }
        numeros << valor;
    }
    return true;
}

} // namespace Consignado

namespace Consignado {

QList<Abatimento> abaterItemConsignado(const QList<LinhaAberta> &linhas, double quantidade)
{
    QList<Abatimento> out;
    // Quantities carry two places: compare in hundredths so 0.1 + 0.2 settles like 0.3.
    qint64 resto = qRound64(quantidade * 100);
    for (const LinhaAberta &l : linhas) {
        if (resto <= 0)
            break;
        const qint64 saldo = qRound64(l.saldo * 100);
        if (saldo <= 0)
            continue;
        const qint64 usado = qMin(saldo, resto);
        // With balances of 2 and 5 and 4 pieces sold, the first line gives 2 and is used up, the
        // second gives 2 and keeps 3.
        out << Abatimento{l.consignado, l.linha, usado / 100.0, usado == saldo};
        resto -= usado;
    }
    return out;
}

} // namespace Consignado
