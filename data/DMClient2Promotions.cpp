// The payment mix of sales: the sales summary per payment type.
#include "data/DMClient2.h"

#include "data/UserFeedback.h"

// --- the payment mix of sales --------------------------------------------------------------------

bool TDMClient2::SelecionarCupom_ResumoPagto(const QString &sSqlCompl)
{
    // The caller's text lands between Where 1=1 and Group By, so it must start with " and " and
    // carry no ordering of its own. A sale paid with two types adds to two rows, and one without
    // payment rows adds to none.
    return openSelection(
        cdsCupom_ResumoPagto,
        QStringLiteral(" Select TP.DESCRICAO, Sum(CP.VALOR)as ValorPagto, "
                       "TP.SOMAR_CAIXA  From CUPOMFISCAL CU "
                       " Inner Join CUPOMPAGAMENTO CP "
                       "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
                       " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
                       " Where 1=1 ") +
            sSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}
