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
