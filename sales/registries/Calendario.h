/*
 * Declares a plain QWidget window whose showEvent override leads to FormShow, with its calendar
 * and exit button publicly reachable.
 */
#pragma once

#include <QWidget>

class QCalendarWidget;
class QPushButton;

// "Calendário": a month calendar on today's date.
class TfCalendario : public QWidget
{
    Q_OBJECT
public:
    explicit TfCalendario(QWidget *owner = nullptr);

    QCalendarWidget *MonthCalendar1;
    QPushButton *BitBtn1;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};
