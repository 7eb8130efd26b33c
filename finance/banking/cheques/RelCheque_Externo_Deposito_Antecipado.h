#pragma once

#include "core/FormBaseRelatorio.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <array>

// The cheques of one operation: "Relação de Cheques Depositados" (RLReport) or "Relação de
// Cheques Antecipados" (RLReportAntecipado, with each cheque's interest and net), both with
// the term statistics and the average term.
class TfRelCheque_Externo_Deposito_Antecipado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Deposito_Antecipado(QObject *owner = nullptr);

    Report::Definition RLReportAntecipado;
    QString rlSistema1;
    Report::Label *rlMensagemDeposito = nullptr;
    Report::Label *rlMensagemAntecipado = nullptr;

    void setDataSet(ClientDataSet *dataSet);
    // The eight term sums of the layout that will print.
    void preencherEstatistica(const EstatisticaPrazo::Somas &somas, bool antecipado);

private:
    std::array<Report::Label *, 8> m_prazosDeposito{}, m_prazosAntecipado{};
};
