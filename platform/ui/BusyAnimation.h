#pragma once

#include <QTimer>
#include <QWidget>

// The moving picture of the please-wait windows: a row of dots, one of them lit, the light
// walking along while the event loop runs.
class BusyAnimation : public QWidget
{
    Q_OBJECT
public:
    explicit BusyAnimation(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return {96, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_lit = 0;
};
