#pragma once

#include "core/FormBaseRelatorio.h"

// The sales of a period with their lines (DMRelClient.cdsCupomVendaDetalhado): each sale's
// heading, its lines with their rates and subtotals and the sale's sums; at the end the
// period's totals that the opener fills, the average margin, the sales counted, the average
// ticket, the freight of the sales sent with paid freight and the payment summary lines.
class TfRelCupomDetalhadoPeriodo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomDetalhadoPeriodo(QObject *owner = nullptr);

    Report::Label *RLTexto = nullptr;
    Report::Label *RlPeriodo = nullptr;
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr, *rlTaxaAcresc = nullptr,
                  *rlTotalDesconto = nullptr, *rlTaxaDesc = nullptr, *rlTotalLiquido = nullptr,
                  *rlTotalTroco = nullptr, *rlTotalTrocaDevolucao = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    // Set by the opener: the period's net total and exchanges.
    double dValorLiquido = 0;
    double dValorTroca = 0;
    // Worked out from the lines before the pages: the sales counted, those whose freight the
    // shop paid (TIPO_FRETE 1) with their freight and net totals.
    int qQuantVendas = 0;
    double dTotalFrete = 0, dQtdeCupomFrete = 0, dTotalLiqFrete = 0;
    Report::Label *rlMargemMedia = nullptr, *rlQtdeCupom = nullptr, *rlTicket = nullptr,
                  *rllblTotalFrete = nullptr, *rllblQtdeCupomFrete = nullptr,
                  *rlLblTotalLiqFrete = nullptr;

    void RLBand3BeforePrint();

private:
    double m_custo = 0;
};
