/*
 * Shows a dataset in a read-only grid window and exports its rows in a format picked from a popup
 * menu; exportGrid offers the same export for the grid of another screen.
 * showGradeExportacaoOffice builds the viewer, hands it the dataset and runs it modally. Toolbar
 * actions and menu items reach their methods through Handlers, and the format methods all end in
 * exportTo. The viewer works on its opener's own dataset, not a copy, so moving through the rows
 * or sorting by a title also changes the position and order the opener finds afterwards.
 */
#include "core/GradeExportacaoOffice.h"

#include "core/Mensagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

// The viewer takes its opener's rows out to a file: it opens with its opener's right to export.
static const bool direitosTfGradeExportacaoOffice =
    ScreenRights::declarar("TfGradeExportacaoOffice",
                           {QString(), ScreenRights::Operacao::Exportar});

namespace {

using MenuHandler = void (TfGradeExportacaoOffice::*)();

// Turns a format into the method its menu item runs, which lets the constructor build the menu in
// a loop over GridExport::formats(). A new format on that list needs a case here and a method of
// its own.
MenuHandler menuHandler(GridExport::Kind kind)
{
    using Self = TfGradeExportacaoOffice;
    // There is no default case, so a compiler can warn when a new Kind is left out.
    switch (kind) {
    case GridExport::Kind::Word: return &Self::menuParaWordClick;
    case GridExport::Kind::Excel: return &Self::menuParaExcelClick;
    case GridExport::Kind::Xml: return &Self::menuParaXMLClick;
    case GridExport::Kind::Csv: return &Self::menuParaCSVClick;
    case GridExport::Kind::Html: return &Self::menuParaHTMLClick;
    case GridExport::Kind::Pdf:
    case GridExport::Kind::Draft:
        break; // the report preview's formats, never on the grid's menu
    }
    // Arriving here is undefined behaviour, not an error message, so GridExport::formats() must
    // not list Pdf or Draft.
    Q_UNREACHABLE();
}

} // namespace

// Both paths return what exportWithDialog reports. With showWaitWindow the writing is wrapped in a
// function that puts a waiting message on screen around it.
bool exportGrid(const DataGrid &grid, GridExport::Kind kind, bool showWaitWindow)
{
    if (!showWaitWindow)
        return GridExport::exportWithDialog(*grid.dataModel(), kind);
    return GridExport::exportWithDialog(
        *grid.dataModel(), kind, [&grid](const std::function<void()> &writeFile) {
            // Freed before the outcome is told, whether the file was written or not.
            std::unique_ptr<TfrmMensagem> wait(new TfrmMensagem(grid.window()));
            wait->lblMensagem->setText(
                QStringLiteral("Aguarde... Gerando arquivo de Exportação - Office."));
            wait->sLabelVias->setText(QStringLiteral("executando..."));
            wait->show();
            // show() alone leaves the painting to the event loop, which does not run while
            // writeFile is busy; repaint() draws the message at once.
            wait->repaint();
            // The wrapper has to make this call itself, as the file is written inside it. The
            // window is freed on leaving the function, by an exception as well.
            writeFile();
        });
}

// The viewer lives on the stack and exec returns once it is closed, so it must not be given Qt's
// delete-on-close attribute, which would free it a second time. The dataset is only borrowed and
// must outlast the call.
void showGradeExportacaoOffice(ClientDataSet *dataSet, QWidget *owner)
{
    TfGradeExportacaoOffice viewer(owner);
    viewer.setDsPrinc(dataSet);
    ModalRunner::exec(&viewer);
}

