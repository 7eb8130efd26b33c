#pragma once

#include "core/FormBaseRelatorio.h"

// What the quotes of a period sold per sector of the products (the sector of the company's
// stock row): RLReport by sector, RLReportSubSetor by sub-sector within each sector.
class TfRelOrcamentoResumoSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumoSetorProduto(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};
