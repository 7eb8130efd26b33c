/*
 * Builds the treatments page, the patient record page with its agreements, and a vehicle table
 * without data. The first two draw on the global clinic module, which may be null: their grids
 * then get no dataset, the filter and insert buttons are disabled, and the methods that would
 * query it skip that work. mostrarCliente stores the customer's id and starts the selections, and
 * later clicks reuse that id along with the current company.
 */
#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "verticals/clinic/DMClientClinica.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The clinic pages show the clinic module's lists of the patient; the vehicle page belongs to
// the service orders and does nothing yet.

using namespace AbasCliente;

namespace {

// Makes a table with no rows and one column for each title; the rows would have to be added by the
// caller.
QTableWidget *grade(QWidget *parent, const char *nome, const QStringList &titulos)
{
    auto *t = new QTableWidget(0, int(titulos.size()), parent);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

namespace {

// The clinic module, when the program runs with it.
TDM_Client_Clinica *clinica()
{
    return DM_Client_Clinica;
}

// ds is null when the clinic module is absent, and the grid is still created so that the layout
// and the member pointer stay valid.
DataGrid *gradeDados(QWidget *parent, const char *nome, ClientDataSet *ds)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setReadOnly(true);
    g->setDataSet(ds);
    return g;
}

QPushButton *botaoClinica(QWidget *parent, const QString &prefixo, const QString &texto,
                          QHBoxLayout *linha)
{
    auto *b = new QPushButton(texto, parent);
    // The object name is the prefix plus the caption without spaces: "sbProntuario" and "Inserir"
    // give "sbProntuarioInserir". Changing a caption therefore renames the button too. The caption
    // is copied first because remove() alters the string it is called on.
    b->setObjectName(prefixo + QString(texto).remove(QLatin1Char(' ')));
    // Inside a dialog, Qt would otherwise let the Enter key press this button.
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

void AbaTratamentos::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    // The period runs from the same day a year ago up to today.
    const QDate hoje = QDate::currentDate();
    // Opened on 15 May 2024, the period runs from 15 May 2023 to 15 May 2024. From 29 February,
    // addYears falls back to 28 February of the year before.
    dtpInicioTratamento->setDate(hoje.addYears(-1));
    dtpFimTratamento->setDate(hoje);
    // Runs last because the filter handler reads the id and both dates set above.
    if (clinica())
        sbFiltrarTratamentosClick();
}

void AbaTratamentos::sbFiltrarTratamentosClick()
{
    // An id of 0 or less counts as no customer, so a click on the filter before mostrarCliente has
    // supplied one does nothing.
    if (!clinica() || m_idCliente <= 0)
        return;
    clinica()->LocalizarTratamentosClienteData(m_idCliente, empresa(), dtpInicioTratamento->date(),
                                               dtpFimTratamento->date());
    // The columns are set here, after the selection, and not in the constructor, because this is
    // done only with the dataset open. It is repeated on each filter that leaves it open.
    if (clinica()->cdsConsTratamentos->active())
        GridTratamentos->dataModel()->setColumns(
            {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("HORA"),
             QStringLiteral("NOMECLIENTE"), QStringLiteral("NOMEPROF"), QStringLiteral("CPFCNPJ")},
            {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Hora"),
             QStringLiteral("Cliente"), QStringLiteral("Profissional"),
             QStringLiteral("Documento")});
}

AbaProntuario::AbaProntuario(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabProntuario"));
    auto *layout = new QHBoxLayout(this);
    auto *prontuario = new QGroupBox(QStringLiteral("Número do Prontuário"), this);
    auto *p = new QVBoxLayout(prontuario);
    auto *bp = new QHBoxLayout;
    // The prefix becomes part of each button's object name, which keeps the "Inserir" of this
    // group distinct from the one in the agreements group.
    const QString pp = QStringLiteral("sbProntuario");
    sbProntuarioInserir = botaoClinica(prontuario, pp, QStringLiteral("Inserir"), bp);
    sbProntuarioExcluir = botaoClinica(prontuario, pp, QStringLiteral("Excluir"), bp);
    sbProntuarioAlterar = botaoClinica(prontuario, pp, QStringLiteral("Alterar"), bp);
    sbProntuarioSalvar = botaoClinica(prontuario, pp, QStringLiteral("Salvar"), bp);
    sbProntuarioCancelar = botaoClinica(prontuario, pp, QStringLiteral("Cancelar"), bp);
    sbProntuarioImprimir = botaoClinica(prontuario, pp, QStringLiteral("Imprimir"), bp);
    bp->addStretch(1);
    p->addLayout(bp);
    GridProntuario = gradeDados(prontuario, "GridProntuario",
                                clinica() ? clinica()->cdsCL_CLiente_NUm_Prontuario : nullptr);
    // Columns are described only when the module, and so a dataset for the grid, exists.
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
    GridConvenio = gradeDados(convenio, "GridConvenio",
                              clinica() ? clinica()->cdsCL_Cliente_Convenio : nullptr);
    if (clinica())
        GridConvenio->dataModel()->setColumns({QStringLiteral("lookConvenio")},
                                              {QStringLiteral("Convênio")});
    c->addWidget(GridConvenio, 1);
    layout->addWidget(convenio, 1);
    // The insert button keeps the state botaoClinica gave it, enabled only with the clinic module,
    // while the loop below turns the others off whatever that state was.
    connect(sbProntuarioInserir, &QPushButton::clicked, this,
            &AbaProntuario::sbProntuarioInserirClick);
    // Editing, saving and printing these lists is not wired yet.
    for (QPushButton *b : {sbProntuarioExcluir, sbProntuarioAlterar, sbProntuarioSalvar,
                           sbProntuarioCancelar, sbProntuarioImprimir, sbConvenioInserir,
                           sbConvenioAlterar, sbConvenioSalvar, sbConvenioCancelar})
        b->setEnabled(false);
}

// The id is stored even without the clinic module; only the queries are skipped.
void AbaProntuario::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    if (!clinica())
        return;
    // The lookups read the specialities and the company's agreements.
    clinica()->LocalizarEspecialidades(QString(), QString());
    clinica()->LocalizarConvenios(empresa(), QString(), QString());
    // The two calls take their arguments in opposite order, customer then company here and company
    // then customer in the next, so neither can be copied from the other.
    clinica()->SelecionaNumeroProntuarioCLiente(idCliente, empresa());
    clinica()->SelecionaConvenioCliente(empresa(), idCliente);
}

// Adds a record number for the patient on the page. The module and a positive id are both
// required, since the new row is filled from them.
void AbaProntuario::sbProntuarioInserirClick()
{
    if (!clinica() || m_idCliente <= 0)
        return;
    ClientDataSet *ds = clinica()->cdsCL_CLiente_NUm_Prontuario;
    // The list has to be open before append() can add a row to it.
    if (!ds->active())
        clinica()->SelecionaNumeroProntuarioCLiente(m_idCliente, empresa());
    // Only the company is passed, so numbering runs across the company's patients and does not
    // restart for each one. If the highest number is 41, the new row gets 42.
    const int proximo = clinica()->MaxPronturarioClienteEmpresa(empresa()) + 1;
    ds->append();
    ds->fieldByName(QStringLiteral("ID_CLIENTE"))->setValue(m_idCliente);
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(empresa());
    ds->fieldByName(QStringLiteral("NUMERO"))->setValue(proximo);
}

AbaVeiculos::AbaVeiculos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabVeiculos"));
    auto *layout = new QVBoxLayout(this);
    // This is a plain table widget and not a DataGrid, so no dataset stands behind it.
    GridVeiculos = grade(this, "GridVeiculos",
                         {QStringLiteral("Código"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                          QStringLiteral("Placa"), QStringLiteral("Ano")});
    layout->addWidget(GridVeiculos, 1);
}

void AbaVeiculos::mostrarCliente(int) {}
