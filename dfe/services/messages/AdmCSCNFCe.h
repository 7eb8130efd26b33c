#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"

#include <QString>

// The CSC administration request (admCscNFCe): query the active codes, ask for a new one or
// revoke one.
class TAdmCSCNFCe
{
public:
    TGerador Gerador;
    QString Versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnIndOperacao indOP = ioConsultaCSC;
    // The first eight digits of the issuer's CNPJ, written as given.
    QString raizCNPJ;
    int idCsc = 0;
    QString codigoCsc;

    bool GerarXML();
    // The time stamp "yyyymmddhhnnss" and "-ped-csc.xml".
    QString ObterNomeArquivo() const;
};

struct TRetdadosCscCollectionItem
{
    int idCsc = 0;
    QString codigoCsc;
};
using TRetdadosCscCollection = OwningList<TRetdadosCscCollectionItem>;

// The CSC administration answer; at least one code record after a successful read.
class TRetAdmCSCNFCe
{
public:
    TLeitor Leitor;
    QString versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    TRetdadosCscCollection dadosCsc;

    bool LerXml();
};
