#pragma once

#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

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
inline void activate(QWidget *window)
{
    QApplication::processEvents();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window) || QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }
}

inline void focus(QWidget *widget)
{
    activate(widget->window());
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

// What a barcode scanner does where the user left the focus: the code's characters sent one by
// one to the control that has the focus, the event loop running between them as it does between
// the scanner's keys, then Enter. Nothing is chosen first: the box must take the scan over what
// it holds by itself.
inline void scanHere(const QString &code)
{
    QApplication::processEvents();
    for (const QChar c : code + QLatin1Char('\r')) {
        QWidget *w = QApplication::focusWidget();
        ASSERT_TRUE(w) << "no control has the focus for the scanner";
        if (c == QLatin1Char('\r'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, char(c.unicode()));
        QApplication::processEvents();
    }
}

// A key pressed where the focus is, the event loop running after it.
inline void pressHere(Qt::Key key)
{
    QApplication::processEvents();
    QWidget *w = QApplication::focusWidget();
    ASSERT_TRUE(w) << "no control has the focus for the key";
    QTest::keyClick(w, key);
    QApplication::processEvents();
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


// Types `text` at the end of what the box holds.
inline void typeText(QWidget *box, const QString &text)
{
    focus(box);
    typeKeys(box, text);
}


// Opens the combo's list with Alt+Down, walks to row `index` with the arrow keys and takes it
// with Enter, which is what makes the combo say "activated" (a choice the user made).
inline void choose(QComboBox *combo, int index)
{
    ASSERT_GE(index, 0);
    // The box left for the combo runs its exit check before the user's next key, and the
    // screen is active again after whatever window that check opened and closed.
    focus(combo);
    QApplication::processEvents();
    activate(combo->window());
    ASSERT_EQ(QApplication::focusWidget(), combo)
        << "the focus did not stay in " << combo->objectName().toStdString();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents(); // the list is up before the user walks it
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(list->isVisible()) << "the list of " << combo->objectName().toStdString() << " did not open";
    QTest::keyClick(list, Qt::Key_Home);
    for (int step = 0; step < combo->count() && list->currentIndex().row() < index; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), index) << combo->objectName().toStdString();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), index);
    QApplication::processEvents(); // the list closed and the screen active again
}

inline void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    choose(combo, index);
}

// The digits of `shown` (a date or time as the box shows it) typed into the box from its first
// section, as the user types them, and the box left with Tab.
inline void typeDigitsOf(QDateTimeEdit *edit, QString shown)
{
    focus(edit);
    edit->setSelectedSection(edit->sectionAt(0));
    shown.removeIf([](QChar c) { return !c.isDigit(); });
    QTest::keyClicks(edit, shown);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A date typed into its box digit by digit (its own format: "ddMMyyyy" for a day, "MMyyyy"
// for a month), and the box left with Tab.
inline void typeDate(QDateTimeEdit *edit, const QDate &date)
{
    typeDigitsOf(edit, date.toString(edit->displayFormat()));
}

// A date typed as a person who clicks into its box does: a click where the mouse lands on the
// box's text (its middle), the date's digits, then Tab.
inline void clickAndTypeDate(QDateTimeEdit *edit, const QDate &date)
{
    activate(edit->window());
    auto *text = edit->findChild<QLineEdit *>();
    EXPECT_TRUE(text) << "no text in the date box " << edit->objectName().toStdString();
    if (!text)
        return;
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());
    QString digits = date.toString(edit->displayFormat());
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    QTest::keyClicks(edit, digits);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// A click on the title of `page` in its tab set.
inline void clickTab(QTabWidget *tabs, QWidget *page)
{
    QTabBar *bar = tabs->tabBar();
    const int index = tabs->indexOf(page);
    ASSERT_TRUE(bar->isVisible() && index >= 0 && bar->isTabVisible(index))
        << "the tab of " << page->objectName().toStdString() << " is not shown";
    // Tabs past the bar's end come into view through its scroll arrows.
    for (int step = 0; step < tabs->count() && !bar->rect().contains(bar->tabRect(index)); ++step) {
        const bool right = bar->tabRect(index).left() > 0;
        for (auto *arrow : bar->findChildren<QToolButton *>()) {
            if (arrow->isVisible() && arrow->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow))
                clickOn(arrow);
        }
    }
    ASSERT_TRUE(bar->rect().contains(bar->tabRect(index).center()))
        << "the tab of " << page->objectName().toStdString() << " is not in view";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    ASSERT_EQ(tabs->currentWidget(), page) << "the tab of " << page->objectName().toStdString() << " did not open";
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
            clickTab(set, page);
        }
    }
}

