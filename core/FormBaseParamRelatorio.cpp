/*
 * Asks for a report's period and guards its preview and export: first the right is checked, then
 * the dates, and a failure in either ends the handler before a descendant's report code goes on.
 * Each way of opening passes podeAbrir, which also settles the action name under which later
 * rights are looked up. The connection is opened during construction and closed by FormClose,
 * which done runs once per showing.
 */
#include "core/FormBaseParamRelatorio.h"

#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "data/DMServer.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A report without an action of its own is there to print what its opener shows: without the
// opener's right to print it has nothing to offer, and is refused as a preview is.
static const bool direitosTfFormBaseParamRelatorio = ScreenRights::declarar(
    "TfFormBaseParamRelatorio", {QString(), ScreenRights::Operacao::Imprimir});
// A report's parameters print and export; nothing is written (a report that writes declares
// its own steps).
static const bool escritasTfFormBaseParamRelatorio =
    ScreenRights::declararEscritas("TfFormBaseParamRelatorio", {});

TfFormBaseParamRelatorio::TfFormBaseParamRelatorio(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fFormBaseParamRelatorio"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // One window of this screen at a time.
    setProperty("Tag", 1);

    lblPeriodo = new QLabel(QStringLiteral("Período de :"), this);
    dtpInicio = new QDateEdit(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    lblAte = new QLabel(QStringLiteral("à"), this);
    dtpFim = new QDateEdit(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    for (QDateEdit *edit : {dtpInicio, dtpFim}) {
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
    }
    bbVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    bbVisualizar->setObjectName(QStringLiteral("bbVisualizar"));
    bbGradeExportacao = new QPushButton(QStringLiteral("&Exportar Office"), this);
    bbGradeExportacao->setObjectName(QStringLiteral("bbGradeExportacao"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Keeps Enter in a date field from pressing a button.
    for (QPushButton *b : {bbVisualizar, bbGradeExportacao, bbCancelar})
        b->setAutoDefault(false);

    auto *period = new QHBoxLayout;
    period->addWidget(lblPeriodo);
    period->addWidget(dtpInicio);
    period->addWidget(lblAte);
    period->addWidget(dtpFim);
    period->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbVisualizar);
    buttons->addWidget(bbGradeExportacao);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    // Descendants insert their parameters before the buttons (index 1 of this layout).
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Checking before the virtual call also covers an override that does work before it calls the
    // inherited handler. The export button below follows the same order with its own right.
    Handlers::connect(bbVisualizar, &QPushButton::clicked, this, [this] {
        exigirDireito(ScreenRights::Operacao::Imprimir);
        bbVisualizarClick();
    });
    Handlers::connect(bbGradeExportacao, &QPushButton::clicked, this, [this] {
        exigirDireito(ScreenRights::Operacao::Exportar);
        bbGradeExportacaoClick();
    });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });

    Handlers::run([this] { FormCreate(); });
}

TfFormBaseParamRelatorio::~TfFormBaseParamRelatorio()
{
    Handlers::retire(this);
}

void TfFormBaseParamRelatorio::FormCreate()
{
    // Runs inside the constructor, so a descendant's constructor body already finds the connection
    // open when DMServer has one and opening succeeds.
    if (DMServer && DMServer->Conexao)
        DMServer->Conexao->open();
}

void TfFormBaseParamRelatorio::FormShow()
{
    // The clock is read once so both ends agree even around midnight. Each showing starts again
    // with a one-day period, so a descendant that wants other dates sets them after calling this.
    const QDate today = QDateTime::currentDateTime().date();
    dtpInicio->setDate(today);
    dtpFim->setDate(today);
}

void TfFormBaseParamRelatorio::FormClose()
{
    LiberarMemoria();
    if (DMServer && DMServer->Conexao)
        DMServer->Conexao->close();
}

void TfFormBaseParamRelatorio::validaPeriodoOuAborta()
{
    // On a bad period the focus goes to the start date, and abortSilently unwinds the whole
    // handler, including the descendant's code after the inherited call. That is why no result is
    // returned for callers to test.
    if (!ValidaPeriodo(dtpInicio->date(), dtpFim->date())) {
        dtpInicio->setFocus();
        abortSilently();
    }
}

void TfFormBaseParamRelatorio::bbVisualizarClick()
{
    // Asked again because the slot is public and may be called without the button.
    exigirDireito(ScreenRights::Operacao::Imprimir);
    validaPeriodoOuAborta();
}

void TfFormBaseParamRelatorio::bbGradeExportacaoClick()
{
    exigirDireito(ScreenRights::Operacao::Exportar);
    validaPeriodoOuAborta();
}

void TfFormBaseParamRelatorio::bbCancelarClick()
{
    // Closing a visible QDialog goes through reject to done, so FormClose runs on this path too.
    close();
}

void TfFormBaseParamRelatorio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The property marks the installation as done, so it happens once however often the dialog is
    // shown.
    if (property("enterAsTab").isNull()) {
        setProperty("enterAsTab", true);
        installEnterAsTab(this);
    }
    // Lets done run FormClose once more for this showing.
    m_closed = false;
    Handlers::run([this] { FormShow(); });
    // What the profile does not let the user do is not offered.
    const FormSession::Levels &niveis = m_abertura.direitos(this, TNameMenuAction).niveis;
    // The state is set both ways after FormShow, so a button that FormShow disabled is enabled
    // again when the profile has the right. A descendant that needs it off must do so after this
    // event.
    bbVisualizar->setEnabled(ScreenRights::permite(niveis, ScreenRights::Operacao::Imprimir));
    bbGradeExportacao->setEnabled(ScreenRights::permite(niveis, ScreenRights::Operacao::Exportar));
}

