#pragma once

#include "core/FormBaseRelatorio.h"

// "Relatório Analitico ( Crédito / Débito )": the analysis rows grouped by their source, each
// group with its totals and result, the general totals and result, the signature lines and
// the open positions of the day.
class TfRelAnaliticoCreditoDebito : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelAnaliticoCreditoDebito(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *RLResultadoDetalhe = nullptr, *RLResultadoFinal = nullptr;
    Report::Label *rlContaReceber_TotalVencido = nullptr, *rlContaReceber_TotalVencer = nullptr,
                  *rlChequePre_TotalVencido = nullptr, *rlChequePre_TotalVencer = nullptr,
                  *rlChequePre_TotalVencerRepassado = nullptr,
                  *rlChequePre_TotalVencerAntecipado = nullptr,
                  *rlChequePre_TotalDevolvido = nullptr,
                  *rlChequePre_TotalDevolvidoQuitado = nullptr,
                  *rlContaPagar_TotalVencido = nullptr, *rlContaPagar_TotalVencer = nullptr;
};
