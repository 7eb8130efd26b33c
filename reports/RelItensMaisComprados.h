#pragma once

#include "core/FormBaseRelatorio.h"

// What was bought in a period: RLReport groups the products under each supplier with the
// supplier's totals; RlItemCompradosItem lists one line per supplier and product with its
// sector and sub-sector.
class TfRelItensMaisComprados : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelItensMaisComprados(QObject *owner = nullptr);

    Report::Label *rlPeriodo = nullptr;
    Report::Label *rlOutros = nullptr;
    Report::Definition RlItemCompradosItem;
    Report::Label *RLLabel8 = nullptr; // the period, by product
    Report::Label *RLLabel9 = nullptr; // the status, by product
    QString rlSistema1;
};
