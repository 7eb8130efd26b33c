/*
 * Runs the dialog that renegotiates a range of a contract's instalments. Leaving either end of the
 * range recounts the instalments and sums what they still owe, with fine and interest on the
 * overdue ones; that sum is the base of both calculations. CalcularPelaTaxa turns a rate into an
 * instalment, and CalcularPelaParcela turns an instalment into a rate. bbGravarClick asks for a
 * collection company, a finished calculation and the user's confirmation before it passes the
 * figures to RenegociarVencimentos, and closes the form only on success. bbImpressaoClick prints
 * the figures on the screen without saving them.
 */
#include "verticals/lots/RenegociarDivida.h"

#include "core/Money.h"
#include "verticals/lots/LoteContrato.h"
#include "verticals/lots/LotesReceber.h"
#include "verticals/lots/RelComprovanteValorPresente.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "platform/ui/EntryBehaviour.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

const QString kSemCobranca =
    QStringLiteral("Atenção...\nNão existe empresa de cobrança cadastradas para a Empresa corrente.");

using LotesReceber::receber;

} // namespace

TfRenegociarDivida::TfRenegociarDivida(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fRenegociarDivida"));
    setWindowTitle(QStringLiteral("Renegociação"));
    LMensagem->setText(QStringLiteral("Renegociação de Dívida"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *contrato = new QGroupBox(corpo);
    LoteContrato::Legendas legendas;
    legendas.cliente = "Cliente:";
    legendas.empreendimento = "Empreendimento:";
    legendas.lote = "Lote:";
    // The returned grid is used again for lblParcelaDe on row 3, so the rows that montar fills
    // have to stay above it.
    QGridLayout *gc =
        LoteContrato::montar(contrato, lblCliente, lblEmpreendimento, lblQuadra, lblLote, legendas);
    lblParcelaDe = nomeado(new QLabel(contrato), "lblParcelaDe");
    lblParcelaDe->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    gc->addWidget(lblParcelaDe, 3, 0, 1, 4);
    layout->addWidget(contrato);

    auto *valores = new QGroupBox(corpo);
    auto *gv = new QGridLayout(valores);
    // Read-only edits hold figures the form is given or works out; the user types in the others.
    // The rate is created with six decimals, the amounts with two.
    auto decimal = [valores](const char *nome, int casas, bool somenteLeitura) {
        auto *e = nomeado(new DecimalEdit(valores, casas), nome);
        e->setReadOnly(somenteLeitura);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
        return e;
    };
    auto inteiro = [valores](const char *nome, bool somenteLeitura) {
        auto *e = nomeado(new QLineEdit(QStringLiteral("0"), valores), nome);
        EntryBehaviour::typedWholeNumber(e, 0, 9999);
        e->setReadOnly(somenteLeitura);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(70);
        return e;
    };
    EditSaldoRestante = decimal("EditSaldoRestante", 2, true);
    EditValorParcela = decimal("EditValorParcela", 2, true);
    EditParcelaApartir = inteiro("EditParcelaApartir", false);
    EditParcelaAte = inteiro("EditParcelaAte", false);
    // The base of both calculations. FormShow starts it with the whole remaining balance, and
    // CalcularSaldoPeriodo replaces it once an end of the range is left.
    EditSaldoRestantePeriodoParcela = decimal("EditSaldoRestantePeriodoParcela", 2, true);
    EditQtdParcelasPeriodo = inteiro("EditQtdParcelasPeriodo", true);
    EditQtdParcelasRenegociar = inteiro("EditQtdParcelasRenegociar", false);
    EditTaxaDeJuros = decimal("EditTaxaDeJuros", 6, false);
    edtHonorarios = decimal("edtHonorarios", 2, false);
    edtDespesasCobranca = decimal("edtDespesasCobranca", 2, false);
    edtPrimeiroVencto = nomeado(new QDateEdit(valores), "edtPrimeiroVencto");
    edtPrimeiroVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtPrimeiroVencto->setCalendarPopup(true);
    // Editable, because a typed instalment is the starting point of CalcularPelaParcela. The total
    // below is read-only, since it follows from the other figures.
    edtParcelaCalculada = decimal("edtParcelaCalculada", 2, false);
    edtTotalRenegociado = decimal("edtTotalRenegociado", 2, true);
    lblValorJuros = nomeado(new QLabel(valores), "lblValorJuros");
    lblSomaAPartir = nomeado(
        new QLabel(QStringLiteral("A partir desta parcela |Saldo Financiado : :"), valores),
        "lblSomaAPartir");
    dblEmpresa_Cobranca = nomeado(new LookupCombo(valores), "dblEmpresa_Cobranca");
    dblEmpresa_Cobranca->setMinimumWidth(300);

    auto rotulo = [valores](const QString &t) { return new QLabel(t, valores); };
    // The grid row being filled. The increment sits on the last widget of each row, so a widget
    // added after it falls on the next row.
    int l = 0;
    gv->addWidget(rotulo(QStringLiteral("Saldo Restante a Pagar :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditSaldoRestante, l++, 1);
    gv->addWidget(rotulo(QStringLiteral("Valor Parcela Atual:")), l, 0, Qt::AlignRight);
    gv->addWidget(EditValorParcela, l++, 1);
    gv->addWidget(rotulo(QStringLiteral("A partir da \"Pacela\" :")), l, 0, Qt::AlignRight);
    {
        auto *faixa = new QHBoxLayout;
        faixa->addWidget(EditParcelaApartir);
        faixa->addWidget(rotulo(QStringLiteral("até :")));
        faixa->addWidget(EditParcelaAte);
        faixa->addWidget(lblSomaAPartir);
        faixa->addStretch(1);
        gv->addLayout(faixa, l++, 1, 1, 3);
    }
    gv->addWidget(rotulo(QStringLiteral("Saldo Restante Período Parc :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditSaldoRestantePeriodoParcela, l, 1);
    gv->addWidget(rotulo(QStringLiteral("Qtd. Parcelas:")), l, 2, Qt::AlignRight);
    gv->addWidget(EditQtdParcelasPeriodo, l++, 3);
    gv->addWidget(rotulo(QStringLiteral("Qtd. parcelas à renegociar :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditQtdParcelasRenegociar, l, 1);
    gv->addWidget(rotulo(QStringLiteral(" x ")), l++, 2);
    gv->addWidget(rotulo(QStringLiteral("Taxa Juros a.m. :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditTaxaDeJuros, l, 1);
    gv->addWidget(rotulo(QStringLiteral(" % ")), l, 2);
    gv->addWidget(lblValorJuros, l++, 3);
    gv->addWidget(rotulo(QStringLiteral("Valor Honorários:")), l, 0, Qt::AlignRight);
    gv->addWidget(edtHonorarios, l, 1);
    gv->addWidget(rotulo(QStringLiteral("<- Valor individual parcela")), l++, 2, 1, 2);
    gv->addWidget(rotulo(QStringLiteral("Despesas Cobrança:")), l, 0, Qt::AlignRight);
    gv->addWidget(edtDespesasCobranca, l, 1);
    gv->addWidget(rotulo(QStringLiteral("<- Valor individual parcela")), l++, 2, 1, 2);
    gv->addWidget(rotulo(QStringLiteral("Primeiro Vencimento para:")), l, 0, Qt::AlignRight);
    gv->addWidget(edtPrimeiroVencto, l++, 1);
    gv->addWidget(rotulo(QStringLiteral("Valor por Parcela :")), l, 0, Qt::AlignRight);
    gv->addWidget(edtParcelaCalculada, l++, 1);
    gv->addWidget(rotulo(QStringLiteral("Valor total renegociado :")), l, 0, Qt::AlignRight);
    gv->addWidget(edtTotalRenegociado, l++, 1);
    gv->addWidget(rotulo(QStringLiteral("Selecione a Empresa de cobrança a ser vinculada:")), l++,
                  0, 1, 4);
    gv->addWidget(dblEmpresa_Cobranca, l++, 0, 1, 4);
    gv->setColumnStretch(3, 1);
    layout->addWidget(valores);

    auto *botoes = new QHBoxLayout;
    btCalcular = nomeado(new QPushButton(QStringLiteral("Calcular Renegociação"), corpo),
                         "btCalcular");
    bbImpressao = nomeado(new QPushButton(QStringLiteral("Imprimir Resultado"), corpo),
                          "bbImpressao");
    // Push buttons in a dialog are auto-default, so without this Enter in an edit could press one
    // of them.
    for (QPushButton *b : {btCalcular, bbImpressao}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);
    bbGravar->setText(QStringLiteral("Renegociar Parcelas"));
    bbCancelar->setText(QStringLiteral("&Cancelar"));

    // The cast is unchecked and relies on the base form's layout being a QVBoxLayout. Index 1 puts
    // the body after the layout's first item.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(760, 640);

    // Either end of the range changes both the count and the balance, so both edits share one
    // handler.
    for (QWidget *w : {static_cast<QWidget *>(EditParcelaApartir), static_cast<QWidget *>(EditParcelaAte)})
        Handlers::onFocusOut(w, [this] { EditParcelaApartirExit(); });
    for (QWidget *w : {static_cast<QWidget *>(EditTaxaDeJuros), static_cast<QWidget *>(edtHonorarios),
                       static_cast<QWidget *>(edtDespesasCobranca)}) {
        // The rate and both fees feed the instalment, so leaving any of them recalculates from the
        // rate. The event filter adds the same for Enter.
        Handlers::onFocusOut(w, [this] { CalcularPelaTaxa(); });
        w->installEventFilter(this);
    }
    Handlers::onFocusOut(edtParcelaCalculada, [this] { CalcularPelaParcela(); });
    edtParcelaCalculada->installEventFilter(this);
    Handlers::connect(btCalcular, &QPushButton::clicked, this, [this] { btCalcularClick(); });
    Handlers::connect(bbImpressao, &QPushButton::clicked, this, [this] { bbImpressaoClick(); });
    // A cleared or non-numeric key converts to 0, which bbGravarClick refuses as no company
    // chosen.
    connect(dblEmpresa_Cobranca, &LookupCombo::keyChanged, this,
            [this](const QVariant &k) { iID_Empresa_Cobranca = k.toInt(); });
}

bool TfRenegociarDivida::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the rate, fee or instalment edits recalculates, then moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The instalment edit works back to the rate; the other filtered edits work forward
            // from it.
            if (watched == edtParcelaCalculada)
                Handlers::run([this] { CalcularPelaParcela(); });
            else
                Handlers::run([this] { CalcularPelaTaxa(); });
            // Moving the focus also fires the edit's focus-out handler, so the calculation runs a
            // second time and has to give the same result from its own output.
            focusNextChild();
            // Consumes the key, so that the dialog does not also treat Enter as a press of its
            // default button.
            return true;
        }
    }
    return TfFormBaseLancamentos::eventFilter(watched, event);
}

// Reads EditSaldoRestante, EditQtdParcelasRenegociar, id_Empreendimento, sQuadra and sNumero_Lote,
// so whoever opens the form has to set them before it is shown.
void TfRenegociarDivida::FormShow()
{
    lblValorJuros->clear();
    edtPrimeiroVencto->setDate(businessClock().agora().date());
    EditQtdParcelasPeriodo->setText(EditQtdParcelasRenegociar->text());
    EditSaldoRestantePeriodoParcela->setValue(EditSaldoRestante->value());
    EditParcelaApartir->setFocus();
    const int empresa = clientSession().idEmpresa_DM;
    LoteContrato::mostrar(lblEmpreendimento, lblQuadra, lblLote, id_Empreendimento, empresa, sQuadra,
                          sNumero_Lote);

    // Cleared first, so that the early return below leaves no company selected and saving stays
    // refused.
    iID_Empresa_Cobranca = 0;
    if (!bankingData().SelecionarEmpresaCobranca(QStringLiteral(" and ID_EMPRESA = %1").arg(empresa))) {
        Messages::warning(kSemCobranca);
        return;
    }
    dblEmpresa_Cobranca->setList(bankingData().cdsEmpresa_Cobranca, QStringLiteral("ID"),
                                 QStringLiteral("NOME"));
    dblEmpresa_Cobranca->clearKey();
    ClientDataSet *ds = receber();
    // The tests run in this order because the link is looked up by the current row's ID, which
    // needs an open dataset with a row. When a link is found, its company is preselected.
    if (ds->active() && !ds->isEmpty()
        && bankingData().SelecionarVinculoContaCobranca(
            QStringLiteral(" and ID_EMPRESA=%1 and ID_LANCAMENTO_A_RECEBER=%2")
                .arg(empresa)
                .arg(ds->fieldByName(QStringLiteral("ID"))->asInteger()))) {
        iID_Empresa_Cobranca = bankingData().cdsCobranca_Lancamento_a_Receber
                                   ->fieldByName(QStringLiteral("ID_EMPRESA_COBRANCA"))
                                   ->asInteger();
        dblEmpresa_Cobranca->setKey(iID_Empresa_Cobranca);
    }
}

// Empty or non-numeric text gives 0, which quantidadeValida turns away.
int TfRenegociarDivida::quantidade() const
{
    return EditQtdParcelasRenegociar->text().trimmed().toInt();
}

// Both calculations divide by this count, so they call this before anything else; a count of zero
// or less ends in a warning.
bool TfRenegociarDivida::quantidadeValida()
{
    if (quantidade() >= 1)
        return true;
    Messages::warning(
        QStringLiteral("Atenção...\nA quantidade de parcelas deve ser maior que zero (0)."));
    return false;
}

// Both ends count: from 5 to 10 gives 6. A reversed range such as 10 to 5 gives -4, which
// quantidadeValida later refuses. A new count typed by the user is overwritten here, so the range
// has to be settled before it.
void TfRenegociarDivida::CalcularQtdParcelas()
{
    const int n = EditParcelaAte->text().trimmed().toInt()
                  - EditParcelaApartir->text().trimmed().toInt() + 1;
    EditQtdParcelasRenegociar->setText(QString::number(n));
    EditQtdParcelasPeriodo->setText(QString::number(n));
}

// Walks the whole dataset and adds up the open balances of the instalments in the range, both ends
// included, with a fine and daily interest on those past due. The percentages come from the
// general settings, and a missing field counts as 0.
void TfRenegociarDivida::CalcularSaldoPeriodo()
{
    ClientDataSet *ds = receber();
    const int de = EditParcelaApartir->text().trimmed().toInt();
    const int ate = EditParcelaAte->text().trimmed().toInt();
    const QDate hoje = businessClock().agora().date();
    const Field *multaCampo =
        clientSession().cdsConfiguracoesGerais->findField(QStringLiteral("ACORDO_MULTA"));
    const Field *jurosCampo =
        clientSession().cdsConfiguracoesGerais->findField(QStringLiteral("ACORDO_JUROS"));
    const double multa = multaCampo ? multaCampo->asFloat() : 0;
    const double juros = jurosCampo ? jurosCampo->asFloat() : 0;
    double soma = 0;
    // Keeps bound controls from following the cursor through every row during the walk.
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        const int parcela = ds->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        if (parcela < de || parcela > ate)
            continue;
        // What is left to pay, not the instalment's value: a part already paid is not owed
        // again.
        const double valor = ReceivablesData::saldoDaParcela(ds);
        // Settled instalments inside the range add nothing, and a negative balance does not reduce
        // the sum.
        if (valor <= 0)
            continue;
        const QDate vencimento = ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate();
        soma += valor;
        // An instalment due today is not late yet; charges start the day after.
        if (hoje > vencimento) {
            // The fine and the interest are both taken on the open balance, not on each other.
            // With 500,00 owed and ACORDO_MULTA at 2, the fine adds 10,00.
            soma += valor * multa / 100;
            soma += CalculaJurosDiarios(int(vencimento.daysTo(hoje)), juros, valor);
        }
    }
    // The cursor is left on the last row, not where it was before. The walk ended past the end,
    // and bbGravarClick reads the contract's fields from the current row.
    ds->last();
    ds->enableControls();
    EditSaldoRestantePeriodoParcela->setValue(soma);
}

void TfRenegociarDivida::EditParcelaApartirExit()
{
    CalcularQtdParcelas();
    CalcularSaldoPeriodo();
}

// Both fees are amounts for each instalment, so the totals multiply them by the count: 10,00 and
// 5,00 over 4 instalments add 60,00.
double TfRenegociarDivida::taxasPorParcela() const
{
    return edtHonorarios->value() + edtDespesasCobranca->value();
}

void TfRenegociarDivida::mostrarJuros()
{
    lblValorJuros->setText(QStringLiteral("Valor juros: ")
                           + Format::formatFloat(QStringLiteral("0.00"), dJuros));
}

// Works from the rate to the instalment and the total. A rate of zero has its own branch, which
// splits the balance evenly and leaves only the fees on top.
void TfRenegociarDivida::CalcularPelaTaxa()
{
    if (!quantidadeValida())
        return;
    const int n = quantidade();
    const double b = EditSaldoRestantePeriodoParcela->value();
    const double f = taxasPorParcela();
    const double r = EditTaxaDeJuros->value();
    if (r == 0) {
        dJuros = 0;
        mostrarJuros();
        const double p = b / n + f;
        edtParcelaCalculada->setValue(p);
        // The series owes the whole balance: the last instalment takes the cent that the
        // rounded instalment leaves out (1.000,00 in three is 1.000,00, not 999,99).
        edtTotalRenegociado->setValue(b + f * n);
    } else {
        // The rate falls once on the whole balance, whatever the count.
        const double g = b * r / 100 + b;
        // With a balance of 1.000,00, 10%, 4 instalments and fees of 5,00 each, g is 1.100,00, the
        // instalment 275,00 + 5,00 = 280,00 and the total 1.120,00.
        edtParcelaCalculada->setValue(g / n + f);
        // Taken from g and not from the shown instalment times n, so rounding the instalment does
        // not change the total.
        const double t = g + f * n;
        edtTotalRenegociado->setValue(t);
        // The interest in one instalment, with the fees taken out because saving passes them
        // separately: (1.120 - 20 - 1.000) / 4 = 25,00.
        dJuros = (t - f * n - b) / n;
        mostrarJuros();
    }
    // Reached only when the count was valid; bbGravarClick refuses to save until one of the two
    // calculations has set it.
    bCalculado = true;
}

// The way back from a given instalment to the rate it implies. A zero instalment and one equal to
// the even share are handled apart, since neither states an interest to work out.
void TfRenegociarDivida::CalcularPelaParcela()
{
    if (!quantidadeValida())
        return;
    const int n = quantidade();
    const double b = EditSaldoRestantePeriodoParcela->value();
    const double f = taxasPorParcela();
    const double p = edtParcelaCalculada->value();
    // Zero is read as no instalment given, so the even share plus fees is filled in: 1.000,00 in 4
    // with fees of 5,00 gives 255,00.
    if (p == 0) {
        edtParcelaCalculada->setValue(b / n + f);
        edtTotalRenegociado->setValue(b + f * n);
    } else if (p == Format::roundHalfAway(b / n + f, 2)) {
        // The even share shown for the balance (as the edit's own leaving or a second
        // "Calcular" finds it) is the series without interest: it still owes the whole
        // balance, the last instalment taking the cent the rounding left out.
        edtTotalRenegociado->setValue(b + f * n);
        EditTaxaDeJuros->setValue(0);
        dJuros = 0;
        mostrarJuros();
    } else {
        // Here the instalment is the agreed figure, so the total is exactly n times it.
        const double t = p * n;
        edtTotalRenegociado->setValue(t);
        // Undoes the rate formula: 280,00 x 4 is 1.120,00, less 20,00 of fees is 1.100,00, or 10%
        // over 1.000,00. An instalment below the even share gives a negative rate: 240,00 x 4
        // without fees gives -4. A zero balance gives 0 and avoids the division.
        const double r = b != 0 ? (t - f * n) / b * 100 - 100 : 0;
        // The rate is rounded for display, while the interest below comes from the total and not
        // from the rounded rate.
        EditTaxaDeJuros->setValue(Format::roundHalfAway(r, 2));
        dJuros = (t - f * n - b) / n;
        mostrarJuros();
    }
    bCalculado = true;
}

void TfRenegociarDivida::btCalcularClick()
{
    // A positive rate decides the instalment. Otherwise the instalment decides, so one typed while
    // the rate is zero is kept, where CalcularPelaTaxa would replace it with the even share.
    if (EditTaxaDeJuros->value() > 0)
        CalcularPelaTaxa();
    else
        CalcularPelaParcela();
}

// Refusals come first and questions after, so the user is not asked to confirm something that
// cannot be saved. Nothing is written before the last confirmation.
void TfRenegociarDivida::bbGravarClick()
{
    if (iID_Empresa_Cobranca <= 0) {
        Messages::warning(kSemCobranca);
        return;
    }
    if (!quantidadeValida())
        return;
    // Besides a finished calculation, the instalment has to be above zero, since it can be retyped
    // after that.
    if (!bCalculado || edtParcelaCalculada->value() <= 0) {
        Messages::warning(
            QStringLiteral("Atenção...\nÉ necessário calcular a renegociação antes de gravar."));
        return;
    }
    // Zero fees are allowed, but only after the user agrees; the collection expenses below follow
    // the same rule.
    if (edtHonorarios->value() <= 0
        && !Messages::confirm(QStringLiteral(
            "Atenção...\nO valor de honorários esta zerado deseja continuar ?")))
        return;
    if (edtDespesasCobranca->value() <= 0
        && !Messages::confirm(QStringLiteral(
            "Atenção...\nO valor de despesas da cobrança esta zerado deseja continuar ?")))
        return;
    if (!Messages::confirm(QStringLiteral("Atenção... \nEste processo é irreversível!. \nDeseja "
                                          "realmente renegociar os vencimetos?")))
        return;
    ClientDataSet *ds = receber();
    // What the screen showed of the range: the renegotiation writes nothing when the range owes
    // otherwise by now.
    const int de = EditParcelaApartir->text().trimmed().toInt();
    const int ate = EditParcelaAte->text().trimmed().toInt();
    // Maps the ID of each instalment in the range to its open balance, without the fine and
    // interest that the screen's sum includes. The range and the balance test match those of
    // CalcularSaldoPeriodo, so the same instalments are covered.
    QMap<int, double> mostrados;
    // The walk moves the cursor to the end, and the call below takes the customer, document type,
    // seller and note from the current row, so the position has to be restored before it.
    const auto onde = ds->bookmark();
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        const int parcela = ds->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        const double saldo = ReceivablesData::saldoDaParcela(ds);
        if (parcela >= de && parcela <= ate && saldo > 0)
            mostrados.insert(ds->fieldByName(QStringLiteral("ID"))->asInteger(), saldo);
    }
    ds->gotoBookmark(onde);
    ds->enableControls();
    // The new due dates start from the chosen day at midnight. dJuros and the two fees are amounts
    // for one instalment, while the total covers the whole series.
    const bool ok = receivablesData().RenegociarVencimentos(
        ds->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger(),
        ds->fieldByName(QStringLiteral("ID_TIPO_DOCUMENTO"))->asInteger(),
        ds->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger(),
        ds->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger(),
        EditParcelaApartir->text().trimmed().toInt(), EditParcelaAte->text().trimmed().toInt(),
        quantidade(), ds->fieldByName(QStringLiteral("TIPO_LANCAMENTO"))->asString(),
        ds->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString(),
        QDateTime(edtPrimeiroVencto->date(), QTime(0, 0)), edtParcelaCalculada->value(),
        iID_Empresa_Cobranca, dJuros, edtHonorarios->value(), edtDespesasCobranca->value(),
        edtTotalRenegociado->value(), mostrados);
    // On failure the form stays open with its figures, and the success message and bConfirmar are
    // skipped.
    if (!ok)
        return;
    Messages::information(QStringLiteral("Parcelas renegociadas com sucesso!"));
    bConfirmar = true;
    accept();
}

// Copies the screen's texts into the renegotiation layout as they stand. It neither calculates nor
// checks, so it prints whatever the edits hold at that moment.
void TfRenegociarDivida::bbImpressaoClick()
{
    const int empresa = clientSession().idEmpresa_DM;
    // A local object, destroyed on return although the form is its owner. Its labels therefore
    // have to be filled and previewed within this call.
    TfRelComprovanteValorPresente rel(this);
    rel.definirFoto(LoteContrato::fotoEmpreendimento(id_Empreendimento, empresa));
    rel.rlClienteReneg->Caption = lblCliente->text();
    rel.rlQuadraReneg->Caption = lblQuadra->text();
    rel.rlLoteReneg->Caption = lblLote->text();
    // The old count is worked out again from the range, because EditQtdParcelasRenegociar may hold
    // the new count by now; that one goes into the other column.
    rel.rlParcelasAntes->Caption = QString::number(EditParcelaAte->text().trimmed().toInt()
                                                   - EditParcelaApartir->text().trimmed().toInt()
                                                   + 1);
    rel.rlParcelasReneg->Caption = EditQtdParcelasRenegociar->text();
    rel.rlValorAnterior->Caption = EditValorParcela->text();
    rel.rlValorRenegociado->Caption = edtParcelaCalculada->text();
    rel.rlTotalAntes->Caption = EditSaldoRestante->text();
    rel.rlTotalReneg->Caption = edtTotalRenegociado->text();
    rel.rlTaxaReneg->Caption = EditTaxaDeJuros->text() + QStringLiteral(" % ");
    // Formatted from the edits' numeric values, since their texts cannot be subtracted. A negative
    // result means the renegotiated total is below the remaining balance.
    rel.rlDiferencaReneg->Caption = Format::formatFloat(
        QStringLiteral("0.00"), edtTotalRenegociado->value() - EditSaldoRestante->value());
    previewReport(rel.RLRenegociacao, this);
}
