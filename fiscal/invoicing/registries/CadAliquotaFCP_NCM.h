#pragma once

#include "core/FormBase.h"

// The FCP rate of an NCM code in a state (TRIB_DIFAL_FCP).
class TfCadAliquotaFCP_NCM : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadAliquotaFCP_NCM(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditAliquotaFCP;
    QComboBox *dblUF, *dblNCM;

public slots:
    void FormShow() override;
    void pagCadastroShow() override;
};
