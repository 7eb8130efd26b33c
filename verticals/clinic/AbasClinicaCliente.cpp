/*
 * Builds two pages of the customer registry over the clinic module's datasets: a read-only list of
 * treatments, and an editor for record numbers and agreements. The initialiser at the end
 * registers both pages, and the registry then calls mostrarCliente with the current customer. In
 * the editor a button opens a row in the dataset, the bound fields fill it, and saving posts and
 * applies it, after which recarregar reads both lists again. The datasets belong to the module,
 * not to the pages, so an open edit outlives a change of customer unless it is cancelled.
 * atualizarBotoes has to follow each change of editing state.
 */
#include "verticals/clinic/AbasClinicaCliente.h"

#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "verticals/clinic/DMClientClinica.h"
#include "verticals/clinic/reports/RelClienteNumProntuario.h"
#include "platform/ui/EntryBehaviour.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The clinic pages show the clinic module's lists of the patient and keep its record numbers
// and agreements.

using namespace AbasCliente;

namespace {

// The clinic module, when the program runs with it.
TDM_Client_Clinica *clinica()
{
    // Read afresh on each call, but grids and editors are bound to its datasets once, in the page
    // constructors. The module therefore has to exist before a page is built.
    return DM_Client_Clinica;
}

// The dataset may be null, as the callers pass nullptr when the program runs without the clinic
// module.
DataGrid *gradeDados(QWidget *parent, const char *nome, ClientDataSet *ds)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataSet(ds);
    return g;
}

// The object name is the prefix plus the caption without spaces: "sbProntuario" and "Inserir" give
// "sbProntuarioInserir". Changing a caption therefore renames the button for whatever looks it up
// by name. The caption is copied first because remove() changes the string it is called on.
QPushButton *botaoClinica(QWidget *parent, const QString &prefixo, const QString &texto,
                          QHBoxLayout *linha)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(prefixo + QString(texto).remove(QLatin1Char(' ')));
    // Keeps Enter in a dialog from pressing the button while the user is typing in a field.
    b->setAutoDefault(false);
    b->setEnabled(clinica() != nullptr);
    linha->addWidget(b);
    return b;
}

} // namespace

AbaTratamentos::AbaTratamentos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabTratamentos"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    dtpInicioTratamento = campoData(this, "dtpInicioTratamento");
    dtpFimTratamento = campoData(this, "dtpFimTratamento");
    barra->addWidget(dtpInicioTratamento);
    barra->addWidget(new QLabel(QStringLiteral("à"), this));
    barra->addWidget(dtpFimTratamento);
    sbFiltrarTratamentos = botao(this, "sbFiltrarTratamentos", QStringLiteral("Filtrar"));
    sbFiltrarTratamentos->setEnabled(clinica() != nullptr);
    barra->addWidget(sbFiltrarTratamentos);
    // Booking a treatment belongs to the clinic's own screens.
    sbNovaConsulta = botao(this, "sbNovaConsulta", QStringLiteral("Nova Consulta"));
    sbNovaConsulta->setEnabled(false);
    barra->addWidget(sbNovaConsulta);
    barra->addStretch(1);
    layout->addLayout(barra);
    GridTratamentos =
        gradeDados(this, "GridTratamentos", clinica() ? clinica()->cdsConsTratamentos : nullptr);
    layout->addWidget(GridTratamentos, 1);
    connect(sbFiltrarTratamentos, &QPushButton::clicked, this,
            &AbaTratamentos::sbFiltrarTratamentosClick);
}

// The customer is stored first because the filter reads it. Each call also resets the period, so
// dates typed for the previous customer do not carry over. On 20/04/2026 the list starts at
// 20/04/2025; from 29 February, addYears goes back to 28 February.
void AbaTratamentos::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    // The period runs from the same day a year ago up to today.
    const QDate hoje = QDate::currentDate();
    dtpInicioTratamento->setDate(hoje.addYears(-1));
    dtpFimTratamento->setDate(hoje);
    if (clinica())
        sbFiltrarTratamentosClick();
}

