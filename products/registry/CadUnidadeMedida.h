#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QPushButton;

// The units of measure (UNIDADEMEDIDA), with the unit each is shown as in the product
// romaneio (UNIDADEMEDIDA_DE_PARA), its list and its record sheet.
class TfCadUnidadeMedida : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadUnidadeMedida(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditMultiplicador, *DBEditAbreviatura;
    QCheckBox *DBCheckAtivo, *DBCheckMostrarRomaneio, *DBCheckMostrarAtributos;
    QWidget *tshDePara;
    QGroupBox *gbDePara;
    QLineEdit *edtUnidadeDe;
    QComboBox *dblUnidadePara;
    QPushButton *btnAlterarDePara, *btnSalvarDePara;

public slots:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    void tshDeParaShow();
    void btnAlterarDeParaClick();
    void btnSalvarDeParaClick();

private:
    void fimDePara();
};
