#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Asks how many instalments (invoices) the payables of a closed nota or purchase order are
// split into. The caller shows it modally and reads bConfirmado and editQtdParcelas.
class TfNotaFiscal_QtdParcelasFatura : public QDialog
{
    Q_OBJECT
public:
    explicit TfNotaFiscal_QtdParcelasFatura(QWidget *owner = nullptr);

    bool bConfirmado = false;
    QLabel *Label1;
    QSpinBox *editQtdParcelas;
    QPushButton *bbtOK;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void bbtOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};
