/*
 * Lets start-up run with nobody at the screen, by pointing process-wide state at the test's own
 * folder and scripts and undoing that afterwards. Modal dialogs go through the installed runner to
 * runDialog, which finds the script by object name in onDialog and passes its result back to the
 * code that opened the dialog. Tests add rows with the SQL helpers and adjust the scripts or login
 * fields, then call startMainWindow and, where the reference data matters, waitForLoader.
 * ScopedScreen does the same kind of swap and restore for one entry of the screen registry.
 */
#include "StartupFixture.h"
#include "support/StoredPasswords.h"
#include "support/UserInput.h"

#include "core/StartupHooks.h"

#include "core/Mensagem.h"
#include "shell/Principal.h"
#include "core/StartupHooks.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "data/DMServer.h"
#include "data/Thread_AbrirCDS.h"
#include "platform/os/UserRegistry.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/TopLevelWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

void StartupTest::SetUp()
{
    // The base goes first because the steps below need its folder and its database.
    DatabaseTest::SetUp();
    fillProgramFolderValue();
    UserRegistry::setStorePath(m_dir.filePath(QStringLiteral("registro.ini")));
    TopLevelWindows::setFolder(m_dir.path());
    AppLifecycle::clearTerminated();
    // A restart is counted instead of carried out. The lambda holds this fixture, so TearDown has
    // to take it out again.
    AppLifecycle::setRestarter([this] { ++restarts; });
    // The update check asks the maker's servers: a test that wants it installs it.
    StartupHooks::updateCheck = nullptr;
    m_previousPause = EventWait::showPauseMs;
    EventWait::showPauseMs = 0;
    // The template's only company is the placeholder: these tests start with it as it is,
    // and the first-run setup's own tests install the setup.
    m_previousFirstRun = StartupHooks::firstRunSetup;
    StartupHooks::firstRunSetup = nullptr;
    // Keeps a copy of the default locale, which TearDown puts back in case the code under test
    // changes it.
    m_locale = QLocale();
    TUsuario::Reset();
    setPassword(QStringLiteral("MASTER"), QString::fromLatin1(kMasterPassword));

    // The login fields are read when the dialog runs, so a test may change them after SetUp. A
    // refused login leaves the dialog visible, and it is then cancelled so that the script still
    // ends with a result.
    onDialog[QStringLiteral("FrmLogin")] = [this](QDialog *d) {
        d->show();
        UserInput::type(d->findChild<QLineEdit *>(QStringLiteral("EdtUsuario")), loginUser);
        UserInput::type(d->findChild<QLineEdit *>(QStringLiteral("EdtSenha")), loginPassword);
        UserInput::clickOn(d->findChild<QPushButton *>(QStringLiteral("bbOK")));
        if (d->isVisible())
            UserInput::clickOn(d->findChild<QPushButton *>(QStringLiteral("bbCancelar")));
        return d->result();
    };
    onDialog[QStringLiteral("fSelecionarEmpresas")] = [](QDialog *d) {
        d->show();
        UserInput::clickOn(d->findChild<QPushButton *>(QStringLiteral("bbSelecionar")));
        return d->result();
    };
    onDialog[QStringLiteral("frmMensagem")] = [this](QDialog *d) {
        windowMessages << d->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text();
        d->done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
    m_previousRunner = ModalRunner::setRunner([this](QDialog *d) { return runDialog(d); });
}

void StartupTest::TearDown()
{
    // The window is destroyed first, while the runner, the hooks and the database it was using are
    // still in place.
    m_window.reset();
    ModalRunner::setRunner(m_previousRunner);
    Handlers::setExceptionHandler(nullptr);
    AppLifecycle::setRestarter(nullptr);
    AppLifecycle::clearTerminated();
    EventWait::showPauseMs = m_previousPause;
    StartupHooks::firstRunSetup = m_previousFirstRun;
    QLocale::setDefault(m_locale);
    TUsuario::Reset();
    UserRegistry::setStorePath(QString());
    TopLevelWindows::setFolder(QString());
    // The selected company lives in globals, which would otherwise carry over into the next test.
    iIDEmpresaSelecionada = 0;
    sNomeEmpresaSelecionada.clear();
    sCNPJEmpresaSelecionada.clear();
    DatabaseTest::TearDown();
}

void ProgramEntryTest::SetUp()
{
    StartupTest::SetUp();
    addSettings(1);
    setTipoRegime(1, QStringLiteral("S"));
    // The rows above are written while the modules still exist. From here until the entry creates
    // new ones, a test must not use these three.
    delete DMClient2;
    delete DMClient;
    delete DMServer;
}

// Works for both kinds of screen: a modal one is visited by the temporary runner, inside the
// click, and a page after the click returns. Either is visited only if its class is exactly the
// one registered for the action, so a message window that pops up is not taken for the screen.
void ProgramEntryTest::everyRibbonScreen(TfPrincipal *window,
                                         const std::function<void(QAction *, QWidget *)> &visit)
{
    QString esperada;
    QAction *atual = nullptr;
    auto daClasse = [&esperada](const QObject *tela) {
        return tela && QString::fromLatin1(tela->metaObject()->className()) == esperada;
    };
    // Replaces the fixture's runner for the whole loop, so onDialog scripts do not run and dialogs
    // records nothing; other modal windows are rejected unseen.
    ModalRunner::Runner anterior = ModalRunner::setRunner([&](QDialog *d) {
        if (daClasse(d)) {
            d->show();
            QApplication::processEvents();
            visit(atual, d);
        }
        return int(QDialog::Rejected);
    });
    for (QAction *a : window->Acoes) {
        esperada = window->screenClassOf(a->objectName());
        if (esperada.isEmpty() || !a->isEnabled())
            continue;
        // Set before the click, because a modal screen runs and is visited before the click
        // returns.
        atual = a;
        UserInput::clickButtonOf(window, a);
        if (QWidget *pagina = window->activePage(); pagina && daClasse(window->screenOf(pagina)))
            visit(a, window->screenOf(pagina));
        // With the pages closed each time, the active page of the next round cannot be one left by
        // an earlier action.
        window->FecharPaginas();
    }
    // The temporary runner refers to locals of this function, so it must not outlive it.
    ModalRunner::setRunner(anterior);
}

int StartupTest::runDialog(QDialog *dialog)
{
    dialogs << dialog->objectName();
    // A dialog with no script is still listed in dialogs, but is answered Rejected.
    auto it = onDialog.find(dialog->objectName());
    const int result = it != onDialog.end() ? it->second(dialog) : int(QDialog::Rejected);
    // Closes a dialog that its script left open; one already closed, such as an accepted login,
    // keeps the result it has.
    if (dialog->isVisible())
        dialog->done(result);
    return result;
}

void StartupTest::setPassword(const QString &login, const QString &password)
{
    db().execute(QStringLiteral("update USUARIO set SENHA = :pa0 where LOGIN = :pa1"),
                 {StoredPasswords::user(password), login});
}

int StartupTest::addProfile(const QString &nome)
{
    // The key is the highest plus one: 1 on an empty table, 4 if the highest is 3.
    const int id = scalar(QStringLiteral("select coalesce(max(PKIDPERFIL), 0) + 1 from PERFIL")).toInt();
    db().execute(QStringLiteral("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO, DT_ALT) "
                                "values (:pa0, :pa1, :pa1, current_date)"),
                 {id, nome});
    return id;
}

// The flag sets PERMISSAO, INSERIR and ALTERAR together; EXCLUIR and IMPRIMIR stay 'F' and
// CONSULTAR 'V' even when permitted is false. It inserts a row and does not change one already
// there.
void StartupTest::allow(int perfil, const QString &action, bool permitted)
{
    const QString flag = permitted ? QStringLiteral("V") : QStringLiteral("F");
    db().execute(QStringLiteral("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, "
                                "INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) "
                                "values (:pa0, :pa1, :pa2, :pa2, 'F', :pa2, 'V', 'F')"),
                 {perfil, action, flag});
}

int StartupTest::addUser(const QString &login, const QString &password, int perfil, bool admin)
{
    const int id =
        scalar(QStringLiteral("select coalesce(max(PKIDUSUARIO), 0) + 1 from USUARIO")).toInt();
    db().execute(QStringLiteral("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, "
                                "LOGIN, SENHA, ATIVO, DT_ALT, ADMINISTRADOR, IND_AUTORIZACAO) "
                                "values (:pa0, 1, :pa1, :pa2, :pa2, :pa3, 'S', current_date, :pa4, "
                                "'N')"),
                 {id, perfil, login, StoredPasswords::user(password),
                  admin ? QStringLiteral("S") : QStringLiteral("N")});
    return id;
}

// Every company added gets the same CNPJ, so tests have to tell them apart by key or name.
int StartupTest::addCompany(const QString &nomeFantasia, const QString &tipoRegime)
{
    const int id = scalar(QStringLiteral("select coalesce(max(ID), 0) + 1 from EMPRESA")).toInt();
    db().execute(QStringLiteral("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, "
                                "UF, CNPJ, DTCADASTRO, TIPO_REGIME) values (:pa0, :pa1, :pa1, 0, "
                                "'SP', '11.222.333/0001-81', current_date, :pa2)"),
                 {id, nomeFantasia, tipoRegime});
    return id;
}

void StartupTest::setTipoRegime(int empresa, const QString &tipoRegime)
{
    db().execute(QStringLiteral("update EMPRESA set TIPO_REGIME = :pa0 where ID = :pa1"),
                 {tipoRegime, empresa});
}

void StartupTest::addSettings(int empresa, const QString &abreTelaSeparada,
                              const QString &usarEmpresasUsuario)
{
    // The row's own ID is counted separately from the company's, so the two need not match.
    const int id =
        scalar(QStringLiteral("select coalesce(max(ID), 0) + 1 from CONFIGURACOES_GERAIS")).toInt();
    db().execute(QStringLiteral("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, "
                                "ABRE_TELA_SEPARADA, USAR_EMPRESAS_USUARIO, SALVAR_LOG, "
                                "SENHA_MASTER) values (:pa0, :pa1, :pa2, :pa3, 'N', :pa4)"),
                 {id, empresa, abreTelaSeparada, usarEmpresasUsuario,
                  StoredPasswords::master(QStringLiteral("654321"))});
}

TfPrincipal *StartupTest::startMainWindow()
{
    // Start-up may ask the program to end during construction; the window then stays hidden but is
    // still returned. The fixture owns it, so callers must not delete it.
    m_window = std::make_unique<TfPrincipal>();
    if (!AppLifecycle::terminated())
        m_window->show();
    return m_window.get();
}

void StartupTest::waitForLoader(TfPrincipal *window)
{
    QElapsedTimer clock;
    clock.start();
    // qWait keeps the event loop running between looks, and the limit of 30 seconds turns a stuck
    // loader into a failure. That failure leaves only this helper: the calling test carries on.
    while (window->loader() && clock.elapsed() < 30000)
        QTest::qWait(5);
    ASSERT_EQ(window->loader(), nullptr) << "the loader did not finish";
}

ScopedScreen::ScopedScreen(const QString &className, const QMetaObject *metaObject,
                           ScreenRegistry::Factory factory)
    : m_className(className)
{
    // The old entry is copied before add replaces it under the same name.
    if (const ScreenRegistry::Entry *e = ScreenRegistry::find(className))
        m_previous = *e;
    ScreenRegistry::add(className, metaObject, std::move(factory));
}

// Two guards on one name must end in reverse order, or the older entry put back first is
// overwritten by the later guard's copy.
ScopedScreen::~ScopedScreen()
{
    if (m_previous)
        ScreenRegistry::add(m_className, m_previous->metaObject, m_previous->create);
    else
        ScreenRegistry::remove(m_className);
}
