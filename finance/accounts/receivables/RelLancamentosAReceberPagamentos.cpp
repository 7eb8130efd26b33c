/*
 * Gives the layout of RelPagamentosTitulo the captions and payment columns of a receivable. The
 * base is constructed first with the texts; the body then adds the columns and the closing summary
 * through the base's helpers.
 */
#include "finance/accounts/receivables/RelLancamentosAReceberPagamentos.h"

using namespace Report;

TfRelLancamentosAReceberPagamentos::TfRelLancamentosAReceberPagamentos(QObject *owner)
    : RelPagamentosTitulo({"fRelLancamentosAReceberPagamentos",
                           "Relatório de Pagamentos dos Lançamentos a Receber", "Cliente :", 16,
                           14, "Total a Receber :", "Total Recebido :"},
                          owner)
{
    const ColunaFormatada colunas[] = {
        {"Dt.Pagamento", "DT_PAGAMENTO", 0, 22, nullptr},
        {"Valor Pago", "VALOR", 23, 20, "#,##0.00"},
        {"Taxa Desc.", "TAXA_DESCONTO", 44, 16, "0.00 %"},
        {"Valor Desc.", "VALOR_DESCONTO", 61, 18, "#,##0.00"},
        {"Taxa Juros", "TAXA_JUROS", 80, 16, "0.00 %"},
        {"Valor Juros", "VALOR_JUROS", 97, 18, "#,##0.00"},
        {"Taxa Multa", "TAXA_MULTA", 116, 16, "0.00 %"},
        {"Valor Multa", "VALOR_MULTA", 133, 18, "#,##0.00"},
        {"Tipo de Pagamento", "lookupTipoPagamento", 153, 37, nullptr},
    };
    colunasPagamentos(colunas);
    resumoPagamentos(9);
    // The same column table goes to colunasPagamentos and to totaisPagamentos, so a column changed
    // above reaches both.
    totaisPagamentos(RLReport.addBand(BandType::Summary, 6), 0.5, colunas);
}
