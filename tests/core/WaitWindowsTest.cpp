#include "support/Printers.h"
#include "support/UserInput.h"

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
#include "platform/ui/Messages.h"
#include "support/TestDatabase.h"
#include "platform/data/SqlConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

TEST(MessageWindow, PlaceholderLinesStayHiddenAndTheWindowIsShort)
{
    TfrmMensagem frm;
    // A wait window's lines and gauge are written by the program that shows it, never typed.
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
    // The program writes the line and moves the gauge, as it does while it works.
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
    UserInput::clickOn(ok);
    EXPECT_FALSE(withButton.isVisible());
}

TEST(PleaseWaitWindows, CaptionsSizesAndAnimation)
{
    // The program takes no pause of its own when a wait window shows.
    EXPECT_EQ(EventWait::showPauseMs, 0);
    QElapsedTimer clock;
    clock.start();
    TfScreenProgress_Informar informar;
    // The caption is the program's, written before the window shows.
    informar.findChild<QLabel *>("lblInformacao")->setText("Abrindo dados produto");
    informar.show();
    EXPECT_LT(clock.elapsed(), 150);
    EXPECT_EQ(informar.windowTitle(), "Pesquisa...");
    EXPECT_EQ(informar.size(), QSize(516, 61));
    EXPECT_TRUE(informar.findChild<BusyAnimation *>("JvGIFAnimatorProgresso")->isAnimating());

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

namespace {

// The files a process holds open, as the paths they name.
QStringList openFilesOf(qint64 pid)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        out << QFile::symLinkTarget(fds.filePath(fd));
    return out;
}

// A line of /proc/<pid>/status ("SigBlk", "SigIgn") as a number.
quint64 statusMask(qint64 pid, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return ~0ULL;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().toULongLong(nullptr, 16);
    }
    return ~0ULL;
}

class RecordingWhatIsUp : public Messages::Handler
{
public:
    bool waitScreenUp = true;
    void show(Messages::Kind, const QString &, const QString &) override
    {
        waitScreenUp = Processes::isRunning("ScreenProgress.exe");
    }
    bool confirm(const QString &, const QString &, bool) override { return false; }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
};

} // namespace

// The wait screen starts clean: it holds none of the program's open files (the database and
// the engine's lock files would stay locked while it lives) and takes SIGTERM, which the
// program itself blocks; ended, it is gone when the call returns.
TEST(WaitScreenProgram, StartsWithoutTheProgramsFilesOrBlockedSignalsAndIsGoneWhenEnded)
{
    ProgramFolder::setPath(binaryFolder());
    QTemporaryFile database;
    ASSERT_TRUE(database.open());
    // As the engine opens the database: without close-on-exec.
    const int held = ::open(QFile::encodeName(database.fileName()).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    sigset_t stop, previous;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, &previous);

    const qint64 pid = IniciarScreenProgress();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(held);
    ASSERT_GT(pid, 0);
    const QStringList files = openFilesOf(pid);
    EXPECT_FALSE(files.contains(database.fileName())) << files.join(' ').toStdString();
    EXPECT_EQ(statusMask(pid, "SigBlk"), 0u);
    EXPECT_EQ(statusMask(pid, "SigIgn") & ((1u << (SIGTERM - 1)) | (1u << (SIGINT - 1))), 0u);
    EXPECT_TRUE(Processes::isRunning("ScreenProgress.exe"));

    EncerrarScreenProgress();
    // Collected already: no process, not even one waiting to be collected.
    EXPECT_NE(::kill(pid_t(pid), 0), 0);
    ProgramFolder::setPath(QString());
}

// A wait screen whose program is gone ends by itself: no "Aguarde..." window outlives the
// program, even one that was killed.
TEST(WaitScreenProgram, EndsByItselfOnceItsProgramIsGone)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program that started it is not this process: for the helper it is already gone.
    env.insert(QString::fromLatin1(Processes::kParentPidVariable),
               QString::number(qint64(::getppid())));
    helper.setProcessEnvironment(env);
    helper.start(binaryFolder() + "/ScreenProgress", {});
    ASSERT_TRUE(helper.waitForStarted(10000));
    EXPECT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    if (helper.state() != QProcess::NotRunning) {
        helper.kill();
        helper.waitForFinished();
    }
}

// A message is never covered by the wait screen: it goes before the message shows.
TEST(WaitScreenProgram, GoesBeforeAMessageShows)
{
    ProgramFolder::setPath(binaryFolder());
    RecordingWhatIsUp handler;
    Messages::Handler *previous = Messages::setHandler(&handler);
    ASSERT_GT(IniciarScreenProgress(), 0);
    Messages::warning(QStringLiteral("Atenção... leia isto."));
    EXPECT_FALSE(handler.waitScreenUp);
    EXPECT_FALSE(Processes::isRunning("ScreenProgress.exe"));
    Messages::setHandler(previous);
    ProgramFolder::setPath(QString());
}

// A registry's save closes and opens the connection again: with a wait screen up, the
// database is still the program's to open.
class WaitScreenWithDatabase : public DatabaseTest
{
};

TEST_F(WaitScreenWithDatabase, TheDatabaseOpensAgainWhileTheWaitScreenLives)
{
    SqlConnection &c = db();
    EXPECT_GT(c.value("select count(*) from EMPRESA").toInt(), 0);
    // The helper is found beside the programs; the connection's settings stay the test's.
    ProgramFolder::setPath(binaryFolder());
    const qint64 pid = IniciarScreenProgress();
    ProgramFolder::setPath(m_dir.path());
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(openFilesOf(pid).contains(m_databasePath));
    c.close();
    c.open();
    EXPECT_GT(c.value("select count(*) from EMPRESA").toInt(), 0);
    EXPECT_TRUE(Processes::isRunning("ScreenProgress.exe"));
    EncerrarScreenProgress();
}
