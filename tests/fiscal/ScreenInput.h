#pragma once

#include "support/UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QTextDocument>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// What the nota screens' tests need beyond tests/support/UserInput.h: a choice from a combo's
// list, text with accents, a date typed digit by digit, a tab opened, a link, a grid's cell and
// an action's button clicked, all through the widgets' own event handling.
namespace FiscalInput {

// Opens the combo's list with Alt+Down, moves to row `index` and takes it with Enter, which is
// what makes the combo say "activated" (a choice the user made).
inline void choose(QComboBox *combo, int index)
{
    ASSERT_GE(index, 0);
    UserInput::press(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = combo->view();
    list->setCurrentIndex(combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex()));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), index);
}

inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    choose(combo, index);
}

// Typed at the end of what `box` holds, character by character; letters a US keyboard lacks
// (ç, á...) come as a keyboard layout sends them, a key event with the character as its text.
// (QTest::keyClicks stops the program on them.)
inline void typeText(QWidget *box, const QString &text)
{
    UserInput::focus(box);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A date typed digit by digit from the day on, then left with Tab.
inline void typeDate(QDateEdit *edit, const QDate &date)
{
    UserInput::focus(edit);
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit, date.toString("ddMMyyyy"));
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Opens the tabs that hold `widget`, outermost first, as the user clicks their titles; tab sets
// whose titles are not shown (pages the screen switches itself) are left alone.
inline void openTabsOf(QWidget *widget)
{
    QList<std::pair<QTabWidget *, QWidget *>> tabs;
    for (QWidget *page = widget; page && page->parentWidget(); page = page->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        auto *set = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (set && set->indexOf(page) >= 0)
            tabs.prepend({set, page});
    }
    for (const auto &[set, page] : tabs) {
        if (set->tabBar()->isVisible() && set->currentWidget() != page) {
            EXPECT_TRUE(set->isTabVisible(set->indexOf(page)) && set->isTabEnabled(set->indexOf(page)))
                << "the tab of " << widget->objectName().toStdString() << " is not offered";
            set->setCurrentWidget(page);
        }
    }
}

// A click on a button on whatever tab holds it, the tab opened first.
inline void clickOnItsTab(QWidget *button)
{
    openTabsOf(button);
    UserInput::clickOn(button);
}

// A click on the link a label shows, in the middle of its words.
inline void clickLink(QLabel *label)
{
    QTextDocument words;
    words.setHtml(label->text());
    const int width = label->fontMetrics().horizontalAdvance(words.toPlainText());
    const QRect inside = label->contentsRect();
    int x = inside.left() + label->margin() + width / 2;
    if (label->alignment() & Qt::AlignHCenter)
        x = inside.center().x();
    else if (label->alignment() & Qt::AlignRight)
        x = inside.right() - label->margin() - width / 2;
    const QPoint where(x, inside.center().y());
    QWidget *window = label->window();
    EXPECT_TRUE(label->isVisible() && window->childAt(label->mapTo(window, where)) == label)
        << "a click on " << label->objectName().toStdString() << " would not land on it";
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, where);
}

// A click on the cell of a grid, where the user sees it (its tab opened first).
inline void clickCell(QAbstractItemView *grid, int row, int column)
{
    openTabsOf(grid);
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    const QRect where = grid->visualRect(cell);
    ASSERT_TRUE(grid->isVisible() && where.isValid() && grid->viewport()->rect().contains(where.center()))
        << "row " << row << " column " << column << " is not shown";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, where.center());
}

// A key pressed where the focus is on `screen` (the screen itself when none of its boxes holds
// it), as a function key is.
inline void press(QWidget *screen, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    UserInput::press(focus && screen->isAncestorOf(focus) ? focus : screen, key);
}

// A click on the tool button of `window` that shows `action` (its tab opened first), as the
// user reaches an action that has a button and no key.
inline void clickButtonOf(QWidget *window, QAction *action)
{
    for (QToolButton *b : window->findChildren<QToolButton *>()) {
        if (b->defaultAction() == action && !b->isHidden()) {
            clickOnItsTab(b);
            return;
        }
    }
    ADD_FAILURE() << "no shown button for " << action->objectName().toStdString();
}

} // namespace FiscalInput
