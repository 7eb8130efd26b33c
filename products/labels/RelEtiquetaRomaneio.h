#pragma once

#include "platform/report/Report.h"

#include <QObject>

class QWidget;

// The romaneio labels: one label of 100 x 70 mm per row of warehouseData().cdsRelEtiquetaRomaneio,
// with the depositor, the product, the nota, the storage lot and unit, the quantities, the
// entry attributes and a barcode of the lot. The second layout (for the supplier) holds only
// the company, the product, its unit and the barcode of the lot.
class TfrmRelEtiquetaRomaneio : public QObject
{
    Q_OBJECT
public:
    explicit TfrmRelEtiquetaRomaneio(QObject *owner = nullptr);

    Report::Definition RLReport1;
    Report::Definition RLReport2;

    // The first layout, or the second one when segundoLayout.
    void PreviewModal(QWidget *parent = nullptr, bool segundoLayout = false) const;
};
