// The please-wait window of usually quick work: none for a quick step, shown at the first
// pulse past the delay and kept until the work ends, gone before a message and back only after
// the delay starts again, and reached from further down through the innermost wait.
#include "platform/ui/DelayedWait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class DelayedWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DelayedWait::clock = [this] { return now; };
    }
    void TearDown() override
    {
        DelayedWait::clock = nullptr;
        delete parent;
    }
    DelayedWait::Maker maker()
    {
        return [this] {
            ++made;
            last = new QLabel(QStringLiteral("Pesquisando..."), parent, Qt::Dialog);
            return last.data();
        };
    }

    qint64 now = 1000;
    int made = 0;
    QWidget *parent = new QWidget;
    QPointer<QLabel> last;
};

TEST_F(DelayedWaitTest, AQuickStepMakesNoWindowASlowOneShowsItUntilTheWorkEnds)
{
    {
        DelayedWait wait(maker(), 300);
        now += 299;
        wait.pulse();
        EXPECT_EQ(made, 0);
    }
    EXPECT_EQ(made, 0);

    {
        DelayedWait wait(maker(), 300);
        now += 300;
        wait.pulse();
        ASSERT_EQ(made, 1);
        EXPECT_TRUE(last->isVisible());
        now += 1000;
        wait.pulse();
        EXPECT_EQ(made, 1);
    }
    EXPECT_TRUE(last.isNull());
}

TEST_F(DelayedWaitTest, GoneBeforeAMessageAndBackOnlyAfterTheDelayStartsAgain)
{
    DelayedWait wait(maker(), 300);
    now += 500;
    wait.pulse();
    ASSERT_TRUE(wait.isShown());
    wait.close();
    EXPECT_TRUE(last.isNull());
    now += 500;
    wait.pulse();
    EXPECT_EQ(made, 1);
    wait.restart();
    now += 100;
    wait.pulse();
    EXPECT_FALSE(wait.isShown());
    now += 200;
    wait.pulse();
    EXPECT_TRUE(wait.isShown());
    EXPECT_EQ(made, 2);
}

TEST_F(DelayedWaitTest, APulseFromFurtherDownReachesTheInnermostWait)
{
    DelayedWait::pulseActive();
    DelayedWait outer(maker(), 300);
    {
        DelayedWait inner(maker(), 1000);
        now += 500;
        DelayedWait::pulseActive();
        EXPECT_EQ(made, 0);
        now += 500;
        DelayedWait::pulseActive();
        EXPECT_EQ(made, 1);
    }
    DelayedWait::pulseActive();
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(outer.isShown());
}

// A scanner's keys go to the box the cashier works in while the wait window is up and after it
// has gone, as they do when the step is quick: the wait window takes the keyboard from nobody.
TEST_F(DelayedWaitTest, TheKeysStayWithTheWindowTheUserWorksIn)
{
    auto *box = new QLineEdit(parent);
    auto *layout = new QVBoxLayout(parent);
    layout->addWidget(box);
    parent->show();
    parent->activateWindow();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(parent));
    {
        DelayedWait wait(maker(), 300);
        now += 300;
        wait.pulse();
        ASSERT_TRUE(last && last->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("789"));
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));
    EXPECT_EQ(box->text(), QStringLiteral("789123"));
}

} // namespace
