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

// The start-up update check with the selected company's CNPJ. It may ask the program to end
// (AppLifecycle::terminate) when it installs a new version; when the Internet cannot be
// reached it shows its own message and ends the caller's step silently (abortSilently()).
// Empty: no update is reported.
inline std::function<void(const QString &cnpj)> updateCheck;

// (configureIssuer, which the data modules' loader calls too, is in data/StartupHooks.h.)

} // namespace StartupHooks
