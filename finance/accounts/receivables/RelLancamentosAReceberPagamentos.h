#pragma once

#include "finance/accounts/reports/RelPagamentosTitulo.h"

// "Relatório de Pagamentos dos Lançamentos a Receber": the payments of one receivable under a
// header with the receivable's figures, which the caller fills, and the count and sums of the
// paid values, interest, fine and discount at the end.
class TfRelLancamentosAReceberPagamentos : public RelPagamentosTitulo
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceberPagamentos(QObject *owner = nullptr);

    L &rlIDCliente = m_parte, &rlNomeCliente = m_nome, &rlTotalAReceber = m_total,
      &rlTotalRecebido = m_pago;
};
