#pragma once

#include "products/stock/MovimentoEstoqueManual.h"

// "Entrada Estoque Manual": adds the quantity typed to the product's stock.
class TfEntradaEstoque : public TfMovimentoEstoqueManual
{
    Q_OBJECT
public:
    explicit TfEntradaEstoque(QWidget *owner = nullptr);
};
