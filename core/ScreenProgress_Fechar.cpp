/*
 * Builds a small fixed-size white window with an animation and two labels, and on each show starts
 * the animation and runs events briefly so that it appears before the caller goes on.
 */
#include "core/ScreenProgress_Fechar.h"

#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QLabel>

// QPointer turns null by itself when the window is destroyed, so it can be tested before use.
QPointer<TfScreenProgress_Fechar> fScreenProgress_Fechar;

TfScreenProgress_Fechar::TfScreenProgress_Fechar(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fScreenProgress_Fechar"));
    setWindowTitle(QStringLiteral("..."));
    setFixedSize(252, 61);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    JvGIFAnimatorProgresso = new BusyAnimation(this);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setGeometry(8, 19, 72, 22);

    lblFechando = new QLabel(QStringLiteral("Fechando tela..."), this);
    lblFechando->setObjectName(QStringLiteral("lblFechando"));
    lblFechando->setGeometry(90, 10, 154, 20);

    lblAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde->setGeometry(90, 32, 154, 20);
}

void TfScreenProgress_Fechar::FormShow()
{
    JvGIFAnimatorProgresso->start();
    // repaint() draws at once instead of queueing, so the texts don't wait for the event loop.
    lblFechando->repaint();
    lblAguarde->repaint();
    EventWait::processEventsFor(EventWait::showPauseMs);
}

void TfScreenProgress_Fechar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}
