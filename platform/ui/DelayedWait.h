#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// A please-wait window for work that is usually quick: the window is made and shown only once
// the work has lasted past a delay, so that a quick step neither flashes a window nor pays for
// painting one. The work calls pulse() between its steps (pulseActive() where the window's
// owner is further up); a step that lasts long shows the window at the next pulse, and it
// stays until the work ends. The window goes with the object, or at close() before a message.
class DelayedWait
{
public:
    using Maker = std::function<QWidget *()>;

    explicit DelayedWait(Maker make, int delayMs = defaultDelayMs);
    ~DelayedWait();
    DelayedWait(const DelayedWait &) = delete;
    DelayedWait &operator=(const DelayedWait &) = delete;

    // Shows the window when the delay has passed since the work began.
    void pulse();
    // The window goes now (a message box follows); no pulse shows it until restart().
    void close();
    // The delay starts again, e.g. once the user has answered a message.
    void restart();
    bool isShown() const { return !m_window.isNull(); }

    // Pulses the innermost wait under way, if any.
    static void pulseActive();

    static inline int defaultDelayMs = 300;
    // The clock the delay is measured on, in milliseconds; tests replace it.
    static inline std::function<qint64()> clock;

private:
    static qint64 now();

    Maker m_make;
    int m_delayMs;
    qint64 m_start = 0;
    bool m_running = true;
    QPointer<QWidget> m_window;
    // The window the user was working in when the wait window came: it gets the keyboard back.
    QPointer<QWidget> m_previous;
    DelayedWait *m_outer = nullptr;
};
