/*
 * Alternates event processing with short sleeps until the requested time has elapsed; without an
 * application object it only sleeps.
 */
#include "platform/ui/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace EventWait {

void processEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        const qint64 left = milliseconds - clock.elapsed();
        if (left <= 0)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(left));
        // Keeps the loop from spinning, yet new events wait about 10 ms at most: 2000 left sleeps
        // 10, 4 left sleeps 4.
        QThread::msleep(qMin<qint64>(left, 10));
    }
}

} // namespace EventWait
