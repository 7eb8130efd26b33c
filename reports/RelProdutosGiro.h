#pragma once

#include "core/FormBaseRelatorio.h"

// "Listagem de Produtos - Giro": the products of TDMRelClient's cdsRelProdutoGiro with their
// stock, prices and what came in and went out in the period, the turnover by quantity and by
// value, and the totals at the end. The opener fills the period (rlPeriodo) and the line that
// names whose products they are (rlOutros).
class TfRelProdutosGiro : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosGiro(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlOutros = nullptr;
};
