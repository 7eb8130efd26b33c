#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class PaymentFields;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Pagar / Baixar Contas à Pagar": one payment of a payable recorded outside the payables
// screen (the supplier registry and the nota fiscal screen open it). No charge is proposed;
// the user types interest, fine and discount, may name the own cheque that paid it, and the
// payment goes to the cash book or to a bank account as on the payables screen.
class TfLancamentosAPagarBaixa : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAPagarBaixa(QWidget *owner = nullptr);

    int iID_Lancamentos = 0;
    int iID_Fornecedor = 0;
    QDate dtVencimento;
    int iIDPlanoConta = 0;

    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento, *DBLboxPlano_Contas;
    QLineEdit *edtSaldo; // the balance, "0.00"
    PaymentFields *Pagamento;
    QLineEdit *DBEditIDCheque, *edtContaCheque, *edtNumCheque, *edtValorCheque, *edtEmissaoCheque;
    QPushButton *sbConsultaCheque;
    // The recorded payment's key after a confirmed save.
    int iID_Pagamento = 0;

    // The current payable of a caller's list (the supplier registry, the nota fiscal screen).
    struct Chamada
    {
        bool listaVazia = false;
        int idLancamento = 0;
        int idFornecedor = 0;
        QDate vencimento;
        double saldo = 0;
        QString indAutorizacao; // the payable's authorisation flag
        int idPlanoConta = 0;   // the payable's own chart account
    };
    enum class Origem { Fornecedor, NotaFiscal };
    // The caller's checks (empty list, authorisation for the supplier registry, balance, fixed
    // chart account), then the dialog. True when a payment was recorded: the caller then
    // reloads the payable and says "Registro Pago / Baixado com sucesso.".
    static bool pagar(QWidget *owner, const Chamada &chamada, Origem origem);

    void setSaldo(double saldo);
    void LocalizarChequeInterno(int idCheque);

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void DBEditIDChequeKeyPress();
    void sbConsultaChequeClick();
};
