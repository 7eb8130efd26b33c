#include "platform/ui/Handlers.h"

#include "platform/Exceptions.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
Handlers::ExceptionHandler g_exceptionHandler;

class FocusOutFilter : public QObject
{
public:
    FocusOutFilter(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        // The window giving way to another (the warning an exit check shows, a list opened,
        // another program) is not the user leaving the box: its check would repeat the warning
        // of the box left before it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // A combo's list, as it opens, takes the focus into itself a second time with an
        // ordinary reason: the box is still where the user is.
        const QWidget *to = QApplication::focusWidget();
        if (to && to->window()->windowType() == Qt::Popup)
            return false;
        Handlers::run(m_fn);
        return false;
    }

private:
    std::function<void()> m_fn;
};

class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *parent, int key, std::function<void()> fn)
        : QObject(parent), m_key(key), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = m_key == Qt::Key_Return && key == Qt::Key_Enter;
        if (key != m_key && !enter)
            return false;
        Handlers::run(m_fn);
        return true;
    }

private:
    int m_key;
    std::function<void()> m_fn;
};

} // namespace

namespace Handlers {

void setExceptionHandler(ExceptionHandler handler)
{
    g_exceptionHandler = std::move(handler);
}

bool run(const std::function<void()> &fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const std::exception &e) {
        try {
            if (g_exceptionHandler)
                g_exceptionHandler(e);
            else
                Messages::error(QString::fromUtf8(e.what()));
        } catch (...) {
        }
        return false;
    } catch (...) {
        return false;
    }
}

void onFocusOut(QObject *control, std::function<void()> fn)
{
    control->installEventFilter(new FocusOutFilter(control, std::move(fn)));
}

void onKey(QWidget *control, int key, std::function<void()> fn)
{
    control->installEventFilter(new KeyFilter(control, key, std::move(fn)));
}

void onEnter(QWidget *control, std::function<void()> fn)
{
    // The window's Enter-as-Tab leaves this control's Enter to it.
    control->setProperty("handlesEnter", true);
    onKey(control, Qt::Key_Return, std::move(fn));
}

void retire(QWidget *screen)
{
    const QList<QObject *> owned = screen->findChildren<QObject *>();
    screen->blockSignals(true);
    for (QObject *o : owned)
        o->blockSignals(true);

    // Qt's destructor would take the focus from the control holding it, whose exit handlers
    // (event filters the screen owns) would hear it: they come off that control first.
    QWidget *focus = QApplication::focusWidget();
    bool inside = false;
    for (QObject *o = focus; o && !inside; o = o->parent())
        inside = o == screen;
    if (!inside)
        return;
    for (QObject *o : owned)
        focus->removeEventFilter(o);
    focus->clearFocus();
}

void withdraw(QAction *action)
{
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(false);
    QObject::connect(action, &QAction::changed, action, [action] {
        if (action->isEnabled())
            action->setEnabled(false);
    });
}

} // namespace Handlers
