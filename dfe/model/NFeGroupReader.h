/*
 * Copies the fields of one NF-e group at a time into its model object, asking the reader for each
 * value by tag. The class holds nothing but a reference to that reader, so the reader must already
 * stand on the right part of the text: tags such as CNPJ, UF and vBC recur in several groups. A
 * method overwrites the fields it reads and leaves the others as they were. Two methods read
 * nothing and only adjust a tax situation that the caller has already read.
 */
#pragma once

#include "dfe/model/NFe.h"

// Groups of an NF-e read field by field from a reader that finds each field by its tag (the
// TXT layout finds a field by its name whatever its case). The reader gives texto, bruto,
// inteiro, valor, real, data and codigo of a tag, each its own way of finding and converting
// a field; what its layout does apart (version conditions, defaults, fields only it has, which
// part of the text a group is read from) stays with the reader. The XML reader does not find
// fields: it reads the document in one pass, each group by a table of its elements (NFeR.cpp).
template <typename Reader>
class NFeGroupReader
{
public:
    // The reader is kept by reference and not owned, so it must outlive this object. The methods
    // can be const because they change the target and call the reader, never this object itself.
    explicit NFeGroupReader(Reader &reader) : r(reader) {}

    // AAMM and CNPJ are asked for with bruto and the numbers with inteiro. The two calls find and
    // convert a field differently, so they are not interchangeable.
    void refNF(TRefNF &ref) const
    {
        ref.cUF = r.inteiro(QStringLiteral("cUF"));
        ref.AAMM = r.bruto(QStringLiteral("AAMM"));
        ref.CNPJ = r.bruto(QStringLiteral("CNPJ"));
        ref.modelo = r.inteiro(QStringLiteral("mod"));
        ref.serie = r.inteiro(QStringLiteral("serie"));
        ref.nNF = r.inteiro(QStringLiteral("nNF"));
    }

    void refECF(TRefECF &ref) const
    {
        // The same tag, mod, is an integer in refNF but a code here, converted by StrToECFModRef
        // into the enum the model keeps.
        ref.modelo = r.codigo(StrToECFModRef, QStringLiteral("mod"));
        ref.nECF = r.texto(QStringLiteral("nECF"));
        ref.nCOO = r.texto(QStringLiteral("nCOO"));
    }

    // The issuer's names, registrations and regime; its CNPJ or CPF and its address apart.
    void issuer(TEmit &e) const
    {
        // The same tag names, xNome and IE among them, also serve other parties such as the
        // carrier, so the issuer's group must be the current one.
        e.xNome = r.texto(QStringLiteral("xNome"));
        e.xFant = r.texto(QStringLiteral("xFant"));
        e.IE = r.texto(QStringLiteral("IE"));
        e.IEST = r.texto(QStringLiteral("IEST"));
        e.IM = r.texto(QStringLiteral("IM"));
        e.CNAE = r.texto(QStringLiteral("CNAE"));
        e.CRT = r.codigo(StrToCRT, QStringLiteral("CRT"));
    }

    // Street to phone of an address (an issuer's or recipient's, or a pick-up or delivery
    // place); the defaults for a missing country are each layout's.
    template <typename Address>
    void address(Address &a) const
    {
        // Works for a type that has these eleven members, which lets an issuer's address and a
        // delivery place share one list of fields. A field added here must exist in both kinds of
        // type.
        a.xLgr = r.texto(QStringLiteral("xLgr"));
        a.nro = r.texto(QStringLiteral("nro"));
        a.xCpl = r.texto(QStringLiteral("xCpl"));
        a.xBairro = r.texto(QStringLiteral("xBairro"));
        a.cMun = r.inteiro(QStringLiteral("cMun"));
        a.xMun = r.texto(QStringLiteral("xMun"));
        a.UF = r.texto(QStringLiteral("UF"));
        a.CEP = r.inteiro(QStringLiteral("CEP"));
        // No default is applied here: the value goes into the model just as the reader answers it,
        // and the caller completes the country afterwards.
        a.cPais = r.inteiro(QStringLiteral("cPais"));
        a.xPais = r.texto(QStringLiteral("xPais"));
        a.fone = r.texto(QStringLiteral("fone"));
    }

