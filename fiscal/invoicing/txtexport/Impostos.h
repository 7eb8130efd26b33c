#pragma once

#include <QString>

// The tax groups of one item of the TXT export model. Plain values: after construction every
// text is empty and every number 0.
namespace NFe {

// Selects the ICMS record of an item.
enum TTipoICMS {
    ICMS00, ICMS10, ICMS20, ICMS30, ICMS40, ICMS41, ICMS51, ICMS60, ICMS70, ICMS90, ICMSPart,
    ICMSST, ICMSSN101, ICMSSN102, ICMSSN201, ICMSSN202, ICMSSN500, ICMSSN900
};

struct TICMS
{
    int orig = 0;
    QString CST;
    int modBC = 0;
    double vBC = 0;
    double pICMS = 0;
    double vICMS = 0;
    int modBCST = 0;
    double pMVAST = 0;
    double pRedBCST = 0;
    double vBCST = 0;
    double pICMSST = 0;
    double vICMSST = 0;
    TTipoICMS TipoICMS = ICMS00;
    double PRedBC = 0;
    int motDesICMS = 0;
    double pBCOp = 0;
    QString UFST;
    double vBCSTRet = 0;
    double vICMSSTRet = 0;
    double vBCSTDest = 0;
    double vICMSSTDest = 0;
    double pCredSN = 0;
    double vCredICMSSN = 0;
    int CSOSN = 0; // the three-digit code, such as 101 or 900
    double VICMSDeson = 0;
    double VICMSop = 0;
    double pDIF = 0;
    double vICMSDif = 0;
};

struct TIPI
{
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    QString CST;
    double vBC = 0;
    double qUnid = 0;
    double vUnid = 0;
    double pIPI = 0;
    double vIPI = 0;
};

struct TImportacao
{
    double vBC = 0;
    double vDespAdu = 0;
    double vII = 0;
    double vIOF = 0;
};

struct TPIS
{
    QString CST;
    double vBC = 0;
    double pPIS = 0;
    double vPIS = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
};

struct TPISST
{
    double vBC = 0;
    double pPIS = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
    double vPIS = 0;
};

struct TCofins
{
    QString CST;
    double vBC = 0;
    double pCOFINS = 0;
    double vCOFINS = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
};

struct TCofinsST
{
    double vBC = 0;
    double pCOFINS = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
    double VCOFINS = 0;
};

// The service tax of an item. cListServ is the item of the service list as a number (1401
// is item 14.01); the deductions, the municipality and country of the service, the code of
// the municipality's own list and the suspension process are optional; indISS says whether
// the tax is due (1 due ... 7 exported service) and indIncentivo whether there is a tax
// incentive (1 yes, 2 no).
struct TISSQN
{
    double vBC = 0;
    double vAliq = 0;
    int vISSQN = 0;
    int cMunFG = 0;
    int cListServ = 0;
    QString cSitTrib;
    double vDeducao = 0;
    double vOutro = 0;
    double vDescIncond = 0;
    double vDescCond = 0;
    double vISSRet = 0;
    int indISS = 1;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    int indIncentivo = 2;
};

} // namespace NFe
