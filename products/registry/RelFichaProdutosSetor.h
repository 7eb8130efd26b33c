#pragma once

#include "core/FormBaseRelatorio.h"

// The sector sheets: the listing of sectors ("Listagem de Setor de Produtos") and, as a
// further report of the form, the sub-sectors grouped by sector ("Agrupamento de Sub Setor
// por Setor de Produtos").
class TfRelFichaProdutosSetor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelFichaProdutosSetor(QObject *owner = nullptr);

    // Sub-sector rows: DESCRSETOR, IDSETOR, IDSUBSETOR, DESCRICAO.
    TfFormBaseRelatorio *RLReportSubSetor;
};