    // The two dates go through data and the amount through valor; the rest is kept as text, the
    // CNPJ included, so that leading zeros are not lost.
    void avulsa(TAvulsa &a) const
    {
        a.CNPJ = r.texto(QStringLiteral("CNPJ"));
        a.xOrgao = r.texto(QStringLiteral("xOrgao"));
        a.matr = r.texto(QStringLiteral("matr"));
        a.xAgente = r.texto(QStringLiteral("xAgente"));
        a.fone = r.texto(QStringLiteral("fone"));
        a.UF = r.texto(QStringLiteral("UF"));
        a.nDAR = r.texto(QStringLiteral("nDAR"));
        a.dEmi = r.data(QStringLiteral("dEmi"));
        a.vDAR = r.valor(QStringLiteral("vDAR"));
        a.repEmi = r.texto(QStringLiteral("repEmi"));
        a.dPag = r.data(QStringLiteral("dPag"));
    }

    void adi(TAdiCollectionItem &a) const
    {
        a.nAdicao = r.inteiro(QStringLiteral("nAdicao"));
        // The tag is nSeqAdic while the member is nSeqAdi. The string must follow the document and
        // not the member.
        a.nSeqAdi = r.inteiro(QStringLiteral("nSeqAdic"));
        a.cFabricante = r.texto(QStringLiteral("cFabricante"));
        a.vDescDI = r.valor(QStringLiteral("vDescDI"));
        a.nDraw = r.texto(QStringLiteral("nDraw"));
    }

    // The quantity is read with valor, as amounts are, so it may have decimals; the lot number
    // stays text.
    void rastro(TRastroCollectionItem &ra) const
    {
        ra.nLote = r.texto(QStringLiteral("nLote"));
        ra.qLote = r.valor(QStringLiteral("qLote"));
        ra.dFab = r.data(QStringLiteral("dFab"));
        ra.dVal = r.data(QStringLiteral("dVal"));
        ra.cAgreg = r.texto(QStringLiteral("cAgreg"));
    }

    // Weights, power and displacement stay as text here, although a volume's weights are read as
    // numbers in vol. The years and the type, species, capacity and restriction codes are
    // integers.
    void veicProd(TveicProd &vp) const
    {
        // Tag and member differ in case: tpOp fills tpOP, and further down cilin fills Cilin.
        vp.tpOP = r.codigo(StrToTipoOperacao, QStringLiteral("tpOp"));
        vp.chassi = r.texto(QStringLiteral("chassi"));
        vp.cCor = r.texto(QStringLiteral("cCor"));
        vp.xCor = r.texto(QStringLiteral("xCor"));
        vp.pot = r.texto(QStringLiteral("pot"));
        vp.Cilin = r.texto(QStringLiteral("cilin"));
        vp.pesoL = r.texto(QStringLiteral("pesoL"));
        vp.pesoB = r.texto(QStringLiteral("pesoB"));
        vp.nSerie = r.texto(QStringLiteral("nSerie"));
        vp.tpComb = r.texto(QStringLiteral("tpComb"));
        vp.nMotor = r.texto(QStringLiteral("nMotor"));
        vp.CMT = r.texto(QStringLiteral("CMT"));
        vp.dist = r.texto(QStringLiteral("dist"));
        vp.anoMod = r.inteiro(QStringLiteral("anoMod"));
        vp.anoFab = r.inteiro(QStringLiteral("anoFab"));
        vp.tpPint = r.texto(QStringLiteral("tpPint"));
        vp.tpVeic = r.inteiro(QStringLiteral("tpVeic"));
        vp.espVeic = r.inteiro(QStringLiteral("espVeic"));
        vp.VIN = r.texto(QStringLiteral("VIN"));
        vp.condVeic = r.codigo(StrToCondicaoVeiculo, QStringLiteral("condVeic"));
        vp.cMod = r.texto(QStringLiteral("cMod"));
        vp.cCorDENATRAN = r.texto(QStringLiteral("cCorDENATRAN"));
        vp.lota = r.inteiro(QStringLiteral("lota"));
        vp.tpRest = r.inteiro(QStringLiteral("tpRest"));
    }

    // The base, the rate per unit and the resulting amount are copied as the document gives them;
    // nothing is recalculated or checked against the product of the first two.
    void CIDE(TCIDE &c) const
    {
        c.qBCProd = r.valor(QStringLiteral("qBCProd"));
        c.vAliqProd = r.valor(QStringLiteral("vAliqProd"));
        c.vCIDE = r.valor(QStringLiteral("vCIDE"));
    }

