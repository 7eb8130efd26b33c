#pragma once

// Pieces the cash and bank reports of this folder share.

#include "platform/data/ClientDataSet.h"

#include <QString>

namespace RelatoriosComuns {

// The width the landscape cheque lists print on, in mm.
inline constexpr double kLargura = 277;

// A column's total over the rows of the dataset; 0 when it is closed or lacks the column.
inline double soma(const ClientDataSet *ds, const QString &campo)
{
    return ds && ds->active() && ds->findField(campo) ? ds->sum(campo) : 0;
}

} // namespace RelatoriosComuns
