/*
 * Shows sectors and their sub-sectors as a two-level tree and returns the node the user picks.
 * Showing the dialog builds the tree from the server data sets; each node keeps its kind and id in
 * item data, so OK works from the tree alone and needs no data set. Picking a sector returns it
 * without a sub-sector, while picking a sub-sector also returns its parent. The top node cannot be
 * chosen.
 */
#include "products/registry/ConsultaSetorSubSetor.h"

#include "data/DMServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a node stands for: the tree's top, a sector or a sub-sector.
enum NodeKind { Raiz = 0, Setor = 1, SubSetor = 2 };
// Qt leaves the roles from Qt::UserRole upwards to applications, so these two do not collide with
// the text or other display data. Both are stored in column 0.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

// Puts the id before the description: id 12 and "BEBIDAS" give "12)-BEBIDAS". bbOKClick returns
// this whole text as the name, prefix included.
QString textoNo(const ClientDataSet *ds, const char *id)
{
    return ds->fieldByName(QString::fromLatin1(id))->asString() + QStringLiteral(")-")
           + ds->fieldByName(QStringLiteral("DESCRICAO"))->asString();
}

} // namespace

TfConsultaSetorSubSetor::TfConsultaSetorSubSetor(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("fConsultaSetorSubSetor"));
    setWindowTitle(QStringLiteral("Consulta Seto / Sub-Setor"));
    resize(480, 560);
    NomeSetor = QStringLiteral("Nenhuma");
    NomeSubSetor = QStringLiteral("Nenhuma");

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(botoes);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    // A double click first makes its node current, so it confirms that node; on the top node it
    // only brings the warning.
    Handlers::connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { bbOKClick(); });
}

void TfConsultaSetorSubSetor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program builds the tree; restoring a minimised window keeps the
    // user's selection.
    if (!event->spontaneous())
        Handlers::run([this] { FormShow(); });
}

void TfConsultaSetorSubSetor::FormShow()
{
    // The sectors are queried only while ID_Setor is -1. With any other value the tree is built
    // from what sdsProdutoSetor already holds.
    if (ID_Setor == -1)
        productsData().SelecionarTodosSetorProduto_SDS();
    try {
        MontarArvore();
    } catch (const Error &) {
        // A tree that could not be built completely shows what it has.
    }
    TreeView1->setFocus();
}

void TfConsultaSetorSubSetor::MontarArvore()
{
    TreeView1->clear();
    auto *raiz = new QTreeWidgetItem(TreeView1, {QStringLiteral("Setor e Sub-Setor")});
    raiz->setData(0, kKindRole, Raiz);
    ClientDataSet *setores = DMServer->sdsProdutoSetor;
    // With the sector set closed the tree has just its top node.
    if (setores->active()) {
        // Each sector's sub-sectors are read into the same server dataset, so the sectors are
        // taken first.
        QList<std::pair<int, QString>> lista;
        for (setores->first(); !setores->eof(); setores->next())
            lista.append({setores->fieldByName(QStringLiteral("IDSETOR"))->asInteger(),
                          textoNo(setores, "IDSETOR")});
        ClientDataSet *subs = DMServer->sdsProdutoSubSetorCons;
        for (const auto &[id, texto] : lista) {
            auto *setor = new QTreeWidgetItem(raiz, {texto});
            setor->setData(0, kKindRole, Setor);
            setor->setData(0, kIdRole, id);
            // A sector whose query returns false stays in the tree as a leaf and can still be
            // picked.
            if (!productsData().SelecionarSubSetorProduto_SDS(id))
                continue;
            // The same set is refilled for each sector, so its rows must become nodes before the
            // next pass.
            for (subs->first(); !subs->eof(); subs->next()) {
                auto *sub = new QTreeWidgetItem(setor, {textoNo(subs, "IDSUBSETOR")});
                sub->setData(0, kKindRole, SubSetor);
                sub->setData(0, kIdRole,
                             subs->fieldByName(QStringLiteral("IDSUBSETOR"))->asInteger());
            }
        }
    }
    TreeView1->expandAll();
    // Starting on the top node means that OK without a pick leads to the warning, not to the first
    // sector.
    TreeView1->setCurrentItem(raiz);
}

void TfConsultaSetorSubSetor::bbOKClick()
{
    QTreeWidgetItem *no = TreeView1->currentItem();
    // No current node is treated like the top node, so the code after the check can use the
    // pointer.
    const int tipo = no ? no->data(0, kKindRole).toInt() : Raiz;
    if (tipo == Raiz) {
        // The top of the tree is no choice: the user picks again.
        Messages::warning(QStringLiteral("Atenção...\nPor Favor Selecione um Item."));
        TreeView1->setFocus();
        return;
    }
    if (tipo == Setor) {
        NomeSetor = no->text(0);
        ID_Setor = no->data(0, kIdRole).toInt();
        // -1 and "Nenhuma" stand for no sub-sector, and they overwrite whatever the fields held
        // before.
        ID_SubSetor = -1;
        NomeSubSetor = QStringLiteral("Nenhuma");
    } else {
        // MontarArvore hangs sub-sectors only under sector nodes, so the parent exists and carries
        // the sector's id. Picking sub-sector 4 under sector 2 gives ID_Setor 2 and ID_SubSetor 4.
        QTreeWidgetItem *pai = no->parent();
        NomeSetor = pai->text(0);
        ID_Setor = pai->data(0, kIdRole).toInt();
        ID_SubSetor = no->data(0, kIdRole).toInt();
        NomeSubSetor = no->text(0);
    }
    Confirmou = true;
    accept();
}

void TfConsultaSetorSubSetor::bbCancelarClick()
{
    Confirmou = false;
    // Calls the base version directly, because this class's reject() leads back here.
    QDialog::reject();
}

void TfConsultaSetorSubSetor::reject()
{
    // Esc is "Cancelar".
    bbCancelarClick();
}
