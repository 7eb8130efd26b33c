#pragma once

#include "core/FormBaseRelatorio.h"

// The purchase orders of a period with their items (purchasingReportsData().cdsRelPedidoItem), one group
// per order, alone or within groups by supplier or by requester; quantity and value totals
// per order and overall.
class TfRelPedidoCompraDetal : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum Layout { Detalhado, PorFornecedor, PorSolicitante };
    explicit TfRelPedidoCompraDetal(Layout layout = Detalhado, QObject *owner = nullptr);

    Report::Memo *RLPeriodo = nullptr;
};
