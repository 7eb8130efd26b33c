/*
 * Collects a range of NF-e or NFC-e numbers, checks it, has it voided through the emission window
 * and records the outcome. Showing the screen resets the range and proposes the document kind and
 * the series, and leaving a number box pads its number with zeros. Pressing the button runs in a
 * fixed order: the right, the checks, the modal window, then the status it brought back. Only
 * status 102 gets the range recorded; any other ends in a warning that shows the code and the
 * answer.
 */
#include "fiscal/invoicing/nota/InutilizarNFe.h"

#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

using NamedWidgets::botao;
using NamedWidgets::combo;
using NamedWidgets::edit;
using NamedWidgets::rotulo;

namespace {

// A series or a nota's number of up to `digitos` digits, typed as any whole number.
void numeroDe(QLineEdit *e, int digitos)
{
    // The upper limit is the largest number with that many digits: 3 digits allow 0 to 999, and 9
    // digits allow 0 to 999999999, which still fits the int that nInicial and nFinal use.
    EntryBehaviour::typedWholeNumber(e, 0, qint64(std::pow(10.0, digitos)) - 1);
}

void atencao(const QString &texto)
{
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Atenção...\r") + texto);
}

// The number with eight digits and leading zeros; an empty box stays empty, so that the
// checks still tell the user it is missing.
void oitoDigitos(QLineEdit *e)
{
    const QString t = e->text().trimmed();
    if (!t.isEmpty())
        e->setText(Format::formatFloat(QStringLiteral("00000000"), t.toDouble()));
}

} // namespace

TfrmInutilizarNFe::TfrmInutilizarNFe(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInutilizarNFe"));
    setWindowTitle(QStringLiteral("Inutilizar Faixa de NF-e"));
    setModal(true);

    auto *raiz = new QVBoxLayout(this);
    lblTitulo = rotulo(QStringLiteral("Inutilizar Faixa de NF-e"), this, "lblTitulo");
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblTitulo->setFont(f);
    raiz->addWidget(lblTitulo);

    auto *form = new QFormLayout;
    cbModelo = combo(this, "cbModelo");
    // The number stored beside each caption is what btnInutilizarClick reads back with
    // currentData, so captions can change freely but the values 55 and 65 cannot. FormShow picks
    // the entry by position, which ties it to this order.
    cbModelo->addItem(QStringLiteral("55 - NF-e"), 55);
    cbModelo->addItem(QStringLiteral("65 - NFC-e"), 65);
    cbModelo->setMaximumWidth(160);
    edtSerie = edit(this, "edtSerie", false, 60);
    numeroDe(edtSerie, 3);
    edtInicial = edit(this, "edtInicial", false, 110);
    numeroDe(edtInicial, 9);
    edtFinal = edit(this, "edtFinal", false, 110);
    numeroDe(edtFinal, 9);
    EditJustif = edit(this, "EditJustif");
    EditJustif->setMaxLength(255);
    EditJustif->setMinimumWidth(420);
    form->addRow(rotulo(QStringLiteral("Modelo"), this, "lblModelo"), cbModelo);
    form->addRow(rotulo(QStringLiteral("Série"), this, "lblSerie"), edtSerie);
    form->addRow(rotulo(QStringLiteral("Nº Inicial"), this, "lblInicial"), edtInicial);
    form->addRow(rotulo(QStringLiteral("Nº Final"), this, "lblFinal"), edtFinal);
    form->addRow(rotulo(QStringLiteral("Justificativa para a inutilização :"), this, "lblJustif"),
                 EditJustif);
    raiz->addLayout(form);

    lblResultado = rotulo(QString(), this, "lblResultado");
    raiz->addWidget(lblResultado);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnInutilizar = botao(QStringLiteral("Inutilizar NF-e"), this, "btnInutilizar");
    bbFechar = botao(QStringLiteral("&Fechar"), this, "bbFechar");
    botoes->addWidget(btnInutilizar);
    botoes->addWidget(bbFechar);
    raiz->addLayout(botoes);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    raiz->addWidget(StatusBar1);

    for (QPushButton *b : {btnInutilizar, bbFechar})
        b->setAutoDefault(false);
    Handlers::connect(btnInutilizar, &QPushButton::clicked, this, [this] { btnInutilizarClick(); });
    Handlers::connect(bbFechar, &QPushButton::clicked, this, [this] { bbFecharClick(); });
    // The padding runs when the box loses focus, so the text that the result line later shows is
    // the padded one.
    Handlers::onFocusOut(edtInicial, [this] { edtInicialExit(); });
    Handlers::onFocusOut(edtFinal, [this] { edtFinalExit(); });
    resize(620, 260);
}

TfrmInutilizarNFe::~TfrmInutilizarNFe()
{
    // A dialog of its own, without a form base: its exit handlers stop as theirs do.
    Handlers::retire(this);
}

