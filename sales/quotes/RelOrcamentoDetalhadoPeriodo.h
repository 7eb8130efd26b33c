#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Cupom de Venda Detalhado" of quotes: each quote of the period with its lines
// (DMRelClient.cdsOrcamentoVendaDetalhado), its totals under them, and at the end the totals
// of the period and the payments per payment type that the opener fills in.
class TfRelOrcamentoDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Label *RLTexto = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr, *rlTotalDesconto = nullptr,
                  *rlTotalLiquido = nullptr, *rlTotalTroco = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
};
