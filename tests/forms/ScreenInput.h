#pragma once

#include "support/UserInput.h"

// The finance, customer and main-window tests call these input helpers unqualified.
using UserInput::clickAction;
using UserInput::clickCell;
using UserInput::clickRow;
using UserInput::clickTitle;
using UserInput::doubleClickCell;
using UserInput::openPageOf;
using UserInput::showWindow;
using UserInput::typeDate;

// A key pressed where the user is on the screen: the focused control, or the screen itself
// when the focus is elsewhere (F1 to F6, Esc). The window in front stays in front: a warning
// the screen opened over itself goes first, as it would for the user.
inline void pressOnScreen(QWidget *screen, Qt::Key key)
{
    QWidget *at = QApplication::focusWidget();
    UserInput::press(at && screen->isAncestorOf(at) ? at : screen, key);
    // The screen lays itself out again (its toolbar after a page switch, say) before the
    // person's next move.
    QApplication::processEvents();
}
