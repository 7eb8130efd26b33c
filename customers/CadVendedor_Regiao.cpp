/*
 * Edits the sales regions of sellers and the municipalities that belong to each one, and prints
 * them. Two datasets held by customersData() drive everything: the regions, handed to the base
 * form as its main dataset, and the cities of the current region, which have their own toolbar,
 * grid and save step. Moving to another region on the edit page, or starting to edit one, reloads
 * the city list for that region. Starting an edit also remembers the seller, and saving compares
 * against it: if the seller changed, the cities are moved to the new seller in the same
 * transaction as the region. Saving a city writes a pending region first, then leaves the region
 * in edit mode.
 */
#include "customers/CadVendedor_Regiao.h"
#include "core/ScreenRights.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenRegistry.h"
#include "customers/CustomersData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "screens/ParamPeriodo.h"
#include "customers/reports/RelVendedor_Regiao.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

ClientDataSet *regioes()
{
    return customersData().cdsVendedor_Regiao;
}

ClientDataSet *cidades()
{
    return customersData().cdsVendedor_Regiao_Municipio;
}

// Reads from the row the dataset is on at that moment, so the same call gives another result once
// the cursor moves. The loop in moveCidadesParaNovoVendedor relies on this to get a different
// ID_MUNICIPIO on each pass.
int campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asInteger();
}

// Ends the calling action as well as reporting the problem: it does not return, so callers need no
// return after it and the code below the check can assume valid input. The focus has to be set
// before the abort, since nothing after that call runs. A null foco just leaves the focus where it
// is.
[[noreturn]] void recusaRegiao(const QString &texto, QWidget *foco)
{
    Messages::warning(texto);
    if (foco)
        foco->setFocus();
    abortSilently();
}

} // namespace

