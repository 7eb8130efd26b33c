#pragma once

#include "core/FormBaseRelatorio.h"

// The invoice items of a period, one line each, with the period in the title.
class TfRelNotaDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Definition &RLReportItemCompra = RLReport;
    Report::Label *rlPeriodoItemCompra = nullptr;
};
