/*
 * Keeps each hook in a static slot of its own and passes the data layer's messages, questions,
 * windows and busy spans to whichever hook is set. Every setter swaps its slot and returns the
 * previous hook, so a caller can put it back afterwards. The slots have no lock, so setting one
 * must not overlap with its use in another thread.
 */
#include "data/UserFeedback.h"

#include <utility>

namespace UserFeedback {

namespace {

Display &userFeedbackDisplay()
{
    // Built at the first call, so a hook can be set even during the static initialisation of
    // another source file.
    static Display display;
    return display;
}

BusyIndicator &userFeedbackBusyIndicator()
{
    static BusyIndicator indicator;
    return indicator;
}

void showUserFeedback(Kind kind, const QString &text)
{
    // With no hook the text is dropped, and the caller is not told.
    if (userFeedbackDisplay().show)
        userFeedbackDisplay().show(kind, text);
}

} // namespace

Display setDisplay(Display display)
{
    return std::exchange(userFeedbackDisplay(), std::move(display));
}

void bringApplicationToFront()
{
    if (userFeedbackDisplay().bringToFront)
        userFeedbackDisplay().bringToFront();
}

void information(const QString &text)
{
    showUserFeedback(Kind::Information, text);
}

void warning(const QString &text)
{
    showUserFeedback(Kind::Warning, text);
}

void error(const QString &text)
{
    showUserFeedback(Kind::Error, text);
}

namespace {

WindowFactory &userFeedbackWindowFactory()
{
    static WindowFactory factory;
    return factory;
}

ModalWindow &userFeedbackModalWindow()
{
    static ModalWindow show;
    return show;
}

CurrentWindowCloser &userFeedbackCurrentWindowCloser()
{
    static CurrentWindowCloser closer;
    return closer;
}

CurrentWindowCloser &userFeedbackProgressWindowCloser()
{
    static CurrentWindowCloser closer;
    return closer;
}

// Where no screen gives the windows a form: nothing shows, the gauge is still counted.
class SilentWindow final : public Window
{
public:
    void setText(const QString &, const QString &) override {}
    // The value is kept so that code stepping with setProgress(progress() + 1) counts 0, 1, 2 here
    // as it would in a visible window.
    void setProgress(int value) override { m_progress = value; }
    int progress() const override { return m_progress; }
    void refresh(Events) override {}

private:
    int m_progress = 0;
};

} // namespace

WindowFactory setWindowFactory(WindowFactory factory)
{
    return std::exchange(userFeedbackWindowFactory(), std::move(factory));
}

std::unique_ptr<Window> openWindow(const WindowLook &look)
{
    // No factory, or a factory that answers null, both lead to the silent window, so callers get a
    // window in either case and need no null test.
    if (userFeedbackWindowFactory())
        if (auto window = userFeedbackWindowFactory()(look))
            return window;
    return std::make_unique<SilentWindow>();
}

ModalWindow setModalWindow(ModalWindow show)
{
    return std::exchange(userFeedbackModalWindow(), std::move(show));
}

void showModal(const WindowLook &look)
{
    if (userFeedbackModalWindow())
        userFeedbackModalWindow()(look);
}

CurrentWindowCloser setCurrentWindowCloser(CurrentWindowCloser closer)
{
    return std::exchange(userFeedbackCurrentWindowCloser(), std::move(closer));
}

void closeCurrentWindow()
{
    if (userFeedbackCurrentWindowCloser())
        userFeedbackCurrentWindowCloser()();
}

CurrentWindowCloser setProgressWindowCloser(CurrentWindowCloser closer)
{
    return std::exchange(userFeedbackProgressWindowCloser(), std::move(closer));
}

void closeProgressWindow()
{
    if (userFeedbackProgressWindowCloser())
        userFeedbackProgressWindowCloser()();
}

bool confirm(const QString &text)
{
    // An unset hook ends the test before the call and gives false, so work that needs a Yes does
    // not go on unasked.
    return userFeedbackDisplay().confirm && userFeedbackDisplay().confirm(text);
}

bool askMasterPassword(const QString &paraQue)
{
    return userFeedbackDisplay().masterPassword && userFeedbackDisplay().masterPassword(paraQue);
}

BusyIndicator setBusyIndicator(BusyIndicator indicator)
{
    return std::exchange(userFeedbackBusyIndicator(), std::move(indicator));
}

Busy::Busy(bool blocking)
{
    if (userFeedbackBusyIndicator())
        m_end = userFeedbackBusyIndicator()(blocking);
}

Busy::~Busy()
{
    // Empty when no indicator was set at the start or when it answered nothing to call. The
    // function must not throw, because it runs in a destructor.
    if (m_end)
        m_end();
}

} // namespace UserFeedback
