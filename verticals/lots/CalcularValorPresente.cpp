/*
 * Works out the present value of a lot contract's open instalments and hands the result to a
 * settlement form or a printed receipt. The figures travel through the screen's fields: a
 * focus-out or button handler finds the starting instalment in the shared receivables dataset, the
 * totals are recounted, and the calculation reads both the fields and the dataset's current row.
 * That makes the order matter: locate, then recount, then calculate. The dataset's cursor is
 * shared state, so code that walks it has to put it back. bQuitacao records whether the last timed
 * calculation was for settling the whole lot or for paying off part of it.
 */
#include "verticals/lots/CalcularValorPresente.h"

#include "core/Mensagem.h"
#include "core/Money.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "verticals/lots/LancamentosAReceberBaixa_LotesQuitar.h"
#include "verticals/lots/LoteContrato.h"
#include "verticals/lots/RelComprovanteValorPresente.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "data/ClientSession.h"
#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

// Initialising this constant is what registers the form, before the program needs to open it;
// nothing here reads the value.
const bool registeredTfCalcularValorPresente = ScreenRegistry::add<TfCalcularValorPresente>();

// The please-wait window around a calculation, closed when the step ends.
class Aguarde
{
public:
    Aguarde(QWidget *owner, const QString &texto)
    {
        // A window that is already up is reused and only its text changes.
        if (!fScreenProgress_Informar)
            fScreenProgress_Informar = new TfScreenProgress_Informar(owner);
        fScreenProgress_Informar->lblInformacao->setText(texto);
        fScreenProgress_Informar->show();
        // The calculation that follows holds up the event loop, so without this call the window
        // might not be painted before the work is over. Other pending events are handled here too.
        QApplication::processEvents();
    }
    ~Aguarde()
    {
        // The constructor tests the same pointer before creating a window, so it has to read as
        // null after this delete, or the next Aguarde would write to a dead window.
        if (fScreenProgress_Informar)
            delete fScreenProgress_Informar.data();
    }
    // A copy would delete the shared window when it went out of scope, while the first object was
    // still waiting.
    Aguarde(const Aguarde &) = delete;
    Aguarde &operator=(const Aguarde &) = delete;
};

} // namespace

