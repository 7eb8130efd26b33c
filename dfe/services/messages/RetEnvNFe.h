#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Leitor.h"

#include <QDateTime>
#include <QString>

// The receipt of an asynchronous batch.
class TInfREC
{
public:
    QString nRec;
    QDateTime dhRecbto;
    int tMed = 0;
};

// The batch submission answer (retEnviNFe); a protocol of a synchronous batch is not read
// here.
class TretEnvNFe
{
public:
    TLeitor Leitor;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TInfREC infRec;

    bool LerXml();
};
