/*
 * Builds and runs a settings screen with three tabs: the company's delivery fee, its opening hours
 * and its messages. The fee's record goes through the form base's actions, while hours and
 * messages are detail datasets of salesData(), each with its own buttons, edit panel and read-only
 * grid. A detail click runs inside guarda, changes the dataset and then has the matching
 * StateChange method set the buttons, directly or through the tab's reload. The datasets are
 * shared objects outside the form, selected for the session's company. Opening a detail tab
 * selects its rows again, as do a save and a confirmed delete that the database accepts.
 */
#include "sales/app/CadConfigApp.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "sales/SalesData.h"
#include "data/ClientSession.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

// The registration runs while this static is initialised, so the screen is known without a call
// from elsewhere.
static const bool registeredTfrmCadConfigApp = ScreenRegistry::add<TfrmCadConfigApp>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfrmCadConfigApp = ScreenRights::declararEscritas(
    "TfrmCadConfigApp",
    {
        {QStringLiteral("btnSalvarMen"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnSalvarPresc"), ScreenRights::Operacao::Alterar},
    });

namespace {

// Runs a detail action; an error shows "Erro: " and its text, a refusal that told the user
// ends the action quietly.
void guarda(const std::function<void()> &acao)
{
    // Only these two error types end here. Anything else leaves guarda and goes on to whatever
    // called the click method.
    try {
        acao();
    } catch (const AbortError &) {
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

// The parent widget owns the button, so nothing here deletes it. For the two save buttons the
// object name is also the key under which their right is declared and asked, so both must change
// together.
QPushButton *botaoApp(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

bool vazio(ClientDataSet *ds)
{
    // Closed is tested first, so a dataset that is not active is not asked whether it has rows.
    return !ds->active() || ds->isEmpty();
}

// Posts an open edit and sends the pending changes with no error tolerated. A refusal aborts,
// which unwinds to guarda and skips the caller's remaining steps, such as the reload and the
// success message. After a delete no edit is open, so only the sending takes place.
void aplicar(ClientDataSet *ds)
{
    if (ds->isEditing())
        ds->post();
    if (ds->applyUpdates(0) > 0)
        abortSilently();
}

} // namespace

// Widgets are made tab by tab, then wired to their methods, and the two StateChange calls come
// last because they touch the buttons and panels created before them.
TfrmCadConfigApp::TfrmCadConfigApp(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("frmCadConfigApp"));
    setWindowTitle(QStringLiteral("Configurações APP"));
    ClientDataSet *ds = salesData().cdsConfig_App;
    // The form base works on this dataset; the hours and messages stay outside it and need their
    // own buttons.
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("lookEmpresa"), QStringLiteral("TAXA_ENTREGA")},
                                  {QStringLiteral("Código"), QStringLiteral("Empresa"), QStringLiteral("Taxa de Entrega")});
    // The fields of this screen sit on the extra tab pages, so the base's group box is hidden and
    // the pages shown.
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Básico"));
    auto *basico = new QGridLayout(tshCadastroExtra);
    DBEditID = new QLineEdit(tshCadastroExtra);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    // The key is displayed only; the fee below it is the one field typed on this tab.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBEditTaxaEntrega = new QLineEdit(tshCadastroExtra);
    DBEditTaxaEntrega->setObjectName(QStringLiteral("DBEditTaxaEntrega"));
    DBEditTaxaEntrega->setMaximumWidth(120);
    basico->addWidget(new QLabel(QStringLiteral("ID"), tshCadastroExtra), 0, 0);
    basico->addWidget(DBEditID, 0, 1);
    basico->addWidget(new QLabel(QStringLiteral("Taxa de Entrega"), tshCadastroExtra), 1, 0);
    basico->addWidget(DBEditTaxaEntrega, 1, 1);
    basico->setColumnStretch(2, 1);
    basico->setRowStretch(2, 1);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    FieldBinding::bind(DBEditTaxaEntrega, ds, QStringLiteral("TAXA_ENTREGA"));

    // Hours.
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Horário de Funcionamento"));
    auto *lh = new QVBoxLayout(tshHistorio);
    lh->addWidget(new QLabel(QStringLiteral("<b>Horários de Funcionamento</b>"), tshHistorio));
    auto *bh = new QHBoxLayout;
    btnInserirPresc = botaoApp(tshHistorio, "btnInserirPresc", QStringLiteral("Inserir"));
    btnExcluirPresc = botaoApp(tshHistorio, "btnExcluirPresc", QStringLiteral("Excluir"));
    btnAlterarPresc = botaoApp(tshHistorio, "btnAlterarPresc", QStringLiteral("Alterar"));
    btnSalvarPresc = botaoApp(tshHistorio, "btnSalvarPresc", QStringLiteral("Salvar"));
    btnCancelarPresc = botaoApp(tshHistorio, "btnCancelarPresc", QStringLiteral("Cancelar"));
    for (QPushButton *b : {btnInserirPresc, btnExcluirPresc, btnAlterarPresc, btnSalvarPresc, btnCancelarPresc})
        bh->addWidget(b);
    bh->addStretch(1);
    lh->addLayout(bh);
    pnlHorario = new QFrame(tshHistorio);
    pnlHorario->setObjectName(QStringLiteral("pnlHorario"));
    auto *ph = new QGridLayout(pnlHorario);
    rgDiaSemana = new RadioGroup(QStringLiteral("  Dia da Semana  "), pnlHorario);
    rgDiaSemana->setObjectName(QStringLiteral("rgDiaSemana"));
    rgDiaSemana->setItems({QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                           QStringLiteral("Quarta"), QStringLiteral("Quinta"), QStringLiteral("Sexta"),
                           QStringLiteral("Sábado")});
    // The seven days side by side.
    delete rgDiaSemana->layout();
    // A widget accepts a new layout only when it has none, hence the delete just before. Deleting
    // a layout leaves the buttons alive, and the loop places them again in item order.
    auto *dias = new QHBoxLayout(rgDiaSemana);
    for (int i = 0; i < rgDiaSemana->count(); ++i)
        dias->addWidget(rgDiaSemana->button(i));
    // Unlike the day group, the two time editors are not bound to a field:
    // dsEmpresa_HorariosStateChange fills them from the current row and btnSalvarPrescClick copies
    // them back.
    dtpAbertura = new QTimeEdit(pnlHorario);
    dtpAbertura->setObjectName(QStringLiteral("dtpAbertura"));
    dtpFechamento = new QTimeEdit(pnlHorario);
    dtpFechamento->setObjectName(QStringLiteral("dtpFechamento"));
    for (QTimeEdit *t : {dtpAbertura, dtpFechamento})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    ph->addWidget(rgDiaSemana, 0, 0, 1, 4);
    ph->addWidget(new QLabel(QStringLiteral("Horário Abertura"), pnlHorario), 1, 0);
    ph->addWidget(dtpAbertura, 1, 1);
    ph->addWidget(new QLabel(QStringLiteral("Horário Fechamento"), pnlHorario), 1, 2);
    ph->addWidget(dtpFechamento, 1, 3);
    ph->setColumnStretch(4, 1);
    lh->addWidget(pnlHorario);
    ClientDataSet *horas = salesData().cdsEmpresa_Horarios;
    GridHorarios = new DataGrid(tshHistorio);
    GridHorarios->setObjectName(QStringLiteral("GridHorarios"));
    // Rows are changed through the panel above, not in the grid.
    GridHorarios->setReadOnly(true);
    GridHorarios->setDataSet(horas);
    GridHorarios->dataModel()->setColumns(
        {QStringLiteral("xDia"), QStringLiteral("HORA_ABERTURA"), QStringLiteral("HORA_FECHAMENTO")},
        {QStringLiteral("Dia da Semana"), QStringLiteral("Horário Abertura"), QStringLiteral("Horário Fechamento")});
    lh->addWidget(GridHorarios, 1);
    // The values pair with the items by position: Domingo, the first, is stored as 1, Terça as 3
    // and Sábado as 7. Reordering the items without this list would store the wrong day.
    FieldBinding::bind(rgDiaSemana, horas, QStringLiteral("ID_DIA"),
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});

    // Messages.
    tbaMensagem = new QWidget(PaginaExtra);
    tbaMensagem->setObjectName(QStringLiteral("tbaMensagem"));
    PaginaExtra->addTab(tbaMensagem, QStringLiteral("Mensagens"));
    auto *lm = new QVBoxLayout(tbaMensagem);
    lm->addWidget(new QLabel(QStringLiteral("<b>Mensagens</b>"), tbaMensagem));
    auto *bm = new QHBoxLayout;
    btnInserirMen = botaoApp(tbaMensagem, "btnInserirMen", QStringLiteral("Inserir"));
    btnExcluirMen = botaoApp(tbaMensagem, "btnExcluirMen", QStringLiteral("Excluir"));
    btnAlterarMen = botaoApp(tbaMensagem, "btnAlterarMen", QStringLiteral("Alterar"));
    btnSalvarMen = botaoApp(tbaMensagem, "btnSalvarMen", QStringLiteral("Salvar"));
    btnCancelarMen = botaoApp(tbaMensagem, "btnCancelarMen", QStringLiteral("Cancelar"));
    for (QPushButton *b : {btnInserirMen, btnExcluirMen, btnAlterarMen, btnSalvarMen, btnCancelarMen})
        bm->addWidget(b);
    bm->addStretch(1);
    lm->addLayout(bm);
    pnlMensagem = new QFrame(tbaMensagem);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    auto *pm = new QGridLayout(pnlMensagem);
    DBEditCodigo = new QLineEdit(pnlMensagem);
    DBEditCodigo->setObjectName(QStringLiteral("DBEditCodigo"));
    // A message code is a single character, and it is the row's ID.
    DBEditCodigo->setMaxLength(1);
    DBEditCodigo->setMaximumWidth(40);
    DBEditMensagem = new QLineEdit(pnlMensagem);
    DBEditMensagem->setObjectName(QStringLiteral("DBEditMensagem"));
    DBEditMensagem->setMaxLength(100);
    pm->addWidget(new QLabel(QStringLiteral("Código"), pnlMensagem), 0, 0);
    pm->addWidget(new QLabel(QStringLiteral("Mensagem"), pnlMensagem), 0, 1);
    pm->addWidget(DBEditCodigo, 1, 0);
    pm->addWidget(DBEditMensagem, 1, 1);
    lm->addWidget(pnlMensagem);
    ClientDataSet *mens = salesData().cdsApp_Mensagens;
    GridMensagens = new DataGrid(tbaMensagem);
    GridMensagens->setObjectName(QStringLiteral("GridMensagens"));
    GridMensagens->setReadOnly(true);
    GridMensagens->setDataSet(mens);
    GridMensagens->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("MENSAGEM")},
                                           {QStringLiteral("Código"), QStringLiteral("Mensagem")});
    lm->addWidget(GridMensagens, 1);
    FieldBinding::bind(DBEditCodigo, mens, QStringLiteral("ID"));
    FieldBinding::bind(DBEditMensagem, mens, QStringLiteral("MENSAGEM"));

    // Pairs each button with its method, so that one loop connects them all. A new detail button
    // needs a line here to do anything.
    const std::pair<QPushButton *, void (TfrmCadConfigApp::*)()> ligacoes[] = {
        {btnInserirPresc, &TfrmCadConfigApp::btnInserirPrescClick},
        {btnAlterarPresc, &TfrmCadConfigApp::btnAlterarPrescClick},
        {btnExcluirPresc, &TfrmCadConfigApp::btnExcluirPrescClick},
        {btnSalvarPresc, &TfrmCadConfigApp::btnSalvarPrescClick},
        {btnCancelarPresc, &TfrmCadConfigApp::btnCancelarPrescClick},
        {btnInserirMen, &TfrmCadConfigApp::btnInserirMenClick},
        {btnAlterarMen, &TfrmCadConfigApp::btnAlterarMenClick},
        {btnExcluirMen, &TfrmCadConfigApp::btnExcluirMenClick},
        {btnSalvarMen, &TfrmCadConfigApp::btnSalvarMenClick},
        {btnCancelarMen, &TfrmCadConfigApp::btnCancelarMenClick}};
    // The member pointer is copied into the lambda, which therefore does not depend on this local
    // table once the constructor has returned.
    for (const auto &[b, fn] : ligacoes)
        Handlers::connect(b, &QPushButton::clicked, this, [this, fn = fn] { (this->*fn)(); });
    // The page is recognised by its widget and not by its index, so moving the tabs does not break
    // the reload. The first tab needs none, since FormShow selects its record.
    Handlers::connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (PaginaExtra->currentWidget() == tshHistorio)
            tshHistorioShow();
        else if (PaginaExtra->currentWidget() == tbaMensagem)
            tbaMensagemShow();
    });
    // Sets the starting state by hand: unless a shared dataset is already in edit, save, cancel
    // and the panel start disabled.
    dsEmpresa_HorariosStateChange();
    dsApp_MensagensStateChange();
}

