#pragma once

// The sale the fiscal emission and the fiscal events of the sale screen work on.

#include "platform/data/ClientDataSet.h"
#include "core/SaleRecords.h"

#include <QString>

namespace CupomAtual {

inline ClientDataSet *venda()
{
    return saleRecords().cdsCupomFiscal;
}

// A column of the sale, as text.
inline QString texto(const char *nome)
{
    return venda()->fieldByName(QString::fromLatin1(nome))->asString();
}

} // namespace CupomAtual
