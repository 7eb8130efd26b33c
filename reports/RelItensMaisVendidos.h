#pragma once

#include "core/FormBaseRelatorio.h"

// "Listegem de Produtos mais vendidos": TDMRelClient's cdsItensMaisVendido, one line a product
// with its prices, what was sold of it, its cost, stock and margins, and at the end the totals
// with the margin of everything sold. The opener fills the period (rlPeriodo), the customer and
// seller chosen (rlOutros) and the other filters (rlParametros).
class TfRelItensMaisVendidos : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelItensMaisVendidos(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlOutros = nullptr;
    Report::Label *rlParametros = nullptr;
    Report::Band *RLBand7 = nullptr; // the summary
    // (sold value over sold cost − 1) × 100, "0000%" when nothing cost anything.
    Report::Label *rlMargemVendida = nullptr;
};
