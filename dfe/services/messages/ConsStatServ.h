#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"

#include <QDateTime>
#include <QString>

// The service status request (consStatServ).
class TConsStatServ
{
public:
    // NameSpace is the attribute text of the root ("xmlns=..."); tagGrupoMsg follows the
    // root's name (empty for the NF-e); GerarcUF writes the state code.
    TConsStatServ(const QString &AVersao, const QString &ANameSpace,
                  const QString &AtagGrupoMsg = QString(), bool AGerarcUF = true);

    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    QString Versao;
    QString NameSpace;
    QString tagGrupoMsg;
    bool GerarcUF = true;

    // The request into Gerador.ArquivoFormatoXML; true when no alert was noted.
    bool GerarXML();
    // The time stamp "yyyymmddhhnnss" and "-ped-sta.xml".
    QString ObterNomeArquivo() const;
};

// The service status answer (retConsStatServ).
class TRetConsStatServ
{
public:
    explicit TRetConsStatServ(const QString &AtagGrupoMsg = QString());

    TLeitor Leitor;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    QString tagGrupoMsg;

    // Reads Leitor.Arquivo; false without the answer's root or when reading fails.
    bool LerXml();
};
