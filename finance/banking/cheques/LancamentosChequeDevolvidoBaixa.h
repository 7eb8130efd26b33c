#pragma once

#include "core/FormBaseLancamentos.h"

class PaymentFields;
class QComboBox;
class QDateEdit;
class QLineEdit;

// "Pagar / Baixar - Cheque Devolvido Cliente": one payment against a returned cheque, its
// interest, fine and discount typed by the user as amounts or rates over the balance, posted
// to the cash book or to a bank account.
class TfLancamentosChequeDevolvidoBaixa : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosChequeDevolvidoBaixa(QWidget *owner = nullptr);

    int iID_Lancamentos = 0; // the cheque
    int iID_Cliente = 0;
    // The recorded payment's key after a confirmed save.
    int iID_Pagamento = 0;

    QComboBox *dblTipoPagamento;
    QDateEdit *JvDBDateEditPagamento;
    QLineEdit *edtSaldo; // "Valor Saldo"
    PaymentFields *Pagamento;
    QLineEdit *EditVLJuros, *EditTXJuros, *EditVLMulta, *EditTXMulta, *EditVLDesc, *EditTXDesc,
        *DBEditAPagar, *edtSaldoARestar;

public slots:
    void FormShow() override;
    void bbGravarClick() override;
};
