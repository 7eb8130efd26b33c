/*
 * Lays the open instalments of one lot contract out as an amortisation table, lets the user pick
 * the row up to which the customer pays now, and spreads the rest of the present value over new
 * equal instalments. The first show values the contract and fills cdsPrice from the shared
 * receivables list; choosing a row derives payment, debt and instalment count; "Refinanciar"
 * validates them and hands a DadosRefinanciamento to the function held by processar(). The edit
 * fields themselves carry the state between steps, so a figure has to be written before the step
 * that reads it. The receivables list has one cursor, shared with the rest of the program, so the
 * loops that walk it remember the current ID and go back to it.
 */
#include "verticals/lots/Refinanciamento.h"

#include "core/Mensagem.h"
#include "core/Money.h"
#include "verticals/lots/LoteContrato.h"
#include "verticals/lots/LotesReceber.h"
#include "verticals/lots/RelComprovanteValorPresente.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "platform/ui/NumberSpinBox.h"
#include "data/BusinessClock.h"
#include "platform/ui/EntryBehaviour.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using NamedWidgets::nomeado;

namespace {

// A Price-table column drawn in its own colour, bold where it is a money total; the selected
// row in bold white on blue.
class ColunaColorida : public QStyledItemDelegate
{
public:
    ColunaColorida(QColor cor, bool negrito, QObject *parent)
        : QStyledItemDelegate(parent), m_cor(cor), m_negrito(negrito)
    {
    }

protected:
    // The base class runs first because it loads font and palette from the model's roles; run
    // afterwards, it could overwrite what is set here. Changing just the Text role leaves
    // HighlightedText alone, and that is the role a selected cell is drawn with.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selecionada = option->state & QStyle::State_Selected;
        // An invalid colour means "keep the default": FormShow passes {} for the columns that need
        // just the bold-when-selected behaviour.
        if (m_cor.isValid())
            option->palette.setColor(QPalette::Text, m_cor);
        option->font.setBold(m_negrito || selecionada);
    }

private:
    QColor m_cor;
    bool m_negrito;
};

using LotesReceber::receber;

// toInt() gives 0 for empty or non-numeric text, so a cleared field counts as zero instead of
// failing. Callers that need at least one instalment test for < 1.
int inteiro(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

} // namespace

// The reference lets the receivables side assign its function from outside. Until somebody does,
// the std::function is empty, and calling it would throw, so Processar_Refinanciamento tests it
// before the call.
TfrmRefinanciamento::Processar &TfrmRefinanciamento::processar()
{
    // A function-local static is built on first use, so a registration made during static
    // initialisation in another source file finds it ready whatever the initialisation order.
    static Processar p;
    return p;
}

// What it writes is receivables: their right to insert rules it.
static const bool direitosTfrmRefinanciamento = ScreenRights::declarar(
    "TfrmRefinanciamento", {QStringLiteral("TfLancamentosAReceber"), ScreenRights::Operacao::Incluir});

