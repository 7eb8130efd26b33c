#pragma once

#include <QtGlobal>

#include <functional>

// The program's request to end, which holds also before the message loop runs (Qt's quit()
// is lost then), and starting the program again.
namespace AppLifecycle {

// Asks the program to end: a running message loop ends, one that has not started never runs.
void terminate();
bool terminated();
// Forgets an earlier request to end, stop or restart (each start begins without one).
void clearTerminated();

// Asks for a new instance of the running program, without arguments; nothing once a stop was
// asked for. The new instance starts only when this one has let go of its database (an
// embedded database is locked to one process): the program entry carries the request out
// with startPendingRestart() after every window, module and connection is gone.
void restart();
bool restartPending();
// Starts the new instance asked for, if any (a clean start: it inherits no open file of this
// process). Answers its process id, 0 when none was started.
qint64 startPendingRestart();
// Replaces what restart() does (tests record the request instead, and nothing is pending);
// answers the previous one.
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
