#pragma once

// Pieces the cash and bank reports of this folder share.

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QString>

namespace RelatoriosComuns {

// The width the landscape cheque lists print on, in mm.
inline constexpr double kLargura = 277;

// A column's total over the rows of the dataset; 0 when it is closed or lacks the column.
inline double soma(const ClientDataSet *ds, const QString &campo)
{
    return ds && ds->active() && ds->findField(campo) ? ds->sum(campo) : 0;
}

// A column of a cheque list: its title, field, place, width and number pattern (null for text).
struct Coluna
{
    const char *titulo, *campo;
    double x, w;
    const char *formato;
};

// "Quantidade de registros selecionados : N" of the report's rows.
inline QString quantidade(const Report::Context &c)
{
    return QStringLiteral("Quantidade de registros selecionados : %1")
        .arg(c.dataSet ? c.dataSet->recordCount() : 0);
}

} // namespace RelatoriosComuns
