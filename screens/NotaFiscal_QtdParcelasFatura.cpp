/*
 * Builds a fixed-size dialog with one whole-number field and reports the answer through
 * bConfirmado and the field itself. Each showing passes through showEvent to FormShow, which
 * readies the field for typing. OK and Cancel write bConfirmado before they end the dialog, so it
 * is already right when the accepted or rejected signal goes out.
 */
#include "screens/NotaFiscal_QtdParcelasFatura.h"

#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/NumberSpinBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TfNotaFiscal_QtdParcelasFatura::TfNotaFiscal_QtdParcelasFatura(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fNotaFiscal_QtdParcelasFatura"));
    setWindowTitle(QStringLiteral("Dados para Faturamento "));
    // A fixed border: the dialog keeps its size.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    Label1 = new QLabel(QStringLiteral("Quantidade de parcelas / faturas :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    editQtdParcelas = new WholeNumberSpinBox(this);
    editQtdParcelas->setObjectName(QStringLiteral("editQtdParcelas"));
    // The field keeps the count between 1 and 250, so a caller dividing by it never meets zero.
    editQtdParcelas->setRange(1, 250);
    editQtdParcelas->setValue(1);
    bbtOK = new QPushButton(QStringLiteral("OK"), this);
    bbtOK->setObjectName(QStringLiteral("bbtOK"));
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Without this Enter could press Cancel while it has the focus, since buttons in a dialog are
    // auto-default.
    bbCancelar->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(editQtdParcelas, 0, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbtOK);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes, 1, 0, 1, 2);
    // The layout holds the dialog at its size hint, so it follows the caption's width and cannot
    // be stretched.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Handlers::connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    installEnterAsTab(this);
}

void TfNotaFiscal_QtdParcelasFatura::FormShow()
{
    editQtdParcelas->setFocus();
    // With the old number selected, the first digit typed replaces it: typing 3 over the initial 1
    // gives 3, not 13.
    editQtdParcelas->selectAll();
}

void TfNotaFiscal_QtdParcelasFatura::bbtOKClick()
{
    bConfirmado = true;
    accept();
}

void TfNotaFiscal_QtdParcelasFatura::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}

void TfNotaFiscal_QtdParcelasFatura::showEvent(QShowEvent *event)
{
    // The base class handles the event first; FormShow then sets the focus last.
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}
