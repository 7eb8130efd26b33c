#pragma once

#include <QObject>
#include <functional>
#include <vector>

// The process frame of the program: refuses to start beside a running copy of the sibling
// program, creates the data modules in their order and then the main window, runs the
// message loop, and frees everything when the loop ends.
namespace ProgramEntry {

// A running window with this title (and enabled) stops the start.
inline const char *const kTituloIrmao = "Zef - Brenta";
inline const char *const kTituloAplicacao = "KORVA - Brenta";

// One data module: creates it with its owner and sets its global instance.
struct Module
{
    const char *name;
    std::function<QObject *(QObject *owner)> create;
};

// The data modules in their creation order. Each part that adds a module puts it in its
// place in this list.
const std::vector<Module> &modules();
// The business areas' data modules (stock, cheques, receivables...), made together after the
// client modules they join, each reached through its accessor; test and benchmark fixtures
// make them from this list too.
const std::vector<Module> &areaDataModules();

// The whole run; answers the process's exit code.
int run();
int run(const std::vector<Module> &modules);

} // namespace ProgramEntry
