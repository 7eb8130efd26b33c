/*
 * Connects the UserFeedback hooks to real windows, message boxes and cursors, so code that calls
 * those hooks needs no widgets of its own. One static initializer registers all the hooks before
 * main runs; everything else here is private to this unit. A window request passes its WindowLook
 * to the factory, which returns a wrapper owning the actual screen. Text, progress and refresh
 * then go through that wrapper, and destroying it takes the screen away.
 */
#include "core/Mensagem.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenProgress_Processos.h"
#include "core/SenhaMaster.h"
#include "data/UserFeedback.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <type_traits>

// What the data layer tells or asks the user goes to the program's message boxes, dialogs and
// please-wait windows, and its busy spans show the busy cursor, as when the data routines
// showed them themselves.

namespace {

using UserFeedback::Events;
using UserFeedback::WindowLook;

void runFeedbackEvents(QWidget *window, Events events)
{
    // Paints at once, without waiting for the event loop, so new text shows even when the caller
    // goes straight back to work.
    window->repaint();
    switch (events) {
    case Events::NoUserInput:
        // Clicks and keys stay queued until a later call lets them through, so the user cannot
        // start another action in the middle of this step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        break;
    case Events::All:
        QCoreApplication::processEvents();
        break;
    case Events::ShowPause:
        EventWait::processEventsFor(EventWait::showPauseMs);
        break;
    case Events::ResultPause:
        QCoreApplication::processEvents();
        EventWait::processEventsFor(EventWait::resultPauseMs);
        break;
    }
}

// Shared by the lasting and the modal message windows. Apart from the main text, which is written
// even when empty, a setting left at its neutral value keeps what the window already has.
void giveMessageWindowItsLook(TfrmMensagem &window, const WindowLook &look)
{
    if (look.pointSize > 0) {
        QFont font = window.lblMensagem->font();
        font.setPointSize(look.pointSize);
        window.lblMensagem->setFont(font);
    }
    window.lblMensagem->setText(look.text);
    if (!look.secondLine.isEmpty())
        window.sLabelVias->setText(look.secondLine);
    if (!look.module.isEmpty())
        window.sLabel009Mens->setText(look.module);
    // A negative count leaves the gauge untouched; 0 still shows it, with the range 0 to 0, and 10
    // gives positions 0 to 10.
    if (look.steps >= 0) {
        window.Gauge->setRange(0, look.steps);
        window.Gauge->setValue(0);
        window.Gauge->setVisible(true);
    }
    if (look.okButton)
        window.BBOK->setVisible(true);
    if (look.panel.isValid()) {
        QPalette palette = window.PainelMensagem->palette();
        palette.setColor(QPalette::Window, look.panel);
        window.PainelMensagem->setPalette(palette);
    }
}

class FeedbackMessageWindow final : public UserFeedback::Window
{
public:
    explicit FeedbackMessageWindow(const WindowLook &look)
        : m_window(std::make_unique<TfrmMensagem>())
    {
        giveMessageWindowItsLook(*m_window, look);
        // Published in the global pointer before showing, so the closer registered below can reach
        // this window.
        if (look.current)
            frmMensagem = m_window.get();
        m_window->show();
    }
    ~FeedbackMessageWindow() override
    {
        // Clears the pointer only while it is still this window's. If A is current and then B
        // takes over, destroying A leaves B published.
        if (frmMensagem == m_window.get())
            frmMensagem = nullptr;
        m_window->close();
    }
    void setText(const QString &text, const QString &secondLine) override
    {
        m_window->lblMensagem->setText(text);
        // An empty second line means no change, so the previous one stays on screen.
        if (!secondLine.isEmpty())
            m_window->sLabelVias->setText(secondLine);
    }
    void setProgress(int value) override { m_window->Gauge->setValue(value); }
    int progress() const override { return m_window->Gauge->value(); }
    void refresh(Events events) override { runFeedbackEvents(m_window.get(), events); }

private:
    std::unique_ptr<TfrmMensagem> m_window;
};

// The please-wait windows of searches and of long processes: one line of text.
template <class Screen>
class FeedbackWaitWindow final : public UserFeedback::Window
{
public:
    // With closeFirst the destructor closes the screen before deleting it; without it the screen
    // is simply deleted.
    FeedbackWaitWindow(const WindowLook &look, bool closeFirst)
        : m_window(std::make_unique<Screen>()), m_closeFirst(closeFirst)
    {
        m_window->lblInformacao->setText(look.text);
        m_window->show();
    }
    ~FeedbackWaitWindow() override
    {
        if (m_closeFirst)
            m_window->close();
    }
    void setText(const QString &text, const QString &secondLine) override
    {
        // Decided at compile time, because only the process screen is asked for informar; the
        // search screen shows the main text and drops the second line.
        if constexpr (std::is_same_v<Screen, TfScreenProgress_Processos>)
            m_window->informar(text, secondLine);
        else
            m_window->lblInformacao->setText(text);
    }
    // No gauge is moved here: the value is only kept, so that progress() returns the last one set.
    void setProgress(int value) override { m_progress = value; }
    int progress() const override { return m_progress; }
    void refresh(Events events) override { runFeedbackEvents(m_window.get(), events); }

private:
    std::unique_ptr<Screen> m_window;
    bool m_closeFirst;
    int m_progress = 0;
};

} // namespace

