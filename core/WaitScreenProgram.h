#pragma once

// The separate wait-screen program "ScreenProgress.exe", which keeps animating while this
// program is blocked in a long step. Neither call ever fails its caller. The wait screen is a
// helper of this program: it inherits none of its open files (the database among them), ends
// when this program ends, and goes before any message or modal window is shown.

#include <QtGlobal>

// Starts one wait screen (not waiting for it). When the start itself fails with an error,
// ends any running wait screen instead. Answers its process id, 0 when none was started (a
// missing program simply shows nothing).
qint64 IniciarScreenProgress();
// Ends every wait screen this program started; returns once they are gone.
void EncerrarScreenProgress();

// Keeps a wait screen up for a scope: started when made, ended when the scope is left, also
// when it is left by an exception.
class ScreenProgressGuard
{
public:
    ScreenProgressGuard() { IniciarScreenProgress(); }
    ~ScreenProgressGuard() { EncerrarScreenProgress(); }
    ScreenProgressGuard(const ScreenProgressGuard &) = delete;
    ScreenProgressGuard &operator=(const ScreenProgressGuard &) = delete;
};
