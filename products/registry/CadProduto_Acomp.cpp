/*
 * Runs the screen that keeps a header row per product and, under it, a list of item products with
 * prices. The header dataset is handed to the form base, which does its new, change, save and
 * cancel; the items live in a second dataset that this code drives itself. Opening the record page
 * loads the items of the current header product. From there an item goes through append or edit,
 * then save or cancel, and itemEmEdicao switches the panel and buttons to match. Item changes are
 * applied to the database at once, independently of the header's save.
 */
#include "products/registry/CadProduto_Acomp.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/NumberSpinBox.h"
#include "products/registry/ClonarAcomp.h"
#include "products/registry/ProductsData.h"
#include "screens/ConsultaProduto.h"
#include "screens/ReferenceRegistry.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The dataset belongs to productsData, not to the form, so its rows and its edit state are shared
// with whatever else uses it.
ClientDataSet *itensAcompanhamento()
{
    return productsData().cdsProduto_Acompan_Item;
}

// Runs an item action, showing any failure as "Erro: " with its text.
template <typename Fn>
void acaoItem(Fn fn)
{
    // The AbortError clause has to stand before the one for Error: a silent abort must pass on
    // without a message. Other errors are shown here and go no further, so the caller continues
    // after a failed action.
    try {
        fn();
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro: ") + e.message());
    }
}

// The product lookup; the chosen product's id and description, or 0 when none was chosen.
std::pair<int, QString> escolheProduto(QWidget *owner)
{
    TfConsultaProduto consulta(owner);
    ModalRunner::exec(&consulta);
    ClientDataSet *achados = productsData().cdsConsProduto;
    std::pair<int, QString> escolhido{0, QString()};
    if (consulta.Confirmou) {
        if (achados->active() && !achados->isEmpty())
            escolhido = {achados->fieldByName(QStringLiteral("ID"))->asInteger(),
                         achados->fieldByName(QStringLiteral("DESCRICAOLONGA"))->asString()};
        else
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
    }
    // The id and the description were copied into the pair above, so closing the dataset does not
    // affect what the caller gets.
    achados->close();
    return escolhido;
}

} // namespace

