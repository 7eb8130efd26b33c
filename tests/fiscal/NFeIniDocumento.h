/*
 * Builds in memory one NF-e whose values are fixed, so a test can write it to an INI document,
 * read it back and compare field by field. nfeCompleta() creates the TNFe and passes it by
 * reference through three fillers: header and parties, then items, then totals, transport, billing
 * and protocol. No filler reads what another has stored, so their order does not affect the
 * result, but running one twice on the same TNFe would add its list entries a second time. The
 * access key comes from chaveValida(), which both the document ID and the protocol use, so the two
 * agree. The data aims at coverage rather than validity: groups that exclude each other in a real
 * NF-e stand side by side, so it is no model of a document to send.
 */
#pragma once

// A full NF-e 4.00 for the document INI tests: every group and every sequence of the format
// filled, with values that tell the fields apart.

#include "NFeDocumentos.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/NFe.h"

#include <QDate>

namespace nfe_ini {

// The same value and date helpers as the writer and reader tests.
using nfe_teste::c;
using nfe_teste::quando;

// 35 1703 11222333000181 55 001 000000123 1 00000123 and its check digit.
inline QString chaveValida()
{
    const QString corpo = QStringLiteral("3517031122233300018155001000000123100000123");
    // The helper hands the digit back through its first argument. Under the modulo 11 rule of the
    // NF-e key, with weights 2 to 9 cycling from the right, these 43 digits sum to 361; the
    // remainder by 11 is 9, so the digit is 11 - 9 = 2 and the full key has 44 digits. Changing
    // any digit of the body changes that sum, which is why the digit is calculated instead of
    // typed in.
    int digito = 0;
    CalcularDigitoChave(digito, corpo);
    return corpo + QString::number(digito);
}

// Fills the identification, the referenced documents, the issuer, the Avulsa group, the recipient,
// the pickup and delivery places and autXML. The state, model, series, number and cNF set here
// repeat parts of the access key, so they have to change together with the body in chaveValida().
inline void preencherCabecalho(TNFe &n)
{
    // The ID is the key with the prefix NFe in front, while procNFe.chNFe holds the same key
    // without it. A comparison between the two has to strip the three letters first.
    n.infNFe.ID = QStringLiteral("NFe") + chaveValida();
    n.infNFe.SetVersao(4.0);

    TIde &i = n.Ide;
    i.cUF = 35;
    i.cNF = 123;
    i.natOp = QStringLiteral("VENDA DE MERCADORIA");
    i.indPag = ipPrazo;
    i.modelo = 55;
    i.serie = 1;
    i.nNF = 123;
    // The seconds are a single digit, so a writer that fails to pad them to 05 gives a different
    // text.
    i.dEmi = quando(2017, 3, 15, 10, 30, 5);
    // The day and the hour of departure are separate fields. Both are given 16 March, so joining
    // them, or taking the date from either one, leads to the same day.
    i.dSaiEnt = quando(2017, 3, 16);
    i.hSaiEnt = quando(2017, 3, 16, 8, 0, 0);
    i.tpNF = tnSaida;
    i.idDest = doInterestadual;
    i.cMunFG = 3550308; // differs from the issuer's municipality on purpose
    i.tpImp = tiPaisagem;
    i.tpEmis = teSVCAN;
    i.tpAmb = taHomologacao;
    i.finNFe = fnDevolucao;
    i.indFinal = cfConsumidorFinal;
    i.indPres = pcInternet;
    i.procEmi = peAvulsaContribuinte;
    i.verProc = QStringLiteral("Brenta 1.0");
    // NF-e asks for the time and the reason of entering contingency when the emission type is a
    // contingency one, as teSVCAN is. The time lies before the 10:30:05 of the issue date, as it
    // would in a real case.
    i.dhCont = quando(2017, 3, 15, 9, 0, 0);
    i.xJust = QStringLiteral("Falha de comunicação com a SEFAZ");

    // Each entry fills one kind of reference: NF-e, paper invoice, rural producer invoice, CT-e
    // and fiscal coupon, in that order. The kinds are alternatives within one reference, so r is
    // pointed at a new entry before the next kind is filled. Merging two of them would leave
    // unclear which kind the entry stands for.
    TNFrefCollectionItem *r = i.NFref.New();
    r->refNFe = QStringLiteral("35170311222333000181550010000000991000000990");
    r = i.NFref.New();
    r->RefNF.cUF = 35;
    r->RefNF.AAMM = QStringLiteral("1702");
    r->RefNF.CNPJ = QStringLiteral("11222333000181");
    r->RefNF.modelo = 1;
    r->RefNF.serie = 2;
    r->RefNF.nNF = 4567;
    r = i.NFref.New();
    r->RefNFP.cUF = 31;
    r->RefNFP.AAMM = QStringLiteral("1701");
    r->RefNFP.CNPJCPF = QStringLiteral("12345678909");
    r->RefNFP.IE = QStringLiteral("ISENTO");
    r->RefNFP.modelo = QStringLiteral("04");
    r->RefNFP.serie = 3;
    r->RefNFP.nNF = 89;
    r = i.NFref.New();
    r->refCTe = QStringLiteral("35170311222333000181570010000000451000000457");
    r = i.NFref.New();
    r->RefECF.modelo = ECFModRef2D;
    r->RefECF.nECF = QStringLiteral("001");
    r->RefECF.nCOO = QStringLiteral("000321");

    TEmit &e = n.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("COMÉRCIO BRENTA LTDA");
    e.xFant = QStringLiteral("BRENTA");
    e.IE = QStringLiteral("111222333444");
    e.IEST = QStringLiteral("555666777888");
    e.IM = QStringLiteral("98765");
    e.CNAE = QStringLiteral("4751201");
    e.CRT = crtSimplesNacional;
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xCpl = QStringLiteral("SALA 2");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3509502;
    e.EnderEmit.xMun = QStringLiteral("CAMPINAS");
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = 13010000;
    e.EnderEmit.cPais = 1058;
    e.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.EnderEmit.fone = QStringLiteral("1932345678");

    TAvulsa &a = n.Avulsa;
    a.CNPJ = QStringLiteral("46377222000129");
    a.xOrgao = QStringLiteral("POSTO FISCAL");
    a.matr = QStringLiteral("M-77");
    a.xAgente = QStringLiteral("AGENTE FISCAL");
    a.fone = QStringLiteral("1133334444");
    a.UF = QStringLiteral("SP");
    a.nDAR = QStringLiteral("DAR-9");
    a.dEmi = quando(2017, 3, 14, 11, 0, 0);
    a.vDAR = c(1234.5);
    a.repEmi = QStringLiteral("REP-1");
    a.dPag = quando(2017, 3, 15);

    TDest &d = n.Dest;
    // A tax number and a foreign identification are alternatives in a real NF-e. Both are set here
    // so that each field has a value to carry.
    d.CNPJCPF = QStringLiteral("12345678909");
    d.idEstrangeiro = QStringLiteral("AB123");
    d.xNome = QStringLiteral("JOÃO DA SILVA");
    d.indIEDest = inNaoContribuinte;
    d.IE = QString();
    d.ISUF = QStringLiteral("123456789");
    d.IM = QStringLiteral("IM-DEST");
    d.Email = QStringLiteral("joao@example.com");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA BRASIL");
    d.EnderDest.nro = QStringLiteral("S/N");
    d.EnderDest.xCpl = QStringLiteral("FUNDOS");
    d.EnderDest.xBairro = QStringLiteral("JARDIM");
    d.EnderDest.cMun = 3106200;
    d.EnderDest.xMun = QStringLiteral("BELO HORIZONTE");
    d.EnderDest.UF = QStringLiteral("MG");
    d.EnderDest.CEP = 30110000;
    d.EnderDest.cPais = 1058;
    d.EnderDest.xPais = QStringLiteral("BRASIL");
    d.EnderDest.fone = QStringLiteral("3132221111");

    // Retirada and Entrega share one type, so one lambda fills both. They differ just in tax
    // number and street, which are therefore the fields that reveal the two groups being swapped.
    auto local = [](TLocal &l, const char *cnpj, const char *rua) {
        // The two char arguments are decoded as Latin-1, so they should stay plain ASCII: an
        // accented letter in a UTF-8 source would arrive as two wrong characters. Accented text
        // belongs in QStringLiteral, as with the district and complement here.
        l.CNPJCPF = QString::fromLatin1(cnpj);
        l.xNome = QStringLiteral("RECEBEDOR DO LOCAL");
        l.xLgr = QString::fromLatin1(rua);
        l.nro = QStringLiteral("7");
        l.xCpl = QStringLiteral("GALPÃO");
        l.xBairro = QStringLiteral("INDUSTRIAL");
        l.cMun = 3509502;
        l.xMun = QStringLiteral("CAMPINAS");
        l.UF = QStringLiteral("SP");
        l.CEP = 13050000;
        // Country 1600 sets these places apart from the issuer and the recipient, which both use
        // 1058.
        l.cPais = 1600;
        l.xPais = QStringLiteral("CHINA");
        l.fone = QStringLiteral("1900000000");
        l.Email = QStringLiteral("local@example.com");
        l.IE = QStringLiteral("111");
    };
    local(n.Retirada, "11222333000181", "RUA DA RETIRADA");
    local(n.Entrega, "12345678909", "RUA DA ENTREGA");
    n.autXML.New()->CNPJCPF = QStringLiteral("11222333000181");
}

// Adds two items: one with the product and tax groups filled side by side, and a plain one that
// leaves most of them at their defaults. The contrast shows whether groups of the first item leak
// into the second.
inline void preencherItens(TNFe &n)
{
    TDetCollectionItem &d = *n.Det.New();
    TProd &p = d.Prod;
    p.nItem = 7; // items are numbered by their sections when read back
    d.infAdProd = QStringLiteral("LOTE ESPECIAL");
    p.cProd = QStringLiteral("P-001");
    p.cEAN = QStringLiteral("7891234567895");
    p.xProd = QStringLiteral("PRODUTO COMPLETO");
    p.NCM = QStringLiteral("84713012");
    p.CEST = QStringLiteral("2106400");
    p.indEscala = ieNaoRelevante;
    p.CNPJFab = QStringLiteral("46377222000129");
    p.cBenef = QStringLiteral("SP123456");
    p.EXTIPI = QStringLiteral("01");
    p.CFOP = QStringLiteral("6102");
    p.uCom = QStringLiteral("UN");
    p.qCom = c(2.5);
    // Ten decimals, assigned without c(), so rounding to fewer places is noticed. The line still
    // adds up: 2.5 x 10.1234567891 = 25.3086, which rounds to the 25.31 of vProd. The taxable pair
    // agrees as well, since 0.25 x 101.23456 = 25.3086.
    p.vUnCom = 10.1234567891;
    p.vProd = c(25.31);
    p.cEANTrib = QStringLiteral("7891234567895");
    p.uTrib = QStringLiteral("CX");
    p.qTrib = c(0.25);
    p.vUnTrib = 101.23456;
    p.vFrete = c(1.5);
    p.vSeg = c(0.75);
    p.vDesc = c(2);
    // Four decimals, where the neighbouring amounts have at most two, so cutting this field to
    // cents would lose the 34.
    p.vOutro = c(0.1234);
    p.IndTot = itNaoSomaTotalNFe;
    p.xPed = QStringLiteral("PED-55");
    p.nItemPed = QStringLiteral("3");
    p.nFCI = QStringLiteral("B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    p.nRECOPI = QStringLiteral("20170315000000000001");
    d.pDevol = c(50);
    d.vIPIDevol = c(3.21);
    d.Imposto.vTotTrib = c(7.89);

    p.NVE.New()->NVE = QStringLiteral("AA0001");
    p.NVE.New()->NVE = QStringLiteral("AB0002");
    // The loop number goes into each field: lot L1 has quantity 10 and dates on 1 January, lot L2
    // has quantity 20 and dates on 2 January. Mixed up entries can be told apart by any of them.
    for (int k = 1; k <= 2; ++k) {
        TRastroCollectionItem *r = p.rastro.New();
        r->nLote = QStringLiteral("L%1").arg(k);
        r->qLote = c(10 * k);
        // The layout treats this as a plain date. The 06:30 shows what happens to a time of day
        // stored in such a field.
        r->dFab = quando(2017, 1, k, 6, 30, 0);
        r->dVal = quando(2018, 1, k);
        r->cAgreg = QStringLiteral("AG%1").arg(k);
    }
    TDICollectionItem *di = p.DI.New();
    di->nDi = QStringLiteral("1700001");
    di->dDi = quando(2017, 2, 1, 14, 0, 0);
    di->xLocDesemb = QStringLiteral("SANTOS");
    di->UFDesemb = QStringLiteral("SP");
    di->dDesemb = quando(2017, 2, 3);
    di->tpViaTransp = tvMaritima;
    di->vAFRMM = c(12.34);
    di->tpIntermedio = tiContaOrdem;
    di->CNPJ = QStringLiteral("46377222000129");
    di->UFTerceiro = QStringLiteral("RJ");
    di->cExportador = QStringLiteral("EXP-1");
    // Two additions under the first import declaration and one under the second make the nesting
    // visible. Additions attached to the wrong declaration, or a count carried over from the first
    // to the second, change the result.
    for (int k = 1; k <= 2; ++k) {
        TAdiCollectionItem *ad = di->adi.New();
        ad->nAdicao = k;
        ad->nSeqAdi = 10 + k;
        ad->cFabricante = QStringLiteral("FAB%1").arg(k);
        ad->vDescDI = c(k * 0.5);
        ad->nDraw = QStringLiteral("2017000000%1").arg(k);
    }
    // The second declaration leaves the clearance place and date, the AFRMM amount and the third
    // party fields unset, so it also covers a declaration with missing values.
    di = p.DI.New();
    di->nDi = QStringLiteral("1700002");
    di->dDi = quando(2017, 2, 10);
    di->tpViaTransp = tvAerea;
    di->tpIntermedio = tiContaPropria;
    di->cExportador = QStringLiteral("EXP-2");
    TAdiCollectionItem *ad = di->adi.New();
    ad->nAdicao = 1;
    ad->nSeqAdi = 1;
    ad->cFabricante = QStringLiteral("FAB9");
    for (int k = 1; k <= 2; ++k) {
        TdetExportCollectionItem *x = p.detExport.New();
        x->nDraw = QStringLiteral("2017123456%1").arg(k);
        x->nRE = QStringLiteral("17000000000%1").arg(k);
        // Both entries carry the same key, so nDraw, nRE and qExport are what distinguishes them.
        x->chNFe = QStringLiteral("35170311222333000181550010000000771000000776");
        x->qExport = c(k);
    }
    // Vehicle, medicine, weapon and fuel details are alternatives for a product in the NF-e
    // schema. This item has all four, so a test can cover the groups with a single item.
    TveicProd &v = p.veicProd;
    v.tpOP = toFaturamentoDireto;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.cCor = QStringLiteral("01");
    v.xCor = QStringLiteral("PRATA");
    v.pot = QStringLiteral("100");
    v.Cilin = QStringLiteral("1600");
    v.pesoL = QStringLiteral("1000");
    v.pesoB = QStringLiteral("1200");
    v.nSerie = QStringLiteral("SER1");
    v.tpComb = QStringLiteral("16");
    v.nMotor = QStringLiteral("MOT1");
    v.CMT = QStringLiteral("1500");
    v.dist = QStringLiteral("2500");
    v.anoMod = 2017;
    v.anoFab = 2016;
    v.tpPint = QStringLiteral("M");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = cvSemiAcabado;
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("10");
    v.lota = 5;
    v.tpRest = 0;
    TmedCollectionItem *m = p.med.New();
    m->cProdANVISA = QStringLiteral("1234567890123");
    m->xMotivoIsencao = QStringLiteral("PESQUISA");
    m->nLote = QStringLiteral("LOTE-MED"); // the lot is written only below layout 4
    m->qLote = c(3);
    m->dFab = quando(2017, 1, 1);
    m->dVal = quando(2019, 1, 1);
    m->vPMC = c(99.9);
    for (int k = 1; k <= 2; ++k) {
        TarmaCollectionItem *a = p.arma.New();
        a->tpArma = k == 1 ? taUsoPermitido : taUsoRestrito;
        a->nSerie = QStringLiteral("AR%1").arg(k);
        a->nCano = QStringLiteral("CN%1").arg(k);
        a->descr = QStringLiteral("ARMA %1").arg(k);
    }
    TComb &cb = p.comb;
    cb.cProdANP = 210203001;
    cb.pMixGN = c(1.5);
    cb.descANP = QStringLiteral("GLP");
    // The three shares add up to 100: 60 + 30 + 10.
    cb.pGLP = c(60);
    cb.pGNn = c(30);
    cb.pGNi = c(10);
    cb.vPart = c(2.25);
    cb.CODIF = QStringLiteral("CODIF1");
    cb.qTemp = c(100.1234);
    cb.UFcons = QStringLiteral("SP");
    // The amount follows from the two fields before it: 100 x 0.1 = 10.
    cb.CIDE.qBCProd = c(100);
    cb.CIDE.vAliqProd = c(0.1);
    cb.CIDE.vCIDE = c(10);
    cb.encerrante.nBico = 1;
    cb.encerrante.nBomba = 2;
    cb.encerrante.nTanque = 3;
    cb.encerrante.vEncIni = c(1000);
    cb.encerrante.vEncFin = c(1100);
    // The eight amounts from here to vICMSSTCons run from 11 to 18 in order, so a value read into
    // the wrong field points to the field it came from.
    cb.ICMS.vBCICMS = c(11);
    cb.ICMS.vICMS = c(12);
    cb.ICMS.vBCICMSST = c(13);
    cb.ICMS.vICMSST = c(14);
    cb.ICMSInter.vBCICMSSTDest = c(15);
    cb.ICMSInter.vICMSSTDest = c(16);
    cb.ICMSCons.vBCICMSSTCons = c(17);
    cb.ICMSCons.vICMSSTCons = c(18);
    cb.ICMSCons.UFcons = QStringLiteral("RJ");

    TImposto &t = d.Imposto;
    TICMS &ic = t.ICMS;
    ic.orig = oeEstrangeiraImportacaoDireta;
    // A CST and a CSOSN are set together although a real item has one or the other, which lets the
    // same item serve both ways of stating ICMS.
    ic.CST = cst70;
    ic.CSOSN = csosn900;
    ic.modBC = dbiValorOperacao;
    ic.modBCST = dbisMargemValorAgregado;
    ic.motDesICMS = mdiOrgaoFomento;
    ic.UFST = QStringLiteral("MG");
    // The position in this list decides the value of each field. Inserting a field in the middle
    // shifts the ones after it, and with them any expected values written out in tests; adding at
    // the end leaves the others alone.
    Currency *valores[] = {
        &ic.pRedBC, &ic.vBC, &ic.pICMS, &ic.vICMS, &ic.vBCFCP, &ic.pFCP, &ic.vFCP, &ic.pMVAST,
        &ic.pRedBCST, &ic.vBCST, &ic.pICMSST, &ic.vICMSST, &ic.vBCFCPST, &ic.pFCPST,
        &ic.vFCPST, &ic.pBCOp, &ic.vBCSTRet, &ic.pST, &ic.vICMSSTRet, &ic.vBCFCPSTRet,
        &ic.pFCPSTRet, &ic.vFCPSTRet, &ic.pCredSN, &ic.vCredICMSSN, &ic.vBCSTDest,
        &ic.vICMSSTDest, &ic.vICMSDeson, &ic.vICMSOp, &ic.pDif, &ic.vICMSDif, &ic.pRedBCEfet,
        &ic.vBCEfet, &ic.pICMSEfet, &ic.vICMSEfet, &ic.vICMSSubstituto,
    };
    int k = 1;
    // Gives 1.01 to pRedBC, 2.01 to vBC and so on up to 35.01 for vICMSSubstituto. The values are
    // distinct and not meant to satisfy the tax arithmetic.
    for (Currency *v : valores)
        *v = c(k++ + 0.01);
    TICMSUFDest &u = t.ICMSUFDest;
    Currency *uf[] = {&u.vBCUFDest, &u.vBCFCPUFDest, &u.pFCPUFDest, &u.pICMSUFDest,
                      &u.pICMSInter, &u.pICMSInterPart, &u.vFCPUFDest, &u.vICMSUFDest,
                      &u.vICMSUFRemet};
    // Counting starts again at 1, but the base of 100 gives 101 to 109, clear of the ICMS range
    // above.
    k = 1;
    for (Currency *v : uf)
        *v = c(100 + k++);
    TIPI &ip = t.IPI;
    ip.CST = ipi50;
    ip.clEnq = QStringLiteral("CL1");
    ip.CNPJProd = QStringLiteral("46377222000129");
    ip.cSelo = QStringLiteral("SELO1");
    ip.qSelo = 4;
    ip.cEnq = QStringLiteral("101");
    // Rate and quantity forms are both filled. The amount follows the rate: 10% of 25.31 is 2.531,
    // stored as 2.53, whereas 2 x 1.1 would give 2.20.
    ip.vBC = c(25.31);
    ip.qUnid = c(2);
    ip.vUnid = c(1.1);
    ip.pIPI = c(10);
    ip.vIPI = c(2.53);
    t.II.vBc = c(200);
    t.II.vDespAdu = c(20);
    t.II.vII = c(30);
    t.II.vIOF = c(4);
    t.PIS.CST = pis99;
    // Here too the amount follows the rate and not the quantity: 1.65% of 25.31 is 0.4176, stored
    // as 0.42. COFINS below works alike, with 7.6% giving 1.92.
    t.PIS.vBC = c(25.31);
    t.PIS.pPIS = c(1.65);
    t.PIS.qBCProd = c(2);
    t.PIS.vAliqProd = c(0.5);
    t.PIS.vPIS = c(0.42);
    t.PISST.vBc = c(5);
    t.PISST.pPis = c(1.65);
    t.PISST.qBCProd = c(1);
    t.PISST.vAliqProd = c(0.2);
    t.PISST.vPIS = c(0.08);
    t.COFINS.CST = cof99;
    t.COFINS.vBC = c(25.31);
    t.COFINS.pCOFINS = c(7.6);
    t.COFINS.qBCProd = c(2);
    t.COFINS.vAliqProd = c(0.7);
    t.COFINS.vCOFINS = c(1.92);
    t.COFINSST.vBC = c(6);
    t.COFINSST.pCOFINS = c(7.6);
    t.COFINSST.qBCProd = c(1);
    t.COFINSST.vAliqProd = c(0.3);
    t.COFINSST.vCOFINS = c(0.46);
    // A real item bears either ICMS or ISSQN; this one has both. The tax is 5% of 10 = 0.50, and
    // the amounts from the base to the withheld tax return in the ISSQN totals.
    TISSQN &s = t.ISSQN;
    s.vBC = c(10);
    s.vAliq = c(5);
    s.vISSQN = c(0.5);
    s.cMunFG = 3509502;
    s.cListServ = QStringLiteral("14.01");
    s.cSitTrib = ISSQNcSitTribRETIDA;
    s.vDeducao = c(1);
    s.vOutro = c(2);
    s.vDescIncond = c(3);
    s.vDescCond = c(4);
    s.vISSRet = c(0.25);
    s.indISS = iiExportacao;
    s.cServico = QStringLiteral("SERV1");
    s.cMun = 3509502;
    s.cPais = 1058;
    s.nProcesso = QStringLiteral("PROC-1");
    s.indIncentivo = iiNao;

    // A simple second item: Simples Nacional ICMS with a CST written without its suffix,
    // a PIS and a COFINS without amounts.
    TDetCollectionItem &d2 = *n.Det.New();
    // The items sit at positions 1 and 2, so 7 and 9 cannot be mistaken for a number derived from
    // the position.
    d2.Prod.nItem = 9;
    d2.Prod.cProd = QStringLiteral("P-002");
    d2.Prod.cEAN = QStringLiteral("SEM GTIN");
    d2.Prod.xProd = QStringLiteral("SERVIÇO DE MONTAGEM");
    d2.Prod.NCM = QStringLiteral("00");
    d2.Prod.CFOP = QStringLiteral("5933");
    d2.Prod.uCom = QStringLiteral("H");
    d2.Prod.qCom = c(1);
    d2.Prod.vUnCom = 80;
    d2.Prod.vProd = c(80);
    d2.Prod.cEANTrib = QStringLiteral("SEM GTIN");
    d2.Prod.uTrib = QStringLiteral("H");
    d2.Prod.qTrib = c(1);
    d2.Prod.vUnTrib = 80;
    d2.Imposto.ICMS.CST = cstPart10;
    d2.Imposto.ICMS.CSOSN = csosn102;
    d2.Imposto.PIS.CST = pis04;
    d2.Imposto.PIS.vPIS = c(9); // not written for CST 04
    d2.Imposto.COFINS.CST = cof07;
}

// Fills what follows the items: totals, transport, billing, payments, additional information,
// export, purchase, sugar cane, technical contact and protocol. The totals are set directly and
// not summed from the items.
inline void preencherRodape(TNFe &n)
{
    TICMSTot &t = n.Total.ICMSTot;
    // As with the ICMS list, the order sets the values, so a field inserted in the middle changes
    // the total of each one after it.
    Currency *totais[] = {&t.vBC, &t.vICMS, &t.vICMSDeson, &t.vFCPUFDest, &t.vICMSUFDest,
                          &t.vICMSUFRemet, &t.vFCP, &t.vBCST, &t.vST, &t.vFCPST,
                          &t.vFCPSTRet, &t.vProd, &t.vFrete, &t.vSeg, &t.vDesc, &t.vII,
                          &t.vIPI, &t.vIPIDevol, &t.vPIS, &t.vCOFINS, &t.vOutro, &t.vNF,
                          &t.vTotTrib};
    int k = 1;
    // Runs from 1001.5 for vBC to 1023.5 for vTotTrib; vProd, the twelfth, gets 1012.5. The base
    // of 1000 keeps the totals apart from the item amounts.
    for (Currency *v : totais)
        *v = c(1000 + k++ + 0.5);
    TISSQNtot &s = n.Total.ISSQNtot;
    s.vServ = c(80);
    s.vBC = c(10);
    s.vISS = c(0.5);
    s.vPIS = c(0.13);
    s.vCOFINS = c(0.6);
    s.dCompet = quando(2017, 3, 15, 12, 0, 0);
    s.vDeducao = c(1);
    s.vOutro = c(2);
    s.vDescIncond = c(3);
    s.vDescCond = c(4);
    s.vISSRet = c(0.25);
    s.cRegTrib = RTISSMEEPP;
    TretTrib &r = n.Total.retTrib;
    r.vRetPIS = c(1.1);
    r.vRetCOFINS = c(2.2);
    r.vRetCSLL = c(3.3);
    r.vBCIRRF = c(4.4);
    r.vIRRF = c(5.5);
    r.vBCRetPrev = c(6.6);
    r.vRetPrev = c(7.7);

    TTransp &tr = n.Transp;
    tr.modFrete = mfContaTerceiros;
    tr.Transporta.CNPJCPF = QStringLiteral("46377222000129");
    tr.Transporta.xNome = QStringLiteral("TRANSPORTES RÁPIDOS");
    tr.Transporta.IE = QStringLiteral("999888777666");
    tr.Transporta.xEnder = QStringLiteral("RODOVIA 1, KM 2");
    tr.Transporta.xMun = QStringLiteral("JUNDIAÍ");
    tr.Transporta.UF = QStringLiteral("SP");
    // Consistent figures: 12% of 150 is 18.
    tr.retTransp.vServ = c(150);
    tr.retTransp.vBCRet = c(150);
    tr.retTransp.pICMSRet = c(12);
    tr.retTransp.vICMSRet = c(18);
    tr.retTransp.CFOP = QStringLiteral("5352");
    tr.retTransp.cMunFG = 3525904;
    // Vehicle and trailers, wagon and ferry are alternatives in the NF-e schema, yet all are
    // filled here so that each has something to write.
    tr.veicTransp.placa = QStringLiteral("ABC1D23");
    tr.veicTransp.UF = QStringLiteral("SP");
    tr.veicTransp.RNTC = QStringLiteral("RNTC1");
    tr.vagao = QStringLiteral("VAGAO1");
    tr.balsa = QStringLiteral("BALSA1");
    for (int k = 1; k <= 2; ++k) {
        TreboqueCollectionItem *b = tr.Reboque.New();
        // Gives REB1A00 and REB2A00. The letter after the marker matters: QString::arg reads up to
        // two digits there, so a digit in its place would be taken as part of the marker number.
        b->placa = QStringLiteral("REB%1A00").arg(k);
        b->UF = QStringLiteral("PR");
        b->RNTC = QStringLiteral("RR%1").arg(k);
    }
    TVolCollectionItem *v = tr.Vol.New();
    v->qVol = 3;
    v->esp = QStringLiteral("CAIXA");
    v->marca = QStringLiteral("BRENTA");
    v->nVol = QStringLiteral("1-3");
    v->pesoL = c(10.5);
    v->pesoB = c(11.25);
    v->Lacres.New()->nLacre = QStringLiteral("LACRE-1");
    v->Lacres.New()->nLacre = QStringLiteral("LACRE-2");
    v = tr.Vol.New(); // a volume without seals
    v->qVol = 1;
    v->esp = QStringLiteral("PALETE");

    n.Cobr.Fat.nFat = QStringLiteral("FAT-123");
    // Billing and payment agree: 110 less 10 is 100, split into two instalments of 50, while the
    // payments of 60 and 50 less the change of 10 also leave 100.
    n.Cobr.Fat.vOrig = c(110);
    n.Cobr.Fat.vDesc = c(10);
    n.Cobr.Fat.vLiq = c(100);
    for (int k = 1; k <= 2; ++k) {
        TDupCollectionItem *dp = n.Cobr.Dup.New();
        dp->nDup = QStringLiteral("00%1").arg(k);
        // Due on 15 April and 15 May. The month is 3 + k, so more than nine rounds would run past
        // December.
        dp->dVenc = quando(2017, 3 + k, 15, 18, 0, 0);
        dp->vDup = c(50);
    }
    TpagCollectionItem *pg = n.pag.New();
    pg->tPag = fpCartaoCredito;
    pg->vPag = c(60);
    pg->indPag = ipPrazo;
    pg->tpIntegra = tiPagIntegrado;
    pg->CNPJ = QStringLiteral("01027058000191");
    pg->tBand = bcMasterCard;
    pg->cAut = QStringLiteral("AUT123");
    // The cash payment sets no card fields, so a reader that carries over the card data of the
    // first payment is caught.
    pg = n.pag.New();
    pg->tPag = fpDinheiro;
    pg->vPag = c(50);
    pg->indPag = ipVista;
    n.pag.vTroco = c(10);

    TInfAdic &a = n.InfAdic;
    a.infAdFisco = QStringLiteral("INFORMAÇÃO AO FISCO");
    // An INI value occupies one line, so this break has to be encoded on writing and restored on
    // reading, or the second line is lost or taken for an entry of its own.
    a.infCpl = QStringLiteral("Linha 1\r\nLinha 2");
    for (int k = 1; k <= 2; ++k) {
        TobsContCollectionItem *o = a.obsCont.New();
        o->xCampo = QStringLiteral("Campo%1").arg(k);
        o->xTexto = QStringLiteral("Texto %1").arg(k);
    }
    TobsFiscoCollectionItem *f = a.obsFisco.New();
    f->xCampo = QStringLiteral("Fisco1");
    f->xTexto = QStringLiteral("Texto ao fisco");
    TprocRefCollectionItem *pr = a.procRef.New();
    pr->nProc = QStringLiteral("PROC-99");
    pr->indProc = ipJusticaEstadual;

    n.exporta.UFembarq = QStringLiteral("SP");
    n.exporta.xLocEmbarq = QStringLiteral("PORTO DE SANTOS");
    n.exporta.UFSaidaPais = QStringLiteral("SP");
    n.exporta.xLocExporta = QStringLiteral("SANTOS");
    n.exporta.xLocDespacho = QStringLiteral("CAMPINAS");
    n.compra.xNEmp = QStringLiteral("EMP-1");
    n.compra.xPed = QStringLiteral("PED-1");
    n.compra.xCont = QStringLiteral("CONT-1");

    TCana &cn = n.cana;
    cn.safra = QStringLiteral("2016/2017");
    cn.ref = QStringLiteral("03/2017");
    cn.qTotMes = 1234.5;
    // Seven decimals, so a writer with fewer turns this into zero, and a general number format may
    // switch to an exponent. The next value needs the same precision behind a larger whole part.
    cn.qTotAnt = 0.0000001;
    cn.qTotGer = 1234.5000001;
    cn.vFor = c(500);
    cn.vTotDed = c(50);
    // The net value is 500 less the deductions of 50, which the single deduction entry below
    // accounts for in full.
    cn.vLiqFor = c(450);
    for (int k = 1; k <= 2; ++k) {
        TForDiaCollectionItem *fd = cn.fordia.New();
        fd->dia = k;
        fd->qtde = c(k * 100.5);
    }
    TDeducCollectionItem *dd = cn.deduc.New();
    dd->xDed = QStringLiteral("FRETE");
    dd->vDed = c(50);

    n.infRespTec.CNPJ = QStringLiteral("11222333000181");
    n.infRespTec.xContato = QStringLiteral("SUPORTE");
    n.infRespTec.email = QStringLiteral("suporte@example.com");
    n.infRespTec.fone = QStringLiteral("1930000000");

    TProcNFe &pp = n.procNFe;
    pp.tpAmb = taHomologacao;
    pp.verAplic = QStringLiteral("SP_NFE_PL_008i2");
    // Calculated again rather than copied from infNFe.ID, so no prefix has to be removed. The
    // receipt time below comes 55 seconds after the issue time.
    pp.chNFe = chaveValida();
    pp.dhRecbto = quando(2017, 3, 15, 10, 31, 0);
    pp.nProt = QStringLiteral("135170000000001");
    pp.digVal = QStringLiteral("abc=");
    // Status 100 is the SEFAZ code for an authorised NF-e and has to match the reason text that
    // follows.
    pp.cStat = 100;
    pp.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

// Returns a new document by value on each call, so a test may alter its copy without affecting
// other tests.
inline TNFe nfeCompleta()
{
    TNFe n;
    preencherCabecalho(n);
    preencherItens(n);
    preencherRodape(n);
    return n;
}

} // namespace nfe_ini
