#pragma once

#include "core/FormBaseRelatorio.h"
#include "finance/accounts/reports/EstatisticaPrazo.h"

#include <array>

// "Pagamentos de Cheques Devolvidos": one line per payment of a returned cheque, grouped by
// payment day, with the day's and the general totals and the term statistics. A cheque's
// balance repeats on each of its payment lines and is summed as printed.
class TfRelCheque_Externo_Dev_Pagamentos : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelCheque_Externo_Dev_Pagamentos(QObject *owner = nullptr);

    Report::Label *rlMensagemDetalhada = nullptr, *rlPeriodo = nullptr;
    // rl30, rl30_60, rl60_90, rl90_120, rl120_150, rl150_180, rl181210, rl211
    std::array<Report::Label *, 8> prazos{};
};