TfCadProduto_Acomp::TfCadProduto_Acomp(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadProduto_Acomp"));
    setWindowTitle(QStringLiteral("Acompanhamento do Produto"));
    ClientDataSet *ds = productsData().cdsProduto_Acompan;
    ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setDisplayLabel(QStringLiteral("Código do Produto"));
    ds->fieldByName(QStringLiteral("lookProduto"))->setDisplayLabel(QStringLiteral("Produto"));
    ds->fieldByName(QStringLiteral("QTDE_ACOMPAN"))->setDisplayLabel(QStringLiteral("Qtde. de Acompanhamentos"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID_PRODUTO"), QStringLiteral("lookProduto"),
                                   QStringLiteral("QTDE_ACOMPAN")});

    GroupBox1->setTitle(QStringLiteral("  Dados do Acompanhamento  "));
    auto *g = new QGridLayout(GroupBox1);
    DBEditProduto = new QLineEdit(GroupBox1);
    DBEditProduto->setObjectName(QStringLiteral("DBEditProduto"));
    DBEditProduto->setMaximumWidth(110);
    FieldBinding::bind(DBEditProduto, ds, QStringLiteral("ID_PRODUTO"));
    btnProduto = new QPushButton(QStringLiteral("..."), GroupBox1);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnProduto->setMaximumWidth(40);
    btnProduto->setAutoDefault(false);
    LProdutoDescricao = new QLabel(GroupBox1);
    LProdutoDescricao->setObjectName(QStringLiteral("LProdutoDescricao"));
    DBSpinQtde = new WholeNumberSpinBox(GroupBox1);
    DBSpinQtde->setObjectName(QStringLiteral("DBSpinQtde"));
    DBSpinQtde->setRange(0, 99);
    // The spin box is joined to its field by hand, and this is the direction towards the field.
    // Nothing is written while browsing or when the value is already the same. Showing a row with
    // 3 therefore sets the box to 3, finds 3 in the field and leaves the row unchanged.
    connect(DBSpinQtde, &QSpinBox::valueChanged, this, [this, ds](int v) {
        if (ds->active() && ds->state() != DataSetState::Browse
            && ds->fieldByName(QStringLiteral("QTDE_ACOMPAN"))->asInteger() != v)
            ds->fieldByName(QStringLiteral("QTDE_ACOMPAN"))->setValue(v);
    });
    // The other direction, from the dataset to the spin box and the description label. With the
    // dataset closed or empty they fall back to 0 and no text, so nothing of the last row stays
    // visible.
    auto mostraCabecalho = [this, ds] {
        const bool temLinha = ds->active() && !ds->isEmpty();
        DBSpinQtde->setValue(temLinha ? ds->fieldByName(QStringLiteral("QTDE_ACOMPAN"))->asInteger() : 0);
        LProdutoDescricao->setText(temLinha ? ds->fieldByName(QStringLiteral("lookProduto"))->asString()
                                            : QString());
    };
    // Reloads, state changes and, below, row moves all refresh the header, because neither the
    // spin box nor the label is bound through FieldBinding.
    for (auto signal : {&ClientDataSet::dataReset, &ClientDataSet::stateChanged})
        connect(ds, signal, this, mostraCabecalho);
    connect(ds, &ClientDataSet::currentChanged, this, mostraCabecalho);
    g->addWidget(new QLabel(QStringLiteral("Código do Produto:"), GroupBox1), 0, 0);
    g->addWidget(DBEditProduto, 1, 0);
    g->addWidget(btnProduto, 1, 1);
    g->addWidget(LProdutoDescricao, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Qtde. de Acompanhamentos:"), GroupBox1), 2, 0);
    g->addWidget(DBSpinQtde, 3, 0);
    g->setColumnStretch(3, 1);

    // --- side items ------------------------------------------------------------------------
    auto *gbItens = new QGroupBox(QStringLiteral("Itens do acompanhamento"), GroupBox1->parentWidget());
    auto *gi = new QGridLayout(gbItens);
    DBGridItens = new DataGrid(gbItens);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setDataSet(itensAcompanhamento());
    DBGridItens->setReadOnly(true);
    DBGridItens->dataModel()->setColumns({QStringLiteral("lookAcompanhamento"), QStringLiteral("PR_VENDA")},
                                         {QStringLiteral("Acompanhamento"), QStringLiteral("Valor")});
    pnlItem = new QGroupBox(QStringLiteral("Acompanhamento:"), gbItens);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto *gp = new QGridLayout(pnlItem);
    DBEditAcompanhamento = new QLineEdit(pnlItem);
    DBEditAcompanhamento->setObjectName(QStringLiteral("DBEditAcompanhamento"));
    DBEditAcompanhamento->setMaximumWidth(110);
    FieldBinding::bind(DBEditAcompanhamento, itensAcompanhamento(), QStringLiteral("ID_ACOMPAN"));
    btnAcompanhamento = new QPushButton(QStringLiteral("..."), pnlItem);
    btnAcompanhamento->setObjectName(QStringLiteral("btnAcompanhamento"));
    btnAcompanhamento->setMaximumWidth(40);
    btnAcompanhamento->setAutoDefault(false);
    LAcompanhamentoDescricao = new QLabel(pnlItem);
    LAcompanhamentoDescricao->setObjectName(QStringLiteral("LAcompanhamentoDescricao"));
    DBEditValor = new QLineEdit(pnlItem);
    DBEditValor->setObjectName(QStringLiteral("DBEditValor"));
    DBEditValor->setMaximumWidth(120);
    EntryBehaviour::typedNumberWithin(DBEditValor, 0, 1e9, 2);
    FieldBinding::bind(DBEditValor, itensAcompanhamento(), QStringLiteral("PR_VENDA"));
    gp->addWidget(DBEditAcompanhamento, 0, 0);
    gp->addWidget(btnAcompanhamento, 0, 1);
    gp->addWidget(LAcompanhamentoDescricao, 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("Valor Acompanhento:"), pnlItem), 1, 0);
    gp->addWidget(DBEditValor, 1, 1, 1, 2);
    gp->setColumnStretch(2, 1);
    // The item fields stay locked until an insert or a change begins; itemEmEdicao opens and
    // closes them from then on.
    pnlItem->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    // Builds one item button. The member pointer is taken by reference so that it is filled in
    // here, and the buttons stand in the order of the calls. The click handler copies this and fn,
    // because the locals of the constructor are gone when a click arrives.
    auto botao = [&](QPushButton *&b, const char *name, const QString &caption, void (TfCadProduto_Acomp::*fn)()) {
        b = new QPushButton(caption, gbItens);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        Handlers::connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
    };
    botao(btnInserir, "btnInserir", QStringLiteral("Inserir"), &TfCadProduto_Acomp::btnInserirClick);
    botao(btnAlterarItem, "btnAlterarItem", QStringLiteral("Alterar"), &TfCadProduto_Acomp::btnAlterarItemClick);
    botao(btnExcluirItem, "btnExcluirItem", QStringLiteral("Excluir"), &TfCadProduto_Acomp::btnExcluirItemClick);
    botao(btnSalvarItem, "btnSalvarItem", QStringLiteral("Salvar"), &TfCadProduto_Acomp::btnSalvarItemClick);
    botao(btnCancelarItem, "btnCancelarItem", QStringLiteral("Cancelar"), &TfCadProduto_Acomp::btnCancelarItemClick);
    botao(btnClonar, "btnClonar", QStringLiteral("Clonar Itens de"), &TfCadProduto_Acomp::btnClonarClick);
    botoes->addStretch(1);
    // Cloning is tied to changing the header: ac_alterarExecute enables the button, and saving or
    // cancelling disables it again.
    btnClonar->setEnabled(false);
    gi->addLayout(botoes, 0, 0);
    gi->addWidget(DBGridItens, 1, 0);
    gi->addWidget(pnlItem, 2, 0);
    // The items group is a sibling of GroupBox1 and goes in at index 1 of the page's layout, with
    // a stretch of 1 to take up spare height. The cast gives null for any layout that is not a box
    // layout, and the insertion is then skipped.
    if (auto *cadastro = qobject_cast<QBoxLayout *>(GroupBox1->parentWidget()->layout()))
        cadastro->insertWidget(1, gbItens, 1);
    // Must come after the panel and the item buttons have been created, since it uses their
    // pointers.
    itemEmEdicao(false);
    Handlers::connect(btnProduto, &QPushButton::clicked, this, [this] { btnProdutoClick(); });
    Handlers::connect(btnAcompanhamento, &QPushButton::clicked, this, [this] { btnAcompanhamentoClick(); });
    // Shows the description of the current item, or nothing when there is none. It runs on reloads
    // and row moves only, so btnAcompanhamentoClick sets the label itself after a choice.
    auto mostraItem = [this] {
        LAcompanhamentoDescricao->setText(
            itensAcompanhamento()->active() && !itensAcompanhamento()->isEmpty()
                ? itensAcompanhamento()->fieldByName(QStringLiteral("lookAcompanhamento"))->asString()
                : QString());
    };
    connect(itensAcompanhamento(), &ClientDataSet::dataReset, this, mostraItem);
    connect(itensAcompanhamento(), &ClientDataSet::currentChanged, this, mostraItem);
}

