/*
 * Attaches key and focus-out callbacks to one widget through a Qt event filter owned by that
 * widget.
 */
#include "products/registry/CadProdutoHooks.h"

#include "platform/ui/Handlers.h"

#include <QFocusEvent>
#include <QKeySequence>
#include <QWidget>

EditHooks::EditHooks(QWidget *control, std::function<bool(QKeyEvent *)> onKey,
                     std::function<void()> onExit)
    : QObject(control), m_control(control), m_onKey(std::move(onKey)), m_onExit(std::move(onExit))
{
    control->installEventFilter(this);
}

void EditHooks::reinstall()
{
    if (!m_control)
        return;
    // Qt calls the filter installed last first, so taking it out and putting it back moves it
    // ahead of the others.
    m_control->removeEventFilter(this);
    m_control->installEventFilter(this);
}

bool EditHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_onKey) {
        bool consumed = false;
        auto *key = static_cast<QKeyEvent *>(event);
        Handlers::run([&] { consumed = m_onKey(key); });
        return consumed;
    }
    if (event->type() == QEvent::FocusOut && m_onExit) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A message box or another window takes the focus with the first reason, an opening menu
        // or list with the second; neither means the user left the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Handlers::run(m_onExit);
    }
    return QObject::eventFilter(watched, event);
}

namespace CadProdutoKeys {

bool enter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace CadProdutoKeys
