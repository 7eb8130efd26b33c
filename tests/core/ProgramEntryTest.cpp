#include "StartupFixture.h"
#include "forms/ScreenInput.h"

#include "shell/Principal.h"
#include "shell/ProgramEntry.h"
#include "core/UserPassword.h"
#include "core/WaitScreenProgram.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/Processes.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/EngineWarmUp.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/Thread_AbrirCDS.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/TopLevelWindows.h"

#include "core/FormBase.h"
#include "core/ScreenProgress_Processos.h"
#include "core/ScreenRegistry.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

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

// The engine's early attachment of the start: made to the database file the connection file
// names, and gone once finished; never to a file that is not there (nothing is made in its
// place), nor where the workstation is set to a remote server.
TEST_F(StartupTest, TheStartsEarlyAttachmentReachesOnlyAnExistingLocalFileAndGoes)
{
    const auto others = [&] {
        return scalar("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                      "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION")
            .toInt();
    };
    const int before = others();
    EngineWarmUp::start();
    QElapsedTimer waited;
    waited.start();
    while (others() == before && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(others(), before + 1);
    EngineWarmUp::finish();
    EXPECT_EQ(others(), before);
    EngineWarmUp::finish(); // a second finish finds nothing to do

    // Released, the attachment (with the tables it reads) goes on its own; a finish then only
    // waits for it.
    EngineWarmUp::start({"EMPRESA", "USUARIO"});
    waited.restart();
    while (others() == before && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(others(), before + 1);
    EngineWarmUp::release();
    EngineWarmUp::release();
    waited.restart();
    while (others() != before && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(others(), before);
    EngineWarmUp::finish();

    const QString file = QDir(ProgramFolder::path()).filePath("dbxconnections.ini");
    const QString missing = QDir(ProgramFolder::path()).filePath("NAO_HA.FDB");
    {
        IniFile ini(file);
        ini.writeString("KORVA", "Database", missing);
        ASSERT_TRUE(ini.save());
    }
    EngineWarmUp::start();
    EngineWarmUp::finish();
    EXPECT_FALSE(QFileInfo::exists(missing));

    {
        IniFile ini(file);
        ini.writeString("KORVA", "Database", db().params().database);
        ini.writeString("SERVIDOR_REMOTO", "usar_remoto", "sim");
        ASSERT_TRUE(ini.save());
    }
    EngineWarmUp::start();
    QThread::msleep(300);
    EXPECT_EQ(others(), before);
    EngineWarmUp::finish();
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
        UserInput::clickButtonOf(fPrincipal, fPrincipal->action("ac_sairdosistema"));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_EQ(dialogs, QStringList{"FrmLogin"});
    EXPECT_EQ(empresa, QString("Empresa : 1 - EMPRESA PADRÃO  CNPJ : 00.000.000/0000-00"));
    EXPECT_TRUE(ribbonShown);
    // The new installation's company has no fiscal library choices yet: they read as the
    // defaults, and the only message is the question to end.
    EXPECT_EQ(messages->texts(), QStringList{"Deseja Realmente Sair  ?"})
        << messages->texts().join('\n').toStdString();
    // Everything is freed with the process's end.
    EXPECT_EQ(fPrincipal, nullptr);
    EXPECT_EQ(DMClient2, nullptr);
    EXPECT_EQ(DMClient, nullptr);
    EXPECT_EQ(DMServer2, nullptr);
    EXPECT_EQ(DMServer, nullptr);
}

// A database whose structure is older than the program is upgraded at the start, while the
// start's early attachment (which has read the company, users and profile tables) is still
// going away: the structure changes once that attachment is gone, and nothing fails.
TEST_F(ProgramEntryTest, AnOlderStructureIsUpgradedAtTheStartAfterTheEarlyAttachmentIsGone)
{
    // The fixture's modules are gone: a connection of the test's own to the program's file.
    SqlConnection teste(QStringLiteral("TESTE_ESTRUTURA"));
    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = IniFile(QDir(ProgramFolder::path()).filePath("dbxconnections.ini"))
                     .readString("KORVA", "Database");
    teste.setParams(p);
    teste.execute(QStringLiteral("DELETE FROM VERSAO WHERE MODULO = '%1'")
                      .arg(QLatin1String(SchemaVersion::kModuloEstrutura)));
    ASSERT_TRUE(SchemaVersion::olderThanProgram(teste));
    teste.releaseThreadConnection();
    QTimer poll;
    QString linhaDeEstado;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        linhaDeEstado = fPrincipal->statusPanel(2)->text();
        messages->answerYes();
        UserInput::clickButtonOf(fPrincipal, fPrincipal->action("ac_sairdosistema"));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    // It ends on the status line; no box waits for an OK.
    EXPECT_EQ(linhaDeEstado, "Estrutura alterada com sucesso.");
    EXPECT_FALSE(messages->contains("Estrutura alterada com sucesso."))
        << messages->texts().join('\n').toStdString();
    EXPECT_FALSE(SchemaVersion::olderThanProgram(teste));
    teste.releaseThreadConnection();
}

// Asked to stop (SIGTERM, SIGINT) with the main window shown, the program ends at once,
// without the question "Sair" asks.
TEST_F(ProgramEntryTest, AStopRequestEndsTheShownProgramWithoutAQuestion)
{
    bool pedido = false, recusado = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        pedido = true;
        AppLifecycle::requestStop();
        // Were the stop refused, the program would go on: this ends the run instead.
        QTimer::singleShot(10000, [&] {
            recusado = true;
            QCoreApplication::exit(0);
        });
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    AppLifecycle::clearTerminated();
    EXPECT_TRUE(pedido);
    EXPECT_FALSE(recusado);
    EXPECT_FALSE(messages->contains("Deseja Realmente Sair  ?"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(fPrincipal, nullptr);
    EXPECT_EQ(DMServer, nullptr);
}

TEST_F(ProgramEntryTest, ModuleThatCannotBeBuiltLeadsToTheConnectionMessageUpgradeAndLocation)
{
    bool laterCreated = false;
    // The modules before the second client module are built; it fails, and none after it is.
    std::vector<ProgramEntry::Module> modules;
    for (const ProgramEntry::Module &m : ProgramEntry::modules()) {
        if (QLatin1String(m.name) == QLatin1String("DMClient2"))
            break;
        modules.push_back(m);
    }
    modules.insert(modules.end(), {
        {"DMClient2", [](QObject *) -> QObject * { throw DataSetError("recurso inválido"); }},
        {"DMRelClient", [&](QObject *) -> QObject * {
             laterCreated = true;
             return nullptr;
         }},
    });
    // On a database older than the program, the schema upgrade runs between them, asking
    // nothing: what it does shows in the wait window.
    {
        SqlConnection teste(QStringLiteral("TESTE_ESTRUTURA"));
        ConnectionParams p = TDMServer::firebirdDefaults();
        p.database = IniFile(QDir(ProgramFolder::path()).filePath("dbxconnections.ini"))
                         .readString("KORVA", "Database");
        teste.setParams(p);
        teste.execute(QStringLiteral("DELETE FROM VERSAO WHERE MODULO = '%1'")
                          .arg(QLatin1String(SchemaVersion::kModuloEstrutura)));
        teste.releaseThreadConnection();
    }
    QStringList etapas;
    const Upgrade::ProgressListener ouvinte([&](const Upgrade::Progress &) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *espera = qobject_cast<TfScreenProgress_Processos *>(w);
                espera && espera->isVisible()) {
                etapas << espera->lblInformacao->text();
                // A picture of the window as a person sees it (BRENTA_SCREENSHOTS).
                if (const QString pasta = qEnvironmentVariable("BRENTA_SCREENSHOTS");
                    !pasta.isEmpty() && etapas.size() == 40)
                    espera->grab().save(QDir(pasta).filePath("reestruturando.png"));
            }
        }
    });
    EXPECT_EQ(ProgramEntry::run(modules), 0);
    EXPECT_FALSE(laterCreated);
    EXPECT_EQ(dialogs, (QStringList{"frmMensagem", "FLocalBancoDados"}));
    EXPECT_EQ(windowMessages, QStringList{"Atenção...Não foi possível conectar ao Banco de Dados."});
    ASSERT_GT(etapas.size(), 2);
    EXPECT_TRUE(etapas.last().startsWith("Aguarde... Reestruturando Banco de Dados.\nEtapa "))
        << etapas.last().toStdString();
    EXPECT_FALSE(messages->contains("Última alteração"));
    EXPECT_EQ(fPrincipal, nullptr);
}

namespace {

// Saves a picture of a window into the folder BRENTA_SCREENSHOTS names (a person looks at
// them, under a real X server at 1366x768); nothing without it.
void screenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    window->grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace

// Started as main starts it, the program enables every action whose screen exists, and each
// opens its screen (as a page, or a modal window); the actions of screens still to come stay
// disabled. The window fits a 1366x768 screen with any of them open.
TEST_F(ProgramEntryTest, EveryActionWhoseScreenExistsIsEnabledAndOpensIt)
{
    QStringList enabledWithoutScreen, disabledWithScreen, notOpened, tooLarge, semIcone;
    QString cancelar;
    int checked = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        TfPrincipal *w = fPrincipal;
        screenshot(w, "tela-principal");
        // Qt's own buttons and menus speak Portuguese; the actions have their theme's icons.
        cancelar = QCoreApplication::translate("QPlatformTheme", "Cancel");
        for (QAction *a : w->Acoes) {
            if (a->icon().isNull())
                semIcone << a->objectName();
        }
        for (QAction *a : w->Acoes) {
            const QString screen = w->screenClassOf(a->objectName());
            if (screen.isEmpty())
                continue;
            const bool exists = ScreenRegistry::find(screen) != nullptr;
            if (!exists && a->isEnabled())
                enabledWithoutScreen << a->objectName();
            if (exists && !a->isEnabled())
                disabledWithScreen << a->objectName();
            if (exists && a->isEnabled())
                notOpened << a->objectName();
        }
        everyRibbonScreen(w, [&](QAction *a, QWidget *tela) {
            ++checked;
            notOpened.removeAll(a->objectName());
            const QString screen = QString::fromLatin1(tela->metaObject()->className());
            if (w->minimumSizeHint().width() > 1366 || w->minimumSizeHint().height() > 768)
                tooLarge << QStringLiteral("%1 %2x%3").arg(a->objectName())
                                .arg(w->minimumSizeHint().width())
                                .arg(w->minimumSizeHint().height());
            if (qobject_cast<QDialog *>(tela)) {
                screenshot(tela, screen);
                return;
            }
            screenshot(w, "pagina-" + screen);
            if (screen == QLatin1String("TfCadUsuarios")) {
                auto *form = qobject_cast<TfFormBase *>(tela);
                screenshot(w, "tela-usuarios");
                pressOnScreen(form, Qt::Key_F1);
                screenshot(w, "tela-usuarios-registro");
                if (w->minimumSizeHint().height() > 768)
                    tooLarge << QStringLiteral("registro %1").arg(w->minimumSizeHint().height());
                pressOnScreen(form, Qt::Key_F5);
            }
            if (screen == QLatin1String("TfCadPerfil")) {
                auto *form = qobject_cast<TfFormBase *>(tela);
                pressOnScreen(form, Qt::Key_F1);
                screenshot(w, "tela-perfil-registro");
                pressOnScreen(form, Qt::Key_F5);
            }
        });
        messages->answerYes();
        UserInput::clickButtonOf(w, w->action("ac_sairdosistema"));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_GE(checked, 5); // the security screens and "Sobre o Sistema" at least
    EXPECT_TRUE(enabledWithoutScreen.isEmpty()) << enabledWithoutScreen.join(' ').toStdString();
    EXPECT_TRUE(disabledWithScreen.isEmpty()) << disabledWithScreen.join(' ').toStdString();
    EXPECT_TRUE(notOpened.isEmpty()) << notOpened.join(' ').toStdString();
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join(' ').toStdString();
    EXPECT_EQ(cancelar, "Cancelar");
    EXPECT_TRUE(semIcone.isEmpty()) << semIcone.join(' ').toStdString();
}

// The program stops cleanly on SIGTERM and SIGINT, even while a dialog waits for the user
// (here MASTER's first password at the first start of a database made here): exit status 0.
TEST_F(ProgramEntryTest, StopSignalsEndTheProgramWithStatusZero)
{
    const QString program = QCoreApplication::applicationDirPath() + "/brenta";
    ASSERT_TRUE(QFile::exists(program));
    {
        // The fixture's modules are gone: the database file is the program's alone after this.
        SqlConnection c("sem-senha");
        ConnectionParams params = TDMServer::firebirdDefaults();
        params.database = m_databasePath;
        c.setParams(params);
        c.execute("update USUARIO set SENHA = '' where PKIDUSUARIO = 0");
        UserPassword::leaveFirstStartMark(c, m_databasePath);
        c.close();
        c.releaseThreadConnection();
    }
    for (int signal : {SIGTERM, SIGINT}) {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRENTA_HOME", m_dir.path() + "/");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        // The main window announces itself before its creation asks for the password.
        TopLevelWindows::setFolder(runtime.path());
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(TopLevelWindows::announcementPath("KORVA - Brenta"))
               && p.state() == QProcess::Running && clock.elapsed() < 60000)
            p.waitForFinished(20);
        TopLevelWindows::setFolder(m_dir.path());
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(p.exitCode(), 0) << signal;
    }
}

// What a restart does: the old instance lets go of the database and a new one is started
// clean. The new program opens the database even while a wait screen the old one started
// still lives (it holds none of the old program's files), and ends on SIGTERM.
TEST_F(ProgramEntryTest, ANewInstanceOpensTheDatabaseItsPredecessorLetGoWhileAWaitScreenLives)
{
    const QString program = QCoreApplication::applicationDirPath() + "/brenta";
    ASSERT_TRUE(QFile::exists(program));
    ProgramFolder::setPath(QCoreApplication::applicationDirPath());
    SqlConnection c("predecessor");
    ConnectionParams params = TDMServer::firebirdDefaults();
    params.database = m_databasePath;
    c.setParams(params);
    ASSERT_GT(c.value("select count(*) from EMPRESA").toInt(), 0);
    const qint64 waitScreen = IniciarScreenProgress();
    ASSERT_GT(waitScreen, 0);
    c.close();
    c.releaseThreadConnection();

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray home = qgetenv("BRENTA_HOME"), xdg = qgetenv("XDG_RUNTIME_DIR");
    qputenv("BRENTA_HOME", (m_dir.path() + "/").toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const qint64 pid = Processes::start(program);
    qputenv("BRENTA_HOME", home);
    qputenv("XDG_RUNTIME_DIR", xdg);
    ASSERT_GT(pid, 0);

    const auto holdsDatabase = [&] {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
            if (QFile::symLinkTarget(fds.filePath(fd)) == m_databasePath)
                return true;
        return false;
    };
    // Not this process's child: an ended program may wait a while to be collected.
    const auto running = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return ::kill(pid_t(pid), 0) == 0
               && !(stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "));
    };
    QElapsedTimer clock;
    clock.start();
    bool opened = false;
    while (!opened && running() && clock.elapsed() < 60000) {
        opened = holdsDatabase();
        QThread::msleep(20);
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Processes::isRunning("ScreenProgress.exe"));
    ::kill(pid_t(pid), SIGTERM);
    clock.restart();
    while (running() && clock.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_FALSE(running()) << "the program did not end";
    if (running())
        ::kill(pid_t(pid), SIGKILL);
    EncerrarScreenProgress();
    ProgramFolder::setPath(QString());
}