// The product of the current header row, or 0 while the header dataset is closed. It reads the
// field as it stands, so a product just chosen but not yet saved already counts.
int TfCadProduto_Acomp::produtoAtual() const
{
    ClientDataSet *ds = DsPrinc();
    return ds->active() ? ds->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger() : 0;
}

void TfCadProduto_Acomp::FormShow()
{
    // Both selections run before the base's FormShow, so the base starts with the header rows
    // already loaded.
    productsData().SelecionaProdutos(QString());
    productsData().SelecionaProduto_Acomp(QString());
    TfFormBase::FormShow();
}

void TfCadProduto_Acomp::bbLocalizarClick()
{
    TfFormBase::bbLocalizarClick();
    productsData().SelecionaProduto_Acomp(QString());
}

void TfCadProduto_Acomp::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
    // Row moves in the header do not reload the items; opening this page does, for the product
    // that is current at that moment.
    productsData().SelecionaProduto_AcompItem(produtoAtual());
}

void TfCadProduto_Acomp::ac_alterarExecute()
{
    // The base goes first, so if it throws, the clone button stays disabled.
    TfFormBase::ac_alterarExecute();
    btnClonar->setEnabled(true);
}

void TfCadProduto_Acomp::ac_salvarExecute()
{
    // Called before the base saves, so that whatever it sets in the row goes out with the same
    // save. If the save throws, the last line is not reached and cloning stays enabled, as the
    // change is still open.
    ReferenceRegistry::marcaAlteracao(DsPrinc());
    TfFormBase::ac_salvarExecute();
    btnClonar->setEnabled(false);
}

void TfCadProduto_Acomp::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    btnClonar->setEnabled(false);
}

void TfCadProduto_Acomp::btnProdutoClick()
{
    const auto [id, descricao] = escolheProduto(this);
    if (id == 0)
        return;
    // A choice made while browsing opens the row for change first, since a field can only be
    // written in an edit state. With no product chosen the row is not touched at all.
    ClientDataSet *ds = DsPrinc();
    if (ds->state() == DataSetState::Browse)
        ds->edit();
    ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(id);
    LProdutoDescricao->setText(descricao);
}

void TfCadProduto_Acomp::btnAcompanhamentoClick()
{
    const auto [id, descricao] = escolheProduto(this);
    // Unlike the header's lookup, this one does not open the row: a choice made while the items
    // are only being browsed is dropped.
    if (id == 0 || itensAcompanhamento()->state() == DataSetState::Browse)
        return;
    itensAcompanhamento()->fieldByName(QStringLiteral("ID_ACOMPAN"))->setValue(id);
    LAcompanhamentoDescricao->setText(descricao);
}

