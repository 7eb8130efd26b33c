/*
 * Batch settlement of payables on top of BatchSettlementDialog: the screen lists the open
 * payables, works out the amount to pay of a row, and writes one settlement per marked row.
 * FormShow sets the payment date and loads the rows; CalcularEncargosLote gives a row its starting
 * figures and cds_BaixarBeforePost recomputes the total from what was typed. bbGravarClick
 * validates, confirms the date, then hands a lambda to baixarMarcados that turns the current row
 * into a Titulo and a Pagamento for PayableSettlement::gravarBaixa. These methods share the
 * current row, read and written through campo.
 */
#include "finance/accounts/payables/LancamentosAPagar_BaixaEmLote.h"

#include "core/Utilities.h"
#include "finance/accounts/payables/PayableSettlement.h"
#include "finance/accounts/payables/PayablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/BusinessClock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>

using namespace PayableSettlement;

// The settings go to the base by position, so their order matters. The base creates the widgets;
// the body makes this class's public pointers point at those same objects, so both names reach one
// widget.
TfLancamentosAPagar_BaixaEmLote::TfLancamentosAPagar_BaixaEmLote(QWidget *owner)
    : BatchSettlementDialog(
          {"fLancamentosAPagar_BaixaEmLote", "Baixar Contas a Pagar em Lote", "0.00%",
           "ID_PLANO_CONTA integer",
           {QStringLiteral("Saldo"), QStringLiteral("Juros"), QStringLiteral("Multa"),
            QStringLiteral("Outros"), QStringLiteral("Desconto")},
           "JvDBDateEditPagamento", "Data do Pagamento ", "dblTipoPagamento",
           "Tipo de Pagamento", "pBancoExtrato", "DBLcboxPlanoConta",
           "cboxPlanoConta_ReceitaFinanceira", 220, "Dias", "Total Saldo à Pagar :", true},
          owner)
{
    JvDBDateEditPagamento = m_data;
    dblTipoPagamento = m_tipo;
    pBancoExtrato = m_painelBanco;
    DBLcboxPlanoConta = m_plano;
    cboxPlanoConta_ReceitaFinanceira = m_planoJuros;
    // Hidden label that carries the chosen bank account's id as text; atualizarConta keeps it up
    // to date.
    DBTextIDBancoConta = new QLabel(pBancoExtrato);
    DBTextIDBancoConta->setObjectName(QStringLiteral("DBTextIDBancoConta"));
    DBTextIDBancoConta->setVisible(false);
}

TfLancamentosAPagar_BaixaEmLote::~TfLancamentosAPagar_BaixaEmLote() = default;

void TfLancamentosAPagar_BaixaEmLote::FormShow()
{
    const int empresa = clientSession().idEmpresa_DM;
    // Set before the rows are loaded, because CalcularEncargosLote counts the days late up to this
    // date.
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    // The %1 is left unfilled here and stands for the company. The condition keeps out chart
    // accounts whose SINAL is '+' or 'n'.
    carregarListas(QStringLiteral(" and SINAL <> '+' and SINAL <> 'n' and ID_EMPRESA = %1"),
                   QStringLiteral(" order by DESCRICAO"));
    // One row for every listed payable that still has a balance, in the list's order.
    ClientDataSet *lista = payablesData().cdsConsulta_A_Pagar;
    // The callback adds to the row the one column this screen needs beyond the common ones: the
    // payable's own chart account, which bbGravarClick later posts to.
    carregarLinhas(lista, "NOMEFANTASIA", [this, lista](int r) {
        campo("ID_PLANO_CONTA")
            ->setValue(lista->valueAt(r, lista->fieldByName(QStringLiteral("ID_PLANO_CONTA"))));
    });
}

void TfLancamentosAPagar_BaixaEmLote::CalcularEncargosLote()
{
    // No charge is proposed for a payable: the user types them.
    const double saldo = campo("Saldo")->asFloat();
    campo("Atraso")->setAsInteger(
        DiasEntreDatas(campo("Vencimento")->asDate(), JvDBDateEditPagamento->date()));
    // Amounts and rates are zeroed together, so a new row owes exactly its balance: a Saldo of
    // 150.00 gives a Valor_Pagar of 150.00.
    for (const char *zero : {"Juros", "Multa", "Outros", "Desconto", "TXJuros", "TXMulta",
                             "TXOutros", "TXDesconto"})
        campo(zero)->setAsFloat(0);
    campo("Valor_Pagar")->setAsFloat(saldo);
}

