/*
 * Records a contract refinancing whose figures were worked out beforehand and arrive in dados. The
 * dialog asks for the receipt date, the payment and document types, and whether the money goes to
 * the cash book or a bank account. bbGravarClick checks those answers, opens one transaction and
 * runs processar, which locks the open instalments, writes the control row, copies the
 * instalments, pays some, removes or closes the rest and creates the new series. The control row's
 * id links the copies, statement rows and instalments to the refinancing. lancar posts the money
 * and BaixarParcela_Vencimento then writes the payment row, so each payment can refer to its cash
 * movement.
 */
#include "verticals/lots/LanctoARecRefinanciamento.h"

#include "finance/accounts/Instalments.h"
#include "finance/accounts/Settlement.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/EventWait.h"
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
#include <QComboBox>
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

// A refinancing the run could not record: nothing else may be written under it.
struct SemControle
{
};

// Thrown by processar's balance check, which runs before the control row is inserted, so the
// sentence saying nothing was recorded holds.
const QString kParcelasAlteradas = QStringLiteral(
    "Atenção...\nAs parcelas deste contrato foram pagas ou alteradas em outra estação de "
    "trabalho depois de mostradas no refinanciamento.\nNada foi gravado: abra o "
    "refinanciamento de novo para ver o que ainda se deve.");

// Turns an amount into whole cents so balances can be compared with == and !=. As doubles, 0.1 +
// 0.2 differs from 0.3, while here both give 30.
qint64 centavos(double v)
{
    return qRound64(Format::roundHalfAway(v, 2) * 100);
}

// The bool exists so that the lambda runs during static initialisation: it stores executar in the
// hook that TfrmRefinanciamento::processar() returns by reference. That keeps the calling form
// free of any dependency on this class, but the assignment happens only if this object file is
// linked into the program.
const bool registeredRefinanciamento = [] {
    TfrmRefinanciamento::processar() = &TfLanctoARecRefinanciamento::executar;
    return true;
}();

} // namespace

