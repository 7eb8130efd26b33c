#pragma once

#include "core/FormBaseRelatorio.h"

// The payment conditions report: the list of the registry or the sheet of one condition.
class TfRelFormaPagto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelFormaPagto(QObject *owner = nullptr);

    Report::Label *RLLabel10 = nullptr;
};
