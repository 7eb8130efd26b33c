#include "platform/ui/DelayedWait.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

DelayedWait *g_innermost = nullptr;

} // namespace

DelayedWait::DelayedWait(Maker make, int delayMs)
    : m_make(std::move(make)), m_delayMs(delayMs), m_start(now()), m_outer(g_innermost)
{
    g_innermost = this;
}

DelayedWait::~DelayedWait()
{
    close();
    g_innermost = m_outer;
}

qint64 DelayedWait::now()
{
    if (clock)
        return clock();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

void DelayedWait::pulse()
{
    if (!m_running || m_window || now() - m_start < m_delayMs || !m_make)
        return;
    m_previous = QApplication::activeWindow();
    m_window = m_make();
    if (!m_window)
        return;
    m_window->show();
    // The wait window only tells that the work goes on: keys (a scanner's, a cashier's) still
    // belong to the window the user works in, and the control the work leaves the focus on
    // keeps it.
    if (m_previous)
        m_previous->activateWindow();
}

void DelayedWait::close()
{
    m_running = false;
    if (!m_window)
        return;
    QWidget *const espera = m_window.data();
    const QWidget *const ativa = QApplication::activeWindow();
    const bool tinhaATela = !ativa || ativa == espera;
    delete espera;
    if (tinhaATela && m_previous)
        m_previous->activateWindow();
}

void DelayedWait::restart()
{
    m_running = true;
    m_start = now();
}

void DelayedWait::pulseActive()
{
    if (g_innermost)
        g_innermost->pulse();
}
