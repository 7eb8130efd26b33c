#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/OwningList.h"
#include "dfe/model/Signature.h"
#include "dfe/model/TaxCodeTables.h"
#include "platform/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The consumer electronic receipt of the SAT device (CF-e SAT, model 59) in memory. One object
// serves a whole sale: the program fills what it is responsible for (issuer, items, taxes,
// payments) and writes the request form that goes to the device; the device's signed answer
// is read back into the same object and kept as received; printers and the cancellation
// read it from there.
//
// Group names repeat those of the NF-e model and of the cancellation; the classes here are
// the CF-e's own, so they live in a namespace of their own. Amounts are Currency (four
// places), date-times QDateTime (null = not set), lists own their items.
namespace CFeSat {

class TInfCFe
{
public:
    Currency versao;            // layout of the signed document
    Currency versaoDadosEnt;    // layout of the data sent to the device
    int versaoSB = 0;           // device software base
    QString ID;                 // the 44-digit access key, without the "CFe" of the attribute
};

class Tide
{
public:
    int cUF = 0;
    int cNF = 0;
    int modelo = 0;             // 59
    int nserieSAT = 0;
    int nCFe = 0;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ;               // the software house's CNPJ
    QString signAC;             // the sales application's signature
    QString assinaturaQRCODE;
    int numeroCaixa = 0;

    // The emission date-time, seen as its date (time of day zero) and as its time (on the
    // zero date). Writing one view keeps the other part.
    QDateTime dhEmi() const { return FdhEmi; }
    void SetdhEmi(const QDateTime &value) { FdhEmi = value; }
    QDateTime dEmi() const;
    void SetdEmi(const QDateTime &value);
    QDateTime hEmi() const;
    void SethEmi(const QDateTime &value);

private:
    QDateTime FdhEmi;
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
    TpcnRegTrib cRegTrib = RTSimplesNacional;
    TpcnRegTribISSQN cRegTribISSQN = RTISSNenhum;
    TpcnindRatISSQN indRatISSQN = irSim;
};

class TDest
{
public:
    QString CNPJCPF;            // digits of a CNPJ or a CPF
    QString xNome;
};

class TEntrega
{
public:
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    QString xMun;
    QString UF;
};

class TobsFiscoDetCollectionItem
{
public:
    QString xCampoDet;
    QString xTextoDet;
};
using TobsFiscoDetCollection = OwningList<TobsFiscoDetCollectionItem>;

class TProd
{
public:
    QString cProd;
    QString cEAN;
    bool EhCombustivel = false;     // fuel: unit price with three places, truncated value
    QString xProd;
    QString NCM;
    QString CEST;
    QString CFOP;
    QString uCom;
    Currency qCom;
    double vUnCom = 0;
    Currency vProd;
    TpcnindRegra indRegra = irArredondamento;
    Currency vDesc;
    Currency vOutro;
    Currency vItem;
    Currency vRatDesc;
    Currency vRatAcr;
    TobsFiscoDetCollection obsFiscoDet;
};

class TICMS
{
public:
    TpcnOrigemMercadoria orig = oeNacional;
    TpcnCSTIcms CST = cst00;
    TpcnCSOSNIcms CSOSN = csosnVazio;
    Currency pICMS;
    Currency vICMS;
};

class TPIS
{
public:
    TpcnCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

class TPISST
{
public:
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

class TCOFINS
{
public:
    TpcnCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vAliqProd;
    Currency qBCProd;
};

class TCOFINSST
{
public:
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

class TISSQN
{
public:
    Currency vDeducISSQN;
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    QString cServTribMun;
    int cNatOp = 0;                 // 1 or more: the item is a service
    TpcnindIncentivo indIncFisc = iiNao;
};

class TImposto
{
public:
    Currency vItem12741;            // approximate tax burden of the item
    TICMS ICMS;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
};

class TDetCollectionItem
{
public:
    int nItem = 0;                  // stays 0 until the caller numbers the item
    TProd Prod;
    TImposto Imposto;
    QString infAdProd;
};
using TDetCollection = OwningList<TDetCollectionItem>;

class TICMSTot
{
public:
    Currency vICMS;
    Currency vProd;
    Currency vDesc;
    Currency vPIS;
    Currency vCOFINS;
    Currency vPISST;
    Currency vCOFINSST;
    Currency vOutro;
};

class TISSQNtot
{
public:
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    Currency vPISST;
    Currency vCOFINSST;
};

class TDescAcrEntr
{
public:
    Currency vDescSubtot;
    Currency vAcresSubtot;
};

class TTotal
{
public:
    TICMSTot ICMSTot;
    Currency vCFe;
    TISSQNtot ISSQNtot;
    TDescAcrEntr DescAcrEntr;
    Currency vCFeLei12741;          // approximate tax burden of the receipt
};

class TMPCollectionItem
{
public:
    TpcnCodigoMP cMP = mpDinheiro;
    Currency vMP;
    int cAdmC = 0;                  // card acquirer
};

class TMPCollection : public OwningList<TMPCollectionItem>
{
public:
    Currency vTroco;                // change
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
    QString infCpl;
    TobsFiscoCollection obsFisco;   // layouts up to 0.07
};

} // namespace CFeSat

// The CF-e document.
class TCFe
{
public:
    TCFe();

    bool IdentarXML = false;
    CFeSat::TInfCFe infCFe;
    CFeSat::Tide ide;
    CFeSat::TEmit Emit;
    CFeSat::TDest Dest;
    CFeSat::TEntrega Entrega;
    CFeSat::TDetCollection Det;
    QString NomeArquivo;            // file last loaded or saved
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    int TamanhoIdentacao = 3;
    CFeSat::TTotal Total;
    CFeSat::TMPCollection Pagto;
    CFeSat::TInfAdic InfAdic;
    CFeSat::TobsFiscoCollection obsFisco;   // layouts from 0.08 on, outside infAdic
    TSignature signature;
    bool AjustarTagNro = true;      // street numbers of one or two digits padded to three

    // The XML text last written or read, byte for byte.
    const QByteArray &XMLOriginal() const { return FXMLOriginal; }

    // Empties the whole document.
    void Clear();
    // Empties what belongs to one sale; keeps the versions, the fixed identification
    // (state, model, device, environment, software house, signature, checkout) and the
    // issuer.
    void ClearSessao();

    // The request form (only what the program supplies) or the complete form, as UTF-8
    // with its declaration. Kept in XMLOriginal.
    QByteArray GerarXML(bool ApenasTagsAplicacao);
    // XMLOriginal, or the complete form when there is none.
    QByteArray AsXMLString();
    // Reads a request or a complete CF-e into the document and keeps the bytes as given.
    void SetXMLString(const QByteArray &AValue);

    // File errors raise Error.
    bool LoadFromFile(const QString &AFileName);
    bool SaveToFile(const QString &AFileName);
    // Fills the document from an INI text, or the file that a one-line argument names;
    // false (and the document cleared) when anything fails.
    bool LoadFromIni(const QString &IniArquivoOuString);

private:
    friend class TCFeR;
    QByteArray FXMLOriginal;
};
