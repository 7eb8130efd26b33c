#pragma once

#include "sales/FormBaseItem.h"

// "Item Cupom ( TROCA )": a line of goods coming back in a sale, with a negative quantity and
// the product's taxes as they stand.
class TfNFCupomItem : public TfFormBaseItem
{
    Q_OBJECT
public:
    explicit TfNFCupomItem(QWidget *owner = nullptr);

    // The payment form's rate shown in the rate edit (display only).
    void mostrarTaxa(double taxa);

public slots:
    void FormShow() override;
    void ac_salvarExecute() override;

private:
    double m_taxaMostrada = -1;
};
