/*
 * Shows a month calendar that returns to today's date whenever the window is shown. The
 * constructor builds the widgets, showEvent passes each show on to FormShow, and the exit button
 * closes the window through FecharFormulario.
 */
#include "sales/registries/Calendario.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "platform/ui/Handlers.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfCalendario::TfCalendario(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto *l = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    // Fixes month and day names to Brazilian Portuguese, whatever the system's locale.
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setMinimumSize(420, 300);
    auto *centro = new QHBoxLayout;
    centro->addStretch(1);
    // The stretches 1, 3 and 1 give the calendar about three fifths of the width: roughly 600 of
    // 1000 pixels.
    centro->addWidget(MonthCalendar1, 3);
    centro->addStretch(1);
    l->addLayout(centro, 1);
    BitBtn1 = new QPushButton(QStringLiteral("&Sair"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    l->addLayout(botoes);
    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TfCalendario::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfCalendario::FormShow()
{
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    // If today is still selected but the user has paged to another month, this brings the page
    // back to the current one.
    MonthCalendar1->showSelectedDate();
}

void TfCalendario::BitBtn1Click()
{
    FecharFormulario(this);
}

static const bool registeredTfCalendario = ScreenRegistry::add<TfCalendario>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCalendario = ScreenRights::declararEscritas("TfCalendario", {});
