/*
 * Builds a modal dialog with two date fields that both start at today, and ends it through one of
 * two buttons. Each button's handler writes bConfirmado and then accepts or rejects, and the dates
 * stay in their fields for the caller to read afterwards. Nothing here compares the two dates, so
 * a start later than the end is accepted as it stands.
 */
#include "screens/ParamPeriodo.h"

#include "platform/ui/Handlers.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmParamPeriodo::TfrmParamPeriodo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmParamPeriodo"));
    setWindowTitle(QStringLiteral("Filtrar Período"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lblDescricao = new QLabel(QStringLiteral("Período de :"), this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    layout->addWidget(lblDescricao);

    auto *datas = new QHBoxLayout;
    // Makes both date fields alike, so they share the day-first format and the popup calendar. The
    // dialog is their parent and deletes them; the name becomes the object name, by which the
    // field can be found.
    auto data = [&](const char *name) {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    // Left untouched, the two fields give a range of one day, today to today.
    dtpInicio = data("dtpInicio");
    dtpFim = data("dtpFim");
    datas->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    datas->addWidget(dtpInicio);
    datas->addWidget(new QLabel(QStringLiteral("à"), this));
    datas->addWidget(dtpFim);
    datas->addStretch(1);
    layout->addLayout(datas);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    bbVisualizar->setObjectName(QStringLiteral("bbVisualizar"));
    // Enter presses this button unless another auto-default button has the focus.
    bbVisualizar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(bbVisualizar);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    Handlers::connect(bbVisualizar, &QPushButton::clicked, this, [this] { bbVisualizarClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfrmParamPeriodo::bbVisualizarClick()
{
    // Set before accept, so whatever answers the accepted signal already sees the confirmation.
    bConfirmado = true;
    accept();
}

void TfrmParamPeriodo::bbCancelarClick()
{
    // Esc and the title-bar button end here too: the dialog's reject leaves bConfirmado false.
    bConfirmado = false;
    reject();
}
