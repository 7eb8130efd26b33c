#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Lançamentos a Receber": the receivables of the screen's list, landscape, with
// the period and filters in the header line the caller sets, and the count and sums of the
// balance, original value, total to receive and total received at the end.
class TfRelLancamentosAReceber : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceber(QObject *owner = nullptr);

    Report::Label *RLLabelPeriodo = nullptr;
};
