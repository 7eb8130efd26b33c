#pragma once

#include "core/FormBaseRelatorio.h"

// The company report: the sheet of one company ("Ficha de Empresa") or the list of the
// registry ("Listagem de EMPRESAS"), whichever dataset and title the registry gives it.
class TfRelEmpresa : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelEmpresa(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