static const bool registeredUserFeedbackDisplay = [] {
    // The functions are matched by position: bring to front, tell, confirm, ask for the master
    // password. Swapping two of them would change what a request does.
    UserFeedback::setDisplay({
        [] { Messages::bringApplicationToFront(); },
        [](UserFeedback::Kind kind, const QString &text) {
            switch (kind) {
            case UserFeedback::Kind::Information:
                Messages::information(text);
                break;
            case UserFeedback::Kind::Warning:
                Messages::warning(text);
                break;
            case UserFeedback::Kind::Error:
                Messages::error(text);
                break;
            }
        },
        [](const QString &text) { return Messages::confirm(text); },
        [](const QString &paraQue) { return askMasterPassword(nullptr, paraQue); },
    });
    UserFeedback::setBusyIndicator([](bool blocking) -> std::function<void()> {
        // The cursor object is shared because std::function needs a callable that can be copied.
        // It lives until the returned function is called or dropped; with several copies, until
        // the last has let go.
        auto cursor = std::make_shared<WaitCursor>(blocking ? Qt::WaitCursor : Qt::BusyCursor);
        return [cursor]() mutable { cursor.reset(); };
    });
    UserFeedback::setWindowFactory(
        [](const WindowLook &look) -> std::unique_ptr<UserFeedback::Window> {
            switch (look.style) {
            case UserFeedback::WindowStyle::Message:
                return std::make_unique<FeedbackMessageWindow>(look);
            case UserFeedback::WindowStyle::Search:
                return std::make_unique<FeedbackWaitWindow<TfScreenProgress_Informar>>(look, true);
            case UserFeedback::WindowStyle::Process:
                return std::make_unique<FeedbackWaitWindow<TfScreenProgress_Processos>>(look,
                                                                                       false);
            }
            // Reached only for a style outside the three cases, and the caller then gets no
            // window.
            return nullptr;
        });
    UserFeedback::setModalWindow([](const WindowLook &look) {
        // A local window is enough, since exec returns only when the user is done with it.
        TfrmMensagem window;
        giveMessageWindowItsLook(window, look);
        ModalRunner::exec(&window);
    });
    UserFeedback::setCurrentWindowCloser([] {
        // The pointer is null when no message window is current, and the request then does
        // nothing.
        if (frmMensagem)
            frmMensagem->close();
    });
    UserFeedback::setProgressWindowCloser([] {
        if (fScreenProgress_Informar)
            fScreenProgress_Informar->close();
    });
    return true;
}();
