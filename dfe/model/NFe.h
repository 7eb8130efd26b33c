/*
 * Holds an invoice as one tree of plain values with TNFe at its root: single groups are members
 * held by value, repeated groups are OwningList members. A single group therefore exists even when
 * the document has none, at its defaults, and a few fields use an explicit empty value or a flag
 * to tell "not given" from a real code. Nothing is kept in step automatically: totals, item
 * numbers and paired fields stay as they were set. Data enters through SetXMLString or by direct
 * assignment to the fields, and leaves by being read from them.
 */
#pragma once

#include "dfe/model/CodeTables.h"
#include "dfe/model/EventCodeTables.h"
#include "dfe/model/NFeCodeTables.h"
#include "dfe/model/OwningList.h"
#include "dfe/model/ProcNFe.h"
#include "dfe/model/Signature.h"
#include "dfe/model/TaxCodeTables.h"
#include "platform/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One electronic invoice (NF-e, model 55) or consumer invoice (NFC-e, model 65) in memory,
// group by group as the national layout arranges it. Each property holds the element of
// the same name of the layout group of the same name. The model holds values only: no
// validation, no calculation. Amounts are Currency (four places), date-times are QDateTime
// (null = not set), lists own their items. Copying a document (or Assign) copies the whole
// tree.

// Address abroad.
constexpr int CMUN_EXTERIOR = 9999999;
// inline makes this one shared object for the whole program; a plain const in a header would give
// each including source its own copy.
inline const QString XMUN_EXTERIOR = QStringLiteral("EXTERIOR");
inline const QString UF_EXTERIOR = QStringLiteral("EX");

class TInfNFe
{
public:
    QString ID;     // "NFe" + the 44-digit access key, set by the writer

    // The layout version; 2.00 while none (0 or less) is set.
    double Versao() const { return FVersao > 0 ? FVersao : 2.0; }
    void SetVersao(double value) { FVersao = value; }
    // versao="4.00": the version attribute text, two decimals, "." as separator.
    QString VersaoStr() const;

private:
    // Kept exactly as set, 0 or negative included; the fallback happens on reading. An untouched
    // document thus yields versao="2.00", and a copy of it is still unset.
    double FVersao = 0;
};

struct TinfNFeSupl
{
    QString qrCode;
    QString urlChave;
};

