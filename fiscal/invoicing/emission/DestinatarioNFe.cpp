#include "fiscal/invoicing/emission/DestinatarioNFe.h"

#include "platform/Format.h"

DestinatarioNFe ClassificarDestinatario(const QString &pfPj, const QString &ie, bool exterior,
                                        bool usoConsumo)
{
    DestinatarioNFe d;
    const bool empresa = pfPj.trimmed().toUpper() == QLatin1String("J");
    if (exterior) {
        // A party abroad pays no Brazilian ICMS and carries no registration; an export to a
        // company is no sale to a final consumer unless it buys for its own use.
        d.consumidorFinal = !empresa || usoConsumo;
        return d;
    }
    if (!empresa)
        return d;
    const QString registro = ie.trimmed().toUpper();
    if (registro.startsWith(QLatin1String("ISENT"))) {
        // Exempt from registration: the layout takes no registration with this indicator.
        d.indIEDest = inIsento;
        d.consumidorFinal = usoConsumo;
        return d;
    }
    const QString digitos = Format::onlyDigits(registro);
    if (digitos.isEmpty())
        return d; // a company without registration pays no ICMS: a final consumer
    d.indIEDest = inContribuinte;
    d.IE = digitos;
    d.consumidorFinal = usoConsumo;
    return d;
}
