#include "core/SenhaMaster.h"

#include "core/MasterPassword.h"
#include "data/DMClient.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The master password of the selected company's general settings, as stored.
QString storedMasterPassword()
{
    ClientDataSet *settings = DMClient ? DMClient->cdsConfiguracoesGerais : nullptr;
    if (!settings || !settings->active() || settings->isEmpty())
        return {};
    const Field *f = settings->findField(QStringLiteral("SENHA_MASTER"));
    return f ? f->asString() : QString();
}

} // namespace

TfSenhaMaster::TfSenhaMaster(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fSenhaMaster"));
    setWindowTitle(QStringLiteral("SENHA MASTER"));

    lblSenha = new QLabel(QStringLiteral("Entre com a Senha Master"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    // Starts empty: the password is never part of the screen itself.
    EditSenhaMasterConfirma = new QLineEdit(this);
    EditSenhaMasterConfirma->setObjectName(QStringLiteral("EditSenhaMasterConfirma"));
    EditSenhaMasterConfirma->setEchoMode(QLineEdit::Password);
    EditSenhaMasterConfirma->setMaxLength(8);
    lblSenha->setBuddy(EditSenhaMasterConfirma);

    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSenha);
    layout->addWidget(EditSenhaMasterConfirma);
    layout->addLayout(buttons);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfSenhaMaster::bbOKClick()
{
    if (!MasterPassword::matches(EditSenhaMasterConfirma->text(), storedMasterPassword())) {
        Messages::warning(QStringLiteral("Atenção... Senha Master Inválida."));
        EditSenhaMasterConfirma->setFocus();
        abortSilently();
    }
    bOKConfirmado = true;
    accept();
}

void TfSenhaMaster::bbCancelarClick()
{
    bOKConfirmado = false;
    reject();
}

void TfSenhaMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditSenhaMasterConfirma->setFocus();
}

bool askMasterPassword(QWidget *owner)
{
    TfSenhaMaster senha(owner);
    ModalRunner::exec(&senha);
    return senha.bOKConfirmado;
}
