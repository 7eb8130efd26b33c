#pragma once

#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;

// The charge fields of one payment of a receivable (interest, fine, discount, fee and other,
// each as amount and rate), "Valor a Pagar" and "Saldo a restante", with the recomputations
// the settlement screens run when a field is left: amounts follow rates and rates follow
// amounts over the balance, then the amount to pay, then what remains. Amounts hold two
// places and rates four, rounded half away from zero.
class PaymentFields : public QWidget
{
    Q_OBJECT
public:
    // extrasNoValor: whether fee and other charges count in "Valor a Pagar" and in its cap
    // (the settlement dialog counts them; the receivables screen does not).
    explicit PaymentFields(bool extrasNoValor, QWidget *parent = nullptr);

    QLineEdit *EditVLJuros, *EditTXJuros, *EditVLMulta, *EditTXMulta, *EditVLDesc, *EditTXDesc,
        *EditVlHonorario, *EditTxHonorario, *EditVlOutros, *EditTxOutros;
    QLineEdit *DBEditAPagar;     // "Valor a Pagar"
    QLineEdit *edtSaldoARestar;  // "Saldo a restante", read-only
    QLabel *lblCarencia, *lblDias;

    // Hides fee and other charges, for payments that carry neither (payables).
    void ocultarExtras();

    void setSaldo(double saldo);
    double saldo() const { return m_saldo; }
    // Zeroes every charge field.
    void zerar();
    // The proposal for due date V and payment date P, then the recomputations; the dialog's
    // variant keeps a discount already in its field.
    void propor(const QDate &vencimento, const QDate &pagamento,
                const ReceivableCharges::Settings &settings,
                ReceivableCharges::Variant variant = {},
                const ReceivableCharges::Historico &historico = {});

    void CalcularTaxaSobValor();
    void CalcularValorSobTaxa();
    void CalcularValorAPagar();
    void CalcularSaldoARestar();

    double valorAPagar() const;
    // Whether "Valor a Pagar" goes beyond the balance with the charges that count.
    bool excedeLimite() const;
    // Tells the user and aborts the saving when the value to pay goes beyond the limit or is
    // not above zero.
    void conferirValor() const;
    // The payment as the fields hold it.
    ReceivableSettlement::Pagamento pagamento() const;

    static double ler(const QLineEdit *edit);

    // The first rows of a settlement dialog: "Data do Pagamento" (JvDBDateEditPagamento) and
    // "Tipo de Pagamento" (dblTipoPagamento), made in `corpo`.
    static void linhasDataETipo(QFormLayout *form, QWidget *corpo, QDateEdit *&data,
                                QComboBox *&tipo);
    // The dialog's read-only "Valor Saldo" row (edtSaldo), which the caller fills.
    static QLineEdit *linhaSaldo(QFormLayout *form, QWidget *corpo);
    static void escrever(QLineEdit *edit, double valor, int casas);
    // Reads the payment types afresh and lists them in `combo` (the description shown, the id
    // as data), none chosen: the user picks one for every payment.
    static void listarTiposPagamento(QComboBox *combo);

private:
    // The column a field's value goes to: its label in refusals, its precision and places.
    struct Limite
    {
        QString rotulo;
        int precisao = 15, casas = 2;
    };
    void limitar(QLineEdit *edit, const QString &rotulo, int precisao, int casas);
    // Whether the field holds a number its column can take (an empty field reads as 0); the
    // refusal to show when not.
    bool cabe(QLineEdit *edit, QString *recusa) const;
    // Tells the user of a typed value no column can take, naming the field, and zeroes it.
    void conferirCampo(QLineEdit *edit);

    QHash<QLineEdit *, Limite> m_limites;
    bool m_extras;
    QList<QLabel *> m_rotulos;
    double m_saldo = 0;
};
