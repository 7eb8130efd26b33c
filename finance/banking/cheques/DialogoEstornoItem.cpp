/*
 * Builds a confirmation dialog around a form whose rows subclasses add through linha() in their
 * constructors, or whose rows are all hidden in favour of one sentence by mostrarSoTodos().
 * Confirming goes through the right to delete and then the master password before bConfirmado
 * becomes true and the dialog is accepted. The reversal itself is not done here: bConfirmado only
 * tells the caller whether to go on with it.
 */
#include "finance/banking/cheques/DialogoEstornoItem.h"

#include "core/SenhaMaster.h"
#include "platform/ui/Handlers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The reversal is its opener's (the cheques' or the bank titles' control) work: their right to
// delete rules it.
static const bool direitosDialogoEstornoItem =
    ScreenRights::declarar("DialogoEstornoItem", {QString(), ScreenRights::Operacao::Excluir});

DialogoEstornoItem::DialogoEstornoItem(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setWindowTitle(QStringLiteral("Informações do Item selecionado para Estorno."));
    auto *layout = new QVBoxLayout(this);
    // Exists before linha() can be called, since a derived constructor's body runs after this one;
    // rows then appear in the order they are added.
    m_linhas = new QFormLayout;
    layout->addLayout(m_linhas);
    LMensagemTodos = new QLabel(this);
    LMensagemTodos->setObjectName(QStringLiteral("LMensagemTodos"));
    QFont grande = LMensagemTodos->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    LMensagemTodos->setFont(grande);
    LMensagemTodos->setVisible(false);
    layout->addWidget(LMensagemTodos);
    auto *aviso = new QLabel(
        QStringLiteral("ATENÇÃO... Processo irreversível após a confirmação do Estorno."), this);
    aviso->setStyleSheet(QStringLiteral("color: #c01c28; font-weight: bold;"));
    layout->addWidget(aviso);
    bbOK = new QPushButton(QStringLiteral("Estornar"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    layout->addLayout(botoes);
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    setMinimumWidth(460);
}

DialogoEstornoItem::~DialogoEstornoItem()
{
    Handlers::retire(this);
}

QLabel *DialogoEstornoItem::linha(const QString &rotulo, const char *nome)
{
    auto *valor = new QLabel(this);
    valor->setObjectName(QString::fromLatin1(nome));
    QFont f = valor->font();
    f.setBold(true);
    valor->setFont(f);
    m_linhas->addRow(rotulo, valor);
    return valor;
}

void DialogoEstornoItem::mostrarSoTodos(const QString &texto)
{
    // Each row is hidden together with its caption. The class has no way back to the single-item
    // view, so this suits a dialog opened for all items.
    for (int i = 0; i < m_linhas->rowCount(); ++i)
        m_linhas->setRowVisible(i, false);
    LMensagemTodos->setText(texto);
    LMensagemTodos->setVisible(true);
}

void DialogoEstornoItem::bbOKClick()
{
    exigirDireito(ScreenRights::Operacao::Excluir);
    // A refused password returns without closing the dialog or setting bConfirmado, so the user
    // can try again or cancel.
    if (!askMasterPassword(this, QStringLiteral("Estornar o item selecionado de uma operação "
                                                "bancária")))
        return;
    bConfirmado = true;
    accept();
}

void DialogoEstornoItem::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}