// Builds the edit page in code, binds its controls to the two datasets and loads the regions last,
// when the bindings and the signal handlers are already in place.
TfCadVendedor_Regiao::TfCadVendedor_Regiao(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadVendedor_Regiao"));
    setWindowTitle(QStringLiteral("Região do Vendedor"));
    ClientDataSet *ds = regioes();
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("ID"));
    ds->fieldByName(QStringLiteral("lookupVendedor"))->setDisplayLabel(QStringLiteral("Vendedor"));
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição da Região"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("lookupVendedor"), QStringLiteral("DESCRICAO")});
    PaginaExtra->setVisible(false);

    GroupBox1->setTitle(QStringLiteral("  Dados da Região do Vendedor  "));
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *dados = new QFormLayout;
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    dblVendedor = new QComboBox(GroupBox1);
    dblVendedor->setObjectName(QStringLiteral("dblVendedor"));
    dblVendedor->setMinimumWidth(320);
    // The combo box shows NOME from the seller list but stores the matching ID in the region's
    // ID_VENDEDOR. That stored ID is what the save step later compares to detect a change of
    // seller.
    FieldBinding::bindLookup(dblVendedor, ds, QStringLiteral("ID_VENDEDOR"), customersData().cdsVendedor,
                             QStringLiteral("ID"), QStringLiteral("NOME"));
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    dados->addRow(QStringLiteral("Código"), DBEditID);
    dados->addRow(QStringLiteral("Vendedor"), dblVendedor);
    dados->addRow(QStringLiteral("Descrição da Região"), DBEditDescricao);
    layout->addLayout(dados);

    auto *caixa = new QGroupBox(QStringLiteral("  Municipio / Cidade  "), GroupBox1);
    auto *caixaLayout = new QVBoxLayout(caixa);
    ToolBarCidades = new QToolBar(caixa);
    ToolBarCidades->setObjectName(QStringLiteral("ToolBarCidades"));
    ToolBarCidades->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Creates one toolbar action and ties it to a method of this form. The inner lambda copies
    // this and fn instead of taking references, because it runs long after the constructor's
    // locals are gone.
    auto acao = [&](const char *name, const QString &caption, QStyle::StandardPixmap icone,
                    void (TfCadVendedor_Regiao::*fn)()) {
        auto *a = new QAction(style()->standardIcon(icone), caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("Category", QStringLiteral("SubDB"));
        Handlers::connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        ToolBarCidades->addAction(a);
        return a;
    };
    ac_sub_incluir = acao("ac_sub_incluir", QStringLiteral("Incluir"), QStyle::SP_FileDialogNewFolder,
                          &TfCadVendedor_Regiao::ac_sub_incluirExecute);
    ac_sub_alterar = acao("ac_sub_alterar", QStringLiteral("Alterar"), QStyle::SP_FileDialogDetailedView,
                          &TfCadVendedor_Regiao::ac_sub_alterarExecute);
    ac_sub_excluir = acao("ac_sub_excluir", QStringLiteral("Excluir"), QStyle::SP_TrashIcon,
                          &TfCadVendedor_Regiao::ac_sub_excluirExecute);
    ac_sub_cancelar = acao("ac_sub_cancelar", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton,
                           &TfCadVendedor_Regiao::ac_sub_cancelarExecute);
    ac_sub_salvar = acao("ac_sub_salvar", QStringLiteral("Salvar"), QStyle::SP_DialogSaveButton,
                         &TfCadVendedor_Regiao::ac_sub_salvarExecute);
    caixaLayout->addWidget(ToolBarCidades);

    auto *escolha = new QHBoxLayout;
    escolha->addWidget(
        new QLabel(QStringLiteral("Selecione o Municipio que irá pertencer a Região : "), caixa));
    dblMunicipio = new QComboBox(caixa);
    dblMunicipio->setObjectName(QStringLiteral("dblMunicipio"));
    dblMunicipio->setMinimumWidth(280);
    // The municipality can be chosen only while a city is being added or changed:
    // ac_sub_incluirExecute and ac_sub_alterarExecute enable the box, and cancelling or completing
    // a save disables it again.
    dblMunicipio->setEnabled(false);
    FieldBinding::bindLookup(dblMunicipio, cidades(), QStringLiteral("ID_MUNICIPIO"), referenceLookups().cdsMunicipio,
                             QStringLiteral("ID"), QStringLiteral("NOMEACENTUADO"));
    escolha->addWidget(dblMunicipio);
    escolha->addWidget(new QLabel(QStringLiteral("UF :"), caixa));
    lblUF = new QLabel(caixa);
    lblUF->setObjectName(QStringLiteral("lblUF"));
    lblUF->setMinimumWidth(30);
    escolha->addWidget(lblUF);
    escolha->addStretch(1);
    caixaLayout->addLayout(escolha);

    DBGridCidades = new DataGrid(caixa);
    DBGridCidades->setObjectName(QStringLiteral("DBGridCidades"));
    DBGridCidades->setDataSet(cidades());
    DBGridCidades->dataModel()->setColumns({QStringLiteral("lookupMunicipio"), QStringLiteral("lookupUF")},
                                           {QStringLiteral("Municipio / Cidade"), QStringLiteral("UF")});
    ligaGrid(DBGridCidades);
    caixaLayout->addWidget(DBGridCidades, 1);
    layout->addWidget(caixa, 1);

    ClientDataSet *lista = cidades();
    // The dataset belongs to customersData(), not to this form, so its state can change from any
    // code that uses it. Listening to its signals keeps the buttons and the UF label right without
    // each method having to refresh them. Passing this as the context object makes Qt drop the
    // connections when the form is destroyed.
    connect(lista, &ClientDataSet::stateChanged, this, [this] { atualizaAcoesCidades(); });
    connect(lista, &ClientDataSet::currentChanged, this, [this] { atualizaAcoesCidades(); });
    connect(lista, &ClientDataSet::rowChanged, this, [this] { atualizaAcoesCidades(); });
    connect(lista, &ClientDataSet::dataReset, this, [this] { atualizaAcoesCidades(); });
    // Sets the initial state, since the signals report only later changes. It must come after the
    // five actions and lblUF are created, because the method dereferences them all.
    atualizaAcoesCidades();

    customersData().SelecionaRegiaoVendedorGeral();
}

