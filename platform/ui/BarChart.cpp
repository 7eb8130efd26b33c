/*
 * Paints labelled bars over a value axis with gridlines at round steps. clear() and addBar()
 * change the list and ask for a repaint; paintChart() works out the scale afresh from the list
 * each time, so no layout is kept between paints. previewLandscape() takes the same drawing
 * through toImage() onto a report page.
 */
#include "platform/ui/BarChart.h"

#include "platform/report/ReportPreview.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten that splits the range into about five parts.
double niceStep(double range)
{
    // No bars, or all of them at zero, give a range of 0, which has no logarithm.
    if (range <= 0)
        return 1;
    // A range of 37 gives raw 7.4 and power 1, so 1, 2 and 5 are too small and the step is 10; a
    // range of 230 gives raw 46, power 10 and step 50.
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

} // namespace

BarChart::BarChart(QWidget *parent) : Chart(QStringLiteral("0.00"), QImage::Format_RGB32, parent)
{
    setAutoFillBackground(false);
}

void BarChart::clear()
{
    m_bars.clear();
    update();
}

void BarChart::addBar(const QString &label, double value, const QColor &color)
{
    m_bars.append({label, value, color});
    update();
}

void BarChart::paintChart(QPainter &painter, const QRectF &area) const
{
    painter.save();
    const Frame frame = paintFrame(painter, area);
    const QRectF inner = frame.inner;
    const double unit = frame.unit;
    const QFontMetricsF fm(painter.font());

    // Starting both ends at 0 keeps zero on the axis, whatever the sign of the values.
    double top = 0, bottom = 0;
    for (const Bar &b : m_bars) {
        top = std::max(top, b.value);
        bottom = std::min(bottom, b.value);
    }
    const double step = niceStep(top - bottom);
    // Both ends move outward to a multiple of the step: a highest bar of 37 with step 10 ends the
    // axis at 40.
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    // With nothing but zeros both ends are still 0; one step of height keeps yOf from dividing by
    // zero.
    if (top - bottom < step)
        top = bottom + step;

    // Room for the axis values on the left and the bar labels below.
    double axisWidth = 0;
    // The half step of slack keeps the top line when adding a fractional step again and again
    // drifts slightly past it.
    for (double v = bottom; v <= top + step / 2; v += step)
        axisWidth = std::max(axisWidth, fm.horizontalAdvance(formatValue(v)));
    // Of the 2.6 line heights taken off, one lies above the plot for the value over the tallest
    // bar and 1.6 below it for the labels.
    const QRectF plot(inner.left() + axisWidth + unit, inner.top() + fm.height(),
                      inner.width() - axisWidth - unit, inner.height() - fm.height() * 2.6);
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };

    for (double v = bottom; v <= top + step / 2; v += step) {
        const double y = yOf(v);
        painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(inner.left(), y - fm.height() / 2, axisWidth, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, formatValue(v));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));

    if (!m_bars.isEmpty()) {
        const double slot = plot.width() / m_bars.size();
        const double width = slot * 0.6;
        for (int i = 0; i < m_bars.size(); ++i) {
            const Bar &b = m_bars[i];
            const double x = plot.left() + slot * i + (slot - width) / 2;
            const double y0 = yOf(0), y1 = yOf(b.value);
            // Bars grow from the zero line; a negative one hangs below it, and min and abs keep
            // its rectangle upright.
            const QRectF bar(x, std::min(y0, y1), width, std::abs(y1 - y0));
            painter.fillRect(bar, b.color);
            painter.setPen(QPen(b.color.darker(140), 0));
            painter.drawRect(bar);
            painter.setPen(Qt::black);
            // The bar fills 0.6 of its slot, so 0.2 more on both sides makes the text box exactly
            // one slot wide and neighbouring boxes do not overlap.
            painter.drawText(QRectF(x - slot * 0.2, bar.top() - fm.height(), width + slot * 0.4,
                                    fm.height()),
                             Qt::AlignHCenter | Qt::AlignBottom, formatValue(b.value));
            painter.drawText(QRectF(plot.left() + slot * i, plot.bottom() + unit * 0.5, slot,
                                    fm.height() * 1.5),
                             Qt::AlignHCenter | Qt::AlignTop, b.label);
        }
    }
    painter.restore();
}

void BarChart::previewLandscape(const QString &title, QWidget *parent) const
{
    Report::Definition report;
    report.title = title;
    report.orientation = QPageLayout::Landscape;
    // A4 landscape less the margins: 277 x 190 mm, drawn at about 150 dots per inch.
    Report::Band &band = report.addBand(Report::BandType::Title, 185);
    Report::Picture &picture = band.picture(QRectF(0, 0, 277, 185));
    // Both sides come to about 5.9 dots per millimetre, so the image has nearly the shape of its
    // frame.
    picture.Image = toImage(QSize(1630, 1090));
    previewReport(report, parent);
}
