#pragma once

#include "core/FormBase.h"

// The ICMS rates (ICMS) products point to, with their list and record sheet.
class TfCadICMS : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadICMS(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditPorcICMS;

public slots:
    void ac_imprimirExecute() override;
};
