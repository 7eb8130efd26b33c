/*
 * Fills a TCFe with fixed values and gives the path of the stored request that describes the same
 * sale. The two belong together: a value changed in preencher has to change in the fixture file
 * too.
 */
#pragma once

#include "fiscal/printing/sat/CFe.h"

#include <QString>

// A one-item counter sale as the program hands it to the SAT device: a bottle of water at
// 2.50 paid with 5.00 in cash, by a Regime Normal issuer at checkout 1. Its request form is
// the fixture sat/venda-um-item-requisicao.xml.
namespace SatVendaExemplo {

inline const QString kCnpjSoftwareHouse = QStringLiteral("16716114000172");
inline const QString kCnpjEmitente = QStringLiteral("08223516000107");
inline const QString kSignAC = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");

inline QString requisicaoEsperada()
{
    // The directory macro must expand to a string literal, since it is joined to the rest of the
    // path at compile time.
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/sat/venda-um-item-requisicao.xml");
}

inline void preencher(TCFe &cfe)
{
    // Det.Add and Pagto.Add append, so an object used before has to be emptied first.
    cfe.Clear();
    // Currency amounts are given as text, so 0.07 is not first rounded to a binary double; the
    // plain 2.5 of vUnCom is exact in binary.
    cfe.infCFe.versaoDadosEnt = Currency::fromString(QStringLiteral("0.07"));
    cfe.ide.CNPJ = kCnpjSoftwareHouse;
    cfe.ide.signAC = kSignAC;
    cfe.ide.numeroCaixa = 1;
    cfe.ide.modelo = 59;
    cfe.Emit.CNPJ = kCnpjEmitente;
    cfe.Emit.IE = QStringLiteral("111.111.111.111");
    cfe.Emit.cRegTrib = RTRegimeNormal;
    cfe.Emit.indRatISSQN = irNao;

    CFeSat::TDetCollectionItem *item = cfe.Det.Add();
    item->nItem = 1;
    item->Prod.cProd = QStringLiteral("0001");
    item->Prod.xProd = QStringLiteral("Agua Mineral");
    item->Prod.NCM = QStringLiteral("22011000");
    item->Prod.CFOP = QStringLiteral("5102");
    item->Prod.uCom = QStringLiteral("UN");
    item->Prod.qCom = Currency::fromString(QStringLiteral("1"));
    item->Prod.vUnCom = 2.5;
    item->Imposto.vItem12741 = Currency::fromString(QStringLiteral("0.35"));
    item->Imposto.ICMS.orig = oeNacional;
    item->Imposto.ICMS.CST = cst00;
    item->Imposto.ICMS.pICMS = Currency::fromString(QStringLiteral("18"));
    item->Imposto.PIS.CST = pis01;
    // The base is quantity times unit price, 1 x 2.50, and is not computed here; COFINS repeats
    // it.
    item->Imposto.PIS.vBC = Currency::fromString(QStringLiteral("2.50"));
    item->Imposto.PIS.pPIS = Currency::fromString(QStringLiteral("0.65"));
    item->Imposto.COFINS.CST = cof01;
    item->Imposto.COFINS.vBC = Currency::fromString(QStringLiteral("2.50"));
    item->Imposto.COFINS.pCOFINS = Currency::fromString(QStringLiteral("3"));

    // Equals the vItem12741 of the single item; a second item would have to be added in.
    cfe.Total.vCFeLei12741 = Currency::fromString(QStringLiteral("0.35"));
    CFeSat::TMPCollectionItem *mp = cfe.Pagto.Add();
    mp->cMP = mpDinheiro;
    // Paid 5.00 for 2.50, which leaves 2.50 of change.
    mp->vMP = Currency::fromString(QStringLiteral("5"));
}

} // namespace SatVendaExemplo
