#pragma once

#include "core/FormBaseRelatorio.h"

// The municipality report: the list of the registry ("Listagem de Municípios") or the sheet
// of one municipality ("Ficha de Município"), over whichever dataset the registry gives it.
class TfRelMunicipios : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelMunicipios(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