// Splits the toolbar into two exclusive groups: add, change and delete work while no city is being
// edited, cancel and save while one is. It also refreshes the UF text for the current city.
void TfCadVendedor_Regiao::atualizaAcoesCidades()
{
    ClientDataSet *lista = cidades();
    // A closed list counts as not editing, so the add button stays enabled and
    // ac_sub_incluirExecute can open the list itself.
    const bool editando = lista->active() && lista->isEditing();
    for (QAction *a : {ac_sub_incluir, ac_sub_alterar, ac_sub_excluir})
        a->setEnabled(!editando);
    for (QAction *a : {ac_sub_cancelar, ac_sub_salvar})
        a->setEnabled(editando);
    // The label is not bound to a field: the UF is looked up in the municipality table by the
    // row's ID_MUNICIPIO, and cleared when there is no row to read.
    lblUF->setText(lista->active() && !lista->isEmpty()
                       ? referenceLookups().cdsMunicipio
                             ->lookup(QStringLiteral("ID"), lista->fieldByName(QStringLiteral("ID_MUNICIPIO"))->value(),
                                      QStringLiteral("UF"))
                             .toString()
                       : QString());
}

void TfCadVendedor_Regiao::FormShow()
{
    TfFormBase::FormShow();
    // Sellers and municipalities may have changed in other screens.
    for (ClientDataSet *lista : {referenceLookups().cdsMunicipio, customersData().cdsVendedor}) {
        // Closing and reopening makes both lookup lists fetch their rows again; they are the
        // sources of the seller and municipality combo boxes.
        lista->close();
        lista->open();
    }
    bInserindo = false;
}

// Loads the cities of the current region, using the company and seller stored in the region row.
// Without a current region it asks for region 0 and seller 0 rather than leaving the previous
// region's cities selected.
void TfCadVendedor_Regiao::selecionaCidades()
{
    ClientDataSet *ds = regioes();
    if (!ds->active() || ds->isEmpty()) {
        customersData().SelecionaCidadesRegiao(0, clientSession().idEmpresa_DM, 0);
        return;
    }
    customersData().SelecionaCidadesRegiao(campo(ds, "ID"), campo(ds, "ID_EMPRESA"), campo(ds, "ID_VENDEDOR"));
}

void TfCadVendedor_Regiao::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    ClientDataSet *ds = regioes();
    // Unlike selecionaCidades, this takes the company from the session and not from the region
    // row. The ID and the seller fall back to 0 when there is no region to read.
    customersData().SelecionaCidadesRegiao(ds->active() && !ds->isEmpty() ? campo(ds, "ID") : 0,
                                           clientSession().idEmpresa_DM,
                                           ds->active() && !ds->isEmpty() ? campo(ds, "ID_VENDEDOR") : 0);
}

// The base method moves the cursor first, so the reload that follows reads the new region. Away
// from the edit page the reload is skipped, as pagCadastroShow does its own. The other three
// navigation methods follow the same pattern.
void TfCadVendedor_Regiao::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    if (Paginas->currentWidget() == pagCadastro)
        selecionaCidades();
}

void TfCadVendedor_Regiao::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    if (Paginas->currentWidget() == pagCadastro)
        selecionaCidades();
}

void TfCadVendedor_Regiao::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    if (Paginas->currentWidget() == pagCadastro)
        selecionaCidades();
}

void TfCadVendedor_Regiao::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    if (Paginas->currentWidget() == pagCadastro)
        selecionaCidades();
}

void TfCadVendedor_Regiao::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // Runs after the base method so that the ID is read from the row it leaves current. Seller 0
    // is passed because no seller has been chosen for the new region yet.
    customersData().SelecionaCidadesRegiao(campo(regioes(), "ID"), clientSession().idEmpresa_DM, 0);
    DBEditDescricao->setFocus();
    // Tells ac_salvarExecute that this is a new region, which has no earlier seller to compare
    // with, so the step that moves cities is skipped.
    bInserindo = true;
}

void TfCadVendedor_Regiao::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    ClientDataSet *ds = regioes();
    // The base method may return without entering edit mode. Stopping here then keeps the
    // remembered seller and the insert flag as they were.
    if (!ds->isEditing())
        return;
    // Must be read before the user can touch the seller box. It is both the value the save
    // compares with and the old seller passed when the cities are moved.
    nIdVendedorAlterar = campo(ds, "ID_VENDEDOR");
    selecionaCidades();
    DBEditDescricao->setFocus();
    bInserindo = false;
}

