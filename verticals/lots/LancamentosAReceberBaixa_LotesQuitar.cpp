/*
 * Settles all or the last part of a lot's instalments at their present value, either into the cash
 * desk or onto a bank statement. The caller's figures (block and lot, total, instalment value,
 * rate, first instalment) have to be in the form's fields before FormShow, which builds the
 * heading from them. Saving checks the choices, reads the instalments and offers a customer
 * credit, then hands all three to quitar. That step re-reads the rows under lock, spreads the
 * total over them with the amortisation table and writes one payment per instalment that has a
 * balance. Everything from the lock to the last payment sits between one transaction's start and
 * its commit.
 */
#include "verticals/lots/LancamentosAReceberBaixa_LotesQuitar.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/Money.h"
#include "core/Utilities.h"
#include "finance/accounts/Settlement.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/RadioGroup.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

using NamedWidgets::nomeado;

namespace {

// The table is indexed directly by instalment number, so numbers 0 to 499 have a slot. Each access
// in this form checks that range first.
constexpr int kTamanhoTabela = 500;

} // namespace

TfLancamentosAReceberBaixa_LotesQuitar::TfLancamentosAReceberBaixa_LotesQuitar(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLancamentosAReceberBaixa_LotesQuitar"));
    setWindowTitle(QStringLiteral("Pagar / Baixar Contas à Receber (Amortização)"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    JvDBDateEditPagamento = nomeado(new QDateEdit(corpo), "JvDBDateEditPagamento");
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    dblTipoPagamento = nomeado(new LookupCombo(corpo), "dblTipoPagamento");
    dblTipoPagamento->setMinimumWidth(260);
    form->addRow(QStringLiteral("Data do Pagamento"), JvDBDateEditPagamento);
    form->addRow(QStringLiteral("Tipo de Pagamento"), dblTipoPagamento);
    layout->addLayout(form);

    rgTipoParam = nomeado(new RadioGroup(QStringLiteral("  Escolher onde lançar : "), corpo),
                          "rgTipoParam");
    rgTipoParam->setItems({QStringLiteral("Lançar no Caixa Tesouraria"),
                           QStringLiteral("Lançar no Movimento Bancário")});
    // Set before the handler below is connected, so the bank group's initial hidden state has to
    // be given explicitly.
    rgTipoParam->setItemIndex(0);
    layout->addWidget(rgTipoParam);

    pBancoExtrato = nomeado(new QGroupBox(QStringLiteral("Movimento Bancário"), corpo),
                            "pBancoExtrato");
    auto *banco = new QFormLayout(pBancoExtrato);
    dblBancoConta = nomeado(new LookupCombo(pBancoExtrato), "dblBancoConta");
    dblPlanoConta = nomeado(new LookupCombo(pBancoExtrato), "dblPlanoConta");
    dblBancoConta->setMinimumWidth(320);
    banco->addRow(QStringLiteral("Conta Bancária"), dblBancoConta);
    banco->addRow(QStringLiteral("Plano de Contas para o Lançamento Bancário"), dblPlanoConta);
    pBancoExtrato->setVisible(false);
    layout->addWidget(pBancoExtrato);

    Gauge = nomeado(new QProgressBar(corpo), "Gauge");
    Gauge->setVisible(false);
    layout->addWidget(Gauge);

    // The base form's top-level layout must be a QVBoxLayout, as the cast is unchecked. Index 1
    // puts this body right after the layout's first item.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(620, 360);

    Handlers::connect(rgTipoParam, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoParamClick(); });
}

// Spreads the present value over the instalments aPartir to parcelas and returns it indexed by
// instalment number; slots outside that span stay 0. It walks from the last instalment back: with
// parcelas 12 and aPartir 10, j = 1, 2, 3 fills slots 12, 11 and 10. The rate comes in percent and
// is divided by 100 for the present value function.
QVector<double> TfLancamentosAReceberBaixa_LotesQuitar::Calcular_Tabela_Amortizacao(
    int parcelas, int aPartir, double valor, double taxa, double total)
{
    QVector<double> tabela(kTamanhoTabela, 0.0);
    double soma = 0;
    for (int j = 1; j <= parcelas - aPartir + 1; ++j) {
        const int numero = parcelas - j + 1;
        if (numero < 0 || numero >= kTamanhoTabela)
            continue;
        // The function is asked for j instalments together, so what earlier rounds handed out is
        // taken off to leave this slot's share. If it answers 99.01 for one and 197.04 for two,
        // the slots get 99.01 and 98.03. Subtracting the rounded sum, not the raw one, keeps cent
        // differences from piling up.
        const double v = Format::roundHalfAway(
            ValorPresenteParcelas(j, -1, true, valor, taxa / 100) - soma, 2);
        tabela[numero] = v;
        soma = Format::roundHalfAway(soma + v, 2);
    }
    // Cents still missing from the agreed total go to the first instalment settled: with a total
    // of 2850.13 and a sum of 2850.10, slot aPartir gains 0.03. A table that already reaches the
    // total is left as computed.
    if (total > soma && aPartir >= 0 && aPartir < kTamanhoTabela)
        tabela[aPartir] = Format::roundHalfAway(tabela[aPartir] + total - soma, 2);
    return tabela;
}

// Reloads the lists on each showing and resets the payment date to the business clock's day, so a
// date typed earlier does not carry over.
void TfLancamentosAReceberBaixa_LotesQuitar::FormShow()
{
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    // Closing an open dataset first makes the open below read the payment types again instead of
    // keeping the rows already loaded.
    if (tipos->active())
        tipos->close();
    tipos->open();
    dblTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    if (contas->active())
        contas->close();
    contas->open();
    dblBancoConta->setList(contas, QStringLiteral("ID"), QStringLiteral("NUM_CONTA"));
    // Accounts whose SINAL is '-' or 'n' are left out of the choice, and only the current
    // company's are listed.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1")
            .arg(clientSession().idEmpresa_DM),
        QString());
    dblPlanoConta->setList(financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                           QStringLiteral("DESCRICAO"));
    // The list must be filled before a key can be selected in it; the fixed receivables account is
    // the preset.
    dblPlanoConta->setKey(postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber());
    LMensagem->setText((bQuitar ? QStringLiteral("Quitação do Lote ")
                                : QStringLiteral("Amortização do Lote "))
                       + sQuadraLote + QStringLiteral(" - Valor : ")
                       + Format::formatFloat(QStringLiteral("R$ #,##0.00"), dValor_Presente_Total));
    dblTipoPagamento->setFocus();
}

