#include "StartupFixture.h"

#include "core/Principal.h"
#include "core/ProgramEntry.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/Thread_AbrirCDS.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/TopLevelWindows.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

// The entry creates its own modules: the fixture's are freed once the database is prepared.
class ProgramEntryTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        addSettings(1);
        setTipoRegime(1, "S");
        delete DMClient2;
        delete DMClient;
        delete DMServer;
    }
};

TEST(TopLevelWindowsTest, FindsOnlyAnEnabledWindowOfExactlyThatTitle)
{
    QTemporaryDir dir;
    TopLevelWindows::setFolder(dir.path());
    QWidget zef;
    zef.setWindowTitle("Zef - Brenta");
    EXPECT_FALSE(TopLevelWindows::findEnabled("Zef - Brenta"));
    {
        WindowBeacon beacon(&zef);
        ASSERT_TRUE(beacon.announced());
        EXPECT_TRUE(TopLevelWindows::findEnabled("Zef - Brenta"));
        EXPECT_FALSE(TopLevelWindows::findEnabled("Zef - brenta"));
        EXPECT_FALSE(TopLevelWindows::findEnabled("KORVA - Brenta"));
        zef.setEnabled(false);
        EXPECT_FALSE(TopLevelWindows::findEnabled("Zef - Brenta"));
        zef.setEnabled(true);
        EXPECT_TRUE(TopLevelWindows::findEnabled("Zef - Brenta"));
    }
    EXPECT_FALSE(TopLevelWindows::findEnabled("Zef - Brenta")); // the window is gone
    TopLevelWindows::setFolder(QString());
}

TEST_F(ProgramEntryTest, RunningSiblingProgramStopsTheStart)
{
    QWidget zef;
    zef.setWindowTitle("Zef - Brenta");
    WindowBeacon beacon(&zef);
    bool created = false;
    const std::vector<ProgramEntry::Module> modules = {
        {"DMServer", [&](QObject *) -> QObject * {
             created = true;
             return nullptr;
         }}};
    EXPECT_EQ(ProgramEntry::run(modules), 0);
    EXPECT_EQ(messages->texts(), QStringList{"O programa Zef já está sendo executado"});
    EXPECT_FALSE(created);
    EXPECT_TRUE(dialogs.isEmpty());
}

// Started on a new installation's database, the program connects, logs MASTER in, takes the
// only company and its settings, loads the reference tables and shows the ribbon; "Sair do
// Sistema" with Yes ends it. A disabled sibling window, or the program's own title, does not
// stop it.
TEST_F(ProgramEntryTest, StartsRunsAndEndsOnTheUsersRequest)
{
    QWidget zef;
    zef.setWindowTitle("Zef - Brenta");
    zef.setEnabled(false);
    WindowBeacon beacon(&zef);

    QString empresa;
    bool ribbonShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Start-up processes events while it logs in: wait for the shown window.
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        empresa = fPrincipal->pDadosEmpresa->text();
        ribbonShown = fPrincipal->RibbonMenu->isVisible();
        messages->answerYes();
        fPrincipal->action("ac_sairdosistema")->trigger();
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_EQ(dialogs, QStringList{"FrmLogin"});
    EXPECT_EQ(empresa, QString("Empresa : 1 - EMPRESA PADRÃO  CNPJ : 00.000.000/0000-00"));
    EXPECT_TRUE(ribbonShown);
    EXPECT_EQ(messages->texts(), QStringList{"Deseja Realmente Sair  ?"});
    // Everything is freed with the process's end.
    EXPECT_EQ(fPrincipal, nullptr);
    EXPECT_EQ(DMClient2, nullptr);
    EXPECT_EQ(DMClient, nullptr);
    EXPECT_EQ(DMServer2, nullptr);
    EXPECT_EQ(DMServer, nullptr);
}

TEST_F(ProgramEntryTest, ModuleThatCannotBeBuiltLeadsToTheConnectionMessageUpgradeAndLocation)
{
    bool laterCreated = false;
    const std::vector<ProgramEntry::Module> modules = {
        ProgramEntry::modules().at(0),
        ProgramEntry::modules().at(1),
        ProgramEntry::modules().at(2),
        {"DMClient2", [](QObject *) -> QObject * { throw DataSetError("recurso inválido"); }},
        {"DMClient3", [&](QObject *) -> QObject * {
             laterCreated = true;
             return nullptr;
         }},
    };
    EXPECT_EQ(ProgramEntry::run(modules), 0);
    EXPECT_FALSE(laterCreated);
    EXPECT_EQ(dialogs, (QStringList{"frmMensagem", "FLocalBancoDados"}));
    EXPECT_EQ(windowMessages, QStringList{"Atenção...Não foi possível conectar ao Banco de Dados."});
    // The schema upgrade ran between them (it announces itself).
    EXPECT_TRUE(messages->contains("Última alteração"));
    EXPECT_EQ(fPrincipal, nullptr);
}