// Asks about sales before the base deletion starts. When RegiaoComVendas answers true the region
// is kept and the base method is not called.
void TfCadVendedor_Regiao::ac_excluirExecute()
{
    ClientDataSet *ds = regioes();
    if (ds->active() && !ds->isEmpty() && customersData().RegiaoComVendas(campo(ds, "ID")))
        return;
    TfFormBase::ac_excluirExecute();
}

// Moves the cities in the list, one by one, from the remembered seller to novoVendedor. It opens
// no transaction of its own, so the caller must hold one: a failure at the third city throws after
// two have already been changed. It also relies on nIdVendedorAlterar still holding the old
// seller.
void TfCadVendedor_Regiao::moveCidadesParaNovoVendedor(int novoVendedor)
{
    ClientDataSet *ds = regioes();
    ClientDataSet *lista = cidades();
    TfrmMensagem espera(this);
    espera.lblMensagem->setText(QStringLiteral("Aguarde... Alterando os municipios."));
    espera.sLabel009Mens->setText(QStringLiteral("executando..."));
    espera.show();
    // The loop keeps the event loop from running, so the waiting window is painted only if pending
    // events are processed here and on each pass.
    QApplication::processEvents();
    // The user may have left the cursor on any row; without the rewind the cities above it would
    // be skipped.
    lista->first();
    while (!lista->eof()) {
        espera.lblMensagem->setText(QStringLiteral("Aguarde... Alterando o Municpio: ")
                                    + lista->fieldByName(QStringLiteral("lookupMunicipio"))->asString());
        espera.repaint();
        QApplication::processEvents();
        if (!customersData().AlterarCidadesRegiaoVendedor(
                campo(ds, "ID"), clientSession().idEmpresa_DM, nIdVendedorAlterar,
                campo(lista, "ID_MUNICIPIO"), novoVendedor))
            throw DatabaseError(QStringLiteral("o municipio %1 não foi alterado.")
                                         .arg(lista->fieldByName(QStringLiteral("lookupMunicipio"))->asString()));
        lista->next();
    }
    espera.lblMensagem->setText(QStringLiteral("Processo concluído com sucesso!"));
    espera.repaint();
    QApplication::processEvents();
}

// Validates the region, then takes one of two paths: a plain save by the base form, or, when the
// seller of an existing region changed, a confirmed save that also moves its cities.
void TfCadVendedor_Regiao::ac_salvarExecute()
{
    ClientDataSet *ds = regioes();
    if (!ds->isEditing())
        return;
    // Checks both what is shown and what is stored, since the box can display text while the bound
    // field is null, or hold an ID that displays nothing.
    if (dblVendedor->currentText().trimmed().isEmpty() || ds->fieldByName(QStringLiteral("ID_VENDEDOR"))->isNull())
        recusaRegiao(QStringLiteral("Atenção...\nÉ necessário informar um Vendedor(a)."),
                     dblVendedor);
    if (DBEditDescricao->text().trimmed().isEmpty())
        recusaRegiao(QStringLiteral("Atenção...\nÉ necessário informar um Nome para Região."),
                     DBEditDescricao);
    // Company and change time are stamped after the checks, so a refused save leaves both fields
    // as they were.
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    const int novoVendedor = campo(ds, "ID_VENDEDOR");
    // True only for an existing region whose seller differs from the one remembered at the start
    // of the edit. With 5 remembered, choosing 8 gives true, while choosing 8 and then 5 again
    // gives false. A row still marked as inserted is excluded even if the flag is not set.
    const bool trocouVendedor = !bInserindo && ds->updateStatus() != UpdateStatus::Inserted
                                && novoVendedor != nIdVendedorAlterar;
    if (!trocouVendedor) {
        TfFormBase::ac_salvarExecute();
        return;
    }
    if (!Messages::confirm(QStringLiteral("Atenção... Foi alterado o vendedor dessa região! Deseja definir "
                                          "as cidades para essa região e vendedor?")))
        abortSilently();
    // The cities follow the region's seller: both are written or neither is.
    SqlTransaction transacao(*serverConnections().Conexao);
    // Handlers are tried in order, so AbortError has to come before Error: a silent abort then
    // passes through without an error message. Other errors are shown once and turned into an
    // abort, which leaves before the region is saved and before the commit.
    try {
        moveCidadesParaNovoVendedor(novoVendedor);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Ocorreu um erro ao alterar os municipios para essa região e vendedor! "
                                       "Erro: ")
                        + e.message());
        abortSilently();
    }
    // The region is saved while the transaction is still open, and the commit comes last. If this
    // save throws, the commit is not reached.
    TfFormBase::ac_salvarExecute();
    transacao.commit();
    // Updated only after the commit, so that a further save compares with the seller now stored.
    // After a move from 5 to 8, saving again compares 8 with 8 and takes the plain path.
    nIdVendedorAlterar = novoVendedor;
    selecionaCidades();
}

