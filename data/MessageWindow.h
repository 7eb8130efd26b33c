#pragma once

#include "data/UserFeedback.h"

#include <memory>

// The in-process message window of a long operation of a data module, shown while it lives:
// a main line that follows the work and the second line "executando...". It goes away before
// any message about how the work ended. It is painted as the work goes on, but takes no user
// input meanwhile: the work may hold a transaction that a screen's action must not join.
class MessageWindow
{
public:
    // With steps, a gauge under the text runs from 0 to steps (setProgress).
    explicit MessageWindow(const QString &text, int pointSize = 0, int steps = -1)
    {
        UserFeedback::WindowLook look;
        look.text = text;
        look.secondLine = QStringLiteral("executando...");
        look.pointSize = pointSize;
        look.steps = steps;
        look.current = true;
        m_window = UserFeedback::openWindow(look);
        m_window->refresh(UserFeedback::Events::NoUserInput);
    }
    ~MessageWindow() { close(); }
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    void setText(const QString &text)
    {
        if (!m_window)
            return;
        m_window->setText(text, QStringLiteral("executando..."));
        m_window->refresh(UserFeedback::Events::NoUserInput);
    }

    // The gauge's value and the main line together, painted once.
    void setProgress(int value, const QString &text)
    {
        if (!m_window)
            return;
        m_window->setProgress(value);
        m_window->setText(text, QStringLiteral("executando..."));
        m_window->refresh(UserFeedback::Events::NoUserInput);
    }

    void close() { m_window.reset(); }

private:
    std::unique_ptr<UserFeedback::Window> m_window;
};
