#include "StartupFixture.h"

#include "core/Principal.h"
#include "sales/NFCupom.h"
#include "support/UserInput.h"

#include <QAction>
#include <QLabel>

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
