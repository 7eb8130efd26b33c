#pragma once

#include "core/FormBase.h"

class QCheckBox;

// "Cad. ECF": the fiscal printers documents may reference (documents printed by none carry 0).
class TfCadECF : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadECF(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditMarca, *DBEditModelo, *DBEditSerie, *DBEditVersaoFirmware,
        *DBEditVersaoDLL, *DBEditDataAlt;
    QCheckBox *DBCheckBoxAtivo;

public slots:
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
};
