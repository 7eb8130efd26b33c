#pragma once

#include "core/FormBaseRelatorio.h"

// The CFOP report: the list of the registry or the sheet of one code.
class TfRelCFOP : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCFOP(QObject *owner = nullptr);

    Report::Label *RLLabel10 = nullptr;
};