// Builds the body between the parts the base form has already laid out, then wires the handlers.
// The local variable named layout hides the method, hence this->layout() further down.
TfCalcularValorPresente::TfCalcularValorPresente(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fCalcularValorPresente"));
    setWindowTitle(QStringLiteral("Calcular o Valor Presente Liquido"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *dados = new QGroupBox(QStringLiteral("Contrato"), corpo);
    LoteContrato::montar(dados, lblCliente, lblEmpreendimento, lblQuadra, lblLote);
    layout->addWidget(dados);

    auto *valores = new QGroupBox(QStringLiteral("Valor Presente"), corpo);
    auto *gv = new QGridLayout(valores);
    // Money fields get 2 decimal places and rates get 6. The read-only ones are filled by the
    // code.
    auto decimal = [valores](const char *nome, int casas, bool somenteLeitura) {
        auto *e = nomeado(new DecimalEdit(valores, casas), nome);
        e->setReadOnly(somenteLeitura);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(140);
        return e;
    };
    auto inteiro = [valores](const char *nome, bool somenteLeitura) {
        auto *e = nomeado(new QLineEdit(QStringLiteral("0"), valores), nome);
        EntryBehaviour::typedWholeNumber(e, 0, 9999);
        e->setReadOnly(somenteLeitura);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(140);
        return e;
    };
    EditValorParcela = decimal("EditValorParcela", 2, true);
    EditTaxaDeJuros = decimal("EditTaxaDeJuros", 6, false);
    EditParcelaApartir = inteiro("EditParcelaApartir", false);
    EditParcelasRestante = inteiro("EditParcelasRestante", true);
    EditSaldoRestante = decimal("EditSaldoRestante", 2, true);
    EditVPL = decimal("EditVPL", 2, true);
    EditTaxaDeIGPM = decimal("EditTaxaDeIGPM", 6, false);
    EdtIndiceIGMP = decimal("EdtIndiceIGMP", 6, true);
    EditVPL_mais_IGPM = decimal("EditVPL_mais_IGPM", 2, true);
    // The order here sets the grid row of each field, counted from 0.
    const std::pair<const char *, QWidget *> linhas[] = {
        {"Valor Parcela :", EditValorParcela},
        {"Taxa Juros a.m. :", EditTaxaDeJuros},
        {"A partir da \"Pacela\":", EditParcelaApartir},
        {"Qtd. parcelas amortizar :", EditParcelasRestante},
        {"Saldo Restante a Pagar :", EditSaldoRestante},
        {"Resultado s/ IGP-M :", EditVPL},
        {"Taxa do IGP-M", EditTaxaDeIGPM},
        {"Indice IGP-M :", EdtIndiceIGMP},
        {"Resultado c/ IGP-M :", EditVPL_mais_IGPM},
    };
    int linha = 0;
    for (const auto &[rotulo, controle] : linhas) {
        gv->addWidget(new QLabel(QString::fromUtf8(rotulo), valores), linha, 0, Qt::AlignRight);
        gv->addWidget(controle, linha, 1);
        ++linha;
    }
    cBoxQuitar_Amortizar = nomeado(new QCheckBox(QStringLiteral("Quitar Todo o Lote"), valores),
                                   "cBoxQuitar_Amortizar");
    cBoxQuitar_Amortizar->setChecked(true);
    // Row 2 is the starting instalment's row in the table above, so the check box sits beside the
    // field it locks. Reordering the table means changing this number.
    gv->addWidget(cBoxQuitar_Amortizar, 2, 2);
    lblSomaAPartir = nomeado(new QLabel(valores), "lblSomaAPartir");
    lblParcelaDe = nomeado(new QLabel(valores), "lblParcelaDe");
    // After nine fields linha is 9, so the two labels take rows 9 and 10 across all three columns.
    gv->addWidget(lblSomaAPartir, linha++, 0, 1, 3);
    gv->addWidget(lblParcelaDe, linha++, 0, 1, 3);
    gv->setColumnStretch(2, 1);
    layout->addWidget(valores);

    auto *botoes = new QHBoxLayout;
    BitBtn1 = nomeado(new QPushButton(QStringLiteral("Calcular VPL ( Amortização )"), corpo),
                      "BitBtn1");
    bbPagar = nomeado(new QPushButton(QStringLiteral("Amortizar Parcelas"), corpo), "bbPagar");
    bbImpressao =
        nomeado(new QPushButton(QStringLiteral("Imprimir Resultado"), corpo), "bbImpressao");
    for (QPushButton *b : {BitBtn1, bbPagar, bbImpressao}) {
        // In a dialog, Enter pressed in a field could otherwise trigger one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);
    bbGravar->setText(QStringLiteral("Calcular VPL ( Quitação )"));

    // The cast is unchecked: the base form must have a vertical box layout by now, with something
    // at position 0.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(720, 560);

    Handlers::onFocusOut(EditParcelaApartir, [this] { EditParcelaApartirExit(); });
    Handlers::onFocusOut(EditTaxaDeIGPM, [this] { EditTaxaDeIGPMExit(); });
    // clicked is not emitted by setChecked, so ticking or clearing the box from code does not run
    // this handler.
    Handlers::connect(cBoxQuitar_Amortizar, &QCheckBox::clicked, this,
                      [this] { cBoxQuitar_AmortizarClick(); });
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    Handlers::connect(bbPagar, &QPushButton::clicked, this, [this] { bbPagarClick(); });
    Handlers::connect(bbImpressao, &QPushButton::clicked, this, [this] { bbImpressaoClick(); });
}

// Empty or non-numeric text gives 0, which the recount treats as starting before the first
// instalment.
int TfCalcularValorPresente::parcelaApartir() const
{
    return EditParcelaApartir->text().trimmed().toInt();
}

// Setting the text causes no focus-out, so callers run EditParcelaApartirExit themselves to
// refresh the totals.
void TfCalcularValorPresente::setParcelaApartir(int parcela)
{
    EditParcelaApartir->setText(QString::number(parcela));
}

// The caller must have filled in the contract's identifiers and iNum_Nota_Lancamento before the
// form is shown, because the labels and totals are read from them here.
void TfCalcularValorPresente::FormShow()
{
    EditParcelaApartir->setFocus();
    LoteContrato::mostrar(lblEmpreendimento, lblQuadra, lblLote, id_Empreendimento, iID_Empresa,
                          sQuadra, sNumero_Lote);
    lblCliente->setText(QStringLiteral("%1-%2").arg(iID_Cliente).arg(sNomeCliente));
    AtualizarSaldoRestante();
    bQuitacao = true;
}

// Walks the dataset once and counts the rows of this contract's note. The balance and the number
// of open instalments take in all those rows; only aPartir depends on the typed instalment. With
// 11 to 120 open and a start of 111, aPartir is 10.
void TfCalcularValorPresente::AtualizarSaldoRestante()
{
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    if (!ds->active())
        return;
    const QVariant atual = ds->fieldByName(QStringLiteral("ID"))->value();
    const int inicio = parcelaApartir();
    double soma = 0;
    int abertas = 0;
    int aPartir = 0;
    bool primeira = true;
    // Keeps bound controls from following the cursor through the loop.
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        if (ds->fieldByName(QStringLiteral("NUM_NOTA"))->asInteger() != iNum_Nota_Lancamento)
            continue;
        const int parcela = ds->fieldByName(QStringLiteral("PARCELA"))->asInteger();
        // The first matching row in the dataset's order is taken as the first open instalment. If
        // no row matches, both members keep their earlier values.
        if (primeira) {
            iPrimeira_Parcela_LoteAberto = parcela;
            iQtdParcelasContrato = ds->fieldByName(QStringLiteral("PARCELA_DE"))->asInteger();
            primeira = false;
        }
        soma += ds->fieldByName(QStringLiteral("VALOR"))->asFloat();
        ++abertas;
        if (parcela >= inicio)
            ++aPartir;
    }
    // The loop ends past the last row. calcular and bbPagarClick read the current row, so the
    // cursor must return to where it was.
    ds->locate(QStringLiteral("ID"), atual);
    ds->enableControls();

    EditSaldoRestante->setValue(soma);
    EditParcelasRestante->setText(QString::number(aPartir));
    lblSomaAPartir->setText(QStringLiteral("A partir desta parcela |Saldo Financiado : ")
                            + Format::formatFloat(QStringLiteral("R$ #,##0.00"), soma));
    LMensagem->setText(QStringLiteral("Calcular Valor Presente (VPL) - Parcelas : 1/ ")
                       + QString::number(iQtdParcelasContrato));
    QString texto = QStringLiteral(" Parcelas em Aberto :")
                    + Format::formatFloat(QStringLiteral("00"), iPrimeira_Parcela_LoteAberto)
                    + QStringLiteral(" / Parcelas restantes ")
                    + Format::formatFloat(QStringLiteral("00"), abertas);
    // With no earlier amortisation the open instalments run to the contract's last one. For 120
    // instalments with 11 the first open, 110 open rows give 11 + 110 - 1 = 120, so none; 100 rows
    // give 110, so some were already paid off.
    if (iPrimeira_Parcela_LoteAberto + abertas - 1 < iQtdParcelasContrato)
        texto += QStringLiteral(" | \"Já ocorreu amortização\".");
    else
        texto += QStringLiteral(" | \"Não ocorreu amortização\".");
    lblParcelaDe->setText(texto);
}

// Leaves the cursor on the instalment found, which later steps rely on. Callers carry on as though
// the row exists, so a failed search has to end the whole handler here.
void TfCalcularValorPresente::localizarParcela(int parcela)
{
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    if (!ds->active()
        || !ds->locate(QStringLiteral("NUM_NOTA;PARCELA"),
                       QVariantList{iNum_Nota_Lancamento, parcela})) {
        Messages::warning(QStringLiteral("Atenção...\nParcela digitada não foi localizada no Lote:")
                          + sNumero_Lote + QStringLiteral(" Quadra: ") + sQuadra);
        abortSilently();
    }
}

void TfCalcularValorPresente::EditParcelaApartirExit()
{
    // The search goes first because the recount remembers the current row and returns to it.
    localizarParcela(parcelaApartir());
    AtualizarSaldoRestante();
}

void TfCalcularValorPresente::EditTaxaDeIGPMExit()
{
    // Turns a percentage into a multiplier: 0.5 becomes 1.005, and 0 becomes 1, which changes
    // nothing.
    EdtIndiceIGMP->setValue(EditTaxaDeIGPM->value() / 100 + 1);
}

// Needs the cursor on a row of this contract and an up-to-date EditParcelasRestante. For a
// 120-instalment contract starting at 11, n is 120 - 11 + 1 = 110, while m is the number still
// open from there, say 100. A monthly rate of 1.5 goes in as 0.015.
void TfCalcularValorPresente::calcular()
{
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    const int n = ds->fieldByName(QStringLiteral("PARCELA_DE"))->asInteger() - parcelaApartir() + 1;
    const int m = EditParcelasRestante->text().trimmed().toInt();
    const double p = EditValorParcela->value();
    const double i = EditTaxaDeJuros->value() / 100;
    EditVPL->setValue(ValorPresenteParcelas(n, m, true, p, i));
    const double fator = EdtIndiceIGMP->value();
    // The index stays 0 until a rate has been entered and left, and then the plain result is
    // carried over. Otherwise 10000.00 with an index of 1.005 gives 10050.00.
    EditVPL_mais_IGPM->setValue(fator > 0 ? Format::roundHalfAway(fator * EditVPL->value(), 2)
                                          : EditVPL->value());
}

// Settlement and amortisation share one formula; what differs is the starting instalment and the
// bQuitacao flag.
void TfCalcularValorPresente::CalcularVPL_Quitacao()
{
    calcular();
}

void TfCalcularValorPresente::CalcularVPL_Amortizacao()
{
    calcular();
}

void TfCalcularValorPresente::calculando(const QString &texto, bool quitacao)
{
    // The window shows while the present value is worked out; no pause is added.
    Aguarde aguarde(this, texto);
    // Kept for later: bbPagarClick passes it to the settlement form and bbImpressaoClick picks the
    // receipt's title by it.
    bQuitacao = quitacao;
    if (quitacao)
        CalcularVPL_Quitacao();
    else
        CalcularVPL_Amortizacao();
}

void TfCalcularValorPresente::bbGravarClick()
{
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // Settling covers everything still open, so another start is replaced: 20 typed with 11 the
    // first open becomes 11. The totals are refreshed before the calculation uses them.
    if (parcelaApartir() != iPrimeira_Parcela_LoteAberto) {
        Messages::information(
            QStringLiteral("Aviso\nPara Quitação o correto é a partir da primeira parcela em "
                           "aberto até a ultima.\nIsso será corrido - Parcela a partir da: ")
            + QString::number(iPrimeira_Parcela_LoteAberto));
        setParcelaApartir(iPrimeira_Parcela_LoteAberto);
        EditParcelaApartirExit();
    }
    calculando(QStringLiteral("Calculando VPL - Quitação..."), true);
}

void TfCalcularValorPresente::BitBtn1Click()
{
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // Unlike settlement, this keeps whatever starting instalment is in the field.
    calculando(QStringLiteral("Calculando VPL - Amortização..."), false);
}

void TfCalcularValorPresente::cBoxQuitar_AmortizarClick()
{
    // Clearing the box only unlocks the field and renames the button; the figures stay as last
    // calculated.
    if (!cBoxQuitar_Amortizar->isChecked()) {
        EditParcelaApartir->setReadOnly(false);
        bbPagar->setText(QStringLiteral("Amortizar Parcelas"));
        return;
    }
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    const Field *semIgpm = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("QUITARAMORTIZARSEMIGPM"));
    // The refusal applies only when the setting is exactly N and the rate or the index is zero. If
    // the field does not exist, the click goes through.
    if (semIgpm && semIgpm->asString() == QLatin1String("N")
        && (EditTaxaDeIGPM->value() == 0 || EdtIndiceIGMP->value() == 0)) {
        Messages::warning(QStringLiteral("Não é permitido Quitar/Amortizar sem valor de IGPM!"));
        // The click has already ticked the box, so it is cleared before leaving.
        cBoxQuitar_Amortizar->setChecked(false);
        abortSilently();
    }
    EditParcelaApartir->setReadOnly(true);
    setParcelaApartir(iPrimeira_Parcela_LoteAberto);
    bbPagar->setText(QStringLiteral("Quitar o Lote"));
    EditParcelaApartirExit();
    calcular();
}

// Recalculates first, so the amounts handed on match the instalment on screen, then shows the
// reversal notice and opens the settlement form.
void TfCalcularValorPresente::bbPagarClick()
{
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (cBoxQuitar_Amortizar->isChecked()) {
        setParcelaApartir(iPrimeira_Parcela_LoteAberto);
        EditParcelaApartirExit();
        calculando(QStringLiteral("Calculando VPL - Quitação..."), true);
    } else {
        calculando(QStringLiteral("Calculando VPL - Amortização..."), false);
    }
    {
        TfrmMensagem aviso;
        aviso.lblMensagem->setText(
            QStringLiteral("AVISO - AO ESTORNAR O PAGAMENTO O PROCESSO É TODO DESFEITO !!!"));
        QFont fonte = aviso.lblMensagem->font();
        fonte.setPointSize(10);
        aviso.lblMensagem->setFont(fonte);
        aviso.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        aviso.sLabel009Mens->setText(QStringLiteral("Modulo - Quitar Lote"));
        aviso.ImageAtencao->setVisible(true);
        aviso.ImageInformacao->setVisible(false);
        aviso.BBOK->setVisible(true);
        ModalRunner::exec(&aviso);
    }
    // Puts the cursor on the starting instalment, or stops if it does not exist, so the ID read
    // next belongs to that row.
    localizarParcela(parcelaApartir());
    ClientDataSet *ds = receivablesData().cdsLancamento_A_Receber;
    const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();

    TfLancamentosAReceberBaixa_LotesQuitar baixa(this);
    baixa.bQuitar = bQuitacao;
    baixa.iNum_Nota_Lancamento = iNum_Nota_Lancamento;
    baixa.iParcela_APartir = parcelaApartir();
    baixa.iParcelasRestantes = EditParcelasRestante->text().trimmed().toInt();
    baixa.dValorParcela_Hoje = EditValorParcela->value();
    baixa.dTaxaJuros = EditTaxaDeJuros->value();
    // This field holds the plain result when no index was applied, so it serves in both cases.
    baixa.dValor_Presente_Total = EditVPL_mais_IGPM->value();
    baixa.sQuadraLote = sQuadra + QStringLiteral("-") + sNumero_Lote;
    baixa.sNomeCliente = sNomeCliente;
    baixa.bPagar_Baixar = true;
    baixa.bInserir = true;
    ModalRunner::exec(&baixa);
    if (baixa.bConfirmar) {
        accept();
        return;
    }
    // Without confirmation the form stays open on reloaded data. Reopening loses the position, so
    // the saved ID finds the row again.
    ds->close();
    ds->open();
    ds->locate(QStringLiteral("ID"), id);
}

// Prints the fields as they stand, without recalculating.
void TfCalcularValorPresente::bbImpressaoClick()
{
    TfRelComprovanteValorPresente rel(this);
    rel.definirFoto(LoteContrato::fotoEmpreendimento(id_Empreendimento, iID_Empresa));
    rel.rlCliente->Caption = lblCliente->text();
    rel.rlQuadra->Caption = lblQuadra->text();
    rel.rlLote->Caption = lblLote->text();
    rel.rlValorParcela->Caption = EditValorParcela->text();
    rel.rlParcelasRestantes->Caption = EditParcelasRestante->text();
    rel.rlTaxaDeJuros->Caption = EditTaxaDeJuros->text();
    rel.rlResultado_s_IGPM->Caption = EditVPL->text();
    rel.rlResultado_c_IGPM->Caption = EditVPL_mais_IGPM->text();
    const double fator = EdtIndiceIGMP->value();
    // Turns the multiplier back into a percentage: 1.005 prints as 0.500000. An index of 0 is
    // printed as 0, since the formula would give -100.
    rel.rlIndiceIGPM->Caption = Format::formatFloat(QStringLiteral("0.000000"),
                                                    fator != 0 ? (fator - 1) * 100 : fator);
    rel.rlMensagem->Caption = bQuitacao
                                  ? QStringLiteral("Calaculo de Valor Presente - (VPL)-\"Quitação\"")
                                  : QStringLiteral("Calaculo de Valor Presente - (VPL)-\"Amortização\"");
    rel.PreviewModal(this);
}
