#pragma once

// The separate wait-screen program "ScreenProgress.exe", which keeps animating while this
// program is blocked in a long step. Neither call ever fails its caller.

#include <QtGlobal>

// Starts one wait screen (not waiting for it). When the start itself fails with an error,
// ends any running wait screen instead. Answers its process id, 0 when none was started (a
// missing program simply shows nothing).
qint64 IniciarScreenProgress();
// Ends every wait screen this program started.
void EncerrarScreenProgress();
