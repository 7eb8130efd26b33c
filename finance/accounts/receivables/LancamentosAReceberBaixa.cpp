/*
 * Records one payment of a receivable passed in through the public fields, then closes with the
 * payment's key. The constructor builds the date, type and balance rows plus the payment panel.
 * FormShow sets the date and the balance before PreencherDados proposes charges, because the
 * proposal is worked out from both. Leaving the date field proposes them again, and bbGravarClick
 * gathers title, payment and destination and hands them to baixar.
 */
#include "finance/accounts/receivables/LancamentosAReceberBaixa.h"

#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ReceivableSettlement;

TfLancamentosAReceberBaixa::TfLancamentosAReceberBaixa(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceberBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar Contas à Receber"));
    bPagar_Baixar = true;
    bInserir = true;

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    auto *form = new QFormLayout;
    PaymentFields::linhasDataETipo(form, corpo, JvDBDateEditPagamento, dblTipoPagamento);
    edtSaldo = PaymentFields::linhaSaldo(form, corpo);
    layout->addLayout(form);
    Pagamento = new PaymentFields(true, corpo);
    layout->addWidget(Pagamento);
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo);
    // editingFinished fires on Enter or loss of focus, not at each keystroke, so a half-typed date
    // proposes nothing. setDate does not fire it either, which is why FormShow calls
    // PreencherDados itself.
    connect(JvDBDateEditPagamento, &QDateEdit::editingFinished, this,
            [this] { JvDBDateEditPagamentoExit(); });
}

void TfLancamentosAReceberBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    PaymentFields::listarTiposPagamento(dblTipoPagamento);
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    // Nothing in this class fills edtSaldo, so the opener must set it before the form is shown.
    Pagamento->setSaldo(PaymentFields::ler(edtSaldo));
    PreencherDados();
    dblTipoPagamento->setFocus();
}

void TfLancamentosAReceberBaixa::PreencherDados()
{
    Pagamento->propor(dtVencimento, JvDBDateEditPagamento->date(), configuracoes(),
                      ReceivableCharges::Variant{true},
                      historico(iID_Lancamentos, clientSession().idEmpresa_DM));
}

void TfLancamentosAReceberBaixa::JvDBDateEditPagamentoExit()
{
    PreencherDados();
}

void TfLancamentosAReceberBaixa::bbGravarClick()
{
    Pagamento->conferirValor();
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    const int plano = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    Destino destino = Destino::Caixa;
    if (!escolherDestino(destino))
        abortSilently(); // the dialog stays open and nothing is written

    Titulo t;
    t.id = iID_Lancamentos;
    t.idEmpresa = clientSession().idEmpresa_DM;
    t.nomeCliente = sNomeCliente;
    t.vencimento = dtVencimento;
    t.numNota = iNumNota;
    t.tipoLancamento = sTipoLancamento;
    // The type needs its namespace here because the member Pagamento, the panel, hides the
    // struct's name inside the class.
    ReceivableSettlement::Pagamento p = Pagamento->pagamento();
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    // The bank statement entry goes in as a callback, leaving baixar to run it as part of the
    // settlement. A result of 0 means no payment was recorded: iID_Pagamento and bConfirmar stay
    // untouched and the dialog stays open.
    const int id = baixar(t, textosDialogo(t, iID_Cliente, sDocumento), p, destino, plano, [&] {
        return lancarExtratoCredito(p.valor, sNomeCliente, sDocumento, data, plano);
    });
    if (id == 0)
        abortSilently();
    iID_Pagamento = id;
    bConfirmar = true;
    accept();
}
