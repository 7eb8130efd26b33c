#pragma once

#include "core/FormBaseRelatorio.h"

// The seller reports: the sheet of one seller ("Ficha de Vendedores", TDMRelClient's
// cdsRelVendedor) or the list of the company's sellers ("Listagem de Vendedores", cdsVendedor).
class TfRelVendedor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum class Layout { RLReport, RLReportLista };
    explicit TfRelVendedor(Layout layout, QObject *owner = nullptr);
};
