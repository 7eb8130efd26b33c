#pragma once

#include "dfe/model/CodeTables.h"

#include <QString>

// What the recipient of an NF-e is for the ICMS, from its registration and the operation: an
// ICMS contributor (it has a state registration), a contributor exempt from registration
// ("ISENTO" in the registry) or a non-contributor (a person, a company without registration, a
// party abroad); and whether the goods go to a final consumer. A non-contributor always is
// one; a contributor only when the nota marks the purchase for its own use or consumption (or
// its fixed assets).
struct DestinatarioNFe
{
    TpcnindIEDest indIEDest = inNaoContribuinte;
    // The registration the document carries: a contributor's digits, empty for the others.
    QString IE;
    bool consumidorFinal = true;
};

// pfPj: "J" for a company, anything else a person; ie: the state registration as the registry
// holds it; exterior: the recipient is abroad; usoConsumo: the nota's own-use mark.
DestinatarioNFe ClassificarDestinatario(const QString &pfPj, const QString &ie, bool exterior,
                                        bool usoConsumo);
