#pragma once

#include "core/FormBaseRelatorio.h"

// The payment types report: the list of the registry or the sheet of one type.
class TfRelTipoPagamento : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelTipoPagamento(QObject *owner = nullptr);

    Report::Label *RLLabel10 = nullptr;
};
