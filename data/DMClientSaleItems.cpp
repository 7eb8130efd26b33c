// Tax columns of nota lines rewritten from their product, their document's header or a value the
// user chose, through the one statement runner the sale lines' rewrites share.
#include "data/DMClient.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

namespace {

// Single-column rewrite shared by the CST, NCM and CFOP methods. A column name cannot be bound, so
// coluna goes into the SQL text and has to be a constant of the code; the user's value is always
// bound. The item id, nota and product must all match the same row, so an id paired with another
// nota changes nothing, and the call still returns true because the number of rows is not looked
// at.
bool reajustarNotaItem(const char *coluna, int iID, int iIDNotaFiscal, int iIDProduto,
                       const QString &valor, const QString &titulo)
{
    return DMClient->ExecutaReajuste(QStringLiteral(" update notafiscal_item set %1 = :pa0 where id = :pa1"
                                    " and id_notafiscal = :pa2 and ID_PRODUTO = :pa3")
                         .arg(QString::fromLatin1(coluna)),
                     {valor, iID, iIDNotaFiscal, iIDProduto}, titulo);
}

// Written with two decimals, as the values of these statements are.
double dec2(double v)
{
    return Format::roundHalfAway(v, 2);
}

} // namespace

// Returns true when the statement raised no DatabaseError. Other exceptions are not caught here
// and reach the caller.
bool TDMClient::ExecutaReajuste(const QString &pSql, const QVariantList &params, const QString &pTitulo)
{
    QString erro;
    {
        // The inner block ends the busy state before the error is reported, which is why the
        // message is kept in erro instead of being reported inside the catch.
        UserFeedback::Busy wait;
        try {
            connection()->execute(pSql, params);
        } catch (const DatabaseError &e) {
            erro = e.message();
        }
    }
    if (!erro.isEmpty())
        reportSqlError(pTitulo, erro);
    return erro.isEmpty();
}

// The value is written as received, without trimming or a default for blanks, and only on this
// nota line; the product's own CST is not touched.
bool TDMClient::ReajustarCSTProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sCST)
{
    return reajustarNotaItem("CST", iID, iIDNotaFiscal, iIDProduto, sCST,
                             QStringLiteral("Auxiliar Reajustar CST"));
}

bool TDMClient::ReajustarNCMProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sNCM)
{
    return reajustarNotaItem("ncm", iID, iIDNotaFiscal, iIDProduto, sNCM,
                             QStringLiteral("Auxiliar Reajustar NCM"));
}

bool TDMClient::ReajustarCFOPProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString &sCFOP)
{
    return reajustarNotaItem("ID_CFOP", iID, iIDNotaFiscal, iIDProduto, sCFOP,
                             QStringLiteral("Auxiliar Reajustar CFOP"));
}

// The discount and the reduction are percentages applied one after the other, the second on what
// the first leaves. With a total of 200, discount 10, reduction 20 and rate 18, the base goes 200,
// 180, 144 and the ICMS is 25.92.
bool TDMClient::ReajustarReducaoBCICMS_ItemNF(int iID, int iIDNotaFiscal, int iIDProduto,
                                              double dValorReducao, double dTotalITem,
                                              double dTaxaICMS, double dDescontoGlobal)
{
    double base = dTotalITem - dTotalITem * dDescontoGlobal / 100;
    base = base - base * dValorReducao / 100;
    const double valor = base * dTaxaICMS / 100;
    // Rounding happens only here, so the ICMS value comes from the unrounded base. The list order
    // must follow :pa0 to :pa5.
    return DMClient->ExecutaReajuste(QStringLiteral(" update notafiscal_item set  RED_BASE_CALC_ICMS = :pa0 ,"
                                    " BASE_ICMS = :pa1 , VALOR_ICMS = :pa2 where id = :pa3"
                                    " and id_notafiscal = :pa4 and ID_PRODUTO = :pa5"),
                     {dec2(dValorReducao), dec2(base), dec2(valor), iID, iIDNotaFiscal, iIDProduto},
                     QStringLiteral("Auxiliar Reajustar Redução Item Nota Fiscal"));
}

bool TDMClient::ReajustarBCICMS_ItemNF(int iIDNotaFiscal, double dTaxa)
{
    // Rounded before use, so the rate stored in TAXA_ICMS is the very one VALOR_ICMS is calculated
    // with. A VALOR_TOTAL of 150 at 12 gives 18.
    const double taxa = dec2(dTaxa);
    return DMClient->ExecutaReajuste(QStringLiteral(" update notafiscal_item set   BASE_ICMS = VALOR_TOTAL ,"
                                    " TAXA_ICMS = :pa0 , VALOR_ICMS = ((VALOR_TOTAL * :pa1) / 100)"
                                    " where id_notafiscal = :pa2"),
                     {taxa, taxa, iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para ICMS"));
}

// Zeroes the ICMS figures of every line of the nota in one statement; the CST and CFOP columns
// stay as they are.
bool TDMClient::ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(int iIDNotaFiscal)
{
    return DMClient->ExecutaReajuste(QStringLiteral(" update notafiscal_item set  RED_BASE_CALC_ICMS = 0 , BASE_ICMS = 0 ,"
                                    " TAXA_ICMS = 0 , VALOR_ICMS = 0 where id_notafiscal = :pa0"),
                     {iIDNotaFiscal}, QStringLiteral("Auxiliar Reajustar Base para Simples Nacional"));
}
