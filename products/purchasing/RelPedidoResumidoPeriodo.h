#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Pedido de Compra Resumido": one line per order of purchasingData().cdsPedidoRel,
// by issue date or, for the delivery-date listing, by delivery date, with the period's sums
// and the count of orders.
class TfRelPedidoResumidoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelPedidoResumidoPeriodo(bool porDataEntrega = false, QObject *owner = nullptr);

    Report::Label *rlTitulo = nullptr;
    Report::Memo *RLPeriodo = nullptr;
};
