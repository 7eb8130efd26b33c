#include "core/ProgramEntry.h"
#include "platform/ui/AppLifecycle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before any thread starts, so that none of them (the database engine's included) takes
    // SIGTERM or SIGINT away from the event loop.
    AppLifecycle::blockStopSignals();
    QApplication app(argc, argv);
    AppLifecycle::watchStopSignals();
    return ProgramEntry::run();
}
