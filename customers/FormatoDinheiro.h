#pragma once

// The money figure the customer analysis and the seller's consignment screens show.

#include "platform/Format.h"

#include <QString>

namespace FormatoDinheiro {

// An amount as "R$ 1.234,56".
inline QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

} // namespace FormatoDinheiro
