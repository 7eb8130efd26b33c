#pragma once

#include "core/FormBaseRelatorio.h"

// The sales (or exchanges) of a period, one line each, with their totals and the sums per
// payment type.
class TfRelCupomDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Label *RLTexto = nullptr;
    Report::Label *RlPeriodo = nullptr;
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr,
                  *rlTotalDesconto = nullptr, *rlTotalLiquido = nullptr, *rlTotalTroco = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    double dValorLiquido = 0;
    double dValorTroca = 0;
    // Worked out from the listing before the pages: the sales counted, those whose freight
    // the shop paid (TIPO_FRETE 1) with their freight and net totals.
    int qQuantVendas = 0;
    double dTotalFrete = 0, dQtdeCupomFrete = 0, dTotalLiqFrete = 0;
    Report::Label *rlMargemMedia = nullptr, *rlQtdeCupom = nullptr, *rlTicket = nullptr,
                  *rllblTotalFrete = nullptr, *rllblQtdeCupomFrete = nullptr,
                  *rlLblTotalLiqFrete = nullptr;

    void RLBand3BeforePrint();
};
