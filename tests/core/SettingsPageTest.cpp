#include "StartupFixture.h"

#include "shell/Principal.h"
#include "shell/settings/ConfiguracoesGerais.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using SettingsPage = StartupTest;

// The general settings as a page of the main window: once saved or cancelled their tabs close
// to typing, and the focus they held stays on the screen, where Esc ("Sair da Tela Atual")
// closes it as on every other screen.
TEST_F(SettingsPage, EscClosesTheGeneralSettingsAfterTheirTabsCloseToTyping)
{
    addSettings(1);
    setTipoRegime(1, "S");
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    UserInput::clickButtonOf(w, w->action(QStringLiteral("ac_config_paramgerais")));
    ASSERT_EQ(w->pages().size(), 1);
    auto *tela = qobject_cast<TfConfiguracoesGerais *>(w->screenOf(w->pages().first()));
    ASSERT_NE(tela, nullptr);
    UserInput::pressOnScreen(tela, Qt::Key_F2);
    // The last thing touched before F5: the password's check, on the tab that closes.
    UserInput::clickOnItsTab(tela->bbConfirmarSenha);
    ASSERT_TRUE(tela->bbConfirmarSenha->hasFocus());
    UserInput::pressHere(Qt::Key_F5);
    ASSERT_TRUE(tela->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nenhum"));
    UserInput::pressHere(Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(w->pages().isEmpty());
}

} // namespace
