#pragma once

#include "Desktop.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// The real program on its own database file, started as a shop starts it (scripts/run: the
// database made by brenta-db beside the settings, the wait-screen helper beside the program),
// driven on an X display by key presses and clicks. Every step checks that no message box
// the scenario did not expect has come up; a step that fails leaves a screenshot.
class Scenario
{
public:
    Scenario();
    ~Scenario();

    // Makes the program folder and the database and starts the X server; false with the
    // reason when that cannot be done here.
    bool prepare(QString *error);
    // Starts the program (again).
    void start();
    // The program's process as the X server shows it now (it restarts itself once).
    qint64 programPid() const;
    QString home() const { return m_home.path(); }
    const Desktop &desktop() const { return m_desktop; }

    // One request to the program's window probe (see tests/support/probe).
    QJsonObject ask(const QString &request) const;
    // Waits (up to ms) until the test holds; false when the time ran out.
    bool waitUntil(const std::function<bool()> &test, int ms = 30000) const;
    // Whether a window of this title is shown.
    bool hasWindow(const QString &title) const;
    // Waits for a window of this title; fails the test when none comes.
    void waitWindow(const QString &title, int ms = 60000);
    // Waits until the window of this title holds the keyboard (the window manager gave it back
    // after a box or another window, no box over it), as a person waits before typing to it;
    // false when it does not come in time.
    bool waitActive(const QString &title, int ms = 15000) const;
    // Gives the window of this title the keyboard as a person does who clicks it or picks it
    // among the open windows (the window manager's activation), then waits for it as
    // waitActive does.
    bool bringToFront(const QString &title, int ms = 15000) const;
    // A visible control by its name; fails the test when it does not show up in time.
    QJsonObject control(const QString &name, int ms = 15000);
    QString text(const QString &name) { return control(name).value(QStringLiteral("text")).toString(); }
    QString focused() const;
    // Whether a visible tab bar (a window's page bar, a page's tabs) shows a tab of this text.
    bool hasTab(const QString &caption) const
    {
        return ask(QStringLiteral("tab ") + caption).value(QStringLiteral("found")).toBool();
    }
    bool visible(const QString &name) const
    {
        return ask(QStringLiteral("find ") + name).value(QStringLiteral("found")).toBool();
    }
    // Waits until the control has the keyboard focus (a window just shown takes a moment to
    // get it); fails the test when it does not.
    void waitFocus(const QString &name, int ms = 15000);

    // Runs a ribbon action as a user does: its tab, then its button.
    void action(const QString &name);
    void click(const QString &name);
    // Clicks a check box or a radio button on its box (its caption may end before its centre).
    void tick(const QString &name);
    void doubleClick(const QString &name);
    void clickAt(const QJsonObject &rect);
    // Where on the screen a place the probe described is (dx, dy from its top-left corner),
    // placed by the X server's knowledge of its window.
    QPoint onScreen(const QJsonObject &rect, int dx = 0, int dy = 0) const;
    QPoint centreOf(const QJsonObject &rect) const;
    void clickTab(const QString &caption);
    // False (and the test failed) when no visible button has that caption.
    bool clickButton(const QString &caption);
    void clickCell(const QString &grid, int row, int column);
    // What a grid shows in a row under the column of that heading; the row count.
    QString cell(const QString &grid, int row, const QString &heading) const;
    int rows(const QString &grid) const;
    // Clicks a box and types into it, as a user does (the box decides what the click selects).
    void typeInto(const QString &name, const QString &text);
    void type(const QString &text) { m_desktop.type(text); }
    void key(const QString &keys) { m_desktop.key(keys); }
    // Chooses an entry of a combo box by typing its first letters after opening it.
    void choose(const QString &combo, const QString &item);

    // A message box that must come now: its text contains `part`; it is answered with the
    // button of that caption. Fails the test when another box, or none, shows.
    void expectBox(const QString &part, const QString &button = QStringLiteral("OK"));
    // Answers with OK each message box that comes up while the program settles, as long as
    // its text contains one of `expected`; fails the test on any other.
    void passBoxes(const QStringList &expected, int quietMs = 2500);
    // Fails the test when a message box is up (its text is reported).
    void noBox(const QString &step);
    // Lets the program settle after a key or a click: a short pause (ms at the most), then
    // until it answers from its event loop.
    void settle(int ms = 400) const;

    void shot(const QString &step);
    QString shotFolder() const { return m_shots; }

    // Stops every process the scenario started.
    void stop();

private:
    QJsonObject messageBox() const;

    Desktop m_desktop;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QString m_bin;
    QString m_shots;
    QProcess m_program;
    QList<qint64> m_seen;
    int m_shotNumber = 0;
    bool m_fromCopy = false;

public:
    // The day starts on a copy of a database set up before (BRENTA_SCENARIO_FROM).
    bool fromCopy() const { return m_fromCopy; }
};
