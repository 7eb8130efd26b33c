#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// A bar chart drawn by us: a title, one series of labelled bars with their colours, a value
// axis from zero and the value over each bar. It paints on screen and, at any size, into an
// image or a report page, so a printed chart looks like the one shown.
class BarChart : public QWidget
{
    Q_OBJECT
public:
    struct Bar
    {
        QString label;
        double value = 0;
        QColor color;
    };

    explicit BarChart(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The pattern of the values written over the bars ("0.00" by default).
    void setValueFormat(const QString &format);

    void clear();
    void addBar(const QString &label, double value, const QColor &color);
    const QList<Bar> &bars() const { return m_bars; }

    // Draws the whole chart (white background, title, axis, bars) into the rectangle.
    void paintChart(QPainter &painter, const QRectF &area) const;
    QImage toImage(const QSize &size) const;
    // The chart alone on a landscape page, in the report preview (print and PDF there).
    void previewLandscape(const QString &title, QWidget *parent = nullptr) const;

    QSize sizeHint() const override { return {640, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_valueFormat = QStringLiteral("0.00");
    QList<Bar> m_bars;
};
