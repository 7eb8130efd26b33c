/*
 * Builds the screen where product sectors are searched, edited and printed, with a panel for the
 * sub-sectors of the current sector. The form works on two shared datasets taken from
 * productsData(), and sub-sector rows reach the database only when updates are applied on the
 * sector dataset. The constructor builds and binds the widgets, FormShow() selects the rows, and
 * dataset signals then drive which sub-sector buttons are enabled. Adding or changing a sub-sector
 * opens an edit that must end in save or cancel, while deleting writes at once. Saving a newly
 * inserted sector also creates its first sub-sector.
 */
#include "products/registry/CadProdutoSetor.h"
#include "core/ScreenRights.h"

#include "core/FormBaseConsulta.h"
#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/registry/ProductsReportsData.h"
#include "products/registry/RelFichaProdutosSetor.h"
#include "products/stock/StockData.h"
#include "screens/ReferenceRegistry.h"
#include "platform/ui/EntryBehaviour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds a non-ASCII letter, so it has to be read with fromUtf8(), as ac_salvarExecute() does;
// fromLatin1(), used here for widget and field names, would garble it.
const char *const kSubSetorPadrao = "Sub-Setor Padrão";

} // namespace

// Runs before any row is selected: FormShow() does the loading. The fields looked up here must
// therefore already be defined in both datasets. The widget pointers have no initial value in the
// class, so nothing may use one before its line here has run; that is why the signal connections
// and the first habilitaSubSetor() come last.
TfCadProdutoSetor::TfCadProdutoSetor(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadProdutoSetor"));
    setWindowTitle(QStringLiteral("Setor do Produto"));
    ClientDataSet *setor = setores();
    setor->fieldByName(QStringLiteral("IDSETOR"))->setDisplayLabel(QStringLiteral("ID Setor"));
    setor->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Descrição do Setor"));
    setor->fieldByName(QStringLiteral("ORDEM"))->setDisplayLabel(QStringLiteral("Ordem"));
    setDsPrinc(setor);
    Grid->dataModel()->setColumns(
        {QStringLiteral("IDSETOR"), QStringLiteral("DESCRICAO"), QStringLiteral("ORDEM")});

    // The sector search compares the description in one of three ways.
    cboxTipoConsulta->clear();
    // The position in this list is what counts as the choice: 0 is equal, 1 is contains, 2 is
    // starts with. The line after it preselects 1, so a reordering has to change that index too.
    cboxTipoConsulta->addItems({QStringLiteral("igual"),
                                QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);
    setCamposPesquisa({{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("DESCRICAO"), SearchCondition::Kind::Text}});

    GroupBox1->setTitle(QStringLiteral("  Dados do Setor  "));
    auto *dados = new QGridLayout(GroupBox1);
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    // The key is shown but cannot be typed, which is why ac_incluirExecute() sends the focus to
    // the description instead.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(100);
    FieldBinding::bind(DBEditID, setor, QStringLiteral("IDSETOR"));
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, setor, QStringLiteral("DESCRICAO"));
    DBEditOrdem = new QLineEdit(GroupBox1);
    DBEditOrdem->setObjectName(QStringLiteral("DBEditOrdem"));
    EntryBehaviour::typedWholeNumber(DBEditOrdem, 0, 999999);
    DBEditOrdem->setMaximumWidth(100);
    FieldBinding::bind(DBEditOrdem, setor, QStringLiteral("ORDEM"));
    // Takes the member pointer by reference, so each call fills the form's own field as well as
    // creating and binding the box. It captures locals by reference and must not outlive the
    // constructor.
    auto check = [&](QCheckBox *&box, const char *name, const QString &caption,
                     const char *field) {
        box = new QCheckBox(caption, GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(box, setor, QString::fromLatin1(field));
    };
    check(DBCheckItemUnico, "DBCheckItemUnico",
          QStringLiteral("Produtos únicos no grupo de venda - PDV"), "ITEM_UNICO_GRUPO_VENDA");
    check(DBCheckMostrarPDV, "DBCheckMostrarPDV", QStringLiteral("Mostrar no PDV"), "MOSTRAR_PDV");
    check(DBCheckMostrarAPP, "DBCheckMostrarAPP", QStringLiteral("Mostrar no APP"), "MOSTRAR_APP");
    check(DBCheckAdicionais, "DBCheckAdicionais", QStringLiteral("Produtos Adicionais"),
          "ADICIONAIS");
    dados->addWidget(new QLabel(QStringLiteral("ID Setor"), GroupBox1), 0, 0);
    dados->addWidget(DBEditID, 1, 0);
    dados->addWidget(new QLabel(QStringLiteral("Descrição do Setor"), GroupBox1), 0, 1);
    dados->addWidget(DBEditDescricao, 1, 1);
    dados->addWidget(new QLabel(QStringLiteral("Ordem"), GroupBox1), 0, 2);
    dados->addWidget(DBEditOrdem, 1, 2);
    auto *marcas = new QHBoxLayout;
    for (QCheckBox *b : {DBCheckItemUnico, DBCheckMostrarPDV, DBCheckMostrarAPP, DBCheckAdicionais})
        marcas->addWidget(b);
    marcas->addStretch(1);
    // Row 0 holds the labels and row 1 the edits, so the check boxes go to row 2 across all three
    // columns. Column 1, the description, takes the spare width.
    dados->addLayout(marcas, 2, 0, 1, 3);
    dados->setColumnStretch(1, 1);

    // --- sub-sectors: a panel of its own below the sector's data ----------------------------
    ClientDataSet *sub = subSetores();
    sub->fieldByName(QStringLiteral("IDSUBSETOR"))->setDisplayLabel(QStringLiteral("ID"));
    sub->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Sub-Setor Descrição"));
    sub->fieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))
        ->setDisplayLabel(QStringLiteral("Margem de Venda"));
    sub->fieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))
        ->setDisplayFormat(QStringLiteral("0.00"));
    gbSubSetor = new QGroupBox(QStringLiteral("  Sub-Setores  "), GroupBox1->parentWidget());
    gbSubSetor->setObjectName(QStringLiteral("gbSubSetor"));
    auto *subLayout = new QVBoxLayout(gbSubSetor);
    auto *barra = new QHBoxLayout;
    subLayout->addLayout(barra);
    // Creates one button of the bar, in the order of the calls. The caption doubles as the
    // tooltip, which matters for the navigation buttons because pagCadastroShow() later removes
    // their text. An empty function leaves the button without a click action, as with the export
    // button.
    auto botao = [&](const char *name, const QString &caption, const char *icon,
                     std::function<void()> fn) {
        auto *b = new QPushButton(caption, gbSubSetor);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(AppLook::icon(QString::fromLatin1(icon)));
        b->setToolTip(caption);
        // In a Qt dialog an auto-default button can be pressed by Enter from a field; turning this
        // off keeps Enter in the sub-sector edits from starting an include or a delete.
        b->setAutoDefault(false);
        if (fn)
            Handlers::connect(b, &QPushButton::clicked, this, std::move(fn));
        barra->addWidget(b);
        return b;
    };
    sbIncluirSubSetor = botao("sbIncluirSubSetor", QStringLiteral("Incluir"), "document-new",
                              [this] { sbIncluirSubSetorClick(); });
    sbAlterarSubSetor = botao("sbAlterarSubSetor", QStringLiteral("Alterar"),
                              "document-properties", [this] { sbAlterarSubSetorClick(); });
    sbExcluirSubSetor = botao("sbExcluirSubSetor", QStringLiteral("Excluir"), "edit-delete",
                              [this] { sbExcluirSubSetorClick(); });
    sbCancelarSubSetor = botao("sbCancelarSubSetor", QStringLiteral("Cancelar"), "edit-undo",
                               [this] { sbCancelarSubSetorClick(); });
    sbSalvarSubSetor = botao("sbSalvarSubSetor", QStringLiteral("Salvar"), "document-save",
                             [this] { sbSalvarSubSetorClick(); });
    sbPrimeiroSubSetor = botao("sbPrimeiroSubSetor", QStringLiteral("Primeiro"), "go-first",
                               [this] { subSetores()->first(); });
    sbAnteriorSubSetor = botao("sbAnteriorSubSetor", QStringLiteral("Anterior"), "go-previous",
                               [this] { subSetores()->prior(); });
    sbProximoSubSetor = botao("sbProximoSubSetor", QStringLiteral("Próximo"), "go-next",
                              [this] { subSetores()->next(); });
    sbUltimoSubSetor = botao("sbUltimoSubSetor", QStringLiteral("Último"), "go-last",
                             [this] { subSetores()->last(); });
    sbImprimirSubSetor = botao("sbImprimirSubSetor", QStringLiteral("Imprimir"),
                               "document-print", [this] { sbImprimirSubSetorClick(); });
    // Listed with the others but never offered: the sub-sectors are exported with the sector
    // list, from the registry's own export.
    sbExportacaoSubSetor = botao("sbExportacaoSubSetor", QStringLiteral("Exportação"),
                                 "x-office-spreadsheet", nullptr);
    barra->addStretch(1);

    auto *edicao = new QHBoxLayout;
    subLayout->addLayout(edicao);
    DBEditIDSubSetor = new QLineEdit(gbSubSetor);
    DBEditIDSubSetor->setObjectName(QStringLiteral("DBEditIDSubSetor"));
    DBEditIDSubSetor->setReadOnly(true);
    DBEditIDSubSetor->setMaximumWidth(70);
    FieldBinding::bind(DBEditIDSubSetor, sub, QStringLiteral("IDSUBSETOR"));
    DBEditSubSetorDescricao = new QLineEdit(gbSubSetor);
    DBEditSubSetorDescricao->setObjectName(QStringLiteral("DBEditSubSetorDescricao"));
    setUpperCaseInput(DBEditSubSetorDescricao);
    FieldBinding::bind(DBEditSubSetorDescricao, sub, QStringLiteral("DESCRICAO"));
    DBEditSubSetorMargem = new QLineEdit(gbSubSetor);
    DBEditSubSetorMargem->setObjectName(QStringLiteral("DBEditSubSetorMargem"));
    DBEditSubSetorMargem->setMaximumWidth(110);
    FieldBinding::bind(DBEditSubSetorMargem, sub, QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"));
    edicao->addWidget(new QLabel(QStringLiteral("ID :"), gbSubSetor));
    edicao->addWidget(DBEditIDSubSetor);
    edicao->addWidget(new QLabel(QStringLiteral("Sub-Setor Descrição :"), gbSubSetor));
    edicao->addWidget(DBEditSubSetorDescricao, 1);
    edicao->addWidget(new QLabel(QStringLiteral("Margem de Venda :"), gbSubSetor));
    edicao->addWidget(DBEditSubSetorMargem);
    // The two sub-sector edits start disabled and are opened by include or change. This has to
    // come after both have been created.
    editandoSubSetor(false);

    DBGridSubSetor = new DataGrid(gbSubSetor);
    DBGridSubSetor->setObjectName(QStringLiteral("DBGridSubSetor"));
    DBGridSubSetor->setReadOnly(true);
    DBGridSubSetor->setDataSet(sub);
    DBGridSubSetor->dataModel()->setColumns({QStringLiteral("IDSUBSETOR"),
                                             QStringLiteral("DESCRICAO"),
                                             QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA")});
    DBGridSubSetor->setMinimumHeight(220);
    subLayout->addWidget(DBGridSubSetor, 1);
    // Places the panel directly below the sector's data: with GroupBox1 at index 0 it goes in at
    // 1. If the parent's layout is not a QVBoxLayout the cast gives null and the panel is put in
    // no layout.
    if (auto *pagina = qobject_cast<QVBoxLayout *>(GroupBox1->parentWidget()->layout()))
        pagina->insertWidget(pagina->indexOf(GroupBox1) + 1, gbSubSetor, 1);

    // Both datasets are watched because the button rules depend on both: starting to edit the
    // sector must close the panel, and starting to edit a sub-sector must swap the buttons.
    // Passing the form as context makes Qt drop these connections when the form is destroyed,
    // although the datasets live outside it.
    connect(setor, &ClientDataSet::stateChanged, this, [this] { habilitaSubSetor(); });
    connect(setor, &ClientDataSet::dataReset, this, [this] { habilitaSubSetor(); });
    connect(sub, &ClientDataSet::stateChanged, this, [this] { habilitaSubSetor(); });
    connect(sub, &ClientDataSet::dataReset, this, [this] { habilitaSubSetor(); });
    habilitaSubSetor();
}

ClientDataSet *TfCadProdutoSetor::setores() const
{
    return productsData().cdsProdutoSetor;
}

ClientDataSet *TfCadProdutoSetor::subSetores() const
{
    return productsData().cdsProdutoSubSetor;
}

// The dataset is shared, so it may arrive open, filtered or holding an earlier search. It is
// closed, unfiltered and selected again so that the screen starts from the full list, and the
// count is refreshed last.
void TfCadProdutoSetor::FormShow()
{
    TfFormBase::FormShow();
    ClientDataSet *setor = setores();
    setor->close();
    setor->setFiltered(false);
    productsData().SelecionarTodosSetorProdutoCDS();
    mostraQuantidade();
}

// Hands over two steps: the base class's own closing, and a reload that closes and selects both
// sector datasets again. The reload also replaces whatever narrower selection a search left in
// cdsProdutoSetor.
void TfCadProdutoSetor::FormClose()
{
    // Other screens list the sectors from these datasets: they see the changes made here.
    ReferenceRegistry::fechaRelendo(*this, [this] { TfFormBase::FormClose(); }, [this] {
        setores()->close();
        productsData().SelecionarTodosSetorProdutoCDS();
        productsData().cdsProduto_SetorCad->close();
        productsData().SelecionarTodosSetorProduto();
    });
}

// The selection receives either an empty string or a condition led by " and ". A condition C is
// passed as " and C"; with no condition the prefix is left out, so no dangling "and" is sent.
void TfCadProdutoSetor::bbLocalizarClick()
{
    TfFormBase::bbLocalizarClick();
    QString condicao = condicaoPesquisa();
    if (!condicao.isEmpty())
        condicao.prepend(QStringLiteral(" and "));
    productsData().SelecionarSetorProdutoSQL(condicao);
    mostraQuantidade();
}

// The flag is set only after the base class has started the insert, so an exception there leaves
// it unchanged. ac_salvarExecute() reads it to decide whether a default sub-sector is due.
void TfCadProdutoSetor::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    bInserindoSetor = true;
    DBEditDescricao->setFocus();
}

void TfCadProdutoSetor::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    bInserindoSetor = false;
}

