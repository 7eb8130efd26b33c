#pragma once

#include "core/FormBaseRelatorio.h"

// The sales of a period summed by product sector (RLReport, DMRelClient.cdsCupomVendaSetorResumo)
// or by sub-sector within each sector (RLReportSubSetor, cdsCupomVendaSubSetorResumo).
class TfRelCupomResumoSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumoSetorProduto(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};

// The products sold in a period under each sector (RLReport, cdsCupomVendaSetorDetalhe) or
// each sub-sector (RLReportSubSetor, cdsCupomVendaSubSetorDetalhe), with their sums.
class TfRelCupomDetalheSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomDetalheSetorProduto(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};
