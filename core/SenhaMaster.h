#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Confirms a sensitive step (a reversal, a deletion, reopening a closed document) with the
// company's master password. Callers show it modally and go on only when bOKConfirmado.
class TfSenhaMaster : public QDialog
{
    Q_OBJECT
public:
    explicit TfSenhaMaster(QWidget *owner = nullptr);

    QLabel *lblSenha;
    QLineEdit *EditSenhaMasterConfirma;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

    bool bOKConfirmado = false;

public slots:
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the master password dialog modally; true only when the right password was given.
bool askMasterPassword(QWidget *owner = nullptr);