// Stamps DATA_ALT before the base class saves, so that the date goes out with the same write. For
// a changed sector that is all; for an inserted one the default sub-sector follows as a second
// write, after the sector itself has been saved.
void TfCadProdutoSetor::ac_salvarExecute()
{
    ClientDataSet *setor = setores();
    if (setor->isEditing())
        setor->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
    TfFormBase::ac_salvarExecute();
    if (!bInserindoSetor)
        return;
    // Cleared before the sub-sector is attempted, so that saving the sector again does not add a
    // second default row, even when this attempt fails.
    bInserindoSetor = false;
    // Every new sector starts with its default sub-sector. Should it fail, the sector is kept
    // without one and nothing is said: sub-sectors can be added on the panel.
    const int id = setor->fieldByName(QStringLiteral("IDSETOR"))->asInteger();
    // Both error handlers are kept aside and emptied, which is what makes a failure here silent.
    // They are put back after the try block, on the success path and after a caught Error alike;
    // leaving them empty would also silence later saves.
    const auto reconcile = setor->onReconcileError;
    const auto reconcileSub = subSetores()->onReconcileError;
    setor->onReconcileError = nullptr;
    subSetores()->onReconcileError = nullptr;
    try {
        // For a new sector with id 7 this prepares the sub-sector rows of 7 and adds one with
        // IDSETOR 7, IDSUBSETOR 1 and margin 0. The row is posted in the sub-sector dataset but
        // applied through the sector dataset, as its nested rows are written with it.
        productsData().SelecionarSubSetorProdutoPorSetor(id);
        ClientDataSet *sub = subSetores();
        sub->setFiltered(false);
        sub->append();
        sub->fieldByName(QStringLiteral("IDSETOR"))->setAsInteger(id);
        sub->fieldByName(QStringLiteral("IDSUBSETOR"))->setAsInteger(1);
        sub->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(QString::fromUtf8(kSubSetorPadrao));
        sub->fieldByName(QStringLiteral("SUBSETOR_MARGEM_PARA_VENDA"))->setAsFloat(0);
        sub->post();
        if (setor->applyUpdates(0) > 0)
            setor->cancelUpdates();
    } catch (const Error &) {
        // An insert still open is cancelled first, then the pending changes of the sector dataset
        // are dropped, so no half-made sub-sector is left to go out with a later save.
        if (subSetores()->isEditing())
            subSetores()->cancel();
        if (setor->active())
            setor->cancelUpdates();
    }
    setor->onReconcileError = reconcile;
    subSetores()->onReconcileError = reconcileSub;
    if (setor->active())
        setor->locate(QStringLiteral("IDSETOR"), id);
    mostraQuantidade();
}

