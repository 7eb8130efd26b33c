#pragma once

#include <Qt>

#include <functional>

class QDialog;
namespace Messages {
class Handler;
}

// The platform's messages (Messages), its start and stop (AppLifecycle) and its busy cursor
// (WaitCursor) have a half without windows, which every program loads (brenta-db, which
// loads no window library, among them), and a desktop half: the message boxes, the dialogs and
// the cursor, which the platform's window library (platform/ui/Desktop.cpp) installs here as it
// loads. Without them nothing is shown: messages go to the error output, every question is
// answered no and a dialog is not run.
namespace DesktopHooks {

struct Hooks
{
    Messages::Handler *dialogs = nullptr;      // the message boxes
    std::function<void()> bringToFront;         // raises the program's active window
    std::function<int(QDialog *)> exec;         // runs a modal dialog, answers its result
    std::function<void()> rejectDialogs;        // ends every open dialog as if cancelled
    // Shows the busy cursor of that shape; false where no window application runs.
    std::function<bool(Qt::CursorShape)> overrideCursor;
    std::function<void()> restoreCursor;
};

Hooks &hooks();

} // namespace DesktopHooks
