#pragma once

#include "dfe/model/OwningList.h"
#include "dfe/model/Signature.h"
#include "platform/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The cancellation of a CF-e SAT sale: a second document naming the key of the sale. The
// program writes the request (the sale's key, the software house, its signature, the
// checkout), the device answers with the signed cancellation, which is read back and kept as
// received. Its groups are smaller namesakes of the sale's, in a namespace of their own.
namespace CFeCancSat {

// A date-time seen as its date and as its time (as the sale's ide does).
class TDataHoraCFe
{
public:
    QDateTime dhEmi() const { return FdhEmi; }
    void SetdhEmi(const QDateTime &value) { FdhEmi = value; }
    QDateTime dEmi() const;
    void SetdEmi(const QDateTime &value);
    QDateTime hEmi() const;
    void SethEmi(const QDateTime &value);

private:
    QDateTime FdhEmi;
};

class TInfCFe : public TDataHoraCFe
{
public:
    double versao = 0;
    QString ID;         // the 44 digits of this cancellation's key
    QString chCanc;     // the cancelled sale's key as "CFe" + 44 digits
};

class Tide : public TDataHoraCFe
{
public:
    int cUF = 0;
    int cNF = 0;
    int modelo = 0;
    int nserieSAT = 0;
    int nCFe = 0;
    int cDV = 0;
    QString CNPJ;
    QString signAC;
    QString assinaturaQRCODE;
    int numeroCaixa = 0;
};

class TenderEmit
{
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    QString xMun;
    int CEP = 0;
};

class TEmit
{
public:
    QString CNPJ;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IM;
};

class TDest
{
public:
    QString CNPJCPF;
};

class TTotal
{
public:
    Currency vCFe;      // total of the cancelled sale
};

class TobsFiscoCollectionItem
{
public:
    QString xCampo;
    QString xTexto;
};
using TobsFiscoCollection = OwningList<TobsFiscoCollectionItem>;

class TInfAdic
{
public:
    TobsFiscoCollection obsFisco;
};

} // namespace CFeCancSat

class TCFeCanc
{
public:
    TCFeCanc();

    bool IdentarXML = false;
    CFeCancSat::TInfCFe infCFe;
    CFeCancSat::Tide ide;
    CFeCancSat::TEmit Emit;
    CFeCancSat::TDest Dest;
    QString NomeArquivo;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    int TamanhoIdentacao = 3;
    CFeCancSat::TTotal Total;
    CFeCancSat::TInfAdic InfAdic;
    TSignature signature;

    const QByteArray &XMLOriginal() const { return FXMLOriginal; }

    void Clear();
    void ClearSessao();

    // The request or the complete form as UTF-8 with its declaration; kept in XMLOriginal.
    QByteArray GerarXML(bool ApenasTagsAplicacao);
    QByteArray AsXMLString();
    void SetXMLString(const QByteArray &AValue);

    bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName);

private:
    QByteArray FXMLOriginal;
};
