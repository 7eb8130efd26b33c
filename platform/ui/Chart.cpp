/*
 * Draws the background, border and title that charts share, and sends one drawing routine to
 * either the widget or an image. paintEvent() and toImage() both open a painter and call the
 * subclass's paintChart(), which can call paintFrame() first to learn the room left and the unit
 * to size its parts by.
 */
#include "platform/ui/Chart.h"

#include "platform/Format.h"

#include <QPainter>
#include <algorithm>

Chart::Chart(const QString &valueFormat, QImage::Format imageFormat, QWidget *parent)
    : QWidget(parent), m_valueFormat(valueFormat), m_imageFormat(imageFormat)
{
    setMinimumSize(320, 220);
}

void Chart::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void Chart::setValueFormat(const QString &format)
{
    m_valueFormat = format;
    update();
}

QString Chart::formatValue(double value) const
{
    return Format::formatFloat(m_valueFormat, value);
}

QColor Chart::paletteColor(int index)
{
    static const QColor palette[] = {QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b),
                                     QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
                                     QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                                     QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
                                     QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac)};
    // Indexes past the last colour start over, so 10 gives the first again; the index must not be
    // negative.
    return palette[index % int(std::size(palette))];
}

Chart::Frame Chart::paintFrame(QPainter &painter, const QRectF &area) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(area, Qt::white);
    painter.setPen(QColor(0xb0, 0xb0, 0xb0));
    // The half-pixel inset keeps the thin border inside the area.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));

    // An area of 640 by 400 gives unit 10, body text of 11 pixels and a title of 13 (13.75 cut).
    // The lower limits keep text at 9 pixels or more in a tiny area.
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
        // Tall enough for a title wrapped onto two lines; without a title the body keeps this
        // room.
        const QRectF titleBox(inner.left(), inner.top(), inner.width(),
                              QFontMetricsF(titleFont).height() * 2.2);
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                         m_title);
        inner.setTop(titleBox.bottom() + unit);
    }
    painter.setFont(font);
    return {inner, unit};
}

QImage Chart::toImage(const QSize &size) const
{
    QImage image(size, m_imageFormat);
    // A new QImage starts with undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void Chart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChart(painter, rect());
}
