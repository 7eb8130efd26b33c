#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// A pie chart drawn by us: a title, one slice per labelled value (negative and zero values
// take no room), and a legend with each label, its value and its share of the whole. It
// paints on screen and into an image at any size.
class PieChart : public QWidget
{
    Q_OBJECT
public:
    struct Slice
    {
        QString label;
        double value = 0;
        QColor color;
    };

    explicit PieChart(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The pattern of the values in the legend ("#,##0.00" by default).
    void setValueFormat(const QString &format);

    void clear();
    // A slice; without a colour it takes the next of the chart's palette.
    void addSlice(const QString &label, double value, const QColor &color = QColor());
    const QList<Slice> &slices() const { return m_slices; }
    // The share of a slice in the positive total, from 0 to 100 (0 when nothing is positive).
    double percent(int index) const;

    void paintChart(QPainter &painter, const QRectF &area) const;
    QImage toImage(const QSize &size) const;

    QSize sizeHint() const override { return {640, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double total() const;
    QString m_title;
    QString m_valueFormat = QStringLiteral("#,##0.00");
    QList<Slice> m_slices;
};
