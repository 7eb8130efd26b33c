/*
 * Collects one payment against a returned cheque and hands it over to be recorded. The opener must
 * set iID_Lancamentos, iID_Cliente and the text of edtSaldo before the dialog is shown, because
 * FormShow() derives the starting amounts from that text. bbGravarClick() then checks the input,
 * asks for the destination and passes the payment to ReturnedChequeSettlement::baixar(). On
 * success the new key is left in iID_Pagamento and the dialog is accepted.
 */
#include "finance/banking/cheques/LancamentosChequeDevolvidoBaixa.h"

#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/banking/cheques/ReturnedChequeSettlement.h"
#include "platform/ui/Messages.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfLancamentosChequeDevolvidoBaixa::TfLancamentosChequeDevolvidoBaixa(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosChequeDevolvidoBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar - Cheque Devolvido Cliente"));
    bPagar_Baixar = true;
    bInserir = true;

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *form = new QFormLayout;
    dblTipoPagamento = new QComboBox(corpo);
    dblTipoPagamento->setObjectName(QStringLiteral("dblTipoPagamento"));
    dblTipoPagamento->setMinimumWidth(220);
    form->addRow(QStringLiteral("Tipo de Pagamento"), dblTipoPagamento);
    JvDBDateEditPagamento = new QDateEdit(corpo);
    JvDBDateEditPagamento->setObjectName(QStringLiteral("JvDBDateEditPagamento"));
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    form->addRow(QStringLiteral("Data do Pagamento"), JvDBDateEditPagamento);
    edtSaldo = new QLineEdit(corpo);
    edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
    edtSaldo->setReadOnly(true);
    edtSaldo->setAlignment(Qt::AlignRight);
    edtSaldo->setMaximumWidth(110);
    form->addRow(QStringLiteral("Valor Saldo"), edtSaldo);
    layout->addLayout(form);
    // No fee or other charges on a returned cheque, and nothing proposed: every charge is
    // typed by the user.
    Pagamento = new PaymentFields(false, corpo);
    Pagamento->ocultarExtras();
    Pagamento->lblCarencia->setVisible(false);
    Pagamento->lblDias->setVisible(false);
    layout->addWidget(Pagamento);
    // These point at the controls inside PaymentFields, not at copies, so a change made through
    // either path is seen by the other.
    EditVLJuros = Pagamento->EditVLJuros;
    EditTXJuros = Pagamento->EditTXJuros;
    EditVLMulta = Pagamento->EditVLMulta;
    EditTXMulta = Pagamento->EditTXMulta;
    EditVLDesc = Pagamento->EditVLDesc;
    EditTXDesc = Pagamento->EditTXDesc;
    DBEditAPagar = Pagamento->DBEditAPagar;
    edtSaldoARestar = Pagamento->edtSaldoARestar;
    // Index 1 puts the body after the base layout's first item. Were that layout not a
    // QVBoxLayout, the body would not be placed in it at all.
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo);
}

void TfLancamentosChequeDevolvidoBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    PaymentFields::listarTiposPagamento(dblTipoPagamento);
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    // The balance goes in first, then the charges are cleared, and only then are the payable
    // amount and the remaining balance worked out, in that order.
    Pagamento->setSaldo(PaymentFields::ler(edtSaldo));
    Pagamento->zerar();
    Pagamento->CalcularValorAPagar();
    Pagamento->CalcularSaldoARestar();
    dblTipoPagamento->setFocus();
}

void TfLancamentosChequeDevolvidoBaixa::bbGravarClick()
{
    Pagamento->conferirValor();
    // The index is -1 when nothing is selected, which includes an empty list; without this check
    // currentData() below would yield a payment type of 0.
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Pagamento."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const int plano = postingAccounts().RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();
    ReturnedChequeSettlement::Destino destino = ReturnedChequeSettlement::Destino::Caixa;
    if (!ReceivableSettlement::escolherDestino(destino))
        abortSilently(); // the dialog stays open and nothing is written

    const ReceivableSettlement::Pagamento campos = Pagamento->pagamento();
    ReturnedChequeSettlement::Pagamento p;
    p.data = JvDBDateEditPagamento->date();
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    p.valor = campos.valor;
    p.juros = campos.juros;
    p.multa = campos.multa;
    p.desconto = campos.desconto;
    p.taxaJuros = campos.taxaJuros;
    p.taxaMulta = campos.taxaMulta;
    p.taxaDesconto = campos.taxaDesconto;
    const QString documento = ReturnedChequeSettlement::documento(iID_Lancamentos, iID_Cliente);
    // The bank statement credit is passed as a callback, so baixar() decides whether and when it
    // runs. It captures p, documento and plano by reference, so p must be complete by now and the
    // callback must not be kept beyond this call.
    const int id = ReturnedChequeSettlement::baixar(
        iID_Lancamentos, iID_Cliente, p, destino, plano, [&] {
            return ReceivableSettlement::lancarExtratoCredito(
                p.valor, QStringLiteral("PAGAMENTO DE CHEQUE DEVOLVIDO"), documento, p.data, plano);
        });
    // Zero is taken as a payment that did not go through: iID_Pagamento and bConfirmar keep their
    // values and the dialog is not accepted.
    if (id == 0)
        abortSilently();
    iID_Pagamento = id;
    bConfirmar = true;
    accept();
}
