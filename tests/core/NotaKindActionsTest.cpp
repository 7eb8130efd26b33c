#include "StartupFixture.h"

#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "reports/ParamRelNotasEntrada.h"
#include "shell/Principal.h"
#include "support/UserInput.h"

#include <QAction>

namespace {

class NotaKindActions : public StartupTest
{
};

// Each ribbon action opens the nota screen in the kind it stands for, whatever kind the one
// before left; the report of notas takes the kind its own action chose.
TEST_F(NotaKindActions, TheRibbonOpensTheNotaScreensInTheirKind)
{
    addSettings(1);
    setTipoRegime(1, "S");
    TfPrincipal *w = startMainWindow();
    waitForLoader(w);
    const struct Case
    {
        const char *action;
        QString kind;
    } cases[] = {{"ac_mov_nfsaida", "Saida"},
                 {"ac_mov_nfentrada", "Entrada"},
                 {"ac_rel_NotasSaida", "Saida"}};
    for (const Case &c : cases) {
        QAction *action = w->action(QString::fromLatin1(c.action));
        ASSERT_TRUE(action && action->isEnabled()) << c.action;
        UserInput::clickButtonOf(w, action);
        QWidget *screen = w->screenOf(w->activePage());
        if (auto *nota = qobject_cast<TfNotaFiscal *>(screen))
            EXPECT_EQ(nota->vEntradaSaida, c.kind) << c.action;
        else if (auto *relatorio = qobject_cast<TfParamRelNotasEntrada *>(screen))
            EXPECT_EQ(relatorio->vTipoNotaFiscalEouS, c.kind) << c.action;
        else
            ADD_FAILURE() << c.action << " opened no nota screen";
    }
}

} // namespace
