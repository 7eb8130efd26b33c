#pragma once

#include "dfe/model/Gerador.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/OwningList.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The taxpayer registry request (ConsCad): by state registration, else CNPJ, else CPF.
class TConsCad
{
public:
    TGerador Gerador;
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QString Versao;

    bool GerarXML();
};

struct TInfCadCollectionItem
{
    QString IE;
    QString CNPJ;
    QString CPF;
    QString UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome;
    QString xFant;
    QString xRegApur;
    int CNAE = 0;
    QDate dIniAtiv;
    QDate dUltSit;
    QDate dBaixa;
    QString IEUnica;
    QString IEAtual;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};
using TInfCadCollection = OwningList<TInfCadCollectionItem>;

// The registry answer: one record per registration found, and at least one record after a
// successful read. Records are appended, never cleared.
class TRetConsCad
{
public:
    TLeitor Leitor;
    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    QString IE;
    QString CNPJ;
    QString CPF;
    QDateTime dhCons;
    int cUF = 0;
    TInfCadCollection InfCad;

    bool LerXML();
};
