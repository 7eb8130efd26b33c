/*
 * Builds the TXT template of one NF-e layout version by filtering a single constant table that
 * holds the records of all four. The version text is turned into one bit, the table is walked from
 * top to bottom, and a row whose mask holds that bit becomes one output line: group id in angle
 * brackets, padding, record, line ending. There is no state beyond the constant table, so calls
 * are independent of each other and equal versions give equal texts. A layout change is therefore
 * normally a change of rows, not of code, and the position of a row decides the position of its
 * line.
 */
#include "dfe/model/LayoutTXT.h"

namespace {

// One bit per layout version, so that a row can name several with "|": k310 | k400 is 4 + 8 = 12,
// and kAll is 15. Each constant must stay a distinct power of two, or rows of one version would
// leak into another. A further version needs its own bit here, a place in kAll if the common rows
// are to reach it, and a branch in versionMask. The enum is unscoped with an unsigned base, so
// combined values fit TemplateLine::versoes without a cast.
enum : unsigned { k110 = 1, k200 = 2, k310 = 4, k400 = 8, kAll = k110 | k200 | k310 | k400 };

// One template line: the group id whose opening emits the record, the layout versions that
// hold it, and the record ("¨" marks a field still to be filled; "^id^" the identifier).
struct TemplateLine
{
    // Not unique, not even within one version: at 4.00 the group "C01" gives the three lines C,
    // C02 and C02a. It may also differ from the record id that opens registro, as in "B12a", which
    // emits "BA02". Keep it ASCII, because it is read as Latin-1, and at most six characters long,
    // so that with its brackets it fits the eight columns reserved for it.
    const char *grupo;
    // A combination of the bits above. The row is emitted when it shares a bit with the version
    // asked for, so a mask of 0 would keep it out of every template.
    unsigned versoes;
    // The "¨" takes two bytes in UTF-8, so reading the text as Latin-1 would turn each mark into
    // two characters. The order of the fields is part of the layout, not a matter of style: X03
    // has XMun before UF from 3.10 on, and UF before XMun in 1.10 and 2.00.
    const char *registro;   // UTF-8
};

// Rows are written in table order, so moving one moves its line in each version it belongs to.
// When versions disagree on a record, each form has its own row and their masks must not overlap,
// or a version would get both: R02 has three fields under k400 and two under k110 | k200 | k310. A
// record id can still occur twice in one version from different groups, as BA10 does from B20a and
// B12a. A record split over several literals is joined without a separator, so the "|" at the end
// of each piece is needed; without it two fields would fuse into one.
constexpr TemplateLine kLayout[] = {
    {"B", k310 | k400, "NOTA FISCAL|1"},
    {"B01", k400, "A|4.00|^id^"},
    {"B01", k400,
     "B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|"
     "tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|"
     "dhCont¨|xJust¨"},
    {"B01", k310, "A|3.10|^id^"},
    {"B01", k310,
     "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|"
     "cMunFG¨|tpImp¨|tpEmis¨|CDV¨|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|"
     "verProc¨|dhCont¨|xJust¨"},
    // A referenced document is written from its own group: the key of an NF-e or a CT-e
    // from the reference itself, the others from their sub-groups.
    {"B12a", k310 | k400, "BA02|refNFe¨"},
    {"B14", k310 | k400, "BA03|cUF¨|AAMM¨|CNPJ¨|Mod¨|serie¨|nNF¨"},
    {"B20a", k310 | k400, "BA10|cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨|refCTe¨"},
    {"B12a", k310 | k400, "BA10|cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨|refCTe¨"},
    {"B20a", k310 | k400, "BA13|CNPJ¨"},
    {"B20a", k310 | k400, "BA14|CPF¨"},
    {"B20j", k310 | k400, "BA20|mod¨|nECF¨|nCOO¨"},
    {"B01", k110 | k200, "NOTA FISCAL|1"},
    {"B01", k200, "A|2.00|^id^"},
    {"B01", k200,
     "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|hSaiEnt¨|tpNF¨|"
     "cMunFG¨|TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨|dhCont¨|xJust¨"},
    {"B01", k110, "A|1.10|^id^"},
    {"B01", k110,
     "B|cUF¨|cNF¨|NatOp¨|indPag¨|mod¨|serie¨|nNF¨|dEmi¨|dSaiEnt¨|tpNF¨|cMunFG¨|"
     "TpImp¨|TpEmis¨|CDV¨|TpAmb¨|FinNFe¨|ProcEmi¨|VerProc¨"},
    {"B12a", k110 | k200, "B13|refNFe¨"},
    {"B14", k110 | k200, "B14|cUF¨|AAMM¨|CNPJ¨|Mod¨|serie¨|nNF¨"},
    {"B20a", k200, "B20a|cUF¨|AAMM¨|IE¨|Mod¨|serie¨|nNF¨"},
    {"B20d", k200, "B20d|CNPJ¨"},
    {"B20e", k200, "B20e|CPF¨"},
    {"B20i", k200, "B20i|refCTe¨"},
    {"B20j", k200, "B20j|mod¨|nECF¨|nCOO¨"},
    {"C01", k200 | k310 | k400, "C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨|CRT¨"},
    {"C01", k110, "C|XNome¨|XFant¨|IE¨|IEST¨|IM¨|CNAE¨"},
    {"C01", kAll, "C02|CNPJ¨"},
    {"C01", kAll, "C02a|CPF¨"},
    {"C05", kAll, "C05|XLgr¨|Nro¨|xCpl¨|xBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {"D01", kAll, "D|CNPJ¨|XOrgao¨|Matr¨|XAgente¨|Fone¨|UF¨|NDAR¨|DEmi¨|VDAR¨|RepEmi¨|DPag¨"},
    {"E01", k310 | k400, "E|XNome¨|indIEDest¨|IE¨|ISUF¨|IM¨|EMAIL¨"},
    {"E01", k200, "E|XNome¨|IE¨|ISUF¨|EMAIL¨"},
    {"E01", k110, "E|XNome¨|IE¨|ISUF¨"},
    {"E01", kAll, "E02|CNPJ¨"},
    {"E01", kAll, "E03|CPF¨"},
    {"E01", k310 | k400, "E03a|idEstrangeiro¨"},
    {"E05", kAll, "E05|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|CEP¨|CPais¨|XPais¨|Fone¨"},
    {"F01", k200 | k310, "F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    // Layout 4.00 places carry their name, postal code, country, phone, e-mail and state
    // registration after the address.
    {"F01", k400,
     "F|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|xNome¨|CEP¨|cPais¨|xPais¨|fone¨|email¨|IE¨"},
    {"F01", k200 | k310 | k400, "F02|CNPJ¨"},
    {"F01", k200 | k310 | k400, "F02a|CPF¨"},
    {"G01", k200 | k310, "G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {"G01", k400,
     "G|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨|xNome¨|CEP¨|cPais¨|xPais¨|fone¨|email¨|IE¨"},
    {"G01", k200 | k310 | k400, "G02|CNPJ¨"},
    {"G01", k200 | k310 | k400, "G02a|CPF¨"},
    // The parties allowed to fetch the XML, from their own group (not the delivery place's).
    {"G50", k310 | k400, "GA02|CNPJ¨"},
    {"G50", k310 | k400, "GA03|CPF¨"},
    {"F01", k110, "F|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {"G01", k110, "G|CNPJ¨|XLgr¨|Nro¨|XCpl¨|XBairro¨|CMun¨|XMun¨|UF¨"},
    {"H01", kAll, "H|NItem¨|InfAdProd¨"},
    {"I01", k400,
     "I|CProd¨|CEAN¨|XProd¨|NCM¨|CEST¨|indEscala¨|CNPJFab¨|cBenef¨|EXTIPI¨|CFOP¨|"
     "UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|"
     "VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|nFCI¨"},
    {"I01", k200 | k310,
     "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|CEANTrib¨|"
     "UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨|VOutro¨|indTot¨|xPed¨|nItemPed¨|"
     "nFCI¨"},
    {"I05A", k310 | k400, "I05a|NVE¨"},
    {"I05c", k400, "I05c|CEST¨|indEscala¨|CNPJFab¨"},
    {"I01", k310, "I05c|CEST¨"},
    {"I18", k310 | k400,
     "I18|NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|tpViaTransp¨|vAFRMM¨|"
     "tpIntermedio¨|CNPJ¨|UFTerceiro¨|CExportador¨"},
    {"I25", k310 | k400, "I25|NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨|nDraw¨"},
    {"I50", k310 | k400, "I50|nDraw¨"},
    {"I52", k310 | k400, "I52|nRE¨|chNFe¨|qExport¨"},
    {"I80", k400, "I80|nLote¨|qLote¨|dFab¨|dVal¨|cAgreg¨"},
    {"J01", k310 | k400,
     "JA|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|Cilin¨|pesoL¨|pesoB¨|NSerie¨|TpComb¨|"
     "NMotor¨|CMT¨|Dist¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|"
     "CMod¨|cCorDENATRAN¨|lota¨|tpRest¨"},
    {"K01", k400, "K|cProdANVISA¨|vPMC¨|xMotivoIsencao¨"},
    {"I01", k110,
     "I|CProd¨|CEAN¨|XProd¨|NCM¨|EXTIPI¨|Genero¨|CFOP¨|UCom¨|QCom¨|VUnCom¨|VProd¨|"
     "CEANTrib¨|UTrib¨|QTrib¨|VUnTrib¨|VFrete¨|VSeg¨|VDesc¨"},
    {"I18", k110 | k200, "I18|NDI¨|DDI¨|XLocDesemb¨|UFDesemb¨|DDesemb¨|CExportador¨"},
    {"I25", k110 | k200, "I25|NAdicao¨|NSeqAdic¨|CFabricante¨|VDescDI¨"},
    {"J01", k200,
     "J|tpOp¨|chassi¨|cCor¨|xCor¨|pot¨|Cilin¨|pesoL¨|pesoB¨|NSerie¨|TpComb¨|NMotor¨|"
     "CMT¨|Dist¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|CMod¨|"
     "cCorDENATRAN¨|lota¨|tpRest¨"},
    {"J01", k110,
     "J|TpOp¨|Chassi¨|CCor¨|XCor¨|Pot¨|CM3¨|PesoL¨|PesoB¨|NSerie¨|TpComb¨|NMotor¨|"
     "CMKG¨|Dist¨|RENAVAM¨|AnoMod¨|AnoFab¨|TpPint¨|TpVeic¨|EspVeic¨|VIN¨|CondVeic¨|"
     "CMod¨"},
    {"K01", k110 | k200 | k310, "K|NLote¨|QLote¨|DFab¨|DVal¨|VPMC¨"},
    {"L01", k310 | k400, "L|TpArma¨|NSerie¨|NCano¨|Descr¨"},
    // The fuel group opens with the weapon's group id; each fills only its own record.
    {"L01", k400, "LA|cProdANP¨|descANP¨|pGLP¨|pGNn¨|pGNi¨|vPart¨|CODIF¨|qTemp¨|UFCons¨"},
    {"L01", k310, "LA|CProdANP¨|PMixGN¨|CODIF¨|QTemp¨|UFCons¨"},
    {"L105", k310 | k400, "LA07|QBCProd¨|VAliqProd¨|VCIDE¨"},
    {"LA11", k400, "LA11|nBico¨|nBomba¨|nTanque¨|vEncIni¨|vEncFin¨"},
    {"I01", k310 | k400, "LB|nRECOPI¨"},
    {"L00", k110 | k200, "L|TpArma¨|NSerie¨|NCano¨|Descr¨"},
    {"L01", k200, "L01|CProdANP¨|CODIF¨|QTemp¨|UFCons¨"},
    {"L01", k110, "L01|CProdANP¨|CODIF¨|QTemp¨"},
    {"L105", k110 | k200, "L105|QBCProd¨|VAliqProd¨|VCIDE¨"},
    {"L109", k110 | k200, "L109|VBCICMS¨|VICMS¨|VBCICMSST¨|VICMSST¨"},
    {"L114", k110 | k200, "L114|VBCICMSSTDest¨|VICMSSTDest¨"},
    {"L117", k110 | k200, "L117|VBCICMSSTCons¨|VICMSSTCons¨|UFCons¨"},
    {"M01", kAll, "M|VTotTrib¨"},
    {"N01", kAll, "N"},
    {"N02", k400, "N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|pFCP¨|vFCP¨"},
    {"N03", k400,
     "N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|PMVAST¨|"
     "PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {"N04", k400,
     "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|"
     "VICMSDeson¨|MotDesICMS¨"},
    {"N05", k400,
     "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|"
     "pFCPST¨|vFCPST¨|VICMSDeson¨|MotDesICMS¨"},
    {"N02", k110 | k200 | k310, "N02|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨"},
    {"N03", k110 | k200 | k310,
     "N03|Orig¨|CST¨|ModBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|"
     "PICMSST¨|VICMSST¨"},
    {"N04", k310, "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|VICMSDeson¨|MotDesICMS¨"},
    {"N05", k310,
     "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|"
     "VICMSDeson¨|MotDesICMS¨"},
    {"N06", k310 | k400, "N06|Orig¨|CST¨|vICMSDeson¨|MotDesICMS¨"},
    {"N07", k400,
     "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMSOp¨|PDif¨|VICMSDif¨|VICMS¨|"
     "vBCFCP¨|pFCP¨|vFCP¨"},
    {"N08", k400,
     "N08|Orig¨|CST¨|VBCSTRet¨|pST¨|VICMSSTRet¨|vICMSSubstituto¨|vBCFCPSTRet¨|pFCPSTRet¨|"
     "vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {"N09", k400,
     "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|"
     "PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|"
     "VICMSDeson¨|MotDesICMS¨"},
    {"N10", k400,
     "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|vBCFCP¨|pFCP¨|vFCP¨|ModBCST¨|"
     "PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|"
     "VICMSDeson¨|MotDesICMS¨"},
    {"N07", k310, "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMSOp¨|PDif¨|VICMSDif¨|VICMS¨"},
    {"N04", k110 | k200, "N04|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"},
    {"N05", k110 | k200, "N05|Orig¨|CST¨|ModBCST¨|PMVAST¨|PRedBCST¨|VBCST¨|PICMSST¨|VICMSST¨"},
    {"N06", k110 | k200, "N06|Orig¨|CST¨"},
    {"N07", k110 | k200, "N07|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨"},
    {"N08", k200 | k310, "N08|Orig¨|CST¨|VBCSTRet¨|VICMSSTRet¨"},
    {"N09", k310,
     "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨"},
    {"N10", k310,
     "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨|VICMSDeson¨|MotDesICMS¨"},
    {"N10a", k310 | k400,
     "N10a|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"},
    {"N08", k110, "N08|Orig¨|CST¨|VBCST¨|VICMSST¨"},
    {"N09", k110 | k200,
     "N09|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨"},
    {"N10", k200,
     "N10|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨"},
    {"N10a", k200,
     "N10a|Orig¨|CST¨|ModBC¨|PRedBC¨|VBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨|pBCOp¨|UFST¨"},
    // The retained ST passed on to another state: the fields of the earlier layouts where they
    // were (files of those read alike), then those 4.00 added to the group.
    {"N10b", k400,
     "N10b|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨|pST¨|vICMSSubstituto¨|"
     "vBCFCPSTRet¨|pFCPSTRet¨|vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {"N10b", k200 | k310, "N10b|Orig¨|CST¨|vBCSTRet¨|vICMSSTRet¨|vBCSTDest¨|vICMSSTDest¨"},
    {"N10c", k200 | k310 | k400, "N10c|Orig¨|CSOSN¨|pCredSN¨|vCredICMSSN¨"},
    {"N10d", k200 | k310 | k400, "N10d|Orig¨|CSOSN¨"},
    {"N10e", k400,
     "N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|"
     "vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|vCredICMSSN¨"},
    {"N10f", k400,
     "N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|"
     "vBCFCPST¨|pFCPST¨|vFCPST¨"},
    {"N10g", k400,
     "N10g|Orig¨|CSOSN¨|vBCSTRet¨|pST¨|vICMSSTRet¨|vBCFCPSTRet¨|pFCPSTRet¨|"
     "vFCPSTRet¨|pRedBCEfet¨|vBCEfet¨|pICMSEfet¨|vICMSEfet¨"},
    {"N10h", k400,
     "N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|"
     "pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|vBCFCPST¨|pFCPST¨|vFCPST¨|pCredSN¨|"
     "vCredICMSSN¨"},
    {"NA01", k400,
     "NA|vBCUFDest¨|vBCFCPUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|"
     "pICMSInterPart¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"},
    {"O01", k400, "O|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {"N10e", k200 | k310,
     "N10e|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|"
     "pCredSN¨|vCredICMSSN¨"},
    {"N10f", k200 | k310, "N10f|Orig¨|CSOSN¨|modBCST¨|pMVAST¨|pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨"},
    {"N10g", k310, "N10g|Orig¨|CSOSN¨|vBCSTRet¨|vICMSSTRet¨"},
    {"N10g", k200, "N10g|Orig¨|CSOSN¨|modBCST¨|vBCSTRet¨|vICMSSTRet¨"},
    {"N10h", k200 | k310,
     "N10h|Orig¨|CSOSN¨|modBC¨|vBC¨|pRedBC¨|pICMS¨|vICMS¨|modBCST¨|pMVAST¨|"
     "pRedBCST¨|vBCST¨|pICMSST¨|vICMSST¨|pCredSN¨|vCredICMSSN¨"},
    {"NA01", k310,
     "NA|vBCUFDest¨|pFCPUFDest¨|pICMSUFDest¨|pICMSInter¨|pICMSInterPart¨|"
     "vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨"},
    {"N10", k110,
     "N10|Orig¨|CST¨|ModBC¨|VBC¨|PRedBC¨|PICMS¨|VICMS¨|ModBCST¨|PMVAST¨|PRedBCST¨|"
     "VBCST¨|PICMSST¨|VICMSST¨"},
    {"O01", k110 | k200 | k310, "O|ClEnq¨|CNPJProd¨|CSelo¨|QSelo¨|CEnq¨"},
    {"O07", kAll, "O07|CST¨|VIPI¨"},
    {"O07", k310 | k400, "O10|VBC¨|PIPI¨|VIPI¨"},
    {"O07", k310 | k400, "O11|QUnid¨|VUnid¨|VIPI¨"},
    {"O07", k110 | k200, "O10|VBC¨|PIPI¨"},
    {"O07", k110 | k200, "O11|QUnid¨|VUnid¨"},
    {"O08", kAll, "O08|CST¨"},
    {"P01", kAll, "P|VBC¨|VDespAdu¨|VII¨|VIOF¨"},
    {"Q01", kAll, "Q"},
    {"Q02", kAll, "Q02|CST¨|VBC¨|PPIS¨|VPIS¨"},
    {"Q03", kAll, "Q03|CST¨|QBCProd¨|VAliqProd¨|VPIS¨"},
    {"Q04", kAll, "Q04|CST¨"},
    {"Q05", kAll, "Q05|CST¨|VPIS¨"},
    {"Q05", k310 | k400, "Q07|VBC¨|PPIS¨|VPIS¨"},
    {"Q05", k110 | k200, "Q07|VBC¨|PPIS¨"},
    {"Q05", kAll, "Q10|QBCProd¨|VAliqProd¨"},
    {"R01", kAll, "R|VPIS¨"},
    {"R01", k400, "R02|VBC¨|PPIS¨|VPIS¨"},
    {"R01", k400, "R04|QBCProd¨|VAliqProd¨|VPIS¨"},
    {"R01", k110 | k200 | k310, "R02|VBC¨|PPIS¨"},
    {"R01", k110 | k200 | k310, "R04|QBCProd¨|VAliqProd¨"},
    {"S01", kAll, "S"},
    {"S02", kAll, "S02|CST¨|VBC¨|PCOFINS¨|VCOFINS¨"},
    {"S03", kAll, "S03|CST¨|QBCProd¨|VAliqProd¨|VCOFINS¨"},
    {"S04", kAll, "S04|CST¨"},
    {"S05", kAll, "S05|CST¨|VCOFINS¨"},
    {"S05", kAll, "S07|VBC¨|PCOFINS¨"},
    {"S05", kAll, "S09|QBCProd¨|VAliqProd¨"},
    {"T01", kAll, "T|VCOFINS¨"},
    {"T01", kAll, "T02|VBC¨|PCOFINS¨"},
    {"T01", kAll, "T04|QBCProd¨|VAliqProd¨"},
    {"U01", k310 | k400,
     "U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|VDeducao¨|VOutro¨|VDescIncond¨|"
     "VDescCond¨|VISSRet¨|IndISS¨|CServico¨|CMun¨|CPais¨|NProcesso¨|IndIncentivo¨"},
    {"U50", k310 | k400, "UA|ImpostoDevol¨|PDevol¨|IPI¨|VIPIDevol¨"},
    {"U01", k200, "U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨|CSitTrib¨"},
    {"U01", k110, "U|VBC¨|VAliq¨|VISSQN¨|CMunFG¨|CListServ¨"},
    {"W01", kAll, "W"},
    {"W02", k400,
     "W02|vBC¨|vICMS¨|vICMSDeson¨|vFCP¨|vFCPUFDest¨|vICMSUFDest¨|vICMSUFRemet¨|"
     "vBCST¨|vST¨|vFCPST¨|vFCPSTRet¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|vIPI¨|"
     "vIPIDevol¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {"W02", k310,
     "W02|vBC¨|vICMS¨|vICMSDeson¨|vBCST¨|vST¨|vProd¨|vFrete¨|vSeg¨|vDesc¨|vII¨|"
     "vIPI¨|vPIS¨|vCOFINS¨|vOutro¨|vNF¨|vTotTrib¨"},
    {"W04c", k310, "W04c|vFCPUFDest¨"},
    {"W04e", k310, "W04e|vICMSUFDest¨"},
    {"W04g", k310, "W04g|vICMSUFRemet¨"},
    {"W17", k310 | k400,
     "W17|VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨|dCompet¨|vDeducao¨|vOutro¨|vDescIncond¨|"
     "vDescCond¨|vISSRet¨|cRegTrib¨"},
    {"W02", k110 | k200,
     "W02|VBC¨|VICMS¨|VBCST¨|VST¨|VProd¨|VFrete¨|VSeg¨|VDesc¨|VII¨|VIPI¨|VPIS¨|"
     "VCOFINS¨|VOutro¨|VNF¨|VTotTrib¨"},
    {"W17", k110 | k200, "W17|VServ¨|VBC¨|VISS¨|VPIS¨|VCOFINS¨"},
    {"W23", kAll, "W23|VRetPIS¨|VRetCOFINS¨|VRetCSLL¨|VBCIRRF¨|VIRRF¨|VBCRetPrev¨|VRetPrev¨"},
    {"X01", kAll, "X|ModFrete¨"},
    {"X03", k310 | k400, "X03|XNome¨|IE¨|XEnder¨|XMun¨|UF¨"},
    {"X03", k110 | k200, "X03|XNome¨|IE¨|XEnder¨|UF¨|XMun¨"},
    {"X03", kAll, "X04|CNPJ¨"},
    {"X03", kAll, "X05|CPF¨"},
    {"X11", kAll, "X11|VServ¨|VBCRet¨|PICMSRet¨|VICMSRet¨|CFOP¨|CMunFG¨"},
    {"X18", kAll, "X18|Placa¨|UF¨|RNTC¨"},
    {"X22", k310 | k400, "X22|Placa¨|UF¨|RNTC¨|Vagao¨|Balsa¨"},
    {"X22", k110 | k200, "X22|Placa¨|UF¨|RNTC¨"},
    {"X26", kAll, "X26|QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨"},
    // Each seal is a record of its own, from its own group.
    {"X33", kAll, "X33|NLacre¨"},
    {"Y01", kAll, "Y"},
    {"Y02", kAll, "Y02|NFat¨|VOrig¨|VDesc¨|VLiq¨"},
    {"Y07", kAll, "Y07|NDup¨|DVenc¨|VDup¨"},
    // One YA per payment (the detail group of 4.00, the payment group of 3.10), its card
    // data included; the change of 4.00 follows the payments.
    {"YA01a", k400, "YA|indPag¨|TPag¨|VPag¨|Card¨|CNPJ¨|TBand¨|CAut¨"},
    {"YA09", k400, "YA09|vTroco¨"},
    {"YA01", k310, "YA|TPag¨|VPag¨|Card¨|CNPJ¨|TBand¨|CAut¨"},
    {"Z01", kAll, "Z|InfAdFisco¨|InfCpl¨"},
    {"Z04", kAll, "Z04|XCampo¨|XTexto¨"},
    {"Z07", k200 | k310 | k400, "Z07|XCampo¨|XTexto¨"},
    {"Z10", kAll, "Z10|NProc¨|IndProc¨"},
    {"ZA01", k310 | k400, "ZA|UFSaidaPais¨|XLocExporta¨|XLocDespacho¨"},
    {"ZB01", k310 | k400, "ZB|XNEmp¨|XPed¨|XCont¨"},
    {"ZC01", k310 | k400, "ZC|Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨"},
    {"ZC04", k310 | k400, "ZC04|Dia¨|Qtde¨"},
    {"ZC10", k310 | k400, "ZC10|XDed¨|VDed¨"},
    // The technical responsible of layout 4.00.
    {"#081", k400, "ZD|CNPJ¨|xContato¨|email¨|fone¨"},
    {"ZA01", k110 | k200, "ZA|UFEmbarq¨|XLocEmbarq¨"},
    {"ZB01", k110 | k200, "ZB|XNEmp¨|XPed¨|XCont¨"},
};

// Turns the version text into exactly one bit, or none. The comparison is exact: "4.0", "4" or
// "4.00" with a blank around it is not recognised, so a caller has to pass the text in its
// two-decimal form, already trimmed.
unsigned versionMask(const QString &versao)
{
    // The four texts exclude one another, so the order of the tests has no effect on the result.
    if (versao == QLatin1String("1.10"))
        return k110;
    if (versao == QLatin1String("2.00"))
        return k200;
    if (versao == QLatin1String("3.10"))
        return k310;
    // The same version text also stands inside the "A" row of its layout ("A|4.00|^id^"), as it
    // does for the other three versions, so the two places must be kept in step.
    if (versao == QLatin1String("4.00"))
        return k400;
    // Zero shares no bit with any row, so an unknown version needs no branch of its own in the
    // caller: the filter there rejects every row. No exception is raised, which leaves it to the
    // user of the template to notice that it is empty.
    return 0;
}

} // namespace

// Builds the text anew on each call and keeps no copy, so a caller that needs it for many
// documents may prefer to hold on to the result. As an example, "2.00" gives the mask 2; the row
// {"B01", k200, "A|2.00|^id^"} passes, and its line is "<B01>", three blanks of padding, two more
// blanks, then "A|2.00|^ID^".
QString MontarLayoutTXT(const QString &Versao)
{
    // Worked out once before the loop, since it is the same for all rows; it holds a single bit,
    // or 0.
    const unsigned mask = versionMask(Versao);
    // Stays a null QString when no row passes, so the result for an unknown version is to be
    // tested with isEmpty().
    QString out;
    // The walk keeps the table's order, which for 2.00 puts "NOTA FISCAL|1" first, then the "A"
    // record, then "B", though all three come from the group B01.
    for (const TemplateLine &line : kLayout) {
        // For 3.10 the mask is 4: a row with k310 | k400 (12) gives 12 & 4 = 4 and stays, one with
        // k110 | k200 (3) gives 0 and is skipped. The inner parentheses are needed, because "!"
        // binds tighter than "&"; without them the test would be false for each row with a
        // non-zero mask, and rows of all versions would be mixed.
        if (!(line.versoes & mask))
            continue;
        // Declared as QString rather than auto, because the concatenation may yield a
        // string-builder expression, which has no leftJustified.
        const QString marcador = QLatin1Char('<') + QLatin1String(line.grupo) + QLatin1Char('>');
        // Padding to 8 and adding two blanks makes each record start at index 10, whatever the
        // length of its group id. leftJustified does not cut a longer text, so an id over six
        // characters would push its record to the right. Upper-casing covers the id, the field
        // names and the "^id^" mark alike, so whoever looks them up must expect "<B12A>" and
        // "^ID^"; the spellings XNome and xNome become the same. QString::toUpper does not depend
        // on the system locale. The line feed comes before the carriage return, so the text holds
        // no CR LF pair.
        out += (marcador.leftJustified(8) + QLatin1String("  ") + QString::fromUtf8(line.registro))
                   .toUpper()
            + QLatin1String("\n\r");
    }
    // The last line carries its LF and CR like the others, so the text ends in a line ending and
    // not in a record.
    return out;
}
