#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real X display (Xvfb, 1366x768, with a window manager as a shop's desktop has) on which
// the real program runs as its own process, with the window probe loaded into it
// (tests/support/probe). Keys and clicks go through the X
// server (xdotool, XTest), so they pass every event filter of the program as a person's do.
//
// Every process started for the display carries the variable kMarker in its environment (the
// X server, the window manager, the program and whatever it starts, even detached); a guardian
// process ends them all and removes the display's folders when the test process ends, however
// it ends (a failure, a crash, a time-out that kills it).
class Desktop
{
public:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;
    static constexpr const char *kMarker = "BRENTA_SCENARIO_RUN";

    Desktop();
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // Starts the X server; false (with the reason) when it cannot run here.
    bool start(QString *error);
    QString display() const { return QStringLiteral(":%1").arg(m_number); }
    // The environment of a program shown on this display, with the probe loaded.
    QProcessEnvironment environment(const QString &probeLibrary) const;
    QString probeFolder() const { return m_probes.path(); }

    // xdotool on this display; false when it failed.
    bool xdotool(const QStringList &arguments, QString *output = nullptr) const;
    // A click at a place of the screen: the pointer moved there, then the button pressed and
    // released (whether the program got it is for the caller to see).
    void click(int x, int y) const;
    void doubleClick(int x, int y) const;
    // Types text as a keyboard does, one key at a time.
    void type(const QString &text) const;
    // Key names as xdotool knows them: "Return", "Tab", "F6", "ctrl+a", "BackSpace".
    void key(const QString &keys) const;
    // Where the X server shows a window's inside (its top-left corner), by the window's id;
    // false when it does not know the window or does not show it (not mapped yet: the window
    // manager maps a window once it has framed and placed it).
    bool windowOrigin(const QString &id, QPoint *origin) const;
    // The size of every window the X server shows (the helper program's too): "title WxH".
    QStringList windowSizes(int *widest = nullptr, int *tallest = nullptr) const;

    // Ends every process started on this display except the X server and the window manager
    // (the program, the one it restarted into, its helpers): asked to stop, then killed.
    void endPrograms() const;
    // A folder the guardian removes should the test process end without removing it.
    void removeAtTheEnd(const QString &folder);

private:
    // A program of the X tools on this display; false when it failed.
    bool runTool(const QString &program, const QStringList &arguments, QString *output) const;
    // The environment of every process of this display: the marker and the display.
    QProcessEnvironment markedEnvironment() const;
    bool startGuardian(QString *error);
    // The processes carrying this display's marker, those given excepted.
    QList<qint64> markedProcesses(const QList<qint64> &except) const;

    // The guardian's process and the writing end of its input.
    qint64 m_guardianPid = 0;
    int m_guardianInput = -1;
    QProcess m_server;
    QProcess m_windowManager;
    int m_number = 0;
    QTemporaryDir m_probes;
};

// The window probe of one process of the program, reached through its local socket.
class Probe
{
public:
    explicit Probe(const QString &folder) : m_folder(folder) {}

    // The newest live process of the given executable name that announced a probe; 0 if none.
    qint64 newestProcess(const QString &executable) const;
    // One request to that process; an empty object when it does not answer.
    QJsonObject ask(qint64 pid, const QString &request) const;

private:
    QString m_folder;
};