void AbaTratamentos::sbFiltrarTratamentosClick()
{
    // The slot is public and also called directly, so it cannot rely on the button being disabled.
    if (!clinica() || m_idCliente <= 0)
        return;
    clinica()->LocalizarTratamentosClienteData(m_idCliente, empresa(), dtpInicioTratamento->date(),
                                               dtpFimTratamento->date());
    // Columns are set only when the query left the dataset open. Field names and headings are
    // matched by position, so both lists must change together: NOMEPROF is headed "Profissional"
    // and CPFCNPJ "Documento".
    if (clinica()->cdsConsTratamentos->active())
        GridTratamentos->dataModel()->setColumns(
            {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("HORA"),
             QStringLiteral("NOMECLIENTE"), QStringLiteral("NOMEPROF"), QStringLiteral("CPFCNPJ")},
            {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Hora"),
             QStringLiteral("Cliente"), QStringLiteral("Profissional"),
             QStringLiteral("Documento")});
}

// Record numbers fill the left half and agreements the right, each with its own buttons, editors
// and grid. The layout is built with or without the module; only the column setup and the bindings
// need it.
AbaProntuario::AbaProntuario(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabProntuario"));
    auto *layout = new QHBoxLayout(this);
    auto *prontuario = new QGroupBox(QStringLiteral("Número do Prontuário"), this);
    auto *p = new QVBoxLayout(prontuario);
    auto *bp = new QHBoxLayout;
    const QString pp = QStringLiteral("sbProntuario");
    sbProntuarioInserir = botaoClinica(prontuario, pp, QStringLiteral("Inserir"), bp);
    sbProntuarioExcluir = botaoClinica(prontuario, pp, QStringLiteral("Excluir"), bp);
    sbProntuarioAlterar = botaoClinica(prontuario, pp, QStringLiteral("Alterar"), bp);
    sbProntuarioSalvar = botaoClinica(prontuario, pp, QStringLiteral("Salvar"), bp);
    sbProntuarioCancelar = botaoClinica(prontuario, pp, QStringLiteral("Cancelar"), bp);
    sbProntuarioImprimir = botaoClinica(prontuario, pp, QStringLiteral("Imprimir"), bp);
    bp->addStretch(1);
    p->addLayout(bp);
    auto *ep = new QHBoxLayout;
    ep->addWidget(new QLabel(QStringLiteral("Especialidade :"), prontuario));
    cbEspecialidadeProntuario = new QComboBox(prontuario);
    cbEspecialidadeProntuario->setObjectName(QStringLiteral("cbEspecialidadeProntuario"));
    cbEspecialidadeProntuario->setMinimumWidth(220);
    ep->addWidget(cbEspecialidadeProntuario, 1);
    ep->addWidget(new QLabel(QStringLiteral("Número :"), prontuario));
    edNumeroProntuario = new QLineEdit(prontuario);
    edNumeroProntuario->setObjectName(QStringLiteral("edNumeroProntuario"));
    // The upper limit of nine digits fits a 32-bit integer, which matters because saving reads the
    // number back as an integer.
    EntryBehaviour::typedWholeNumber(edNumeroProntuario, 1, 999999999);
    edNumeroProntuario->setMaximumWidth(110);
    ep->addWidget(edNumeroProntuario);
    p->addLayout(ep);
    GridProntuario = gradeDados(prontuario, "GridProntuario",
                                clinica() ? clinica()->cdsCL_CLiente_NUm_Prontuario : nullptr);
    // The grid shows xNumero and lookEspecialidade, while the editors write NUMERO and
    // ID_ESPECIALIDADE of the same row.
    if (clinica())
        GridProntuario->dataModel()->setColumns(
            {QStringLiteral("xNumero"), QStringLiteral("lookEspecialidade")},
            {QStringLiteral("Número"), QStringLiteral("Especialidade")});
    p->addWidget(GridProntuario, 1);
    layout->addWidget(prontuario, 1);

    auto *convenio = new QGroupBox(QStringLiteral("Convênio"), this);
    auto *c = new QVBoxLayout(convenio);
    auto *bc = new QHBoxLayout;
    const QString pc = QStringLiteral("sbConvenio");
    sbConvenioInserir = botaoClinica(convenio, pc, QStringLiteral("Inserir"), bc);
    sbConvenioAlterar = botaoClinica(convenio, pc, QStringLiteral("Alterar"), bc);
    sbConvenioSalvar = botaoClinica(convenio, pc, QStringLiteral("Salvar"), bc);
    sbConvenioCancelar = botaoClinica(convenio, pc, QStringLiteral("Cancelar"), bc);
    bc->addStretch(1);
    c->addLayout(bc);
    auto *ec = new QHBoxLayout;
    ec->addWidget(new QLabel(QStringLiteral("Convênio :"), convenio));
    cbConvenioCliente = new QComboBox(convenio);
    cbConvenioCliente->setObjectName(QStringLiteral("cbConvenioCliente"));
    ec->addWidget(cbConvenioCliente, 1);
    c->addLayout(ec);
    GridConvenio = gradeDados(convenio, "GridConvenio",
                              clinica() ? clinica()->cdsCL_Cliente_Convenio : nullptr);
    if (clinica())
        GridConvenio->dataModel()->setColumns({QStringLiteral("lookConvenio")},
                                              {QStringLiteral("Convênio")});
    c->addWidget(GridConvenio, 1);
    layout->addWidget(convenio, 1);

    // The combo boxes list DESCRICAO from the lookup dataset and store its ID in the edited row.
    // The save checks read the same row fields, not the widgets, so a field renamed here must be
    // renamed there too.
    if (TDM_Client_Clinica *m = clinica()) {
        FieldBinding::bindLookup(cbEspecialidadeProntuario, m->cdsCL_CLiente_NUm_Prontuario,
                                 QStringLiteral("ID_ESPECIALIDADE"), m->cdsCL_Especialidades,
                                 QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
        FieldBinding::bind(edNumeroProntuario, m->cdsCL_CLiente_NUm_Prontuario,
                           QStringLiteral("NUMERO"));
        FieldBinding::bindLookup(cbConvenioCliente, m->cdsCL_Cliente_Convenio,
                                 QStringLiteral("ID_COVENIO"), m->cdsCL_Convenio,
                                 QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    }
    // Pairs each button with its method, so a new button needs a line here to do anything.
    const std::pair<QPushButton *, void (AbaProntuario::*)()> acoes[] = {
        {sbProntuarioInserir, &AbaProntuario::sbProntuarioInserirClick},
        {sbProntuarioAlterar, &AbaProntuario::sbProntuarioAlterarClick},
        {sbProntuarioExcluir, &AbaProntuario::sbProntuarioExcluirClick},
        {sbProntuarioSalvar, &AbaProntuario::sbProntuarioSalvarClick},
        {sbProntuarioCancelar, &AbaProntuario::sbProntuarioCancelarClick},
        {sbProntuarioImprimir, &AbaProntuario::sbProntuarioImprimirClick},
        {sbConvenioInserir, &AbaProntuario::sbConvenioInserirClick},
        {sbConvenioAlterar, &AbaProntuario::sbConvenioAlterarClick},
        {sbConvenioSalvar, &AbaProntuario::sbConvenioSalvarClick},
        {sbConvenioCancelar, &AbaProntuario::sbConvenioCancelarClick},
    };
    // The copy "slot = slot" is needed because C++17 does not let a lambda capture a structured
    // binding by name. Copying also matters since the table is local and gone by the time a button
    // is clicked.
    for (const auto &[b, slot] : acoes)
        Handlers::connect(b, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
    // No customer is set yet, so this turns off the buttons that botaoClinica had enabled.
    atualizarBotoes();
}

void AbaProntuario::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    if (!clinica())
        return;
    // A change left half done on another patient is dropped.
    for (ClientDataSet *ds :
         {clinica()->cdsCL_CLiente_NUm_Prontuario, clinica()->cdsCL_Cliente_Convenio}) {
        // Cancelled before the lists are read again, so the open row cannot be saved under the new
        // customer.
        if (ds->isEditing())
            ds->cancel();
    }
    // The lookups read the specialities and the company's agreements.
    clinica()->LocalizarEspecialidades(QString(), QStringLiteral(" order by DESCRICAO"));
    // The lookup lists are read here, once per customer shown, and not in recarregar, which runs
    // after each save.
    clinica()->LocalizarConvenios(empresa(), QString(), QStringLiteral(" order by DESCRICAO"));
    recarregar();
}

// Callers must have checked that the module exists. The two selections take customer and company
// in opposite order, so take care when copying one from the other. Both lists are read again
// whichever of them changed.
void AbaProntuario::recarregar()
{
    clinica()->SelecionaNumeroProntuarioCLiente(m_idCliente, empresa());
    clinica()->SelecionaConvenioCliente(empresa(), m_idCliente);
    atualizarBotoes();
}

// Each half is in one of three states. Without a customer everything that edits is off. With a
// customer and no open edit, Inserir is on, and the buttons that act on a row need at least one
// row in the list. During an edit only Salvar, Cancelar and the editors are on.
void AbaProntuario::atualizarBotoes()
{
    TDM_Client_Clinica *m = clinica();
    // A null module makes this false, and every later test starts from it, so m is never
    // dereferenced when null.
    const bool comCliente = m && m_idCliente > 0;
    const bool editandoNumero = comCliente && m->cdsCL_CLiente_NUm_Prontuario->isEditing();
    const bool comNumero = comCliente && m->cdsCL_CLiente_NUm_Prontuario->active()
                           && !m->cdsCL_CLiente_NUm_Prontuario->isEmpty();
    sbProntuarioInserir->setEnabled(comCliente && !editandoNumero);
    sbProntuarioAlterar->setEnabled(comNumero && !editandoNumero);
    sbProntuarioExcluir->setEnabled(comNumero && !editandoNumero);
    sbProntuarioImprimir->setEnabled(comNumero && !editandoNumero);
    sbProntuarioSalvar->setEnabled(editandoNumero);
    sbProntuarioCancelar->setEnabled(editandoNumero);
    cbEspecialidadeProntuario->setEnabled(editandoNumero);
    edNumeroProntuario->setEnabled(editandoNumero);
    // The grid is locked during an edit so that the user cannot move to another row and leave the
    // open one.
    GridProntuario->setEnabled(!editandoNumero);

    const bool editandoConvenio = comCliente && m->cdsCL_Cliente_Convenio->isEditing();
    const bool comConvenio = comCliente && m->cdsCL_Cliente_Convenio->active()
                             && !m->cdsCL_Cliente_Convenio->isEmpty();
    sbConvenioInserir->setEnabled(comCliente && !editandoConvenio);
    sbConvenioAlterar->setEnabled(comConvenio && !editandoConvenio);
    sbConvenioSalvar->setEnabled(editandoConvenio);
    sbConvenioCancelar->setEnabled(editandoConvenio);
    cbConvenioCliente->setEnabled(editandoConvenio);
    GridConvenio->setEnabled(!editandoConvenio);
}

namespace {

// Posts the row and writes the list's changes; a refused row is told by the save-error
// handler and stays for the user to correct or cancel.
bool gravar(ClientDataSet *ds)
{
    // A deletion arrives here with no row open; then only the pending change is applied.
    if (ds->isEditing())
        ds->post();
    // The result is the number of refused rows, so zero means that everything was written.
    return ds->applyUpdates(0) == 0;
}

// Two steps are needed: cancel drops the row still open, and cancelUpdates drops changes that were
// posted but not written, such as those a refused save leaves behind.
void descartar(ClientDataSet *ds)
{
    if (ds->isEditing())
        ds->cancel();
    ds->cancelUpdates();
}

} // namespace

void AbaProntuario::sbProntuarioInserirClick()
{
    if (!clinica() || m_idCliente <= 0)
        return;
    ClientDataSet *ds = clinica()->cdsCL_CLiente_NUm_Prontuario;
    // The list may be closed if its last selection failed, and a row can only be added to an open
    // dataset.
    if (!ds->active())
        clinica()->SelecionaNumeroProntuarioCLiente(m_idCliente, empresa());
    // Fetched before the row is opened. A highest number of 41 proposes 42, which the user may
    // still overwrite in the editor.
    const int proximo = clinica()->MaxPronturarioClienteEmpresa(empresa()) + 1;
    ds->append();
    // Customer and company have no editor on the page, so the row gets them here.
    ds->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(m_idCliente);
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresa());
    ds->fieldByName(QStringLiteral("NUMERO"))->setValue(proximo);
    // Must come before setFocus: the combo box is disabled until now, and a disabled widget does
    // not take the focus. It goes to the speciality because the number is already filled in.
    atualizarBotoes();
    cbEspecialidadeProntuario->setFocus();
}

// Does not test for the module; it relies on the button being off without one. The same holds for
// the other actions that work on an existing row.
void AbaProntuario::sbProntuarioAlterarClick()
{
    ClientDataSet *ds = clinica()->cdsCL_CLiente_NUm_Prontuario;
    if (ds->isEmpty())
        return;
    ds->edit();
    atualizarBotoes();
    edNumeroProntuario->setFocus();
}

void AbaProntuario::sbProntuarioExcluirClick()
{
    ClientDataSet *ds = clinica()->cdsCL_CLiente_NUm_Prontuario;
    // The empty test comes first because the question quotes the current row. Passing both texts
    // in one arg() call keeps a "%2" inside the first from being replaced by the second.
    if (ds->isEmpty()
        || !Messages::confirm(QStringLiteral("Deseja realmente excluir o número de prontuário %1 "
                                             "(%2) ?")
                                  .arg(ds->fieldByName(QStringLiteral("xNumero"))->asString(),
                                       ds->fieldByName(QStringLiteral("lookEspecialidade"))
                                           ->asString())))
        return;
    ds->deleteRecord();
    // The row has already left the local list, so when the database refuses the deletion,
    // cancelUpdates brings it back. The lists are read again in either case.
    if (!gravar(ds))
        ds->cancelUpdates();
    recarregar();
}

// Each failed check returns with the row still open and the focus on the field to fill, so nothing
// typed is lost. Speciality is checked before number.
void AbaProntuario::sbProntuarioSalvarClick()
{
    ClientDataSet *ds = clinica()->cdsCL_CLiente_NUm_Prontuario;
    if (ds->fieldByName(QStringLiteral("ID_ESPECIALIDADE"))->isNull()) {
        Messages::warning(QStringLiteral("Informe a especialidade do prontuário."));
        cbEspecialidadeProntuario->setFocus();
        return;
    }
    if (ds->fieldByName(QStringLiteral("NUMERO"))->asInteger() <= 0) {
        Messages::warning(QStringLiteral("Informe o número do prontuário."));
        edNumeroProntuario->setFocus();
        return;
    }
    gravarLinha(ds);
}

// Shared by both halves, so either dataset must have a DATA_ALT field. The row must still be open
// for editing, as the date is written into it before it is posted.
void AbaProntuario::gravarLinha(ClientDataSet *ds)
{
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDate::currentDate());
    if (!gravar(ds)) {
        // The refused row goes back to editing, as the user typed it.
        if (!ds->isEmpty())
            ds->edit();
        // Only the buttons are refreshed here; calling recarregar would replace the refused row
        // with what the database holds.
        atualizarBotoes();
        return;
    }
    recarregar();
}

