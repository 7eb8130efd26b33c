#pragma once

#include "core/FormBaseRelatorio.h"
#include "reports/CurvaABC.h"

#include <vector>

// "Curva ABC - Produtos com maior margem lucrativa": TDMRelClient's cdsCupomVendaCurvaABC,
// largest sales first, each product with its share of the period's total, the accumulated
// share and its class, on the class's colour. The period's total is the one
// SelecionarTotalRelCupomCurvaABC left in DMClient->cdsAuxiliar__ when the form is made. The
// opener fills the customer and seller chosen (RLLabel33).
class TfRelCurvaABCVenda : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCurvaABCVenda(QObject *owner = nullptr);

    Report::Label *RLLabel33 = nullptr;
    Report::Band *RLBand2 = nullptr; // the product's line
    Report::Label *rlParticipacao = nullptr;
    Report::Label *rlAcumulado = nullptr;
    Report::Label *rlClasse = nullptr;

    // The running figures of the line being printed.
    double dParticipacao = 0;
    double dAcumulado = 0;
    double nTotalGeral = 0;

private:
    std::vector<LinhaCurvaABC> m_linhas; // one per row, made as the report starts
    int m_linha = 0;
};
