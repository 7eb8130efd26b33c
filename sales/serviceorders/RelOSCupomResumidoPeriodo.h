#pragma once

#include "core/FormBaseRelatorio.h"

// The service orders of a list (salesData().cdsOrdemServicoRel), one row each with their totals,
// and the sums per payment condition that the opener puts in the two memos.
class TRelOSCupomResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TRelOSCupomResumidoPeriodo(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
};
