#pragma once

#include "sales/consignment/RelConsignadoVendedor.h"

// The consigned items of a period grouped by product and item status.
class TfRelConsignadoVendedorItemAgrupado : public TfRelConsignadoBase
{
    Q_OBJECT
public:
    explicit TfRelConsignadoVendedorItemAgrupado(QObject *owner = nullptr);
};
