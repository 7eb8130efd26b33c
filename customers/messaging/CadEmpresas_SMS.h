#pragma once

#include "core/FormBase.h"

class QLabel;

// "Sms Corporativo": the accounts the business has with the SMS providers (the provider rows
// are fixed; they are only edited here).
class TfCadEmpresas_SMS : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadEmpresas_SMS(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditNome, *DBEditUsuario, *DBEditLote, *DBEditSaldo, *edtSenha;
    QLabel *imgLogo;
    QPushButton *btnInserirLogo, *btnExcluirLogo, *btnAtualizarSaldo, *btnAlterarSenha;

public slots:
    void FormShow() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void btnInserirLogoClick();
    void btnExcluirLogoClick();
    void btnAtualizarSaldoClick();
    void btnAlterarSenhaClick();

private:
    void exigeEdicao();
    void mostraLogo();
};
