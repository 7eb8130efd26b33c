/*
 * Builds a fixed-size white window with a centred animation above a message label, and on each
 * show starts the animation and runs events briefly so that it gets drawn.
 */
#include "core/ScreenProgress_Informar.h"

#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QLabel>

QPointer<TfScreenProgress_Informar> fScreenProgress_Informar;

TfScreenProgress_Informar::TfScreenProgress_Informar(QWidget *owner)
    : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("fScreenProgress_Informar"));
    setWindowTitle(QStringLiteral("Pesquisa..."));
    setFixedSize(516, 61);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    JvGIFAnimatorProgresso = new BusyAnimation(this);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    // Centres the animation: (516 - 96) / 2 leaves 210 on either side. The 516 repeats the fixed
    // width set above.
    JvGIFAnimatorProgresso->setGeometry((516 - 96) / 2, 4, 96, 22);

    // Starts without text, so the message has to be set from outside; word wrap lets a longer one
    // use the label's height of 30.
    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    lblInformacao->setAlignment(Qt::AlignCenter);
    lblInformacao->setWordWrap(true);
    lblInformacao->setGeometry(8, 28, 500, 30);
}

void TfScreenProgress_Informar::FormShow()
{
    JvGIFAnimatorProgresso->start();
    EventWait::processEventsFor(EventWait::showPauseMs);
}

void TfScreenProgress_Informar::showEvent(QShowEvent *event)
{
    // The base class handles the event first, then FormShow() runs events while still inside this
    // handler.
    QWidget::showEvent(event);
    FormShow();
}