// Builds the fields inside corpo and places that widget in the layout the base form has already
// created. Lists and default values are not loaded here but in FormShow.
TfLanctoARecRefinanciamento::TfLanctoARecRefinanciamento(QWidget *owner)
    : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fLanctoARecRefinanciamento"));
    setWindowTitle(QStringLiteral("Baixa de Refinanciamento"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    JvDBDateEditPagamento = nomeado(new QDateEdit(corpo), "JvDBDateEditPagamento");
    JvDBDateEditPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    JvDBDateEditPagamento->setCalendarPopup(true);
    dblTipoPagamento = nomeado(new LookupCombo(corpo), "dblTipoPagamento");
    dblTipoDocumento = nomeado(new LookupCombo(corpo), "dblTipoDocumento");
    dblTipoPagamento->setMinimumWidth(260);
    form->addRow(QStringLiteral("Data do Recebimento"), JvDBDateEditPagamento);
    form->addRow(QStringLiteral("Tipo de Recebimento"), dblTipoPagamento);
    form->addRow(QStringLiteral("Mudar o Tipo de Documento"), dblTipoDocumento);
    layout->addLayout(form);

    rgTipoParam = nomeado(new RadioGroup(QStringLiteral("  Escolher onde lançar : "), corpo),
                          "rgTipoParam");
    rgTipoParam->setItems({QStringLiteral("Lançar no Caixa Tesouraria"),
                           QStringLiteral("Lançar no Movimento Bancário")});
    rgTipoParam->setItemIndex(0);
    layout->addWidget(rgTipoParam);

    pBancoExtrato = nomeado(new QGroupBox(QStringLiteral("Movimento Bancário"), corpo),
                            "pBancoExtrato");
    auto *banco = new QFormLayout(pBancoExtrato);
    dblBancoConta = nomeado(new LookupCombo(pBancoExtrato), "dblBancoConta");
    dblPlanoConta = nomeado(new LookupCombo(pBancoExtrato), "dblPlanoConta");
    dblBancoConta->setMinimumWidth(320);
    banco->addRow(QStringLiteral("Nº da Conta Bancária"), dblBancoConta);
    banco->addRow(QStringLiteral("Plano de Contas para o Lançamento Bancário"), dblPlanoConta);
    // Hidden by hand to match item 0 chosen above: the radio group is connected only at the end of
    // the constructor, so that earlier setItemIndex does not reach rgTipoParamClick.
    pBancoExtrato->setVisible(false);
    layout->addWidget(pBancoExtrato);

    auto *igpm = new QGroupBox(QStringLiteral(" Parcela referente ao IGPM aplicado:"), corpo);
    auto *gi = new QFormLayout(igpm);
    EditParcelaIGPM = nomeado(new DecimalEdit(igpm, 2), "EditParcelaIGPM");
    EditParcelaIGPM->setReadOnly(true);
    cboxTipoDeDocumento = nomeado(new QComboBox(igpm), "cboxTipoDeDocumento");
    gi->addRow(QStringLiteral("Valor Parcela:"), EditParcelaIGPM);
    gi->addRow(QStringLiteral("Tipo de Documento :"), cboxTipoDeDocumento);
    layout->addWidget(igpm);

    lblProgresso = nomeado(new QLabel(corpo), "lblProgresso");
    Gauge = nomeado(new QProgressBar(corpo), "Gauge");
    Gauge->setVisible(false);
    layout->addWidget(lblProgresso);
    layout->addWidget(Gauge);

    // The cast is unchecked, so the base form must have installed a QVBoxLayout. Index 1 puts the
    // fields right after the base layout's first item.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(640, 480);

    Handlers::connect(rgTipoParam, &RadioGroup::itemIndexChanged, this,
                      [this] { rgTipoParamClick(); });
}

// Runs the dialog modally and returns bConfirmar, which bbGravarClick sets to whether the
// transaction was committed. The data and the IGP-M value have to be in place before exec, because
// FormShow reads dados and the IGP-M field is read-only for the user.
bool TfLanctoARecRefinanciamento::executar(const DadosRefinanciamento &dados, QWidget *owner)
{
    TfLanctoARecRefinanciamento d(owner);
    d.bPagar_Baixar = true;
    d.bInserir = true;
    d.dados = dados;
    d.EditParcelaIGPM->setValue(dados.parcelaIGPM);
    d.LMensagem->setText(QStringLiteral("Refinanciamento"));
    ModalRunner::exec(&d);
    return d.bConfirmar;
}

// GerarContasAReceber feeds each result back in as the next anterior. Passing diaFixo every time
// keeps a short month from shifting the rest: with day 31, 31 January leads to 28 February in a
// common year and then to 31 March.
QDate TfLanctoARecRefinanciamento::ProcessaAnalisaDataFutura(int diaFixo, const QDate &anterior)
{
    // The month after the previous due date's, on the fixed day or the month's last day (29
    // February in a leap year), as every monthly series of the program.
    return Instalments::vencimentoMensal(anterior, diaFixo, 1);
}

// Fills the lists each time the form is shown. The lookup datasets come from shared modules, so an
// open one is closed and opened again rather than used with the rows it already holds.
void TfLanctoARecRefinanciamento::FormShow()
{
    JvDBDateEditPagamento->setDate(businessClock().agora().date());
    const int empresa = dados.idEmpresa ? dados.idEmpresa : clientSession().idEmpresa_DM;
    ClientDataSet *tipos = referenceLookups().cdsTipoPagamento;
    if (tipos->active())
        tipos->close();
    tipos->open();
    dblTipoPagamento->setList(tipos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    clientSession().SelecionaConfig_Gerais_Empresa(empresa);
    ClientDataSet *documentos = financeLookups().cdsTipoDocumento;
    if (documentos->active())
        documentos->close();
    documentos->open();
    dblTipoDocumento->setList(documentos, QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    // No document type is preselected, and bbGravarClick refuses to go on without one, so the user
    // has to choose the type the new instalments will carry.
    dblTipoDocumento->clearKey();
    cboxTipoDeDocumento->clear();
    m_tiposDocumento.clear();
    // The combo box holds only descriptions, so m_tiposDocumento keeps the ids in the same order:
    // the id at position i belongs to item i. Both are cleared together above and must be filled
    // together, since GerarContasAReceber looks the id up by the combo's current index.
    for (documentos->first(); !documentos->eof(); documentos->next()) {
        cboxTipoDeDocumento->addItem(documentos->fieldByName(QStringLiteral("DESCRICAO"))->asString());
        m_tiposDocumento << documentos->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    // An empty list gets index -1, which bbGravarClick refuses when there is an IGP-M value to
    // record.
    cboxTipoDeDocumento->setCurrentIndex(m_tiposDocumento.isEmpty() ? -1 : 0);
    ClientDataSet *contas = financeLookups().cdsBanco_Conta;
    if (contas->active())
        contas->close();
    contas->open();
    dblBancoConta->setList(contas, QStringLiteral("ID"), QStringLiteral("NUM_CONTA"));
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and SINAL <> '-' and SINAL <> 'n' and ID_EMPRESA = %1").arg(empresa),
        QString());
    dblPlanoConta->setList(financeLookups().cdsPlano_Conta, QStringLiteral("ID"),
                           QStringLiteral("DESCRICAO"));
    dblPlanoConta->setKey(postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber());
    dblTipoDocumento->setFocus();
}

void TfLanctoARecRefinanciamento::rgTipoParamClick()
{
    pBancoExtrato->setVisible(rgTipoParam->itemIndex() == 1);
}

// Lets pending events run so the label repaints while the work occupies the interface thread. User
// input is delivered as well; bbGravar is disabled before the first call, so a second click cannot
// start another run inside this one.
void TfLanctoARecRefinanciamento::progresso(const QString &texto)
{
    lblProgresso->setText(texto);
    QApplication::processEvents();
}

// Validates first, with nothing written and the button still enabled, then does the whole
// refinancing in one transaction. The checks have no return after abortSilently(), so they depend
// on it leaving the method by itself.
void TfLanctoARecRefinanciamento::bbGravarClick()
{
    const bool banco = rgTipoParam->itemIndex() == 1;
    if (banco && (!dblPlanoConta->hasKey() || !dblBancoConta->hasKey())) {
        Messages::warning(
            QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."));
        (dblPlanoConta->hasKey() ? dblBancoConta : dblPlanoConta)->setFocus();
        abortSilently();
    }
    if (!dblTipoPagamento->hasKey()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário Informar o Tipo de Pagamento."));
        abortSilently();
    }
    if (!dblTipoDocumento->hasKey()) {
        Messages::warning(QStringLiteral("Atenção...\nÉ necessário Informar o Tipo de Documento."));
        abortSilently();
    }
    if (EditParcelaIGPM->value() > 0 && cboxTipoDeDocumento->currentIndex() < 0) {
        Messages::warning(QStringLiteral(
            "Atenção...\nÉ necessário Informar o Tipo de Documento da Nova Parcela do IGP-M."));
        abortSilently();
    }
    if (!ReceivableSettlement::confirmarDataSeguranca(JvDBDateEditPagamento->date()))
        abortSilently();

    bbGravar->setEnabled(false);
    // The maximum is kept at 1 or more because QProgressBar treats a range of 0 to 0 as a busy
    // indicator without steps, which an empty baixa would produce.
    Gauge->setRange(0, std::max<int>(1, dados.baixa.size()));
    Gauge->setValue(0);
    Gauge->setVisible(true);
    EventWait::processEventsFor(pausaMs);
    progresso(QStringLiteral("Aguarde... Criando log do refinanciamento."));
    EventWait::processEventsFor(pausaMs);

    // A return's unidentified credit may be this money: what it covers comes in no more.
    Settlement::CreditoNaoIdentificado credito;
    {
        // The instalments paid now and the IGP-M's.
        double total = Format::roundHalfAway(EditParcelaIGPM->value(), 2);
        for (const DadosRefinanciamento::Linha &linha : dados.baixa)
            total += linha.amortizacao;
        // The total is the sum of the amounts lancar will later receive one by one: paid
        // instalments of 100.00 and 95.50 with an IGP-M of 20.00 make 215.50. The offer is made
        // before the transaction opens.
        credito.oferecer(dados.idEmpresa, dados.idCliente, dados.nomeCliente, total, true);
    }
    // Points at a local object, so it is valid only during this run and is set back to null below.
    // lancar tests it for null before using it.
    m_credito = &credito;
    SqlConnection &c = *serverConnections().Conexao;
    bool gravado = false;
    try {
        SqlTransaction tx(c);
        processar();
        // The window is prepared before the commit but shown after it, so no row stays locked
        // while the user reads the message.
        TfrmMensagem janela;
        janela.lblMensagem->setText(QStringLiteral("PARCELAS REFINACIADAS COM SUCESSO !!!"));
        janela.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        janela.sLabel009Mens->setText(QStringLiteral("Modulo - Quitar/Amortizar Lote"));
        janela.BBOK->setVisible(true);
        tx.commit();
        // Set only once commit has returned: a commit that throws leaves it false, and then both
        // the credit and the caller are told that nothing was written.
        gravado = true;
        ModalRunner::exec(&janela);
    } catch (const SemControle &) {
        // The control row's failure was reported by its writer.
    } catch (const AbortError &) {
        // Told by the step that stopped (a closed cash, a refused row).
    } catch (const Error &e) {
        if (recusaOuConflito(e))
            Messages::warning(textoDaRecusa(e));
        else
            Messages::error(QStringLiteral("Erro no processo de refinanciamento:\n") + e.message()
                            + QStringLiteral("\nOperação abortada"));
    }
    credito.concluir(gravado);
    m_credito = nullptr;
    // Only a refinancing that was written counts as confirmed; the dialog closes either way.
    bConfirmar = gravado;
    Gauge->setVisible(false);
    accept();
}

// Posts one receipt and returns the part covered by the unidentified credit, which is not posted
// again. With 500.00 due and 200.00 covered, it posts 300.00 and returns 200.00. idMovimento and
// idCaixa are outputs for the payment row, which does not exist yet, so the caller registers the
// credit against it afterwards.
double TfLanctoARecRefinanciamento::lancar(double valor, int parcela, int idRefinanciamento,
                                           int &idMovimento, int &idCaixa)
{
    const double doCredito = m_credito ? m_credito->cobre(valor) : 0.0;
    if (doCredito > 0)
        m_credito->tomar(doCredito);
    valor = Format::roundHalfAway(valor - doCredito, 2);
    // Instalment 0 is the IGP-M one.
    const bool igpm = parcela == 0;
    const bool banco = rgTipoParam->itemIndex() == 1;
    const QDate pagamento = JvDBDateEditPagamento->date();
    const int usuario = FormSession::loggedUser().id;
    // Instalment 3 of 60 gives the lot text followed by " -PARC.3 DE 60"; the IGP-M one gives "
    // -PARC.0 DE 0".
    const QString documento =
        dados.quadraLote + QStringLiteral(" -PARC.") + QString::number(parcela)
        + QStringLiteral(" DE ") + QString::number(igpm ? 0 : dados.parcelaDe);
    idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(pagamento, dados.idEmpresa, usuario);
    // A cash movement is created for bank receipts too, with value 0, because the payment row
    // needs its id; the money itself then goes to the bank statement. The timestamp joins the
    // chosen receipt date to the current time, and the 50-character limit applies to prefix and
    // client name together.
    idMovimento = bankingData().VincularAOCaixa(
        usuario, dados.idEmpresa, postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber(),
        QDateTime(pagamento, businessClock().agora().time()),
        ((igpm ? QStringLiteral("IGP-M Aplicado.-") : QStringLiteral("Quitação Parc.-"))
         + dados.nomeCliente)
            .left(50),
        documento, QStringLiteral("C"), banco ? 0 : valor, 0);
    // A receipt wholly covered by the credit leaves valor at 0, so it gets no statement row and
    // the account's balances need no recalculation.
    if (!banco || valor <= 0)
        return doCredito;
    Lancar_Conta_Banco(valor,
                       (igpm ? QStringLiteral("IGP-M Aplicado./") : QStringLiteral("Quitação Parc./"))
                           + dados.nomeCliente,
                       igpm ? dados.quadraLote : documento, idRefinanciamento);
    const int conta = dblBancoConta->key().toInt();
    // A payment dated before days whose balances are saved changes every one of them.
    bankingData().RefazSaldoContaAPartirDe(conta, dados.idEmpresa, pagamento);
    return doCredito;
}

// Writes the credit on the account's statement, already marked as reconciled, and a second row
// tying it to the refinancing. The id is generated first because both rows need it. Description
// and document are cut to 80 and 30 characters.
void TfLanctoARecRefinanciamento::Lancar_Conta_Banco(double valor, const QString &descricao,
                                                     const QString &documento,
                                                     int idRefinanciamento)
{
    SqlConnection &c = *serverConnections().Conexao;
    const int id = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
    c.execute(QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, TIPO, DATA, ID_BANCO_CONTA, "
                             "ID_PLANO_CONTA, DESCRICAO, DOCUMENTO, NUM_CHEQUE, VALOR_CREDITO, "
                             "VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES (:pa0, 'C', :pa1, :pa2, "
                             ":pa3, :pa4, :pa5, 0, :pa6, 0, 'S', :pa7)"),
              {id, JvDBDateEditPagamento->date(), dblBancoConta->key().toInt(),
               postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber(), descricao.left(80),
               documento.left(30), valor, businessClock().agora()});
    c.execute(QStringLiteral(" INSERT INTO lancto_a_rec_refin_banco  (id_extrato, "
                             "id_refinanciamento) Values (:pa0, :pa1)"),
              {id, idRefinanciamento});
}

int TfLanctoARecRefinanciamento::BaixarParcela_Vencimento(double valor, double desconto,
                                                          int idReceber, int idMovimento,
                                                          int idCaixa, const QDate &vencimento)
{
    const int id = serverConnections().GenID(QStringLiteral("LANCAMENTO_A_RECEBER_PG"));
    const double saldo = Format::roundHalfAway(valor, 2);
    const double descontoCentavos = Format::roundHalfAway(desconto, 2);
    const double pago = Format::roundHalfAway(saldo - descontoCentavos, 2);
    // A zero instalment gets rate 0 instead of a division by zero.
    const double taxaDesconto =
        saldo != 0 ? Format::roundHalfAway(descontoCentavos / saldo * 100, 4) : 0.0;
    const QDate pagamento = JvDBDateEditPagamento->date();
    serverConnections().Conexao->execute(
        QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                       "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA, ID_CAIXA_MOVIMENTO, "
                       "PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, "
                       "TAXA_JUROS, VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, "
                       "VALOR_OUTROS, DIAS_PG) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, "
                       ":pa7, :pa8, :pa9, :pa10, :pa11, 0, 0, 0, 0, 0, 0, :pa12)"),
        {id, idReceber,
         dados.idEmpresa, dblTipoPagamento->key().toInt(), FormSession::loggedUser().id,
         idMovimento == 0 ? 0 : idCaixa, idMovimento,
         receivablesData().SelecionarLancamento_Receber_Cupom_PG_MAX(idReceber, dados.idEmpresa)
             + 1,
         pagamento, pago, taxaDesconto, descontoCentavos, DiasEntreDatas(vencimento, pagamento)});
    // The totals are recalculated only after the insert, so that they take in the new payment. If
    // that fails, the abort ends the whole refinancing rather than this payment alone.
    receivablesData().SelecionarLancamento_Receber_Cupom_PG(idReceber, dados.idEmpresa);
    if (!receivablesData().RecalcularTotaisLancamento_A_Receber(idReceber))
        abortSilently(); // reported by the update
    return id;
}

// Must run inside the caller's transaction: it holds row locks and signals failure only by
// throwing. The order matters. Balances are verified before the first write, instalments are
// copied before any is paid, and old rows are closed or deleted before the new series is numbered.
void TfLanctoARecRefinanciamento::processar()
{
    SqlConnection &c = *serverConnections().Conexao;
    const int usuario = FormSession::loggedUser().id;
    const bool banco = rgTipoParam->itemIndex() == 1;
    // The instalments the table was worked out from, paid now or replaced, as they stand now
    // and held until the refinancing commits: another workstation may have paid one since,
    // and the new series would then owe that part again.
    for (const DadosRefinanciamento::Aberta &a : dados.abertas) {
        double saldo = 0;
        try {
            saldo = ReceivableSettlement::travarSaldoReceber(a.id, dados.idEmpresa);
        } catch (const RecusaDaPostagem &) {
            saldo = 0; // settled meanwhile
        }
        // A refusal from the lock counts as balance 0, so an instalment settled elsewhere
        // meanwhile fails this comparison like one whose balance has changed.
        if (centavos(saldo) != centavos(a.saldo))
            throw RecusaDaPostagem(kParcelasAlteradas);
    }
    // The id returned is stored in every step that follows, so the control row has to come first;
    // without a valid id the run stops before touching any instalment.
    const int f = receivablesData().Grava_Controle_Refinanciamento(
        dados.idEmpresa, dados.idCliente, dados.numNota, dados.valorPresente, dados.parcelaApartir,
        dados.parcelaFimBaixa, dados.valorPago, dados.saldoDevedor, dados.parcelasRestantes,
        dados.coeficiente, dados.valorParcelasNovas, dados.primeiroVencto, usuario,
        banco ? QStringLiteral("B") : QStringLiteral("C"), dados.igpmAplicado);
    if (f <= 0)
        throw SemControle{};

    // The contract's open instalments as they stand before this run pays any of them.
    progresso(QStringLiteral("Aguarde... Backup dos lançamentos."));
    // The same column list serves both the INSERT and the SELECT, because arg() replaces every %1.
    // That keeps each copied value under its own column.
    const QString colunas = colunasReceberCopiadas();
    ClientDataSet *lista = receivablesData().cdsLancamento_A_Receber;
    QList<int> abertas;
    QString numDocumento;
    // The dataset is shared with other code, so its position is saved and restored around the
    // scan. It may hold other contracts, hence the NUM_NOTA test.
    if (lista->active()) {
        const auto marca = lista->bookmark();
        for (lista->first(); !lista->eof(); lista->next()) {
            if (lista->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger() != dados.numNota)
                continue;
            if (numDocumento.isNull())
                numDocumento = lista->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString();
            abertas << lista->fieldByName(QStringLiteral("ID"))->asInteger();
        }
        lista->gotoBookmark(marca);
    }
    // Each copy names the operation that had written its instalment, if one did: a boleto of
    // that one follows the chain to this refinancing's series.
    for (int id : abertas)
        c.execute(QStringLiteral("INSERT INTO LANCTO_A_REC_REFINAN (ID_LANCTO, %1, "
                                 "ID_REFINANCIAMENTO, ID_REFIN_ORIGEM) SELECT ID, %1, :pa0, "
                                 "NULLIF(ID_REFINANCIAMENTO, 0) FROM LANCAMENTO_A_RECEBER WHERE "
                                 "ID = :pa1 AND ID_EMPRESA = :pa2")
                      .arg(colunas),
                  {f, id, dados.idEmpresa});

    progresso(QStringLiteral("Aguarde... Verificando lançamentos."));
    for (const DadosRefinanciamento::Linha &linha : dados.baixa) {
        int idMovimento = 0, idCaixa = 0;
        // The posting receives amortizacao, while the payment row stores prestacao less juros.
        // Nothing here compares the two, so the table in dados must keep them equal for cash and
        // payments to agree.
        const double doCredito = lancar(linha.amortizacao, linha.parcela, f, idMovimento, idCaixa);
        const int idPagamento = BaixarParcela_Vencimento(linha.prestacao, linha.juros, linha.id,
                                                         idMovimento, idCaixa, linha.vencimento);
        if (doCredito > 0)
            m_credito->registrar(QStringLiteral("ID_LANCAMENTO_A_RECEBER_PG"), idPagamento,
                                 doCredito);
        progresso(QStringLiteral("Aguarde... Quitando parcelas."));
        Gauge->setValue(std::min(Gauge->value() + 1, Gauge->maximum()));
    }
    // The boundary between paid and replaced instalments. It is taken from the last line of baixa,
    // so those lines must be in ascending order: with 10 to 15 paid, 10 to 15 are marked as
    // settled and those from 16 on give way to the new series.
    const int ultima = dados.baixa.isEmpty() ? dados.parcelaFimBaixa : dados.baixa.last().parcela;

    c.execute(QStringLiteral(" UPDATE LANCAMENTO_A_RECEBER  SET IND_QUITADO = 'S'  "
                             ",ID_REFINANCIAMENTO = :pa0 Where ID_EMPRESA = :pa1 and ID_CLIENTE = "
                             ":pa2 and NUM_NOTA = :pa3 and PARCELA >= :pa4 and PARCELA <= :pa5"),
              {f, dados.idEmpresa, dados.idCliente, dados.numNota, dados.parcelaApartir, ultima});
    ReceivableSettlement::exigirAuditoria(clientSession().ExecutaSQLLog(
        usuario, QStringLiteral("U"),
        QStringLiteral("Quita parte parcelas e Refinancia Saldo Lote: ") + numDocumento,
        businessClock().agora(), QStringLiteral("Contas a Receber/Refinanciamento")));

    progresso(QStringLiteral("Aguarde... Apagando lançamentos futuros."));
    // An instalment the new series replaces that was paid in part keeps its payments: it is
    // closed at what was paid (its balance is in the new series) and marked with this
    // refinancing, whose undoing gives it back as it was. The unpaid ones go.
    for (const DadosRefinanciamento::Aberta &a : dados.abertas) {
        if (a.parcela <= ultima)
            continue;
        // Subtracting the open balance leaves the value equal to what was settled: 1000.00 with
        // 400.00 paid and 600.00 open becomes 400.00. The TOTAL_PAGO condition leaves unpaid rows
        // alone; the DELETE below takes those.
        c.execute(QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET VALOR = VALOR - %1, "
                                 "ID_REFINANCIAMENTO = :pa0, DATA_ALT = :pa1 WHERE ID = :pa2 AND "
                                 "ID_EMPRESA = :pa3 AND COALESCE(TOTAL_PAGO, 0) > 0")
                      .arg(ReceivablesData::saldoDaParcelaSql()),
                  {f, businessClock().agora(), a.id, dados.idEmpresa});
    }
    // The range starts at ultima itself, which was paid above, so only the TOTAL_PAGO test keeps
    // that row. The payment totals therefore have to be up to date before this statement runs.
    c.execute(QStringLiteral(" DELETE from LANCAMENTO_A_RECEBER  Where ID_EMPRESA = :pa0 and "
                             "ID_CLIENTE = :pa1 and NUM_NOTA = :pa2 and COALESCE(TOTAL_PAGO, 0) "
                             "<= 0  and PARCELA >= :pa3 "),
              {dados.idEmpresa, dados.idCliente, dados.numNota, ultima});
    ReceivableSettlement::exigirAuditoria(
        clientSession().ExecutaSQLLog(usuario, QStringLiteral("D"),
                                      QStringLiteral("Refinanciamento Lote: ") + numDocumento,
                                      businessClock().agora(),
                                      QStringLiteral("Contas a Receber/Excluir e Refinanciar")));

    progresso(QStringLiteral("Aguarde... Gerando novas parcelas."));
    GerarContasAReceber(f);
}

// Creates the new series and, if there is one, the IGP-M instalment, which is paid at once. Each
// row carries f, the refinancing's id. It must run after the old rows are deleted, since the
// numbering check looks at what the contract still has.
void TfLanctoARecRefinanciamento::GerarContasAReceber(int f)
{
    SqlConnection &c = *serverConnections().Conexao;
    const int usuario = FormSession::loggedUser().id;
    const QDate hoje = businessClock().agora().date();
    const QString mesAno = Format::formatDate(QStringLiteral("mm/yyyy"), hoje);
    const double valor = Format::roundHalfAway(dados.valorParcelasNovas, 2);
    int inicio = dados.numNovaParcela;
    // Ten instalments starting at 5 end at 14; starting at 1 they end at 10.
    int fim = inicio <= 1 ? dados.parcelasRestantes : dados.parcelasRestantes + inicio - 1;
    // The new series would read like an instalment the contract keeps (one paid in part and
    // closed, one paid ahead, or the paid range when the series is numbered from 1): it goes
    // on after the contract's last instalment, so that each instalment reads once.
    {
        QSqlQuery q = c.query(
            QStringLiteral("SELECT COALESCE(MAX(PARCELA), 0), COUNT(CASE WHEN PARCELA_DE = :pa3 "
                           "AND PARCELA BETWEEN :pa4 AND :pa3 THEN 1 END) FROM "
                           "LANCAMENTO_A_RECEBER WHERE NUM_NOTA = :pa0 AND ID_EMPRESA = :pa1 AND "
                           "ID_CLIENTE = :pa2"),
            {dados.numNota, dados.idEmpresa, dados.idCliente, fim, std::max(inicio, 1)});
        // On a clash the series keeps its length but moves past the highest existing number: if
        // that is 60 and ten instalments are due, they become 61 to 70, and PARCELA_DE becomes 70
        // with them.
        if (q.next() && q.value(1).toInt() > 0) {
            inicio = q.value(0).toInt() + 1;
            fim = q.value(0).toInt() + dados.parcelasRestantes;
        }
    }
    // Shared by the series and the IGP-M row, with values bound by position. The last two
    // parameters are the readjustment mark and IND_QUITADO, which is null for a new instalment and
    // 'S' for the IGP-M one.
    const QString insercao = QStringLiteral(
        "INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CLIENTE, "
        "ID_VENDEDOR, ID_CHEQUE_EXT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
        "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, "
        "TOTAL_OUTROS, TOTAL_DESCONTO, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO, INDICE_REAJUSTE, "
        "MES_ANO_REAJUSTE, ID_REFINANCIAMENTO, DATA_ALT, LT_ENTRADA, LT_REAJUSTE_IGPM, "
        "IND_QUITADO, GEROUBOLETO) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, 0, :pa5, 'L', :pa6, :pa7, "
        ":pa8, :pa9, :pa10, :pa11, :pa12, 0, 0, 0, 0, 0, 0, 0, 'N', :pa13, :pa14, :pa15, :pa16, "
        "'N', :pa17, :pa18, 'N')");
    // The new instalments are not boletos yet: the collection screen lists them to issue.
    QDate vencimento = dados.primeiroVencto;
    // Counts the new instalments from 1 whatever their printed number, and the readjustment mark
    // follows this count. In a series starting at 40, the thirteenth row is instalment 52 and is
    // the first marked, then 64, and so on up to count 241.
    int contador = 1;
    for (int p = inicio; p <= fim; ++p) {
        progresso(QStringLiteral("Aguarde... Gerando o Contas à Receber = Parcela: %1/%2")
                      .arg(p)
                      .arg(fim));
        // The date advances before the insert, so the first new instalment falls in the month
        // after dados.primeiroVencto.
        vencimento = ProcessaAnalisaDataFutura(dados.diaFixo, vencimento);
        // Every twelfth new instalment from the thirteenth carries the yearly readjustment.
        const bool reajuste = contador >= 13 && contador <= 241 && (contador - 1) % 12 == 0;
        // The last new instalment carries what the equal rounded ones leave of the debt.
        const double valorParcela = p == fim && dados.valorUltimaParcela > 0
                                        ? Format::roundHalfAway(dados.valorUltimaParcela, 2)
                                        : valor;
        // Three instalments with a regular value of 333.33 and a last value of 333.34 add up to
        // 1000.00. When no last value above zero is given, the final row takes the regular one.
        c.execute(insercao,
                  {serverConnections().GenID(QStringLiteral("LANCAMENTO_A_RECEBER")),
                   dados.idEmpresa, dblTipoDocumento->key().toInt(), dados.idCliente,
                   dados.idVendedor, usuario, dados.numNota, p, fim, hoje, vencimento, valorParcela,
                   dados.numDocumento, dados.indiceIGPM, mesAno, f, businessClock().agora(),
                   reajuste ? QStringLiteral("S") : QStringLiteral("N"), QVariant()});
        ++contador;
    }

    const double parcelaIGPM = Format::roundHalfAway(EditParcelaIGPM->value(), 2);
    if (parcelaIGPM <= 0)
        return;
    const int idIGPM = serverConnections().GenID(QStringLiteral("LANCAMENTO_A_RECEBER"));
    // The IGP-M row has its own document type, chosen in the combo box, unlike the series, which
    // uses dblTipoDocumento.
    const int tipo = m_tiposDocumento.value(cboxTipoDeDocumento->currentIndex());
    // Stored as instalment 0 of 0, issued and due today, and already marked as settled because its
    // payment follows right away. The row goes in first, since the payment refers to its id.
    c.execute(insercao, {idIGPM, dados.idEmpresa, tipo, dados.idCliente, dados.idVendedor, usuario,
                         dados.numNota, 0, 0, hoje, hoje, parcelaIGPM, dados.numDocumento,
                         dados.indiceIGPM, mesAno, f, businessClock().agora(), QStringLiteral("N"),
                         QStringLiteral("S")});
    int idMovimento = 0, idCaixa = 0;
    const double doCredito = lancar(parcelaIGPM, 0, f, idMovimento, idCaixa);
    // Paid in full with no discount. The whole value goes into the payment row even where the
    // credit covered part of it; that part is registered separately below.
    const int idPagamento =
        BaixarParcela_Vencimento(parcelaIGPM, 0, idIGPM, idMovimento, idCaixa, hoje);
    if (doCredito > 0)
        m_credito->registrar(QStringLiteral("ID_LANCAMENTO_A_RECEBER_PG"), idPagamento,
                             doCredito);
}
