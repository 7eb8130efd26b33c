/*
 * Shows the message window in three ways: held by an Aguarde object through a long step, handed to
 * the caller to own, or run modally until answered. Aguarde repaints and processes events at each
 * change of text, because the work it covers keeps the event loop from doing so.
 */
#include "screens/JanelasFechamento.h"

#include "core/Mensagem.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace JanelasFechamento {

Aguarde::Aguarde(const QString &mensagem, const QString &linha, QWidget *owner)
    : m_janela(std::make_unique<TfrmMensagem>(owner))
{
    m_janela->lblMensagem->setText(mensagem);
    m_janela->sLabelVias->setText(linha);
    m_janela->show();
    m_janela->repaint();
    QApplication::processEvents();
}

// Defined here, where TfrmMensagem is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Aguarde::~Aguarde() = default;

void Aguarde::mensagem(const QString &texto)
{
    // After fecha() there is no window, and late changes of text are ignored.
    if (!m_janela)
        return;
    m_janela->lblMensagem->setText(texto);
    m_janela->repaint();
    QApplication::processEvents();
}

void Aguarde::linha(const QString &texto)
{
    if (!m_janela)
        return;
    m_janela->sLabelVias->setText(texto);
    m_janela->sLabelVias->setVisible(true);
    m_janela->repaint();
    QApplication::processEvents();
}

void Aguarde::pausa(int milissegundos)
{
    // The shared pause is a ceiling: asking for 500 with showPauseMs at 100 waits 100.
    EventWait::processEventsFor(qMin(EventWait::showPauseMs, milissegundos));
}

void Aguarde::pausaResultado(int milissegundos)
{
    EventWait::processEventsFor(qMin(EventWait::resultPauseMs, milissegundos));
}

void Aguarde::fecha()
{
    m_janela.reset();
}

std::unique_ptr<TfrmMensagem> janelaEspera(const QString &texto, int pontos, QWidget *owner)
{
    auto frm = std::make_unique<TfrmMensagem>(owner);
    frm->lblMensagem->setText(texto);
    frm->sLabelVias->setText(QStringLiteral("executando..."));
    // With 0 or less the window keeps the font it was built with.
    if (pontos > 0) {
        QFont f = frm->lblMensagem->font();
        f.setPointSize(pontos);
        frm->lblMensagem->setFont(f);
    }
    frm->show();
    frm->repaint();
    // No events are processed here, and the window lasts as long as the caller keeps the pointer.
    return frm;
}

void mensagemModulo(const QString &texto, const QString &modulo, bool atencao, QWidget *owner)
{
    Messages::bringApplicationToFront();
    TfrmMensagem frm(owner);
    frm.lblMensagem->setText(texto);
    frm.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    frm.sLabel009Mens->setText(modulo);
    frm.BBOK->setVisible(true);
    frm.ImageAtencao->setVisible(atencao);
    frm.ImageInformacao->setVisible(!atencao);
    if (atencao)
        frm.destacarAviso(9);
    ModalRunner::exec(&frm);
}

} // namespace JanelasFechamento
