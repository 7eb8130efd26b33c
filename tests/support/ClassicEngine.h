#pragma once

#include <QProcessEnvironment>
#include <QString>

// Several processes on one database file, as workstations on a shared server: a private root of
// the embedded engine whose firebird.conf sets ServerMode = Classic, beside the installed root's
// plugins, character sets and messages. Processes started with classicEnvironment(folder) open
// a file together through the lock folder they share; a process of the test's own engine must
// not hold that file meanwhile.
namespace ClassicEngine {

// Makes the root (once) in folder/firebird-classic and answers the environment of a child:
// FIREBIRD at the root, FIREBIRD_LOCK at folder/firebird-classic-lock, offscreen screens.
QProcessEnvironment environment(const QString &folder);

} // namespace ClassicEngine
