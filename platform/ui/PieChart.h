#pragma once

#include "platform/ui/Chart.h"

#include <QColor>
#include <QList>

// A pie chart drawn by us: a title, one slice per labelled value (negative and zero values
// take no room), and a legend with each label, its value and its share of the whole. It
// paints on screen and into an image at any size.
class PieChart : public Chart
{
    Q_OBJECT
public:
    struct Slice
    {
        QString label;
        double value = 0;
        QColor color;
    };

    // The values in the legend take "#,##0.00" unless setValueFormat says otherwise.
    explicit PieChart(QWidget *parent = nullptr);

    void clear();
    // A slice; without a colour it takes the next of the chart's palette.
    void addSlice(const QString &label, double value, const QColor &color = QColor());
    const QList<Slice> &slices() const { return m_slices; }
    // The share of a slice in the positive total, from 0 to 100 (0 when nothing is positive).
    double percent(int index) const;

    void paintChart(QPainter &painter, const QRectF &area) const override;

private:
    double total() const;
    QList<Slice> m_slices;
};
