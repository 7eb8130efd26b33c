#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"

#include <QDateTime>
#include <QString>

// The batch receipt request (consReciNFe for the NF-e).
class TConsReciDFe
{
public:
    // tagGrupoMsg completes the names: "NFe" gives consReciNFe.
    TConsReciDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString nRec;
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;

    bool GerarXML();
    // The receipt's digits and "-ped-rec.xml".
    QString ObterNomeArquivo() const;
};

struct TProtDFeCollectionItem
{
    QString Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString XMLprotDFe;
};
using TProtDFeCollection = OwningList<TProtDFeCollectionItem>;

// The batch receipt answer: one protocol per document once the batch is processed (104).
// Protocols are appended, never cleared.
class TRetConsReciDFe
{
public:
    explicit TRetConsReciDFe(const QString &AtagGrupoMsg);

    TLeitor Leitor;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection ProtDFe;
    QString tagGrupoMsg;

    bool LerXML();
};
