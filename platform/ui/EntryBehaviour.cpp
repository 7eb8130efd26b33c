#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

const char *const kWholeValue = "selectWholeValue";

// The first place of a masked box that nothing was typed into; -1 when every place is filled.
int firstEmptyPlace(const QLineEdit *edit)
{
    const QString mask = edit->inputMask();
    if (mask.isEmpty())
        return -1;
    const QChar blank = mask.contains(QLatin1Char(';')) ? mask.at(mask.size() - 1) : QChar(' ');
    return int(edit->displayText().indexOf(blank));
}

bool wholeValue(const QLineEdit *edit)
{
    return edit->inputMask().isEmpty() && edit->property(kWholeValue).toBool()
           && !edit->isReadOnly();
}

// Puts the cursor where typing should start. Entering a masked box that is full (a code
// shown as zeros, a date to correct) starts at its first place, where typing overwrites it.
void placeCursor(QLineEdit *edit, bool entering)
{
    if (wholeValue(edit)) {
        edit->selectAll();
        return;
    }
    if (edit->inputMask().isEmpty())
        return;
    const int empty = firstEmptyPlace(edit);
    if (empty < 0) {
        if (entering)
            edit->setCursorPosition(0);
    } else if (entering || edit->cursorPosition() > empty) {
        edit->setCursorPosition(empty);
    }
}

class EntryFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A click is settled when the button comes up (the press places the cursor); the
            // window coming back to the front keeps the box as the user left it.
            if (edit && reason == Qt::MouseFocusReason)
                m_clickedToEnter = edit;
            else if (edit && reason != Qt::ActiveWindowFocusReason
                     && reason != Qt::PopupFocusReason)
                placeCursor(edit, true);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            if (!edit || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                break;
            const bool entering = m_clickedToEnter == edit;
            m_clickedToEnter = nullptr;
            // The box handles the release first (the end of a drag that selects text).
            static_cast<QObject *>(edit)->event(event);
            if (!edit->hasSelectedText() && (entering || !wholeValue(edit)))
                placeCursor(edit, entering);
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QLineEdit> m_clickedToEnter;
};

} // namespace

namespace EntryBehaviour {

void install()
{
    static QPointer<EntryFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new EntryFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

void selectWholeValue(QLineEdit *edit)
{
    edit->setProperty(kWholeValue, true);
}

} // namespace EntryBehaviour
