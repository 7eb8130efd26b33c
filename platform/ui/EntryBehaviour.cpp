#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

const char *const kWholeValue = "selectWholeValue";

// See typeIntoEmptyDate.
class TypeIntoEmptyDate : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = static_cast<QDateEdit *>(watched);
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (edit->date() != edit->minimumDate() || text.size() != 1 || !text.at(0).isDigit())
            return false;
        {
            const QSignalBlocker quiet(edit);
            edit->setDate(QDate::currentDate());
        }
        edit->setSelectedSection(QDateTimeEdit::DaySection);
        return false;
    }
};

// The first place of a masked box that nothing was typed into; -1 when every place is filled.
int firstEmptyPlace(const QLineEdit *edit)
{
    const QString mask = edit->inputMask();
    if (mask.isEmpty())
        return -1;
    const QChar blank = mask.contains(QLatin1Char(';')) ? mask.at(mask.size() - 1) : QChar(' ');
    return int(edit->displayText().indexOf(blank));
}

// A box marked so, or one that shows its value against its right edge: the program's amounts
// and quantities (the sale's lines, the stock screens, the purchase orders).
bool wholeValue(const QLineEdit *edit)
{
    return edit->inputMask().isEmpty() && !edit->isReadOnly()
           && (edit->property(kWholeValue).toBool() || (edit->alignment() & Qt::AlignRight));
}

// Puts the cursor where typing should start: the whole value of a box that holds one chosen
// when entering it; a masked box at its first empty place, or at its start when it is full
// (a code shown as zeros, a date to correct), where typing overwrites it.
void placeCursor(QLineEdit *edit, bool entering)
{
    if (wholeValue(edit)) {
        if (entering)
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

// Whether the user has typed into the box since it got the focus: a click then places the
// cursor for a correction instead of choosing the whole value again.
const char *const kTyped = "entryTyped";

class EntryFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The window coming back to the front keeps the box as the user left it; a click
            // is settled when the button comes up (the press places the cursor).
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                break;
            edit->setProperty(kTyped, false);
            if (reason != Qt::MouseFocusReason)
                placeCursor(edit, true);
            break;
        }
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
                edit->setProperty(kTyped, true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                break;
            // The box handles the button first (the press puts the cursor under the mouse, the
            // release ends a drag that selects text), then the cursor goes where typing starts.
            // Both do it: the focus leaving the previous box may run a handler whose events let
            // the release come before the press is done.
            static_cast<QObject *>(edit)->event(event);
            if (!edit->hasSelectedText())
                placeCursor(edit, !edit->property(kTyped).toBool());
            return true;
        }
        default:
            break;
        }
        return false;
    }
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

void typeIntoEmptyDate(QDateEdit *edit)
{
    edit->installEventFilter(new TypeIntoEmptyDate(edit));
}

} // namespace EntryBehaviour
