#pragma once

#include "core/FormBaseRelatorio.h"

// "Registro de Inventário ": the items of one stock count with their cost and sub-total,
// the totals of each page and of the whole count.
class TfRelBalancoInventario : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelBalancoInventario(QObject *owner = nullptr);
};
