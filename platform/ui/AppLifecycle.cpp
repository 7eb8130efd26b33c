#include "platform/ui/AppLifecycle.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

bool g_terminated = false;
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
}

void restart()
{
    if (g_restarter) {
        g_restarter();
        return;
    }
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

Restarter setRestarter(Restarter restarter)
{
    Restarter old = std::move(g_restarter);
    g_restarter = std::move(restarter);
    return old;
}

} // namespace AppLifecycle