// A click on a button on whatever tab holds it, the tab opened first.
inline void clickOnItsTab(QWidget *button)
{
    openTabsOf(button);
    clickOn(button);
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
        << "row " << row << " column " << column << " of " << grid->objectName().toStdString()
        << " is not shown (grid " << (grid->isVisible() ? "shown" : "hidden") << ", cell at "
        << where.x() << "," << where.y() << " " << where.width() << "x" << where.height()
        << " in a view of " << grid->viewport()->width() << "x" << grid->viewport()->height() << ")";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, where.center());
}

// A value typed into the cell of a grid's column as the user does: a click on the cell, the
// first key opens its editor (a blank when the cell is to be emptied), the rest is typed and
// Enter writes it.
inline void typeInCell(DataGrid *grid, int row, const QString &field, const QString &text)
{
    const int column = grid->dataModel()->columnOf(field);
    ASSERT_GE(column, 0) << grid->objectName().toStdString() << " shows no " << field.toStdString();
    // The dialog a test hook shows is the window the user is in.
    QApplication::setActiveWindow(grid->window());
    focus(grid);
    clickCell(grid, row, column);
    QTest::keyClicks(grid, text.isEmpty() ? QStringLiteral(" ") : text.left(1));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor))
        << "the cell " << field.toStdString() << " of " << grid->objectName().toStdString()
        << " takes no typing";
    type(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid writes the cell once the key is done with, as the next thing the user does
    // would find it.
    QApplication::processEvents();
}

