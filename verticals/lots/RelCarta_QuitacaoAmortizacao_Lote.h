#pragma once

#include "core/FormBaseRelatorio.h"

// "Demonstrativo de Pagamentos": the payments of a land lot's settled instalments, one line a
// payment, over the receivables module's cdsConsulta_A_Receber_PG, under the company header
// with the development's picture and the lot's customer, quadra and number.
class TfRelCarta_QuitacaoAmortizacao_Lote : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCarta_QuitacaoAmortizacao_Lote(QObject *owner = nullptr);

    Report::Picture *imgEmpreendimento{};
    Report::Label *rlCliente{}, *rlQuadra{}, *rlLote{};
};
