#pragma once

#include <QString>
#include <functional>

class DataGrid;
class Field;
class QWidget;

// What the form bases need of the rest of the program, kept to small hooks so that a base
// does not depend on the main window or the login: the part that provides one fills it once
// at start-up; an empty hook falls back to the plain behaviour described beside it.
namespace FormSupport {

// The logged-in user as a screen copies it when it is created.
struct LoggedUser
{
    int id = 0;
    QString nome;
    bool autorizaPagamentos = false;
    bool auditaCaixa = false;
};

// Filled by the login. Empty: the user id and name the client data module holds, no flags.
inline std::function<LoggedUser()> loggedUser;
LoggedUser currentUser();

// Filled by the main window: closes the tab page that holds the screen (the screen's owner)
// and answers true; false when the owner is not one of its pages.
inline std::function<bool(QWidget *page)> closePage;

} // namespace FormSupport

// Closes a screen: through the main window when the screen sits on one of its tab pages,
// otherwise the screen's own window closes.
void FecharFormulario(QWidget *form);

// The title click of the screens' grids: the first click on a column sorts ascending by its
// field, the next one descending through an index named after the field with "_INV", the
// next one ascending again; then the first row. A field that cannot be sorted shows
// "Não é permitido ordernar pelo campo <title>." and aborts the handler.
void OrdenarPeloTitulo(DataGrid *grid, Field *field, int column);
