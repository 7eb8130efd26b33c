#pragma once

#include "core/FormBaseRelatorio.h"

// The related items of a purchase order (warehouseData().cdsConsPedidoItemRelac as loaded): what
// the order brings of each, the stock, the minimum, what open requisitions hold and what was
// received.
class TfrmRelPedidoItemRelac : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelPedidoItemRelac(QObject *owner = nullptr);
};
