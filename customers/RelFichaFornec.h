#pragma once

#include "core/FormBaseRelatorio.h"

// The supplier reports: the sheet of one supplier with its municipality ("Ficha de
// Fornecedores", TDMRelClient's cdsRelFornec) or the list of the supplier search ("Listagem
// de Fornecedores", cdsConsFornecedor).
class TfRelFichaFornec : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    enum class Layout { RLReport, RLReportLista };
    explicit TfRelFichaFornec(Layout layout, QObject *owner = nullptr);
};
