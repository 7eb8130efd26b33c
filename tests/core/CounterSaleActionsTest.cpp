#include "StartupFixture.h"

#include "shell/Principal.h"
#include "sales/NFCupom.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

class CounterSaleActions : public StartupTest
{
};

// The three ribbon actions open the counter as a page in their mode and view.
TEST_F(CounterSaleActions, TheRibbonOpensTheCounterInItsMode)
{
    addSettings(1);
    setTipoRegime(1, "S");
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    struct Case
    {
        const char *action;
        QString modo, titulo;
        bool comercial;
    } cases[] = {{"ac_vendabalcao", "C", "Venda Cliente", true},
                 {"ac_mov_cupom", "C", "Venda Cliente", false},
                 {"ac_mov_trocas", "T", "TROCAS/DEVOLUÇÕES", false}};
    int page = 0;
    for (const Case &c : cases) {
        QAction *action = w->action(QString::fromLatin1(c.action));
        ASSERT_TRUE(action->isEnabled()) << c.action;
        UserInput::clickButtonOf(w, action);
        auto *screen = qobject_cast<TfNFCupom *>(w->screenOf(w->pages().value(page++)));
        ASSERT_NE(screen, nullptr) << c.action;
        EXPECT_EQ(screen->vTipoCupomCouT, c.modo) << c.action;
        EXPECT_EQ(screen->windowTitle(), c.titulo) << c.action;
        EXPECT_EQ(screen->bVisao_Comercial, c.comercial) << c.action;
        EXPECT_EQ(screen->property("NameMenuAction").toString(), QString::fromLatin1(c.action));
    }
}

} // namespace

namespace {

// With windows of their own asked for, the counter's sale still never holds the program: it
// opens in a window beside the main one, which goes on opening the other screens (the unit
// registry in its modal window); Esc on its list closes it.
TEST_F(CounterSaleActions, WithSeparateWindowsTheSaleHoldsNothing)
{
    addSettings(1, "S");
    setTipoRegime(1, "S");
    onDialog["JanelaTela"] = [](QDialog *) { return int(QDialog::Accepted); };
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    UserInput::clickButtonOf(w, w->action(QStringLiteral("ac_mov_cupom")));
    ASSERT_EQ(w->pages().size(), 1);
    auto *venda = qobject_cast<TfNFCupom *>(w->screenOf(w->pages().first()));
    ASSERT_NE(venda, nullptr);
    EXPECT_TRUE(venda->isWindow() && venda->isVisible());
    EXPECT_EQ(venda->windowTitle(), "Venda Cliente");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(dialogs.count("JanelaTela"), 0);
    UserInput::clickButtonOf(w, w->action(QStringLiteral("ac_pcad_unidademedida")));
    EXPECT_EQ(dialogs.count("JanelaTela"), 1);
    UserInput::pressOnScreen(venda, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(w->pages().isEmpty());
}

} // namespace
