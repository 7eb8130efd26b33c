/*
 * Checks the progress window's title, size and tool-window flag, and that its animation starts on
 * show, not on construction.
 */
#include "fiscal/invoicing/ScreenProgress_IntegraNFe.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(ScreenProgressIntegraNFe, ShowingStartsTheAnimationInASmallWhiteToolWindow)
{
    // The pause is shared static state, so it is saved and restored; an ASSERT failing in between
    // would skip the restore.
    const int pausa = EventWait::showPauseMs;
    EventWait::showPauseMs = 0;
    TfScreenProgress_IntegraNFe janela;
    EXPECT_EQ(janela.windowTitle(), "Integração NFe...");
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(janela.size(), QSize(368, 84));
    EXPECT_FALSE(janela.JvGIFAnimatorProgresso->isAnimating());
    janela.show();
    EXPECT_TRUE(janela.JvGIFAnimatorProgresso->isAnimating());
    EXPECT_EQ(janela.imgNFe->text(), "NF-e");
    screenshotIfAsked(&janela, "ScreenProgress_IntegraNFe");
    EventWait::showPauseMs = pausa;
}
