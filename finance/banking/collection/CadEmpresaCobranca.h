/*
 * Declares the entry form for collectors, with its bound widgets open to other code and its steps
 * overriding those of the base form.
 */
#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// "Empresa Cobradora": the collectors of the current company (own staff, collection firms,
// lawyers) to whom overdue receivables are handed.
class TfCadEmpresaCobranca : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadEmpresaCobranca(QWidget *owner = nullptr);

    // Raw pointers without initial values: the constructor must set each one, and Qt's parent
    // widgets delete them.
    QLineEdit *DBEditID, *DBEditNome, *DBEditEndereco, *DBEditNumero, *DBEditComplemento,
        *DBEditBairro, *DBEditUF, *DBEditCEP, *DBEditDataAlt;
    QLineEdit *DBEditFone1, *DBEditFone2, *DBEditCelular1, *DBEditCelular2, *DBEditEmail1,
        *DBEditEmail2;
    QCheckBox *DBCheckBoxAtivo;
    QComboBox *dblIDMunicipio, *dblTipoCobranca;
    QToolButton *sbIntegraWebKorva_Municipios;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void sbIntegraWebKorva_MunicipiosClick();
    // Despite its name, it runs when an item of the combo is chosen, not when focus leaves it.
    void dblIDMunicipioExit();
};
