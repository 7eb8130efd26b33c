/*
 * Copies the side items of a chosen product to the product whose id the opener put in
 * iIDNovoProdutoAcomp. Showing the dialog fills the combo; the clone button reads the source's
 * items into a local list, then writes them one by one through productsData(). The target id has
 * to be set before the button is pressed, because nothing here checks it. The dialog closes as
 * accepted only after the whole list went through.
 */
#include "products/registry/ClonarAcomp.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/registry/ProductOffers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Cloning adds side items to the product: it opens with its opener's right to insert.
static const bool direitosTfrmClonarAcomp =
    ScreenRights::declarar("TfrmClonarAcomp", {QString(), ScreenRights::Operacao::Incluir});

TfrmClonarAcomp::TfrmClonarAcomp(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmClonarAcomp"));
    setWindowTitle(QStringLiteral("Clonar Itens Acompanhamentos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Selecione um Produto acompanhamento para ser clonado"), this));
    cboProdutoAcomp = new LookupCombo(this);
    cboProdutoAcomp->setObjectName(QStringLiteral("cboProdutoAcomp"));
    layout->addWidget(cboProdutoAcomp);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setValue(0);
    layout->addWidget(Gauge);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbClonar = new QPushButton(QStringLiteral("Clonar"), this);
    bbClonar->setObjectName(QStringLiteral("bbClonar"));
    bbSair = new QPushButton(QStringLiteral("Sair"), this);
    bbSair->setObjectName(QStringLiteral("bbSair"));
    botoes->addWidget(bbClonar);
    botoes->addWidget(bbSair);
    layout->addLayout(botoes);
    connect(bbClonar, &QPushButton::clicked, this, &TfrmClonarAcomp::bbClonarClick);
    connect(bbSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 170);
}

void TfrmClonarAcomp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmClonarAcomp::FormShow()
{
    productOffers().ConsultaProduto_Acomp(QString());
    // ID_PRODUTO is the key that bbClonarClick later reads as the source id; DESCRICAOLONGA is
    // what the user sees.
    cboProdutoAcomp->setList(productOffers().cdsConsProduto_Acomp, QStringLiteral("ID_PRODUTO"),
                             QStringLiteral("DESCRICAOLONGA"));
}

// Two early returns, no product picked and a refused confirmation, leave the dialog open with
// nothing written.
void TfrmClonarAcomp::bbClonarClick()
{
    if (!cboProdutoAcomp->hasKey()) {
        Messages::warning(QStringLiteral("Nenhum Produto acompanhamento selecionado!"));
        return;
    }
    if (!Messages::confirm(
            QStringLiteral("Deseja realmente clonar os itens deste acompanhamento? ")))
        return;
    const int origem = cboProdutoAcomp->key().toInt();
    try {
        // The source's side items are read first: the per-item check reuses the auxiliary set.
        struct Item
        {
            int acompan;
            double preco;
        };
        QList<Item> itens;
        // A false result leaves the list empty, and the loop below then writes nothing.
        if (productsData().SelecionaProduto_AcompItem(origem)) {
            ClientDataSet *ds = productsData().cdsProduto_Acompan_Item;
            for (ds->first(); !ds->eof(); ds->next())
                itens.append({ds->fieldByName(QStringLiteral("ID_ACOMPAN"))->asInteger(),
                              ds->fieldByName(QStringLiteral("PR_VENDA"))->asFloat()});
        }
        // A QProgressBar with range 0 to 0 shows a busy animation, so an empty list gets the range
        // 0 to 1.
        Gauge->setRange(0, std::max<qsizetype>(1, itens.size()));
        Gauge->setValue(0);
        for (const Item &item : itens) {
            // The order of the two calls matters: when the target already has the item, the first
            // returns true and && skips the clone. With three source items of which the target has
            // one, two are cloned and the bar still reaches 3. Only a clone that returns false
            // throws, and that ends the loop at the first failing item.
            if (!productsData().SelecionaProduto_AcompPorItem(iIDNovoProdutoAcomp, item.acompan)
                && !productsData().ClonarProdutoAcompItem(iIDNovoProdutoAcomp, item.acompan,
                                                      item.preco))
                throw Error(QStringLiteral("o item %1 não foi gravado").arg(item.acompan));
            Gauge->setValue(Gauge->value() + 1);
        }
    } catch (const Error &e) {
        // The return keeps the dialog open for another try, which sets the bar back to 0 and skips
        // the items the target has by then.
        Messages::error(
            QStringLiteral("Ocorreu um erro ao clonar o produto acompanhamento. Erro: ") +
            e.message());
        return;
    }
    Messages::information(QStringLiteral("Produto acompanhamento clonado com sucesso!"));
    Gauge->setValue(0);
    accept();
}
