#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório de Sugestão de Compra - Detalhado": each product with its prices, stock, what is
// on consignment, local stock, minimum and how much to buy, on the general or the local
// stock as the user chose; the totals follow the same stock.
class TfRelSugestaoCompraDetalhado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelSugestaoCompraDetalhado(bool pEstoqueGeral = false, QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;          // the filters chosen
    Report::Label *rlAcrescimo = nullptr;        // "Acréscimo por item de (%) : 10,00%"
    Report::Label *rlManeiraDeCalculo = nullptr; // which stock the suggestion uses
    // The fields the suggestion and suggestion-plus-add-on columns print.
    QString rlSugestaoXXX;
    QString rlSugestaoAcrescimoXXX;
};
