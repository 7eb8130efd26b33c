#pragma once

#include <QAction>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login dialog: user name and password, checked by TUsuario::Login against the form
// stored for the user. Accepted when the login succeeded; the user name may be remembered
// for this computer's user. After wrong passwords in a row the next try waits its time
// (LoginWait), counted down in the dialog, and then runs by itself; a password stored by an
// earlier version in an MD5 form is replaced by a new one before the login goes on.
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
    // The wait before the next try, counted down; hidden while there is none.
    QLabel *lblEspera;

public slots:
    void FormShow();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void remember();
    // Holds the try until the login name's wait has passed, then runs it.
    void waitForTry(int seconds);
    void waitTick();
    void showWait(int seconds);

    QList<QAction *> m_acoes;
    QTimer *m_wait;
};
