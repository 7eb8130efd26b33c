#include "platform/ui/EntryBehaviour.h"

#include "platform/Format.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

// A caption as a message quotes it: without the accelerator mark, the colon and the blanks.
QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text = text.left(text.size() - 1).trimmed();
    return text;
}

bool layoutHolds(QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && layoutHolds(item->layout(), w)))
            return true;
    }
    return false;
}

QString labelTextOf(QLayoutItem *item)
{
    if (!item)
        return {};
    if (auto *label = qobject_cast<QLabel *>(item->widget()))
        return label->text();
    if (item->layout() && item->layout()->count() > 0)
        return labelTextOf(item->layout()->itemAt(0));
    return {};
}

// The text that names a control on its screen: its own (a check box, a group), the label
// whose buddy it is, or the label laid out before it (on its left, else above it).
QString captionOf(QWidget *w)
{
    if (auto *box = qobject_cast<QAbstractButton *>(w))
        return plainCaption(box->text());
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return plainCaption(group->title());
    for (QLabel *label : w->window()->findChildren<QLabel *>())
        if (label->buddy() == w)
            return plainCaption(label->text());
    // The innermost layout that holds the control, and the control's place in it.
    QLayout *layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
    while (layout) {
        QLayout *inner = nullptr;
        int index = -1;
        for (int i = 0; i < layout->count() && index < 0; ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget() == w)
                index = i;
            else if (item->layout() && layoutHolds(item->layout(), w))
                inner = item->layout(), index = i;
        }
        if (index < 0)
            return {};
        QString text;
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            text = labelTextOf(column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr);
            if (text.isEmpty() && row > 0)
                text = labelTextOf(grid->itemAtPosition(row - 1, column));
        } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(w)))
                text = label->text();
        } else if (index > 0) {
            text = labelTextOf(layout->itemAt(index - 1));
        }
        if (!text.isEmpty())
            return plainCaption(text);
        // A control inside a row of its own (a box and its button) is named where the row is.
        if (!inner)
            return {};
        const QString outer = [&] {
            if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
                return labelTextOf(column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr);
            }
            return index > 0 ? labelTextOf(layout->itemAt(index - 1)) : QString();
        }();
        if (!outer.isEmpty())
            return plainCaption(outer);
        layout = inner;
    }
    return {};
}


// A box that takes a typed number, the column it fits, and the text it gives a refused one
// back.
const char *const kTypedNumber = "typedNumber";
const char *const kNumberPrecision = "typedNumberPrecision";
const char *const kNumberScale = "typedNumberScale";
const char *const kAcceptedText = "typedNumberAccepted";
const char *const kNumberField = "typedNumberField";
// The range a box kept within one (typedNumberWithin) takes.
const char *const kNumberBottom = "typedNumberBottom";
const char *const kNumberTop = "typedNumberTop";
// The decimals the box keeps (typedNumberWithin); none set: as many as are typed.
const char *const kNumberDecimals = "typedNumberDecimals";
// A box of whole numbers whose accepted text is written back as its plain digits ("1.234" as
// 1234), for the screen that reads it as digits.
const char *const kNumberPlain = "typedNumberPlain";

// Writes an accepted number back as plain digits, where the box asks for it; digits typed alone
// stay as typed (a series "001" keeps its zeros).
void writePlain(QLineEdit *edit)
{
    if (!edit->property(kNumberPlain).toBool())
        return;
    static const QRegularExpression digits(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (digits.match(edit->text()).hasMatch())
        return;
    const Format::TypedNumber n = Format::readTypedNumber(edit->text());
    if (n.reading != Format::TypedNumber::Number)
        return;
    const QString plain = QString::number(qint64(std::llround(n.value)));
    if (plain != edit->text())
        edit->setText(plain);
}

// The spin box whose text the line edit is, or nullptr.
QAbstractSpinBox *spinOf(const QLineEdit *edit)
{
    return qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
}

// A spin box's range and decimals, read when its text is judged (a screen may set them late).
void spinLimits(const QAbstractSpinBox *box, double *bottom, double *top, int *decimals)
{
    if (auto *real = qobject_cast<const QDoubleSpinBox *>(box)) {
        *bottom = real->minimum(), *top = real->maximum(), *decimals = real->decimals();
    } else if (auto *whole = qobject_cast<const QSpinBox *>(box)) {
        *bottom = whole->minimum(), *top = whole->maximum(), *decimals = 0;
    }
}

// The keys that would take a typed number on: to the next box, or to an action that reads it.
bool takesTheNumberOn(const QKeyEvent *key)
{
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab)
        return true;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return true;
    // A caption's accelerator (Alt+letter) presses its button or moves to its box.
    return (key->modifiers() & Qt::AltModifier)
           && ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9));
}

