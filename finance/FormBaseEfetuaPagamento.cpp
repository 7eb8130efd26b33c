/*
 * Runs the dialog that takes the payments closing a sale or a purchase, splitting the amount over
 * several payment types. Each amount typed is checked when the field loses focus, confirmed in a
 * question panel and added to a list in memory, from which the balance is worked out again. Once
 * the balance is covered, the list is written to the caller's payment table, and for a coupon its
 * totals go to the master table. The caller must set the amounts and the document key before
 * showing the dialog, because showing it resets all running totals. Two flags link the ways out:
 * one silences the field check while closing, the other tells a finished payment from a cancelled
 * one.
 */
#include "finance/FormBaseEfetuaPagamento.h"

#include "core/Money.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "data/ClientSession.h"

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString kInfo = QStringLiteral("Informação do Sistema");
const QString kMascara = QStringLiteral("#,###,###,##0.00");

QLabel *rotuloValor(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

// Qt makes buttons in a dialog auto-default, so Enter elsewhere could press one. Turning that off
// keeps Enter in a field from finishing or cancelling the payment.
QPushButton *botaoFechamento(const QString &texto, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Every amount passes through here before it is stored or compared, so that totals and typed
// values share the same two decimals: 10.567 becomes 10.56.
double TfFormBaseEfetuaPagamento::Corta(double valor)
{
    return TruncaValor(valor, 2);
}

// The two tables belong to the caller and must live as long as the dialog, which keeps plain
// pointers to them. They are not written to until the payment is finished, so cancelling before
// that leaves them as they were.
TfFormBaseEfetuaPagamento::TfFormBaseEfetuaPagamento(ClientDataSet *tabPagamentos,
                                                     ClientDataSet *tabMaster, QWidget *owner)
    : QDialog(owner), dsTabPagamentos(tabPagamentos), dsTabMaster(tabMaster)
{
    setObjectName(QStringLiteral("fFormBaseEfetuaPagamento"));
    setWindowTitle(QStringLiteral("Efetua Pagamento para Encerrar Venda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    // Holds the payments until the end. DINHEIRO records for each row whether it was cash when it
    // was taken, and DESCRICAO has room for 20 characters, which is why the type's text is
    // shortened on entry.
    cdsValores = new ClientDataSet(QStringLiteral("cdsValores"), this);
    cdsValores->declareFields(
        QStringLiteral("DESCRICAO string(20); VALOR float fmt(#,###,###,##0.00); ID integer; "
                       "DINHEIRO char(1)"));

    auto *resumo = gbResumo = new QGroupBox(QStringLiteral("Resumo da venda:"), this);
    auto *form = new QFormLayout(resumo);
    LTotalVenda = rotuloValor(resumo, "LTotalVenda");
    LDesconto = rotuloValor(resumo, "LDesconto");
    LCredito = rotuloValor(resumo, "LCredito");
    LAcrescimo = rotuloValor(resumo, "LAcrescimo");
    LTotalReceber = rotuloValor(resumo, "LTotalReceber");
    LTotalRecebido = rotuloValor(resumo, "LTotalRecebido");
    LTroco = rotuloValor(resumo, "LTroco");
    LSaldoRestante = rotuloValor(resumo, "LSaldoRestante");
    form->addRow(QStringLiteral("Total Venda:"), LTotalVenda);
    form->addRow(QStringLiteral("Desconto:"), LDesconto);
    form->addRow(QStringLiteral("Crédito do Cliente:"), LCredito);
    form->addRow(QStringLiteral("Acréscimo:"), LAcrescimo);
    form->addRow(QStringLiteral("Total a Receber:"), LTotalReceber);
    form->addRow(QStringLiteral("Total Recebido:"), LTotalRecebido);
    form->addRow(QStringLiteral("Troco:"), LTroco);
    form->addRow(QStringLiteral("Saldo Restante:"), LSaldoRestante);
    LTroco->setStyleSheet(QStringLiteral("color: #0040c0;"));
    LSaldoRestante->setStyleSheet(QStringLiteral("color: #c00000;"));

    gbEntrada = new QGroupBox(QStringLiteral("  Tipo de pagamento e valor :  "), this);
    auto *entrada = new QHBoxLayout(gbEntrada);
    ComboTipoPagamento = new LookupCombo(gbEntrada);
    ComboTipoPagamento->setObjectName(QStringLiteral("ComboTipoPagamento"));
    ComboTipoPagamento->setMinimumWidth(220);
    // A type typed that the list does not hold is refused there: keeping the type chosen
    // before would take the payment in a type the clerk never meant.
    ComboTipoPagamento->setRefuseUnknownTyping(true);
    EditValorPago = new QLineEdit(gbEntrada);
    EditValorPago->setObjectName(QStringLiteral("EditValorPago"));
    EditValorPago->setAlignment(Qt::AlignRight);
    EntryBehaviour::typedNumber(EditValorPago, 15, 2, QStringLiteral("Valor"));
    entrada->addWidget(ComboTipoPagamento, 2);
    entrada->addWidget(EditValorPago, 1);

    auto *gbGrid = new QGroupBox(QStringLiteral("Valores informados:"), this);
    auto *gridLayout = new QVBoxLayout(gbGrid);
    GridValores = new DataGrid(gbGrid);
    GridValores->setObjectName(QStringLiteral("GridValores"));
    GridValores->setReadOnly(true);
    gridLayout->addWidget(GridValores);
    // Lets the dialog see Delete and Enter before the grid handles them itself.
    GridValores->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("<a href=\"#\">F2-Fechamento Rápido</a>"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("<a href=\"#\">F5-Remover Valor</a>"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The links send the same key codes as the keyboard, so both ways run the same checks.
    Handlers::connect(Label1, &QLabel::linkActivated, this, [this] { FormKeyDown(Qt::Key_F2); });
    Handlers::connect(Label2, &QLabel::linkActivated, this, [this] { FormKeyDown(Qt::Key_F5); });

    botaoConfirma = botaoFechamento(QStringLiteral("&Finaliza (F12)"), this, "botaoConfirma");
    BotaoCancela = botaoFechamento(QStringLiteral("  Ca&ncela (ESC)"), this, "BotaoCancela");

    PanelPergunta = new QWidget(this);
    PanelPergunta->setObjectName(QStringLiteral("PanelPergunta"));
    PanelPergunta->setAutoFillBackground(true);
    PanelPergunta->setStyleSheet(QStringLiteral("#PanelPergunta { background: #ffffc0; }"));
    auto *pergunta = new QHBoxLayout(PanelPergunta);
    LabelPergunta = new QLabel(QStringLiteral("Pergunta..."), PanelPergunta);
    LabelPergunta->setObjectName(QStringLiteral("LabelPergunta"));
    botaoSim = botaoFechamento(QStringLiteral("&Sim"), PanelPergunta, "botaoSim");
    botaoNao = botaoFechamento(QStringLiteral("&Não"), PanelPergunta, "botaoNao");
    // The question and the closing are answered with Enter on the button that has the focus.
    for (QPushButton *b : {botaoSim, botaoNao})
        b->setAutoDefault(true);
    pergunta->addWidget(LabelPergunta, 1);
    pergunta->addWidget(botaoSim);
    pergunta->addWidget(botaoNao);
    // The question is a panel inside the dialog, not a separate window, and its visibility also
    // serves as state: while it is up, leaving the value field starts no new check.
    PanelPergunta->hide();

    PanelFim = new QWidget(this);
    PanelFim->setObjectName(QStringLiteral("PanelFim"));
    PanelFim->setAutoFillBackground(true);
    PanelFim->setStyleSheet(QStringLiteral("#PanelFim { background: #c0ffc0; }"));
    auto *fim = new QHBoxLayout(PanelFim);
    auto *sair = new QLabel(QStringLiteral("Sair da Tela"), PanelFim);
    btnFimSair = botaoFechamento(QStringLiteral("Finalizar e Fechar "), PanelFim, "btnFimSair");
    btnFimSair->setAutoDefault(true);
    fim->addWidget(sair, 1);
    fim->addWidget(btnFimSair);
    PanelFim->hide();

    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(gbEntrada);
    esquerda->addWidget(gbGrid, 1);
    auto *dicas = new QHBoxLayout;
    dicas->addWidget(Label1);
    dicas->addWidget(Label2);
    dicas->addStretch(1);
    esquerda->addLayout(dicas);
    topo->addLayout(esquerda, 3);
    topo->addWidget(resumo, 2);
    principal->addLayout(topo, 1);
    principal->addWidget(PanelPergunta);
    principal->addWidget(PanelFim);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(botaoConfirma);
    botoes->addWidget(BotaoCancela);
    principal->addLayout(botoes);
    resize(720, 420);

    // Leaving the field is what submits a value; no button does it.
    Handlers::onFocusOut(EditValorPago, [this] {
        // Leaving towards the question panel or by cancelling is no value confirmation.
        if (!PanelPergunta->isVisible() && isVisible() && !m_fechado)
            EditValorPagoExit();
    });
    QObject::connect(ComboTipoPagamento, &LookupCombo::typedNotFound, this,
                     [this](const QString &digitado) {
                         Handlers::run([&] {
                             Messages::warning(tipoNaoListado(digitado));
                             ComboTipoPagamento->setFocus();
                         });
                     });
    Handlers::connect(botaoSim, &QPushButton::clicked, this, [this] { botaoSimClick(); });
    Handlers::connect(botaoNao, &QPushButton::clicked, this, [this] { botaoNaoClick(); });
    Handlers::connect(botaoConfirma, &QPushButton::clicked, this, [this] { botaoConfirmaClick(); });
    Handlers::connect(BotaoCancela, &QPushButton::clicked, this, [this] { CancelaOperacao(); });
    // Only closes the dialog: by the time this button can be seen, the payment has already been
    // written.
    Handlers::connect(btnFimSair, &QPushButton::clicked, this, [this] { accept(); });
    installEnterAsTab(this);
}

TfFormBaseEfetuaPagamento::~TfFormBaseEfetuaPagamento()
{
    Handlers::retire(this);
}

// A spontaneous show event comes from the window system, for example when the window is restored
// after being minimised. Starting again then would wipe the payments already entered, so only a
// show made by the program resets the dialog.
void TfFormBaseEfetuaPagamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    Handlers::run([this] {
        FormShow();
        FormActivate();
    });
}

QString TfFormBaseEfetuaPagamento::tipoNaoListado(const QString &digitado) const
{
    return QStringLiteral("Atenção...\rNenhum Tipo de Pagamento da lista começa com \"%1\".\r"
                          "Escolha um dos tipos da lista.")
        .arg(digitado);
}

void TfFormBaseEfetuaPagamento::FormShow()
{
    // Each document's dialog fills the payment-type list with the types it offers.
}

// Starts a payment from zero. With a total of 100, a surcharge of 5, a discount of 10 and a credit
// of 20, the amount due is 100 + 5 - 10 - 20 = 75, which is also the first balance and the value
// suggested.
void TfFormBaseEfetuaPagamento::FormActivate()
{
    ValorRecebido = 0;
    Troco = 0;
    ValorAReceber = Corta(TotalVenda + Acrescimo - Desconto - Credito);
    SaldoRestante = ValorAReceber;
    // Cancelled is the starting assumption, so closing the window without finishing needs no
    // special handling.
    CupomCancelado = true;
    m_fechado = false;
    m_finalizado = false;
    // No amount has been confirmed yet; -1 cannot match a value accepted by the field check.
    m_valorPerguntado = -1;
    AtualizaLabelsValores();
    preencheValorPago();
    TelaPadrao();
    ComboTipoPagamento->setFocus();
}

// Gives the dialog an empty list. One left open by an earlier showing is closed first, so that old
// payments do not carry over. ID and DINHEIRO stay in the list for later use but are hidden from
// the grid.
void TfFormBaseEfetuaPagamento::TelaPadrao()
{
    if (cdsValores->active())
        cdsValores->close();
    cdsValores->createDataSet();
    cdsValores->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    cdsValores->fieldByName(QStringLiteral("VALOR"))->setDisplayLabel(QStringLiteral("Valor"));
    cdsValores->fieldByName(QStringLiteral("ID"))->setVisible(false);
    cdsValores->fieldByName(QStringLiteral("DINHEIRO"))->setVisible(false);
    GridValores->setDataSet(cdsValores);
    GridValores->setColumnWidth(0, 130);
}

void TfFormBaseEfetuaPagamento::AtualizaLabelsValores()
{
    LTotalVenda->setText(Format::formatFloat(kMascara, TotalVenda));
    LDesconto->setText(Format::formatFloat(kMascara, Desconto));
    LCredito->setText(Format::formatFloat(kMascara, Credito));
    // Shown only where the document uses a credit.
    if (auto *form = qobject_cast<QFormLayout *>(LCredito->parentWidget()->layout()))
        form->setRowVisible(LCredito, Credito != 0);
    LAcrescimo->setText(Format::formatFloat(kMascara, Acrescimo));
    LTotalReceber->setText(Format::formatFloat(kMascara, ValorAReceber));
    LTotalRecebido->setText(Format::formatFloat(kMascara, ValorRecebido));
    LTroco->setText(Format::formatFloat(kMascara, Troco));
    // An overpaid balance is negative; it reads as zero because the excess already appears as
    // change.
    LSaldoRestante->setText(Format::formatFloat(kMascara, SaldoRestante > 0 ? SaldoRestante : 0));
}

// Works out the balance from the rows in the list, not from ValorRecebido, so it follows what will
// really be written. With 75 due and rows of 50 and 30 it is -5: negative means overpaid. The
// bookmark puts the cursor back on the row it was on before the sum.
void TfFormBaseEfetuaPagamento::VerificaSaldoRestante()
{
    double soma = 0;
    if (cdsValores->active()) {
        const auto marca = cdsValores->bookmark();
        for (cdsValores->first(); !cdsValores->eof(); cdsValores->next())
            soma += cdsValores->fieldByName(QStringLiteral("VALOR"))->asFloat();
        cdsValores->gotoBookmark(marca);
    }
    SaldoRestante = Corta(ValorAReceber - soma);
    AtualizaLabelsValores();
}

// Suggests the open balance, so that accepting it settles the rest: 75 due and 50 paid suggests
// 25. The mask has no thousands separator, unlike the labels, since this text is read back as a
// number.
void TfFormBaseEfetuaPagamento::preencheValorPago()
{
    EditValorPago->setText(SaldoRestante > 0 ? Format::formatFloat(QStringLiteral("0.00"), SaldoRestante)
                                             : Format::formatFloat(QStringLiteral("0.00"), 0));
}

// Text that is not a number counts as zero, which the field check refuses along with real zeros
// and negative values.
double TfFormBaseEfetuaPagamento::valorDigitado() const
{
    bool ok = false;
    const double v = Format::typedValue(EditValorPago->text().trimmed(), &ok);
    return ok ? v : 0;
}

// A type counts as cash if it adds to the till and does not call the external cheque registration.
// Both marks are read from the entry now chosen, so the answer changes with the combo.
bool TfFormBaseEfetuaPagamento::tipoEmDinheiro() const
{
    auto marcado = [this](const char *coluna) {
        return ComboTipoPagamento->listValue(QString::fromLatin1(coluna)).toString().trimmed()
               == QLatin1String("S");
    };
    return marcado("SOMAR_CAIXA") && !marcado("CHAMA_CAD_CHEQUE_EXTERNO");
}

// Reads the rows by index instead of moving the cursor, so the selected row stays put. It relies
// on the mark stored with each row, not on the type now chosen.
double TfFormBaseEfetuaPagamento::dinheiroRecebido() const
{
    double soma = 0;
    if (!cdsValores->active())
        return 0;
    Field *valor = cdsValores->fieldByName(QStringLiteral("VALOR"));
    Field *dinheiro = cdsValores->fieldByName(QStringLiteral("DINHEIRO"));
    for (int r = 0; r < cdsValores->recordCount(); ++r)
        if (cdsValores->valueAt(r, dinheiro).toString() == QLatin1String("S"))
            soma += cdsValores->valueAt(r, valor).toDouble();
    return Corta(soma);
}

// Refuses a value whose change would exceed the cash received, counting the new value if it is
// cash too. With 100 due and 60 already received in cash, 70 by card leaves 30 of change and
// passes. Had the 60 come by card, there would be no cash to give back, so the 70 is refused and
// the message offers at most 100 - 60 + 0 = 40.
bool TfFormBaseEfetuaPagamento::trocoDoDinheiro(double digitado)
{
    const double valor = Corta(digitado);
    const double troco = std::max(0.0, Corta(ValorRecebido + valor - ValorAReceber));
    const bool dinheiro = tipoEmDinheiro();
    const double emDinheiro = Corta(dinheiroRecebido() + (dinheiro ? valor : 0));
    // Compared in cents: the amounts are cut to two decimals.
    if (troco <= 0 || std::llround(troco * 100) <= std::llround(emDinheiro * 100))
        return true;
    const QString reais = QStringLiteral("R$ #,##0.00");
    const QString tipo = ComboTipoPagamento->currentText().trimmed();
    // What the type can take: the balance, plus the money already received to give change from.
    const double maximo = Corta(ValorAReceber - ValorRecebido + dinheiroRecebido());
    Messages::warning(QStringLiteral("Atenção...\rO troco só pode ser dado do dinheiro recebido.\r"
                                     "%1 em %2 deixaria %3 de troco, e o dinheiro recebido é de "
                                     "%4.\rInforme no máximo %5 em %2.")
                          .arg(Format::formatFloat(reais, valor), tipo,
                               Format::formatFloat(reais, troco),
                               Format::formatFloat(reais, emDinheiro),
                               Format::formatFloat(reais, maximo)));
    return false;
}

// Asks before accepting a value that leaves more change than kTrocoParaPerguntar, to catch slips
// such as a digit too many. The confirmed amount is remembered, so the same value is not asked
// about again when the question panel is answered; a different value is.
bool TfFormBaseEfetuaPagamento::confirmaTrocoAlto(double digitado)
{
    const double valor = Corta(digitado);
    const double troco = std::max(0.0, Corta(ValorRecebido + valor - ValorAReceber));
    if (troco <= kTrocoParaPerguntar || valor == m_valorPerguntado)
        return true;
    const QString reais = QStringLiteral("R$ #,##0.00");
    if (!Messages::confirm(QStringLiteral("Atenção...\rO valor recebido está muito acima do total: "
                                          "%1 em %2 para receber %3 deixa %4 de troco.\r"
                                          "Confirma o valor recebido?")
                               .arg(Format::formatFloat(reais, valor),
                                    ComboTipoPagamento->currentText().trimmed(),
                                    Format::formatFloat(reais, ValorAReceber - ValorRecebido),
                                    Format::formatFloat(reais, troco)),
                           QStringLiteral("Troco")))
        return false;
    m_valorPerguntado = valor;
    return true;
}

// Checks the value in order of what must be known first: the type, a positive amount, something
// still to pay, then the change. Nothing is stored here; passing all the checks only brings up the
// question.
void TfFormBaseEfetuaPagamento::EditValorPagoExit()
{
    if (ComboTipoPagamento->currentText().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rAntes do valor selecione o Tipo de Pagamento."));
        ComboTipoPagamento->setFocus();
        return;
    }
    if (valorDigitado() <= 0) {
        Messages::information(QStringLiteral("Valor não pode ser menor ou igual a zero."), kInfo);
        EditValorPago->clear();
        ComboTipoPagamento->setFocus();
        return;
    }
    // The balance is brought up to date before it is tested, as the decision below depends on it.
    VerificaSaldoRestante();
    if (SaldoRestante < 0) {
        Messages::information(m_compra ? QStringLiteral("Todos os valores já foram pagos. Finalize a compra.")
                                        : QStringLiteral("Todos os valores já foram recebidos. Finalize a venda."),
                              kInfo);
        return;
    }
    if (!trocoDoDinheiro(valorDigitado())) {
        // The refused value is replaced by the open balance, and focus goes to the type, since
        // another type may be able to take it.
        preencheValorPago();
        ComboTipoPagamento->setFocus();
        return;
    }
    if (!confirmaTrocoAlto(valorDigitado())) {
        // Here the amount itself is in doubt, so it stays in the field, selected, to be typed
        // over.
        EditValorPago->setFocus();
        EditValorPago->selectAll();
        return;
    }
    LabelPergunta->setText(QStringLiteral("Confirma forma de pagamento e valor?"));
    PanelPergunta->show();
    PanelPergunta->raise();
    botaoSim->setFocus();
}

// Records the payment. The quick closing also comes here directly, without the field check, so the
// rules on change have to be applied in this method as well.
void TfFormBaseEfetuaPagamento::botaoSimClick()
{
    const double digitado = valorDigitado();
    // The value may have been typed again while the question was up.
    if (!trocoDoDinheiro(digitado)) {
        PanelPergunta->hide();
        preencheValorPago();
        ComboTipoPagamento->setFocus();
        return;
    }
    if (!confirmaTrocoAlto(digitado)) {
        PanelPergunta->hide();
        EditValorPago->setFocus();
        EditValorPago->selectAll();
        return;
    }
    // The confirmation covered this payment only; the same amount entered again must be asked
    // about anew.
    m_valorPerguntado = -1;
    const bool dinheiro = tipoEmDinheiro();
    cdsValores->append();
    cdsValores->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(ComboTipoPagamento->currentText().left(20));
    cdsValores->fieldByName(QStringLiteral("VALOR"))->setAsFloat(Corta(digitado));
    cdsValores->fieldByName(QStringLiteral("ID"))->setValue(ComboTipoPagamento->key());
    // The mark is frozen with the row, because the combo will show another type by the time the
    // cash is added up.
    cdsValores->fieldByName(QStringLiteral("DINHEIRO"))
        ->setAsString(dinheiro ? QStringLiteral("S") : QStringLiteral("N"));
    cdsValores->post();
    // With 75 due and 50 received, a further 30 makes 80 received and 5 of change.
    ValorRecebido = Corta(ValorRecebido + digitado);
    Troco = std::max(0.0, Corta(ValorRecebido - ValorAReceber));
    VerificaSaldoRestante();
    PanelPergunta->hide();
    preencheValorPago();
    gbEntrada->setEnabled(true);
    ComboTipoPagamento->setFocus();
    // Covering the amount due finishes at once, without the confirmation that the finish button
    // asks for.
    if (SaldoRestante <= 0)
        FinalizaVenda();
}

// Nothing is recorded, and the typed value stays in the field for correction.
void TfFormBaseEfetuaPagamento::botaoNaoClick()
{
    PanelPergunta->hide();
    ComboTipoPagamento->setFocus();
}

void TfFormBaseEfetuaPagamento::GridValoresKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ComboTipoPagamento->setFocus();
        return;
    }
    if (key != Qt::Key_Delete || cdsValores->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja remover o valor selecionado?"), QStringLiteral("Remover ")))
        return;
    // The amount is read from the row about to go, so it must be subtracted before the record is
    // deleted.
    ValorRecebido = Corta(ValorRecebido - cdsValores->fieldByName(QStringLiteral("VALOR"))->asFloat());
    Troco = std::max(0.0, Corta(ValorRecebido - ValorAReceber));
    cdsValores->deleteRecord();
    VerificaSaldoRestante();
    preencheValorPago();
    ComboTipoPagamento->setFocus();
}

// Takes the value in the field, filled with the open balance beforehand, as a single payment.
// Calling the "yes" step directly skips the question panel but not the checks on change.
void TfFormBaseEfetuaPagamento::FechamentoRapido()
{
    // The whole amount goes to the type chosen: none chosen (a type typed was refused) is
    // asked for, as leaving the value is.
    if (ComboTipoPagamento->currentText().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\rAntes do valor selecione o Tipo de Pagamento."));
        ComboTipoPagamento->setFocus();
        return;
    }
    botaoSimClick();
}

QString TfFormBaseEfetuaPagamento::finalizar() const
{
    return m_compra ? QStringLiteral("Finalizar compra") : QStringLiteral("Finalizar venda");
}

// Turns the dialog into its purchase form. Only captions and messages change; the sums and the
// writing stay the same. It needs the summary box already built, as it finds each caption through
// the value label in the same form row.
void TfFormBaseEfetuaPagamento::TextosDaCompra()
{
    m_compra = true;
    gbResumo->setTitle(QStringLiteral("Resumo da compra:"));
    auto *form = qobject_cast<QFormLayout *>(gbResumo->layout());
    const std::pair<QLabel *, const char *> textos[] = {
        {LTotalVenda, "Total Compra:"}, {LTotalReceber, "Total a Pagar:"}, {LTotalRecebido, "Total Pago:"}};
    for (const auto &[campo, texto] : textos)
        if (auto *rotulo = qobject_cast<QLabel *>(form->labelForField(campo)))
            rotulo->setText(QString::fromUtf8(texto));
}

// Receives keys from the keyboard and from the two links. F12 and Escape press the buttons instead
// of calling their methods, so a disabled button also blocks its key.
void TfFormBaseEfetuaPagamento::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        // Quick closing puts everything on one type, so it is offered only while no payment is in
        // the list.
        if (cdsValores->isEmpty()) {
            if (Messages::confirm(QStringLiteral("Confirma valores e encerra %1 por fechamento rápido?")
                                      .arg(m_compra ? QStringLiteral("compra") : QStringLiteral("venda")),
                                  finalizar()))
                FechamentoRapido();
        } else {
            Messages::information(
                QStringLiteral("Já existem valores informados. Impossível utilizar Fechamento Rápido."), kInfo);
            ComboTipoPagamento->setFocus();
        }
        break;
    case Qt::Key_F12:
        botaoConfirma->click();
        break;
    case Qt::Key_Escape:
        BotaoCancela->click();
        break;
    case Qt::Key_F5:
        if (!cdsValores->isEmpty()) {
            // F5 removes nothing by itself: it moves to the grid, where Delete removes the
            // selected row.
            GridValores->setFocus();
        } else {
            Messages::information(QStringLiteral("Não existem valores informados para serem removidos."), kInfo);
            ComboTipoPagamento->setFocus();
        }
        break;
    default:
        break;
    }
}

void TfFormBaseEfetuaPagamento::botaoConfirmaClick()
{
    // Provisional until the payment is really finished: if the dialog closes without that, done()
    // sets it back to cancelled.
    CupomCancelado = false;
    VerificaSaldoRestante();
    if (SaldoRestante > 0) {
        Messages::information(QStringLiteral("Valores informados não são suficientes para finalizar a %1.")
                                  .arg(m_compra ? QStringLiteral("compra") : QStringLiteral("venda")),
                              kInfo);
        ComboTipoPagamento->setFocus();
        return;
    }
    if (Messages::confirm(QStringLiteral("Deseja finalizar a %1?")
                              .arg(m_compra ? QStringLiteral("compra") : QStringLiteral("venda")),
                          finalizar()))
        FinalizaVenda();
}

// Writes the result to the caller's tables: the master first if rows are to be applied at once,
// then one payment row for each entry in the list. Without bAplicarLinhas the payment rows are
// only posted here.
void TfFormBaseEfetuaPagamento::FinalizaVenda()
{
    if (!dsTabMaster->isEditing())
        dsTabMaster->edit();
    if (bAplicarLinhas) {
        dsTabMaster->post();
        dsTabMaster->applyUpdates(0);
    }
    if (!dsTabPagamentos->active())
        dsTabPagamentos->open();
    const QDate hoje = QDate::currentDate();
    for (cdsValores->first(); !cdsValores->eof(); cdsValores->next()) {
        dsTabPagamentos->append();
        // The company is filled only where the payment table has such a column, hence findField
        // with a test instead of fieldByName.
        if (Field *empresa = dsTabPagamentos->findField(QStringLiteral("ID_EMPRESA")))
            empresa->setAsInteger(clientSession().idEmpresa_DM);
        // sID names the column that ties a payment to its document, so this one method can serve
        // tables with different keys.
        dsTabPagamentos->fieldByName(sID)->setAsInteger(IdVenda);
        dsTabPagamentos->fieldByName(QStringLiteral("ID_TIPOPAGAMENTO"))
            ->setAsInteger(cdsValores->fieldByName(QStringLiteral("ID"))->asInteger());
        // The amount received is stored in full, change included: 100 in cash for 75 due gives a
        // payment of 100, and a coupon's master then shows 25 as TROCO.
        dsTabPagamentos->fieldByName(QStringLiteral("VALOR"))
            ->setAsFloat(cdsValores->fieldByName(QStringLiteral("VALOR"))->asFloat());
        dsTabPagamentos->fieldByName(QStringLiteral("DATA"))->setValue(hoje);
        dsTabPagamentos->post();
        if (bAplicarLinhas)
            dsTabPagamentos->applyUpdates(0);
    }
    // Totals are written only for a coupon. The master may have left edit mode through the post
    // above, so it is put back into it if needed.
    if (sID == QLatin1String("IDCUPOM")) {
        if (!dsTabMaster->isEditing())
            dsTabMaster->edit();
        dsTabMaster->fieldByName(QStringLiteral("VALORFINAL"))->setAsFloat(ValorAReceber);
        dsTabMaster->fieldByName(QStringLiteral("VALORRECEBIDO"))->setAsFloat(ValorRecebido);
        dsTabMaster->fieldByName(QStringLiteral("TROCO"))->setAsFloat(Troco);
        dsTabMaster->post();
    }
    CupomCancelado = false;
    // Set before accept(), which leads to done(), where m_finalizado decides whether the document
    // counts as cancelled.
    m_fechado = true;
    m_finalizado = true;
    // With change to give, the dialog stays open so that the amount can still be read while
    // handing it over; otherwise it closes at once.
    if (Troco > 0) {
        PanelPergunta->hide();
        PanelFim->show();
        PanelFim->raise();
        btnFimSair->setFocus();
    } else {
        accept();
    }
}

void TfFormBaseEfetuaPagamento::CancelaOperacao()
{
    CupomCancelado = true;
    // Set before closing, so that the value field losing focus raises no warning on the way out.
    m_fechado = true;
    reject();
}

void TfFormBaseEfetuaPagamento::FormClose()
{
    if (cdsValores->active())
        cdsValores->close();
}

// The base class turns closing the window into a rejection, so this path ends in done() like the
// others.
void TfFormBaseEfetuaPagamento::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}

// Every way out passes here: accepting, cancelling and closing the window. The list is closed
// before the base class ends the dialog, so the payments cannot be read from it afterwards.
void TfFormBaseEfetuaPagamento::done(int result)
{
    // Only finishing ends the dialog as not cancelled, also after a refused "Finaliza".
    if (!m_finalizado)
        CupomCancelado = true;
    m_fechado = true;
    Handlers::run([this] { FormClose(); });
    QDialog::done(result);
}

void TfFormBaseEfetuaPagamento::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Escape must be caught here: QDialog would reject the dialog itself and bypass the cancel
    // button.
    if (key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_F12 || key == Qt::Key_Escape) {
        Handlers::run([this, key] { FormKeyDown(key); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true keeps the grid from acting on the same key a second time; other keys still reach
// it for normal movement.
bool TfFormBaseEfetuaPagamento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridValores && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
            Handlers::run([this, key] { GridValoresKeyDown(key); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
