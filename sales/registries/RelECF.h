#pragma once

#include "core/FormBaseRelatorio.h"

// The fiscal printers report: the list of the registry or the sheet of one printer.
class TfRelECF : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelECF(QObject *owner = nullptr);

    Report::Label *RLLabel10 = nullptr;
};
