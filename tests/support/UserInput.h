#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A screen driven as a person drives it: keys and clicks go through the widgets' own event
// handling and the screen's event filters, so a handler that is written but never wired to its
// key, its box or its button fails the test that uses it. Calling the handler, or setting a
// box's text, would pass either way.
namespace UserInput {

// The focus in `widget`, as a click or Tab would put it: the widget's window is made the active
// one first, because only the active window's widgets get focus events (and with them the
// handlers that run on leaving a box).
// A dialog opened over a screen counts as active through its parent, and a platform without a
// window manager may not hand activation over: the application is told which window the
// user is in when asking the platform is not enough.
inline void focus(QWidget *widget)
{
    QApplication::processEvents();
    QWidget *window = widget->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window) || QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }
    widget->setFocus(Qt::OtherFocusReason);
}

// The keys of `text`, one by one, into the widget that has them: a character beyond ASCII
// (an accent, "ç") as the key event a keyboard layout makes for it.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Types `text` into the box over what it holds, as select-all and typing would.
inline void type(QWidget *box, const QString &text)
{
    focus(box);
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
    }
    typeKeys(box, text);
}

// Types `text` and leaves the box with Tab.
inline void typeAndLeave(QWidget *box, const QString &text)
{
    type(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// What a barcode scanner does: the code's characters, then Enter.
inline void scan(QWidget *box, const QString &code)
{
    type(box, code);
    QTest::keyClick(box, Qt::Key_Return);
}

// A key pressed while `widget` has the focus (a function key, Delete, Esc...).
inline void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    focus(widget);
    QTest::keyClick(widget, key, modifiers);
}

// A left click on `widget`, which must be where the mouse lands: shown, and not covered by
// another widget of its window. A button is clicked in its middle; a check box or an option
// on its mark (the middle of a wide one is empty space that takes no click).
inline void clickOn(QWidget *widget)
{
    QApplication::processEvents(); // a bar shown again lays its buttons out when idle
    // Out of sight in a page that scrolls, it is scrolled to first, as the user would.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(widget);
            QApplication::processEvents();
        }
    }
    QPoint at = widget->rect().center();
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        if (qobject_cast<QCheckBox *>(button))
            at = button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
        else if (qobject_cast<QRadioButton *>(button))
            at = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    }
    QWidget *window = widget->window();
    QWidget *under = window->childAt(widget->mapTo(window, at));
    EXPECT_TRUE(widget->isVisible() && (under == widget || widget->isAncestorOf(under)))
        << "a click on " << widget->objectName().toStdString() << " would land on "
        << (under ? under->metaObject()->className() + (" " + under->objectName().toStdString())
                  : std::string("nothing"));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace UserInput
