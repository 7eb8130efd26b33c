#pragma once

// Short pauses of the screens that keep the program responsive: pending events (painting,
// animations) run while the time passes.
namespace EventWait {

// The pause a please-wait window takes when it shows, so that it is drawn before the work
// starts. Tests may shorten it.
inline int showPauseMs = 200;
// The pause a window takes to show how the work ended before it goes. Tests may shorten it.
inline int resultPauseMs = 2000;

// Runs pending events until the time has passed (returns at once for 0 or less).
void processEventsFor(int milliseconds);

} // namespace EventWait
