#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

// The data layer shows no window. What a data routine has to tell or ask the user in the middle
// of its work, where it cannot hand it back to its caller (a refused statement in the "Erro
// SQL" form, another workstation's change of the same row, a question before a posting goes
// on), its please-wait windows and the busy cursor over a query go through these hooks. The
// screens set them to the program's message boxes, dialogs, windows and wait cursor
// (screens/UserFeedbackDisplay.cpp), so the words, the kind of box and the moment stay those of
// the routine. Empty hooks show nothing and answer No.
namespace UserFeedback {

enum class Kind { Information, Warning, Error };

struct Display
{
    std::function<void()> bringToFront;                       // raises the program's window
    std::function<void(Kind kind, const QString &text)> show; // the message box of that kind
    std::function<bool(const QString &text)> confirm;         // a Yes/No question; true: Yes
    // The company's master password, asked before a sensitive step; true only when the right
    // password was given.
    std::function<bool(const QString &paraQue)> masterPassword;
};
// Answers the previous display.
Display setDisplay(Display display);

void bringApplicationToFront();
void information(const QString &text);
// "Atenção..." texts: wrong or missing input.
void warning(const QString &text);
void error(const QString &text);
// A Yes/No question (No by default); false when nothing can ask it.
bool confirm(const QString &text);
// The supervisor password, asked for what `paraQue` names; false when nothing can ask it.
bool askMasterPassword(const QString &paraQue);

// Called when work the user waits for starts (blocking: the user can do nothing else meanwhile,
// the hourglass rather than the busy arrow); what it answers is called when that work ends
// (nested spans are told each). Answers the previous indicator.
using BusyIndicator = std::function<std::function<void()>(bool blocking)>;
BusyIndicator setBusyIndicator(BusyIndicator indicator);

// --- please-wait windows ------------------------------------------------------------------------
// The windows the program shows over long work, in the form the screens give them.
enum class WindowStyle {
    Message, // the message window: module caption, main line, second line, gauge, OK button
    Search,  // the small please-wait window of searches
    Process, // the please-wait window of long processes
};

struct WindowLook
{
    WindowStyle style = WindowStyle::Message;
    QString text;          // the main line
    // The message window only:
    QString secondLine;    // the line under the main one; empty: as designed
    QString module;        // the module caption; empty: as designed
    int steps = -1;        // the gauge runs from 0 to this; below 0: no gauge
    int pointSize = 0;     // the main line's size; 0: as designed
    QColor panel;          // the panel's colour; invalid: as designed
    bool okButton = false; // its OK button shows
    bool current = false;  // it is the program's current message window while it shows
};

// How a window runs pending events after a change.
enum class Events {
    NoUserInput, // painted, and pending events other than the user's run
    All,         // painted, and every pending event runs
    ShowPause,   // painted, and the pause a please-wait window takes when it shows
    ResultPause, // painted, and the pause that shows how the work ended
};

// A shown window; it goes when destroyed.
class Window
{
public:
    virtual ~Window() = default;
    // The main line (and the second one, where given).
    virtual void setText(const QString &text, const QString &secondLine = QString()) = 0;
    virtual void setProgress(int value) = 0;
    virtual int progress() const = 0;
    virtual void refresh(Events events) = 0;
};

// Builds and shows a window; the desktop's answer, or one that shows nothing.
using WindowFactory = std::function<std::unique_ptr<Window>(const WindowLook &look)>;
WindowFactory setWindowFactory(WindowFactory factory);
std::unique_ptr<Window> openWindow(const WindowLook &look);

// Shows a message window modally, until its OK button closes it.
using ModalWindow = std::function<void(const WindowLook &look)>;
ModalWindow setModalWindow(ModalWindow show);
void showModal(const WindowLook &look);

// Closes the program's current message window, if one shows (a caller's wait window that
// must go before a message). Answers the previous closer.
using CurrentWindowCloser = std::function<void()>;
CurrentWindowCloser setCurrentWindowCloser(CurrentWindowCloser closer);
void closeCurrentWindow();
// Closes the progress window a screen left showing over its work, if one shows, before a
// message that must not go behind it. Answers the previous closer.
CurrentWindowCloser setProgressWindowCloser(CurrentWindowCloser closer);
void closeProgressWindow();

// Marks its lifetime as work the user waits for.
class Busy
{
public:
    explicit Busy(bool blocking = false);
    ~Busy();
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    std::function<void()> m_end;
};

} // namespace UserFeedback
