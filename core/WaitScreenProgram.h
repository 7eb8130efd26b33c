#pragma once

// The separate wait-screen program "ScreenProgress.exe", which keeps animating while this
// program is blocked in a long step. Neither call ever fails its caller.

// Starts one wait screen (not waiting for it). When the start itself fails with an error,
// ends any running wait screen instead. Answers whether one was started; a missing program
// simply shows nothing.
bool IniciarScreenProgress();
// Ends every wait screen this program started.
void EncerrarScreenProgress();
