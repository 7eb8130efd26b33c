#pragma once

#include "core/ScreenProgress_Informar.h"
#include "platform/ui/EventWait.h"

#include <QApplication>
#include <QLabel>
#include <memory>

// The nota screen's in-process wait window with its text, shown for a moment before the work
// starts and gone when the scope is left, whatever the outcome.
class NotaFiscalEspera
{
public:
    NotaFiscalEspera(QWidget *owner, const QString &texto)
        : m_janela(std::make_unique<TfScreenProgress_Informar>(owner))
    {
        m_janela->lblInformacao->setText(texto);
        m_janela->show();
        EventWait::processEventsFor(qMin(EventWait::showPauseMs, 200));
    }
    void informa(const QString &texto)
    {
        if (!m_janela)
            return;
        m_janela->lblInformacao->setText(texto);
        QApplication::processEvents();
    }
    void fecha() { m_janela.reset(); }

private:
    std::unique_ptr<TfScreenProgress_Informar> m_janela;
};
