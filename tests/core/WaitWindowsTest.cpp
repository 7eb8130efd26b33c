#include "support/Printers.h"

#include "core/Mensagem.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenProgress_Processos.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "platform/os/Processes.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

TEST(MessageWindow, PlaceholderLinesStayHiddenAndTheWindowIsShort)
{
    TfrmMensagem frm;
    frm.findChild<QLabel *>("sLabel009Mens")->setText("Modulo - Produtos");
    frm.findChild<QLabel *>("lblMensagem")->setText("Gerando estoque...");
    frm.show();
    EXPECT_EQ(frm.width(), 724);
    EXPECT_EQ(frm.height(), 122);
    EXPECT_TRUE(frm.findChild<QLabel *>("sLabelVias")->isHidden()); // left at "*"
    EXPECT_FALSE(frm.findChild<QLabel *>("sLabel009Mens")->isHidden());
    EXPECT_FALSE(frm.findChild<QLabel *>("ImageInformacao")->isHidden());
    EXPECT_TRUE(frm.findChild<QLabel *>("ImageAtencao")->isHidden());
    EXPECT_TRUE(frm.findChild<QPushButton *>("BBOK")->isHidden());
    EXPECT_TRUE(TfrmMensagem::lastCreatedAt().isValid());
}

TEST(MessageWindow, GaugeOrOkButtonMakeItTaller)
{
    TfrmMensagem withGauge;
    withGauge.findChild<QLabel *>("sLabelVias")->setText("executando...");
    auto *gauge = withGauge.findChild<QProgressBar *>("Gauge");
    gauge->setRange(0, 10);
    gauge->setValue(3);
    gauge->setVisible(true);
    withGauge.show();
    EXPECT_EQ(withGauge.height(), 155);
    EXPECT_FALSE(withGauge.findChild<QLabel *>("sLabelVias")->isHidden());

    TfrmMensagem withButton;
    auto *ok = withButton.findChild<QPushButton *>("BBOK");
    EXPECT_EQ(ok->text(), "  &OK");
    ok->setVisible(true);
    withButton.show();
    EXPECT_EQ(withButton.height(), 155);
    ok->click();
    EXPECT_FALSE(withButton.isVisible());
}

TEST(PleaseWaitWindows, CaptionsSizesAndAnimation)
{
    QElapsedTimer clock;
    clock.start();
    TfScreenProgress_Informar informar;
    informar.findChild<QLabel *>("lblInformacao")->setText("Abrindo dados produto");
    informar.show();
    EXPECT_GE(clock.elapsed(), 190); // drawn and given time before the work starts
    EXPECT_EQ(informar.windowTitle(), "Pesquisa...");
    EXPECT_EQ(informar.size(), QSize(516, 61));
    EXPECT_TRUE(informar.findChild<BusyAnimation *>("JvGIFAnimatorProgresso")->isAnimating());

    const int pause = EventWait::showPauseMs;
    EventWait::showPauseMs = 0; // the pause is the same for the other two

    TfScreenProgress_Processos processos;
    processos.show();
    EXPECT_EQ(processos.windowTitle(), "Processando...");
    EXPECT_EQ(processos.size(), QSize(637, 39));
    EXPECT_NE(processos.findChild<QLabel *>("lblInformacao"), nullptr);
    EXPECT_TRUE(processos.findChild<BusyAnimation *>("JvGIFAnimatorProgresso")->isAnimating());

    TfScreenProgress_Fechar fechar;
    fechar.show();
    EXPECT_EQ(fechar.windowTitle(), "...");
    EXPECT_EQ(fechar.size(), QSize(252, 61));
    EXPECT_EQ(fechar.findChild<QLabel *>("lblFechando")->text(), "Fechando tela...");
    EXPECT_EQ(fechar.findChild<QLabel *>("lblAguarde")->text(), "Aguarde...");
    EXPECT_TRUE(fechar.findChild<BusyAnimation *>("JvGIFAnimatorProgresso")->isAnimating());
    EventWait::showPauseMs = pause;
}

namespace {

QString binaryFolder()
{
    const QByteArray env = qgetenv("BRENTA_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

bool goneWithin(qint64 pid, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        if (::kill(pid_t(pid), 0) != 0)
            return true;
        // An ended program may wait a while for the system to collect it.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z "))
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

TEST(WaitScreenProgram, OneEndByNameEndsEveryRunningInstance)
{
    ProgramFolder::setPath(binaryFolder());
    ASSERT_FALSE(Processes::resolve("ScreenProgress.exe").isEmpty())
        << "ScreenProgress not built in " << binaryFolder().toStdString();

    EXPECT_EQ(EncerrarProcessoPorNome("ScreenProgress.exe"), 0); // none running

    const qint64 first = IniciarScreenProgress();
    const qint64 second = IniciarScreenProgress();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(Processes::isRunning("ScreenProgress.exe"));
    EXPECT_EQ(EncerrarProcessoPorNome("screenprogress.EXE"), 2);
    EXPECT_TRUE(goneWithin(first, 3000));
    EXPECT_TRUE(goneWithin(second, 3000));
    EXPECT_EQ(EncerrarProcessoPorNome("ScreenProgress.exe"), 0);

    // The clean-up call after a step ends what is running and never fails the caller.
    const qint64 third = IniciarScreenProgress();
    ASSERT_GT(third, 0);
    EncerrarScreenProgress();
    EXPECT_TRUE(goneWithin(third, 3000));
    EncerrarScreenProgress();

    // A program that is not there shows nothing and the operation goes on.
    ProgramFolder::setPath(QDir::tempPath() + "/no-such-folder");
    EXPECT_EQ(IniciarScreenProgress(), 0);
    ProgramFolder::setPath(QString());
}
