#pragma once

#include "core/FormBaseRelatorio.h"

// "Listagem de Operações sobre os Antecipações de Recebiveis (Titulos Bancários).": the title
// anticipations of a period with their gross, net and discount.
class TfRelControleTitulosBancarios : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelControleTitulosBancarios(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlDesagio = nullptr;
};
