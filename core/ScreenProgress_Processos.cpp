#include "core/ScreenProgress_Processos.h"

#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QLabel>

QPointer<TfScreenProgress_Processos> fScreenProgress_Processos;

TfScreenProgress_Processos::TfScreenProgress_Processos(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("fScreenProgress_Processos"));
    setWindowTitle(QStringLiteral("Processando..."));
    setFixedSize(637, 39);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    JvGIFAnimatorProgresso = new BusyAnimation(this);
    JvGIFAnimatorProgresso->setObjectName(QStringLiteral("JvGIFAnimatorProgresso"));
    JvGIFAnimatorProgresso->setGeometry(8, 8, 96, 22);

    lblInformacao = new QLabel(this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    lblInformacao->setWordWrap(true);
    lblInformacao->setGeometry(112, 2, 517, 35);
}

void TfScreenProgress_Processos::FormShow()
{
    JvGIFAnimatorProgresso->start();
    EventWait::processEventsFor(EventWait::showPauseMs);
}

void TfScreenProgress_Processos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}
