#pragma once

#include <QString>
#include <QStringList>

// Programs this process starts, tracked by id so that "end by name" ends only our own
// children, never another user's processes of the same name. Windows executable names
// ("ScreenProgress.exe") resolve to our executables without the ".exe".
namespace Processes {

// Resolves the program (program folder first, then PATH) and starts it detached.
// Answers the process id, or 0 when it could not be started.
qint64 start(const QString &program, const QStringList &arguments = {});

// Ends every running process started through start() whose executable name equals the
// given one (case and ".exe" ignored). Answers the number of processes ended (0 when none).
int endByName(const QString &executableName);

// The full path the program resolves to, or empty when it cannot be found.
QString resolve(const QString &program);

// Whether a process started through start() under that name is still running.
bool isRunning(const QString &executableName);

} // namespace Processes
