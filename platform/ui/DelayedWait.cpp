#include "platform/ui/DelayedWait.h"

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
    m_window = m_make();
    if (m_window)
        m_window->show();
}

void DelayedWait::close()
{
    m_running = false;
    delete m_window.data();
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
