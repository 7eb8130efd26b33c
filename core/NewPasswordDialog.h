#pragma once

#include "core/UserPassword.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a new password twice (and, to change one's own password, the current one first),
// under the user registry's rules. Accepted only with an acceptable password typed twice the
// same; the change mode also needs the current password to match (TUsuario::ChangePassword).
// The forced change (a password stored by an earlier version in a form that no longer protects
// it) is told the current password, which the new one must differ from, and stores nothing:
// the login stores the new one (TUsuario::Login). So does the supervisor password found shorter
// than the rules allow, whose blanks around do not count: its dialog stores the new one.
class NewPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { FirstMasterPassword, ChangeOwnPassword, ForcedChange, ShortMasterPassword };
    explicit NewPasswordDialog(Mode mode, QWidget *owner = nullptr);

    QLabel *lblExplicacao;
    QLineEdit *EdtSenhaAtual; // shown only to change one's own password
    QLineEdit *EdtNovaSenha;
    QLineEdit *EdtConfirmacao;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    // The new password, once accepted.
    QString password() const;
    // The password being replaced (the forced change).
    void setSenhaAtual(const QString &senha);

public slots:
    void bbOKClick();

private:
    Mode m_mode;
};
