#pragma once

#include "core/FormBaseRelatorio.h"

// The units-of-measure report: the list of the registry or the sheet of one unit.
class TfRelUnidadeMedida : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelUnidadeMedida(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