// Leaves the four navigation buttons with their icons only; their tooltips still carry the
// captions.
void TfCadProdutoSetor::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    for (QPushButton *b : {sbPrimeiroSubSetor, sbAnteriorSubSetor, sbProximoSubSetor,
                           sbUltimoSubSetor})
        b->setText(QString());
}

// --- sub-sectors ---------------------------------------------------------------------------------

void TfCadProdutoSetor::editandoSubSetor(bool on)
{
    // Called explicitly by include, change, save and cancel; habilitaSubSetor() does not touch
    // these edits. Code that starts or ends a sub-sector edit by another route has to call this as
    // well. The ID edit is absent because it is read-only.
    DBEditSubSetorDescricao->setEnabled(on);
    DBEditSubSetorMargem->setEnabled(on);
}

// Recomputes everything from the dataset states, so it can be called at any time and in any order.
// With a stored sector and two sub-sectors, all operations are open and save and cancel are
// closed; after include, only save and cancel are open. With no sub-sector yet, only include is.
// The active() tests come first so that a closed dataset is not asked for its state or rows.
void TfCadProdutoSetor::habilitaSubSetor()
{
    ClientDataSet *setor = setores();
    ClientDataSet *sub = subSetores();
    const bool setorGravado = setor->active() && !setor->isEmpty() && !setor->isEditing();
    const bool editando = sub->active() && sub->isEditing();
    const bool temLinhas = sub->active() && !sub->isEmpty();
    gbSubSetor->setEnabled(setorGravado);
    sbIncluirSubSetor->setEnabled(!editando);
    for (QPushButton *b : {sbAlterarSubSetor, sbExcluirSubSetor, sbPrimeiroSubSetor,
                           sbAnteriorSubSetor, sbProximoSubSetor, sbUltimoSubSetor,
                           sbImprimirSubSetor})
        b->setEnabled(!editando && temLinhas);
    sbExportacaoSubSetor->setEnabled(false);
    sbSalvarSubSetor->setEnabled(editando);
    sbCancelarSubSetor->setEnabled(editando);
    DBGridSubSetor->setEnabled(!editando);
}

