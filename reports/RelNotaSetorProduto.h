#pragma once

#include "core/FormBaseRelatorio.h"

// The invoice items of a period summed by product sector (RLReport,
// DMRelClient.cdsNotaEntradaSetorResumo) or by sub-sector under each sector (RLReportSubSetor,
// cdsNotaEntradaSubSetorResumo). The opener sets the titles and the periods.
class TfRelNotaResumoSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaResumoSetorProduto(QObject *owner = nullptr);

    Report::Label *rlCaption = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *rlCaptionSub = nullptr;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};

// The products of the invoice items of a period under each sector (RLReport,
// cdsNotaEntradaSetorDetalhe) or each sub-sector (RLReportSubSetor,
// cdsNotaEntradaSubSetorDetalhe), with their sums per group and in all.
class TfRelNotaDetalheSetorProduto : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaDetalheSetorProduto(QObject *owner = nullptr);

    Report::Label *rlCaption = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Definition RLReportSubSetor;
    Report::Label *rlCaptionSub = nullptr;
    Report::Label *RLPeriodoSubSetor = nullptr;
    QString rlSistema1;
};