    // Nozzle, pump and tank are integers, while the opening and closing readings go through valor
    // and can have decimals.
    void encerrante(Tencerrante &e) const
    {
        e.nBico = r.inteiro(QStringLiteral("nBico"));
        e.nBomba = r.inteiro(QStringLiteral("nBomba"));
        e.nTanque = r.inteiro(QStringLiteral("nTanque"));
        e.vEncIni = r.valor(QStringLiteral("vEncIni"));
        e.vEncFin = r.valor(QStringLiteral("vEncFin"));
    }

    // These tags include vICMS and vICMSST, which the item's own ICMS group uses too, so the
    // reader must be on the fuel's group when this runs.
    void ICMSComb(TICMSComb &c) const
    {
        c.vBCICMS = r.valor(QStringLiteral("vBCICMS"));
        c.vICMS = r.valor(QStringLiteral("vICMS"));
        c.vBCICMSST = r.valor(QStringLiteral("vBCICMSST"));
        c.vICMSST = r.valor(QStringLiteral("vICMSST"));
    }

    void ICMSInter(TICMSInter &c) const
    {
        c.vBCICMSSTDest = r.valor(QStringLiteral("vBCICMSSTDest"));
        c.vICMSSTDest = r.valor(QStringLiteral("vICMSSTDest"));
    }

    void ICMSCons(TICMSCons &c) const
    {
        c.vBCICMSSTCons = r.valor(QStringLiteral("vBCICMSSTCons"));
        c.vICMSSTCons = r.valor(QStringLiteral("vICMSSTCons"));
        // The tag UFCons fills the member UFcons.
        c.UFcons = r.texto(QStringLiteral("UFCons"));
    }

    // The partition (ICMSPart) and retained-ST (ICMSST) groups write the plain codes 10 and
    // 90, 41 and 60: the group they came in tells them apart.
    void ICMSPart(TICMS &i) const
    {
        // Call this after CST has been read, and only for an item whose ICMS came in the ICMSPart
        // group. Code 10 becomes cstPart10 and 90 becomes cstPart90; another value stays, so a
        // second call changes nothing.
        if (i.CST == cst10)
            i.CST = cstPart10;
        else if (i.CST == cst90)
            i.CST = cstPart90;
    }
    void ICMSST(TICMS &i) const
    {
        // Works like ICMSPart, for the retained-ST group: 41 becomes cstRep41 and 60 becomes
        // cstRep60. Without this step an ordinary code 60 and a retained one would look the same
        // in the model.
        if (i.CST == cst41)
            i.CST = cstRep41;
        else if (i.CST == cst60)
            i.CST = cstRep60;
    }

    void II(TII &ii) const
    {
        // The tag vBC fills the member vBc, spelled differently from the vBC of the other tax
        // groups.
        ii.vBc = r.valor(QStringLiteral("vBC"));
        ii.vDespAdu = r.valor(QStringLiteral("vDespAdu"));
        ii.vII = r.valor(QStringLiteral("vII"));
        ii.vIOF = r.valor(QStringLiteral("vIOF"));
    }

    // Two municipalities are read, cMunFG and cMun, both as integers; mixing up the tags would
    // compile and go unnoticed.
    void ISSQN(TISSQN &s) const
    {
        s.vBC = r.valor(QStringLiteral("vBC"));
        s.vAliq = r.valor(QStringLiteral("vAliq"));
        s.vISSQN = r.valor(QStringLiteral("vISSQN"));
        s.cMunFG = r.inteiro(QStringLiteral("cMunFG"));
        s.cListServ = r.texto(QStringLiteral("cListServ"));
        s.cSitTrib = r.codigo(StrToISSQNcSitTrib, QStringLiteral("cSitTrib"));
        s.vDeducao = r.valor(QStringLiteral("vDeducao"));
        s.vOutro = r.valor(QStringLiteral("vOutro"));
        s.vDescIncond = r.valor(QStringLiteral("vDescIncond"));
        s.vDescCond = r.valor(QStringLiteral("vDescCond"));
        s.vISSRet = r.valor(QStringLiteral("vISSRet"));
        s.indISS = r.codigo(StrToindISS, QStringLiteral("indISS"));
        s.cServico = r.texto(QStringLiteral("cServico"));
        s.cMun = r.inteiro(QStringLiteral("cMun"));
        s.cPais = r.inteiro(QStringLiteral("cPais"));
        s.nProcesso = r.texto(QStringLiteral("nProcesso"));
        s.indIncentivo = r.codigo(StrToindIncentivo, QStringLiteral("indIncentivo"));
    }

