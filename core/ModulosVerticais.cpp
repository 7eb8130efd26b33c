/*
 * Adds up a list of plots, overall and sold, and holds the single shared set of sources that
 * modules fill.
 */
#include "core/ModulosVerticais.h"

namespace ModulosVerticais {

TotaisLotes totalizarLotes(const QList<Lote> &lotes)
{
    TotaisLotes t;
    for (const Lote &l : lotes) {
        ++t.quantidade;
        t.total += l.valor;
        if (l.status.trimmed() == QLatin1String("V")) {
            ++t.vendidos;
            t.totalVendido += l.valor;
        }
    }
    return t;
}

Fontes &fontes()
{
    static Fontes f;
    return f;
}

} // namespace ModulosVerticais