void TfLancamentosAPagar_BaixaEmLote::cds_BaixarBeforePost()
{
    // PreencherTaxasLote takes no "other charges", so Outros is added to its result and the sum is
    // rounded to cents afterwards. With a valorPagar of 103.50 and 2.25 in Outros, the row shows
    // 105.75.
    const Taxas t = PreencherTaxasLote(campo("Saldo")->asFloat(), campo("Juros")->asFloat(),
                                       campo("Multa")->asFloat(), campo("Desconto")->asFloat());
    campo("Valor_Pagar")->setAsFloat(Format::roundHalfAway(t.valorPagar + campo("Outros")->asFloat(), 2));
}

void TfLancamentosAPagar_BaixaEmLote::atualizarConta()
{
    // With no account selected, currentData is an invalid QVariant and toInt gives 0, which
    // empties the label. The label is set before the base method runs.
    const int id = DBLCBOxIDContaBancaria->currentData().toInt();
    DBTextIDBancoConta->setText(id > 0 ? QString::number(id) : QString());
    BatchSettlementDialog::atualizarConta();
}

void TfLancamentosAPagar_BaixaEmLote::bbGravarClick()
{
    // Validation and the date confirmation come before the loop, so a refusal leaves the whole
    // batch unwritten.
    validarBaixa();
    const bool banco = rgTipoParam->itemIndex() == 1;
    // A batch dated far from today needs the master password, once.
    const QDate pagamento = JvDBDateEditPagamento->date();
    if (!confirmarDataSeguranca(pagamento))
        abortSilently();
    // These choices are read once and shared by the marked rows; what differs from row to row is
    // read inside the lambda.
    const int conta = DBLCBOxIDContaBancaria->currentData().toInt();
    const int planoJuros = cboxPlanoConta_ReceitaFinanceira->currentData().toInt();
    const int planoFixo = postingAccounts().RetornaIDFixoPlanoConta_Conta_Pagar();

    // The lambda works on the row campo currently points at, so values must be read inside it and
    // not kept from one row to the next.
    const int baixados = baixarMarcados([&] {
        const double saldo = campo("Saldo")->asFloat();
        const double outros = campo("Outros")->asFloat();
        const Taxas tx = PreencherTaxasLote(saldo, campo("Juros")->asFloat(),
                                            campo("Multa")->asFloat(), campo("Desconto")->asFloat());
        Titulo t;
        t.id = campo("ID")->asInteger();
        t.idEmpresa = campo("ID_Empresa")->asInteger();
        t.nomeFornecedor = campo("Nome")->asString();
        t.vencimento = campo("Vencimento")->asDate();
        t.numDocumento = campo("Num_Documento")->asString();
        // A payable with no account of its own (from an entry invoice) takes the fixed one.
        const int plano = campo("ID_PLANO_CONTA")->asInteger() > 0
                              ? campo("ID_PLANO_CONTA")->asInteger()
                              : planoFixo;
        const QString historico =
            QStringLiteral("VENC. Nº %1 Forn: %2").arg(t.id).arg(t.nomeFornecedor);
        const QString descricao = QStringLiteral("PAGAMENTO DE CONTAS A PAGAR");
        Pagamento p = pagamentoDaLinha(tx);
        // Other charges typed in the row are paid with it.
        p.valor = Format::roundHalfAway(tx.valorPagar + outros, 2);
        p.outros = outros;
        const QString documentoJuros =
            documentoJurosLote(t.numDocumento, campo("Parcelas")->asString());
        // The row's destination picks bank or cash book. The callback is handed over in both cases
        // and carries the bank statement posting; the final false turns auditing off for this
        // call.
        gravarBaixa(
            t, Textos{{descricao, historico, descricao, historico}, t.nomeFornecedor, historico}, p,
            banco ? Destino::Banco : Destino::Caixa, plano,
            [&] {
                // The total paid goes in together with the part of it that is charges (interest,
                // fine and others), so that part can be posted to planoJuros. A discount is not
                // counted among the charges.
                return lancarExtratoLote(conta, plano, planoJuros, t.nomeFornecedor, historico,
                                         documentoJuros, pagamento, p.valor,
                                         tx.juros + tx.multa + outros);
            },
            false);
    });
    concluir(baixados);
}
