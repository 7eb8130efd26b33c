#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/Signature.h"

#include <QDateTime>
#include <QString>

// The number voiding answer (retInutNFe).
class TRetInutNFe
{
public:
    TLeitor Leitor;
    QString versao;
    QString Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;

    // True when a retInutNFe or an infInut was found.
    bool LerXml();
};

// The number voiding request (inutNFe): a range of numbers of one series that will never be
// used. Its identifier is made from the request's data; the signing step appends the
// signature. It also reads a stored request or processed voiding back.
class TinutNFe
{
public:
    TGerador Gerador;
    TLeitor Leitor;
    TpcnTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    // Four digits or two; writing leaves two.
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    TSignature signature;

    bool GerarXML();
    // The identifier's digits and "-ped-inu.xml".
    QString ObterNomeArquivo() const;
    bool LerXML(const QString &CaminhoArquivo);
    bool LerXMLFromString(const QString &AXML);
};
