#pragma once

#include "core/FormBaseRelatorio.h"

// "Expedição": the items of one sale with what was sold, what has shipped and what is still
// missing, for the order of the missing goods.
class TfRelPedidoExpedicao : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelPedidoExpedicao(QObject *owner = nullptr);
};