// The order of the blocks matters: makeAction adds to Acoes, addButton adds to ToolBar, and
// setDsPrinc, called after construction, needs Grid.
TfGradeExportacaoOffice::TfGradeExportacaoOffice(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fGradeExportacaoOffice"));
    setWindowTitle(QStringLiteral("Grade de Exportação - Office"));
    // One page of the main window is re-used for this screen, never a second one.
    setProperty("Tag", 1);
    resize(1021, 483);
    // Makes Qt fill the background from the palette, so the white set below also shows where the
    // viewer is a child of another widget; a child is otherwise left transparent.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Acoes = new QActionGroup(this);
    Acoes->setObjectName(QStringLiteral("Acoes"));
    // The group only gathers the actions. Qt's default policy would let just one checkable action
    // in it be checked at a time.
    Acoes->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    ac_incluir = makeAction("ac_incluir", QStringLiteral("&Incluir"), Qt::Key_F1);
    ac_alterar = makeAction("ac_alterar", QStringLiteral("&Alterar"), Qt::Key_F2);
    ac_excluir = makeAction("ac_excluir", QStringLiteral("&Excluir"), Qt::Key_F3);
    ac_visualizar = makeAction("ac_visualizar", QStringLiteral("&Visualizar"), Qt::Key_F4);
    ac_cancelar = makeAction("ac_cancelar", QStringLiteral("&Cancelar"), Qt::Key_F5);
    ac_salvar = makeAction("ac_salvar", QStringLiteral("&Salvar"), Qt::Key_F6);
    // Escape is tied to this action, so the key leaves by the same path as the Sair button.
    ac_sair = makeAction("ac_sair", QStringLiteral("Sai&r"), Qt::Key_Escape);
    ac_sair->setToolTip(QStringLiteral("Sair da Tela Atual"));
    ac_imprimir = makeAction("ac_imprimir", QStringLiteral("I&mprimir"));
    ac_exportacao = makeAction("ac_exportacao", QStringLiteral("Ex&portação"));
    ac_nav_primeiro = makeAction("ac_nav_primeiro", QStringLiteral("Primeiro"));
    ac_nav_anterior = makeAction("ac_nav_anterior", QStringLiteral("Anterior"));
    ac_nav_proximo = makeAction("ac_nav_proximo", QStringLiteral("Próximo"));
    ac_nav_ultimo = makeAction("ac_nav_ultimo", QStringLiteral("Último"));
    ac_nav_proximacarga = makeAction("ac_nav_proximacarga", QStringLiteral("Proxima Carga"));
    ac_nav_cargaanterior = makeAction("ac_nav_cargaanterior", QStringLiteral("Carga anterior"));
    // An action without a handler here does nothing, so its shortcut stays inert.
    for (QAction *a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_cancelar, ac_salvar,
                       ac_imprimir, ac_nav_proximacarga, ac_nav_cargaanterior}) {
        a->setEnabled(false);
    }
    // Exporting, the four row moves and leaving are the operations this screen carries out; the
    // actions disabled above get no handler.
    Handlers::onTriggered(ac_exportacao, this, &TfGradeExportacaoOffice::ac_exportacaoExecute);
    Handlers::onTriggered(ac_nav_primeiro, this,
                          &TfGradeExportacaoOffice::ac_nav_primeiroExecute);
    Handlers::onTriggered(ac_nav_anterior, this,
                          &TfGradeExportacaoOffice::ac_nav_anteriorExecute);
    Handlers::onTriggered(ac_nav_proximo, this, &TfGradeExportacaoOffice::ac_nav_proximoExecute);
    Handlers::onTriggered(ac_nav_ultimo, this, &TfGradeExportacaoOffice::ac_nav_ultimoExecute);
    Handlers::onTriggered(ac_sair, this, &TfGradeExportacaoOffice::ac_sairExecute);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ac_nav_primeiro->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    ac_nav_anterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    ac_nav_proximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    ac_nav_ultimo->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    ac_exportacao->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ac_sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ToolButton1 = addButton("ToolButton1", ac_nav_primeiro);
    ToolButton2 = addButton("ToolButton2", ac_nav_anterior);
    ToolButton3 = addButton("ToolButton3", ac_nav_proximo);
    ToolButton4 = addButton("ToolButton4", ac_nav_ultimo);
    ToolBar->addSeparator();
    tbtnExportacao = addButton("tbtnExportacao", ac_exportacao);
    tbtnSair = addButton("tbtnSair", ac_sair);

    PopupMenuExportar = new QMenu(this);
    PopupMenuExportar->setObjectName(QStringLiteral("PopupMenuExportar"));
    // The menu follows the list of formats in its order. A format named Excel gives the caption
    // "Para Excel" and the object name "menuParaExcel".
    for (const GridExport::ExportFormat &format : GridExport::formats()) {
        QAction *item = PopupMenuExportar->addAction(QStringLiteral("Para ") + format.name);
        item->setObjectName(QStringLiteral("menuPara") + format.name);
        Handlers::onTriggered(item, this, menuHandler(format.kind));
    }

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setReadOnly(true);
    Grid->dataModel()->setAlternateRowColor(Qt::cyan);
    // A plain connect does not go through Handlers as the actions do, so the call is wrapped in
    // Handlers::run: GridTitleClick may leave through abortSilently, and that must end in the
    // handler, not in Qt's signal code.
    connect(Grid, &DataGrid::titleClicked, this, [this](Field *field, int column) {
        Handlers::run([&] { GridTitleClick(field, column); });
    });

    auto *layout = new QVBoxLayout(this);
    // Without margins or spacing the toolbar and the grid fill the window edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(Grid);

    installEnterAsTab(this);
}

// Makes an action owned by the viewer and named for lookup. Acoes must exist already.
QAction *TfGradeExportacaoOffice::makeAction(const char *name, const QString &caption,
                                             const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    Acoes->addAction(action);
    // Adding the action to the window itself makes its shortcut work even when no toolbar button
    // shows it.
    QWidget::addAction(action);
    return action;
}

// Returns the button the toolbar made for the action, so that it can have a name of its own. The
// toolbar owns the button.
QToolButton *TfGradeExportacaoOffice::addButton(const char *name, QAction *action)
{
    ToolBar->addAction(action);
    // The toolbar has a widget for the action only once it was added, so this must follow
    // addAction. For a plain QAction that widget is a QToolButton, which is why the cast is not
    // checked.
    auto *button = qobject_cast<QToolButton *>(ToolBar->widgetForAction(action));
    button->setObjectName(QLatin1String(name));
    return button;
}

