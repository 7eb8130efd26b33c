#pragma once

#include <QString>
#include <QStringList>

// Programs this process starts, tracked by id so that "end by name" ends only our own
// children, never another user's processes of the same name. Windows executable names
// ("ScreenProgress.exe") resolve to our executables without the ".exe".
//
// Every program is started clean: it inherits none of this program's open files (the
// database file and the engine's lock files above all, which would keep the database locked
// while the child lives), and starts with the default signal dispositions and an empty signal
// mask (this program blocks SIGTERM and SIGINT in every thread).
namespace Processes {

// The variable that tells a helper the id of the program that started it: a helper ends
// itself once that process is gone (it is then handed to another parent).
inline constexpr const char *kParentPidVariable = "BRENTA_PARENT_PID";

enum class Lifetime {
    // Lives on its own once started (a calculator, a new instance of the program).
    Detached,
    // A helper of this program: ended with it (see kParentPidVariable).
    Helper,
};

// Resolves the program (program folder first, then PATH) and starts it. Answers the process
// id, or 0 when it could not be started.
qint64 start(const QString &program, const QStringList &arguments = {},
             Lifetime lifetime = Lifetime::Detached);

// Ends every running process started through start() whose executable name equals the
// given one (case and ".exe" ignored): asks it to end, and kills it when it has not ended
// within a short while. Returns once they are gone. Answers the number of processes that were
// running (0 when none).
int endByName(const QString &executableName);

// Ends every helper this program started (Lifetime::Helper), as endByName does.
int endHelpers();

// The full path the program resolves to, or empty when it cannot be found.
QString resolve(const QString &program);

// Whether a process started through start() under that name is still running.
bool isRunning(const QString &executableName);

} // namespace Processes