// What the user is told about the box's text; empty when the box may be left with it.
QString typedNumberRefusal(const QLineEdit *edit)
{
    QAbstractSpinBox *spin = spinOf(edit);
    const QWidget *box = spin ? static_cast<const QWidget *>(spin) : edit;
    if (edit->isReadOnly() || !box->isEnabled() || edit->text().trimmed().isEmpty())
        return QString();
    QString field = edit->property(kNumberField).toString();
    if (field.isEmpty()) {
        if (auto *decimal = qobject_cast<const DecimalEdit *>(edit))
            field = decimal->fieldName();
    }
    if (field.isEmpty())
        field = box->accessibleName();
    if (field.isEmpty())
        field = captionOf(const_cast<QWidget *>(box));
    if (field.isEmpty())
        field = box->objectName();
    QString refusal = Format::typedNumberRefusal(field, edit->text(),
                                                 edit->property(kNumberPrecision).toInt(),
                                                 edit->property(kNumberScale).toInt());
    if (!refusal.isEmpty())
        return refusal;
    QVariant bottom = edit->property(kNumberBottom), top = edit->property(kNumberTop),
             decimals = edit->property(kNumberDecimals);
    if (spin) {
        double low = 0, high = 0;
        int places = 0;
        spinLimits(spin, &low, &high, &places);
        bottom = low, top = high, decimals = places;
    }
    if (decimals.isValid())
        refusal = Format::typedDecimalsRefusal(field, edit->text(), decimals.toInt());
    if (!refusal.isEmpty() || !bottom.isValid() || !top.isValid())
        return refusal;
    // A number outside the box's range is not taken either (a rate of 120 %).
    const double v = Format::typedValue(edit->text());
    if (v >= bottom.toDouble() && v <= top.toDouble())
        return QString();
    const QString pattern = decimals.isValid() && decimals.toInt() == 0
                                ? QStringLiteral("#,##0")
                                : QStringLiteral("#,##0.00");
    return QStringLiteral("O valor informado em \"%1\" deve estar entre %2 e %3: %4")
        .arg(field, Format::formatFloat(pattern, bottom.toDouble()),
             Format::formatFloat(pattern, top.toDouble()), edit->text().trimmed());
}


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

// Drops the characters a box does not take, typed or pasted, with a beep.
class CharacterFilter : public QValidator
{
public:
    CharacterFilter(std::function<bool(QChar)> takes, QObject *parent)
        : QValidator(parent), m_takes(std::move(takes))
    {
    }

    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (m_takes(input[i]))
                kept += input[i];
            else if (i < pos)
                --cursor;
        }
        if (kept.size() != input.size()) {
            QApplication::beep();
            input = kept;
            pos = cursor;
        }
        return Acceptable;
    }

private:
    std::function<bool(QChar)> m_takes;
};

// Drops Backspace in a box whose value is only ever typed anew, with a beep.
class NoBackspace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Backspace)
            return QObject::eventFilter(watched, event);
        QApplication::beep();
        return true;
    }
};

// Whether the focus coming to a box enters it (a click, a Tab, a handler, or its window opening
// on it), as opposed to its window coming back to the front or a list closing over it.
const char *const kEnteredBefore = "entryEnteredBefore";

bool entersBox(QWidget *box, const QFocusEvent *event)
{
    const bool before = box->property(kEnteredBefore).toBool();
    box->setProperty(kEnteredBefore, true);
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::PopupFocusReason && (reason != Qt::ActiveWindowFocusReason || !before);
}

class EntryFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_clickRefused && swallowRefusedClick(watched, event))
            return true;
        if (auto *date = qobject_cast<QDateTimeEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn)
                date->setProperty(kEnteredByClick, true);
            else if (event->type() == QEvent::KeyPress
                     && !static_cast<QKeyEvent *>(event)->text().isEmpty())
                date->setProperty(kEnteredByClick, false);
            return filterDateTyping(date, event);
        }
        if (!qobject_cast<QAbstractSpinBox *>(watched) && !qobject_cast<QLineEdit *>(watched))
            return false;
        const bool entering = event->type() == QEvent::FocusIn
                              && entersBox(static_cast<QWidget *>(watched),
                                           static_cast<QFocusEvent *>(event));
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(watched)) {
            // A spin box's keys and focus come to it, not to the line edit that holds its text.
            auto *text = spin->findChild<QLineEdit *>();
            if (!spin->property(kTypedNumber).toBool() || !text)
                return false;
            if (filterTypedNumber(text, event, entering))
                return true;
            // Its value is chosen however the focus came (Qt chooses it for Tab alone), so
            // what is typed replaces it; a click chooses it when the button comes up.
            if (!entering || static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                return false;
            static_cast<QObject *>(spin)->event(event);
            spin->selectAll();
            return true;
        }
        auto *edit = static_cast<QLineEdit *>(watched);
        if (edit->property(kTypedNumber).toBool() && !spinOf(edit)
            && filterTypedNumber(edit, event, entering))
            return true;
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The window coming back to the front keeps the box as the user left it; a click
            // is settled when the button comes up (the press places the cursor).
            if (!entering)
                break;
            edit->setProperty(kTyped, false);
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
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

private:
    // A typed number that cannot be read stays where it was typed. True when the event was
    // taken here.
    bool filterTypedNumber(QLineEdit *edit, QEvent *event, bool entering)
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (entering)
                EntryBehaviour::keepAsAccepted(edit);
            return false;
        case QEvent::ShortcutOverride:
            // The key is kept from the actions (a function key saves, Alt+letter confirms) and
            // comes to the box, where it is refused.
            if (takesTheNumberOn(static_cast<QKeyEvent *>(event))
                && !typedNumberRefusal(edit).isEmpty()) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress: {
            if (!takesTheNumberOn(static_cast<QKeyEvent *>(event)))
                return false;
            const QString why = typedNumberRefusal(edit);
            if (why.isEmpty()) {
                writePlain(edit);
                return false;
            }
            event->accept();
            giveBack(edit, why);
            return true;
        }
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The window giving way to another (a message, a list opened) is not the box left;
            // nor is a screen closing or retiring its controls.
            const QWidget *to = QApplication::focusWidget();
            const QWidget *box = spinOf(edit) ? static_cast<QWidget *>(spinOf(edit)) : edit;
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
                || (to && to->window()->windowType() == Qt::Popup) || box->signalsBlocked()
                || !edit->isVisible() || !edit->window()->isActiveWindow())
                return false;
            const QString why = typedNumberRefusal(edit);
            if (why.isEmpty()) {
                writePlain(edit);
                return false;
            }
            // The click that took the focus away is not a click on what it landed on: the
            // button it pressed would read the box as the user left it.
            m_clickRefused = reason == Qt::MouseFocusReason;
            giveBack(edit, why);
            QTimer::singleShot(0, this, [this] { m_clickRefused = false; });
            return true;
        }
        default:
            return false;
        }
    }

    static void giveBack(QLineEdit *edit, const QString &why)
    {
        // Whoever keeps what is typed (a field binding) takes the number given back too.
        const QVariant accepted = edit->property(kAcceptedText);
        if (accepted.isValid() && accepted.toString() != edit->text()) {
            edit->setText(accepted.toString());
            emit edit->textEdited(edit->text());
        }
        EntryBehaviour::refuse(edit, why);
    }

    // The press reaches no widget; its release then finds no button down and clicks nothing.
    static bool swallowRefusedClick(QObject *watched, QEvent *event)
    {
        return (event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::MouseButtonDblClick)
               && watched->isWidgetType();
    }

    bool m_clickRefused = false;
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

void typedNumber(QLineEdit *edit, int precision, int scale, const QString &field)
{
    selectWholeValue(edit);
    edit->setProperty(kTypedNumber, true);
    edit->setProperty(kNumberPrecision, precision);
    edit->setProperty(kNumberScale, scale);
    edit->setProperty(kNumberField, field);
    keepAsAccepted(edit);
}

void typedNumberWithin(QLineEdit *edit, double bottom, double top, int decimals)
{
    typedNumber(edit, edit->property(kNumberPrecision).toInt(),
                edit->property(kNumberScale).toInt(), edit->property(kNumberField).toString());
    edit->setProperty(kNumberBottom, bottom);
    edit->setProperty(kNumberTop, top);
    edit->setProperty(kNumberDecimals, decimals);
}

void typedWholeNumber(QLineEdit *edit, qint64 bottom, qint64 top)
{
    typedNumberWithin(edit, double(bottom), double(top), 0);
    edit->setProperty(kNumberPlain, true);
}

void typedNumber(QAbstractSpinBox *box)
{
    box->setProperty(kTypedNumber, true);
    if (auto *text = box->findChild<QLineEdit *>()) {
        selectWholeValue(text);
        text->setProperty(kTypedNumber, true);
        keepAsAccepted(text);
    }
}

void keepAsAccepted(QLineEdit *edit)
{
    if (::typedNumberRefusal(edit).isEmpty())
        edit->setProperty(kAcceptedText, edit->text());
}

void refuse(QLineEdit *edit, const QString &message)
{
    if (!edit->hasFocus() && edit->isVisible() && edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    Messages::warning(QStringLiteral("Atenção...\n") + message);
}

QString caption(QWidget *control)
{
    return captionOf(control);
}

void takeOnly(QLineEdit *edit, std::function<bool(QChar)> takes, bool backspace)
{
    edit->setValidator(new CharacterFilter(std::move(takes), edit));
    if (!backspace)
        dropBackspace(edit);
}

void dropBackspace(QLineEdit *edit)
{
    edit->installEventFilter(new NoBackspace(edit));
}

bool typesCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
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
