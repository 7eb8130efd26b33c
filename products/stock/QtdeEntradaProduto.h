#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// "Informe a Quantidade de Entrada": one quantity and the return flag. The caller shows it
// modally, gives up when bContinuar is false, and otherwise reads editQtdParcelas and
// cbDevolucao before freeing it.
class TfrmQtdeEntradaProduto : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmQtdeEntradaProduto(QWidget *owner = nullptr);

    bool bContinuar = false;
    QDoubleSpinBox *editQtdParcelas;
    QCheckBox *cbDevolucao;
    QPushButton *bbtOK;
    QPushButton *bbCancelar;

public slots:
    void bbtOKClick();
    void bbCancelarClick();
};
