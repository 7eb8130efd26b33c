#pragma once

#include "core/FormBaseRelatorio.h"

// The ICMS rates report: the list of the registry or the sheet of one rate.
class TfRelICMS : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelICMS(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
