#pragma once

#include "core/FormBase.h"

class QLineEdit;

// "Bancos": the registry of banks (code in the clearing system, name, web address), shared by
// every company.
class TfCadBanco : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadBanco(QWidget *owner = nullptr);

    QLineEdit *DBEditID;
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNome;
    QLineEdit *DBEditURL;

public slots:
    void FormShow() override;
    void pagCadastroShow() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
};