void TfrmCadConfigApp::FormShow()
{
    // The base's own step runs first. The company record is then loaded only if it is closed or
    // empty, while the settings are selected at every show.
    TfFormBase::FormShow();
    // The company's name in the list comes from the company record.
    if (!clientSession().cdsEmpresa->active() || clientSession().cdsEmpresa->isEmpty())
        clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    salesData().SelecionaConfigApp_Empresa(clientSession().idEmpresa_DM);
    // One configuration per company: nothing to search.
    setCamposPesquisa({});
}

void TfrmCadConfigApp::ac_incluirExecute()
{
    // The base has to open the new record before the company can be written to it; no field on the
    // screen offers the company.
    TfFormBase::ac_incluirExecute();
    salesData().cdsConfig_App->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
}

void TfrmCadConfigApp::ac_salvarExecute()
{
    ClientDataSet *ds = salesData().cdsConfig_App;
    // The change time is stamped before the base saves, so it goes out with the same record.
    // Without an open edit there is nothing to stamp, and writing to the field is avoided.
    if (ds->isEditing())
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    TfFormBase::ac_salvarExecute();
}

// --- hours ---------------------------------------------------------------------------------------

void TfrmCadConfigApp::tshHistorioShow()
{
    // The buttons are set after the selection because they depend on the state the dataset has
    // once reloaded.
    salesData().SelecionaEmpresaHorarios(clientSession().idEmpresa_DM);
    dsEmpresa_HorariosStateChange();
}

