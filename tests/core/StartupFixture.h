#pragma once

#include "support/Printers.h"
#include "support/TestDatabase.h"

#include "shell/Principal.h"
#include "core/ScreenRegistry.h"

#include <QDialog>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>



// Start-up as a user meets it, on a copy of the new-installation database: the MASTER user
// with a known password, per-user values and window announcements kept in the test's folder,
// no pauses, and every modal dialog answered by a script keyed by the dialog's name.
class StartupTest : public DatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr const char *kMasterPassword = "segredo";

    // --- the database, in business terms -------------------------------------------------
    void setPassword(const QString &login, const QString &password);
    // A user of a profile; answers the key.
    int addUser(const QString &login, const QString &password, int perfil, bool admin);
    int addProfile(const QString &nome);
    void allow(int perfil, const QString &action, bool permitted);
    int addCompany(const QString &nomeFantasia, const QString &tipoRegime = QStringLiteral("S"));
    // The general settings row of a company.
    void addSettings(int empresa, const QString &abreTelaSeparada = QStringLiteral("N"),
                     const QString &usarEmpresasUsuario = QStringLiteral("N"));
    void setTipoRegime(int empresa, const QString &tipoRegime);

    // --- dialogs --------------------------------------------------------------------------
    using DialogHandler = std::function<int(QDialog *)>;
    // What the script does with the dialog of that name (objectName); the defaults log in
    // as MASTER, pick the current company, press OK on message windows and cancel the rest.
    std::map<QString, DialogHandler> onDialog;
    // Names of the modal dialogs run, in order.
    QStringList dialogs;
    // Texts of the message windows run modally.
    QStringList windowMessages;
    QString loginUser = QStringLiteral("MASTER");
    QString loginPassword = QString::fromLatin1(kMasterPassword);
    int restarts = 0;

    // The main window created as the entry creates it (creation handler included), shown.
    TfPrincipal *startMainWindow();
    // Lets the reference-data loader finish.
    void waitForLoader(TfPrincipal *window);

    std::unique_ptr<TfPrincipal> m_window;

private:
    int runDialog(QDialog *dialog);

    ModalRunner::Runner m_previousRunner;
    int m_previousPause = 0;
    std::function<void(QWidget *)> m_previousFirstRun;
    QLocale m_locale;
};

// The program as main starts it: the fixture's modules are freed once the database is
// prepared, and the entry creates its own.
class ProgramEntryTest : public StartupTest
{
protected:
    void SetUp() override;

    // Clicks, as the user does, every enabled action of the ribbon that opens a screen, and hands
    // each screen that opens to `visit` with its action: a page as it is shown, a modal window
    // shown before it is cancelled. The pages are closed after each action.
    static void everyRibbonScreen(TfPrincipal *window,
                                  const std::function<void(QAction *, QWidget *)> &visit);
};

// Registers a stand-in screen under a screen class name for one test, putting back what was
// registered before.
class ScopedScreen
{
public:
    ScopedScreen(const QString &className, const QMetaObject *metaObject,
                 ScreenRegistry::Factory factory);
    template <typename Screen>
    static std::unique_ptr<ScopedScreen> of(const QString &className)
    {
        return std::make_unique<ScopedScreen>(className, &Screen::staticMetaObject,
                                              [](QWidget *owner) { return new Screen(owner); });
    }
    ~ScopedScreen();

private:
    QString m_className;
    std::optional<ScreenRegistry::Entry> m_previous;
};
