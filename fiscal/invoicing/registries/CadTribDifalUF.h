#pragma once

#include "core/FormBase.h"

// The DIFAL rates of each pair of origin and destination states (TRIB_DIFAL_ORI_DES).
class TfCadTribDifalUF : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTribDifalUF(QWidget *owner = nullptr);

    QComboBox *dblUFOrigem, *dblUFDestino;
    QLineEdit *DBEditAliqInterna, *DBEditAliqInterestadual;

public slots:
    void FormShow() override;
    void pagCadastroShow() override;
};
