/*
 * Keeps the wishes to end, to stop and to start again in three flags that do not depend on a
 * running event loop. Stop signals are blocked by blockStopSignals() first; after
 * watchStopSignals() the event loop reads them from a descriptor and calls requestStop(), which
 * closes dialogs and goes on to terminate(). A restart waits as a flag until startPendingRestart()
 * takes it, unless a restarter is set.
 */
#include "platform/ui/AppLifecycle.h"

#include "platform/os/Processes.h"
#include "platform/ui/DesktopHooks.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

bool g_terminated = false;
bool g_stop = false;
bool g_restartPending = false;

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}
AppLifecycle::Restarter g_restarter;

} // namespace

namespace AppLifecycle {

void terminate()
{
    g_terminated = true;
    QCoreApplication::quit();
}

bool terminated()
{
    return g_terminated;
}

void clearTerminated()
{
    g_terminated = false;
    g_stop = false;
    g_restartPending = false;
}

void restart()
{
    // A program asked to stop (SIGTERM, SIGINT) ends; it does not come back.
    if (g_stop)
        return;
    if (g_restarter) {
        g_restarter();
        return;
    }
    g_restartPending = true;
}

bool restartPending()
{
    // A stop that comes after restart() has set the flag still wins.
    return g_restartPending && !g_stop;
}

qint64 startPendingRestart()
{
    if (!restartPending())
        return 0;
    // Cleared before the start, so a second call answers 0 even if this start fails.
    g_restartPending = false;
    return Processes::start(QCoreApplication::applicationFilePath());
}

Restarter setRestarter(Restarter restarter)
{
    Restarter old = std::move(g_restarter);
    g_restarter = std::move(restarter);
    return old;
}

void blockStopSignals()
{
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchStopSignals()
{
    static QSocketNotifier *notifier = nullptr;
    if (notifier)
        return;
    const sigset_t set = stopSignals();
    const int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
        signalfd_siginfo info;
        // Empties the non-blocking descriptor, as anything left unread would fire the notifier
        // again; several waiting signals make one stop.
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        requestStop();
    });
}

void requestStop()
{
    // Set before the dialogs close, so callers unwinding from them already see the stop and their
    // restart() does nothing.
    g_stop = true;
    // Open dialogs (a login, a message) end as if cancelled; their callers then unwind.
    if (const auto &rejectDialogs = DesktopHooks::hooks().rejectDialogs)
        rejectDialogs();
    terminate();
}

bool stopRequested()
{
    return g_stop;
}

} // namespace AppLifecycle
