/*
 * Keeps a list of slices and paints them as a pie with a legend beside it. Changes to the list
 * only ask for a repaint; total and shares are worked out anew from the list when needed. The
 * frame, palette and value format come from Chart.
 */
#include "platform/ui/PieChart.h"

#include "platform/Format.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

PieChart::PieChart(QWidget *parent)
    : Chart(QStringLiteral("#,##0.00"), QImage::Format_ARGB32, parent)
{
}

void PieChart::clear()
{
    m_slices.clear();
    update();
}

void PieChart::addSlice(const QString &label, double value, const QColor &color)
{
    // The palette index is the slice's position, so a third slice without a colour takes entry 2
    // even when the first two brought their own.
    const QColor c = color.isValid()
                         ? color
                         : paletteColor(int(m_slices.size()));
    m_slices.append({label, value, c});
    update();
}

double PieChart::total() const
{
    double t = 0;
    // Negative values count as zero: 30, -10 and 70 total 100, not 90.
    for (const Slice &s : m_slices)
        t += std::max(0.0, s.value);
    return t;
}

double PieChart::percent(int index) const
{
    const double t = total();
    if (index < 0 || index >= m_slices.size() || t <= 0)
        return 0;
    return std::max(0.0, m_slices[index].value) / t * 100;
}

void PieChart::paintChart(QPainter &painter, const QRectF &area) const
{
    painter.save();
    const Frame frame = paintFrame(painter, area);
    const QRectF inner = frame.inner;
    const double unit = frame.unit;
    const QFontMetricsF fm(painter.font());

    // The pie on the left, the legend on the right.
    const double legendWidth = inner.width() * 0.45;
    // The pie is a square limited by width and height: an inner area of 400 by 150 with unit 10
    // leaves 200 across, so the side is 150. It never goes below 10.
    const double side = std::max(10.0, std::min(inner.width() - legendWidth - unit * 2, inner.height()));
    const QRectF pie(inner.left(), inner.top() + (inner.height() - side) / 2, side, side);
    const double t = total();
    if (t <= 0) {
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawEllipse(pie);
    } else {
        // Qt counts angles in sixteenths of a degree from three o'clock, counter-clockwise, so
        // this is the top.
        double start = 90 * 16;
        painter.setPen(QPen(Qt::white, std::max(1.0, unit / 6)));
        for (const Slice &s : m_slices) {
            if (s.value <= 0)
                continue;
            // Negative spans run clockwise: 25 of 100 gives -1440, a quarter turn.
            const double span = -s.value / t * 360 * 16;
            painter.setBrush(s.color);
            // Rounded only for drawing; start stays a double, so rounding errors do not add up.
            painter.drawPie(pie, int(std::lround(start)), int(std::lround(span)));
            start += span;
        }
    }

    const double lineHeight = fm.height() * 1.4;
    // Centres the legend, or starts it at the top when its rows are taller than the area.
    double y = inner.top() + std::max(0.0, (inner.height() - lineHeight * m_slices.size()) / 2);
    const double x = inner.right() - legendWidth;
    for (int i = 0; i < m_slices.size(); ++i) {
        const Slice &s = m_slices[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.color);
        painter.drawRect(QRectF(x, y + (lineHeight - fm.height() * 0.8) / 2, fm.height() * 0.8,
                                fm.height() * 0.8));
        painter.setPen(Qt::black);
        const QString texto = s.label + QStringLiteral("  ") + formatValue(s.value)
                              + QStringLiteral(" (")
                              + Format::formatFloat(QStringLiteral("0.00"), percent(i))
                              + QStringLiteral(" %)");
        painter.drawText(QRectF(x + fm.height(), y, legendWidth - fm.height(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(texto, Qt::ElideMiddle, legendWidth - fm.height()));
        y += lineHeight;
    }
    painter.restore();
}
