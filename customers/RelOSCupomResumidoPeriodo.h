#pragma once

#include "core/FormBaseRelatorio.h"

// The service orders' payment summary: a period caption and two text columns (payment form,
// value) that the opener fills.
class TRelOSCupomResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TRelOSCupomResumidoPeriodo(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
};
