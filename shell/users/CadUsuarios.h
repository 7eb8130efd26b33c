#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The users: who may log in, with which profile, flags, linked seller and password, and the
// companies each may work in.
class TfCadUsuarios : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadUsuarios(QWidget *owner = nullptr);

    QLineEdit *DBEditUsuario;
    QLineEdit *DBEditLogin;
    // Never filled from the stored digest: every save needs the password typed again.
    QLineEdit *EdtSenha;
    QRadioButton *rbAtivoSim;
    QRadioButton *rbAtivoNao;
    QCheckBox *DBCheckBoxAdministrador;
    QCheckBox *DBCheckBoxAutoriza;
    QCheckBox *DBCheckBoxAuditor;
    QComboBox *DBLookupVendedor;
    QComboBox *DBLookupPerfil;
    QComboBox *DBLookupEmpresa;
    DataGrid *GridEmpresas;

    QAction *ac_subIncluir, *ac_subalterar, *ac_subexcluir, *ac_subcancelar, *ac_subsalvar;

public slots:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void GridDblClick() override;
    void ac_salvarExecute() override;
    void tshHistorioShow();
    void ac_subIncluirExecute();
    void ac_subalterarExecute();
    void ac_subexcluirExecute();
    void ac_subcancelarExecute();
    void ac_subsalvarExecute();
    void dsUsuario_EmpresasStateChange();

private:
    void mostraAtivo();
    ClientDataSet *empresas() const;
};
