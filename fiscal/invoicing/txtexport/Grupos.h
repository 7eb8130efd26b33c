#pragma once

#include <QString>

// The groups of one NF-e in the TXT export model, in the national layout's vocabulary.
// Plain values: after construction every text is empty and every number 0. Dates are texts
// in the program's short date form (dd/mm/yyyy). Each group owns its address.
namespace NFe {

struct TEndereco
{
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    QString cMun;     // IBGE municipality code
    QString xMun;
    QString UF;       // "EX" abroad
    QString CEP;      // punctuation allowed
    int cPais = 0;
    QString xPais;
};

struct TEmissor
{
    QString CNPJ;
    QString CPF;
    QString xNome;
    QString xFant;
    TEndereco enderEmit;
    QString fone;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    int CRT = 0; // 1 Simples Nacional, 2 with excess, 3 normal regime
};

// Issuing tax office of an invoice issued by the tax authority.
struct TFisco
{
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QString dEmi;
    double vDAR = 0;
    QString repEmi;
    QString dPag;
};

struct TDestinatario
{
    QString CNPJ;
    QString CPF;
    QString xNome;
    int indIEDest = 0; // 1 contributor, 2 exempt, 9 non-contributor
    TEndereco enderDest;
    QString fone;
    QString IE;
    QString IM;
    QString ISUF;
    QString Email;
    QString TipoPessoa; // "F": a natural person; anything else a legal person
};

struct TLocalRetirada
{
    QString CNPJ;
    TEndereco endRetirada;
};

// The delivery place keeps its address under the pick-up place's property name.
struct TLocalEntrega
{
    QString CNPJ;
    TEndereco endRetirada;
};

struct TTotalNFe
{
    double vBC = 0;
    double vICMS = 0;
    double vBCST = 0;
    double vST = 0;
    double vProd = 0;
    double vFrete = 0;
    double vSeg = 0;
    double vDesc = 0;
    double vII = 0;
    double vIPI = 0;
    double vPIS = 0;
    double vCOFINS = 0;
    double vOutro = 0;
    double vNF = 0;
    double vServ = 0;
    double vBCISS = 0;
    double vISS = 0;
    double vPISISS = 0;
    double vCOFINSISS = 0;
    double vRetPIS = 0;
    double vRetCOFINS = 0;
    double vRetCSLL = 0;
    double vBCIRRF = 0;
    double vIRRF = 0;
    double vBCRetPrev = 0;
    double vRetPrev = 0;
    double vICMSDeson = 0;
    double vTotalTrib = 0;
};

// Carrier, vehicle and volumes; of the carrier's address only street, municipality and
// state are written.
struct TTransportadora
{
    int modFrete = 0; // 0 issuer, 1 recipient, 2 third party, 9 no freight
    QString CNPJ;
    QString CPF;
    QString xNome;
    QString IE;
    TEndereco xEnder;
    double vServ = 0;
    double vBCRet = 0;
    double pICMSRet = 0;
    double vICMSRet = 0;
    QString CFOP;
    QString cMunFG;
    QString placa;
    QString UF;
    QString RNTC;
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    double pesoL = 0;
    double pesoB = 0;
    QString nLacre;
};

struct TInfoNFe
{
    QString infAdFisco;
    QString infCpl;
    QString xCampo;
    QString xTexto;
    QString nProc;
    int indProc = 0;
};

// One payment of the document: its form's two-digit code ("01" cash, "03" credit card, ...),
// whether it is paid at once (0) or on term (1), its amount and, for a card, how the card
// machine is integrated ("1", "2"; empty: no card data), the acquirer's CNPJ, the brand's
// code and the authorisation.
class TPagamento
{
public:
    virtual ~TPagamento() = default;

    // Copies every value of the source.
    void Assign(const TPagamento &APagamento) { *this = APagamento; }

    int indPag = 0;
    QString tPag;
    double vPag = 0;
    QString tpIntegra;
    QString CNPJ;
    QString tBand;
    QString cAut;
};

// One billing entry: an invoice when nFat is filled, otherwise a duplicate when nDup is.
class TCobranca
{
public:
    virtual ~TCobranca() = default;

    // Copies every value of the source.
    void Assign(const TCobranca &ACobranca) { *this = ACobranca; }

    QString nFat;
    double vOrig = 0;
    double vDesc = 0;
    double vLiq = 0;
    QString nDup;
    QString dVenc;
    double vDup = 0;
};

} // namespace NFe
