#pragma once

#include "products/stock/MovimentoEstoqueManual.h"

// "Baixa Estoque": takes the quantity typed from the product's stock.
class TfBaixaEstoque : public TfMovimentoEstoqueManual
{
    Q_OBJECT
public:
    explicit TfBaixaEstoque(QWidget *owner = nullptr);
};
