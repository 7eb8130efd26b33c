#pragma once

#include "core/FormBaseRelatorio.h"

// "Listagem de Operações sobre os Cheques de Clientes.": the deposits and anticipations of a
// period with their gross, net and discount.
class TfRelControleCheques : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelControleCheques(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlDesagio = nullptr;
};
