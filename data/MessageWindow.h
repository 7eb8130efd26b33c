#pragma once

#include "core/Mensagem.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <memory>

// The in-process message window of a long operation of a data module, shown while it lives:
// a main line that follows the work and the second line "executando...". It goes away before
// any message about how the work ended. It is painted as the work goes on, but takes no user
// input meanwhile: the work may hold a transaction that a screen's action must not join.
class MessageWindow
{
public:
    explicit MessageWindow(const QString &text, int pointSize = 0)
        : m_window(std::make_unique<TfrmMensagem>())
    {
        if (pointSize > 0) {
            QFont font = m_window->lblMensagem->font();
            font.setPointSize(pointSize);
            m_window->lblMensagem->setFont(font);
        }
        m_window->lblMensagem->setText(text);
        m_window->sLabelVias->setText(QStringLiteral("executando..."));
        frmMensagem = m_window.get();
        m_window->show();
        m_window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~MessageWindow() { close(); }
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    void setText(const QString &text)
    {
        if (!m_window)
            return;
        m_window->lblMensagem->setText(text);
        m_window->sLabelVias->setText(QStringLiteral("executando..."));
        m_window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void close()
    {
        if (!m_window)
            return;
        if (frmMensagem == m_window.get())
            frmMensagem = nullptr;
        m_window->close();
        m_window.reset();
    }

private:
    std::unique_ptr<TfrmMensagem> m_window;
};
