#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Pagamentos dos Lançamentos a Receber": the payments of one receivable under a
// header with the receivable's figures, which the caller fills, and the count and sums of the
// paid values, interest, fine and discount at the end.
class TfRelLancamentosAReceberPagamentos : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceberPagamentos(QObject *owner = nullptr);

    using L = Report::Label *;
    L rlID{}, rlIDCliente{}, rlNomeCliente{}, rlTipoDocumento{}, rlParcela{}, rlParcelaDe{},
        rlVencimento{}, rlValor{}, rlTotalAReceber{}, rlTotalRecebido{}, rlSaldo{},
        rlUltPagamento{};
};