// Keeps two opposite groups: with an item open only its panel, save and cancel work; otherwise
// only insert, change and delete. This stops a second item from being started over an open one.
// The clone button is left out because it follows the header.
void TfCadProduto_Acomp::itemEmEdicao(bool on)
{
    pnlItem->setEnabled(on);
    btnInserir->setEnabled(!on);
    btnAlterarItem->setEnabled(!on);
    btnExcluirItem->setEnabled(!on);
    btnSalvarItem->setEnabled(on);
    btnCancelarItem->setEnabled(on);
    // The focus is moved only after the panel was enabled above, because a disabled widget cannot
    // take it.
    if (on)
        DBEditAcompanhamento->setFocus();
}

void TfCadProduto_Acomp::btnInserirClick()
{
    acaoItem([this] {
        // Appending needs an open dataset, so the items are loaded first when the record page has
        // not done so yet.
        if (!itensAcompanhamento()->active())
            productsData().SelecionaProduto_AcompItem(produtoAtual());
        itensAcompanhamento()->append();
        // The header's product is the key that ties the new item to it, so it is set here and not
        // left to the user. The panel opens last: if an earlier step fails, the buttons stay as
        // they were.
        itensAcompanhamento()->fieldByName(QStringLiteral("ID_PRODUTO"))->setValue(produtoAtual());
        itensAcompanhamento()->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        itemEmEdicao(true);
    });
}

void TfCadProduto_Acomp::btnAlterarItemClick()
{
    if (!itensAcompanhamento()->active() || itensAcompanhamento()->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser alterado!"));
        return;
    }
    acaoItem([this] {
        // The date is stamped when the change begins, not when it is saved, and it is discarded
        // with the rest if the user cancels.
        itensAcompanhamento()->edit();
        itensAcompanhamento()->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        itemEmEdicao(true);
    });
}

void TfCadProduto_Acomp::btnSalvarItemClick()
{
    // The right is asked outside acaoItem, so a refusal is not turned into an "Erro: " message and
    // nothing has been posted yet.
    ScreenRights::exigirEscrita(this, "btnSalvarItem");
    acaoItem([this] {
        itensAcompanhamento()->post();
        // post only closes the row in memory; applyUpdates sends it to the database. When it is
        // refused, the row is reopened and the early return leaves the panel enabled, so the typed
        // values can be corrected and saved again.
        if (itensAcompanhamento()->applyUpdates(0) > 0) {
            itensAcompanhamento()->edit();
            return;
        }
        itemEmEdicao(false);
    });
}

void TfCadProduto_Acomp::btnCancelarItemClick()
{
    acaoItem([this] {
        // Drops an appended item or restores a changed one. The panel is closed only if the cancel
        // itself did not fail.
        itensAcompanhamento()->cancel();
        itemEmEdicao(false);
    });
}

void TfCadProduto_Acomp::btnExcluirItemClick()
{
    ScreenRights::exigirEscrita(this, "btnExcluirItem");
    if (!itensAcompanhamento()->active() || itensAcompanhamento()->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    acaoItem([] {
        // The row leaves the local dataset first and the deletion is then applied. If the database
        // refuses, cancelUpdates takes back the pending deletion, so the item is in the list
        // again.
        itensAcompanhamento()->deleteRecord();
        if (itensAcompanhamento()->applyUpdates(0) > 0)
            itensAcompanhamento()->cancelUpdates();
    });
}

void TfCadProduto_Acomp::btnClonarClick()
{
    TfrmClonarAcomp clonar(this);
    // The dialog needs the target product before it runs. The items are read again afterwards even
    // if it was cancelled, so the grid shows whatever the clone wrote.
    clonar.iIDNovoProdutoAcomp = produtoAtual();
    ModalRunner::exec(&clonar);
    productsData().SelecionaProduto_AcompItem(produtoAtual());
}

// Initialised when the program loads, which registers the screen without any call from elsewhere.
// In the declaration below, the step names must be spelled as in the exigirEscrita calls of the
// save and delete handlers.
static const bool registeredTfCadProduto_Acomp = ScreenRegistry::add<TfCadProduto_Acomp>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadProduto_Acomp = ScreenRights::declararEscritas(
    "TfCadProduto_Acomp",
    {
        {QStringLiteral("btnSalvarItem"), ScreenRights::Operacao::Alterar},
        {QStringLiteral("btnExcluirItem"), ScreenRights::Operacao::Alterar},
    });
