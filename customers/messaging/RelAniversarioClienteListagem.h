#pragma once

#include "core/FormBaseRelatorio.h"

// "Listegem Aniversáriante - Cliente": the customers whose birthday falls in the chosen days.
class TfRelAniversarioClienteListagem : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelAniversarioClienteListagem(QObject *owner = nullptr);

    Report::Label *RLTitulo = nullptr;
    Report::Label *RLPeriodo = nullptr;
};
