#pragma once

#include "core/FormBaseRelatorio.h"

// "Lucratividade dos Produtos Vendidos no período - Estoque reduzido com a perca do produto":
// TDMRelClient's cdsLucroProduto, one line a product in stock sold in the period, with its
// loss, prices, profit and what was sold of it. The opener fills rlPeriodo.
class TfRelLucroProdutoVenda : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLucroProdutoVenda(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
};
