#pragma once

// The receivables the customer's receivables tab and its hand-offs work on, and the small
// readers several tab pages share.

#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QString>

namespace AbasDados {

// The customer's receivables.
inline ClientDataSet *receber()
{
    return receivablesData().cdsLancamento_A_Receber;
}

// The payments made on them.
inline ClientDataSet *pagamentos()
{
    return receivablesData().cdsLancamento_A_Receber_PG;
}

inline Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// A money amount as the screen compares it: written "0.00" and read back.
inline double arredondado(double v)
{
    return Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), v));
}

} // namespace AbasDados
