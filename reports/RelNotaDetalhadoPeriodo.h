#pragma once

#include "core/FormBaseRelatorio.h"

// The invoice items of a period (DMRelClient.cdsNotaEntradaDetalhado). RLReport: one group per
// invoice with its header, its items and their sums, and at the end the payment and CFOP
// summaries (RLMemo, RLMemoValor) and the period's totals that the opener fills.
// RLReportItemCompra: the items one line each, as a product's purchase history prints them.
class TfRelNotaDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelNotaDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Label *rlCaption = nullptr;
    Report::Label *RLPeriodo = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    Report::Label *rlTotalBruto = nullptr;
    Report::Label *rlTotalAcrescimo = nullptr;
    Report::Label *rlTotalDesconto = nullptr;
    Report::Label *rlTotalLiquido = nullptr;

    Report::Definition RLReportItemCompra;
    Report::Label *rlPeriodoItemCompra = nullptr;
    QString rlSistema2, rlSistema3;
};
