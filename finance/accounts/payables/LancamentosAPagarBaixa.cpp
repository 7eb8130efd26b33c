/*
 * Records one payment against a payable that another screen passes in, through a modal dialog.
 * Data enters through pagar, which refuses unsuitable payables, copies the caller's values into
 * the dialog and shows it. FormShow then fills the lists and resets the payment fields around the
 * balance, so the balance and chart account must be set before the dialog opens. The cheque
 * handlers both go through LocalizarChequeInterno, which fills the cheque boxes that saving reads
 * back. bbGravarClick checks the input, asks for the destination, hands the payment to baixar and
 * sets bConfirmar, which pagar returns.
 */
#include "finance/accounts/payables/LancamentosAPagarBaixa.h"

#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/receivables/PaymentFields.h"
#include "finance/banking/cheques/ConsultaChequesInternos.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PayableSettlement;

// Builds the form by hand and slots it into the base form's layout. The payment inputs here are
// not bound to a dataset, so bbGravarClick has to collect their values from the widgets.
TfLancamentosAPagarBaixa::TfLancamentosAPagarBaixa(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAPagarBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar Contas à Pagar"));
    bPagar_Baixar = true;
    bInserir = true;

    auto *corpo = new QWidget(this);
    auto *layout = new QHBoxLayout(corpo);
    auto *esquerda = new QVBoxLayout;
    auto *form = new QFormLayout;
    PaymentFields::linhasDataETipo(form, corpo, JvDBDateEditPagamento, dblTipoPagamento);
    DBLboxPlano_Contas = new QComboBox(corpo);
    DBLboxPlano_Contas->setObjectName(QStringLiteral("DBLboxPlano_Contas"));
    DBLboxPlano_Contas->setMinimumWidth(220);
    form->addRow(QStringLiteral("Plano de Contas"), DBLboxPlano_Contas);
    edtSaldo = PaymentFields::linhaSaldo(form, corpo);
    esquerda->addLayout(form);
    Pagamento = new PaymentFields(false, corpo);
    Pagamento->ocultarExtras();
    Pagamento->lblCarencia->setVisible(false);
    Pagamento->lblDias->setVisible(false);
    esquerda->addWidget(Pagamento);
    layout->addLayout(esquerda);

    auto *cheque = new QFormLayout;
    auto edit = [corpo](const char *nome) {
        auto *e = new QLineEdit(corpo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(110);
        return e;
    };
    DBEditIDCheque = edit("DBEditIDCheque");
    sbConsultaCheque = new QPushButton(QStringLiteral("..."), corpo);
    sbConsultaCheque->setObjectName(QStringLiteral("sbConsultaCheque"));
    sbConsultaCheque->setMaximumWidth(30);
    auto *idCheque = new QHBoxLayout;
    idCheque->addWidget(DBEditIDCheque);
    idCheque->addWidget(sbConsultaCheque);
    cheque->addRow(QStringLiteral("ID Cheque  :"), idCheque);
    edtContaCheque = edit("edtContaCheque");
    edtNumCheque = edit("edtNumCheque");
    edtValorCheque = edit("edtValorCheque");
    edtEmissaoCheque = edit("edtEmissaoCheque");
    // Only the cheque ID can be typed. The other cheque boxes show what LocalizarChequeInterno
    // found, so they stay consistent with the ID it looked up.
    for (QLineEdit *e : {edtContaCheque, edtNumCheque, edtValorCheque, edtEmissaoCheque})
        e->setReadOnly(true);
    cheque->addRow(QStringLiteral("Nº da Conta"), edtContaCheque);
    cheque->addRow(QStringLiteral("Nº do Cheque"), edtNumCheque);
    cheque->addRow(QStringLiteral("Valor"), edtValorCheque);
    cheque->addRow(QStringLiteral("Emissão"), edtEmissaoCheque);
    layout->addLayout(cheque);
    // The explicit this-> is needed because the local variable named layout hides the widget's
    // layout() method. Index 1 puts the panel after the first item of the base's vertical layout.
    if (auto *principal = qobject_cast<QVBoxLayout *>(this->layout()))
        principal->insertWidget(1, corpo);

    Handlers::connect(DBEditIDCheque, &QLineEdit::returnPressed, this,
                      [this] { DBEditIDChequeKeyPress(); });
    Handlers::connect(sbConsultaCheque, &QPushButton::clicked, this, [this] { sbConsultaChequeClick(); });
}

// The refusals run before any dialog is built, and each returns false, the same result as a dialog
// closed without saving. The empty list comes first because the other fields of chamada describe a
// payable only when the list has one.
bool TfLancamentosAPagarBaixa::pagar(QWidget *owner, const Chamada &chamada, Origem origem)
{
    const bool fornecedor = origem == Origem::Fornecedor;
    if (chamada.listaVazia) {
        if (fornecedor)
            Settlement::janela(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."),
                               QStringLiteral("Modulo - CONTAS À PAGAR"));
        else
            Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
        return false;
    }
    if (fornecedor && !conferirAutorizacao(chamada.indAutorizacao))
        return false;
    // The balance is compared as it would be displayed, with two decimals, so a floating-point
    // residue does not count as money owed: 0.004 becomes 0.00 and is refused, while 0.01 goes on.
    if (!(Format::parseDecimal(Format::formatFloat(QStringLiteral("0.00"), chamada.saldo)) > 0)) {
        Messages::warning(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        return false;
    }
    // The origin decides the proposed chart account: the supplier registry's payable brings its
    // own, which planoContaPagamento resolves, while the nota fiscal screen gets the fixed
    // payables account. The user can still change it in the dialog.
    const int plano = fornecedor ? planoContaPagamento(chamada.idPlanoConta)
                                 : postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();
    TfLancamentosAPagarBaixa d(owner);
    d.bPagar_Baixar = true;
    d.bInserir = true;
    d.iID_Lancamentos = chamada.idLancamento;
    d.iID_Fornecedor = chamada.idFornecedor;
    d.dtVencimento = chamada.vencimento;
    d.iIDPlanoConta = plano;
    // The balance travels as text in edtSaldo, and FormShow reads it back from there, so this has
    // to precede the exec.
    d.setSaldo(chamada.saldo);
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

void TfLancamentosAPagarBaixa::setSaldo(double saldo)
{
    edtSaldo->setText(Format::formatFloat(QStringLiteral("0.00"), saldo));
}

void TfLancamentosAPagarBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    const int empresa = clientSession().idEmpresa_DM;
    clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    PaymentFields::listarTiposPagamento(dblTipoPagamento);
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa),
        QStringLiteral(" order by DESCRICAO"));
    ClientDataSet *planos = financeLookups().cdsPlano_Conta;
    DBLboxPlano_Contas->clear();
    for (planos->first(); !planos->eof(); planos->next())
        DBLboxPlano_Contas->addItem(planos->fieldByName(QStringLiteral("DESCRICAO"))->asString(),
                                    planos->fieldByName(QStringLiteral("ID"))->asInteger());
    // findData returns -1 when the proposed account is not among the listed ones, which leaves the
    // combo with no selection.
    DBLboxPlano_Contas->setCurrentIndex(DBLboxPlano_Contas->findData(iIDPlanoConta));
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    // The panel needs the balance before its amounts are reset and recalculated; both calculations
    // come last so that they work on the cleared fields.
    Pagamento->setSaldo(PaymentFields::ler(edtSaldo));
    Pagamento->zerar();
    Pagamento->CalcularValorAPagar();
    Pagamento->CalcularSaldoARestar();
    for (QLineEdit *e : {DBEditIDCheque, edtContaCheque, edtNumCheque})
        e->setText(QStringLiteral("0"));
    edtValorCheque->clear();
    edtEmissaoCheque->clear();
    dblTipoPagamento->setFocus();
}

