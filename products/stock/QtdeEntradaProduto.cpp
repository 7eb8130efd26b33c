/*
 * Asks for an entry quantity and whether it is a return. The answers stay in the widgets, and
 * bContinuar records whether OK or Cancelar was pressed, next to the usual QDialog result.
 */
#include "products/stock/QtdeEntradaProduto.h"

#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/NumberSpinBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQtdeEntradaProduto::TfrmQtdeEntradaProduto(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmQtdeEntradaProduto"));
    setWindowTitle(QStringLiteral("Informe a Quantidade de Entrada"));
    editQtdParcelas = new NumberSpinBox(this);
    editQtdParcelas->setObjectName(QStringLiteral("editQtdParcelas"));
    editQtdParcelas->setDecimals(4);
    // Negative quantities can be typed as well as positive ones, with up to four decimals.
    editQtdParcelas->setRange(-999999999, 999999999);
    editQtdParcelas->setValue(1);
    editQtdParcelas->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cbDevolucao = new QCheckBox(QStringLiteral("Devolução"), this);
    cbDevolucao->setObjectName(QStringLiteral("cbDevolucao"));
    bbtOK = new QPushButton(QStringLiteral("OK"), this);
    bbtOK->setObjectName(QStringLiteral("bbtOK"));
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Buttons in a QDialog are autoDefault, which lets Enter press one; turning that off leaves
    // the key to installEnterAsTab.
    for (QPushButton *b : {bbtOK, bbCancelar})
        b->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe a Qtde. de Entrada:"), this));
    layout->addWidget(editQtdParcelas);
    layout->addWidget(cbDevolucao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbtOK);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    installEnterAsTab(this);

    Handlers::connect(bbtOK, &QPushButton::clicked, this, [this] { bbtOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfrmQtdeEntradaProduto::bbtOKClick()
{
    // Set before accept(), so the flag is already right for code that reacts to the closing.
    bContinuar = true;
    accept();
}

void TfrmQtdeEntradaProduto::bbCancelarClick()
{
    // The typed quantity remains in the spin box, so bContinuar has to be checked before using it.
    bContinuar = false;
    reject();
}
