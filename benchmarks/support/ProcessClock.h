#pragma once

#include <QElapsedTimer>

#include <sys/resource.h>

// The wall time of a piece of work beside the processor time the whole process spent in it
// (every thread's, the embedded database engine's included): a list whose wall time is far
// above its processor time waits on something rather than works.
class ProcessClock
{
public:
    // The process's processor time so far, in milliseconds.
    static double cpuMs()
    {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3
               + (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
    }

    void start()
    {
        m_cpuAtStart = cpuMs();
        m_wall.start();
    }
    // Adds the time since start() to the sums.
    void stop()
    {
        m_wallMs += double(m_wall.nsecsElapsed()) / 1e6;
        m_cpuMs += cpuMs() - m_cpuAtStart;
    }

    double wallMs() const { return m_wallMs; }
    double processorMs() const { return m_cpuMs; }
    // Wall time over processor time: 1 or less when the work never waits.
    double waitRatio() const { return m_cpuMs > 0 ? m_wallMs / m_cpuMs : 0; }

private:
    QElapsedTimer m_wall;
    double m_cpuAtStart = 0;
    double m_wallMs = 0;
    double m_cpuMs = 0;
};
