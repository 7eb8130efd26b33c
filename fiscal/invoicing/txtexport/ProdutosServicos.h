#pragma once

#include "fiscal/invoicing/txtexport/Impostos.h"

#include <QString>

namespace NFe {

// One item of the TXT export model with its eight tax groups, which it owns; copying an
// item copies its groups.
class TProdutosServicos
{
public:
    virtual ~TProdutosServicos() = default;

    // Copies every value of the source, its tax groups into this item's own.
    void Assign(const TProdutosServicos &AProdutoServico) { *this = AProdutoServico; }

    QString cProd;
    QString cEAN;
    QString xProd;
    QString NCM;
    QString EXTIPI;
    int genero = 0;
    QString CFOP;
    QString uCom;
    double qCom = 0;
    double vUnCom = 0;
    double vProd = 0;
    QString cEANTrib;
    QString uTrib;
    double qTrib = 0;
    double vUnTrib = 0;
    double vFrete = 0;
    double vSeg = 0;
    double vDesc = 0;
    QString nDI; // empty: no import data
    QString dDi;
    QString xLocDesemb;
    QString UFDesemb;
    QString dDesemb;
    QString cExportador;
    int nAdicao = 0;
    int nSeqAdic = 0;
    QString cFabricante;
    double vDescDI = 0;
    double vOutro = 0;
    int indTot = 0;
    QString xPed;
    int nItemPed = 0;
    TICMS ICMS;
    TIPI IPI;
    TImportacao Importacao;
    TPIS PIS;
    TISSQN ISSQN;
    TPISST PISST;
    TCofins Cofins;
    TCofinsST CofinsST;
    // Item-level ICMS values; the writer reads those of the ICMS group instead.
    double VICMSDeson = 0;
    double VICMSop = 0;
    double pDIF = 0;
    double vICMSDif = 0;
};

} // namespace NFe
