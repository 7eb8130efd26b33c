#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// What our charts share: a title, the pattern of the values they write, the frame they are drawn
// in (white background, thin border, the title on top) and the sizes of their text, all scaled
// to the area, so a chart paints alike on screen and into an image or a page at any size.
class Chart : public QWidget
{
    Q_OBJECT
public:
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The pattern of the values the chart writes.
    void setValueFormat(const QString &format);

    // Draws the whole chart into the rectangle.
    virtual void paintChart(QPainter &painter, const QRectF &area) const = 0;
    QImage toImage(const QSize &size) const;

    QSize sizeHint() const override { return {640, 400}; }

protected:
    Chart(const QString &valueFormat, QImage::Format imageFormat, QWidget *parent);

    // The background, border and title of the area; leaves the painter on the body's font and
    // answers the room under the title and the unit of the chart's sizes (a fortieth of the
    // area's smaller side).
    struct Frame
    {
        QRectF inner;
        double unit;
    };
    Frame paintFrame(QPainter &painter, const QRectF &area) const;
    QString formatValue(double value) const;
    // The colours given in turn to items that bring none.
    static QColor paletteColor(int index);

    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_valueFormat;
    QImage::Format m_imageFormat;
};
