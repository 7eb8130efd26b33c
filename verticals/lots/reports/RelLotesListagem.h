#pragma once

#include "core/FormBaseRelatorio.h"

// The plain listing of a development's lots (portrait): block, number, area, price, customer,
// seller and status of each lot in the rows selected into the lot list, and the six totals
// the caller writes into the summary's labels.
class TfRelLotesListagem : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelLotesListagem(QObject *owner = nullptr);

    Report::Label *rlQuantidade = nullptr;
    Report::Label *rlQuantidadeVendida = nullptr;
    Report::Label *rlQuantidadeAVender = nullptr;
    Report::Label *rlTotalCusto = nullptr;
    Report::Label *rlTotalCustoVendido = nullptr;
    Report::Label *rlTotaCustoAVender = nullptr;
};
