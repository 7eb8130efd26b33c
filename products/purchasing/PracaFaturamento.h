#pragma once

#include "core/FormBase.h"

// "Praça de Faturamento": the addresses at which a company is billed. A purchase order names
// one of them; an order made from a supplier quotation takes the company's first.
class TfPracaFaturamento : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfPracaFaturamento(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditLocal, *DBEditEndereco, *DBEditNumero, *DBEditComplemento,
        *DBEditBairro, *DBEditCEP, *DBEditUF, *DBEditTelefone, *DBEditCelular, *DBEditContatos;
    QComboBox *dblIDEmpresa, *dblIDMunicipio;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void dblIDMunicipioExit();
};
