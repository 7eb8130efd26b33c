/*
 * Drives the export viewer as a user would, over a small in-memory dataset of three rows. Toolbar
 * actions, title clicks and menu items act on the caller's own dataset, so the tests read cursor,
 * order and index back from it. Exports end in files in a temporary directory, with the file name
 * supplied by the fixture in place of a dialog and the messages caught by ScriptedMessages. The
 * last tests cover the two shared entry points, exportGrid and showGradeExportacaoOffice.
 */
#include "support/Printers.h"
#include "forms/ScreenInput.h"
#include "support/ScriptedMessages.h"

#include "core/FormSession.h"
#include "core/GradeExportacaoOffice.h"
#include "core/Mensagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A report's result as a caller hands it to the viewer: open, cursor on the first row.
class GradeExportacaoOfficeTest : public ::testing::Test
{
protected:
    // Each test gets the rows BRUNO, CARLA and ANA, in neither ascending nor descending order, so
    // that either sort visibly changes them.
    void SetUp() override
    {
        // What is tested here is the dialog: a profile that lets it do everything (what a
        // profile allows on the windows is walked in the rights tests).
        FormSession::permissionsHook = [](const QString &) {
            return FormSession::Levels{true, true, true, true, true, true};
        };
        ASSERT_TRUE(dir.isValid());
        ds.declareFields("ID integer key; NOME string(30) req; SALDO decimal(15,2) fmt(#,##0.00)");
        ds.fieldByName("NOME")->setDisplayLabel("Nome");
        ds.createDataSet();
        const char *names[] = {"BRUNO", "CARLA", "ANA"};
        for (int i = 0; i < 3; ++i) {
            ds.append();
            ds.fieldByName("ID")->setAsInteger(i + 1);
            ds.fieldByName("NOME")->setAsString(names[i]);
            ds.fieldByName("SALDO")->setAsFloat(100.5 * (i + 1));
            ds.post();
        }
        // Appending leaves the cursor on the last row, and the tests count on starting from the
        // first.
        ds.first();
        viewer.setDsPrinc(&ds);
        // The chooser reads answer when an export asks for a name, so a test sets answer before
        // each export and leaves it empty to cancel. It captures this fixture, so TearDown must
        // put the previous chooser back before the fixture is destroyed.
        previousChooser = GridExport::setFileNameChooser([this](const auto &) { return answer; });
    }
    void TearDown() override { GridExport::setFileNameChooser(previousChooser); }

    // Reports a missing child as a failure but still returns null, because gtest's ASSERT macros
    // cannot be used in a function that returns a value. Callers that go on to use the pointer may
    // have to check it.
    template <typename T>
    T *child(const char *name)
    {
        T *found = viewer.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Reads the rows by number in the dataset's present order, so it shows the effect of a sort.
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldByName("NOME")).toString();
        return out;
    }

    // Finds the column by its field name, so it does not depend on the column's position. The
    // leading :: is needed to reach the global helper, which this method's own name hides.
    void clickTitle(const QString &field)
    {
        DataGrid *grid = child<DataGrid>("Grid");
        ::clickTitle(grid->horizontalHeader(), grid->dataModel()->columnOf(field));
    }

    QTemporaryDir dir;
    // Declared before the viewer that shows it, so it is destroyed after it.
    ClientDataSet ds{"cdsRelatorio"};
    TfGradeExportacaoOffice viewer;
    ScriptedMessages messages;
    QString answer;
    GridExport::FileNameChooser previousChooser;
};

} // namespace

