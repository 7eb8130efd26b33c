#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class SqlConnection;

// The rules of a user's password and the MASTER user's first password.
namespace UserPassword {

// What is wrong with a new password under the user registry's rules (6 to 12 characters, not
// only blanks), as the registry says it; empty when it is acceptable.
QString problem(const QString &password);

// Whether the MASTER user (key 0) has never had a password set: a new database's MASTER has
// none until the first start (or brenta-db) sets it.
bool masterNeedsPassword(SqlConnection &connection);
// MASTER's login name.
QString masterLogin(SqlConnection &connection);
// Stores MASTER's password as the user registry stores passwords.
void setMasterPassword(SqlConnection &connection, const QString &password);

} // namespace UserPassword

// Asks for a new password twice (and, to change one's own password, the current one first),
// under the user registry's rules. Accepted only with an acceptable password typed twice the
// same; the change mode also needs the current password to match (TUsuario::ChangePassword).
class NewPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { FirstMasterPassword, ChangeOwnPassword };
    explicit NewPasswordDialog(Mode mode, QWidget *owner = nullptr);

    QLabel *lblExplicacao;
    QLineEdit *EdtSenhaAtual; // only to change one's own password
    QLineEdit *EdtNovaSenha;
    QLineEdit *EdtConfirmacao;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    // The new password, once accepted.
    QString password() const;

public slots:
    void bbOKClick();

private:
    Mode m_mode;
};
