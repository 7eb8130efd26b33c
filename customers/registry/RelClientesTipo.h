#pragma once

#include "core/FormBaseRelatorio.h"

// The customer types' report: the list of every type, or the sheet of one ("Ficha de Tipos de Clientes").
class TfRelClientesTipo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelClientesTipo(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
