#pragma once

#include "core/FormBaseRelatorio.h"

// "Demonstrativo de Resultado de Exercicio - DRE Simples": the period's statement lines
// grouped by sign, each with its planned, actual and variation, and the results of the
// planned and of the actual figures.
class TfRelDRESimples : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelDRESimples(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlResultadoOrcado = nullptr, *rlResultadoRealizado = nullptr;

    void RLBand3BeforePrint();
};
