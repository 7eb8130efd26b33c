#pragma once

#include <QStringList>

// The embedded engine's first attachment to a database file (loading the engine, reading the
// file's header and first pages, making its cache) is the longest single step of the start
// before the login window. A thread of its own makes that attachment as soon as the program
// starts, while the modules and the main window are built, and holds it until the program's
// own connection has attached: that one then finds the engine loaded and the file open. It
// also reads the tables the start reads first, so that their descriptions are in the engine's
// cache, which every attachment of the process shares, when the start's own statements come.
namespace EngineWarmUp {

// Starts the attachment when the connection file's main database is a file of this machine that
// exists and no remote server is in use; does nothing otherwise. A failure of the attachment or
// of a read is left to the program's own connection to meet and report. The tables are read
// one row each, each read in a transaction of its own; a release stops the reads not yet made.
void start(const QStringList &tablesReadFirst = {});

// Lets the attachment go without waiting for it to be gone. Safe to call when none was started,
// and more than once.
void release();

// Lets the attachment go and waits until it is gone (and, when it was still being made, for
// that): before anything changes the database's structure, and before the program ends. Safe to
// call when none was started, and more than once.
void finish();

} // namespace EngineWarmUp
