#pragma once

#include "core/FormBaseRelatorio.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <array>

// "Relação de Titulos Antecipados": the titles of one anticipation with each one's interest
// and net, the term statistics and the average term.
class TfRelTitulos_Bancario_Antecipado : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelTitulos_Bancario_Antecipado(QObject *owner = nullptr);

    Report::Label *rlMensagemDetalhadaAntecipado = nullptr;

    void preencherEstatistica(const EstatisticaPrazo::Somas &somas);

private:
    std::array<Report::Label *, 8> m_prazos{};
};
