#pragma once

#include "core/FormBase.h"

// The registry of the cost centres that warehouse requisitions are charged to, shared by
// every company.
class TfCadCentroCusto : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadCentroCusto(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao;

public slots:
    void FormShow() override;
};