// Called by hand after the steps that open, end or reload an edit here. A new step that changes
// the dataset's state must call it too, or the buttons will not match.
void TfrmCadConfigApp::dsEmpresa_HorariosStateChange()
{
    ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
    // A closed dataset counts as not editing, which leaves insert available; the insert opens the
    // dataset itself.
    const bool editando = ds->active() && ds->isEditing();
    for (QWidget *w : {static_cast<QWidget *>(btnInserirPresc), static_cast<QWidget *>(btnAlterarPresc),
                       static_cast<QWidget *>(btnExcluirPresc)})
        w->setEnabled(!editando);
    // The opposite group: the panel can be typed in only while an edit is open.
    for (QWidget *w : {static_cast<QWidget *>(btnSalvarPresc), static_cast<QWidget *>(btnCancelarPresc),
                       static_cast<QWidget *>(pnlHorario)})
        w->setEnabled(editando);
    // With no row the time editors keep what they show. With one, its stored times replace
    // whatever was typed, so defaults must be set after this call.
    if (ds->active() && !ds->isEmpty()) {
        dtpAbertura->setTime(ds->fieldByName(QStringLiteral("HORA_ABERTURA"))->value().toTime());
        dtpFechamento->setTime(ds->fieldByName(QStringLiteral("HORA_FECHAMENTO"))->value().toTime());
    }
}

