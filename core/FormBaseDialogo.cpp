/*
 * Gates a modal window on the two ways it can be shown, exec and setVisible, through one
 * m_abertura, whose rights also decide whether a handler may go on.
 */
#include "core/FormBaseDialogo.h"

TfFormBaseDialogo::TfFormBaseDialogo(QWidget *owner) : QDialog(owner) {}

int TfFormBaseDialogo::exec()
{
    // A refusal returns Rejected before the modal loop starts.
    if (!m_abertura.permitida(this, QString())) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfFormBaseDialogo::setVisible(bool visible)
{
    if (visible && !m_abertura.permitida(this, QString())) {
        QDialog::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}

void TfFormBaseDialogo::exigirDireito(ScreenRights::Operacao operacao)
{
    const ScreenRights::Direitos &direitos = m_abertura.direitos(this, QString());
    ScreenRights::exigir(direitos.niveis, operacao, direitos.acao, this);
}
