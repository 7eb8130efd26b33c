#pragma once

#include <QString>

// A sale's payment rows keep what the customer handed over: 60,00 in cash for a sale of 58,90
// is stored as 60,00, and the sale's TROCO holds the 1,10 given back from the drawer. A total
// of sales counts what stayed in the shop, as the sale's cash movement does: the change comes
// off the row it was given from, the sale's first payment in a type that counts in the drawer
// (a cheque does not), or its last payment when it has none.
namespace SalePayments {

// The SQL expression of the amount of payment row `pagamento` (a CUPOMPAGAMENTO alias) less
// the change of its sale `venda` (the CUPOMFISCAL alias of the same FROM), to be summed in
// place of the row's VALOR.
inline QString valorSemTroco(const QString &pagamento, const QString &venda)
{
    return QStringLiteral(
               "(%1.VALOR - CASE WHEN %1.ID = COALESCE("
               "(SELECT MIN(TRC.ID) FROM CUPOMPAGAMENTO TRC JOIN TIPOPAGAMENTO TRT "
               "ON TRT.ID = TRC.ID_TIPOPAGAMENTO WHERE TRC.IDCUPOM = %2.IDCUPOM "
               "AND TRC.ID_EMPRESA = %2.ID_EMPRESA AND TRT.SOMAR_CAIXA = 'S' "
               "AND COALESCE(TRT.CHAMA_CAD_CHEQUE_EXTERNO, 'N') <> 'S'), "
               "(SELECT MAX(TRU.ID) FROM CUPOMPAGAMENTO TRU WHERE TRU.IDCUPOM = %2.IDCUPOM "
               "AND TRU.ID_EMPRESA = %2.ID_EMPRESA)) "
               "THEN COALESCE(%2.TROCO, 0) ELSE 0 END)")
        .arg(pagamento, venda);
}

} // namespace SalePayments