void TfrmCadConfigApp::btnInserirPrescClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
        // A row can be appended only to an open dataset, and the tab may not have loaded it yet.
        if (!ds->active())
            salesData().SelecionaEmpresaHorarios(clientSession().idEmpresa_DM);
        ds->append();
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        // Day 1 preselects Domingo through the binding.
        ds->fieldByName(QStringLiteral("ID_DIA"))->setValue(1);
        // Must come before the next lines: it copies the new row's still empty times and enables
        // the panel. The defaults 08:00 and 18:00 then stand, and the day group can take the
        // focus, which a disabled widget cannot.
        dsEmpresa_HorariosStateChange();
        dtpAbertura->setTime(QTime(8, 0));
        dtpFechamento->setTime(QTime(18, 0));
        rgDiaSemana->setFocus();
    });
}

void TfrmCadConfigApp::btnAlterarPrescClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
        // The button stays enabled on an empty list, so the missing row is caught here before the
        // edit.
        if (vazio(ds)) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        ds->edit();
        // Loads the row's times and enables the panel, so the focus can move into it.
        dsEmpresa_HorariosStateChange();
        rgDiaSemana->setFocus();
    });
}

void TfrmCadConfigApp::btnExcluirPrescClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
        if (vazio(ds)) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        // Nothing has been touched yet, so declining leaves the list as it is.
        if (!Messages::confirm(QStringLiteral("Deseja excluir o horário?")))
            return;
        ds->deleteRecord();
        // Sends the delete at once. If the database refuses it, the abort skips the reload below.
        aplicar(ds);
        tshHistorioShow();
    });
}

void TfrmCadConfigApp::btnSalvarPrescClick()
{
    // Asked before anything is written and outside guarda, so a refusal does not take guarda's
    // error path.
    ScreenRights::exigirEscrita(this, "btnSalvarPresc");
    guarda([this] {
        ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
        // Without an open edit the click does nothing and shows no message.
        if (!ds->isEditing())
            return;
        // The day is already in the row through its binding, but the times exist only in the
        // editors, so they must be copied before aplicar posts. Untouched defaults are stored as
        // 08:00 and 18:00.
        ds->fieldByName(QStringLiteral("HORA_ABERTURA"))->setValue(dtpAbertura->time());
        ds->fieldByName(QStringLiteral("HORA_FECHAMENTO"))->setValue(dtpFechamento->time());
        // On a refusal the method ends here, and neither the reload nor the success message
        // follows.
        aplicar(ds);
        // Read back: the database gives a new row its number.
        tshHistorioShow();
        Messages::information(QStringLiteral("Horário salvo com sucesso!"));
    });
}

