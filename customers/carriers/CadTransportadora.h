#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QPlainTextEdit;

// The registry of the carriers named on invoices (TRANSPORTADORA), with their list and
// record sheet. A carrier needs a CPF or a CNPJ; either is looked up among all carriers,
// which no company owns.
class TfCadTransportadora : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTransportadora(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNome, *DBEditRazao, *DBEditEndereco, *DBEditNumero,
        *DBEditComplemento, *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditCPF, *DBEditCNPJ,
        *DBEditInscMunicipal, *DBEditInscEstadual, *DBEditDataAlt, *DBEditDtCadastro;
    QComboBox *dblIDMunicipio;
    QLineEdit *DBEditFone1, *DBEditFone2, *DBEditFax1, *DBEditFax2, *DBEditCelular1,
        *DBEditCelular2, *DBEditEmail1, *DBEditEmail2, *DBEditContato1, *DBEditContato2,
        *DBEditContato3;
    QPlainTextEdit *DBMemoObs;
    QCheckBox *DBCheckBoxAtivo, *DBCheckBoxMostrarDanfe;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void DBEditCNPJExit();
    void DBEditCPFExit();
    void dblIDMunicipioExit();
};
