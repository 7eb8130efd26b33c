/*
 * Shows a wait window and feeds it progress while long work holds the thread. Showing the window
 * starts its animation and processes events for a short pause. Reports reach a listener, and
 * relatar thins them before passing a line to the caller's callback; informar can write such a
 * line under the window's text.
 */
#include "core/ScreenProgress_Processos.h"

#include "platform/ui/BusyAnimation.h"
#include "platform/ui/EventWait.h"

#include <QCoreApplication>
#include <QFontMetrics>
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

void TfScreenProgress_Processos::informar(const QString &texto, const QString &etapa)
{
    const QFontMetrics medidas(lblInformacao->font());
    // Only etapa is cut, to the label's 517 pixels; when it is empty no line break is added.
    lblInformacao->setText(etapa.isEmpty()
                               ? texto
                               : texto + QLatin1Char('\n')
                                     + medidas.elidedText(etapa, Qt::ElideRight,
                                                          lblInformacao->width()));
    lblInformacao->repaint();
}

// The listener captures this and is declared last, so the callback and timer exist before it and
// outlive it.
EtapasDaReestruturacao::EtapasDaReestruturacao(std::function<void(const QString &)> mostrar)
    : m_mostrar(std::move(mostrar)),
      m_ouvinte([this](const Upgrade::Progress &progresso) { relatar(progresso); })
{
}

void EtapasDaReestruturacao::relatar(const Upgrade::Progress &progresso)
{
    constexpr qint64 kIntervaloMs = 100;
    if (progresso.doing.isEmpty() && m_ultima.isValid() && m_ultima.elapsed() < kIntervaloMs)
        return;
    m_mostrar(Upgrade::progressLine(progresso));
    // A named change 40 ms after the last pump is shown but leaves the timer running, so an
    // unnamed step can pass 60 ms later.
    if (!m_ultima.isValid() || m_ultima.elapsed() >= kIntervaloMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_ultima.start();
    }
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
