#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Nota Fiscal Resumido": one line per nota of invoicingData().cdsNotaFiscalRel with
// its partner and totals, the period in the column header (RLPeriodo) and the sums at the end.
class TfRelNotaFiscalResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaFiscalResumidoPeriodo(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
};
