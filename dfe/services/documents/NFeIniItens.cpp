// The item groups of the document INI: the product section, its numbered detail groups and
// the item's taxes.

#include "dfe/model/NFe.h"
#include "dfe/services/documents/NFeIniTabelas.h"
#include "platform/os/IniFile.h"

#include <algorithm>

namespace NFeIni {

namespace {

// The nItem row has no key to read; lerItens sets the number from the section's position before
// reading. pDevol and vIPIDevol belong to the item and vTotTrib to its taxes, but the product
// section carries the three of them.
Secao produto(TDetCollectionItem &d)
{
    TProd &p = d.Prod;
    // Rows are read in order, and the tax unit rows rely on it: their defaults look at uCom, qCom
    // and vUnCom at the moment they run. A text with uCom=CX, qCom=2 and no tax keys gives uTrib
    // CX and qTrib 2; with those rows moved up, the defaults would see values not yet read.
    return {{
        {{}, inteiro(p.nItem), "", "nItem"},
        {{"infAdProd"}, texto(d.infAdProd), "", "infAdProd"},
        {{"cProd", "Codigo"}, texto(p.cProd), "", "cProd"},
        mantida({{"cEAN", "EAN"}, texto(p.cEAN), "", "cEAN"}),
        {{"xProd", "Descricao"}, texto(p.xProd), "", "xProd"},
        {{"NCM"}, texto(p.NCM), "", "NCM"},
        {{"CEST"}, texto(p.CEST), "", "CEST"},
        {{"indEscala"}, codigo(p.indEscala, StrToIndEscala, IndEscalaToStr), "", "indEscala"},
        {{"CNPJFab"}, texto(p.CNPJFab), "", "CNPJFab"},
        {{"cBenef"}, texto(p.cBenef), "", "cBenef"},
        {{"EXTIPI"}, texto(p.EXTIPI), "", "EXTIPI"},
        {{"CFOP"}, texto(p.CFOP), "", "CFOP"},
        {{"uCom", "Unidade"}, texto(p.uCom), "", "uCom"},
        {{"qCom", "Quantidade"}, decimal4(p.qCom), "0", "qCom"},
        {{"vUnCom", "ValorUnitario"}, decimal(p.vUnCom), "0", "vUnCom"},
        {{"vProd", "ValorTotal"}, decimal4(p.vProd), "0", "vProd"},
        mantida({{"cEANTrib"}, texto(p.cEANTrib), "", "cEANTrib"}),
        // The tax unit, quantity and unit value default to the commercial ones.
        padraoDe([&p] { return p.uCom; }, {{"uTrib"}, texto(p.uTrib), "", "uTrib"}),
        padraoDe([&p] { return textoDecimal(p.qCom.toDouble()); },
                 {{"qTrib"}, decimal4(p.qTrib), "", "qTrib"}),
        padraoDe([&p] { return textoDecimal(p.vUnCom); },
                 {{"vUnTrib"}, decimal(p.vUnTrib), "", "vUnTrib"}),
        {{"vFrete"}, decimal4(p.vFrete), "0", "vFrete"},
        {{"vSeg"}, decimal4(p.vSeg), "0", "vSeg"},
        {{"vDesc", "ValorDesconto"}, decimal4(p.vDesc), "0", "vDesc"},
        {{"vOutro"}, decimal4(p.vOutro), "0", "vOutro"},
        {{"indTot"}, codigo(p.IndTot, StrToIndicadorTotal, IndicadorTotalToStr), "1", "IndTot"},
        {{"xPed"}, texto(p.xPed), "", "xPed"},
        {{"nItemPed"}, texto(p.nItemPed), "", "nItemPed"},
        {{"nFCI"}, texto(p.nFCI), "", "nFCI"},
        {{"nRECOPI"}, texto(p.nRECOPI), "", "nRECOPI"},
        {{"pDevol"}, decimal4(d.pDevol), "0", "pDevol"},
        {{"vIPIDevol"}, decimal4(d.vIPIDevol), "0", "vIPIDevol"},
        {{"vTotTrib"}, decimal4(d.Imposto.vTotTrib), "0", "vTotTrib"},
    }, {}};
}

Secao nve(TNVECollectionItem &e)
{
    return {{{{"NVE"}, texto(e.NVE), "", "NVE"}}, {}};
}

Secao rastro(TRastroCollectionItem &e)
{
    return {{
        {{"nLote"}, texto(e.nLote), "", "nLote"},
        {{"qLote"}, decimal4(e.qLote), "0", "qLote"},
        {{"dFab"}, dataHora(e.dFab), "0", "dFab"},
        {{"dVal"}, dataHora(e.dVal), "0", "dVal"},
        {{"cAgreg"}, texto(e.cAgreg), "", "cAgreg"},
    }, {}};
}

Secao di(TDICollectionItem &e)
{
    // The closure captures e itself, so the condition is judged on the entry's state when it runs,
    // not when the table is built.
    const auto maritima = [&e] { return e.tpViaTransp == tvMaritima; };
    // Copied into the two closures below, not referenced, because porTerceiro is a local that is
    // gone when they run.
    const auto porTerceiro = [&e] { return e.tpIntermedio != tiContaPropria; };
    // By sea and on own account, a declaration writes vAFRMM and leaves out CNPJ and UFTerceiro
    // while they are empty. By another way and through a third party, it has no vAFRMM but gets
    // CNPJ and UFTerceiro even when empty. A tpViaTransp or tpIntermedio whose code text is empty
    // gets no key. The closing list moves cExportador ahead of the transport keys.
    return {{
        {{"nDi", "NumeroDI"}, texto(e.nDi), "", "nDi"},
        {{"dDi", "DataRegistroDI"}, data(e.dDi), "0", "dDi"},
        {{"xLocDesemb", "LocalDesembaraco"}, texto(e.xLocDesemb), "", "xLocDesemb"},
        {{"UFDesemb", "UFDesembaraco"}, texto(e.UFDesemb), "", "UFDesemb"},
        {{"dDesemb", "DataDesembaraco"}, data(e.dDesemb), "0", "dDesemb"},
        escritaSe([&e] { return !TipoViaTranspToStr(e.tpViaTransp).isEmpty(); },
                  {{"tpViaTransp"}, codigo(e.tpViaTransp, StrToTipoViaTransp, TipoViaTranspToStr),
                   "", "tpViaTransp"}),
        escritaSe(maritima, {{"vAFRMM"}, decimal4(e.vAFRMM), "0", "vAFRMM"}),
        escritaSe([&e] { return !TipoIntermedioToStr(e.tpIntermedio).isEmpty(); },
                  {{"tpIntermedio"},
                   codigo(e.tpIntermedio, StrToTipoIntermedio, TipoIntermedioToStr), "",
                   "tpIntermedio"}),
        // The acquirer's CNPJ and state go wherever the declaration has them, as its XML does.
        escritaSe([&e, porTerceiro] { return porTerceiro() || !e.CNPJ.isEmpty(); },
                  {{"CNPJ"}, texto(e.CNPJ), "", "CNPJ"}),
        escritaSe([&e, porTerceiro] { return porTerceiro() || !e.UFTerceiro.isEmpty(); },
                  {{"UFTerceiro"}, texto(e.UFTerceiro), "", "UFTerceiro"}),
        {{"cExportador", "CodigoExportador"}, texto(e.cExportador), "", "cExportador"},
    }, {"nDi", "dDi", "xLocDesemb", "UFDesemb", "dDesemb", "cExportador", "tpViaTransp",
        "vAFRMM", "tpIntermedio", "CNPJ", "UFTerceiro"}};
}

// numeroAdicao is the position of the section and serves just as the default of nSeqAdi: the third
// addition without that key gets 3. nAdicao must be an integer; another text raises
// ConversionError and so ends the reading of the whole document.
Secao adicao(TAdiCollectionItem &e, int numeroAdicao)
{
    return {{
        {{"nAdicao", "NumeroAdicao"}, inteiroEstrito(e.nAdicao), "", "nAdicao"},
        {{"nSeqAdi"}, inteiro(e.nSeqAdi), QString::number(numeroAdicao), "nSeqAdi"},
        {{"cFabricante", "CodigoFabricante"}, texto(e.cFabricante), "", "cFabricante"},
        {{"vDescDI", "DescontoADI"}, decimal4(e.vDescDI), "0", "vDescDI"},
        {{"nDraw"}, texto(e.nDraw), "", "nDraw"},
    }, {}};
}

Secao detExport(TdetExportCollectionItem &e)
{
    return {{
        {{"nDraw"}, texto(e.nDraw), "", "nDraw"},
        {{"nRE"}, texto(e.nRE), "", "nRe"},
        {{"chNFe"}, texto(e.chNFe), "", "chNFe"},
        {{"qExport"}, decimal4(e.qExport), "0", "qExport"},
    }, {}};
}

Secao impostoDevol(TDetCollectionItem &d)
{
    return {{
        {{"pDevol"}, decimal4(d.pDevol), "0", "pDevol"},
        {{"vIPIDevol"}, decimal4(d.vIPIDevol), "0", "vIPIDevol"},
    }, {}};
}

// The section counts as present by its Chassi alone, in lerDetalhes and in escreverDetalhes, so a
// vehicle without one is neither read nor written.
Secao veiculo(TveicProd &v)
{
    return {{
        {{"tpOP"}, codigo(v.tpOP, StrToTipoOperacao, TipoOperacaoToStr), "0", "tpOP"},
        {{"Chassi"}, texto(v.chassi), "", "Chassi"},
        {{"cCor"}, texto(v.cCor), "", "cCor"},
        {{"xCor"}, texto(v.xCor), "", "xCor"},
        {{"pot"}, texto(v.pot), "", "pot"},
        {{"Cilin", "CM3"}, texto(v.Cilin), "", "Cilin"},
        {{"pesoL"}, texto(v.pesoL), "", "pesoL"},
        {{"pesoB"}, texto(v.pesoB), "", "pesoB"},
        {{"nSerie"}, texto(v.nSerie), "", "nSerie"},
        {{"tpComb"}, texto(v.tpComb), "", "tpComb"},
        {{"nMotor"}, texto(v.nMotor), "", "nMotor"},
        {{"CMT", "CMKG"}, texto(v.CMT), "", "CMT"},
        {{"dist"}, texto(v.dist), "", "dist"},
        {{"anoMod"}, inteiro(v.anoMod), "0", "anoMod"},
        {{"anoFab"}, inteiro(v.anoFab), "0", "anoFab"},
        {{"tpPint"}, texto(v.tpPint), "", "tpPint"},
        {{"tpVeic"}, inteiro(v.tpVeic), "0", "tpVeic"},
        {{"espVeic"}, inteiro(v.espVeic), "0", "espVeic"},
        {{"VIN"}, texto(v.VIN), "", "VIN"},
        {{"condVeic"}, codigo(v.condVeic, StrToCondicaoVeiculo, CondicaoVeiculoToStr), "1",
         "condVeic"},
        {{"cMod"}, texto(v.cMod), "", "cMod"},
        {{"cCorDENATRAN"}, texto(v.cCorDENATRAN), "", "cCorDENATRAN"},
        {{"lota"}, inteiro(v.lota), "0", "lota"},
        {{"tpRest"}, inteiro(v.tpRest), "0", "tpRest"},
    }, {}};
}

// Medicines: layout 4 carries the ANVISA code and the exemption reason, older layouts the
// lot; sections written for an older layout lack the marker and are not read back.
Secao medicamento(TmedCollectionItem &e, bool layout4)
{
    // layout4 is a parameter of this call, so the closures copy it; a reference would dangle once
    // the table is returned.
    const auto novo = [layout4] { return layout4; };
    const auto antigo = [layout4] { return !layout4; };
    // For layout version 4.00 the section is written with cProdANVISA, xMotivoIsencao and vPMC;
    // for 3.10 with nLote, qLote, dFab, dVal and vPMC, the last being common to both.
    return {{
        escritaSe(antigo, {{"nLote"}, texto(e.nLote), "", "nLote"}),
        escritaSe(novo, {{"cProdANVISA"}, texto(e.cProdANVISA), "", "cProdANVISA"}),
        escritaSe(novo, {{"xMotivoIsencao"}, texto(e.xMotivoIsencao), "", "xMotivoIsencao"}),
        escritaSe(antigo, {{"qLote"}, decimal4(e.qLote), "0", "qLote"}),
        escritaSe(antigo, {{"dFab"}, data(e.dFab), "0", "dFab"}),
        escritaSe(antigo, {{"dVal"}, data(e.dVal), "0", "dVal"}),
        {{"vPMC"}, decimal4(e.vPMC), "0", "vPMC"},
    }, {"cProdANVISA", "xMotivoIsencao", "nLote", "qLote", "dFab", "dVal", "vPMC"}};
}

Secao arma(TarmaCollectionItem &e)
{
    return {{
        {{"tpArma"}, codigo(e.tpArma, StrToTipoArma, TipoArmaToStr), "0", "tpArma"},
        {{"nSerie"}, texto(e.nSerie), "", "nSerie"},
        {{"nCano"}, texto(e.nCano), "", "nCano"},
        {{"descr"}, texto(e.descr), "", "descr"},
    }, {}};
}

// Covers the fuel's own fields; its subgroups have sections of their own, handled inside the fuel
// branch of lerDetalhes and escreverDetalhes.
Secao combustivel(TComb &c)
{
    return {{
        {{"cProdANP"}, inteiro(c.cProdANP), "0", "cProdANP"},
        {{"pMixGN"}, decimal4(c.pMixGN), "0", "pMixGN"},
        {{"descANP"}, texto(c.descANP), "", "descANP"},
        {{"pGLP"}, decimal4(c.pGLP), "0", "pGLP"},
        {{"pGNn"}, decimal4(c.pGNn), "0", "pGNn"},
        {{"pGNi"}, decimal4(c.pGNi), "0", "pGNi"},
        {{"vPart"}, decimal4(c.vPart), "0", "vPart"},
        {{"CODIF"}, texto(c.CODIF), "", "CODIF"},
        {{"qTemp"}, decimal4(c.qTemp), "0", "qTemp"},
        {{"UFCons"}, texto(c.UFcons), "", "UFCons"},
    }, {}};
}

Secao cide(TCIDE &c)
{
    return {{
        {{"qBCprod"}, decimal4(c.qBCProd), "0", "qBCprod"},
        {{"vAliqProd"}, decimal4(c.vAliqProd), "0", "vAliqProd"},
        {{"vCIDE"}, decimal4(c.vCIDE), "0", "vCIDE"},
    }, {}};
}

Secao encerrante(Tencerrante &e)
{
    return {{
        {{"nBico"}, inteiro(e.nBico), "0", "nBico"},
        {{"nBomba"}, inteiro(e.nBomba), "0", "nBomba"},
        {{"nTanque"}, inteiro(e.nTanque), "0", "nTanque"},
        {{"vEncIni"}, decimal4(e.vEncIni), "0", "vEncIni"},
        {{"vEncFin"}, decimal4(e.vEncFin), "0", "vEncFin"},
    }, {}};
}

Secao icmsComb(TICMSComb &i)
{
    return {{
        {{"vBCICMS"}, decimal4(i.vBCICMS), "0", "vBCICMS"},
        {{"vICMS"}, decimal4(i.vICMS), "0", "vICMS"},
        {{"vBCICMSST"}, decimal4(i.vBCICMSST), "0", "vBCICMSST"},
        {{"vICMSST"}, decimal4(i.vICMSST), "0", "vICMSST"},
    }, {}};
}

Secao icmsInter(TICMSInter &i)
{
    // The base is the marker of the group in lerDetalhes, so its empty default does not come into
    // play there.
    return {{
        {{"vBCICMSSTDest"}, decimal4(i.vBCICMSSTDest), "", "vBCICMSSTDest"},
        {{"vICMSSTDest"}, decimal4(i.vICMSSTDest), "0", "vICMSSTDest"},
    }, {}};
}

// As in icmsInter, the base decides whether the group is read or written. UFCons here is a field
// apart from the fuel's own UFCons.
Secao icmsCons(TICMSCons &i)
{
    return {{
        {{"vBCICMSSTCons"}, decimal4(i.vBCICMSSTCons), "", "vBCICMSSTCons"},
        {{"vICMSSTCons"}, decimal4(i.vICMSSTCons), "0", "vICMSSTCons"},
        {{"UFCons"}, texto(i.UFcons), "", "UFCons"},
    }, {}};
}

// Item taxes.

// The ICMS situation as the reader takes it back: the partition and retained-ST groups keep
// their mark ("10part", "60rep"), or they would come back as the plain groups and lose the
// values only they carry (the other state's base and tax, the operation's own share).
QString cstIcmsDoIni(TpcnCSTIcms cst)
{
    // The marked texts have to be ones that StrToCSTIcms accepts, because the CST row of icms
    // pairs the two functions: cstRep60 goes out as "60rep", while an unmarked situation goes out
    // through CSTIcmsToStr.
    switch (cst) {
    case cstPart10: return QStringLiteral("10part");
    case cstPart90: return QStringLiteral("90part");
    case cstRep41: return QStringLiteral("41rep");
    case cstRep60: return QStringLiteral("60rep");
    default: return CSTIcmsToStr(cst);
    }
}

Secao icms(TICMS &i)
{
    // No row depends on the tax situation: the table lists both CST and CSOSN and the amounts of
    // every regime together. A section that has a CSOSN and no CST key is read with CST 00, its
    // default.
    return {{
        {{"orig", "Origem"}, codigo(i.orig, StrToOrigemMercadoria, OrigemMercadoriaToStr), "0",
         "orig"},
        {{"CST"}, codigo(i.CST, StrToCSTIcms, cstIcmsDoIni), "00", "CST"},
        {{"CSOSN"}, codigo(i.CSOSN, StrToCSOSNIcms, CSOSNIcmsToStr), "", "CSOSN"},
        {{"modBC", "Modalidade"},
         codigo(i.modBC, StrToDeterminacaoBaseIcms, DeterminacaoBaseIcmsToStr), "0", "modBC"},
        d4({"pRedBC", "PercentualReducao"}, i.pRedBC),
        d4({"vBC", "ValorBase"}, i.vBC),
        d4({"pICMS", "Aliquota"}, i.pICMS),
        d4({"vICMS", "Valor"}, i.vICMS),
        d4({"vBCFCP", "ValorBaseFCP"}, i.vBCFCP),
        d4({"pFCP", "PercentualFCP"}, i.pFCP),
        d4({"vFCP", "ValorFCP"}, i.vFCP),
        {{"modBCST", "ModalidadeST"},
         codigo(i.modBCST, StrToDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsSTToStr), "0",
         "modBCST"},
        d4({"pMVAST", "PercentualMargemST"}, i.pMVAST),
        d4({"pRedBCST", "PercentualReducaoST"}, i.pRedBCST),
        d4({"vBCST", "ValorBaseST"}, i.vBCST),
        d4({"pICMSST", "AliquotaST"}, i.pICMSST),
        d4({"vICMSST", "ValorST"}, i.vICMSST),
        d4({"vBCFCPST", "ValorBaseFCPST"}, i.vBCFCPST),
        d4({"pFCPST", "PercentualFCPST"}, i.pFCPST),
        d4({"vFCPST", "ValorFCPST"}, i.vFCPST),
        {{"UFST"}, texto(i.UFST), "", "UFST"},
        d4({"pBCOp"}, i.pBCOp),
        d4({"vBCSTRet"}, i.vBCSTRet),
        d4({"pST"}, i.pST),
        d4({"vICMSSTRet"}, i.vICMSSTRet),
        d4({"vBCFCPSTRet", "ValorBaseFCPSTRes"}, i.vBCFCPSTRet),
        d4({"pFCPSTRet", "PercentualFCPSTRet"}, i.pFCPSTRet),
        d4({"vFCPSTRet", "ValorFCPSTRet"}, i.vFCPSTRet),
        {{"motDesICMS"},
         codigo(i.motDesICMS, StrToMotivoDesoneracaoICMS, MotivoDesoneracaoICMSToStr), "0",
         "motDesICMS"},
        d4({"pCredSN"}, i.pCredSN),
        d4({"vCredICMSSN"}, i.vCredICMSSN),
        d4({"vBCSTDest"}, i.vBCSTDest),
        d4({"vICMSSTDest"}, i.vICMSSTDest),
        d4({"vICMSDeson"}, i.vICMSDeson),
        d4({"vICMSOp"}, i.vICMSOp),
        d4({"pDif"}, i.pDif),
        d4({"vICMSDif"}, i.vICMSDif),
        d4({"pRedBCEfet"}, i.pRedBCEfet),
        d4({"vBCEfet"}, i.vBCEfet),
        d4({"pICMSEfet"}, i.pICMSEfet),
        d4({"vICMSEfet"}, i.vICMSEfet),
        d4({"vICMSSubstituto"}, i.vICMSSubstituto),
    }, {}};
}

Secao icmsUFDest(TICMSUFDest &i)
{
    return {{
        d4({"vBCUFDest"}, i.vBCUFDest),
        d4({"vBCFCPUFDest"}, i.vBCFCPUFDest),
        d4({"pFCPUFDest"}, i.pFCPUFDest),
        d4({"pICMSUFDest"}, i.pICMSUFDest),
        d4({"pICMSInter"}, i.pICMSInter),
        d4({"pICMSInterPart"}, i.pICMSInterPart),
        d4({"vFCPUFDest"}, i.vFCPUFDest),
        d4({"vICMSUFDest"}, i.vICMSUFDest),
        d4({"vICMSUFRemet"}, i.vICMSUFRemet),
    }, {"vBCUFDest", "vBCFCPUFDest", "pICMSUFDest", "pICMSInter", "pICMSInterPart",
        "vICMSUFDest", "vICMSUFRemet", "pFCPUFDest", "vFCPUFDest"}};
}

// IPI, PIS and COFINS: the section's other keys are read only when its CST is in the table.
Secao ipi(TIPI &i)
{
    // The CST has no row here: lerCST takes it first and escreverCST writes it, which lets an
    // unlisted code stop the reading before these rows are reached.
    return {{
        {{"clEnq", "ClasseEnquadramento"}, texto(i.clEnq), "", "clEnq"},
        {{"CNPJProd", "CNPJProdutor"}, texto(i.CNPJProd), "", "CNPJProd"},
        {{"cSelo", "CodigoSeloIPI"}, texto(i.cSelo), "", "cSelo"},
        {{"qSelo", "QuantidadeSelos"}, inteiro(i.qSelo), "0", "qSelo"},
        {{"cEnq", "CodigoEnquadramento"}, texto(i.cEnq), "", "cEnq"},
        d4({"vBC", "ValorBase"}, i.vBC),
        d4({"qUnid", "Quantidade"}, i.qUnid),
        d4({"vUnid", "ValorUnidade"}, i.vUnid),
        d4({"pIPI", "Aliquota"}, i.pIPI),
        d4({"vIPI", "Valor"}, i.vIPI),
    }, {"cEnq", "clEnq", "CNPJProd", "cSelo", "qSelo", "vBC", "qUnid", "vUnid", "pIPI",
        "vIPI"}};
}

Secao ii(TII &i)
{
    return {{
        {{"vBC", "ValorBase"}, decimal4(i.vBc), "0", "vBc"},
        d4({"vDespAdu", "ValorDespAduaneiras"}, i.vDespAdu),
        d4({"vII", "ValorII"}, i.vII),
        d4({"vIOF", "ValorIOF"}, i.vIOF),
    }, {}};
}

// PIS and COFINS write their amounts by the kind of CST: rates for 01 and 02, quantities
// for 03, none for the codes without tax (04 to 09), both for the other operations (49 to
// 99), whose group carries either.
template <typename CST>
std::function<bool()> porCST(const CST &cst, std::initializer_list<CST> codigos)
{
    // The list is copied because the array behind an initializer_list dies at the end of the call
    // that made it, while the closure lives on in the table.
    const std::vector<CST> lista(codigos);
    // cst is held by reference to the document's field, so the test sees the code the field has
    // when it runs. Passing a temporary would leave the closure dangling.
    return [&cst, lista] {
        return std::find(lista.begin(), lista.end(), cst) != lista.end();
    };
}

Secao pis(TPIS &i)
{
    const auto semTributo = porCST(i.CST, {pis04, pis05, pis06, pis07, pis08, pis09});
    const auto fixo = porCST(i.CST, {pis01, pis02, pis03});
    // The other operations are found by exclusion, so a code outside 01 to 09 falls here without
    // being listed. The two tests are copied since they are locals of this call.
    const auto outras = [semTributo, fixo] { return !semTributo() && !fixo(); };
    // Code 01 writes vBC, pPIS and vPIS; 03 writes qBCProd, vAliqProd and vPIS; 06 writes none of
    // the rows, leaving the CST alone in the section; 49 writes all five.
    const auto aliquota = [&i, outras] { return i.CST == pis01 || i.CST == pis02 || outras(); };
    const auto quantidade = [&i, outras] { return i.CST == pis03 || outras(); };
    const auto valor = [semTributo] { return !semTributo(); };
    return {{
        escritaSe(aliquota, d4({"vBC", "ValorBase"}, i.vBC)),
        escritaSe(aliquota, d4({"pPIS", "Aliquota"}, i.pPIS)),
        escritaSe(quantidade, d4({"qBCProd", "Quantidade"}, i.qBCProd)),
        escritaSe(quantidade, d4({"vAliqProd", "ValorAliquota"}, i.vAliqProd)),
        escritaSe(valor, d4({"vPIS", "Valor"}, i.vPIS)),
    }, {}};
}

// There is no CST here, so no row is conditional: base, rate, quantity and amounts go out
// together, and whether the section exists is settled by the callers.
Secao pisST(TPISST &i)
{
    return {{
        {{"vBC", "ValorBase"}, decimal4(i.vBc), "0", "vBc"},
        {{"pPis", "AliquotaPerc"}, decimal4(i.pPis), "0", "pPis"},
        d4({"qBCProd", "Quantidade"}, i.qBCProd),
        d4({"vAliqProd", "AliquotaValor"}, i.vAliqProd),
        {{"vPIS", "ValorPISST"}, decimal4(i.vPIS), "0", "vPIS"},
    }, {}};
}

// The same scheme as pis, with the COFINS codes and its own rate key: 02 writes vBC, pCOFINS and
// vCOFINS, 08 nothing but the CST. The two tables share no conditions, so a change of rule has to
// be made in both.
Secao cofins(TCOFINS &i)
{
    const auto semTributo = porCST(i.CST, {cof04, cof05, cof06, cof07, cof08, cof09});
    const auto fixo = porCST(i.CST, {cof01, cof02, cof03});
    const auto outras = [semTributo, fixo] { return !semTributo() && !fixo(); };
    const auto aliquota = [&i, outras] { return i.CST == cof01 || i.CST == cof02 || outras(); };
    const auto quantidade = [&i, outras] { return i.CST == cof03 || outras(); };
    const auto valor = [semTributo] { return !semTributo(); };
    return {{
        escritaSe(aliquota, d4({"vBC", "ValorBase"}, i.vBC)),
        escritaSe(aliquota, d4({"pCOFINS", "Aliquota"}, i.pCOFINS)),
        escritaSe(quantidade, d4({"qBCProd", "Quantidade"}, i.qBCProd)),
        escritaSe(quantidade, d4({"vAliqProd", "ValorAliquota"}, i.vAliqProd)),
        escritaSe(valor, d4({"vCOFINS", "Valor"}, i.vCOFINS)),
    }, {}};
}

Secao cofinsST(TCOFINSST &i)
{
    return {{
        d4({"vBC", "ValorBase"}, i.vBC),
        {{"pCOFINS", "AliquotaPerc"}, decimal4(i.pCOFINS), "0", "pCOFINS"},
        d4({"qBCProd", "Quantidade"}, i.qBCProd),
        d4({"vAliqProd", "AliquotaValor"}, i.vAliqProd),
        {{"vCOFINS", "ValorCOFINSST"}, decimal4(i.vCOFINS), "0", "vCOFINS"},
    }, {}};
}

// cMunFG and cMun are separate fields with different demands: a text in cMunFG that is no integer
// raises ConversionError, while a missing cMun is read as 0.
Secao issqn(TISSQN &i)
{
    return {{
        d4({"vBC", "ValorBase"}, i.vBC),
        d4({"vAliq", "Aliquota"}, i.vAliq),
        d4({"vISSQN", "ValorISSQN"}, i.vISSQN),
        {{"cMunFG", "MunicipioFatoGerador"}, inteiroEstrito(i.cMunFG), "", "cMunFG"},
        {{"cListServ", "CodigoServico"}, texto(i.cListServ), "", "cListServ"},
        {{"cSitTrib"}, codigo(i.cSitTrib, StrToISSQNcSitTrib, ISSQNcSitTribToStr), "",
         "cSitTrib"},
        d4({"vDeducao", "ValorDeducao"}, i.vDeducao),
        d4({"vOutro", "ValorOutro"}, i.vOutro),
        d4({"vDescIncond", "ValorDescontoIncondicional"}, i.vDescIncond),
        d4({"vDescCond", "vDescontoCondicional"}, i.vDescCond),
        d4({"vISSRet", "ValorISSRetido"}, i.vISSRet),
        {{"indISS"}, codigo(i.indISS, StrToindISS, indISSToStr), "", "indISS"},
        {{"cServico"}, texto(i.cServico), "", "cServico"},
        {{"cMun"}, inteiro(i.cMun), "0", "cMun"},
        {{"cPais"}, inteiro(i.cPais), "1058", "cPais"},
        {{"nProcesso"}, texto(i.nProcesso), "", "nProcesso"},
        {{"indIncentivo"}, codigo(i.indIncentivo, StrToindIncentivo, indIncentivoToStr), "",
         "indIncentivo"},
    }, {}};
}

// A tax CST read on its own: the rest of the section is read only when the code is listed;
// an unlisted one leaves the table's first member and nothing else read.
template <typename E>
bool lerCST(const IniFile &ini, const QString &secao, E &cst, E (*de)(bool &, const QString &))
{
    const QString texto = valor(ini, secao, {"CST"});
    // A missing or empty CST leaves cst as it was and makes the caller skip the section, so
    // amounts given without a CST are ignored.
    if (texto.isEmpty())
        return false;
    bool ok = false;
    cst = de(ok, texto);
    return ok;
}

// The counterpart of lerCST: it is called before the table's rows, so the code is written ahead of
// them, and under the key lerCST looks for. E is deduced from both cst and para, so pairing a code
// with another tax's text function does not compile.
template <typename E>
void escreverCST(IniFile &ini, const QString &secao, E cst, QString (*para)(E))
{
    ini.writeString(secao, QStringLiteral("CST"), para(cst));
}

// PIS-ST and COFINS-ST are read when a base or a quantity key is present.
bool substituicaoPresente(const IniFile &ini, const QString &secao)
{
    // The two defaults spell "FIM" when both keys are missing; anything else means that one was
    // found. ValorBase=10 gives "10IM", and Quantidade=5 alone gives "F5".
    QString juntos = valor(ini, secao, {"ValorBase"}, QStringLiteral("F"))
        + valor(ini, secao, {"Quantidade"}, QStringLiteral("IM"));
    // The short key names are tried just when the long ones are both missing.
    if (juntos == QLatin1String("FIM"))
        juntos = valor(ini, secao, {"vBC"}, QStringLiteral("F"))
            + valor(ini, secao, {"qBCProd"}, QStringLiteral("IM"));
    // Presence is what counts, not the amount: vBC=0 gives "0IM" and the group is read. Two empty
    // texts count as absent.
    return !juntos.isEmpty() && juntos != QLatin1String("FIM");
}

void lerImpostos(const IniFile &ini, TDetCollectionItem &d, const QString &iii)
{
    TImposto &t = d.Imposto;
    const QString secaoICMS = QStringLiteral("ICMS") + iii;
    QString cst = valor(ini, secaoICMS, {"CST"}, QStringLiteral("FIM"));
    // The CST is looked up first, and the CSOSN when it is missing or empty; this only tells
    // whether there is an ICMS group. The code is not checked here, unlike those of IPI, PIS and
    // COFINS; its conversion is left to the table.
    if (cst.isEmpty() || cst == QLatin1String("FIM"))
        cst = valor(ini, secaoICMS, {"CSOSN"}, QStringLiteral("FIM"));
    if (!cst.isEmpty() && cst != QLatin1String("FIM"))
        ler(ini, secaoICMS, icms(t.ICMS));

    const QString secaoUFDest = QStringLiteral("ICMSUFDest") + iii;
    if (preenchido(ini, secaoUFDest, {"vBCUFDest"}))
        ler(ini, secaoUFDest, icmsUFDest(t.ICMSUFDest));

    const QString secaoIPI = QStringLiteral("IPI") + iii;
    if (lerCST(ini, secaoIPI, t.IPI.CST, StrToCstIpi))
        ler(ini, secaoIPI, ipi(t.IPI));

    const QString secaoII = QStringLiteral("II") + iii;
    if (preenchido(ini, secaoII, {"vBC", "ValorBase"}))
        ler(ini, secaoII, ii(t.II));

    const QString secaoPIS = QStringLiteral("PIS") + iii;
    if (lerCST(ini, secaoPIS, t.PIS.CST, StrToCstPis))
        ler(ini, secaoPIS, pis(t.PIS));

    const QString secaoPISST = QStringLiteral("PISST") + iii;
    if (substituicaoPresente(ini, secaoPISST))
        ler(ini, secaoPISST, pisST(t.PISST));

    const QString secaoCOFINS = QStringLiteral("COFINS") + iii;
    if (lerCST(ini, secaoCOFINS, t.COFINS.CST, StrToCstCofins))
        ler(ini, secaoCOFINS, cofins(t.COFINS));

    const QString secaoCOFINSST = QStringLiteral("COFINSST") + iii;
    if (substituicaoPresente(ini, secaoCOFINSST))
        ler(ini, secaoCOFINSST, cofinsST(t.COFINSST));

    // The service tax is read when its base is greater than zero.
    const QString secaoISSQN = QStringLiteral("ISSQN") + iii;
    const QString base = valor(ini, secaoISSQN, {"vBC", "ValorBase"});
    if (!base.isEmpty()) {
        double vBC = 0;
        // The base is converted into a local through one of the tables' value forms, so nothing in
        // the document changes before the test.
        decimal(vBC).definir(base, QString());
        // A base of 0, or a negative one, leaves the document's ISSQN untouched. This matches
        // escreverImpostos, which writes the group for a base above zero.
        if (vBC > 0)
            ler(ini, secaoISSQN, issqn(t.ISSQN));
    }
}

void escreverImpostos(IniFile &ini, TDetCollectionItem &d, const QString &iii)
{
    TImposto &t = d.Imposto;
    // Written for each item with no test on its amounts, as are the interstate group, PIS and
    // COFINS; the remaining tax groups need a sign that the document has them.
    escrever(ini, QStringLiteral("ICMS") + iii, icms(t.ICMS));
    escrever(ini, QStringLiteral("ICMSUFDEST") + iii, icmsUFDest(t.ICMSUFDest));
    const TIPI &p = t.IPI;
    // The group goes wherever the document has one: a legal framework code, a code other
    // than the plain taxed one, or an amount (a non-taxed item's group is a group too).
    if (p.vBC > Currency() || p.qUnid > Currency() || p.vIPI > Currency()
        || !p.cEnq.isEmpty() || p.CST != ipi00) {
        // An item with a CST other than ipi00 gets here even if its amounts are zero. With ipi00,
        // no base, quantity or tax and an empty cEnq, no section is written; the reader then finds
        // no CST and leaves the group alone.
        escreverCST(ini, QStringLiteral("IPI") + iii, p.CST, CstIpiToStr);
        escrever(ini, QStringLiteral("IPI") + iii, ipi(t.IPI));
    }
    if (t.II.vBc > Currency())
        escrever(ini, QStringLiteral("II") + iii, ii(t.II));
    escreverCST(ini, QStringLiteral("PIS") + iii, t.PIS.CST, CstPisToStr);
    escrever(ini, QStringLiteral("PIS") + iii, pis(t.PIS));
    if (t.PISST.vBc > Currency())
        escrever(ini, QStringLiteral("PISST") + iii, pisST(t.PISST));
    escreverCST(ini, QStringLiteral("COFINS") + iii, t.COFINS.CST, CstCofinsToStr);
    escrever(ini, QStringLiteral("COFINS") + iii, cofins(t.COFINS));
    if (t.COFINSST.vBC > Currency())
        escrever(ini, QStringLiteral("COFINSST") + iii, cofinsST(t.COFINSST));
    if (t.ISSQN.vBC > Currency())
        escrever(ini, QStringLiteral("ISSQN") + iii, issqn(t.ISSQN));
}

void lerDetalhes(const IniFile &ini, TDetCollectionItem &d, const QString &iii)
{
    TProd &p = d.Prod;
    // Each lerSequencia call walks one family of numbered sections whose names include the item's
    // number. The marker tells whether a section counts, and the callback appends an entry and
    // fills it, so the entry is made when its section has been found, not before.
    lerSequencia(ini, QStringLiteral("NVE"), QString(), iii, marcador(ini, {"NVE"}),
                 [&](const QString &s, int) { ler(ini, s, nve(*p.NVE.New())); });
    lerSequencia(ini, QStringLiteral("rastro"), QString(), iii, marcador(ini, {"nLote"}),
                 [&](const QString &s, int) { ler(ini, s, rastro(*p.rastro.New())); });
    lerSequencia(ini, QStringLiteral("DI"), QString(), iii, marcador(ini, {"nDi", "NumeroDI"}),
                 [&](const QString &s, int ddd) {
                     // e stays the declaration being filled while its additions are read. The next
                     // DI is appended after the inner walk has ended, so the reference is not used
                     // across an append to p.DI.
                     TDICollectionItem &e = *p.DI.New();
                     ler(ini, s, di(e));
                     // The additions' names carry both parent numbers: for item 1 and declaration
                     // 2 the suffix is numero(1) followed by numero(2), then comes the addition's
                     // own number. escreverDetalhes composes its LADI names in the same way.
                     lerSequencia(ini, QStringLiteral("LADI"), QStringLiteral("adi"),
                                  iii + numero(ddd), marcador(ini, {"nAdicao", "NumeroAdicao"}),
                                  [&](const QString &sa, int jjj) {
                                      ler(ini, sa, adicao(*e.adi.New(), jjj));
                                  });
                 });
    lerSequencia(ini, QStringLiteral("detExport"), QString(), iii,
                 [&ini](const QString &s) {
                     return preenchido(ini, s, {"nRE"}) || preenchido(ini, s, {"nDraw"});
                 },
                 [&](const QString &s, int) { ler(ini, s, detExport(*p.detExport.New())); });
    const QString devolucao = QStringLiteral("impostoDevol") + iii;
    // produto has already read both fields from the product section. A section with pDevol
    // overwrites the two of them, so a vIPIDevol missing here becomes 0.
    if (preenchido(ini, devolucao, {"pDevol"}))
        ler(ini, devolucao, impostoDevol(d));
    const QString secaoVeiculo = nomeLido(ini, QStringLiteral("Veiculo") + iii,
                                          QStringLiteral("veicProd") + iii);
    if (preenchido(ini, secaoVeiculo, {"Chassi"}))
        ler(ini, secaoVeiculo, veiculo(p.veicProd));
    // The fixed true selects the layout 4 form of the table, in keeping with the marker,
    // cProdANVISA, which is a layout 4 key.
    lerSequencia(ini, QStringLiteral("Medicamento"), QStringLiteral("med"), iii,
                 marcador(ini, {"cProdANVISA"}),
                 [&](const QString &s, int) { ler(ini, s, medicamento(*p.med.New(), true)); });
    lerSequencia(ini, QStringLiteral("Arma"), QString(), iii, marcador(ini, {"nSerie"}),
                 [&](const QString &s, int) { ler(ini, s, arma(*p.arma.New())); });
    const QString secaoComb = nomeLido(ini, QStringLiteral("Combustivel") + iii,
                                       QStringLiteral("comb") + iii);
    // The fuel code gates the subgroups as well: a CIDE or encerrante section of an item without
    // cProdANP is ignored.
    if (preenchido(ini, secaoComb, {"cProdANP"})) {
        TComb &c = p.comb;
        ler(ini, secaoComb, combustivel(c));
        // This section and the next two are read without a marker, so for a fuel item a missing
        // section puts the tables' default, 0, into the fields.
        ler(ini, QStringLiteral("CIDE") + iii, cide(c.CIDE));
        ler(ini, QStringLiteral("encerrante") + iii, encerrante(c.encerrante));
        ler(ini, QStringLiteral("ICMSComb") + iii, icmsComb(c.ICMS));
        // ICMSInter and ICMSCons stay as they were unless their base key holds a text, unlike the
        // three sections before them.
        if (preenchido(ini, QStringLiteral("ICMSInter") + iii, {"vBCICMSSTDest"}))
            ler(ini, QStringLiteral("ICMSInter") + iii, icmsInter(c.ICMSInter));
        if (preenchido(ini, QStringLiteral("ICMSCons") + iii, {"vBCICMSSTCons"}))
            ler(ini, QStringLiteral("ICMSCons") + iii, icmsCons(c.ICMSCons));
    }
}

// n is needed for the layout version, on which the form of the medicine sections depends.
void escreverDetalhes(IniFile &ini, TNFe &n, TDetCollectionItem &d, const QString &iii)
{
    TProd &p = d.Prod;
    // The loop ends at the first entry without a code rather than skipping it, which keeps the
    // section numbers unbroken; entries after it are not written. The rastro and DI loops do the
    // same with nLote and nDi.
    for (int j = 0; j < p.NVE.Count() && !p.NVE[j].NVE.isEmpty(); ++j)
        escrever(ini, QStringLiteral("NVE") + iii + numero(j + 1), nve(p.NVE[j]));
    for (int j = 0; j < p.rastro.Count() && !p.rastro[j].nLote.isEmpty(); ++j)
        escrever(ini, QStringLiteral("Rastro") + iii + numero(j + 1), rastro(p.rastro[j]));
    for (int j = 0; j < p.DI.Count() && !p.DI[j].nDi.isEmpty(); ++j) {
        TDICollectionItem &e = p.DI[j];
        const QString ddd = numero(j + 1);
        escrever(ini, QStringLiteral("DI") + iii + ddd, di(e));
        // Additions are written without a test of nAdicao. The k + 1 passed to the table matters
        // to reading alone, as the default of nSeqAdi.
        for (int k = 0; k < e.adi.Count(); ++k)
            escrever(ini, QStringLiteral("LADI") + iii + ddd + numero(k + 1),
                     adicao(e.adi[k], k + 1));
    }
    for (int j = 0; j < p.detExport.Count(); ++j) {
        // An indirect export without a drawback is an export detail too.
        if (!p.detExport[j].nDraw.isEmpty() || !p.detExport[j].nRE.isEmpty())
            escrever(ini, QStringLiteral("detExport") + iii + numero(j + 1),
                     detExport(p.detExport[j]));
    }
    // Both values are in the product section too; this group is added when the percentage is above
    // zero.
    if (d.pDevol > Currency())
        escrever(ini, QStringLiteral("impostoDevol") + iii, impostoDevol(d));
    if (!p.veicProd.chassi.isEmpty())
        escrever(ini, QStringLiteral("Veiculo") + iii, veiculo(p.veicProd));
    // Version 3.10 gives false and 4.00 gives true. The version belongs to the whole document, so
    // it is judged once, before the loop.
    const bool layout4 = n.infNFe.Versao() >= 4;
    for (int j = 0; j < p.med.Count(); ++j)
        escrever(ini, QStringLiteral("Medicamento") + iii + numero(j + 1),
                 medicamento(p.med[j], layout4));
    for (int j = 0; j < p.arma.Count(); ++j)
        escrever(ini, QStringLiteral("Arma") + iii + numero(j + 1), arma(p.arma[j]));
    TComb &c = p.comb;
    // A cProdANP of 0 means no fuel: none of the six sections in this branch is written.
    if (c.cProdANP > 0) {
        escrever(ini, QStringLiteral("Combustivel") + iii, combustivel(c));
        escrever(ini, QStringLiteral("CIDE") + iii, cide(c.CIDE));
        escrever(ini, QStringLiteral("encerrante") + iii, encerrante(c.encerrante));
        escrever(ini, QStringLiteral("ICMSComb") + iii, icmsComb(c.ICMS));
        if (c.ICMSInter.vBCICMSSTDest > Currency())
            escrever(ini, QStringLiteral("ICMSInter") + iii, icmsInter(c.ICMSInter));
        if (c.ICMSCons.vBCICMSSTCons > Currency())
            escrever(ini, QStringLiteral("ICMSCons") + iii, icmsCons(c.ICMSCons));
    }
}

} // namespace

void lerItens(const IniFile &ini, TNFe &n)
{
    for (int i = 1; i <= kUltimoNumero; ++i) {
        const QString iii = numero(i);
        const QString secao = nomeLido(ini, QStringLiteral("Produto") + iii,
                                       QStringLiteral("det") + iii);
        // Only an item section without any product code ends the items.
        const QString cProd = valor(ini, secao, {"cProd"}, QStringLiteral("FIM"));
        // The nested defaults cover both key names: with cProd=123 and no Codigo the result is
        // 123; with neither it is "FIM" and the reading of items ends, even if sections with
        // higher numbers follow.
        if (valor(ini, secao, {"Codigo"}, cProd) == QLatin1String("FIM"))
            return;
        // The item joins the document before it is read, so a ConversionError in its product,
        // details or taxes leaves a partly filled item behind.
        TDetCollectionItem &d = *n.Det.New();
        // The number comes from the section's name and not from a key, as produto does not read
        // nItem; the items read are thus numbered 1, 2, 3 in order.
        d.Prod.nItem = i;
        ler(ini, secao, produto(d));
        lerDetalhes(ini, d, iii);
        lerImpostos(ini, d, iii);
    }
}

void escreverItens(IniFile &ini, TNFe &n)
{
    for (int i = 0; i < n.Det.Count(); ++i) {
        TDetCollectionItem &d = n.Det[i];
        // The section number is the item's position in the collection, not nItem, which is written
        // as a key of its own. On reading back, the position becomes the new nItem: a single item
        // with nItem 5 goes into section 1 and returns as item 1.
        const QString iii = numero(i + 1);
        escrever(ini, QStringLiteral("Produto") + iii, produto(d));
        escreverDetalhes(ini, n, d, iii);
        escreverImpostos(ini, d, iii);
    }
}

} // namespace NFeIni
