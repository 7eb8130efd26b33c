#pragma once

#include "core/FormBaseLancamentos.h"

class QDateEdit;
class QLineEdit;
class RadioGroup;

// "Cadastra Filhos": one child of a customer (name, birth date, sex).
class TfCadClienteFilhos : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfCadClienteFilhos(QWidget *owner = nullptr);

    int iID_Cliente = 0;
    int iID_Empresa = 0;

    QLineEdit *edtNome;
    QDateEdit *dtpNascimento;
    RadioGroup *rgSexo;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