void TfFormBaseParamRelatorio::done(int result)
{
    QDialog::done(result);
    // The flag is raised before FormClose runs, so closing again from inside it does not repeat
    // the work.
    if (!m_closed) {
        m_closed = true;
        Handlers::run([this] { FormClose(); });
    }
}

bool TfFormBaseParamRelatorio::avisaSemRegistros(bool achou)
{
    // The argument is handed back unchanged, so a caller can warn and decide whether to preview in
    // a single condition.
    if (!achou) {
        Messages::bringApplicationToFront();
        Messages::information(
            QStringLiteral("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
    }
    return achou;
}

bool TfFormBaseParamRelatorio::consultaComEspera(const std::function<bool()> &consulta)
{
    // The guard lives until the function returns, so it is released after the query ends, also
    // when consulta throws.
    ScreenProgressGuard espera;
    return consulta();
}

bool TfFormBaseParamRelatorio::podeAbrir()
{
    // The order matters: the opening is judged with the name the caller gave, and only then does
    // the action found for the rights replace it. When exec leads on to setVisible, the second
    // check already starts from that settled name, as do showEvent and exigirDireito.
    const bool abre = m_abertura.permitida(this, TNameMenuAction);
    TNameMenuAction = m_abertura.direitos(this, TNameMenuAction).acao;
    return abre;
}

int TfFormBaseParamRelatorio::exec()
{
    // A refused report ends here with Rejected, without a modal loop.
    if (!podeAbrir()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfFormBaseParamRelatorio::setVisible(bool visible)
{
    // Holds a report opened with show to the same rule as one run by exec.
    if (visible && !podeAbrir()) {
        QDialog::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}

void TfFormBaseParamRelatorio::exigirDireito(ScreenRights::Operacao operacao)
{
    // Uses the name settled by podeAbrir, so the buttons and the opening are judged by the same
    // rights.
    const ScreenRights::Direitos &direitos = m_abertura.direitos(this, TNameMenuAction);
    ScreenRights::exigir(direitos.niveis, operacao, direitos.acao, this);
}
