/*
 * Moves a lit dot along a row of six by a repeating timer; stop() keeps the position, so the next
 * start() goes on from there.
 */
#include "platform/ui/BusyAnimation.h"

#include <QPainter>

namespace {
constexpr int kDots = 6;
constexpr int kStepMs = 120;
} // namespace

BusyAnimation::BusyAnimation(QWidget *parent) : QWidget(parent)
{
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_lit = (m_lit + 1) % kDots;
        update();
    });
}

void BusyAnimation::start()
{
    m_timer.start();
}

void BusyAnimation::stop()
{
    m_timer.stop();
}

void BusyAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal step = qreal(width()) / kDots;
    // A third leaves gaps between the dots: at 96 by 24 the step is 16 and the radius about 5.3.
    const qreal radius = qMin(step, qreal(height())) / 3;
    for (int i = 0; i < kDots; ++i) {
        p.setBrush(i == m_lit ? QColor(0, 0, 128) : QColor(190, 200, 225));
        p.drawEllipse(QPointF(step * (i + 0.5), height() / 2.0), radius, radius);
    }
}
