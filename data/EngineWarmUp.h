#pragma once

// The embedded engine's first attachment to a database file (loading the engine, reading the
// file's header and first pages, making its cache) is the longest single step of the start
// before the login window. A thread of its own makes that attachment as soon as the program
// starts, while the modules and the main window are built, and holds it until the program's
// own connection has attached: that one then finds the engine loaded and the file open.
namespace EngineWarmUp {

// Starts the attachment when the connection file's main database is a file of this machine that
// exists and no remote server is in use; does nothing otherwise. A failure of the attachment is
// left to the program's own connection to meet and report.
void start();

// Lets the attachment go, waiting for it when it is still being made. Safe to call when none
// was started, and more than once.
void finish();

} // namespace EngineWarmUp
