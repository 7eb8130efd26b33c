#pragma once

#include "sales/quotes/RelOrcamentoResumoVendedor.h"

// The quotes' net totals per seller and payment form, with the commission layout.
class TfRelOrcamentoResumoVendedorFPagto : public TfRelOrcamentoResumoVendedor
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumoVendedorFPagto(QObject *owner = nullptr);
};
