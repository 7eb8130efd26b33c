#pragma once

#include "core/FormBaseRelatorio.h"

// What the quotes of a period sold per product: RLReport grouped by the products' sector,
// RLReportSubSetor by sub-sector.
class TfRelOrcamentoDetalheSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoDetalheSetorProduto(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};
