#pragma once

#include "core/FormBaseLancamentos.h"

#include <QDate>

class PaymentFields;
class QComboBox;
class QDateEdit;
class QLineEdit;

// "Pagar / Baixar Contas à Receber": one payment of a receivable recorded outside the
// receivables screen (the customer registry and the sale screen open it). It proposes the
// charges (keeping a discount already agreed), counts fee and other charges in the amount to
// pay, and posts to the cash book or to a bank account as the receivables screen does.
class TfLancamentosAReceberBaixa : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    explicit TfLancamentosAReceberBaixa(QWidget *owner = nullptr);

    int iID_Lancamentos = 0;
    int iID_Cliente = 0;
    QDate dtVencimento;
    QString sNomeCliente;
    QString sDocumento;
    // Set by the caller: the receivable's entry type and note number (the rent step).
    QString sTipoLancamento = QStringLiteral("M");
    int iNumNota = 0;

    QDateEdit *JvDBDateEditPagamento;
    QComboBox *dblTipoPagamento;
    QLineEdit *edtSaldo; // "Valor Saldo"
    PaymentFields *Pagamento;
    // The recorded payment's key after a confirmed save.
    int iID_Pagamento = 0;

    void PreencherDados();

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    void JvDBDateEditPagamentoExit();
};
