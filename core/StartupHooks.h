#pragma once

#include "data/StartupHooks.h"

#include <QString>
#include <functional>

class QWidget;

// Steps of start-up that other parts of the program provide. The part that builds one fills
// its slot once, before the main window is created; an empty slot lets start-up go on
// without that step.
namespace StartupHooks {

// The first-run company setup, shown modally (owned by the main window) while no company
// other than the placeholder "EMPRESA PADRÃO" exists; the program then starts again.
inline std::function<void(QWidget *owner)> firstRunSetup;

// Starts the start-up update check with the selected company's CNPJ and returns at once: the
// check runs beside the start and acts when its answer comes (it may then install a new
// version and ask the program to end, or tell that the Internet could not be reached). A step
// that must stop start-up may still end the caller's step silently (abortSilently()).
// Empty: no update is reported.
inline std::function<void(const QString &cnpj)> updateCheck;

// (configureIssuer, which the data modules' loader calls too, is in data/StartupHooks.h.)

} // namespace StartupHooks
