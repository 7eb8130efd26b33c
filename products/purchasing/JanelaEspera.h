#pragma once

#include "core/Mensagem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

// The message window of a long purchasing step: the main line and "executando...", shown while
// the step runs and closed when the scope ends.
class JanelaEspera
{
public:
    JanelaEspera(QWidget *owner, const QString &texto) : m_frm(std::make_unique<TfrmMensagem>(owner))
    {
        m_frm->lblMensagem->setText(texto);
        m_frm->sLabel009Mens->setText(QStringLiteral("executando..."));
        m_frm->BBOK->setVisible(false);
        m_frm->show();
        QApplication::processEvents();
    }
    void mostrar(const QString &texto)
    {
        m_frm->lblMensagem->setText(texto);
        QApplication::processEvents();
    }
    void mostrar(const QString &texto, const QString &segunda)
    {
        m_frm->sLabel009Mens->setText(segunda);
        mostrar(texto);
    }
    TfrmMensagem *janela() const { return m_frm.get(); }

private:
    std::unique_ptr<TfrmMensagem> m_frm;
};
