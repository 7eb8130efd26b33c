#pragma once

#include "sales/FormBaseItem.h"

// "Item Orçamento": one line of a quote typed by product ID, barcode or look-up.
class TfOrcamento_Item : public TfFormBaseItem
{
    Q_OBJECT
public:
    explicit TfOrcamento_Item(QWidget *owner = nullptr);
    // The ICMS rate new lines take (the workstation's ICMS row).
    double dAliqICMSLinha = 0;

public slots:
    void FormShow() override;
    void ac_salvarExecute() override;
};
