#pragma once

#include <QAction>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: user name and password, checked by TUsuario::Login against the form
// stored for the user. Accepted when the login succeeded; the user name may be remembered
// for this computer's user.
class TFrmLogin : public QDialog
{
    Q_OBJECT
public:
    // The actions are the main window's, which a non-administrator's profile gates.
    explicit TFrmLogin(QWidget *owner = nullptr, const QList<QAction *> &acoes = {});

    QLineEdit *EdtUsuario;
    QLineEdit *EdtSenha;
    QCheckBox *CheckBox1;
    QPushButton *bbOK;
    QPushButton *bbCancelar;
    QLabel *pVersao;

public slots:
    void FormShow();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();

    QList<QAction *> m_acoes;
};