void TfrmInutilizarNFe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfrmInutilizarNFe::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on as Tab does, and never presses a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInutilizarNFe::FormShow()
{
    // The dialog can be shown again after a request, so the previous result and range are cleared
    // first.
    lblResultado->clear();
    nInicial = 0;
    nFinal = 0;
    // The kind the company issues; one that issues both chooses.
    TConfiguracao_NFe_NFCe *emissor = TConfiguracao_NFe_NFCe::GetInstance();
    // NFC-e is proposed only when the company issues it and does not issue NF-e directly; with
    // both settings at "S" the box starts on NF-e.
    const bool soNFCe = emissor->Emit_Usar_NFCe() == QLatin1String("S")
        && emissor->Emit_Usar_NFe_Direto() != QLatin1String("S");
    cbModelo->setCurrentIndex(soNFCe ? 1 : 0);
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
    // Without a settings row the series box keeps the text it had, and ValidarInformacoes refuses
    // an empty one.
    if (geral->active() && !geral->isEmpty())
        edtSerie->setText(
            geral->fieldByName(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"))->asString().trimmed());
    edtSerie->setFocus();
}

void TfrmInutilizarNFe::edtInicialExit()
{
    oitoDigitos(edtInicial);
}

void TfrmInutilizarNFe::edtFinalExit()
{
    oitoDigitos(edtFinal);
}

bool TfrmInutilizarNFe::ValidarInformacoes()
{
    // A missing series ends the checks at once. From here on each failure only clears ok, so one
    // press reports everything else that is wrong.
    if (edtSerie->text().trimmed().isEmpty()) {
        atencao(QStringLiteral("É necessário informar a Série da NF-e"));
        return false;
    }
    bool ok = true;
    const QString inicial = edtInicial->text().trimmed();
    const QString final_ = edtFinal->text().trimmed();
    const QString justificativa = EditJustif->text().trimmed();
    if (inicial.isEmpty()) {
        atencao(QStringLiteral("É necessário informar a numeração inicial da NF-e"));
        ok = false;
    }
    if (final_.isEmpty()) {
        atencao(QStringLiteral("É necessário informar a numeração final da NF-e"));
        ok = false;
    }
    if (justificativa.isEmpty()) {
        atencao(QStringLiteral(
            "É necessário informar uma justificativa para a Inutilização da NF-e"));
        ok = false;
    }
    // The range is compared only when both ends were typed. The leading zeros do not matter to
    // toInt: "00000123" becomes 123. Equal ends pass, which voids a single number.
    if (!inicial.isEmpty() && !final_.isEmpty()) {
        nInicial = inicial.toInt();
        nFinal = final_.toInt();
        if (nFinal < nInicial) {
            atencao(QStringLiteral("A numerção final não pode ser inferior a numeração inicial"));
            ok = false;
        }
    }
    // The length is taken after trimming, so spaces at the ends do not count towards the 15. An
    // empty text fails here as well and brings up both messages.
    if (justificativa.size() < 15) {
        atencao(QStringLiteral("É necessário informar no minimo 15 caracteres na justificativa."));
        ok = false;
    }
    return ok;
}

void TfrmInutilizarNFe::btnInutilizarClick()
{
    // The right is asked before the checks and before anything is sent.
    ScreenRights::exigirEscrita(this, "btnInutilizar");
    if (!ValidarInformacoes())
        return;
    // Owned by this screen: freed with it, a new one per press.
    auto *j = new TfProgresso_NFe_NFCe(this);
    // The whole request is handed over through the window's members, so they have to be set before
    // exec starts it. nInicial and nFinal were filled by the checks just passed.
    j->NFe_Executar = obInutilizarFaixaNfe;
    j->Tipo_Geracao_NF = cbModelo->currentData().toInt() == 65 ? obNFCe : obNFe;
    j->nNFInicial = nInicial;
    j->nInicialFinal = nFinal;
    j->iSerie = edtSerie->text().trimmed().toInt();
    j->EditJustificativa->setText(EditJustif->text().trimmed());
    j->dtDataEntrada = businessClock().agora();
    ModalRunner::exec(j);
    // The window is modal, so its status can be read as soon as exec returns.
    const int cStat = j->WS_cStat;
    if (cStat == 102) {
        lblResultado->setText(QStringLiteral("Faixa inutilizada: %1 a %2")
                                  .arg(edtInicial->text(), edtFinal->text()));
        // The voided numbers are recorded where the series' numbers are: none goes to a
        // document afterwards.
        invoicingData().NFe_Inutilizar_Faixa(edtSerie->text().trimmed(), nInicial, nFinal);
        // The write is registered only after the range was recorded, with the same moment that was
        // sent as dtDataEntrada.
        ScreenRights::registrarEscrita(this, "btnInutilizar", QStringLiteral("NFE_SEQUENCIA"),
                                       QStringLiteral("Modelo %1, série %2: números %3 a %4 "
                                                      "inutilizados em %5")
                                           .arg(cbModelo->currentData().toInt())
                                           .arg(edtSerie->text().trimmed())
                                           .arg(nInicial)
                                           .arg(nFinal)
                                           .arg(j->dtDataEntrada.toString(
                                               QStringLiteral("dd/MM/yyyy HH:mm"))));
        return;
    }
    Messages::bringApplicationToFront();
    Messages::warning(QStringLiteral("Aviso:\rNF-e não foi inutilizada\rCódigo: %1-%2")
                          .arg(cStat)
                          .arg(j->sRespostaSEFAZ));
}

void TfrmInutilizarNFe::bbFecharClick()
{
    close();
}

static const bool registeredTfrmInutilizarNFe = ScreenRegistry::add<TfrmInutilizarNFe>();
// Voiding a range withdraws its numbers at the authority and in the series for good.
static const bool escritasTfrmInutilizarNFe = ScreenRights::declararEscritas(
    "TfrmInutilizarNFe", {{QStringLiteral("btnInutilizar"), ScreenRights::Operacao::Excluir}});
