#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>

namespace {

const char *const kWholeValue = "selectWholeValue";

const char *const kEmptyDateTakesTyping = "emptyDateTakesTyping";
// The date a box showed when its day began to be typed; while it is set the box shows a month
// of 31 days, so the day's digits are read as in any month.
const char *const kDayTypedOver = "dayTypedOver";
// The day last typed into the box while it has the focus, kept for the month still to come.
const char *const kTypedDay = "typedDay";

QLineEdit *textOf(QDateTimeEdit *edit)
{
    return edit->findChild<QLineEdit *>();
}

bool showsWholeDate(const QDateTimeEdit *edit)
{
    return edit->text() == edit->date().toString(edit->displayFormat());
}

// Sets the box's date without its signals, keeping where the user types.
void setDateQuietly(QDateTimeEdit *edit, const QDate &date)
{
    QLineEdit *text = textOf(edit);
    const int start = text ? text->selectionStart() : -1;
    const int length = text ? int(text->selectedText().size()) : 0;
    const int cursor = text ? text->cursorPosition() : 0;
    {
        const QSignalBlocker quiet(edit);
        edit->setDate(date);
    }
    if (!text)
        return;
    if (start >= 0)
        text->setSelection(start, length);
    else
        text->setCursorPosition(cursor);
}

// Ends the typing of a day: the box goes back to the month it showed, with the typed day, or
// the month's last day until a month that has the typed day is typed (31 over April shows
// 30/04 and becomes 31/01 when 01 is typed as the month). One change signal, of the end date.
void endDayTyping(QDateTimeEdit *edit)
{
    const QDate from = edit->property(kDayTypedOver).toDate();
    edit->setProperty(kDayTypedOver, QVariant());
    {
        const QSignalBlocker quiet(edit);
        edit->interpretText();
    }
    const int day = edit->date().day();
    const QDate end(from.year(), from.month(), std::min(day, from.daysInMonth()));
    edit->setProperty(kTypedDay, day);
    const QDateTimeEdit::Section section = edit->currentSection();
    setDateQuietly(edit, from);
    edit->setDate(end);
    if (edit->hasFocus() && section != QDateTimeEdit::NoSection)
        edit->setSelectedSection(section);
}

// Qt reads a typed day against the month the box shows: over April "31" becomes 30, and over
// February a 3 is taken as the whole day at once ("31122026" gave 03/11/2026). This filter
// lets the day be typed as in a month of 31 days and keeps it for the month typed after it.
// True when the event was handled here.
bool filterDateTyping(QDateTimeEdit *edit, QEvent *event)
{
    if (edit->isReadOnly() || !(edit->displayedSections() & QDateTimeEdit::DaySection)
        || !(edit->displayedSections() & QDateTimeEdit::MonthSection))
        return false;
    const bool typingDay = edit->property(kDayTypedOver).isValid();
    if (event->type() == QEvent::FocusOut) {
        if (typingDay)
            endDayTyping(edit);
        edit->setProperty(kTypedDay, QVariant());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<QKeyEvent *>(event)->text();
    const bool digit = text.size() == 1 && text.at(0).isDigit();
    if (typingDay && !digit) {
        endDayTyping(edit);
        return false;
    }
    if (!digit)
        return false;
    if (edit->property(kEmptyDateTakesTyping).toBool() && edit->date() == edit->minimumDate()) {
        setDateQuietly(edit, QDate::currentDate());
        edit->setSelectedSection(QDateTimeEdit::DaySection);
    }
    if (!typingDay && edit->currentSection() == QDateTimeEdit::DaySection && showsWholeDate(edit)) {
        const QDate shown = edit->date();
        edit->setProperty(kDayTypedOver, shown);
        edit->setProperty(kTypedDay, QVariant());
        if (shown.daysInMonth() < 31)
            setDateQuietly(edit, QDate(shown.year(), 1, shown.day()));
    }
    if (edit->property(kDayTypedOver).isValid()) {
        {
            const QSignalBlocker quiet(edit);
            static_cast<QObject *>(edit)->event(event);
        }
        if (edit->currentSection() != QDateTimeEdit::DaySection)
            endDayTyping(edit);
        return true;
    }
    const int day = edit->property(kTypedDay).toInt();
    if (day == 0)
        return false;
    static_cast<QObject *>(edit)->event(event);
    const QDate now = edit->date();
    const QDate kept(now.year(), now.month(), day);
    if (now.day() != day && kept.isValid() && showsWholeDate(edit)) {
        const QDateTimeEdit::Section section = edit->currentSection();
        edit->setDate(kept);
        edit->setSelectedSection(section);
    }
    return true;
}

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

// A click into a date box chooses a part of it for typing: without one chosen, digits typed at
// the cursor make no date and the box ignores them. Until something is typed into the box since
// it got the focus, a click chooses the day, so the whole date is typed from its start wherever
// the click landed; once typing began, a click chooses the part under the mouse (the year, to
// type another).
const char *const kEnteredByClick = "dateNothingTypedYet";

bool clickIntoDate(QDateTimeEdit *date, QLineEdit *text, QEvent *event)
{
    if (date->isReadOnly())
        return false;
    static_cast<QObject *>(text)->event(event);
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    const bool entering = date->property(kEnteredByClick).toBool();
    if (!text->hasSelectedText() && date->currentSection() != QDateTimeEdit::NoSection)
        date->setSelectedSection(entering ? date->sectionAt(0) : date->currentSection());
    return true;
}

// Whether the user has typed into the box since it got the focus: a click then places the
// cursor for a correction instead of choosing the whole value again.
const char *const kTyped = "entryTyped";

class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

class EntryFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *date = qobject_cast<QDateTimeEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn)
                date->setProperty(kEnteredByClick, true);
            else if (event->type() == QEvent::KeyPress
                     && !static_cast<QKeyEvent *>(event)->text().isEmpty())
                date->setProperty(kEnteredByClick, false);
            return filterDateTyping(date, event);
        }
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
            if (auto *date = qobject_cast<QDateTimeEdit *>(edit->parentWidget()))
                return clickIntoDate(date, edit, event);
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

void typeInUpperCase(QLineEdit *edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void typeIntoEmptyDate(QDateEdit *edit)
{
    edit->setProperty(kEmptyDateTakesTyping, true);
}

} // namespace EntryBehaviour
