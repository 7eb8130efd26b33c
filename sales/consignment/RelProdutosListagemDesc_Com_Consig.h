#pragma once

#include "core/FormBaseRelatorio.h"

// A seller's consigned products as a price list with the commercial discount
// (SalesReportsData::cdsVendedorConsigRelAgrupado): the discount columns print only for a product
// that has one. The seller line rlTexto starts hidden; the caller fills it and the title.
class TfRelProdutosListagemDesc_Com_Consig : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelProdutosListagemDesc_Com_Consig(QObject *owner = nullptr);
    Report::Label *RLTituloSimples = nullptr;
    Report::Label *rlTexto = nullptr;
};
