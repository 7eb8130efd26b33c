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
class Desktop
{
public:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;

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
    void moveTo(int x, int y) const;
    void click(int x, int y) const;
    void doubleClick(int x, int y) const;
    // Types text as a keyboard does, one key at a time.
    void type(const QString &text) const;
    // Key names as xdotool knows them: "Return", "Tab", "F6", "ctrl+a", "BackSpace".
    void key(const QString &keys) const;
    // Where the X server shows a window's inside (its top-left corner), by the window's id;
    // false when it does not know the window.
    bool windowOrigin(const QString &id, QPoint *origin) const;
    // The size of every window the X server shows (the helper program's too): "title WxH".
    QStringList windowSizes(int *widest = nullptr, int *tallest = nullptr) const;

private:
    // A program of the X tools on this display; false when it failed.
    bool runTool(const QString &program, const QStringList &arguments, QString *output) const;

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