// A key pressed where the focus is on `screen` (the screen itself when none of its boxes holds
// it), as a function key is.
inline void pressOnScreen(QWidget *screen, Qt::Key key)
{
    activate(screen->window());
    QWidget *focused = QApplication::focusWidget();
    press(focused && (focused == screen || screen->isAncestorOf(focused)) ? focused : screen, key);
    // The screen lays itself out again (its toolbar after a page switch) before the next move.
    QApplication::processEvents();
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

// The pages holding `widget` made current, outermost first, as the user opens them by their
// tabs, and the page scrolled to it.
inline void openPageOf(QWidget *widget)
{
    QList<std::pair<QTabWidget *, QWidget *>> path;
    for (QWidget *child = widget; child && child->parentWidget(); child = child->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(child->parentWidget()->parentWidget()))
            if (tabs->indexOf(child) >= 0)
                path.prepend({tabs, child});
    for (const auto &[tabs, page] : path) {
        // A tab the user sees is clicked; a set whose tabs the screen hides is switched by the
        // screen itself (F4, Incluir...), which the test's earlier steps stand for.
        if (tabs->tabBar()->isVisible() && tabs->currentWidget() != page)
            clickTab(tabs, page);
        else
            tabs->setCurrentWidget(page);
    }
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
            clickOn(button);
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

// The entry of a list that stands for `key` (a look-up list keeps each entry's key beside its
// text), chosen as choose does: the test names the row by its key, the user by where it is.
inline void chooseKey(QComboBox *combo, const QVariant &key)
{
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (combo->itemData(i).toString().trimmed() == key.toString().trimmed())
            index = i;
    ASSERT_GE(index, 0) << "no entry of key " << key.toString().toStdString() << " in "
                        << combo->objectName().toStdString();
    choose(combo, index);
}

// A click on `entry` in the open `menu` of `owner`: false (the test failed, the menu closed)
// when the menu does not offer it, shown and enabled.
inline bool clickEntryOf(QMenu *menu, QWidget *owner, QAction *entry)
{
    const QRect where = menu->actionGeometry(entry);
    if (!menu->actions().contains(entry) || !entry->isVisible() || !entry->isEnabled()
        || where.isEmpty()) {
        ADD_FAILURE() << "the menu of " << owner->objectName().toStdString() << " offers no "
                      << entry->text().toStdString();
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, where.center());
    return true;
}

// A right click on `widget` (its tab opened first; in the middle of what it shows, or at `at`)
// and a click on `entry` in the context menu that opens: the entry must be in the menu, shown
// and enabled.
inline void chooseInContextMenu(QWidget *widget, QAction *entry, QPoint at = QPoint(-1, -1))
{
    openTabsOf(widget);
    auto *scroll = qobject_cast<QAbstractScrollArea *>(widget);
    QWidget *target = scroll ? scroll->viewport() : widget;
    if (at == QPoint(-1, -1))
        at = target->rect().center();
    activate(widget->window());
    QWidget *window = target->window();
    QWidget *under = window->childAt(target->mapTo(window, at));
    EXPECT_TRUE(target->isVisible() && (under == target || target->isAncestorOf(under)))
        << "a right click on " << widget->objectName().toStdString() << " would not land on it";
    bool chosen = false;
    QTimer::singleShot(0, widget, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no context menu opened on " << widget->objectName().toStdString();
            return;
        }
        chosen = clickEntryOf(menu, widget, entry);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QApplication::processEvents();
    EXPECT_TRUE(chosen) << entry->objectName().toStdString();
}

// A click on `button` (its tab opened first) and a click on `entry` in the menu that opens: the
// button's own drop-down, or the menu the screen shows for the click. The entry must be in the
// menu, shown and enabled. A drop-down holds the button's click until it closes, so the entry's
// click is set up before the button is clicked, and made once a menu is up.
inline void chooseInButtonMenu(QWidget *button, QAction *entry)
{
    ASSERT_TRUE(button && entry);
    bool chosen = false, refused = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, button, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || chosen || refused)
            return;
        watch.stop();
        chosen = clickEntryOf(menu, button, entry);
        refused = !chosen;
    });
    watch.start();
    clickOnItsTab(button);
    // A menu the screen pops up without waiting is up once the click is handled.
    if (!QTest::qWaitFor([&] { return chosen || refused; }, 2000))
        ADD_FAILURE() << "no menu opened on " << button->objectName().toStdString();
    watch.stop();
    QApplication::processEvents();
}

// Types `text` over what a box that is no single line holds (a spin box, a memo): its text
// selected with Ctrl+A, as the user selects it, then the keys (a new line as Enter). The box
// keeps the focus.
inline void typeOver(QWidget *box, const QString &text)
{
    focus(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        typeKeys(box, lines[i]);
    }
}

// A time typed into its box digit by digit (its own format: "HHmmss" for "HH:mm:ss"), and the
// box left with Tab.
inline void typeTime(QDateTimeEdit *edit, const QTime &time)
{
    typeDigitsOf(edit, time.toString(edit->displayFormat()));
}

// Text pasted over what the box holds (Ctrl+A, then Ctrl+V), as a user brings in what no key
// types: a broken character copied from elsewhere, a whole page of text. The clipboard is
// given back as it was.
inline void paste(QWidget *box, const QString &text)
{
    QClipboard *clipboard = QApplication::clipboard();
    const QString before = clipboard->text();
    clipboard->setText(text);
    focus(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    clipboard->setText(before);
}

// A screen opened as one screen opens another (not through the ribbon): a dialog run modally
// through the program's modal runner, anything else shown. Answers whether it came up; a
// dialog that does is closed at once, so a test of a screen that should stay closed fails
// instead of waiting on it.
inline bool opensAsAScreenOpensIt(QWidget *screen)
{
    auto *dialog = qobject_cast<QDialog *>(screen);
    if (!dialog) {
        screen->show();
        return !screen->isHidden();
    }
    bool cameUp = false;
    QPointer<QDialog> guard(dialog);
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (guard && guard->isVisible()) {
            cameUp = true;
            guard->reject();
        }
    });
    close.start(50);
    const ModalRunner::Runner previous = ModalRunner::setRunner({});
    ModalRunner::exec(dialog);
    ModalRunner::setRunner(previous);
    return cameUp;
}

} // namespace UserInput