TEST_F(GradeExportacaoOfficeTest, ShowsTheDataSetWithItsToolbarActionsAndExportMenu)
{
    EXPECT_EQ(viewer.windowTitle(), "Grade de Exportação - Office");
    EXPECT_EQ(viewer.size(), QSize(1021, 483));
    EXPECT_EQ(child<DataGrid>("Grid")->dataModel()->rowCount(), 3);

    // The & in a caption marks its mnemonic letter and is part of the action's text.
    const struct
    {
        const char *button, *action, *caption;
    } buttons[] = {
        {"ToolButton1", "ac_nav_primeiro", "Primeiro"},
        {"ToolButton2", "ac_nav_anterior", "Anterior"},
        {"ToolButton3", "ac_nav_proximo", "Próximo"},
        {"ToolButton4", "ac_nav_ultimo", "Último"},
        {"tbtnExportacao", "ac_exportacao", "Ex&portação"},
        {"tbtnSair", "ac_sair", "Sai&r"},
    };
    for (const auto &b : buttons) {
        QToolButton *button = child<QToolButton>(b.button);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->defaultAction(), nullptr) << b.button;
        EXPECT_EQ(button->defaultAction()->objectName(), b.action);
        EXPECT_EQ(button->defaultAction()->text(), QString(b.caption));
        EXPECT_TRUE(button->defaultAction()->isEnabled());
    }
    EXPECT_EQ(viewer.ac_sair->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(viewer.ac_sair->toolTip(), "Sair da Tela Atual");
    // The registry screens' other actions keep their shortcuts but do nothing here.
    EXPECT_EQ(viewer.ac_incluir->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(viewer.ac_incluir->isEnabled());

    QMenu *menu = child<QMenu>("PopupMenuExportar");
    ASSERT_NE(menu, nullptr);
    QStringList captions, itemNames;
    // The items are compared in menu order, by caption and by object name; the other tests find
    // them by those names.
    for (QAction *item : menu->actions()) {
        captions << item->text();
        itemNames << item->objectName();
    }
    EXPECT_EQ(captions,
              QStringList({"Para Word", "Para Excel", "Para XML", "Para CSV", "Para HTML"}));
    EXPECT_EQ(itemNames, QStringList({"menuParaWord", "menuParaExcel", "menuParaXML",
                                      "menuParaCSV", "menuParaHTML"}));
    showWindow(&viewer);
    clickAction(viewer.ac_exportacao);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(GradeExportacaoOfficeTest, NavigationMovesTheCallersCursorAndEscLeavesItThere)
{
    viewer.show();
    // Qt delivers a shortcut only in the active window, and Esc below reaches ac_sair as one.
    QApplication::setActiveWindow(&viewer);
    clickAction(viewer.ac_nav_ultimo);
    EXPECT_EQ(ds.recNo(), 3);
    clickAction(viewer.ac_nav_anterior);
    EXPECT_EQ(ds.recNo(), 2);
    clickAction(viewer.ac_nav_primeiro);
    EXPECT_EQ(ds.recNo(), 1);
    clickAction(viewer.ac_nav_proximo);
    EXPECT_EQ(ds.recNo(), 2);
    // Records count from 1 and grid rows from 0, so record 2 is row 1.
    EXPECT_EQ(child<DataGrid>("Grid")->currentIndex().row(), 1);

    QTest::keyClick(&viewer, Qt::Key_Escape);
    // Esc closes the viewer but neither closes the dataset nor moves its cursor.
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName("NOME")->asString(), "CARLA");
}

TEST_F(GradeExportacaoOfficeTest, TitleClicksSortAscendingThenDescendingThenAscendingAgain)
{
    showWindow(&viewer);
    // Starts on the last row, so that record 1 after the click shows that sorting goes back to the
    // top.
    ds.last();
    clickTitle("NOME");
    EXPECT_EQ(names(), QStringList({"ANA", "BRUNO", "CARLA"}));
    // The two directions work differently: ascending sets the field name as the order, while
    // descending selects an index named after the field with _INV added.
    EXPECT_EQ(ds.indexFieldNames(), "NOME");
    EXPECT_EQ(ds.recNo(), 1);

    clickTitle("NOME");
    EXPECT_EQ(names(), QStringList({"CARLA", "BRUNO", "ANA"}));
    EXPECT_EQ(ds.indexName(), "NOME_INV");
    EXPECT_EQ(ds.recNo(), 1);

    clickTitle("NOME");
    // The third and fourth clicks go round again, and the fourth must find the existing NOME_INV
    // instead of defining it a second time.
    EXPECT_EQ(names(), QStringList({"ANA", "BRUNO", "CARLA"}));
    clickTitle("NOME");
    EXPECT_EQ(names(), QStringList({"CARLA", "BRUNO", "ANA"}));
    EXPECT_EQ(ds.indexDefs().size(), 1u) << "the descending index is made once";
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(GradeExportacaoOfficeTest, ASortTheDataSetRefusesIsReportedAndChangesNothing)
{
    // A row left half-filled by the caller cannot be posted, so the dataset cannot reorder.
    ds.append();
    // NOME is declared as required and stays empty, which is what keeps the row from being posted.
    ds.fieldByName("ID")->setAsInteger(4);
    clickTitle("NOME");
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message names the field by its display label, Nome, and not by NOME.
    EXPECT_EQ(messages.shown()[0].text, "Não é permitido ordernar pelo campo Nome.");
    EXPECT_TRUE(ds.indexFieldNames().isEmpty());
}

TEST_F(GradeExportacaoOfficeTest, EachMenuItemWritesItsFormatUnderTheChosenName)
{
    QMenu *menu = child<QMenu>("PopupMenuExportar");
    ASSERT_NE(menu, nullptr);
    // The name has no extension, so each of the five formats adds its own and none overwrites
    // another.
    answer = dir.filePath("relatorio");
    showWindow(&viewer);
    for (QAction *item : menu->actions())
        UserInput::chooseInButtonMenu(viewer.tbtnExportacao, item);
    for (const char *file : {"relatorio.doc", "relatorio.xls", "relatorio.xml", "relatorio.csv",
                             "relatorio.html"}) {
        EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file;
    }
    // One success message for each of the five exports, and no other message between them.
    ASSERT_EQ(messages.shown().size(), 5u);
    for (const auto &shown : messages.shown()) {
        EXPECT_EQ(shown.kind, Messages::Kind::Information);
        EXPECT_EQ(shown.text, "Arquivo exportado com sucesso.");
        EXPECT_EQ(shown.title, "Informação do Sistema");
    }

    // A name typed with its extension keeps it once.
    answer = dir.filePath("clientes.csv");
    // The name already ends in .csv, so nothing is added to it.
    UserInput::chooseInButtonMenu(viewer.tbtnExportacao, child<QAction>("menuParaCSV"));
    EXPECT_FALSE(QFile::exists(dir.filePath("clientes.csv.csv")));
    QFile csv(dir.filePath("clientes.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The header uses the display label where one was set and the field name otherwise, hence Nome
    // beside ID and SALDO. Amounts follow the field's two decimals with a decimal comma: 100.5
    // times 2 becomes 201,00.
    EXPECT_EQ(Cp1252::decode(csv.readAll()),
              "ID;Nome;SALDO\r\n1;BRUNO;100,50\r\n2;CARLA;201,00\r\n3;ANA;301,50\r\n");
    // The export goes through all the rows, yet leaves the cursor where it was.
    EXPECT_EQ(ds.recNo(), 1);
}

TEST_F(GradeExportacaoOfficeTest, AFailedOrCancelledExportLeavesTheViewerOpen)
{
    showWindow(&viewer);
    // An empty name means that the user closed the chooser, so there is neither a file nor a
    // message.
    answer.clear(); // cancelled
    UserInput::chooseInButtonMenu(viewer.tbtnExportacao, child<QAction>("menuParaExcel"));
    EXPECT_TRUE(messages.shown().empty());

    // The folder does not exist, so the file cannot be created there.
    answer = dir.filePath("nao-existe/relatorio");
    UserInput::chooseInButtonMenu(viewer.tbtnExportacao, child<QAction>("menuParaExcel"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Error);
    EXPECT_EQ(messages.shown()[0].text, "Ocorreu um erro na exportação dos dados.");
    EXPECT_EQ(messages.shown()[0].title, "Erro");
    EXPECT_TRUE(viewer.isVisible());
    // Neither attempt left a file behind, not even an empty one.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(GradeExportacaoOfficeTest, OtherScreensExportTheirGridBehindTheWaitWindow)
{
    // A registry screen's grid, its columns retitled, exported through the shared entry point.
    DataGrid grid;
    grid.setDataSet(&ds);
    // Leaves out ID and gives titles that differ from the dataset's labels, so the page below
    // shows that the grid's own columns decide what is exported.
    grid.dataModel()->setColumns({"NOME", "SALDO"}, {"Cliente", "Saldo (R$)"});
    // The wait window is gone by the time exportGrid returns, so its creation time is what proves
    // that it was shown. It is compared with this moment.
    const QDateTime before = QDateTime::currentDateTime();
    answer = dir.filePath("saldos");
    EXPECT_TRUE(exportGrid(grid, GridExport::Kind::Html));

    EXPECT_GE(TfrmMensagem::lastCreatedAt(), before) << "a wait window was shown";
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmMensagem *>(w), nullptr) << "the wait window is freed";
    ASSERT_EQ(messages.texts(), QStringList{"Arquivo exportado com sucesso."});
    QFile html(dir.filePath("saldos.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(html.readAll());
    EXPECT_TRUE(page.contains("<th>Cliente</th><th>Saldo (R$)</th>"));
    // CARLA is the second row, with 201 as her balance. Cells with numbers carry the class numero.
    EXPECT_TRUE(page.contains("<td>CARLA</td><td class=numero>201,00</td>"));

    // An error is told after the wait window is gone, and nothing is written.
    messages.clear();
    answer = dir.filePath("nao-existe/saldos");
    // The failure is both returned as false and told to the user.
    EXPECT_FALSE(exportGrid(grid, GridExport::Kind::Csv));
    EXPECT_EQ(messages.texts(), QStringList{"Ocorreu um erro na exportação dos dados."});
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmMensagem *>(w), nullptr);
}

TEST_F(GradeExportacaoOfficeTest, AReportDialogShowsItsDataSetModallyAndGetsItBackOpen)
{
    // Starts on the middle row, so that ending on row 3 can only come from the move made in the
    // viewer.
    ds.setRecNo(2);
    QString shownTitle;
    // Stays at -1 if the callback never reads the viewer. The callback is queued before the viewer
    // opens because showGradeExportacaoOffice returns only once the window is closed, so it has to
    // run in the modal window's event loop.
    int shownRows = -1;
    // Once the viewer is up the user looks at it, moves to the last row and presses Esc.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *shown = qobject_cast<TfGradeExportacaoOffice *>(modal);
        // Another modal window is closed here, or the call below would wait for it without end.
        if (!shown) {
            ADD_FAILURE() << "the viewer is not the modal window";
            if (modal)
                modal->close();
            return;
        }
        shownTitle = shown->windowTitle();
        shownRows = shown->Grid->dataModel()->rowCount();
        // The move is made on the caller's dataset, which is why record 3 is still current after
        // the viewer is gone.
        clickAction(shown->ac_nav_ultimo);
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    QWidget owner;
    showGradeExportacaoOffice(&ds, &owner);
    EXPECT_EQ(shownTitle, "Grade de Exportação - Office");
    EXPECT_EQ(shownRows, 3);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(ds.recNo(), 3);
    // The viewer was made for this one call and must not stay on as a child of its owner.
    EXPECT_TRUE(owner.findChildren<TfGradeExportacaoOffice *>().isEmpty()) << "freed";
}
