#include "shell/ProgramEntry.h"
#include "platform/os/CoreDumps.h"
#include "platform/os/FreedMemory.h"
#include "platform/os/Processes.h"
#include "platform/ui/AppLifecycle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    CoreDumps::disable();
    // Before any thread starts, so that none of them (the database engine's included) takes
    // SIGTERM or SIGINT away from the event loop.
    AppLifecycle::blockStopSignals();
    FreedMemory::keepForReuse();
    QApplication app(argc, argv);
    AppLifecycle::watchStopSignals();
    const int exitCode = ProgramEntry::run();
    // Every window, module and connection is gone: the helpers go too, and only then may a
    // new instance open the database.
    Processes::endHelpers();
    AppLifecycle::startPendingRestart();
    return exitCode;
}
