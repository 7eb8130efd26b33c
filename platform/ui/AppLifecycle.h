#pragma once

#include <functional>

// The program's request to end, which holds also before the message loop runs (Qt's quit()
// is lost then), and starting the program again.
namespace AppLifecycle {

// Asks the program to end: a running message loop ends, one that has not started never runs.
void terminate();
bool terminated();
// Forgets an earlier request (each start begins without one).
void clearTerminated();

// Starts a new instance of the running program, without arguments, beside this one; nothing
// once a stop was asked for.
void restart();
// Replaces what restart() does (tests record the request instead); answers the previous one.
using Restarter = std::function<void()>;
Restarter setRestarter(Restarter restarter);

// SIGTERM and SIGINT stop the program cleanly. The database engine installs handlers of its
// own, so the signals are blocked in every thread (call before any thread starts) and read
// from a descriptor by the event loop instead.
void blockStopSignals();
// Starts reading them (once, with the application object in place).
void watchStopSignals();
// A stop was asked for: every open dialog is closed, no new one shows (Messages and
// ModalRunner answer "no" at once) and the program ends its loop.
void requestStop();
bool stopRequested();

} // namespace AppLifecycle
