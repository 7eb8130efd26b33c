#pragma once

#include "core/FormBaseRelatorio.h"

// The seller regions ("Relação de Região dos Vendedores"), grouped by seller and region: the
// cities of each region (RlRegiaoSimples), or per city the sales and receivables of the
// seller with the totals of each region and seller (RLReport).
class TfRelVendedor_Regiao : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum class Layout { RlRegiaoSimples, RLReport };
    explicit TfRelVendedor_Regiao(Layout layout, QObject *owner = nullptr);

    // The title; the totals get the period appended.
    Report::Label *RLLabelTitulo = nullptr;
};
