#pragma once

#include <QAbstractButton>
#include <QLineEdit>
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
inline void focus(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the screen never became active";
    }
    widget->setFocus(Qt::OtherFocusReason);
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
    QTest::keyClicks(box, text);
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

// A left click in the middle of `widget`, which must be where the mouse lands: shown, and not
// covered by another widget of its window.
inline void clickOn(QWidget *widget)
{
    const QPoint middle = widget->rect().center();
    QWidget *window = widget->window();
    QWidget *under = window->childAt(widget->mapTo(window, middle));
    EXPECT_TRUE(widget->isVisible() && (under == widget || widget->isAncestorOf(under)))
        << "a click on " << widget->objectName().toStdString() << " would not land on it";
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, middle);
}

} // namespace UserInput