void AbaProntuario::sbProntuarioCancelarClick()
{
    descartar(clinica()->cdsCL_CLiente_NUm_Prontuario);
    // Reading again after the discard shows the stored rows and returns the buttons to their
    // resting state.
    recarregar();
}

void AbaProntuario::sbProntuarioImprimirClick()
{
    if (clinica()->cdsCL_CLiente_NUm_Prontuario->isEmpty())
        return;
    // The report is a local object and lasts only until PreviewModal returns. It is told nothing
    // about the customer here.
    TfrmRelClienteNumProntuario rel;
    rel.PreviewModal(this);
}

void AbaProntuario::sbConvenioInserirClick()
{
    ClientDataSet *ds = clinica()->cdsCL_Cliente_Convenio;
    if (!ds->active())
        clinica()->SelecionaConvenioCliente(empresa(), m_idCliente);
    // Unlike a record number, a new agreement starts with no proposed value; ID_COVENIO stays
    // empty until the user chooses, and saving refuses it while null.
    ds->append();
    ds->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(m_idCliente);
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresa());
    atualizarBotoes();
    cbConvenioCliente->setFocus();
}

void AbaProntuario::sbConvenioAlterarClick()
{
    ClientDataSet *ds = clinica()->cdsCL_Cliente_Convenio;
    if (ds->isEmpty())
        return;
    // Opens the current row, the one selected in the grid, which atualizarBotoes then locks.
    ds->edit();
    atualizarBotoes();
    cbConvenioCliente->setFocus();
}

void AbaProntuario::sbConvenioSalvarClick()
{
    ClientDataSet *ds = clinica()->cdsCL_Cliente_Convenio;
    // The agreement is the only field the user fills in, so this single check is enough before the
    // shared save.
    if (ds->fieldByName(QStringLiteral("ID_COVENIO"))->isNull()) {
        Messages::warning(QStringLiteral("Informe o convênio do paciente."));
        cbConvenioCliente->setFocus();
        return;
    }
    gravarLinha(ds);
}

void AbaProntuario::sbConvenioCancelarClick()
{
    // Also clears a row that the database refused and gravarLinha reopened.
    descartar(clinica()->cdsCL_Cliente_Convenio);
    recarregar();
}

namespace {

// The constant exists only to run this code during static initialisation, before any form is
// opened. No page is built at that point: each lambda runs later, when the registry calls it with
// a form, and creates the page in that form's tab.
const bool paginasClinica = [] {
    customerRegistryTabs().add(100, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaTratamentos>(form.TabTratamentos, false);
    });
    customerRegistryTabs().add(110, [](TfCadClienteDizimista &form) {
        form.hospeda<AbaProntuario>(form.TabProntuario, false);
    });
    return true;
}();

} // namespace