    // The totals are taken from the document and not added up from the items, so they can differ
    // from the sum of what the items hold.
    void ICMSTot(TICMSTot &t) const
    {
        t.vBC = r.valor(QStringLiteral("vBC"));
        t.vICMS = r.valor(QStringLiteral("vICMS"));
        t.vICMSDeson = r.valor(QStringLiteral("vICMSDeson"));
        t.vFCPUFDest = r.valor(QStringLiteral("vFCPUFDest"));
        t.vICMSUFDest = r.valor(QStringLiteral("vICMSUFDest"));
        t.vICMSUFRemet = r.valor(QStringLiteral("vICMSUFRemet"));
        t.vFCP = r.valor(QStringLiteral("vFCP"));
        t.vBCST = r.valor(QStringLiteral("vBCST"));
        t.vST = r.valor(QStringLiteral("vST"));
        t.vFCPST = r.valor(QStringLiteral("vFCPST"));
        t.vFCPSTRet = r.valor(QStringLiteral("vFCPSTRet"));
        t.vProd = r.valor(QStringLiteral("vProd"));
        t.vFrete = r.valor(QStringLiteral("vFrete"));
        t.vSeg = r.valor(QStringLiteral("vSeg"));
        t.vDesc = r.valor(QStringLiteral("vDesc"));
        t.vII = r.valor(QStringLiteral("vII"));
        t.vIPI = r.valor(QStringLiteral("vIPI"));
        t.vIPIDevol = r.valor(QStringLiteral("vIPIDevol"));
        t.vPIS = r.valor(QStringLiteral("vPIS"));
        t.vCOFINS = r.valor(QStringLiteral("vCOFINS"));
        t.vOutro = r.valor(QStringLiteral("vOutro"));
        t.vNF = r.valor(QStringLiteral("vNF"));
        t.vTotTrib = r.valor(QStringLiteral("vTotTrib"));
    }

    // The fields from the competence date on came with layout 3.00.
    void ISSQNtot(TISSQNtot &t, bool comCompetencia) const
    {
        t.vServ = r.valor(QStringLiteral("vServ"));
        t.vBC = r.valor(QStringLiteral("vBC"));
        t.vISS = r.valor(QStringLiteral("vISS"));
        t.vPIS = r.valor(QStringLiteral("vPIS"));
        t.vCOFINS = r.valor(QStringLiteral("vCOFINS"));
        // When the flag is false the remaining fields are left untouched, not zeroed. A caller
        // that reuses an object must reset them itself.
        if (!comCompetencia)
            return;
        t.dCompet = r.data(QStringLiteral("dCompet"));
        t.vDeducao = r.valor(QStringLiteral("vDeducao"));
        t.vOutro = r.valor(QStringLiteral("vOutro"));
        t.vDescIncond = r.valor(QStringLiteral("vDescIncond"));
        t.vDescCond = r.valor(QStringLiteral("vDescCond"));
        t.vISSRet = r.valor(QStringLiteral("vISSRet"));
        t.cRegTrib = r.codigo(StrToRegTribISSQN, QStringLiteral("cRegTrib"));
    }

    // Bases and withheld amounts go through valor alike, with no check of one against the other.
    void retTrib(TretTrib &t) const
    {
        t.vRetPIS = r.valor(QStringLiteral("vRetPIS"));
        t.vRetCOFINS = r.valor(QStringLiteral("vRetCOFINS"));
        t.vRetCSLL = r.valor(QStringLiteral("vRetCSLL"));
        t.vBCIRRF = r.valor(QStringLiteral("vBCIRRF"));
        t.vIRRF = r.valor(QStringLiteral("vIRRF"));
        t.vBCRetPrev = r.valor(QStringLiteral("vBCRetPrev"));
        t.vRetPrev = r.valor(QStringLiteral("vRetPrev"));
    }

