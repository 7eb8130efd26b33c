/*
 * Fills an NF-e with fixed data and a chosen number of computed items, so that two runs with the
 * same count give the same document. preencher() writes the identification, the issuer and the
 * recipient, then builds the items while summing their amounts, and last copies the sums to the
 * totals and the payment. schemaNFe() gives the path of the schema in the source tree.
 */
#include "support/NFeFixture.h"

#include "dfe/model/NFe.h"

#include <QDateTime>

namespace NFeFixture {

namespace {

Currency c(double v)
{
    return Currency::fromDouble(v);
}

} // namespace

// The sums are local and cover just the items made in this call, so the function expects a note
// that has none yet. With itens at 0 the loop is skipped and the totals take the initial sums.
void preencher(TNFe &nfe, int itens)
{
    nfe.infNFe.SetVersao(4.00);
    TIde &ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 1234;
    ide.dEmi = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    ide.dSaiEnt = QDateTime(QDate(2025, 3, 5), QTime(16, 0));
    ide.tpNF = tnSaida;
    // An internal operation agrees with the issuer and recipient both being in SP and with CFOP
    // 5102 on the items; change them together.
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = QStringLiteral("Brenta 1.0");

    TEmit &e = nfe.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("Comércio Brenta & Filhos Ltda");
    e.xFant = QStringLiteral("Brenta");
    e.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    e.EnderEmit.nro = QStringLiteral("7");
    e.EnderEmit.xBairro = QStringLiteral("Centro");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("São Paulo");
    e.EnderEmit.UF = QStringLiteral("SP");
    // The CEP is held as a number, so the leading zero of 01001000 is not kept here.
    e.EnderEmit.CEP = 1001000;
    e.EnderEmit.fone = QStringLiteral("1133334444");
    e.IE = QStringLiteral("110042490114");
    e.CRT = crtRegimeNormal;

    TDest &d = nfe.Dest;
    d.CNPJCPF = QStringLiteral("11444777000161");
    d.xNome = QStringLiteral("Cliente Especial Ltda");
    d.EnderDest.xLgr = QStringLiteral("Avenida Paulista");
    d.EnderDest.nro = QStringLiteral("1000");
    d.EnderDest.xBairro = QStringLiteral("Bela Vista");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = QStringLiteral("São Paulo");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 1310100;
    d.indIEDest = inNaoContribuinte;

    Currency vProd, vICMS, vPIS, vCOFINS;
    for (int k = 1; k <= itens; ++k) {
        TDetCollectionItem &det = *nfe.Det.New();
        TProd &p = det.Prod;
        p.nItem = k;
        p.cProd = QString::number(100000 + k);
        p.cEAN = QStringLiteral("SEM GTIN");
        p.xProd = QStringLiteral("Produto de número %1 – embalagem com 12 unidades").arg(k);
        p.NCM = QStringLiteral("22021000");
        p.CFOP = QStringLiteral("5102");
        p.uCom = QStringLiteral("UN");
        // The quantity runs from 1 to 7 and the unit price grows with the item. Item 1 has 2 units
        // at 11.25, so vProd is 22.50; item 7 has 1 unit at 17.25.
        p.qCom = c(k % 7 + 1);
        p.vUnCom = 10.25 + k;
        p.vProd = c((k % 7 + 1) * (10.25 + k));
        p.cEANTrib = p.cEAN;
        p.uTrib = p.uCom;
        p.qTrib = p.qCom;
        p.vUnTrib = p.vUnCom;

        TImposto &i = det.Imposto;
        i.vTotTrib = c(p.vProd.toDouble() * 0.3);
        i.ICMS.orig = oeNacional;
        i.ICMS.CST = cst00;
        i.ICMS.modBC = dbiValorOperacao;
        i.ICMS.vBC = p.vProd;
        i.ICMS.pICMS = c(18);
        // Tax amounts come from the item's stored vProd and the rate as a fraction, which must
        // match the percentage set beside it: 18 and 0.18, 1.65 and 0.0165, 7.6 and 0.076. On item
        // 1 the ICMS is 22.50 * 0.18 = 4.05.
        i.ICMS.vICMS = c(p.vProd.toDouble() * 0.18);
        i.PIS.CST = pis01;
        i.PIS.vBC = p.vProd;
        i.PIS.pPIS = c(1.65);
        i.PIS.vPIS = c(p.vProd.toDouble() * 0.0165);
        i.COFINS.CST = cof01;
        i.COFINS.vBC = p.vProd;
        i.COFINS.pCOFINS = c(7.6);
        i.COFINS.vCOFINS = c(p.vProd.toDouble() * 0.076);
        // Adds the amounts as stored in the item, not the raw products, so the totals equal the
        // sum of what the items show.
        vProd += p.vProd;
        vICMS += i.ICMS.vICMS;
        vPIS += i.PIS.vPIS;
        vCOFINS += i.COFINS.vCOFINS;
    }

    TICMSTot &t = nfe.Total.ICMSTot;
    t.vBC = vProd;
    t.vICMS = vICMS;
    t.vProd = vProd;
    t.vPIS = vPIS;
    t.vCOFINS = vCOFINS;
    // No freight, discount or other charge is set, so the note's value is that of its products,
    // and the single payment below covers it in full.
    t.vNF = vProd;
    nfe.Transp.modFrete = mfSemFrete;
    TpagCollectionItem &pag = *nfe.pag.New();
    pag.tPag = fpDinheiro;
    pag.vPag = vProd;
    nfe.InfAdic.infCpl = QStringLiteral("Pedido 123 | entregar à tarde");
}

QString schemaNFe()
{
    // BRENTA_SOURCE_DIR is a string literal joined to the path at compile time, so the program
    // looks for the schema in the tree it was built from.
    return QStringLiteral(BRENTA_SOURCE_DIR "/tests/fixtures/fiscal/schemas/nfe-4.00/nfe_v4.00.xsd");
}

} // namespace NFeFixture
