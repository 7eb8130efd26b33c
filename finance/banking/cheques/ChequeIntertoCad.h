#pragma once

#include "core/FormBaseLancamentos.h"

class DecimalEdit;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class RadioGroup;

// "Cheque Interno": one own cheque of a cheque book. Its number must lie in the book's range
// and not repeat a cheque of the same account; with automatic posting set for the company,
// the cheque's debit goes to the account's statement at once (a zero-valued cash-book link
// recorded first) and the cheque keeps the statement row it made.
class TfChequeIntertoCad : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfChequeIntertoCad(QWidget *owner = nullptr);

    int iID_Talao = 0;
    int iNumInicio = 0;
    int iNumFinal = 0;

    QLineEdit *DBEditNumCheque;
    QDateEdit *DBDateEmissao;
    QDateEdit *DBDateVencimento;
    DecimalEdit *editValor;
    QLineEdit *DBEditNominal;
    QPlainTextEdit *DBMemoObs;
    RadioGroup *rgStatus;

    // "EXTRATO BANCO/" + the first 39 characters of "V." + due date + " C.Nº" + number.
    static QString DocumentoExtrato(const QDate &vencimento, int numero);

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