// Opens a new row in memory only; nothing is written until sbSalvarSubSetorClick(). Both key
// fields are filled here because the user cannot type them. If the count returned is 3 the row
// gets number 4, and 0 gives 1, the number also used for the default sub-sector.
void TfCadProdutoSetor::sbIncluirSubSetorClick()
{
    ClientDataSet *setor = setores();
    if (!setor->active() || setor->isEmpty())
        return;
    ClientDataSet *sub = subSetores();
    sub->setFiltered(false);
    const int idSetor = setor->fieldByName(QStringLiteral("IDSETOR"))->asInteger();
    // The next number of the sector: numbers of deleted sub-sectors are not used again.
    const int proximo = stockData().ContarSubSetorProduto(idSetor) + 1;
    sub->append();
    sub->fieldByName(QStringLiteral("IDSETOR"))->setAsInteger(idSetor);
    sub->fieldByName(QStringLiteral("IDSUBSETOR"))->setAsInteger(proximo);
    editandoSubSetor(true);
    DBEditSubSetorDescricao->setFocus();
}

void TfCadProdutoSetor::sbAlterarSubSetorClick()
{
    ClientDataSet *sub = subSetores();
    if (!sub->active() || sub->isEmpty())
        return;
    sub->edit();
    editandoSubSetor(true);
    DBEditSubSetorDescricao->setFocus();
}

