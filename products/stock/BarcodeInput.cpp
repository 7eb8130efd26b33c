#include "products/stock/BarcodeInput.h"

#include "platform/ui/Handlers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<void()> fn, int key = 0)
        : QObject(parent), m_fn(std::move(fn)), m_key(key)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (m_key ? key != m_key : key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        Handlers::run(m_fn);
        return true;
    }

private:
    std::function<void()> m_fn;
    int m_key;
};

class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *parent, std::function<bool()> refuse)
        : QObject(parent), m_refuse(std::move(refuse))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        // Navigation and the function keys of the screen are not typing.
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Insert
            || k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35)
            || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home
            || k == Qt::Key_End || k == Qt::Key_Shift || k == Qt::Key_Control)
            return false;
        bool refused = false;
        if (m_refuse)
            Handlers::run([&] { refused = m_refuse(); });
        if (refused)
            return true;
        if (k == Qt::Key_Backspace || k == Qt::Key_Return || k == Qt::Key_Enter
            || k == Qt::Key_Delete)
            return false;
        const QString text = key->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        const bool ok = c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!ok) {
            QApplication::beep();
            return true;
        }
        return false;
    }

private:
    std::function<bool()> m_refuse;
};

} // namespace

void BarcodeInput::onEnter(QWidget *edit, std::function<void()> handler)
{
    // The window's Enter-as-Tab leaves this box's Enter to it.
    edit->setProperty("handlesEnter", true);
    edit->installEventFilter(new EnterFilter(edit, std::move(handler)));
}

void BarcodeInput::onKey(QWidget *edit, int key, std::function<void()> handler)
{
    edit->installEventFilter(new EnterFilter(edit, std::move(handler), key));
}

void BarcodeInput::install(QLineEdit *edit, std::function<bool()> refuse)
{
    edit->setMaxLength(14);
    edit->installEventFilter(new KeyFilter(edit, std::move(refuse)));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}