struct TRefNF
{
    int cUF = 0;
    // Text, so that a value such as 0905 keeps its leading zero.
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

// Close to TRefNF but not interchangeable with it: modelo is text here, so "04" keeps its zero,
// while TRefNF holds a number. CNPJCPF takes either kind of registration.
struct TRefNFP
{
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;
};

struct TRefECF
{
    // Starts at an explicit empty value, so an unused reference is not mistaken for one with a
    // real model.
    TpcnECFModRef modelo = ECFModRefVazio;
    QString nECF;
    QString nCOO;
};

// One referenced document. All the alternatives sit side by side and no field says which one is
// meant, so a reader has to find out from what is filled.
struct TNFrefCollectionItem
{
    QString refNFe;
    QString refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};

// Most codes here start at a real value, not at an empty one. A new document is thus an entry
// (tnEntrada) in the production environment (taProducao) with normal emission until the caller
// says otherwise; a forgotten field looks just like a chosen one.
struct TIde
{
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TpcnIndicadorPagamento indPag = ipVista;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    QDateTime dEmi;
    QDateTime dSaiEnt;
    // The exit time has a QDateTime of its own beside dSaiEnt, and no offset text of its own
    // below; setting one of the two leaves the other as it was.
    QDateTime hSaiEnt;
    TpcnTipoNFe tpNF = tnEntrada;
    TpcnDestinoOperacao idDest = doInterna;
    int cMunFG = 0;
    OwningList<TNFrefCollectionItem> NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinalidadeNFe finNFe = fnNormal;
    TpcnConsumidorFinal indFinal = cfNao;
    TpcnPresencaComprador indPres = pcNao;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    QString verProc;
    QDateTime dhCont;
    QString xJust;
    // The UTC offset each date-time was read with ("-02:00"), written back as it came; empty
    // for a date of this program, which takes the configured offset.
    QString dEmiOffset, dSaiEntOffset, dhContOffset;
};

struct TEndereco
{
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    // As a number it loses leading zeros: 01310-100 is held as 1310100, so text output has to pad
    // it to eight digits.
    int CEP = 0;
    // 0 here, but the TNFe constructor sets 1058 for the issuer and the recipient. An address
    // created on its own does not get that default.
    int cPais = 0;
    QString xPais;
    QString fone;
};

// Adds no member, but makes the issuer's address a type of its own: it cannot be assigned to a
// TenderDest by mistake, while shared code can take either as a TEndereco reference.
struct TenderEmit : TEndereco {};
struct TenderDest : TEndereco {};

struct TEmit
{
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    // comFCPProprio does not look at this field; its caller passes the regime as a flag, which has
    // to agree with the value here.
    TpcnCRT CRT = crtRegimeNormal;
};

struct TAvulsa
{
    QString CNPJ;   // when filled, the CNPJ that goes into the access key
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QDateTime dEmi;
    Currency vDAR;
    QString repEmi;
    QDateTime dPag;
};

struct TDest
{
    QString CNPJCPF;
    // Separate from CNPJCPF, and nothing here stops both from being filled; code that fills one
    // for a reused recipient has to clear the other.
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TpcnindIEDest indIEDest = inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;
};

// Pick-up (TRetirada) and delivery (TEntrega) places.
struct TLocal
{
    // The address fields are repeated here, not inherited from TEndereco, so code written for a
    // TEndereco does not accept a place, and a copy from an address goes field by field.
    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    // Stays 0 in a new document: the constructor of TNFe fills the country of the issuer and the
    // recipient, not of these places.
    int cPais = 0;
    QString xPais;
    QString fone;
    QString Email;
    QString IE;
};

struct TRetirada : TLocal {};
struct TEntrega : TLocal {};

struct TautXMLCollectionItem
{
    QString CNPJCPF;
};

// Items.

struct TNVECollectionItem
{
    QString NVE;
};

struct TAdiCollectionItem
{
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;
};

// One import declaration. It owns its additions, so they are copied and destroyed along with it;
// the transport and intermediation codes start at real values and have to be set for each
// declaration.
struct TDICollectionItem
{
    QString nDi;
    QDateTime dDi;
    QString xLocDesemb;
    QString UFDesemb;
    QDateTime dDesemb;
    TpcnTipoViaTransp tpViaTransp = tvMaritima;
    Currency vAFRMM;
    TpcnTipoIntermedio tpIntermedio = tiContaPropria;
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    OwningList<TAdiCollectionItem> adi;
};

struct TdetExportCollectionItem
{
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
};

struct TRastroCollectionItem
{
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    QString cAgreg;
};

// Held by value in TProd, so a product that is no vehicle has this group too, with empty texts and
// zeros. tpOP and condVeic then still show real codes, which say nothing by themselves.
struct TveicProd
{
    TpcnTipoOperacao tpOP = toVendaConcessionaria;
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    // Weights are text here, unlike the Currency weights of TVolCollectionItem, and need
    // converting before any arithmetic.
    QString pesoL;
    QString pesoB;
    QString nSerie;
    // Text, so "02" keeps its zero and a code outside the list can be shown as it came.
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic = cvAcabado;
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    // "02 - GASOLINA" for tpComb "02"; an unlisted code gives tpComb itself.
    QString CombDescricao() const;
};

struct TmedCollectionItem
{
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    Currency vPMC;
};

struct TarmaCollectionItem
{
    TpcnTipoArma tpArma = taUsoPermitido;
    QString nSerie;
    QString nCano;
    QString descr;
};

struct TCIDE
{
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

struct TICMSComb
{
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

struct TICMSInter
{
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

struct TICMSCons
{
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;
};

struct Tencerrante
{
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
};

// The nested groups are values and exist with zeros for a product that is no fuel. Zero and "not
// given" look alike, so a writer has to decide from the contents which groups to put out.
struct TComb
{
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

struct TProd
{
    QString cProd;
    // The number as set; nothing here ties it to the item's place in Det, so inserting or moving
    // items calls for renumbering.
    int nItem = 0;
    QString cEAN;
    QString xProd;
    QString NCM;
    OwningList<TNVECollectionItem> NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    // A double because Currency stops at four places: a unit price of 0.1234567 would lose its
    // last digits, and a large quantity would turn that into a visible difference in vProd.
    double vUnCom = 0;
    Currency vProd;
    QString cEANTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    // An item counts towards the document total unless this is changed.
    TpcnIndicadorTotal IndTot = itSomaTotalNFe;
    OwningList<TDICollectionItem> DI;
    QString xPed;
    QString nItemPed;
    OwningList<TdetExportCollectionItem> detExport;
    OwningList<TRastroCollectionItem> rastro;
    TveicProd veicProd;
    OwningList<TmedCollectionItem> med;
    OwningList<TarmaCollectionItem> arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    // Starts at the value whose code is the empty text in the code table, so "not given" can be
    // told from both real answers.
    TpcnIndEscala indEscala = ieNenhum;
    QString CNPJFab;
    QString cBenef;
};

// Item taxes.

struct TICMS
{
    TpcnOrigemMercadoria orig = oeNacional;
    // CST and CSOSN exist together, and CST starts at the real code cst00 while CSOSN starts
    // empty. A CST of cst00 therefore does not prove that the item belongs to the regular regime;
    // that has to come from the issuer.
    TpcnCSTIcms CST = cst00;
    TpcnCSOSNIcms CSOSN = csosnVazio;
    TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    // The default is a real reason, not an empty one, so this field alone does not show that any
    // tax was relieved.
    TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    // Three sets of base, rate and value follow: the operation's own fund, the fund on ST, and the
    // one on ST already retained. comFCPProprio speaks only of the first set; the other two do not
    // depend on it.
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
};

// Whether the item's ICMS group carries the poverty fund on the operation's own ICMS (vFCP):
// those of the regular regime's CST 00, 10, 20, 51, 70 and 90. No group of a Simples Nacional
// item (CSOSN) carries it: that company pays no own fund apart. The item, the document's
// totals and the authority's check of the totals all follow this one rule.
bool comFCPProprio(const TICMS &icms, bool simplesNacional);

// Room for both ways of charging the tax: vBC with pIPI by percentage, qUnid with vUnid by
// quantity. No field marks the one in use, and filling one pair leaves the other unchanged.
struct TIPI
{
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TpcnCstIpi CST = ipi00;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

struct TII
{
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

struct TPIS
{
    TpcnCstPis CST = pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

// Apart from TPIS, and without a CST of its own. The spelling differs as well (vBc and pPis here,
// vBC and pPIS there), which matters when code is copied between the two.
struct TPISST
{
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

struct TCOFINS
{
    TpcnCstCofins CST = cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    // Not the same field as qBCProd below: both exist, and setting one does not fill the other.
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
};

struct TCOFINSST
{
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

struct TISSQN
{
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    // Starts at yes, as indIncentivo does, so zero amounts do not mean "not retained". Whoever
    // fills a service item has to set both indicators.
    TpcnindISSRet indISSRet = iirSim;
    Currency vISSRet;
    TpcnindISS indISS = iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TpcnindIncentivo indIncentivo = iiSim;
};

struct TICMSUFDest
{
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

// Holds all tax groups of an item at once, ICMS and ISSQN included, whichever apply. Which ones go
// into a document is not recorded here.
struct TImposto
{
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

struct TDetCollectionItem
{
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;
    Currency vIPIDevol;
    QString infAdProd;
};

// Totals.

struct TICMSTot
{
    // These sums are stored, not derived: changing an item in Det leaves them as they are until
    // someone adds them up again.
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    // Only items accepted by comFCPProprio belong in this sum; a vFCP of 2.00 left on an item with
    // CST 40 adds nothing.
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

struct TISSQNtot
{
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    QDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // Starts at a real regime, so an untouched group does not read as "no regime given".
    TpcnRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
};

struct TretTrib
{
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

struct TTotal
{
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

// Transport.

struct TTransporta
{
    QString CNPJCPF;
    QString xNome;
    QString IE;
    // One line of text, not the separate street, number and district of TEndereco.
    QString xEnder;
    QString xMun;
    QString UF;
};

struct TretTransp
{
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

struct TveicTransp
{
    QString placa;
    QString UF;
    QString RNTC;
};

// Same fields as TveicTransp but an unrelated type, so moving data between the two goes field by
// field.
struct TreboqueCollectionItem
{
    QString placa;
    QString UF;
    QString RNTC;
};

struct TLacresCollectionItem
{
    QString nLacre;
};

struct TVolCollectionItem
{
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    // Seals belong to their volume and are copied and removed with it.
    OwningList<TLacresCollectionItem> Lacres;
};

struct TTransp
{
    // The default means freight on the issuer's account; a document without freight has to be
    // given mfSemFrete explicitly.
    TpcnModalidadeFrete modFrete = mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    OwningList<TVolCollectionItem> Vol;
    OwningList<TreboqueCollectionItem> Reboque;
    QString vagao;
    QString balsa;
};

// Billing and payment.

struct TFat
{
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

struct TDupCollectionItem
{
    QString nDup;
    QDateTime dVenc;
    Currency vDup;
};

struct TCobr
{
    TFat Fat;
    OwningList<TDupCollectionItem> Dup;
};

struct TpagCollectionItem
{
    // Starts empty, unlike indPag of TIde, which starts at ipVista; the two fields are
    // independent.
    TpcnIndicadorPagamento indPag = ipNenhum;
    TpcnFormaPagamento tPag = fpDinheiro;
    Currency vPag;
    TtpIntegra tpIntegra = tiNaoInformado;
    QString CNPJ;
    // bcVisa is only a filler until tBandInformada is true, so code that sets a brand has to set
    // the flag as well.
    TpcnBandeiraCartao tBand = bcVisa;
    // Whether the brand was given: the layout 4.00 writes it apart from the operator's CNPJ
    // only then.
    bool tBandInformada = false;
    QString cAut;
};

// The payment list itself carries the change given.
class TpagCollection : public OwningList<TpagCollectionItem>
{
public:
    // Lives in the derived class, so the list operations inherited from OwningList do not reset
    // it, and copying the collection as a plain OwningList drops it.
    Currency vTroco;
};

// Additional information, export, purchase, sugar cane, technical responsible.

struct TobsContCollectionItem
{
    QString xCampo;
    QString xTexto;
};

// Same shape as TobsContCollectionItem, yet a separate type, so an entry cannot land in the wrong
// list unnoticed.
struct TobsFiscoCollectionItem
{
    QString xCampo;
    QString xTexto;
};

struct TprocRefCollectionItem
{
    QString nProc;
    TpcnIndicadorProcesso indProc = ipSEFAZ;
};

struct TInfAdic
{
    QString infAdFisco;
    QString infCpl;
    OwningList<TobsContCollectionItem> obsCont;
    OwningList<TobsFiscoCollectionItem> obsFisco;
    OwningList<TprocRefCollectionItem> procRef;
};

struct TExporta
{
    QString UFembarq;       // older layouts
    QString xLocEmbarq;     // older layouts
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
};

struct TCompra
{
    QString xNEmp;
    QString xPed;
    QString xCont;
};

struct TForDiaCollectionItem
{
    int dia = 0;
    Currency qtde;
};

struct TDeducCollectionItem
{
    QString xDed;
    Currency vDed;
};

struct TCana
{
    QString safra;
    QString ref;
    OwningList<TForDiaCollectionItem> fordia;
    // The three quantity totals are doubles while a day's qtde is Currency: compare them with a
    // tolerance, not for equality, and recompute them when fordia changes.
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    OwningList<TDeducCollectionItem> deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

struct TinfRespTec
{
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    QString hashCSRT;
};

// The root of the tree. Its members are values, so a copy needs no deep-copy code here, and a new
// member is covered by Assign without further work.
class TNFe
{
public:
    TNFe();

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    OwningList<TautXMLCollectionItem> autXML;
    OwningList<TDetCollectionItem> Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;

    // Copies the whole tree of another document (the signature and protocol values too).
    void Assign(const TNFe &Source) { *this = Source; }
    // Reads an NF-e XML text into this document (see TNFeR).
    void SetXMLString(const QString &AValue);
};
