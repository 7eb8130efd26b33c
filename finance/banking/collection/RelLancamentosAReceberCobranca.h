#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Lançamentos a Receber em Cobrança.": the receivables handed to collection
// agencies, grouped by agency and then by customer (with the customer's contact and address),
// each customer and the whole report totalled.
class TfRelLancamentosAReceberCobranca : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLancamentosAReceberCobranca(QObject *owner = nullptr);

    Report::Label *RLLabelPeriodo = nullptr;
};
