#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// The small dialog that asks one date ("Informe a data"): today proposed, "Continuar" sets
// bContinuar, "&Cancelar" leaves it false.
class TfBaseData : public QDialog
{
    Q_OBJECT
public:
    explicit TfBaseData(QWidget *owner = nullptr);
    ~TfBaseData() override;

    bool bContinuar = false;
    QLabel *lblData;
    QDateEdit *dtData;
    QPushButton *bbContinuar;
    QPushButton *bbCancelar;

public slots:
    virtual void FormShow();
    void bbContinuarClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
};
