#pragma once

#include "core/FormBaseRelatorio.h"

// "Relação de Plano de Contas - Regime de Caixa - Administrativo": the company's chart of
// accounts with the money that went through each account in a period, credits of "+"
// accounts against debits of "-" accounts; level and result accounts print in bold, without
// a sign, and add to neither side.
class TfRelPlanoDeContasAdministrativo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelPlanoDeContasAdministrativo(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlResultado = nullptr;

    void RLBand3BeforePrint();
};