void TfCadProdutoSetor::sbSalvarSubSetorClick()
{
    // The name must match the one declared in escritasTfCadProdutoSetor at the end, and the right
    // is asked before the row is posted.
    ScreenRights::exigirEscrita(this, "sbSalvarSubSetor");
    ClientDataSet *sub = subSetores();
    // An empty dataset is let through while it is being edited, so that the first sub-sector of a
    // sector can be saved before it counts as a row.
    if (!sub->active() || (sub->isEmpty() && !sub->isEditing()))
        return;
    // Remembered before posting and applying, so the same row can be found again afterwards. The
    // sub-sector number alone is enough, as the nested rows belong to one sector.
    const int id = sub->fieldByName(QStringLiteral("IDSUBSETOR"))->asInteger();
    sub->post();
    if (setores()->applyUpdates(0) > 0) {
        // Told by the save-error handler; the row stays for the user to correct.
        sub->locate(QStringLiteral("IDSUBSETOR"), id);
        // Puts the row back into edit state, which keeps save and cancel enabled. The two edits
        // were not disabled, so the user can go on typing.
        sub->edit();
        return;
    }
    sub->locate(QStringLiteral("IDSUBSETOR"), id);
    bTela_Sofreu_Alteracoes = true;
    editandoSubSetor(false);
    habilitaSubSetor();
}

