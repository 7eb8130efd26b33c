/*
 * Shows a list of options as radio buttons and reports which one was confirmed. The buttons record
 * the outcome in bConfirmado before closing the dialog, and choose() wraps the whole run, from
 * filling the group to reading the index.
 */
#include "core/ParamRelDinamico.h"

#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfParamRelDinamico::TfParamRelDinamico(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fParamRelDinamico"));
    setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    rgTipoParam = new RadioGroup(QStringLiteral("Tipo de relatório :"), this);
    rgTipoParam->setObjectName(QStringLiteral("rgTipoParam"));
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Cancel does not become the default button on gaining focus, so OK remains the one that Enter
    // presses.
    bbCancelar->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgTipoParam, 1);
    layout->addLayout(buttons);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    FormCreate();
}

// Starts as not confirmed, so closing with Esc, which does not pass through bbCancelarClick, also
// counts as a cancel.
void TfParamRelDinamico::FormCreate()
{
    bConfirmado = false;
}

// The index is read after the modal run, while the local dialog and its group still exist.
int TfParamRelDinamico::choose(QWidget *owner, const QStringList &options)
{
    TfParamRelDinamico escolha(owner);
    escolha.rgTipoParam->setItems(options);
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    return escolha.bConfirmado ? escolha.rgTipoParam->itemIndex() : -1;
}

void TfParamRelDinamico::FormShow()
{
    Messages::bringApplicationToFront();
}

void TfParamRelDinamico::bbOKClick()
{
    bConfirmado = true;
    accept();
}

void TfParamRelDinamico::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}

// Calls the virtual FormShow at each show event, after the base class has handled it.
void TfParamRelDinamico::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}
