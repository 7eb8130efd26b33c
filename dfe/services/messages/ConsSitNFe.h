#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"
#include "dfe/model/ProcNFe.h"
#include "dfe/services/messages/RetEventoNFe.h"

#include <QDateTime>
#include <QString>

// The document situation request (consSitNFe).
class TConsSitNFe
{
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString chNFe;
    QString Versao;

    bool GerarXML();
    // The key's digits and "-ped-sit.xml".
    QString ObterNomeArquivo() const;
};

// The old-style cancellation answer a situation answer may carry.
class TRetCancNFe
{
public:
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString chNFE;
    QDateTime dhRecbto;
    QString nProt;
};

struct TRetEventoNFeCollectionItem
{
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = OwningList<TRetEventoNFeCollectionItem>;

// The document situation answer (retConsSitNFe): its authorisation protocol, an old-style
// cancellation and the document's events.
class TRetConsSitNFe
{
public:
    TLeitor Leitor;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    QString chNfe;
    QString nRec;
    TProcNFe protNFe;
    QString XMLprotNFe;
    TRetCancNFe retCancNFe;
    // Made anew by every read.
    TRetEventoNFeCollection procEventoNFe;

    bool LerXml();
};
