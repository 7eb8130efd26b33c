#pragma once

#include "platform/ui/Chart.h"

#include <QColor>
#include <QList>

// A bar chart drawn by us: a title, one series of labelled bars with their colours, a value
// axis from zero and the value over each bar. It paints on screen and, at any size, into an
// image or a report page, so a printed chart looks like the one shown.
class BarChart : public Chart
{
    Q_OBJECT
public:
    struct Bar
    {
        QString label;
        double value = 0;
        QColor color;
    };

    // The values over the bars take "0.00" unless setValueFormat says otherwise.
    explicit BarChart(QWidget *parent = nullptr);

    void clear();
    void addBar(const QString &label, double value, const QColor &color);
    const QList<Bar> &bars() const { return m_bars; }

    // Draws the whole chart (white background, title, axis, bars) into the rectangle.
    void paintChart(QPainter &painter, const QRectF &area) const override;
    // The chart alone on a landscape page, in the report preview (print and PDF there).
    void previewLandscape(const QString &title, QWidget *parent = nullptr) const;

private:
    QList<Bar> m_bars;
};