// Runs the cheque query for one ID and copies the result to the boxes. When no row comes back, ID,
// account and number become "0" and the value and issue date are emptied, so nothing of an earlier
// cheque remains. DBEditIDChequeKeyPress relies on that "0" to detect a miss.
void TfLancamentosAPagarBaixa::LocalizarChequeInterno(int idCheque)
{
    financeReportsData().SelectionaRelChequeInternosEmitidos(QStringLiteral(" and CHI.ID=%1").arg(idCheque),
                                                     QStringLiteral(" Order By 13,10"));
    ClientDataSet *ch = financeReportsData().cdsRelChequesEmitidos;
    const bool achou = ch->active() && !ch->isEmpty();
    DBEditIDCheque->setText(achou ? ch->fieldByName(QStringLiteral("ID"))->asString()
                                  : QStringLiteral("0"));
    edtContaCheque->setText(achou ? ch->fieldByName(QStringLiteral("BCONTA_NUMCONTA"))->asString()
                                  : QStringLiteral("0"));
    edtNumCheque->setText(achou ? ch->fieldByName(QStringLiteral("NUM_CHEQUE"))->asString()
                                : QStringLiteral("0"));
    edtValorCheque->setText(
        achou ? Format::formatFloat(QStringLiteral("#,##0.00"),
                                    ch->fieldByName(QStringLiteral("VALOR"))->asFloat())
              : QString());
    edtEmissaoCheque->setText(
        achou ? Format::formatDate(QStringLiteral("dd/mm/yyyy"),
                                   ch->fieldByName(QStringLiteral("EMISSAO"))->asDate())
              : QString());
}