// Two levels are undone: cancel() drops what is being typed, and cancelUpdates() drops a row
// already posted but refused by the database. After a failed save the second is needed, or the
// refused row would stay pending.
void TfCadProdutoSetor::sbCancelarSubSetorClick()
{
    ClientDataSet *sub = subSetores();
    if (sub->isEditing())
        sub->cancel();
    setores()->cancelUpdates();
    editandoSubSetor(false);
    habilitaSubSetor();
}

// The right is checked before the question is asked, and the row is removed only after the answer.
// deleteRecord() acts on the dataset alone; applying the updates on the sector dataset carries the
// deletion to the database.
void TfCadProdutoSetor::sbExcluirSubSetorClick()
{
    ScreenRights::exigirEscrita(this, "sbExcluirSubSetor");
    ClientDataSet *sub = subSetores();
    if (!sub->active() || sub->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?")))
        return;
    sub->deleteRecord();
    if (setores()->applyUpdates(0) > 0) {
        // Products still use it: the database kept the row and the handler said why.
        setores()->cancelUpdates();
        return;
    }
    bTela_Sofreu_Alteracoes = true;
}

// Prints one sector from the record page, or else the sector list as it now stands, including the
// result of a search. The lines after the empty check read the current row, so they rely on
// abortSilently() leaving the method.
void TfCadProdutoSetor::ac_imprimirExecute()
{
    ClientDataSet *lista = setores();
    // Declared before the progress guard and the report, so C++ destroys it after them: it stays
    // in force over the sector dataset until the preview has ended.
    ListaSuspensa suspensa(lista);
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    ScreenProgressGuard espera;
    EventWait::processEventsFor(EventWait::showPauseMs);
    TfRelFichaProdutosSetor relatorio;
    if (Paginas->currentWidget() == pagCadastro) {
        // The sector on the record page, read again as the report module lists it.
        if (!productsReportsData().SelecionaProdutosSetorID(
                lista->fieldByName(QStringLiteral("IDSETOR"))->asInteger()))
            abortSilently();
        relatorio.setDataSet(productsReportsData().cdsRelFichaProdutosSetor);
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(this);
}

// The key passed is the sector's, so whichever sub-sector row is current makes no difference to
// it. Only the sub-sector report of the form is previewed, with its own dataset; the local report
// object has to live until the modal preview returns.
void TfCadProdutoSetor::sbImprimirSubSetorClick()
{
    ClientDataSet *sub = subSetores();
    if (!sub->active() || sub->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    if (!productsReportsData().SelecionaProdutosSubSetorID(
            sub->fieldByName(QStringLiteral("IDSETOR"))->asInteger()))
        abortSilently();
    TfRelFichaProdutosSetor relatorio;
    relatorio.RLReportSubSetor->setDataSet(productsReportsData().cdsRelProdutoSubSetor);
    relatorio.RLReportSubSetor->PreviewModal(this);
}

// Runs during static initialisation, so the screen is registered without any explicit call; the
// variable exists only to trigger it.
static const bool registeredTfCadProdutoSetor = ScreenRegistry::add<TfCadProdutoSetor>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadProdutoSetor = ScreenRights::declararEscritas(
    "TfCadProdutoSetor",
    {
        {QStringLiteral("sbSalvarSubSetor"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("sbExcluirSubSetor"), ScreenRights::Operacao::Alterar},
    });