    // The carrier but its CNPJ or CPF.
    void transporta(TTransporta &c) const
    {
        c.xNome = r.texto(QStringLiteral("xNome"));
        c.IE = r.texto(QStringLiteral("IE"));
        c.xEnder = r.texto(QStringLiteral("xEnder"));
        c.xMun = r.texto(QStringLiteral("xMun"));
        c.UF = r.texto(QStringLiteral("UF"));
    }

    // The retained ICMS of the transport but its municipality.
    void retTransp(TretTransp &t) const
    {
        t.vServ = r.valor(QStringLiteral("vServ"));
        t.vBCRet = r.valor(QStringLiteral("vBCRet"));
        t.pICMSRet = r.valor(QStringLiteral("pICMSRet"));
        t.vICMSRet = r.valor(QStringLiteral("vICMSRet"));
        // CFOP is asked for with bruto, as AAMM is in refNF, while the four figures before it go
        // through valor.
        t.CFOP = r.bruto(QStringLiteral("CFOP"));
    }

    // A vehicle or a trailer.
    template <typename Vehicle>
    void vehicle(Vehicle &v) const
    {
        // One list serves the towing vehicle and the trailers; the type only needs placa, UF and
        // RNTC.
        v.placa = r.texto(QStringLiteral("placa"));
        v.UF = r.texto(QStringLiteral("UF"));
        v.RNTC = r.texto(QStringLiteral("RNTC"));
    }

    // A volume but its seals.
    void vol(TVolCollectionItem &v) const
    {
        // The count of volumes is an integer, whereas nVol, their numbering, is text and may hold
        // more than digits.
        v.qVol = r.inteiro(QStringLiteral("qVol"));
        v.esp = r.texto(QStringLiteral("esp"));
        v.marca = r.texto(QStringLiteral("marca"));
        v.nVol = r.texto(QStringLiteral("nVol"));
        v.pesoL = r.valor(QStringLiteral("pesoL"));
        v.pesoB = r.valor(QStringLiteral("pesoB"));
    }

    void fat(TFat &f) const
    {
        f.nFat = r.texto(QStringLiteral("nFat"));
        f.vOrig = r.valor(QStringLiteral("vOrig"));
        f.vDesc = r.valor(QStringLiteral("vDesc"));
        // The net amount is read and not worked out from vOrig and vDesc.
        f.vLiq = r.valor(QStringLiteral("vLiq"));
    }

    void dup(TDupCollectionItem &d) const
    {
        d.nDup = r.texto(QStringLiteral("nDup"));
        d.dVenc = r.data(QStringLiteral("dVenc"));
        d.vDup = r.valor(QStringLiteral("vDup"));
    }

    void exporta(TExporta &e) const
    {
        // The tag UFEmbarq fills the member UFembarq; the other four names agree.
        e.UFembarq = r.texto(QStringLiteral("UFEmbarq"));
        e.xLocEmbarq = r.texto(QStringLiteral("xLocEmbarq"));
        e.UFSaidaPais = r.texto(QStringLiteral("UFSaidaPais"));
        e.xLocExporta = r.texto(QStringLiteral("xLocExporta"));
        e.xLocDespacho = r.texto(QStringLiteral("xLocDespacho"));
    }

    void compra(TCompra &c) const
    {
        c.xNEmp = r.texto(QStringLiteral("xNEmp"));
        c.xPed = r.texto(QStringLiteral("xPed"));
        c.xCont = r.texto(QStringLiteral("xCont"));
    }

    // The sugar-cane supply but its daily and deduction lists.
    void cana(TCana &c) const
    {
        c.safra = r.texto(QStringLiteral("safra"));
        c.ref = r.texto(QStringLiteral("ref"));
        // The three quantities are read with real and the amounts below with valor, matching the
        // XML tables, which keep the quantities as double and convert the amounts to Currency.
        c.qTotMes = r.real(QStringLiteral("qTotMes"));
        c.qTotAnt = r.real(QStringLiteral("qTotAnt"));
        c.qTotGer = r.real(QStringLiteral("qTotGer"));
        c.vFor = r.valor(QStringLiteral("vFor"));
        c.vTotDed = r.valor(QStringLiteral("vTotDed"));
        c.vLiqFor = r.valor(QStringLiteral("vLiqFor"));
    }

private:
    // Being a reference, it ties the object to one reader for life and rules out assignment.
    Reader &r;
};