void TfLancamentosAPagarBaixa::DBEditIDChequeKeyPress()
{
    bool ok = false;
    const int id = DBEditIDCheque->text().trimmed().toInt(&ok);
    // Text that is not a whole number is looked up as 0.
    LocalizarChequeInterno(ok ? id : 0);
    // The warning needs a positive typed ID that the lookup turned into "0". Typing 0 is thus a
    // silent way to remove the cheque.
    if (ok && id > 0 && DBEditIDCheque->text() == QLatin1String("0"))
        Messages::warning(QStringLiteral("Atenção...\nID do cheque não encontrado."));
}

void TfLancamentosAPagarBaixa::sbConsultaChequeClick()
{
    bool confirmou = false;
    {
        TfConsultaChequesInternos consulta(this);
        ModalRunner::exec(&consulta);
        confirmou = consulta.Confirmou;
    }
    ClientDataSet *ch = financeReportsData().cdsRelChequesEmitidos;
    // A lookup closed unconfirmed changes no cheque.
    if (confirmou && ch->active() && !ch->isEmpty())
        LocalizarChequeInterno(ch->fieldByName(QStringLiteral("ID"))->asInteger());
}

// The steps after each check rely on abortSilently not returning. Input is checked before the
// destination is asked for, and nothing is recorded until baixar runs, so a refusal at any earlier
// step leaves the payable untouched.
void TfLancamentosAPagarBaixa::bbGravarClick()
{
    if (Pagamento->excedeLimite()) {
        Messages::warning(QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o "
                                         "acréscimo em Juros ou Multa."));
        abortSilently();
    }
    if (!(Pagamento->valorAPagar() > 0)) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0)."));
        abortSilently();
    }
    if (dblTipoPagamento->currentIndex() < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    const QDate data = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(data))
        abortSilently();
    iIDPlanoConta = DBLboxPlano_Contas->currentData().toInt();
    Destino destino = Destino::Caixa;
    if (!Settlement::escolherDestino(destino))
        abortSilently();

    Titulo t;
    t.id = iID_Lancamentos;
    t.idEmpresa = clientSession().idEmpresa_DM;
    t.idFornecedor = iID_Fornecedor;
    t.vencimento = dtVencimento;
    // The type is written with its namespace because, inside this class, the plain name Pagamento
    // means the panel member.
    PayableSettlement::Pagamento p = Pagamento->pagamento();
    p.data = data;
    p.idTipoPagamento = dblTipoPagamento->currentData().toInt();
    p.idChequeInterno = DBEditIDCheque->text().trimmed().toInt();
    p.numCheque = edtNumCheque->text().trimmed().toInt();
    const Textos textos = textosDialogo(t);
    // The bank statement debit is passed as a callback, so it is posted only if baixar calls it.
    // It captures by reference and reads p.valor at the moment of the call; the locals it uses
    // live until baixar returns.
    const int id = baixar(t, textos, p, destino, iIDPlanoConta, [&] {
        return lancarExtratoDebito(p.valor, textos.descricaoExtrato, textos.documentoExtrato, data,
                                   iIDPlanoConta, p.numCheque);
    });
    // A zero key means no payment was recorded: bConfirmar stays unset and accept() is not
    // reached.
    if (id == 0)
        abortSilently();
    iID_Pagamento = id;
    bConfirmar = true;
    accept();
}