// Item 1 is the bank movement; bbGravarClick and quitar test the same index, so the order of the
// radio items must not change alone.
void TfLancamentosAReceberBaixa_LotesQuitar::rgTipoParamClick()
{
    pBancoExtrato->setVisible(rgTipoParam->itemIndex() == 1);
}

// Reads the instalments from iParcela_APartir on for the company and customer of the receivables
// list's current row. Paid ones come too, with a balance of zero or less, and quitar passes over
// them. The descending order matters: first() is the highest instalment and last() the lowest, and
// two reads can be compared row by row. With travar the rows are locked, which holds only as long
// as the surrounding transaction, so that form is for use inside one.
QList<TfLancamentosAReceberBaixa_LotesQuitar::Parcela>
TfLancamentosAReceberBaixa_LotesQuitar::parcelasAbertas(bool travar) const
{
    // The contract's own instalments, whatever else the customer owes.
    const ClientDataSet *lista = receivablesData().cdsLancamento_A_Receber;
    const int idEmpresa = lista->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    const int idCliente = lista->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    const QList<QSqlRecord> linhas = lerTodasComTrava(
        *serverConnections().Conexao,
        QStringLiteral("SELECT ID, PARCELA, PARCELA_DE, (VALOR + TOTAL_MULTA + TOTAL_JUROS + "
                       "TOTAL_OUTROS - TOTAL_DESCONTO - TOTAL_PAGO), DT_VENCIMENTO, NUM_DOCUMENTO "
                       "FROM LANCAMENTO_A_RECEBER WHERE ID_EMPRESA = :pa0 AND ID_CLIENTE = :pa1 "
                       "AND NUM_NOTA = :pa2 AND TIPO_LANCAMENTO = 'L' AND PARCELA >= :pa3 "
                       "ORDER BY PARCELA DESC")
            + (travar ? QStringLiteral(" WITH LOCK") : QString()),
        {idEmpresa, idCliente, iNum_Nota_Lancamento, iParcela_APartir});
    QList<Parcela> parcelas;
    for (const QSqlRecord &l : linhas) {
        // The balance is rounded to cents here, so tests such as saldo > 0 are not misled by
        // floating-point residue.
        parcelas.append({l.value(0).toInt(), l.value(1).toInt(), l.value(2).toInt(),
                         Format::roundHalfAway(l.value(3).toDouble(), 2), l.value(4).toDate(),
                         l.value(5).toString(), idCliente, idEmpresa});
    }
    return parcelas;
}

