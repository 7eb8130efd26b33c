#include "screens/DescontoAcrescimo.h"

#include "platform/ui/FieldBinding.h"
#include "platform/Format.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The amount box takes a typed point (the numeric keypad's key) as the decimal comma. The plain
// Brazilian validator reads a point as the thousands separator and, when the box is left for
// the confirm button, rewrites 99.01 as 9.901 and 10.5 as 105: another amount than the one
// typed, taken without a word.
class DescontoAcrescimoValidator : public QDoubleValidator
{
public:
    using QDoubleValidator::QDoubleValidator;

    State validate(QString &input, int &pos) const override
    {
        input.replace(QLatin1Char('.'), QLatin1Char(','));
        return QDoubleValidator::validate(input, pos);
    }
};

} // namespace

TFDescontoAcrescimo::TFDescontoAcrescimo(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FDescontoAcrescimo"));
    setWindowTitle(QStringLiteral("Desconto ou Acréscimo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ComboOperacao = new QComboBox(this);
    ComboOperacao->setObjectName(QStringLiteral("ComboOperacao"));
    ComboOperacao->addItems({QStringLiteral("Desconto em Dinheiro"), QStringLiteral("Desconto Percentual"),
                             QStringLiteral("Acréscimo em Dinheiro"), QStringLiteral("Acréscimo Percentual"),
                             QString(), QStringLiteral("Cancelar Desconto ou Acréscimo")});
    ComboOperacao->setCurrentIndex(0);
    EditEntrada = new QLineEdit(this);
    EditEntrada->setObjectName(QStringLiteral("EditEntrada"));
    EditEntrada->setMaxLength(10);
    EditEntrada->setAlignment(Qt::AlignRight);
    auto *validator = new DescontoAcrescimoValidator(0, 9999999.99, 2, EditEntrada);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EditEntrada->setValidator(validator);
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

double TFDescontoAcrescimo::valor() const
{
    bool ok = false;
    const double v = Format::parseDecimal(EditEntrada->text(), &ok);
    return ok ? v : 0;
}

void TFDescontoAcrescimo::botaoConfirmaClick()
{
    confirmou = true;
    accept();
}

void TFDescontoAcrescimo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        botaoConfirmaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
