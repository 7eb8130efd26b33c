#pragma once

#include "core/FormBaseLancamentos.h"

class QDateEdit;
class QLineEdit;

// "Cheque Devolvido Cliente": records (or changes the date of) the return of a customer's
// cheque by the bank. The return row and the cheque's returned flag are written together.
class TfLancamentosChequeDevolvidoCad : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosChequeDevolvidoCad(QWidget *owner = nullptr);

    int id_cheque = 0;

    QDateEdit *JvDBDateEditDevolvido;
    QLineEdit *edtNumCheque, *edtCorrentista, *edtAgencia, *edtConta, *edtBanco, *edtValorCheque;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
