#pragma once

// Short pauses of the screens that keep the program responsive: pending events (painting,
// animations) run while the time passes.
namespace EventWait {

// A pause a please-wait window may take when it shows. None: the program does not wait on
// purpose (the start-up alone lost most of a second to these pauses); a window is drawn by
// the events its caller processes.
inline int showPauseMs = 0;
// The pause a window takes to show how the work ended before it goes. Tests may shorten it.
inline int resultPauseMs = 2000;

// Runs pending events until the time has passed (returns at once for 0 or less).
void processEventsFor(int milliseconds);

} // namespace EventWait
