#include "platform/ui/PieChart.h"

#include "platform/Format.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kPalette[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b),
                           QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
                           QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                           QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
                           QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac)};

} // namespace

PieChart::PieChart(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 220);
}

void PieChart::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void PieChart::setValueFormat(const QString &format)
{
    m_valueFormat = format;
    update();
}

void PieChart::clear()
{
    m_slices.clear();
    update();
}

void PieChart::addSlice(const QString &label, double value, const QColor &color)
{
    const QColor c = color.isValid()
                         ? color
                         : kPalette[m_slices.size() % int(std::size(kPalette))];
    m_slices.append({label, value, c});
    update();
}

double PieChart::total() const
{
    double t = 0;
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
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    painter.setPen(QColor(0xb0, 0xb0, 0xb0));
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    const double unit = std::max(1.0, std::min(area.width(), area.height()) / 40.0);
    QFont font = painter.font();
    font.setPixelSize(int(std::max(9.0, unit * 1.1)));
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(int(font.pixelSize() * 1.25));

    QRectF inner = area.adjusted(unit * 2, unit * 1.5, -unit * 2, -unit * 1.5);
    if (!m_title.isEmpty()) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const QRectF titleBox(inner.left(), inner.top(), inner.width(),
                              QFontMetricsF(titleFont).height() * 2.2);
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_title);
        inner.setTop(titleBox.bottom() + unit);
    }
    painter.setFont(font);
    const QFontMetricsF fm(font);

    // The pie on the left, the legend on the right.
    const double legendWidth = inner.width() * 0.45;
    const double side = std::max(10.0, std::min(inner.width() - legendWidth - unit * 2, inner.height()));
    const QRectF pie(inner.left(), inner.top() + (inner.height() - side) / 2, side, side);
    const double t = total();
    if (t <= 0) {
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawEllipse(pie);
    } else {
        double start = 90 * 16;
        painter.setPen(QPen(Qt::white, std::max(1.0, unit / 6)));
        for (const Slice &s : m_slices) {
            if (s.value <= 0)
                continue;
            const double span = -s.value / t * 360 * 16;
            painter.setBrush(s.color);
            painter.drawPie(pie, int(std::lround(start)), int(std::lround(span)));
            start += span;
        }
    }

    const double lineHeight = fm.height() * 1.4;
    double y = inner.top() + std::max(0.0, (inner.height() - lineHeight * m_slices.size()) / 2);
    const double x = inner.right() - legendWidth;
    for (int i = 0; i < m_slices.size(); ++i) {
        const Slice &s = m_slices[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.color);
        painter.drawRect(QRectF(x, y + (lineHeight - fm.height() * 0.8) / 2, fm.height() * 0.8,
                                fm.height() * 0.8));
        painter.setPen(Qt::black);
        const QString texto = s.label + QStringLiteral("  ") + Format::formatFloat(m_valueFormat, s.value)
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

QImage PieChart::toImage(const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintChart(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void PieChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintChart(p, rect());
}
