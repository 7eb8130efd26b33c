#pragma once

#include <QAction>
#include <QObject>
#include <exception>
#include <functional>

class QWidget;

// Event handlers of screens never let an exception reach Qt's event loop: the silent-abort
// exception ends the handler quietly, any other goes to the application's exception handler.
namespace Handlers {

using ExceptionHandler = std::function<void(const std::exception &)>;

// Installs the application's exception handler (nullptr restores the default, which shows
// the message as an error).
void setExceptionHandler(ExceptionHandler handler);

// Runs fn under the rule above. Answers false when it ended by an exception.
bool run(const std::function<void()> &fn) noexcept;

// Connects a signal to a receiver's handler through run().
template <typename Sender, typename Signal, typename Receiver, typename Fn>
QMetaObject::Connection connect(Sender *sender, Signal signal, Receiver *receiver, Fn fn)
{
    return QObject::connect(sender, signal, receiver, [fn](auto &&...) { run(fn); });
}

// An action's trigger calls receiver->method() through run().
template <typename Receiver>
QMetaObject::Connection onTriggered(QAction *action, Receiver *receiver, void (Receiver::*method)())
{
    return QObject::connect(action, &QAction::triggered, receiver,
                            [receiver, method] { run([&] { (receiver->*method)(); }); });
}

// An action a screen does not offer: whatever its trigger ran is disconnected, and it stays
// disabled whatever rule enables the screen's actions afterwards, so neither its button nor
// its key runs anything.
void withdraw(QAction *action);

// Whenever the user leaves the control, fn runs through run() (the control's exit event): not
// when its window only gives way to another (a message over it, a list opened).
void onFocusOut(QObject *control, std::function<void()> fn);

// The key (Return also for Enter of the keypad) pressed in the control runs fn through run()
// and goes no further: the handler decides where the focus goes.
void onKey(QWidget *control, int key, std::function<void()> fn);
// The same for Enter, which the window's Enter-as-Tab then leaves to the control.
void onEnter(QWidget *control, std::function<void()> fn);

// A screen being destroyed: from now on none of the handlers bound under it runs. The form
// bases call it first thing in their destructors. By then the screen's own class is already
// destroyed, but Qt has still to take the focus out of it, hide its window and delete its
// controls, and each of those steps sends signals and events that would otherwise reach the
// screen's handlers: so the signals of the screen and of everything it owns are blocked (Qt
// still sends destroyed()), and the focus leaves the screen unheard by the event filters it
// owns.
void retire(QWidget *screen);

} // namespace Handlers
