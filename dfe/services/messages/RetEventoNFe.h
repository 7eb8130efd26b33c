#pragma once

#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"
#include "dfe/model/Signature.h"
#include "dfe/services/messages/EventoNFe.h"

struct TRetInfEventoCollectionItem
{
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = OwningList<TRetInfEventoCollectionItem>;

// Reads what comes back about events: the answer to a batch (retEnvEvento), a single
// result (retEvento), and a processed event file (procEventoNFe: the signed request followed
// by its result). Results are appended, never cleared.
class TRetEventoNFe
{
public:
    TLeitor Leitor;
    // A copy of the text, kept by the caller.
    QString XML;
    int idLote = 0;
    QString versao;
    QString verAplic;
    QString xMotivo;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cOrgao = 0;
    int cStat = 0;
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEventoCollection retEvento;

    // True when an event, a batch answer or a result was read.
    bool LerXml();
};