// Runs the checks in order, and each failed one leaves through abortSilently with nothing posted.
// This first read of the instalments is unlocked, because the credit dialogue may wait on the
// user; quitar compares it with a locked read later.
void TfLancamentosAReceberBaixa_LotesQuitar::bbGravarClick()
{
    const bool banco = rgTipoParam->itemIndex() == 1;
    // Both bank fields are required only for the bank movement. The focus goes to whichever is
    // empty, the chart account first when both are.
    if (banco && (!dblPlanoConta->hasKey() || !dblBancoConta->hasKey())) {
        Messages::warning(
            QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        (dblPlanoConta->hasKey() ? dblBancoConta : dblPlanoConta)->setFocus();
        abortSilently();
    }
    if (!dblTipoPagamento->hasKey()) {
        Messages::warning(QStringLiteral("Atenção...\nNão é permitido Informar o Tipo de Pagamento."));
        dblTipoPagamento->setFocus();
        abortSilently();
    }
    if (!ReceivableSettlement::confirmarDataSeguranca(JvDBDateEditPagamento->date()))
        abortSilently();

    const QList<Parcela> parcelas = parcelasAbertas();
    // Has to come before the calls to first() below, which need at least one row.
    if (parcelas.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
        abortSilently();
    }
    // A return's unidentified credit may be this money: what it covers comes in no more.
    Settlement::CreditoNaoIdentificado credito;
    credito.oferecer(parcelas.first().idEmpresa, parcelas.first().idCliente, sNomeCliente,
                     dValor_Presente_Total, true);
    Gauge->setRange(0, iParcelasRestantes);
    Gauge->setValue(0);
    Gauge->setVisible(true);
    QApplication::processEvents();
    // PARCELA_DE, the contract's number of instalments, is taken from the highest row and becomes
    // the end of the amortisation table.
    const bool quitado = quitar(parcelas, parcelas.first().parcelaDe, credito);
    // The credit is told the outcome in both cases, so this must stay ahead of the abort that
    // leaves the handler on failure.
    credito.concluir(quitado);
    if (!quitado) {
        Gauge->setVisible(false);
        abortSilently();
    }

    TfrmMensagem janela;
    janela.lblMensagem->setText(bQuitar ? QStringLiteral("LOTE QUITADO COM SUCESSO !!!")
                                        : QStringLiteral("PARCELAS AMORTIZADAS COM SUCESSO !!!"));
    janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    janela.sLabel009Mens->setText(QStringLiteral("Modulo - Quitar/Amortizar Lote"));
    janela.BBOK->setVisible(true);
    ModalRunner::exec(&janela);
    // Set only after quitar has committed, so it tells a completed settlement from a dialog that
    // was closed.
    bConfirmar = true;
    accept();
}

// Posts the whole settlement and answers true once it is committed. An Error on the way is shown
// to the user and answered as false, and the commit is not reached. The list must not be empty,
// and its order must be that of parcelasAbertas, as it is compared with a second read.
bool TfLancamentosAReceberBaixa_LotesQuitar::quitar(const QList<Parcela> &parcelas,
                                                    int parcelasContrato,
                                                    Settlement::CreditoNaoIdentificado &credito)
{
    const bool banco = rgTipoParam->itemIndex() == 1;
    const QDate dataPagamento = JvDBDateEditPagamento->date();
    const int usuario = FormSession::loggedUser().id;
    const int idEmpresa = parcelas.first().idEmpresa;
    const int idCliente = parcelas.first().idCliente;
    const int idPlanoConta = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    // The text gives the range settled: from instalment 25 with 36 remaining it ends in "-PARC.25
    // A 60", since 25 + 36 - 1 = 60.
    const QString documento = sQuadraLote + QStringLiteral(" -PARC.")
                              + QString::number(iParcela_APartir) + QStringLiteral(" A ")
                              + QString::number(iParcela_APartir + iParcelasRestantes - 1);
    const QVector<double> tabela = Calcular_Tabela_Amortizacao(
        parcelasContrato, iParcela_APartir, dValorParcela_Hoje, dTaxaJuros,
        dValor_Presente_Total);

    SqlConnection &c = *serverConnections().Conexao;
    try {
        SqlTransaction tx(c);
        // The instalments as they stand now, held until this settlement commits: another
        // workstation may have paid one of them since they were read, and the amount would
        // then pay it twice.
        const QList<Parcela> agora = parcelasAbertas(true);
        // Balances are compared as whole cents, so 350.10 matches itself however the double was
        // rounded. The number of rows counts too: std::equal gets both ends and fails on different
        // lengths.
        const auto mesma = [](const Parcela &a, const Parcela &b) {
            return a.id == b.id && qRound64(a.saldo * 100) == qRound64(b.saldo * 100);
        };
        if (!std::equal(agora.begin(), agora.end(), parcelas.begin(), parcelas.end(), mesma)) {
            const auto aberta = [](const Parcela &p) { return p.saldo > 0; };
            // With no balance left anywhere the message says the debt is already paid; otherwise
            // the rows merely changed, and the settlement is refused as an update conflict.
            if (std::none_of(agora.begin(), agora.end(), aberta))
                throw RecusaDaPostagem(ReceivableSettlement::mensagemJaSaldado());
            throw ConflitoDeAtualizacao();
        }
        // Marks only instalments without any payment so far, so this has to run before the loop
        // below inserts payments.
        c.execute(QStringLiteral(" UPDATE LANCAMENTO_A_RECEBER  SET IND_QUITADO = 'S',  "
                                 "VALOR_ORIGINAL = VALOR  Where ID_EMPRESA = :pa0 and ID_CLIENTE = "
                                 ":pa1 and NUM_NOTA = :pa2 and TOTAL_PAGO <= 0  and PARCELA >= "
                                 ":pa3 and TIPO_LANCAMENTO= 'L' "),
                  {idEmpresa, idCliente, iNum_Nota_Lancamento, iParcela_APartir});
        // The start instalment's document names the settlement in the audit.
        const auto inicio = std::find_if(parcelas.begin(), parcelas.end(), [this](const Parcela &p) {
            return p.numero == iParcela_APartir;
        });
        // Without a row of that exact number the lowest instalment read stands in, which is last()
        // because of the descending order.
        const QString docInicio =
            inicio != parcelas.end() ? inicio->numDocumento : parcelas.last().numDocumento;
        ReceivableSettlement::exigirAuditoria(
            clientSession().ExecutaSQLLog(usuario, QStringLiteral("U"),
                                          QStringLiteral("Quitação Lote: ") + docInicio,
                                          businessClock().agora(),
                                          QStringLiteral("Contas a Receber/Quitação VPL")));

        const int idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(dataPagamento, idEmpresa,
                                                                   usuario);
        const QString descricao =
            ((bQuitar ? QStringLiteral("Quitado") : QStringLiteral("Amortizado"))
             + QStringLiteral("-") + sNomeCliente)
                .left(50);
        // Joins the chosen payment day with the current time of day, so a back-dated settlement
        // keeps its own date in the cash movement.
        const QDateTime quando(dataPagamento, businessClock().agora().time());
        // What an unidentified credit covers of the amount is in the bank already: only the
        // rest comes in now.
        const double doCredito = credito.cobre(dValor_Presente_Total);
        // With a total of 5000.00 and 1200.00 covered by the credit, 3800.00 is new money.
        const double novo = Format::roundHalfAway(dValor_Presente_Total - doCredito, 2);
        // For the bank option the movement is linked with value 0, since the new money is entered
        // on the statement below; entering it here too would count it twice.
        const int idMovimento = bankingData().VincularAOCaixa(
            usuario, idEmpresa, idPlanoConta, quando, descricao, documento, QStringLiteral("C"),
            banco ? 0 : novo, 0);
        // Every payment names the statement credit of the whole amount: reversing the
        // settlement takes it off the account. Paid by an unidentified credit, they name that
        // credit, which a reversal leaves on the statement.
        int idExtrato = doCredito > 0 ? credito.tomar(doCredito).id : 0;
        // Nothing is inserted when the credit covers the whole amount. When it covers a part, the
        // new statement row replaces the credit's ID in idExtrato, while the part taken from the
        // credit is still recorded in the loop.
        if (banco && novo > 0) {
            const int conta = dblBancoConta->key().toInt();
            idExtrato = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
            c.execute(QStringLiteral(
                          "INSERT INTO BANCO_CONTA_EXTRATO (ID, TIPO, DATA, ID_BANCO_CONTA, "
                          "ID_PLANO_CONTA, DESCRICAO, DOCUMENTO, NUM_CHEQUE, VALOR_CREDITO, "
                          "VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES (:pa0, 'C', :pa1, :pa2, "
                          ":pa3, :pa4, :pa5, 0, :pa6, 0, 'S', :pa7)"),
                      {idExtrato, dataPagamento, conta, idPlanoConta,
                       ((bQuitar ? QStringLiteral("QUITAÇÃO") : QStringLiteral("AMORTIZADO"))
                        + QStringLiteral("/") + sNomeCliente)
                           .left(80),
                       documento.left(30), novo, businessClock().agora()});
            // A settlement dated before days whose balances are saved changes every one of them.
            if (!bankingData().RefazSaldoContaAPartirDe(conta, idEmpresa, dataPagamento))
                abortSilently(); // reported by the rebuild
        }

        const QString obs = QStringLiteral(" | Aplicado o Valor Presente para ")
                            + (bQuitar ? QStringLiteral("Quitação") : QStringLiteral("Amortização"));
        const int tipoPagamento = dblTipoPagamento->key().toInt();
        // Starts as true when no credit is used, so the loop then records none.
        bool usoRegistrado = doCredito <= 0;
        // Balances from the first read can be used here because the comparison above proved them
        // equal to the locked rows.
        for (const Parcela &p : parcelas) {
            if (p.saldo > 0) {
                // The note is appended to the existing one; COALESCE is needed because joining
                // text to NULL gives NULL in SQL and would lose it.
                c.execute(QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET VALOR_ORIGINAL = VALOR, "
                                         "OBS = COALESCE(OBS, '') || :pa0, DATA_ALT = :pa1 "
                                         "WHERE ID = :pa2 AND ID_EMPRESA = :pa3"),
                          {obs, businessClock().agora(), p.id, p.idEmpresa});
                const double v = p.numero >= 0 && p.numero < tabela.size() ? tabela[p.numero] : 0;
                // The instalment's own value against what it is paid at: discount or interest.
                const double d = Format::roundHalfAway(dValorParcela_Hoje - v, 2);
                // Only one of the two is ever above zero. An instalment of 500.00 settled at
                // 430.25 gets a discount of 69.75; one settled at 500.03 gets interest of 0.03.
                const double desconto = d > 0 ? d : 0;
                const double juros = d > 0 ? 0 : -d;
                const double saldo = dValorParcela_Hoje;
                // This comes back to the table's value: 500.00 + 0 - 69.75 = 430.25. The payment
                // thus carries both the amount paid and the discount or interest that explains it.
                const double pago = Format::roundHalfAway(saldo + juros - desconto, 2);
                // Expresses an amount as a percentage of the instalment's value, to four places:
                // 69.75 of 500.00 is 13.95. A zero instalment value gives 0 rather than a division
                // by zero.
                auto taxa = [saldo](double valor) {
                    return saldo != 0 ? Format::roundHalfAway(valor / saldo * 100, 4) : 0.0;
                };
                const int idPagamento =
                    serverConnections().GenID(QStringLiteral("LANCAMENTO_A_RECEBER_PG"));
                // The fine and other-charge columns are literal zeros, so :pa14 belongs to DIAS_PG
                // and :pa15 to the statement ID; adding a parameter shifts them. Without a cash
                // movement the cash-day ID is stored as 0 too. PARCELA_PG continues from the
                // instalment's highest payment number.
                c.execute(
                    QStringLiteral(
                        "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                        "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA, "
                        "ID_CAIXA_MOVIMENTO, PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, "
                        "VALOR_DESCONTO, TAXA_JUROS, VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, "
                        "TAXA_OUTROS, VALOR_OUTROS, DIAS_PG, ID_BANCO_CONTA_EXTRATO) VALUES "
                        "(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, "
                        ":pa11, :pa12, :pa13, 0, 0, 0, 0, :pa14, :pa15)"),
                    {idPagamento, p.id, p.idEmpresa, tipoPagamento, usuario,
                     idMovimento == 0 ? 0 : idCaixa, idMovimento,
                     receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(p.id, p.idEmpresa)
                         + 1,
                     dataPagamento, pago, taxa(desconto), desconto, taxa(juros), juros,
                     DiasEntreDatas(p.vencimento, dataPagamento), idExtrato});
                // What the credit paid, recorded once against the settlement's first payment:
                // reversing the settlement gives it back.
                if (!usoRegistrado) {
                    credito.registrar(QStringLiteral("ID_LANCAMENTO_A_RECEBER_PG"), idPagamento,
                                      doCredito);
                    usoRegistrado = true;
                }
                receivablesData().SelecionarLancamento_Receber_Cupom_PG(p.id, p.idEmpresa);
                // Must follow the payment's insert, so that the instalment's totals include it.
                if (!receivablesData().RecalcularTotaisLancamento_A_Receber(p.id))
                    abortSilently(); // reported by the update
            }
            // Instalments passed over also advance the bar, and the list may hold more rows than
            // iParcelasRestantes, hence the cap at the maximum.
            Gauge->setValue(std::min(Gauge->value() + 1, Gauge->maximum()));
            QApplication::processEvents();
        }
        tx.commit();
        return true;
    } catch (const Error &e) {
        Messages::postingFailed(e, QStringLiteral("Erro ao Gravar : \n"));
        return false;
    }
}
