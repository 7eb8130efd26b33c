#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Confirms a sensitive step (a reversal, a deletion, reopening a closed document, selling past
// a credit limit) with the company's supervisor (master) password. It cannot be guessed at the
// till: its tries are counted and waited as a login's are (LoginWait), at this workstation and
// at all of them together, and each try is written to the audit log with the user, the
// workstation and what it was asked for. A stored password shorter than a login's may not be
// (6 characters) is replaced before it unlocks anything: the supervisor chooses a new one.
// Callers show it modally (askMasterPassword) and go on only when bOKConfirmado.
class TfSenhaMaster : public QDialog
{
    Q_OBJECT
public:
    // `paraQue`: what the password unlocks, as the log and the dialog tell it ("Reabrir o
    // orçamento 12").
    explicit TfSenhaMaster(QWidget *owner, const QString &paraQue);

    QLabel *lblSenha;
    QLabel *lblParaQue;
    QLineEdit *EditSenhaMasterConfirma;
    QLabel *lblEspera;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    bool bOKConfirmado = false;

public slots:
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void waitForTry(int seconds);
    void showWait(int seconds);
    void waitTick();
    // A right password shorter than the rules allow: a new one, chosen now, takes its place.
    bool trocarSenhaCurta();

    QString m_paraQue;
    QTimer *m_wait;
};

// Shows the supervisor password dialog modally for what `paraQue` names; true only when the
// right password was given.
bool askMasterPassword(QWidget *owner, const QString &paraQue);