// Adds a city row already tied to the current region, company and seller, leaving just the
// municipality for the user to pick. Nothing is sent to the server until ac_sub_salvarExecute.
void TfCadVendedor_Regiao::ac_sub_incluirExecute()
{
    ClientDataSet *ds = regioes();
    ClientDataSet *lista = cidades();
    if (lista->active())
        lista->setFiltered(false);
    else
        lista->open();
    lista->append();
    lista->fieldByName(QStringLiteral("ID_REGIAO"))->setValue(campo(ds, "ID"));
    lista->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    lista->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(ds->fieldByName(QStringLiteral("ID_VENDEDOR"))->value());
    dblMunicipio->setEnabled(true);
    dblMunicipio->setFocus();
}

void TfCadVendedor_Regiao::ac_sub_alterarExecute()
{
    ClientDataSet *lista = cidades();
    if (lista->active() && !lista->isEmpty())
        lista->edit();
    dblMunicipio->setEnabled(true);
    dblMunicipio->setFocus();
}

// Checks the write right before anything else, then asks for confirmation. The deletion is applied
// immediately and does not wait for the region to be saved.
void TfCadVendedor_Regiao::ac_sub_excluirExecute()
{
    ScreenRights::exigirEscrita(this, "ac_sub_excluir");
    ClientDataSet *lista = cidades();
    if (!lista->active() || lista->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    lista->deleteRecord();
    lista->applyUpdates(0);
}

void TfCadVendedor_Regiao::ac_sub_cancelarExecute()
{
    ClientDataSet *lista = cidades();
    if (lista->active())
        lista->cancel();
    dblMunicipio->setEnabled(false);
}

// Saves the current city and, before it, any pending change of the region. The order matters:
// checks first, then the region, then the city, so a refused city leaves the region unwritten.
void TfCadVendedor_Regiao::ac_sub_salvarExecute()
{
    ScreenRights::exigirEscrita(this, "ac_sub_salvar");
    ClientDataSet *ds = regioes();
    ClientDataSet *lista = cidades();
    if (!lista->active())
        return;
    if (lista->isEditing() && lista->fieldByName(QStringLiteral("ID_MUNICIPIO"))->isNull())
        recusaRegiao(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."),
                     dblMunicipio);
    // A true answer means the municipality is already taken for this company, and the save stops
    // with the row still being edited and the box still enabled, so another one can be picked.
    if (customersData().CidadeJaCadastradaOutraRegiao(campo(lista, "ID_MUNICIPIO"), clientSession().idEmpresa_DM)) {
        Messages::bringApplicationToFront();
        abortSilently();
    }
    // The region is written first, so that its cities have a region to point to.
    if (ds->isEditing() || ds->changeCount() > 0) {
        // The edit has to be posted to become a pending change that applyUpdates can send.
        if (ds->isEditing())
            ds->post();
        // The result is the number of rows that failed, and 0 as the argument tolerates none. On
        // failure the region goes back to edit mode and the city is not written.
        if (ds->applyUpdates(0) > 0) {
            ds->edit();
            abortSilently();
        }
        // Posting ended the edit, so it is reopened to let the user go on with the region after
        // saving a city.
        ds->edit();
    }
    // The region has already been written by this point, so with an empty city list the method
    // still saves the region and ends here.
    if (lista->isEmpty())
        return;
    if (!lista->isEditing())
        lista->edit();
    // The keys are copied again although ac_sub_incluirExecute set them, because the region's ID
    // and seller are now read after the region was written, and a changed seller is picked up too.
    lista->fieldByName(QStringLiteral("ID_REGIAO"))->setValue(campo(ds, "ID"));
    lista->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(clientSession().idEmpresa_DM);
    lista->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(ds->fieldByName(QStringLiteral("ID_VENDEDOR"))->value());
    lista->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    lista->post();
    lista->applyUpdates(0);
    dblMunicipio->setEnabled(false);
}

// Asks for the kind of report, and for a sales period when totals are wanted, then builds the
// filter, runs the query and opens the preview. Cancelling either dialog ends it before any query
// runs.
void TfCadVendedor_Regiao::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *ds = regioes();
    if (!ds->active() || ds->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum registro a ser visuzalizado."));
        abortSilently();
    }
    TfParamRelDinamico escolha(this);
    escolha.rgTipoParam->clear();
    escolha.rgTipoParam->setItems({QStringLiteral("Impressão da Região individual Vendedor(a)"),
                                   QStringLiteral("Impressão de Todas as Regiões Vendedor(a)"),
                                   QStringLiteral("Impressão de Totais por Região individual"),
                                   QStringLiteral("Impressão de Totais em Todas as Regiões")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    const int tipo = escolha.rgTipoParam->itemIndex();
    if (!escolha.bConfirmado || tipo < 0)
        return;

    // The text starts with " and " because it continues an existing condition. For kinds 1 and 3
    // it covers all regions of the current region's seller, not of every seller. Kinds 0 and 2 add
    // the region: company 1, seller 7, region 12 give " and vendr.id_empresa=1 and
    // vendr.id_vendedor=7 and vendr.id=12".
    QString condicao = QStringLiteral(" and vendr.id_empresa=%1 and vendr.id_vendedor=%2")
                           .arg(campo(ds, "ID_EMPRESA"))
                           .arg(campo(ds, "ID_VENDEDOR"));
    if (tipo == 0 || tipo == 2)
        condicao += QStringLiteral(" and vendr.id=%1").arg(campo(ds, "ID"));
    // Depends on the order of the four options above: 0 and 1 are plain listings, 2 and 3 are
    // totals. Reordering them would break this test and the one for the single region.
    const bool totais = tipo >= 2;
    // Both stay empty for the plain listings, and are passed to the query that way.
    QString inicio, fim;
    if (totais) {
        TfrmParamPeriodo periodo(this);
        periodo.lblDescricao->setText(QStringLiteral("Selecione o Período das Vendas!"));
        ModalRunner::exec(&periodo);
        if (!periodo.bConfirmado)
            return;
        inicio = periodo.dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"));
        fim = periodo.dtpFim->date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (!DMRelClient->SelectionaRegiaoVendedor(condicao,
                                               QStringLiteral(" order by vend.nome,vendr.descricao,mu.nomeacentuado"),
                                               inicio, fim))
        return;
    TfRelVendedor_Regiao relatorio(totais ? TfRelVendedor_Regiao::Layout::RLReport
                                          : TfRelVendedor_Regiao::Layout::RlRegiaoSimples);
    relatorio.setDataSet(DMRelClient->cdsRelRegiaoVendedor);
    if (totais)
        relatorio.RLLabelTitulo->Caption += QStringLiteral(" - Período das Vendas de: ") + inicio
                                            + QStringLiteral(" até ") + fim;
    relatorio.PreviewModal(this);
}

// Initialised at program start, which is what registers the form; the variable exists only to make
// the call happen. The names declared below must match the strings that the city methods pass to
// exigirEscrita. Deleting a city is declared as Alterar.
static const bool registeredTfCadVendedor_Regiao = ScreenRegistry::add<TfCadVendedor_Regiao>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadVendedor_Regiao = ScreenRights::declararEscritas(
    "TfCadVendedor_Regiao",
    {
        {QStringLiteral("ac_sub_excluir"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("ac_sub_salvar"), ScreenRights::Operacao::Alterar},
    });
