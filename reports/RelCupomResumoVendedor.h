#pragma once

#include "core/FormBaseRelatorio.h"

// The sellers' sales of a period by payment type (DMRelClient.cdsResumoCupomVendedor): RLReport
// lists each seller's payments with the period's sale totals that the opener fills, the
// payment summary and the average margin; RLReportComissao adds each type's commission.
class TfRelCupomResumoVendedor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCupomResumoVendedor(QObject *owner = nullptr);

    Report::Label *RLPeriodo = nullptr;
    Report::Label *rlTotalBruto = nullptr, *rlTotalAcrescimo = nullptr, *rlTaxaAcresc = nullptr,
                  *rlTotalDesconto = nullptr, *rlTaxaDesc = nullptr, *rlTotalLiquido = nullptr,
                  *rlTotalTroco = nullptr, *rlCusto = nullptr, *rlPecas = nullptr,
                  *rlTotalTrocaDevolucao = nullptr, *rlMargemMedia = nullptr;
    Report::Memo *RLMemo = nullptr;
    Report::Memo *RLMemoValor = nullptr;
    Report::Band *RLBand12 = nullptr;
    double dValorLiquido = 0, dValorCusto = 0, dValorTroca = 0;

    Report::Definition RLReportComissao;
    Report::Label *RLPeriodoComissao = nullptr;
    QString rlSistema1;

    void RLBand12BeforePrint();
};
