#pragma once

#include "support/UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// What a person does on a screen beyond typing and pressing keys: a date typed section by
// section, a page opened by its tab, a grid's cell clicked, an action's button clicked. Each
// goes through the widgets' own event handling, as UserInput does.

// A window the program opens: shown and brought to the front, as the window manager does,
// which gives the front back to the window below when it closes.
inline void showWindow(QWidget *window)
{
    struct GiveBack : QObject
    {
        QPointer<QWidget> below;
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && below && below->isVisible())
                QApplication::setActiveWindow(below);
            return false;
        }
    };
    QWidget *below = QApplication::activeWindow();
    if (below && below != window) {
        auto *giveBack = new GiveBack(window);
        giveBack->below = below;
        window->installEventFilter(giveBack);
    }
    window->show();
    QApplication::setActiveWindow(window);
}

// A key pressed where the user is on the screen: the focused control, or the screen itself
// when the focus is elsewhere (F1 to F6, Esc).
inline void pressOnScreen(QWidget *screen, Qt::Key key)
{
    QWidget *at = QApplication::focusWidget();
    UserInput::press(at && screen->isAncestorOf(at) ? at : screen, key);
    // The screen lays itself out again (its toolbar after a page switch, say) before the
    // person's next move.
    QApplication::processEvents();
}

// A date typed into its box digit by digit from the first section, as the user types it, and
// the box left with Tab (its own format: "ddMMyyyy" for a day, "MMyyyy" for a month).
inline void typeDate(QDateTimeEdit *edit, const QDate &date)
{
    UserInput::focus(edit);
    edit->setSelectedSection(edit->sectionAt(0));
    QString digits = date.toString(edit->displayFormat());
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    QTest::keyClicks(edit, digits);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The pages holding `widget` made current, outermost first, as the user opens them by their
// tabs, and the page scrolled to it.
inline void openPageOf(QWidget *widget)
{
    QList<std::pair<QTabWidget *, QWidget *>> path;
    for (QWidget *child = widget; child && child->parentWidget(); child = child->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(child->parentWidget()->parentWidget()))
            if (tabs->indexOf(child) >= 0)
                path.prepend({tabs, child});
    for (const auto &[tabs, page] : path)
        tabs->setCurrentWidget(page);
    // The page is laid out before the person looks at it, and scrolled to the widget.
    QApplication::processEvents();
    for (QWidget *child = widget; child->parentWidget(); child = child->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(child->parentWidget()->parentWidget()))
            if (widget->height() < scroll->viewport()->height()) // a control, not a whole page
                scroll->ensureWidgetVisible(widget);
    QApplication::processEvents();
}

// A click on the button that shows an action, in a toolbar or on its own, as the user clicks it.
inline void clickAction(QAction *action)
{
    QApplication::processEvents(); // the toolbars laid out as the person sees them
    for (QObject *shown : action->associatedObjects()) {
        QWidget *button = nullptr;
        if (auto *bar = qobject_cast<QToolBar *>(shown))
            button = bar->widgetForAction(action);
        else if (auto *tool = qobject_cast<QToolButton *>(shown))
            button = tool->defaultAction() == action ? tool : nullptr;
        if (button && button->isVisible()) {
            UserInput::clickOn(button);
            return;
        }
    }
    ADD_FAILURE() << "no button shows " << action->objectName().toStdString();
}

// A click on a cell of a grid, where the user sees it.
inline void clickCell(QAbstractItemView *grid, const QModelIndex &cell)
{
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

// A click on a row of a grid, on its first column.
inline void clickRow(QAbstractItemView *grid, int row)
{
    clickCell(grid, grid->model()->index(row, 0));
}

// A click in the middle of a column's title.
inline void clickTitle(QHeaderView *header, int column)
{
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A double click on a cell of a grid.
inline void doubleClickCell(QAbstractItemView *grid, const QModelIndex &cell)
{
    grid->scrollTo(cell);
    // What a mouse sends: press and release, then the second press as a double click.
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
}