// The dataset is kept in two places: m_dataSet serves the navigation and the grid's own reference
// serves title sorting. Change it through this method, or the buttons would move one dataset while
// the grid shows another.
void TfGradeExportacaoOffice::setDsPrinc(ClientDataSet *dataSet)
{
    m_dataSet = dataSet;
    Grid->setDataSet(dataSet);
}

ClientDataSet *TfGradeExportacaoOffice::dsPrinc() const
{
    return m_dataSet;
}

void TfGradeExportacaoOffice::ac_exportacaoExecute()
{
    // popup() returns at once, and the chosen item runs its handler later. The menu is therefore a
    // member that lives with the viewer, not a local object. It opens at the mouse pointer, even
    // when the action was not started from its button.
    PopupMenuExportar->popup(QCursor::pos());
}

// The four navigation handlers move the current row of the dataset itself and do nothing when the
// viewer was given none.
void TfGradeExportacaoOffice::ac_nav_primeiroExecute()
{
    if (m_dataSet)
        m_dataSet->first();
}

void TfGradeExportacaoOffice::ac_nav_anteriorExecute()
{
    if (m_dataSet)
        m_dataSet->prior();
}

void TfGradeExportacaoOffice::ac_nav_proximoExecute()
{
    if (m_dataSet)
        m_dataSet->next();
}

void TfGradeExportacaoOffice::ac_nav_ultimoExecute()
{
    if (m_dataSet)
        m_dataSet->last();
}

void TfGradeExportacaoOffice::ac_sairExecute()
{
    // Inside the class this name means the member below, which takes no argument, and not the free
    // function that closes any form.
    FecharFormulario();
}

void TfGradeExportacaoOffice::FecharFormulario()
{
    // Hook for the main window's pages: a viewer hosted on a page of the main window must
    // have the main window close that page instead. Until pages exist the viewer is always a
    // window of its own and closes itself.
    close();
}

// A first click on a title sorts ascending by its field and a second one descending. For CODIGO,
// the first sets the index fields to CODIGO; the second finds them equal, adds CODIGO_INV if it is
// not there yet and selects it. Without a field or a dataset the click is ignored.
void TfGradeExportacaoOffice::GridTitleClick(Field *field, int column)
{
    ClientDataSet *ds = Grid->dataSet();
    if (!field || !ds)
        return;
    const QString title =
        Grid->dataModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    try {
        bool descending = false;
        // The dataset's own state is compared, not a flag of the viewer, so an ascending order set
        // by the opener counts as the first click.
        if (ds->indexFieldNames() != field->fieldName()) {
            ds->setIndexFieldNames(field->fieldName());
        } else {
            const QString indexName = (field->fieldName() + QStringLiteral("_INV")).toUpper();
            // The index remains on the opener's dataset after the viewer closes, so a later viewer
            // on the same dataset finds it and does not add it again.
            if (!ds->hasIndex(indexName)) {
                IndexDef index;
                index.name = indexName;
                index.fields = field->fieldName();
                index.descending = true;
                ds->addIndex(index);
            }
            ds->setIndexName(indexName);
            descending = true;
        }
        // Sorting may leave the current row anywhere in the new order, so the list goes back to
        // its top. The arrow comes last and is not touched if a step before it throws.
        ds->first();
        Grid->setSortArrow(column, descending);
    } catch (const std::exception &) {
        Messages::warning(QStringLiteral("Não é permitido ordernar pelo campo ") + title
                          + QStringLiteral("."));
        // Comes after the warning, as it ends the handler.
        abortSilently();
    }
}

// Exports straight from the grid's model without the waiting message of exportGrid. The result is
// dropped because the viewer stays open and unchanged whether or not a file was written.
void TfGradeExportacaoOffice::exportTo(GridExport::Kind kind)
{
    GridExport::exportWithDialog(*Grid->dataModel(), kind);
}

// The format methods take no argument because menuHandler returns them as pointers of one common
// type; each one fixes its own Kind.
void TfGradeExportacaoOffice::menuParaWordClick()
{
    exportTo(GridExport::Kind::Word);
}

void TfGradeExportacaoOffice::menuParaExcelClick()
{
    exportTo(GridExport::Kind::Excel);
}

void TfGradeExportacaoOffice::menuParaXMLClick()
{
    exportTo(GridExport::Kind::Xml);
}

void TfGradeExportacaoOffice::menuParaCSVClick()
{
    exportTo(GridExport::Kind::Csv);
}

// The Kind passed here must agree with the case that selects this method in menuHandler, or the
// menu caption and the file format would differ.
void TfGradeExportacaoOffice::menuParaHTMLClick()
{
    exportTo(GridExport::Kind::Html);
}
