/*
 * Asks the user whether to take a reduction from the product records or apply one typed percentage
 * to all items, and computes nothing on the items itself. The choice shows or hides the entry
 * field, the two buttons record the answer in bConfirmar before the dialog ends, and valor() turns
 * the typed text into a number. The dialog has to live on after it closes, because the caller
 * reads the answer from its members.
 */
#include "fiscal/invoicing/nota/NotaFiscal_Ajustar_RedBCICMS.h"

#include "platform/Format.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/EntryBehaviour.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfNotaFiscal_Ajustar_RedBCICMS::TfNotaFiscal_Ajustar_RedBCICMS(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fNotaFiscal_Ajustar_RedBCICMS"));
    setWindowTitle(QStringLiteral("Ajustar e Recalcular"));
    auto *l = new QVBoxLayout(this);
    rgTipoAjuste = new RadioGroup(QStringLiteral("Tipo de Ajuste : "), this);
    rgTipoAjuste->setObjectName(QStringLiteral("rgTipoAjuste"));
    rgTipoAjuste->setItems({QStringLiteral("Pegar o valor da Redução direto no cadastro de Produtos."),
                            QStringLiteral("Aplicar um valor especifico para todos os itens.")});
    l->addWidget(rgTipoAjuste);
    auto *linha = new QHBoxLayout;
    lblReducao = new QLabel(QStringLiteral("(%)-Redução da Base de Calculo do ICMS : "), this);
    lblReducao->setObjectName(QStringLiteral("lblReducao"));
    edtRedBaseCalcICMS = new QLineEdit(QStringLiteral("0,00"), this);
    edtRedBaseCalcICMS->setObjectName(QStringLiteral("edtRedBaseCalcICMS"));
    edtRedBaseCalcICMS->setAlignment(Qt::AlignRight);
    EntryBehaviour::typedNumber(edtRedBaseCalcICMS);
    edtRedBaseCalcICMS->setMaximumWidth(90);
    linha->addWidget(lblReducao);
    linha->addWidget(edtRedBaseCalcICMS);
    linha->addStretch(1);
    l->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    bbOK = new QPushButton(QStringLiteral("Processar"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addStretch(1);
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    l->addLayout(botoes);
    Handlers::connect(rgTipoAjuste, &RadioGroup::itemIndexChanged, this, [this] { rgTipoAjusteClick(); });
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    // Starts on the typed value, index 1. The handler is also called directly, so the field's
    // visibility is right even if setting the index emits no signal.
    rgTipoAjuste->setItemIndex(1);
    rgTipoAjusteClick();
    resize(520, 180);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Halves round away from zero, so 12,125 gives 12.13. The text is read even while the field is
// hidden, so the result means something only under choice 1.
double TfNotaFiscal_Ajustar_RedBCICMS::valor() const
{
    bool ok = false;
    const double v = Format::typedValue(edtRedBaseCalcICMS->text().trimmed(), &ok);
    return ok ? Format::roundHalfAway(v, 2) : 0;
}

// Hiding the field does not clear it: a value typed before switching to the product option is
// still there on switching back.
void TfNotaFiscal_Ajustar_RedBCICMS::rgTipoAjusteClick()
{
    const bool especifico = rgTipoAjuste->itemIndex() == 1;
    lblReducao->setVisible(especifico);
    edtRedBaseCalcICMS->setVisible(especifico);
}

// The flag is set before accept(), as the caller continues once the dialog ends. Closing the
// window by other means leaves it at its initial false.
void TfNotaFiscal_Ajustar_RedBCICMS::bbOKClick()
{
    bConfirmar = true;
    accept();
}

void TfNotaFiscal_Ajustar_RedBCICMS::bbCancelarClick()
{
    bConfirmar = false;
    reject();
}
