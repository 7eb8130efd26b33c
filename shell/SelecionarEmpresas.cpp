/*
 * Lists the companies in a read-only grid and closes as accepted or rejected. The constructor only
 * builds and wires the widgets; the data is read when the dialog is shown, so DMClient must exist
 * by then. No chosen ID is stored here: the grid works directly on DMClient's cdsEmpresaConsulta.
 * Accepting just closes the dialog, while rejecting also ends the program. A timer keeps bringing
 * the application to the front until the dialog finishes.
 */
#include "shell/SelecionarEmpresas.h"

#include "core/FormSupport.h"
#include "core/ScreenHelpers.h"
#include "core/WaitScreenProgram.h"
#include "data/DMClient.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using ScreenHelpers::WaitScreenGuard;

TfSelecionarEmpresas::TfSelecionarEmpresas(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSelecionarEmpresas"));
    setWindowTitle(QStringLiteral("SELECIONAR EMPRESAS "));
    resize(640, 360);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setReadOnly(true);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setAlternatingRowColors(true);
    // The grid's own sorting stays off because title clicks are handled by OrdenarPeloTitulo,
    // connected below.
    Grid->setSortingEnabled(false);
    Grid->horizontalHeader()->setStretchLastSection(true);

    bbSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    bbSelecionar->setObjectName(QStringLiteral("bbSelecionar"));
    bbSelecionar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    TimerAtualizaTela = new QTimer(this);
    TimerAtualizaTela->setObjectName(QStringLiteral("TimerAtualizaTela"));
    // The timer repeats, so while the dialog is open it fires up to about 100 times a second.
    TimerAtualizaTela->setInterval(10);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbSelecionar);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addLayout(buttons);

    Handlers::connect(bbSelecionar, &QPushButton::clicked, this, [this] { bbSelecionarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    // A double click or Enter on a row chooses it.
    Handlers::connect(Grid, &DataGrid::rowActivated, this, [this] { GridDblClick(); });
    // A click on a column title sorts by that column, a second one the other way.
    connect(Grid, &DataGrid::titleClicked, this, [this](Field *field, int column) {
        Handlers::run([&] { OrdenarPeloTitulo(Grid, field, column); });
    });
    connect(TimerAtualizaTela, &QTimer::timeout, this, &TfSelecionarEmpresas::TimerAtualizaTelaTimer);
    // QDialog emits finished for accept and reject alike, so this one connection stops the timer
    // on both ways out.
    connect(this, &QDialog::finished, TimerAtualizaTela, &QTimer::stop);
}

// Runs on each show event, so showing the dialog again rereads the list and restarts the timer
// that finished had stopped.
void TfSelecionarEmpresas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started before FormShow, so ticks can already arrive while FormShow processes events.
    TimerAtualizaTela->start();
    Handlers::run([this] { FormShow(); });
}

void TfSelecionarEmpresas::FormShow()
{
    WaitScreenGuard guard;
    IniciarScreenProgress();
    EventWait::processEventsFor(EventWait::showPauseMs);

    // Whether the user sees only the companies linked to them is a setting of the first
    // company, read before any company is chosen.
    DMClient->SelecionaConfig_Gerais_Empresa(DMClient->ID_Empresa_Unica_SDS());
    ClientDataSet *settings = DMClient->cdsConfiguracoesGerais;
    // Null when the settings are closed, empty or lack the field; the query not tied to the user
    // is then used. Only "S" after trimming selects the per-user one: " S " does, "s" or "N" does
    // not.
    const Field *porUsuario = settings->active() && !settings->isEmpty()
                                  ? settings->findField(QStringLiteral("USAR_EMPRESAS_USUARIO"))
                                  : nullptr;
    if (porUsuario && porUsuario->asString().trimmed() == QLatin1String("S"))
        DMClient->SelecionaEmpresaConsultaPorUsuario(DMClient->IDUsuario);
    else
        DMClient->SelecionaEmpresaConsulta();

    ClientDataSet *empresas = DMClient->cdsEmpresaConsulta;
    // A filter left on the shared dataset would hide rows.
    empresas->setFiltered(false);
    empresas->close();
    empresas->open();
    Grid->setDataSet(empresas);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("RAZAOSOCIAL"),
         QStringLiteral("CNPJ"), QStringLiteral("TIPO_REGIME")},
        {QStringLiteral("ID"), QStringLiteral("Nome Fantasia"), QStringLiteral("Razão Social"),
         QStringLiteral("CNPJ"), QStringLiteral("Regime")});
    // Reopening loses the row position, so this comes after it. The result is ignored: without a
    // match the dialog still opens.
    empresas->locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
    Grid->setFocus();
    Messages::bringApplicationToFront();
}

void TfSelecionarEmpresas::bbSelecionarClick()
{
    accept();
}

void TfSelecionarEmpresas::GridDblClick()
{
    accept();
}

void TfSelecionarEmpresas::bbCancelarClick()
{
    reject();
}

// Escape and the window's close button also reach this virtual method, so they end the program
// just as bbCancelar does.
void TfSelecionarEmpresas::reject()
{
    // Without a company the program cannot go on.
    QDialog::reject();
    AppLifecycle::terminate();
}

void TfSelecionarEmpresas::TimerAtualizaTelaTimer()
{
    Messages::bringApplicationToFront();
}
