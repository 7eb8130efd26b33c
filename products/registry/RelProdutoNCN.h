#pragma once

#include "core/FormBaseRelatorio.h"

// The NCM/SH report: the list of the registry or the sheet of one code.
class TfRelProdutoNCN : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutoNCN(QObject *owner = nullptr);

    Report::Label *RLLabelTitulo = nullptr;
};
