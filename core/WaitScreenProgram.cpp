#include "core/WaitScreenProgram.h"

#include "core/Utilities.h"
#include "platform/os/Processes.h"
#include "platform/ui/Messages.h"

namespace {

const char *const kProgram = "ScreenProgress.exe";

// Once a wait screen may be up, every message and modal window ends it first: the wait
// screen stays on top of every window and would cover what the user has to read.
void endWaitScreenBeforeMessages()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Messages::BeforeShowing previous = Messages::setBeforeShowing(nullptr);
    Messages::setBeforeShowing([previous] {
        if (previous)
            previous();
        if (Processes::isRunning(QString::fromLatin1(kProgram)))
            EncerrarScreenProgress();
    });
}

} // namespace

qint64 IniciarScreenProgress()
{
    try {
        endWaitScreenBeforeMessages();
        return Processes::start(QString::fromLatin1(kProgram), {}, Processes::Lifetime::Helper);
    } catch (...) {
        EncerrarScreenProgress();
        return 0;
    }
}

void EncerrarScreenProgress()
{
    try {
        EncerrarProcessoPorNome(QString::fromLatin1(kProgram));
    } catch (...) {
        // Ending the wait screen is clean-up: it must not hide the caller's own outcome.
    }
}
