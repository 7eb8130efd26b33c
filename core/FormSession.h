#pragma once

#include "data/LoggedUser.h"

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QWidget;

// What the screen bases need from the rest of the program: who is logged in, what the
// profile allows on a screen, how a page of the main window is closed and which actions the
// main window has. The part that owns each answer installs it once at start-up; until then the
// defaults below read the database directly (user and permissions) or do the plain thing.
namespace FormSession {

// The profile's levels on the screen of one ribbon action, and whether the action itself may
// run (the ribbon's switch, which a screen opened some other way obeys as well).
struct Levels
{
    bool Incluir = false;
    bool Excluir = false;
    bool Alterar = false;
    bool Consultar = false;
    bool Imprimir = false;
    bool Permissao = false;
};

// --- installable answers --------------------------------------------------------------------
// (who is logged in: loggedUserHook and loggedUser() in data/LoggedUser.h)
inline std::function<Levels(const QString &actionName)> permissionsHook;
// Closes the main window's page that hosts the screen; false when the screen is not a page.
inline std::function<bool(QWidget *screen)> closePageHook;
// The main window's ribbon actions (each with the property "Category"): what a profile's
// permission rows are made of.
inline std::function<QList<QAction *>()> mainWindowActionsHook;

// --- what the screens call ------------------------------------------------------------------
// The installed answer, or else the levels of the logged user's profile on the action:
// everything for an administrator, nothing without a permission row.
Levels permissions(const QString &actionName);

} // namespace FormSession
