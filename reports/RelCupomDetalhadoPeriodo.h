#pragma once

#include "core/FormBaseRelatorio.h"

// The sales (or exchanges) of a period, one line each, with their totals and the sums per
// payment type.
class TfRelCupomDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Label *RLTexto = nullptr;
    Report::Label *RlPeriodo = nullptr;
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr,
                  *rlTotalDesconto = nullptr, *rlTotalLiquido = nullptr, *rlTotalTroco = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    double dValorLiquido = 0;
};