void TfrmCadConfigApp::btnCancelarPrescClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsEmpresa_Horarios;
        // Cancelling drops a row being inserted and gives a changed one its old values back. The
        // call after it also returns the time editors to the current row, since no binding does
        // that for them.
        if (ds->isEditing())
            ds->cancel();
        dsEmpresa_HorariosStateChange();
    });
}

// --- messages --------------------------------------------------------------------------------------

void TfrmCadConfigApp::tbaMensagemShow()
{
    // Same order as for the hours: select first, then set the buttons from the new state.
    salesData().SelecionaAPP_Mensagens(clientSession().idEmpresa_DM);
    dsApp_MensagensStateChange();
}

// The counterpart of the hours' method, without any copying: both message fields are bound, so
// they need no help to follow the current row.
void TfrmCadConfigApp::dsApp_MensagensStateChange()
{
    ClientDataSet *ds = salesData().cdsApp_Mensagens;
    const bool editando = ds->active() && ds->isEditing();
    for (QWidget *w : {static_cast<QWidget *>(btnInserirMen), static_cast<QWidget *>(btnAlterarMen),
                       static_cast<QWidget *>(btnExcluirMen)})
        w->setEnabled(!editando);
    for (QWidget *w : {static_cast<QWidget *>(btnSalvarMen), static_cast<QWidget *>(btnCancelarMen),
                       static_cast<QWidget *>(pnlMensagem)})
        w->setEnabled(editando);
}

void TfrmCadConfigApp::btnInserirMenClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsApp_Mensagens;
        // Opened on demand, as for the hours, because a closed dataset cannot take a new row.
        if (!ds->active())
            salesData().SelecionaAPP_Mensagens(clientSession().idEmpresa_DM);
        ds->append();
        // Only the company is filled in; the code is left for the user to type.
        ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
        dsApp_MensagensStateChange();
        // The field may still be read-only from an earlier change, so the insert unlocks it before
        // giving it the focus.
        DBEditCodigo->setReadOnly(false);
        DBEditCodigo->setFocus();
    });
}

void TfrmCadConfigApp::btnAlterarMenClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsApp_Mensagens;
        if (vazio(ds)) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        ds->edit();
        dsApp_MensagensStateChange();
        // The code is the row's key, so a change may alter only the text, and the focus goes
        // straight there.
        DBEditCodigo->setReadOnly(true);
        DBEditMensagem->setFocus();
    });
}

void TfrmCadConfigApp::btnExcluirMenClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsApp_Mensagens;
        if (vazio(ds)) {
            Messages::warning(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        if (!Messages::confirm(QStringLiteral("Atenção..... A exclusão desse registro pode ocasionar mau "
                                              "funcionamento no Aplicativo! Deseja excluir o registro?")))
            return;
        ds->deleteRecord();
        // As with the hours, a refused delete aborts here and the reload is skipped.
        aplicar(ds);
        tbaMensagemShow();
    });
}

void TfrmCadConfigApp::btnSalvarMenClick()
{
    // The right is asked first, ahead of the check for an open edit.
    ScreenRights::exigirEscrita(this, "btnSalvarMen");
    guarda([this] {
        ClientDataSet *ds = salesData().cdsApp_Mensagens;
        if (!ds->isEditing())
            return;
        // Does not go through aplicar, which would abort on a refusal: here the rejected change
        // has to be discarded before leaving.
        ds->post();
        if (ds->applyUpdates(0) > 0) {
            // Refused by the table (a code the company already uses): told by the data module.
            ds->cancelUpdates();
            // Shows the stored rows again and returns without the success message. If the company
            // already has code A and a second A is refused, the first one stays in the list and
            // the typed text must be entered again.
            tbaMensagemShow();
            return;
        }
        tbaMensagemShow();
        Messages::information(QStringLiteral("Mensagem salvo com sucesso!"));
    });
}

void TfrmCadConfigApp::btnCancelarMenClick()
{
    guarda([this] {
        ClientDataSet *ds = salesData().cdsApp_Mensagens;
        // The code field keeps its read-only setting here, since the insert and the change both
        // set it when they start.
        if (ds->isEditing())
            ds->cancel();
        dsApp_MensagensStateChange();
    });
}