// Builds and wires the widgets but reads no contract data: the owner is the sole argument, and the
// opener fills the public fields between construction and showing. Whatever depends on those
// fields belongs in FormShow.
TfrmRefinanciamento::TfrmRefinanciamento(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmRefinanciamento"));
    setWindowTitle(QStringLiteral("Refinanciamento"));
    auto *layout = new QVBoxLayout(this);

    LMensagem = nomeado(new QLabel(QStringLiteral("Refinanciamento"), this), "LMensagem");
    QFont titulo = LMensagem->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 2);
    LMensagem->setFont(titulo);
    layout->addWidget(LMensagem);

    auto *contrato = new QGroupBox(QStringLiteral("Contrato"), this);
    auto *gc = new QGridLayout(contrato);
    lblCliente = nomeado(new QLabel(contrato), "lblCliente");
    lblEmpreendimento = nomeado(new QLabel(contrato), "lblEmpreendimento");
    lblQuadra = nomeado(new QLabel(contrato), "lblQuadra");
    lblLote = nomeado(new QLabel(contrato), "lblLote");
    lblParcelaDe = nomeado(new QLabel(contrato), "lblParcelaDe");
    gc->addWidget(new QLabel(QStringLiteral("Cliente :"), contrato), 0, 0);
    gc->addWidget(lblCliente, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Empreendimento :"), contrato), 0, 2);
    gc->addWidget(lblEmpreendimento, 0, 3);
    gc->addWidget(new QLabel(QStringLiteral("Quadra :"), contrato), 0, 4);
    gc->addWidget(lblQuadra, 0, 5);
    gc->addWidget(new QLabel(QStringLiteral("Lote :"), contrato), 0, 6);
    gc->addWidget(lblLote, 0, 7);
    gc->addWidget(lblParcelaDe, 1, 0, 1, 8);
    gc->setColumnStretch(3, 1);
    layout->addWidget(contrato);

    auto decimal = [](QWidget *pai, const char *nome, int casas, bool somenteLeitura) {
        auto *e = nomeado(new DecimalEdit(pai, casas), nome);
        e->setReadOnly(somenteLeitura);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        return e;
    };
    auto numero = [](QWidget *pai, const char *nome) {
        auto *e = nomeado(new QLineEdit(QStringLiteral("0"), pai), nome);
        // Both counters are plain line edits limited to whole numbers from 0 to 9999;
        // parcelaApartir() and parcelasRestante() turn their text into an int.
        EntryBehaviour::typedWholeNumber(e, 0, 9999);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        return e;
    };
    auto rotulo = [](QWidget *pai, const QString &texto) {
        return new QLabel(texto, pai);
    };

    auto *meio = new QHBoxLayout;
    auto *valores = new QGroupBox(this);
    auto *gv = new QGridLayout(valores);
    EditValorFinanciado = decimal(valores, "EditValorFinanciado", 2, true);
    EditValorParcela = decimal(valores, "EditValorParcela", 2, true);
    EditTaxaDeJuros = decimal(valores, "EditTaxaDeJuros", 6, true);
    EditParcelaApartir = numero(valores, "EditParcelaApartir");
    EditValorPresente = decimal(valores, "EditValorPresente", 2, true);
    // l is the grid row in use. It is incremented with the last widget of a row, so a row with a
    // trailing label, such as the "%" one, places its edit at l and moves on only with the label.
    int l = 0;
    gv->addWidget(rotulo(valores, QStringLiteral("Saldo Financiado :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditValorFinanciado, l++, 1);
    gv->addWidget(rotulo(valores, QStringLiteral("Valor Parcela :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditValorParcela, l++, 1);
    gv->addWidget(rotulo(valores, QStringLiteral("Taxa Juros a.m. :")), l, 0, Qt::AlignRight);
    gv->addWidget(EditTaxaDeJuros, l, 1);
    gv->addWidget(rotulo(valores, QStringLiteral("%")), l++, 2);
    gv->addWidget(rotulo(valores, QStringLiteral("A partir da \"Pacela\":")), l, 0, Qt::AlignRight);
    gv->addWidget(EditParcelaApartir, l++, 1);
    gv->addWidget(rotulo(valores, QStringLiteral("Valor Presente:")), l, 0, Qt::AlignRight);
    gv->addWidget(EditValorPresente, l, 1);
    gv->addWidget(rotulo(valores, QStringLiteral("<- Para Quitação")), l++, 2);

    auto *igpm = new QGroupBox(QStringLiteral("Aplicar IGPM"), valores);
    auto *gi = new QGridLayout(igpm);
    edtTaxaIGPM = decimal(igpm, "edtTaxaIGPM", 4, false);
    lbl_DataIGPM = nomeado(new QLabel(igpm), "lbl_DataIGPM");
    sbSomarIGPM = nomeado(new QToolButton(igpm), "sbSomarIGPM");
    sbSomarIGPM->setText(QStringLiteral("Somar IGP-M"));
    sbAplicaIGMP = nomeado(new QToolButton(igpm), "sbAplicaIGMP");
    sbAplicaIGMP->setText(QStringLiteral("Aplicar"));
    sbAplicaIGMP->setToolTip(QStringLiteral("Aplicar IGP-M informado."));
    gi->addWidget(rotulo(igpm, QStringLiteral("Taxa :")), 0, 0);
    gi->addWidget(edtTaxaIGPM, 0, 1);
    gi->addWidget(sbAplicaIGMP, 0, 2);
    gi->addWidget(sbSomarIGPM, 0, 3);
    gi->addWidget(lbl_DataIGPM, 1, 0, 1, 4);
    auto *ultimo = new QGroupBox(QStringLiteral("Último IGP-M Aplicado"), igpm);
    auto *gu = new QHBoxLayout(ultimo);
    edtTaxaUlt_IGPM = decimal(ultimo, "edtTaxaUlt_IGPM", 4, true);
    edtAnoMesIGPM_Aplicado = nomeado(new QLineEdit(ultimo), "edtAnoMesIGPM_Aplicado");
    edtAnoMesIGPM_Aplicado->setInputMask(QStringLiteral("00/0000"));
    edtAnoMesIGPM_Aplicado->setReadOnly(true);
    edtAnoMesIGPM_Aplicado->setMaximumWidth(80);
    gu->addWidget(edtTaxaUlt_IGPM);
    gu->addWidget(edtAnoMesIGPM_Aplicado);
    gi->addWidget(ultimo, 2, 0, 1, 4);
    gv->addWidget(igpm, l++, 0, 1, 3);
    // The stretch goes to the empty row after the last one, so spare height collects at the bottom
    // instead of pulling the fields apart.
    gv->setRowStretch(l, 1);
    meio->addWidget(valores);

    auto *dados = new QGroupBox(QStringLiteral(" Dados do Refinanciamento : "), this);
    auto *gd = new QGridLayout(dados);
    edtValorPago = decimal(dados, "edtValorPago", 2, true);
    edtValorPago_IGPM = decimal(dados, "edtValorPago_IGPM", 2, true);
    edtSaldoDevedor = decimal(dados, "edtSaldoDevedor", 2, true);
    EditParcelasRestante = numero(dados, "EditParcelasRestante");
    edtTaxaAplicar = decimal(dados, "edtTaxaAplicar", 2, false);
    sbAplicaTaxaJuros = nomeado(new QToolButton(dados), "sbAplicaTaxaJuros");
    sbAplicaTaxaJuros->setText(QStringLiteral("Aplicar"));
    sbAplicaTaxaJuros->setToolTip(QStringLiteral("Aplicar Taxa de Juros informada."));
    edtCoeficiente = decimal(dados, "edtCoeficiente", 6, true);
    edtPrimeiroVencto = nomeado(new QDateEdit(dados), "edtPrimeiroVencto");
    edtPrimeiroVencto->setCalendarPopup(true);
    edtPrimeiroVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDiaFixo = nomeado(new WholeNumberSpinBox(dados), "edtDiaFixo");
    edtDiaFixo->setRange(1, 31);
    edtDiaFixo->setValue(10);
    // This field has two lives. CalcularVPL_Amortizacao first leaves the present value in it, then
    // RecalcularParcelasFuturas overwrites it with the value of one new instalment, which is what
    // its label says and what the run receives.
    EditVPL = decimal(dados, "EditVPL", 2, true);
    EditTotalRefinanciamento = decimal(dados, "EditTotalRefinanciamento", 2, true);
    const std::pair<QString, QWidget *> linhas[] = {
        {QStringLiteral("Valor do Pagto sem IGPM:"), edtValorPago},
        {QStringLiteral("Valor do Pagto com IGPM:"), edtValorPago_IGPM},
        {QStringLiteral("Saldo Devedor Atualizado :"), edtSaldoDevedor},
        {QStringLiteral("Qtd. parcelas a refinanciar :"), EditParcelasRestante},
        {QStringLiteral("Taxa :"), edtTaxaAplicar},
        {QStringLiteral("Coeficiente :"), edtCoeficiente},
        {QStringLiteral("Primeiro Vencimento para:"), edtPrimeiroVencto},
        {QStringLiteral("Dia Fixo:"), edtDiaFixo},
        {QStringLiteral("Valor das parcelas :"), EditVPL},
        {QStringLiteral("Total Refinaniamento :"), EditTotalRefinanciamento},
    };
    // The counter is used again for the second group box, which has its own grid starting at row
    // 0.
    l = 0;
    for (const auto &[texto, controle] : linhas) {
        gd->addWidget(rotulo(dados, texto), l, 0, Qt::AlignRight);
        gd->addWidget(controle, l++, 1);
    }
    // Row 4 is the position of "Taxa :" in linhas, counted from 0. Adding or removing an entry
    // above it means changing this number, or the button lands beside another field.
    gd->addWidget(sbAplicaTaxaJuros, 4, 2);
    gd->setColumnStretch(3, 1);
    meio->addWidget(dados, 1);
    layout->addLayout(meio);

    cdsPrice = new ClientDataSet(QStringLiteral("cdsPrice"), this);
    cdsPrice->declareFields(QStringLiteral(
        "ID integer; Parcela integer; Vencimento date; SaldoInicial float fmt(#,##0.00); "
        "Juros float fmt(#,##0.00); SaldoAtualizado float fmt(#,##0.00); "
        "Amortizacao float fmt(#,##0.00); Prestacao float fmt(#,##0.00); "
        "SaldoDevedor float fmt(#,##0.00); SomaAmortizado float fmt(#,##0.00)"));
    // The index keeps rows in instalment order, with the opening row, number 0, on top.
    // Processar_Refinanciamento relies on this order when it stops at the first row past the
    // chosen one.
    cdsPrice->setIndexFieldNames(QStringLiteral("Parcela"));

    auto *detalhe = new QGroupBox(QStringLiteral("Detalhamento das parcelas:"), this);
    auto *vd = new QVBoxLayout(detalhe);
    vd->addWidget(new QLabel(
        QStringLiteral("(Duplo Click para calcular o refinanciamento pagando o \"Acumulado "
                       "Amortizado\")"),
        detalhe));
    DBGrid1 = nomeado(new DataGrid(detalhe), "DBGrid1");
    DBGrid1->setReadOnly(true);
    vd->addWidget(DBGrid1, 1);
    auto *navegador = new QHBoxLayout;
    const std::pair<const char *, void (ClientDataSet::*)()> passos[] = {
        {"|<", &ClientDataSet::first},
        {"<", &ClientDataSet::prior},
        {">", &ClientDataSet::next},
        {">|", &ClientDataSet::last},
    };
    for (const auto &[texto, passo] : passos) {
        auto *b = new QToolButton(detalhe);
        b->setText(QLatin1String(texto));
        Handlers::connect(b, &QToolButton::clicked, this, [this, passo] {
            // The table is created in FormShow, not here, so the buttons do nothing while it is
            // still closed.
            if (cdsPrice->active())
                (cdsPrice->*passo)();
        });
        navegador->addWidget(b);
    }
    navegador->addStretch(1);
    vd->addLayout(navegador);
    layout->addWidget(detalhe, 1);

    auto *botoes = new QHBoxLayout;
    BitBtn3 = nomeado(new QPushButton(QStringLiteral("Imprimir Resultado"), this), "BitBtn3");
    BitBtn1 = nomeado(new QPushButton(QStringLiteral("Refinanciar"), this), "BitBtn1");
    BitBtn4 = nomeado(new QPushButton(QStringLiteral("&Cancelar"), this), "BitBtn4");
    botoes->addStretch(1);
    for (QPushButton *b : {BitBtn3, BitBtn1, BitBtn4}) {
        // Buttons in a QDialog are auto-default, which lets Enter press them. Switching that off
        // keeps a confirming Enter in a field from starting the refinancing.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    resize(1180, 700);

    // Recalculation hangs on leaving a field, not on each keystroke, so half-typed numbers are not
    // validated. Since Enter moves the focus, it triggers these handlers as well.
    Handlers::onFocusOut(EditParcelaApartir, [this] { EditParcelaApartirExit(); });
    Handlers::onFocusOut(edtTaxaAplicar, [this] { RecalcularParcelasFuturas(); });
    Handlers::onFocusOut(EditParcelasRestante, [this] { RecalcularParcelasFuturas(); });
    for (QWidget *w : {static_cast<QWidget *>(edtValorPago), static_cast<QWidget *>(edtValorPago_IGPM),
                       static_cast<QWidget *>(edtTaxaIGPM)})
        Handlers::onFocusOut(w, [this] { Aplicar_IGPM_Informado(); });
    Handlers::connect(sbAplicaTaxaJuros, &QToolButton::clicked, this,
                      [this] { RecalcularParcelasFuturas(); });
    Handlers::connect(sbAplicaIGMP, &QToolButton::clicked, this,
                      [this] { Aplicar_IGPM_Informado(); });
    Handlers::connect(sbSomarIGPM, &QToolButton::clicked, this, [this] { sbSomarIGPMClick(); });
    // A single click already chooses the row; activating it from the grid runs the same
    // calculation again with the same result.
    Handlers::connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });
    Handlers::connect(DBGrid1, &DataGrid::rowActivated, this, [this] { DBGrid1CellClick(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Handlers::connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Cancelling leaves bConfirmar at false, its initial value, which tells the opener that
    // nothing was confirmed.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmRefinanciamento::parcelaApartir() const
{
    return inteiro(EditParcelaApartir);
}

int TfrmRefinanciamento::parcelasRestante() const
{
    return inteiro(EditParcelasRestante);
}

// Qt sends a show event each time the dialog becomes visible again. m_mostrado limits FormShow to
// the first one, so a later show does not rebuild the table or reset the due date over the user's
// choices.
void TfrmRefinanciamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    // The flag is set before FormShow runs, so a second show event arriving while it is working,
    // or after it failed, does not start it again.
    m_mostrado = true;
    Handlers::run([this] { FormShow(); });
}

// Enter, on the main keys or the keypad, acts as Tab and is not passed to QDialog, which would
// look for a default button to press. Other keys go through, so Escape still rejects the dialog.
void TfrmRefinanciamento::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Needs the opener's contract fields, the start instalment and the rate already set, and the
// receivables list open and positioned on a row of the contract. The table is filled before the
// totals, and the totals set iParcela_De_geral, which the row choice needs later.
void TfrmRefinanciamento::FormShow()
{
    edtPrimeiroVencto->setDate(businessClock().agora().date());
    EditParcelaApartir->setFocus();
    LoteContrato::mostrar(lblEmpreendimento, lblQuadra, lblLote, id_Empreendimento, iID_Empresa,
                          sQuadra, sNumero_Lote);

    // The grid is bound once the table exists, so it shows the table's columns.
    if (!cdsPrice->active())
        cdsPrice->createDataSet();
    // Binding, columns and delegates are set up once; a grid that already has its dataset goes
    // straight to the refill below.
    if (!DBGrid1->dataSet()) {
        DBGrid1->setDataSet(cdsPrice);
        DataSetModel *m = DBGrid1->dataModel();
        m->setColumns({QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                       QStringLiteral("Prestacao"), QStringLiteral("Juros"),
                       QStringLiteral("Amortizacao"), QStringLiteral("SaldoDevedor"),
                       QStringLiteral("SomaAmortizado")},
                      {QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                       QStringLiteral("Prestação"), QStringLiteral("Juros"),
                       QStringLiteral("Amortização"), QStringLiteral("Saldo Devedor"),
                       QStringLiteral("Acumula Amortizado")});
        // Silver and money green by turns; the chosen row bold white on blue.
        m->setRowStyle([](const ClientDataSet &, int row) {
            DataSetModel::RowColors c;
            c.background = row % 2 == 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xC0, 0xDC, 0xC0);
            return c;
        });
        DBGrid1->setStyleSheet(QStringLiteral(
            "QTableView { selection-background-color: blue; selection-color: white; }"));
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The numbers are positions in the setColumns list above: 2 is Prestacao, 3 Juros, 4
        // Amortizacao and 6 SomaAmortizado. Reordering the columns means changing them here too.
        const std::pair<int, std::pair<QColor, bool>> cores[] = {
            {2, {QColor(Qt::blue), true}},     {3, {QColor(Qt::red), false}},
            {4, {QColor(0, 0, 0x80), false}},  {6, {QColor(Qt::blue), true}},
        };
        // All seven columns get a plain delegate first, so the selected row turns bold across its
        // whole width; the coloured ones then replace it on four columns. The grid is their parent
        // because a view does not take ownership of its delegates.
        for (int c = 0; c < 7; ++c)
            DBGrid1->setItemDelegateForColumn(c, new ColunaColorida({}, false, DBGrid1));
        for (const auto &[coluna, estilo] : cores)
            DBGrid1->setItemDelegateForColumn(
                coluna, new ColunaColorida(estilo.first, estilo.second, DBGrid1));
        DBGrid1->horizontalHeader()->setStretchLastSection(true);
    }
    // Nothing else in this class rebuilds the table. A rate typed later changes the new
    // instalments, while these rows and the present value keep the rate in force at this moment.
    Preencher_Tabela_Price();
    AtualizarSaldoRestante();
    DBGrid1->fitColumns();
}

// Puts what is owed into a list with one slot per period and has that list discounted at the rate.
// Slot 0 is the start instalment, so the slot index is the instalment's distance from the start.
void TfrmRefinanciamento::CalcularVPL_Amortizacao()
{
    // The present value of what the contract's instalments still owe from the start one on,
    // each in its own period: an instalment paid in part counts for what is left of it, one
    // paid ahead for nothing. With every instalment open at its value this is the even series
    // of the first one's value.
    ClientDataSet *ds = receber();
    const int inicio = parcelaApartir();
    // PARCELA_DE comes from the row the list stands on, so it must be read before the loop moves
    // the cursor. With 60 instalments and a start at 13, n is 60 - 13 + 1 = 48, giving slots 0 to
    // 47.
    const int n = ds->fieldByName(QStringLiteral("PARCELA_DE"))->asInteger() - inicio + 1;
    // iParcelaRestante narrows the sum to the last so many instalments; -1 switches the limit off.
    // With n = 48 and 12 remaining, limite is 36, so slots 36 to 47 count, which are instalments
    // 49 to 60. A value of 0 makes limite 48 and leaves out everything up to instalment 60, so the
    // field's default is not "no limit".
    const int limite = iParcelaRestante == -1 ? -1 : n - iParcelaRestante;
    // n drops below zero when the start lies more than one past the contract's count, and a list
    // cannot have a negative size. Slots no record fills stay at 0, so a missing instalment keeps
    // its period without adding value.
    QList<double> valores(std::max(n, 0), 0.0);
    const QVariant atual = ds->fieldByName(QStringLiteral("ID"))->value();
    for (ds->first(); !ds->eof(); ds->next()) {
        if (ds->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger() != iNum_Nota_Lancamento)
            continue;
        const int k = ds->fieldByName(QStringLiteral("PARCELA"))->asInteger() - inicio;
        if (k < 0 || k < limite)
            continue;
        // An instalment numbered beyond PARCELA_DE extends the list instead of writing past its
        // end.
        if (k >= valores.size())
            valores.resize(k + 1, 0.0);
        // Adding instead of assigning keeps both amounts when two records of the contract carry
        // the same instalment number.
        valores[k] += ReceivablesData::saldoDaParcela(ds);
    }
    ds->locate(QStringLiteral("ID"), atual);
    // This function takes the rate as a fraction, so 1.5% goes in as 0.015.
    // CoeficienteFinanciamento and ParcelasPrice are given the percentage itself; mixing the two
    // up is wrong by a factor of 100.
    EditVPL->setValue(ValorPresenteValores(valores, edtTaxaAplicar->value() / 100));
    // The copy is what lasts: row choice and debt are worked out from EditValorPresente, while
    // EditVPL is soon overwritten.
    EditValorPresente->setValue(EditVPL->value());
}

// The present value is recalculated first because it is the opening balance. Each row then splits
// its instalment into interest on the running balance and amortisation. The running figures follow
// the order of the receivables list, not the Parcela index, so that list has to come in instalment
// order.
void TfrmRefinanciamento::Preencher_Tabela_Price()
{
    cdsPrice->emptyDataSet();
    CalcularVPL_Amortizacao();
    const double pv = EditValorPresente->value();
    auto gravar = [this](const char *campo, const QVariant &v) {
        cdsPrice->fieldByName(QLatin1String(campo))->setValue(v);
    };
    // The opening row shows the balance before any payment. Its ID of 0 marks it as no receivable,
    // and Processar_Refinanciamento uses that to keep it out of the list of open instalments.
    cdsPrice->append();
    gravar("ID", 0);
    gravar("Parcela", 0);
    gravar("Prestacao", 0.0);
    gravar("Juros", 0.0);
    gravar("Amortizacao", 0.0);
    gravar("SaldoAtualizado", pv);
    gravar("SaldoDevedor", pv);
    cdsPrice->post();

    ClientDataSet *ds = receber();
    const QVariant atual = ds->fieldByName(QStringLiteral("ID"))->value();
    const double taxa = edtTaxaAplicar->value();
    double saldo = pv, soma = 0, acumulado = pv;
    for (ds->first(); !ds->eof(); ds->next()) {
        if (ds->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger() != iNum_Nota_Lancamento)
            continue;
        // What the instalment still owes: a part paid before is not refinanced again.
        const double valor = ReceivablesData::saldoDaParcela(ds);
        // With a balance of 1000.00, a rate of 1 and an instalment of 100.00, interest is 10.00,
        // amortisation 90.00 and the new balance 910.00. The next row has 9.10 and 90.90, so soma
        // reaches 180.90 and saldo 819.10. An instalment that owes nothing has amortisation of
        // minus the interest, so the balance grows on that row.
        const double juros = taxa * saldo / 100;
        const double amortizacao = valor - juros;
        soma += amortizacao;
        // Unlike saldo, this total rises: it starts at the present value and adds the full
        // instalments, so the example above gives 1100.00 and then 1200.00.
        acumulado += valor;
        saldo -= amortizacao;
        cdsPrice->append();
        gravar("ID", ds->fieldByName(QStringLiteral("ID"))->asInteger());
        gravar("Parcela", ds->fieldByName(QStringLiteral("PARCELA"))->asInteger());
        gravar("Vencimento", ds->fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate());
        gravar("Prestacao", valor);
        gravar("Juros", juros);
        gravar("Amortizacao", amortizacao);
        gravar("SomaAmortizado", soma);
        gravar("SaldoAtualizado", acumulado);
        gravar("SaldoDevedor", saldo);
        cdsPrice->post();
    }
    ds->locate(QStringLiteral("ID"), atual);
    // Leaves the opening row current, so the grid starts with no instalment chosen for payment.
    cdsPrice->first();
}

// One pass over the contract's rows gives the open total, the number of open instalments and how
// many lie at or after the start. It also refreshes the members the row choice and the labels use.
// The total covers the whole contract, including instalments before the start.
void TfrmRefinanciamento::AtualizarSaldoRestante()
{
    ClientDataSet *ds = receber();
    if (!ds->active())
        return;
    const QVariant atual = ds->fieldByName(QStringLiteral("ID"))->value();
    const int inicio = parcelaApartir();
    double total = 0;
    int abertas = 0, aPartir = 0;
    bool primeira = true;
    for (ds->first(); !ds->eof(); ds->next()) {
        if (ds->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger() != iNum_Nota_Lancamento)
            continue;
        const int parcela = ds->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        // The first matching row stands for the lowest open instalment, which again supposes a
        // list in instalment order. When no row matches, both members keep their earlier values.
        if (primeira) {
            iPrimeira_Parcela_LoteAberto = parcela;
            iParcela_De_geral = ds->fieldByName(QStringLiteral("PARCELA_DE"))->asInteger();
            primeira = false;
        }
        total += ReceivablesData::saldoDaParcela(ds);
        ++abertas;
        if (parcela >= inicio)
            ++aPartir;
    }
    ds->locate(QStringLiteral("ID"), atual);

    EditValorFinanciado->setValue(total);
    EditParcelasRestante->setText(QString::number(aPartir));
    // Must change together with the field above: Processar_Refinanciamento compares the two to see
    // whether the user altered the proposed count.
    iQtdParcelasLembrada = aPartir;
    LMensagem->setText(QStringLiteral("Calcular Valor Presente (VPL) - Parcelas : 1/ ")
                       + QString::number(iParcela_De_geral));
    QString texto = QStringLiteral(" Parcelas em Aberto :")
                    + Format::formatFloat(QStringLiteral("00"), iPrimeira_Parcela_LoteAberto)
                    + QStringLiteral(" / Parcelas restantes ")
                    + Format::formatFloat(QStringLiteral("00"), abertas);
    // Detects gaps at the end of the series. If 13 is the first open instalment and 48 are open,
    // 13 + 48 - 1 = 60 reaches the contract's 60 and nothing was amortised; with 46 open the sum
    // is 58, so some later instalments are already gone.
    texto += iPrimeira_Parcela_LoteAberto + abertas - 1 < iParcela_De_geral
                 ? QStringLiteral(" | \"Já ocorreu amortização\".")
                 : QStringLiteral(" | \"Não ocorreu amortização\".");
    lblParcelaDe->setText(texto);
}

// The lookup does two jobs: it proves that the typed instalment exists in this contract and leaves
// the list standing on it. NUM_NOTA is part of the key because an instalment number alone could
// match another contract.
void TfrmRefinanciamento::EditParcelaApartirExit()
{
    ClientDataSet *ds = receber();
    if (!ds->active()
        || !ds->locate(QStringLiteral("NUM_NOTA;PARCELA"),
                       QVariantList{iNum_Nota_Lancamento, parcelaApartir()})) {
        Messages::warning(QStringLiteral("Atenção...\nParcela digitada não foi localizada no Lote:")
                          + sNumero_Lote + QStringLiteral(" Quadra: ") + sQuadra);
        abortSilently();
    }
    AtualizarSaldoRestante();
}

// Finds the first month whose IGP-M has not been applied yet, shows it, and loads the rate
// accumulated since then. The result replaces whatever is in edtTaxaIGPM, so a rate typed by hand
// lasts only until the next row choice.
void TfrmRefinanciamento::Aplicar_Taxa_IGPM()
{
    // The field holds just month and year, so day 01 is put in front to make a full date. A blank
    // mask gives an invalid date and leads to the branch for contracts without a readjustment.
    const QDate aplicado = QDate::fromString(
        QStringLiteral("01/") + edtAnoMesIGPM_Aplicado->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    int mes = 0, ano = 0;
    if (aplicado.isValid() && edtTaxaUlt_IGPM->value() > 0) {
        // Counting starts the month after the last applied one. Going through a date carries the
        // year: 12/2023 becomes 01/2024.
        const QDate seguinte = aplicado.addMonths(1);
        mes = seguinte.month();
        ano = seguinte.year();
    } else {
        // No readjustment yet: from the month of the contract's first due date.
        const QDate d = receivablesData().Pegar_Primeiro_VencimentoCliente_Sem_Entrada(
            iID_Empresa, iID_Cliente, iNum_Nota_Lancamento, iParcela_De_geral);
        mes = d.month();
        ano = d.year();
    }
    lbl_DataIGPM->setText(QStringLiteral("Acumulado desde:")
                          + Format::formatFloat(QStringLiteral("00"), mes) + QStringLiteral("/")
                          + Format::formatFloat(QStringLiteral("0000"), ano));
    edtTaxaIGPM->setValue(receivablesData().Pegar_IGPM_Nao_Aplicado(mes, ano));
}

// Paying up to a row means paying its accumulated amortisation, so the interest in those
// instalments is dropped. The order matters: the IGP-M rate must be loaded before it is applied to
// the payment, and debt and count must be in their fields before the new instalments are worked
// out.
void TfrmRefinanciamento::DBGrid1CellClick()
{
    if (!cdsPrice->active() || cdsPrice->isEmpty())
        return;
    Aplicar_Taxa_IGPM();
    edtValorPago->setValue(cdsPrice->fieldByName(QStringLiteral("SomaAmortizado"))->asFloat());
    // A payment of 2000.00 with an IGP-M of 3 becomes 2000.00 * 1.03 = 2060.00.
    edtValorPago_IGPM->setValue(edtValorPago->value() * (edtTaxaIGPM->value() / 100 + 1));
    // The debt falls by the payment without IGP-M: a present value of 10000.00 less 2000.00 leaves
    // 8000.00, and the 60.00 of readjustment does not reduce it.
    edtSaldoDevedor->setValue(EditValorPresente->value() - edtValorPago->value());
    // Proposes as many new instalments as the contract has after the chosen row: row 20 of 60
    // gives 40. On the last row the result is 0, which clears the new instalments.
    const int n = iParcela_De_geral - cdsPrice->fieldByName(QStringLiteral("Parcela"))->asInteger();
    EditParcelasRestante->setText(QString::number(n));
    iQtdParcelasLembrada = n;
    RecalcularParcelasFuturas();
}

// Reads debt, rate and count from their fields, so it serves the row choice, the focus handlers
// and the "Aplicar" button alike. It leaves the payment, the debt and the table untouched.
void TfrmRefinanciamento::RecalcularParcelasFuturas()
{
    const int n = parcelasRestante();
    // Returning here also clears the figures of an earlier calculation, so that they are not shown
    // or handed on for a count of zero.
    if (n < 1) {
        // Nothing to spread: no coefficient and no new instalment.
        edtCoeficiente->setValue(0);
        EditVPL->setValue(0);
        EditTotalRefinanciamento->setValue(0);
        m_ultimaParcela = 0;
        return;
    }
    const double coeficiente = CoeficienteFinanciamento(n, edtTaxaAplicar->value());
    edtCoeficiente->setValue(coeficiente);
    // Equal instalments rounded to the cent do not pay the debt off exactly: the last one
    // carries what the table still owes, so the refinancing amortises to the cent.
    const QList<double> parcelas =
        ParcelasPrice(edtSaldoDevedor->value(), edtTaxaAplicar->value(), n);
    double total = 0;
    for (double p : parcelas)
        total += p;
    // The first value stands for all instalments but the last, and the last is kept apart in
    // m_ultimaParcela because no field shows it. With a single instalment both are the same
    // element.
    EditVPL->setValue(parcelas.first());
    m_ultimaParcela = parcelas.last();
    // Cents added as doubles pick up binary residue, as 0.1 + 0.2 gives 0.30000000000000004;
    // rounding the sum removes it.
    EditTotalRefinanciamento->setValue(Format::roundHalfAway(total, 2));
}

// Reapplies a typed IGP-M rate to the payment. The new instalments need no recalculation, because
// the debt is taken from the payment without IGP-M and so does not depend on this rate.
void TfrmRefinanciamento::Aplicar_IGPM_Informado()
{
    edtSaldoDevedor->setValue(EditValorPresente->value() - edtValorPago->value());
    edtValorPago_IGPM->setValue(edtValorPago->value() * (edtTaxaIGPM->value() / 100 + 1));
}

void TfrmRefinanciamento::sbSomarIGPMClick()
{
    const QString texto = edtAnoMesIGPM_Aplicado->text();
    // The mask fixes the positions: in "03/2024" the month is characters 0 and 1, the slash is at
    // 2 and the year starts at 3. Month and year are passed on as they stand, without a step to
    // the following month.
    const int mes = texto.mid(0, 2).toInt();
    const int ano = texto.mid(3, 4).toInt();
    edtTaxaIGPM->setValue(receivablesData().Pegar_IGPM_Nao_Aplicado(mes, ano));
    Aplicar_IGPM_Informado();
    Messages::information(QStringLiteral("Soma do IGP-M a partir do Mês/Ano: ") + texto
                          + QStringLiteral(" realizado com sucesso."));
}

// Each check returns before anything is written, and Processar_Refinanciamento is reached only
// after the last one. The insert right is asked for here again, although opening the dialog
// already depends on it.
void TfrmRefinanciamento::BitBtn1Click()
{
    exigirDireito(ScreenRights::Operacao::Incluir);
    // A positive payment also shows that an instalment row was chosen, since within this class
    // DBGrid1CellClick is what fills this field. That same choice replaces the present value in
    // EditVPL by the new instalment.
    if (edtValorPago->value() <= 0) {
        Messages::warning(QStringLiteral("Atenção...Processo não permitido para valor pago zero(0)."));
        return;
    }
    // Choosing the contract's last instalment proposes 0 new ones, so paying off the whole
    // contract stops here: this dialog handles only payments that leave something to spread.
    if (parcelasRestante() < 1) {
        Messages::warning(
            QStringLiteral("Atenção...\nA quantidade de parcelas deve ser maior que zero (0)."));
        return;
    }
    // No new instalment may be zero or negative: a debt of a few cents takes few instalments.
    const double saldo = edtSaldoDevedor->value();
    const int cabem = MaximoParcelasPrice(saldo, edtTaxaAplicar->value(), parcelasRestante());
    // cabem is the largest count the debt can carry. Zero means there is no debt to spread and
    // gets its own message; otherwise the user is told the maximum and sent back to the count
    // field.
    if (cabem < parcelasRestante()) {
        const QString valor = Format::formatFloat(QStringLiteral("R$ #,##0.00"), saldo);
        Messages::warning(
            cabem == 0 ? QStringLiteral("Atenção...\nNão há saldo devedor a refinanciar (%1).")
                             .arg(valor)
                       : QStringLiteral("Atenção...\nO saldo devedor de %1 não comporta %2 "
                                        "parcelas: nenhuma parcela pode ficar zerada ou "
                                        "negativa.\nInforme no máximo %3 parcela(s).")
                             .arg(valor)
                             .arg(parcelasRestante())
                             .arg(cabem));
        EditParcelasRestante->setFocus();
        return;
    }
    // Mind the sense of the result: true lets the refinancing go on, and false brings up the
    // notice that the cash desk is closed or not open for this user.
    if (!bankingData().CaixaFechadoData(iID_Usuario, iID_Empresa, businessClock().agora().date())) {
        TfrmMensagem aviso(this);
        aviso.lblMensagem->setText(
            QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                           "(Para efetuar este procedimento o mesmo tem que ser aberto ou "
                           "reaberto.)"));
        aviso.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        aviso.sLabel009Mens->setText(QStringLiteral("Modulo - CAIXA TESOURARIA"));
        aviso.BBOK->setVisible(true);
        aviso.PainelMensagem->setStyleSheet(QStringLiteral("background-color: yellow;"));
        ModalRunner::exec(&aviso);
        return;
    }
    Processar_Refinanciamento();
}

// Copies the screen and the table into one structure, so the run works from the figures the user
// saw and needs none of these widgets. Rows go into two lists: abertas with each instalment of the
// table, baixa with just those paid now.
void TfrmRefinanciamento::Processar_Refinanciamento()
{
    ClientDataSet *ds = receber();
    // Puts the list on the start instalment again, because customer, seller and document number
    // are read from its current row below.
    ds->locate(QStringLiteral("NUM_NOTA;PARCELA"),
               QVariantList{iNum_Nota_Lancamento, parcelaApartir()});
    DadosRefinanciamento d;
    d.valorPago = edtValorPago->value();
    d.quadraLote = lblQuadra->text() + QStringLiteral("-") + lblLote->text();
    d.nomeCliente = sNomeCliente;
    d.parcelaApartir = parcelaApartir();
    d.idCliente = ds->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    d.idVendedor = ds->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    d.numDocumento = ds->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString();
    d.idTipoDocumento = iID_TipoDocumento;
    d.idEmpresa = iID_Empresa;
    d.idUsuario = iID_Usuario;
    d.diaFixo = edtDiaFixo->value();
    d.primeiroVencto = edtPrimeiroVencto->date();
    d.valorParcelasNovas = EditVPL->value();
    d.valorUltimaParcela = m_ultimaParcela;
    d.parcelasRestantes = parcelasRestante();
    d.parcelaDe = iParcela_De_geral;
    d.numNota = iNum_Nota_Lancamento;
    d.indiceIGPM = edtTaxaIGPM->value() / 100 + 1;
    d.taxaJuros = edtTaxaAplicar->value();
    d.valorPresente = EditValorPresente->value();
    d.saldoDevedor = edtSaldoDevedor->value();
    d.coeficiente = edtCoeficiente->value();
    // Just the readjustment, which is charged apart from the payment: 2060.00 - 2000.00 = 60.00.
    // Rounding clears the residue of the subtraction.
    d.parcelaIGPM = Format::roundHalfAway(edtValorPago_IGPM->value() - edtValorPago->value(), 2);
    d.igpmAplicado = edtTaxaIGPM->value();
    // The table's current row is the last instalment to be paid, so this must be read before the
    // loops below move the cursor.
    const int k = cdsPrice->fieldByName(QStringLiteral("Parcela"))->asInteger();
    d.parcelaFimBaixa = k;
    // Keeping the proposed count keeps the contract's numbering: after paying up to 20 of 60 with
    // 40 proposed, the new instalments start at 21. If the user changes 40 to 30 they form a
    // series of their own and start at 1.
    d.numNovaParcela = parcelasRestante() == iQtdParcelasLembrada ? k + 1 : 1;
    // Both loops run over the dataset the grid shows, so the chosen row is remembered here and
    // restored after them.
    const auto marca = cdsPrice->bookmark();
    // Every instalment the table was worked out from, with what it owed: the run refuses
    // when one owes otherwise by then.
    for (cdsPrice->first(); !cdsPrice->eof(); cdsPrice->next()) {
        // Rows past the chosen one and rows with a zero balance are included; the id test leaves
        // out just the opening row.
        if (const int id = cdsPrice->fieldByName(QStringLiteral("ID"))->asInteger(); id > 0)
            d.abertas.append({id, cdsPrice->fieldByName(QStringLiteral("Parcela"))->asInteger(),
                              cdsPrice->fieldByName(QStringLiteral("Prestacao"))->asFloat()});
    }
    for (cdsPrice->first(); !cdsPrice->eof(); cdsPrice->next()) {
        const int parcela = cdsPrice->fieldByName(QStringLiteral("Parcela"))->asInteger();
        // Stopping is enough because the index sorts by Parcela; the chosen row itself is still
        // paid.
        if (parcela > k)
            break;
        const double prestacao = cdsPrice->fieldByName(QStringLiteral("Prestacao"))->asFloat();
        // Leaves out the opening row and instalments with nothing left to pay, so the run gets no
        // zero payments. The latter still appear in abertas.
        if (prestacao <= 0)
            continue;
        DadosRefinanciamento::Linha linha;
        linha.id = cdsPrice->fieldByName(QStringLiteral("ID"))->asInteger();
        linha.parcela = parcela;
        linha.vencimento = cdsPrice->fieldByName(QStringLiteral("Vencimento"))->asDate();
        linha.prestacao = prestacao;
        linha.juros = cdsPrice->fieldByName(QStringLiteral("Juros"))->asFloat();
        linha.amortizacao = cdsPrice->fieldByName(QStringLiteral("Amortizacao"))->asFloat();
        linha.saldoDevedor = cdsPrice->fieldByName(QStringLiteral("SaldoDevedor"))->asFloat();
        linha.somaAmortizado = cdsPrice->fieldByName(QStringLiteral("SomaAmortizado"))->asFloat();
        d.baixa << linha;
    }
    cdsPrice->gotoBookmark(marca);
    // The dialog closes afterwards whatever the run did; the opener reloads the list.
    bool confirmado = false;
    // confirmado starts as false and changes only to what the registered function returns, so it
    // stays false when none is registered or the run breaks off before returning.
    const bool terminou = Handlers::run([&] {
        if (processar())
            confirmado = processar()(d, this);
    });
    Q_UNUSED(terminou);
    // The dialog is accepted in either case, so its result code says nothing about success. The
    // opener has to read bConfirmar, which is therefore set before accept().
    bConfirmar = confirmado;
    accept();
}

// Prints the fields' text as shown on screen, formatting included, and recalculates nothing. The
// interest line takes the rate to apply, not the contract's rate in EditTaxaDeJuros, and the
// payment line takes the amount with IGP-M.
void TfrmRefinanciamento::BitBtn3Click()
{
    TfRelComprovanteValorPresente rel(this);
    rel.definirFoto(LoteContrato::fotoEmpreendimento(id_Empreendimento, iID_Empresa));
    rel.rlCliente3->Caption = lblCliente->text();
    rel.rlQuadra3->Caption = lblQuadra->text();
    rel.rlLote3->Caption = lblLote->text();
    rel.rlAPartirParcela->Caption = EditParcelaApartir->text();
    rel.rlValorFinanciado->Caption = EditValorFinanciado->text();
    rel.rlValorParcela3->Caption = EditValorParcela->text();
    rel.rlJuros->Caption = edtTaxaAplicar->text();
    rel.rlIndiceIGPM3->Caption = edtTaxaIGPM->text();
    rel.rlValorPresente3->Caption = EditValorPresente->text();
    rel.rlValorPagto->Caption = edtValorPago_IGPM->text();
    rel.rlSaldoDevedor->Caption = edtSaldoDevedor->text();
    rel.rlQtdeParcRefin->Caption = EditParcelasRestante->text();
    rel.rlNovasParcelas->Caption = EditVPL->text();
    previewReport(rel.RLReport1, this);
}
