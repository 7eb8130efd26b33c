#pragma once

// The money figure the seller's consignment screens show.

#include "platform/Format.h"

#include <QString>

namespace FormatoConsignado {

// An amount as "R$ 1.234,56".
inline QString dinheiro(double v)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), v);
}

} // namespace FormatoConsignado
