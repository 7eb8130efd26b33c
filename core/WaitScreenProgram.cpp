#include "core/WaitScreenProgram.h"

#include "core/Utilities.h"
#include "platform/os/Processes.h"

namespace {
const char *const kProgram = "ScreenProgress.exe";
} // namespace

qint64 IniciarScreenProgress()
{
    try {
        return Processes::start(QString::fromLatin1(kProgram));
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
