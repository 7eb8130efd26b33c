// The invoicing module's rewrites of the tax columns of nota lines from their product, their
// document's header or a value the user chose, through the one statement runner the sale lines'
// rewrites share (the main module's).
#include "fiscal/invoicing/InvoicingData.h"

#include "data/DMClient.h"
#include "platform/Format.h"

namespace {

// One column of one line of a nota, named by its number, nota and product, set to a value.
bool invoicingReajustarNotaItem(const char *coluna, int iID, int iIDNotaFiscal, int iIDProduto,
                                const QString &valor, const QString &titulo)
{
    return DMClient->ExecutaReajuste(
        QStringLiteral(" update notafiscal_item set %1 = :pa0 where id = :pa1"
                       " and id_notafiscal = :pa2 and ID_PRODUTO = :pa3")
            .arg(QString::fromLatin1(coluna)),
        {valor, iID, iIDNotaFiscal, iIDProduto}, titulo);
}

// Written with two decimals, as the values of these statements are.
double invoicingDec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

} // namespace

bool InvoicingData::ReajustarCSTProduto(int iID, int iIDNotaFiscal, int iIDProduto,
                                        const QString &sCST)
{
    return invoicingReajustarNotaItem("CST", iID, iIDNotaFiscal, iIDProduto, sCST,
                                      QStringLiteral("Auxiliar Reajustar CST"));
}

bool InvoicingData::ReajustarNCMProduto(int iID, int iIDNotaFiscal, int iIDProduto,
                                        const QString &sNCM)
{
    return invoicingReajustarNotaItem("ncm", iID, iIDNotaFiscal, iIDProduto, sNCM,
                                      QStringLiteral("Auxiliar Reajustar NCM"));
}

bool InvoicingData::ReajustarCFOPProduto(int iID, int iIDNotaFiscal, int iIDProduto,
                                         const QString &sCFOP)
{
    return invoicingReajustarNotaItem("ID_CFOP", iID, iIDNotaFiscal, iIDProduto, sCFOP,
                                      QStringLiteral("Auxiliar Reajustar CFOP"));
}

bool InvoicingData::ReajustarReducaoBCICMS_ItemNF(int iID, int iIDNotaFiscal, int iIDProduto,
                                                  double dValorReducao, double dTotalITem,
                                                  double dTaxaICMS, double dDescontoGlobal)
{
    double base = dTotalITem - dTotalITem * dDescontoGlobal / 100;
    base = base - base * dValorReducao / 100;
    const double valor = base * dTaxaICMS / 100;
    return DMClient->ExecutaReajuste(
        QStringLiteral(" update notafiscal_item set  RED_BASE_CALC_ICMS = :pa0 ,"
                       " BASE_ICMS = :pa1 , VALOR_ICMS = :pa2 where id = :pa3"
                       " and id_notafiscal = :pa4 and ID_PRODUTO = :pa5"),
        {invoicingDec2(dValorReducao), invoicingDec2(base), invoicingDec2(valor), iID,
         iIDNotaFiscal, iIDProduto},
        QStringLiteral("Auxiliar Reajustar Redução Item Nota Fiscal"));
}

bool InvoicingData::ReajustarBCICMS_ItemNF(int iIDNotaFiscal, double dTaxa)
{
    const double taxa = invoicingDec2(dTaxa);
    return DMClient->ExecutaReajuste(
        QStringLiteral(" update notafiscal_item set   BASE_ICMS = VALOR_TOTAL ,"
                       " TAXA_ICMS = :pa0 , VALOR_ICMS = ((VALOR_TOTAL * :pa1) / 100)"
                       " where id_notafiscal = :pa2"),
        {taxa, taxa, iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para ICMS"));
}

bool InvoicingData::ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(int iIDNotaFiscal)
{
    return DMClient->ExecutaReajuste(
        QStringLiteral(" update notafiscal_item set  RED_BASE_CALC_ICMS = 0 , BASE_ICMS = 0 ,"
                       " TAXA_ICMS = 0 , VALOR_ICMS = 0 where id_notafiscal = :pa0"),
        {iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para Simples Nacional"));
}
