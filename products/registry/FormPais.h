#pragma once

#include "core/FormBase.h"

// The countries (PAIS) customers and suppliers point to.
class TfFormPais : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfFormPais(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditCodigo, *DBEditNomeEN, *DBEditNomePTBR, *DBEditSigla2,
        *DBEditSigla3;

public slots:
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
};
