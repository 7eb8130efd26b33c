#pragma once

#include "core/FormBase.h"

class QLabel;

// The MVA/IVA and ICMS rates of an NCM code between the issuer's state and a destination
// state (TRIB_UF_ORI_DES), with the adjusted MVA worked out as the rates are typed.
class TfCad_Tributos_NCM_Estados : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCad_Tributos_NCM_Estados(QWidget *owner = nullptr);

    QLineEdit *edtUFOrigem;
    QLabel *LUFOrigem;
    QComboBox *dblUFDestino, *dblNCM, *cbxTipoPessoa, *cbxOperacao;
    QLineEdit *DBEditAliqInterna, *DBEditAliqInterestadual, *DBEditMVA, *DBEditMVAAjustado;
    int iCodigoUFOrigem = 0;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void pagCadastroShow() override;
    void CalculaMVAAjustado();
};
