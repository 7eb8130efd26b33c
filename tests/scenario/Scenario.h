#pragma once

#include "Desktop.h"

#include <QElapsedTimer>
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
//
// It works as a person at a busy computer does, in three helpers every step goes through:
// - a click (click, clickButton, clickTab, clickCell, tick, doubleClick...) waits until what it
//   clicks is on the screen where the window manager put it, clicks there, checks that the
//   program received the click on it, and clicks again when it did not;
// - a box (expectBox, passBoxes, noBox) is answered once with its key, as a clerk answers it
//   (Enter, or the button's accelerator), once the box holds the keyboard, and the next key
//   waits until the window under it holds the keyboard again;
// - a key (key, type) waits until a window of the program holds the keyboard, brings the
//   window in front to it when the window manager left it with none, and checks that the
//   program received every key.
// Every wait is for a condition, and the program's answers pace it: a program busy with a key
// or a click answers the probe only when done. The limits of the waits, past which a step
// fails or a click is tried again, grow with how slow the machine is now (patience()), so that
// the day is quick on a quick machine and patient on a slow one.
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

    // How much slower than an idle machine the program runs now: 1 when it gets a processor
    // as soon as it asks, more as it waits for one (the time its main thread spent waiting to
    // run against the time it ran, measured as it works), up to 8.
    double patience() const;
    // A time of an idle machine (ms) as long as it is on this machine now.
    int patient(int ms) const { return int(ms * patience()); }

    // One request to the program's window probe (see tests/support/probe).
    QJsonObject ask(const QString &request) const;
    // Waits until the test holds; false when the time ran out. The limit is a time of an idle
    // machine: it grows with patience().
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
    // Whether a message box is up, and its text (empty when none is).
    bool boxUp() const { return !messageBox().isEmpty(); }
    QString boxText() const { return messageBox().value(QStringLiteral("message")).toString(); }
    // The titles of the program's windows shown now but the one of this X id.
    QStringList otherWindows(const QString &win) const;
    // Waits until the control has the keyboard focus (a window just shown takes a moment to
    // get it); fails the test when it does not.
    void waitFocus(const QString &name, int ms = 15000);

    enum class Clicks { One, Two };
    enum class Aim { Centre, Box };
    // The one way the scenario clicks: what the probe request finds ("find NAME", "button
    // CAPTION", "boxbutton WINDOW CAPTION", "tab CAPTION", "cell GRID ROW COLUMN"), at its centre or
    // on a check box's box. It waits until the thing is shown, its window mapped where the
    // window manager put it (the X server's place, the same twice running or the same as the
    // program's own), clicks, and waits until the program has received the click: on it, the
    // click is done (and when its window did not hold the keyboard, the keyboard follows the
    // click before it returns); elsewhere or nowhere, the thing is looked for again and
    // clicked again, as a person does whose click did not take. False, the test failed, when
    // four clicks did not reach it.
    bool press(const QString &request, Clicks clicks = Clicks::One, Aim aim = Aim::Centre);

    // Runs a ribbon action as a user does: its tab, then its button.
    void action(const QString &name);
    void click(const QString &name);
    // Clicks a check box or a radio button on its box (its caption may end before its centre).
    void tick(const QString &name);
    void doubleClick(const QString &name);
    // Where on the screen a place the probe described is (dx, dy from its top-left corner),
    // placed by the X server's knowledge of its window.
    QPoint onScreen(const QJsonObject &rect, int dx = 0, int dy = 0) const;
    void clickTab(const QString &caption);
    // False (and the test failed) when no visible button has that caption.
    bool clickButton(const QString &caption);
    void clickCell(const QString &grid, int row, int column);
    void doubleClickCell(const QString &grid, int row, int column);
    // What a grid shows in a row under the column of that heading; the row count.
    QString cell(const QString &grid, int row, const QString &heading) const;
    int rows(const QString &grid) const;
    // Clicks a box and types into it, as a user does (the box decides what the click selects).
    void typeInto(const QString &name, const QString &text);
    // Types and presses keys into the window that holds the keyboard, once one does, and waits
    // until the program has received them (each key once, modifiers aside); fails the test when
    // it did not.
    void type(const QString &text);
    void key(const QString &keys);
    // Chooses an entry of a combo box by typing its first letters after opening it.
    void choose(const QString &combo, const QString &item);

    // A message box that must come now: its text contains `part`; it is answered with the
    // button of that caption, by its key (Answer::Click: by a click on it, where the step is
    // about the mouse). Fails the test when another box, or none, shows.
    enum class Answer { Key, Click };
    void expectBox(const QString &part, const QString &button = QStringLiteral("OK"),
                   Answer how = Answer::Key);
    // Answers with OK each message box that comes up while the program settles, as long as
    // its text contains one of `expected`; fails the test on any other. The program has
    // settled when it has nothing left to do and no box came for quietMs (what it does later on
    // its own, on a timer).
    void passBoxes(const QStringList &expected, int quietMs = 2500);
    // Fails the test when a message box is up (its text is reported).
    void noBox(const QString &step);
    // Answers the message box in front with a key (Enter, as a clerk at the keyboard does),
    // once it holds the keyboard; then waits as answerBox does. False (the test failed) when
    // it did not close.
    bool answerWithKey(const QString &keys);
    // Waits until the program has nothing left to do of what it was given: its event loop
    // sleeps, waiting for the user (with a box up, for the user to answer it).
    void settle() const;

    void shot(const QString &step);
    QString shotFolder() const { return m_shots; }

    // Stops every process the scenario started but the X server and its window manager.
    void stop();

private:
    QJsonObject messageBox() const;
    // Answers the box with its button as a person at the keyboard does (Enter for the default
    // button, else the button's accelerator; a click only where neither reaches it); then
    // waits for the keyboard to come back to the window under it. False (the test failed)
    // when the box has no such button or does not close.
    bool answerBox(const QJsonObject &box, const QString &button, Answer how = Answer::Key);
    // Answers the box once by `answer` (a click or a key) and waits for it to close; then
    // waits for the keyboard as answerBox does.
    bool closeBox(const QJsonObject &box, const std::function<bool()> &answer);
    // Waits until the box holds the keyboard, handing it to it as a person who clicks on it
    // does when the window manager did not; false (the test failed) when it never did.
    bool boxHoldsKeyboard(const QJsonObject &box);
    // Waits until a window of the program holds the keyboard, other than the window of this
    // id; brings the one that should (`under`, else the one last in front) to the front
    // when the window manager left none with it. False when none came.
    bool keyboardBack(const QString &leaving, const QString &under);
    // Sends `keys` keys (modifiers aside) by `typing`, as type and key do.
    void send(int keys, const std::function<void()> &typing);
    // What the request finds, once its window is mapped where the window manager put it, with
    // that window's place on the screen; false when it did not come.
    bool placed(const QString &request, QJsonObject *target, QPoint *origin) const;

    Desktop m_desktop;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QString m_bin;
    QString m_shots;
    QProcess m_program;
    int m_shotNumber = 0;
    bool m_fromCopy = false;
    // The program's main thread when last measured: its process, its time run and its time
    // waiting to run (ns); the slowness measured then.
    mutable qint64 m_samplePid = 0;
    mutable qint64 m_sampleRun = 0;
    mutable qint64 m_sampleWait = 0;
    mutable double m_slowness = 0;
    mutable double m_slowest = 1;
    mutable QElapsedTimer m_sampled;

public:
    // The day starts on a copy of a database set up before (BRENTA_SCENARIO_FROM).
    bool fromCopy() const { return m_fromCopy; }
};
