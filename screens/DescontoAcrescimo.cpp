/*
 * Builds a small modal dialog that takes an operation from a list and a number typed beside it.
 * The confirm button and F12 both end in botaoConfirmaClick, which sets confirmou and accepts. The
 * cancel button goes straight to reject, so confirmou keeps the false it was built with. The
 * operation and the text stay in their widgets and are read after the dialog closes, the number
 * through valor().
 */
#include "screens/DescontoAcrescimo.h"

#include "platform/Format.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFDescontoAcrescimo::TFDescontoAcrescimo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FDescontoAcrescimo"));
    setWindowTitle(QStringLiteral("Desconto ou Acréscimo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ComboOperacao = new QComboBox(this);
    ComboOperacao->setObjectName(QStringLiteral("ComboOperacao"));
    // Callers get the operation by its index, so the order is fixed: 0 and 1 are the discounts, 2
    // and 3 the surcharges, 4 the blank entry and 5 the cancellation. Dropping the blank would
    // move the cancellation to 4.
    ComboOperacao->addItems({QStringLiteral("Desconto em Dinheiro"), QStringLiteral("Desconto Percentual"),
                             QStringLiteral("Acréscimo em Dinheiro"), QStringLiteral("Acréscimo Percentual"),
                             QString(), QStringLiteral("Cancelar Desconto ou Acréscimo")});
    ComboOperacao->setCurrentIndex(0);
    EditEntrada = new QLineEdit(this);
    EditEntrada->setObjectName(QStringLiteral("EditEntrada"));
    // Room for the points between thousands: 9.999.999,99.
    EditEntrada->setMaxLength(12);
    EditEntrada->setAlignment(Qt::AlignRight);
    // Read as typed: "1.234" is 1.234,00 and "99.01" is 99,01; what reads two ways is refused
    // where it is typed.
    EntryBehaviour::typedNumberWithin(EditEntrada, 0, 9999999.99, 2);
    EditEntrada->setText(QStringLiteral("0,00"));
    botaoConfirma = new QPushButton(QStringLiteral("&Confirma (F12)"), this);
    botaoConfirma->setObjectName(QStringLiteral("botaoConfirma"));
    JvBitBtn1 = new QPushButton(QStringLiteral("Ca&ncelar (ESC)"), this);
    JvBitBtn1->setObjectName(QStringLiteral("JvBitBtn1"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Operação :"), ComboOperacao);
    form->addRow(QStringLiteral("Valor :"), EditEntrada);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(botaoConfirma);
    botoes->addWidget(JvBitBtn1);
    form->addRow(botoes);
    Handlers::connect(botaoConfirma, &QPushButton::clicked, this, [this] { botaoConfirmaClick(); });
    connect(JvBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    installEnterAsTab(this);
}

// A typed zero and an unreadable text both come back as 0, so the result alone does not tell them
// apart.
double TFDescontoAcrescimo::valor() const
{
    bool ok = false;
    const double v = Format::typedValue(EditEntrada->text(), &ok);
    return ok ? v : 0;
}

void TFDescontoAcrescimo::botaoConfirmaClick()
{
    confirmou = true;
    accept();
}

void TFDescontoAcrescimo::keyPressEvent(QKeyEvent *event)
{
    // F12 is handled before the base class, which still gets the other keys, such as Esc to
    // reject.
    if (event->key() == Qt::Key_F12) {
        botaoConfirmaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
