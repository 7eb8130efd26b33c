/*
 * Modal-style prompt for one date that also records whether the user chose to continue. Each show
 * event runs FormShow, which resets the date and the bContinuar flag, and the two buttons then set
 * that flag and close the dialog with the matching result.
 */
#include "finance/banking/bank/BaseData.h"

#include "data/DMClient2.h"
#include "platform/ui/Handlers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfBaseData::TfBaseData(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fBaseData"));
    setWindowTitle(QStringLiteral("Informe a data"));
    lblData = new QLabel(QStringLiteral("Informe a data:"), this);
    lblData->setObjectName(QStringLiteral("lblData"));
    dtData = new QDateEdit(this);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setCalendarPopup(true);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    bbContinuar = new QPushButton(QStringLiteral("Continuar"), this);
    bbContinuar->setObjectName(QStringLiteral("bbContinuar"));
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblData);
    layout->addWidget(dtData);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbContinuar);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    Handlers::connect(bbContinuar, &QPushButton::clicked, this, [this] { bbContinuarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

TfBaseData::~TfBaseData()
{
    // Done here, while the members still exist; the child widgets are deleted later, by the base
    // destructor.
    Handlers::retire(this);
}

void TfBaseData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TfBaseData::FormShow()
{
    // Without a DMClient2 object the date falls back to the local machine's clock.
    dtData->setDate(DMClient2 ? DMClient2->agora().date() : QDate::currentDate());
    dtData->setFocus();
    // Escape reaches reject() without passing through bbCancelarClick, so the flag must already be
    // false. This also clears a confirmation left from an earlier showing.
    bContinuar = false;
}

void TfBaseData::bbContinuarClick()
{
    // Set before accept(), so code that reacts to the dialog finishing already sees the answer.
    bContinuar = true;
    accept();
}

void TfBaseData::bbCancelarClick()
{
    bContinuar = false;
    reject();
}
