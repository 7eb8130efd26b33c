/*
 * Shows a small fixed-size window with a running animation while its caller works. Showing it is
 * enough: the show event starts the animation and runs the event loop briefly, so the picture is
 * on screen before control returns to the caller.
 */
#include "fiscal/invoicing/ScreenProgress_IntegraNFe.h"

#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TfScreenProgress_IntegraNFe::TfScreenProgress_IntegraNFe(QWidget *owner)
    : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("fScreenProgress_IntegraNFe"));
    setWindowTitle(QStringLiteral("Integração NFe..."));
    setFixedSize(368, 84);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The NF-e mark, drawn as text in the document's colours.
    imgNFe = new QLabel(QStringLiteral("NF-e"), this);
    imgNFe->setObjectName(QStringLiteral("imgNFe"));
    imgNFe->setAlignment(Qt::AlignCenter);
    imgNFe->setStyleSheet(QStringLiteral("QLabel { color: white; background: #1b5e20; "
                                         "font-weight: bold; font-size: 20px; "
                                         "border-radius: 6px; }"));
    imgNFe->setGeometry(12, 12, 96, 60);

    JvGIFAnimatorProgresso = new BusyAnimation(this);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setGeometry(124, 31, 232, 22);

    // The position is the screen's middle less half the window: the 368 by 84 rectangle has its
    // centre at (183, 41), so a middle of (959, 519) puts the corner at (776, 478).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfScreenProgress_IntegraNFe::FormShow()
{
    JvGIFAnimatorProgresso->start();
    // Events are handled here because a caller that goes straight on to its work would leave the
    // window unpainted.
    EventWait::processEventsFor(EventWait::showPauseMs);
}

void TfScreenProgress_IntegraNFe::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}
